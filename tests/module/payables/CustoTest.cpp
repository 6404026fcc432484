// The title's cost split on the editor: the user's right to change it, the rules of a posted
// row, what is left to distribute, the rows the database packages write (exact to the cent),
// the total check of a kind that demands it, and the entry note's rows going with the title's
// save or not at all.
#include <functional>

#include "module/payables/U_Titulo_Pagar_Detalhe_Custo_Dialogo.h"
#include "platform/db/Errors.h"
#include "tests/module/payables/TitulosFixture.h"

namespace titulos {

namespace {

using korva::db::DataSetState;
using korva::db::Field;

class CustoTest : public TitulosTest {
public:
  void SetUp() override {
    TitulosTest::SetUp();
    exec("DELETE FROM KORVA_FIN.CUSTO_TITULO_PAGAR");
    exec("UPDATE KORVA_RH.FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = 1, ALTERAR_DISTRIBUICAO = 1 WHERE USERNAME = 'TESTE'");
    exec("UPDATE KORVA.CONFIG_KORVA SET APROVACAO_PAGAMENTO = 0, PLANO_CONTAS_UNIFICADO = 0, CALCULO_FATURAMENTO = NULL, "
         "DATA_SISTEMA_CUSTO_NE = NULL");
    exec("INSERT INTO KORVA_GER.GRUPO_EMPENHO (CODIGO_GRUPO_EMPENHO, DESCRICAO, TIPO) VALUES (9001, 'Despesas', 'D')");
    exec("INSERT INTO KORVA_GER.GRUPO_EMPENHO (CODIGO_GRUPO_EMPENHO, DESCRICAO, TIPO) VALUES (9002, 'Receitas', 'R')");
    // 9101 an expense, 9102 of a revenue group, 9103 an expense the user has no object for.
    for (const auto& [codigo, grupo] : {std::pair{9101, 9001}, std::pair{9102, 9002}, std::pair{9103, 9001}})
      exec(QStringLiteral("INSERT INTO KORVA_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO, "
                          "CODIGO_GRUPO_EMPENHO) VALUES (:c, 'Empenho ' || :c, 1, 1, :g)"),
           {{QStringLiteral("c"), codigo}, {QStringLiteral("g"), grupo}});
    exec("INSERT INTO KORVA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (9201, 'Abate', 1)");
    exec("INSERT INTO KORVA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (9202, 'Desossa', 1)");
    exec("INSERT INTO KORVA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (9203, 'Outro', 1)");
    exec("INSERT INTO KORVA_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO) "
         "SELECT O.CODIGO_OBJETO_CUSTO, F.CODIGO_FUNCIONARIO FROM KORVA_GER.OBJETO_CUSTO O, KORVA_RH.FUNCIONARIO F "
         "WHERE O.CODIGO_OBJETO_CUSTO IN (9201, 9202) AND F.USERNAME = 'TESTE'");
    for (const auto& [empenho, objeto] :
         {std::pair{9101, 9201}, std::pair{9101, 9202}, std::pair{9102, 9201}, std::pair{9103, 9203}})
      exec(QStringLiteral("INSERT INTO KORVA_GER.EMPENHO_CONTA (CODIGO_EMPENHO, CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO) "
                          "VALUES (:e, 1, :o)"),
           {{QStringLiteral("e"), empenho}, {QStringLiteral("o"), objeto}});
    exec("INSERT INTO KORVA_GER.TABELA_RATEIO (ID_TABELA_RATEIO, DESCRICAO) VALUES (9301, 'Três partes')");
    for (const auto& [item, objeto, percentual] :
         {std::tuple{1, 9201, 33.33}, std::tuple{2, 9202, 33.33}, std::tuple{3, 9201, 33.34}})
      exec(QStringLiteral("INSERT INTO KORVA_GER.TABELA_RATEIO_ITEM (ID_TABELA_RATEIO_ITEM, ID_TABELA_RATEIO, "
                          "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL) VALUES (:i, 9301, 9101, :o, :p)"),
           {{QStringLiteral("i"), 9300 + item}, {QStringLiteral("o"), objeto}, {QStringLiteral("p"), percentual}});
    lista = criaJanela();
    e = lista->Detalhe();
  }
  void TearDown() override {
    lista.reset();
    TitulosTest::TearDown();
  }
  void abre(int chave) {
    abrePorChave(*lista, chave);
    e->MainTable = lista->Q_TituloPagar;
    e->AtivaOuDesativa = true;
    e->plano_contas_unificado = 0;
    e->ReabreCusto();
  }
  Field& campo(const char* nome) { return lista->Q_TituloPagar->FieldByName(QString::fromLatin1(nome)); }
  Field& linha(const char* nome) { return e->Q_Custo_Titulo_Pagar->FieldByName(QString::fromLatin1(nome)); }
  void custo(int id, int titulo, double valor, int empenho = 9101, QVariant objeto = 9201) {
    exec(QStringLiteral("INSERT INTO KORVA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
                        "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR) VALUES (:i, :t, :e, :o, :v)"),
         {{QStringLiteral("i"), id},
          {QStringLiteral("t"), titulo},
          {QStringLiteral("e"), empenho},
          {QStringLiteral("o"), objeto},
          {QStringLiteral("v"), valor}});
  }
  QStringList linhasGravadas(int titulo) {
    QStringList out;
    korva::db::Query q(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral("SELECT VALOR FROM KORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :t "
                                   "ORDER BY ID_CUSTO_TITULO_PAGAR"));
    q.ParamByName(QStringLiteral("t")).SetValue(titulo);
    q.Open();
    for (; !q.Eof(); q.Next()) out << QString::number(q.FieldAt(0).AsFloat(), 'f', 2);
    return out;
  }
  double somaGravada(int titulo) {
    return scalar(QStringLiteral("SELECT NVL(SUM(VALOR), 0) FROM KORVA_FIN.CUSTO_TITULO_PAGAR WHERE "
                                 "SEQUENCIAL_TITULO_PAGAR = :t"),
                  {{QStringLiteral("t"), titulo}})
        .toDouble();
  }
  // The next showing of the cost dialog: preenche fills the row as the user types it, then
  // "&Grava" is clicked.
  void gravaNoDialogo(std::function<void(TF_Titulo_Pagar_Detalhe_Custo&)> preenche) {
    runner.then([preenche](korva::ui::Form& f) {
      auto& d = static_cast<TF_Titulo_Pagar_Detalhe_Custo&>(f);
      preenche(d);
      d.B_Grava->Click();
    });
  }
  // Posts the cost row; the refusal's text, empty when accepted.
  QString posta() {
    prompts.clear();
    try {
      e->Q_Custo_Titulo_Pagar->Post();
    } catch (const korva::Abort&) {
      EXPECT_EQ(prompts.asked().size(), 1);
      return prompts.asked().isEmpty() ? QStringLiteral("(silent)") : prompts.asked().first().text;
    }
    return {};
  }

  std::unique_ptr<TF_Titulo_Pagar> lista;
  TF_Titulo_Pagar_Detalhe* e = nullptr;
};

// The right to change the split, by verb; approved titles need the further right unless they
// come from a forecast.
TEST_F(CustoTest, RightsToChangeTheSplit) {
  titulo(9401, 10);
  abre(9401);
  for (const auto& [operacao, verbo] : {std::pair{0, "adicionar"}, std::pair{1, "alterar"}, std::pair{2, "excluir"}}) {
    SCOPED_TRACE(verbo);
    exec("UPDATE KORVA_RH.FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = 0 WHERE USERNAME = 'TESTE'");
    prompts.clear();
    EXPECT_THROW(e->VerificaPermissaoDistribuicao(operacao), korva::Abort);
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked().first().text, QStringLiteral("Usuário não possui permissão para %1 a Distribuição "
                                                           "Financeira !").arg(QString::fromLatin1(verbo)));
    EXPECT_EQ(prompts.asked().first().type, korva::ui::MsgType::Information);
  }
  exec("UPDATE KORVA_RH.FUNCIONARIO SET PERMITE_EXCLUIR_DISTRIB_FIN = 1, ALTERAR_DISTRIBUICAO = 0 WHERE USERNAME = 'TESTE'");
  exec("UPDATE KORVA.CONFIG_KORVA SET APROVACAO_PAGAMENTO = 1");
  const struct {
    const char* situacao;
    const char* origem;
    bool recusa;
  } casos[] = {{"A", "D", true}, {"V", "D", true}, {"A", "P", false}, {"N", "D", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.situacao) + c.origem);
    lista->Q_TituloPagar->Edit();
    campo("SITUACAO_APROVACAO").SetAsString(QString::fromLatin1(c.situacao));
    campo("ORIGEM").SetAsString(QString::fromLatin1(c.origem));
    prompts.clear();
    if (c.recusa) {
      EXPECT_THROW(e->VerificaPermissaoDistribuicao(1), korva::Abort);
      ASSERT_EQ(prompts.asked().size(), 1);
      EXPECT_EQ(prompts.asked().first().text, QStringLiteral("Usuário não possui permissão para alterar a Distribuição "
                                                             "Financeira de Títulos Aprovados ou Vistados !"));
    } else {
      EXPECT_TRUE(e->VerificaPermissaoDistribuicao(1));
    }
    lista->Q_TituloPagar->Cancel();
  }
}

// A new row starts at what is left; deleting the last one warns with the whole value.
TEST_F(CustoTest, NewRowStartsAtWhatIsLeftAndTheLastDeletedWarns) {
  titulo(9401, 10, false, 1, 8101, 1000);
  titulo(9402, 10, false, 1, 8101, 1000);
  custo(9501, 9401, 600);
  abre(9401);
  e->Q_Custo_Titulo_Pagar->Insert();
  EXPECT_EQ(linha("VALOR").AsFloat(), 400);
  EXPECT_EQ(linha("SEQUENCIAL_TITULO_PAGAR").AsInteger(), 9401);
  EXPECT_GE(linha("ID_CUSTO_TITULO_PAGAR").AsFloat(), 100000);
  e->Q_Custo_Titulo_Pagar->Cancel();
  abre(9402);
  e->Q_Custo_Titulo_Pagar->Insert();
  EXPECT_EQ(linha("VALOR").AsFloat(), 1000);
  e->Q_Custo_Titulo_Pagar->Cancel();

  abre(9401);
  ASSERT_EQ(e->Q_Custo_Titulo_Pagar->RecordCount(), 1);
  prompts.answer(korva::ui::mrYes);
  e->b_excluiClick(e->b_exclui);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  EXPECT_TRUE(linhasGravadas(9401).isEmpty());
  ASSERT_EQ(prompts.asked().size(), 2);
  EXPECT_EQ(prompts.asked().last().text,
            QStringLiteral("Atenção! Faltam 1000 a serem distribuídos na apuração dos custos!!!"));
}

// The posting rules over a new row of a title of 1,000.00 of company 1.
TEST_F(CustoTest, PostingRulesOfARow) {
  titulo(9401, 10, false, 1, 8101, 1000);
  exec("INSERT INTO KORVA_FIN.PARAMETROS (CODIGO_EMPRESA, DIAS_MINIMO_VENCIMENTO) VALUES (1, 10)");
  // Issued ten days ago, due in ten: a term of 20 days.
  struct Caso {
    const char* nome;
    std::function<void(CustoTest&)> prepara;
    int empenho;
    QVariant objeto;
    QString recusa;
    korva::ui::MsgType tipo = korva::ui::MsgType::Warning;
  };
  const auto erro = korva::ui::MsgType::Error;
  const Caso casos[] = {
      {"allowed commitment and object", [](CustoTest&) {}, 9101, 9201, {}},
      {"commitment of no object of the user", [](CustoTest&) {}, 9103, 9203,
       QStringLiteral("Empenho Inexistente ou não permitido para o usuário!")},
      {"object not the user's", [](CustoTest&) {}, 9101, 9203,
       QStringLiteral("Objeto Custo Inexistente ou não permitido para o usuário!")},
      {"METODO_C skips the user's checks, not the pair", [](CustoTest& t) {
         t.exec("UPDATE KORVA.CONFIG_KORVA SET CALCULO_FATURAMENTO = 'METODO_C'");
       },
       9103, 9201, QStringLiteral("Empenho não cadastrado ou não permitido para o objeto de custo!")},
      {"METODO_C: the pair of another user", [](CustoTest& t) {
         t.exec("UPDATE KORVA.CONFIG_KORVA SET CALCULO_FATURAMENTO = 'METODO_C'");
       },
       9103, 9203, QStringLiteral("Objeto Custo não cadastrado ou não permitido para o usuário!")},
      {"revenue group", [](CustoTest&) {}, 9102, 9201,
       QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !"), erro},
      {"minimum term of 30 days", [](CustoTest& t) {
         t.exec("UPDATE KORVA_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = 30 WHERE CODIGO_EMPRESA = 1");
       },
       9101, 9201, QStringLiteral("O prazo de vencimento deve ser maior que 30 dias!"), korva::ui::MsgType::Information},
      {"minimum term of 30 days on a settled title", [](CustoTest& t) {
         t.exec("UPDATE KORVA_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = 30 WHERE CODIGO_EMPRESA = 1");
         t.lista->Q_TituloPagar->Edit();
         t.campo("DATA_BAIXA").SetValue(t.hoje.startOfDay());
       },
       9101, 9201, {}},
      {"the commitment's own minimum wins", [](CustoTest& t) {
         t.exec("INSERT INTO KORVA_FIN.PARAMETROS_EMPENHO (CODIGO_EMPRESA, CODIGO_EMPENHO, DIAS_MINIMO_VENCIMENTO) "
                "VALUES (1, 9101, 25)");
       },
       9101, 9201, QStringLiteral("O prazo de vencimento deve ser maior que 25 dias!"), korva::ui::MsgType::Information},
      {"minimum term of 30 days released for the user and the due date", [](CustoTest& t) {
         t.exec("UPDATE KORVA_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = 30 WHERE CODIGO_EMPRESA = 1");
         t.exec(QStringLiteral("INSERT INTO KORVA_FIN.LIBERACAO_VENCIMENTO VALUES (1, 8201, 'N9401', 'TESTE', :v)"),
                {{QStringLiteral("v"), t.hoje.addDays(10).startOfDay()}});
       },
       9101, 9201, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    exec("UPDATE KORVA.CONFIG_KORVA SET CALCULO_FATURAMENTO = NULL");
    exec("UPDATE KORVA_FIN.PARAMETROS SET DIAS_MINIMO_VENCIMENTO = 10 WHERE CODIGO_EMPRESA = 1");
    exec("DELETE FROM KORVA_FIN.PARAMETROS_EMPENHO");
    abre(9401);
    c.prepara(*this);
    e->Q_Custo_Titulo_Pagar->Insert();
    linha("CODIGO_EMPENHO").SetValue(c.empenho);
    linha("CODIGO_OBJETO_CUSTO").SetValue(c.objeto);
    EXPECT_EQ(posta(), c.recusa);
    if (!c.recusa.isEmpty()) {
      EXPECT_EQ(prompts.asked().first().type, c.tipo);
      EXPECT_EQ(e->Q_Custo_Titulo_Pagar->State(), DataSetState::Insert);
      e->Q_Custo_Titulo_Pagar->Cancel();
    }
    e->Q_Custo_Titulo_Pagar->CancelUpdates();
    if (lista->Q_TituloPagar->State() != DataSetState::Browse) lista->Q_TituloPagar->Cancel();
  }
  // 9: the history's key follows its code.
  exec("INSERT INTO KORVA_FIS.HISTORICO (ID_HISTORICO, CODIGO_HISTORICO, DESCRICAO) VALUES (9901, 77, 'Fretes')");
  abre(9401);
  e->Q_Custo_Titulo_Pagar->Insert();
  linha("CODIGO_EMPENHO").SetAsFloat(9101);
  linha("CODIGO_OBJETO_CUSTO").SetAsFloat(9201);
  linha("CODIGO_HISTORICO").SetAsFloat(77);
  EXPECT_EQ(posta(), QString());
  EXPECT_EQ(linha("ID_HISTORICO").AsInteger(), 9901);
  e->Q_Custo_Titulo_Pagar->CancelUpdates();
  EXPECT_TRUE(linhasGravadas(9401).isEmpty());
}

// A title from an entry note entered after the lock date keeps the note's commitments and cost
// objects: its values may change, nothing else, and no row comes or goes.
TEST_F(CustoTest, EntryNoteLockKeepsTheNotesRows) {
  titulo(9401, 10, false, 1, 8101, 1000);
  exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA (ID_NOTA_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, ORIGEM, DATA_ENTRADA) "
       "VALUES (9601, 9601, 'M', SYSDATE)");
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 9601, ORIGEM = 'M'");
  exec("UPDATE KORVA.CONFIG_KORVA SET DATA_SISTEMA_CUSTO_NE = SYSDATE - 30");
  custo(9501, 9401, 1000);
  const QString trava = QStringLiteral(
      "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de Entrada, é "
      "necessário ajustar a Distribuição Financeira da Nota!");
  abre(9401);
  e->Q_Custo_Titulo_Pagar->Edit();
  linha("VALOR").SetAsFloat(900);
  EXPECT_EQ(posta(), QString());
  e->Q_Custo_Titulo_Pagar->Edit();
  linha("CODIGO_OBJETO_CUSTO").SetAsFloat(9202);
  EXPECT_EQ(posta(), trava);
  e->Q_Custo_Titulo_Pagar->Cancel();
  e->Q_Custo_Titulo_Pagar->Insert();
  linha("CODIGO_EMPENHO").SetAsFloat(9101);
  linha("CODIGO_OBJETO_CUSTO").SetAsFloat(9201);
  EXPECT_EQ(posta(), trava);
  e->Q_Custo_Titulo_Pagar->Cancel();
  e->Q_Custo_Titulo_Pagar->CancelUpdates();
  prompts.clear();
  EXPECT_THROW(e->Q_Custo_Titulo_Pagar->Delete(), korva::Abort);
  ASSERT_EQ(prompts.asked().size(), 1);
  EXPECT_EQ(prompts.asked().first().text, trava);
  EXPECT_EQ(linhasGravadas(9401), QStringList{QStringLiteral("1000.00")});
}

// The packages split the value to the cent, the last row taking the remainder; an unknown table
// fails and leaves the rows there were.
TEST_F(CustoTest, PackagesSplitTheValueExactly) {
  exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPENHO, "
       "CODIGO_OBJETO_CUSTO, VALOR) VALUES (9701, 9601, 9101, 9201, 1)");
  exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPENHO, "
       "CODIGO_OBJETO_CUSTO, VALOR) VALUES (9702, 9601, 9101, 9202, 2)");
  const struct {
    double valor;
    QStringList tabela;
    QStringList nota;
  } casos[] = {
      {1000, {"333.30", "333.30", "333.40"}, {"333.33", "666.67"}},
      {100000.01, {"33330.00", "33330.00", "33340.01"}, {"33333.34", "66666.67"}},
      {0.07, {"0.02", "0.02", "0.03"}, {"0.02", "0.05"}},
  };
  int chave = 9401;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor);
    titulo(chave, 10, false, 1, 8101, c.valor);
    custo(chave * 10, chave, 5);
    exec(QStringLiteral("BEGIN KORVA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR(9301, :t); END;"),
         {{QStringLiteral("t"), chave}});
    EXPECT_EQ(linhasGravadas(chave), c.tabela);
    EXPECT_EQ(somaGravada(chave), c.valor);
    exec(QStringLiteral("BEGIN KORVA_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(9601, :t, SYSDATE); END;"),
         {{QStringLiteral("t"), chave}});
    EXPECT_EQ(linhasGravadas(chave), c.nota);
    EXPECT_EQ(somaGravada(chave), c.valor);
    ++chave;
  }
  EXPECT_THROW(exec("BEGIN KORVA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR(9399, 9401); END;"),
               korva::db::DatabaseError);
  EXPECT_EQ(linhasGravadas(9401), (QStringList{"333.33", "666.67"}));
}

// Four quarters of 0.02: each rounds up to 0.01, but no part takes more than is left, so no
// row goes negative and the rows still add up to the value.
TEST_F(CustoTest, SplitsNeverGiveANegativeShare) {
  exec("INSERT INTO KORVA_GER.TABELA_RATEIO (ID_TABELA_RATEIO, DESCRICAO) VALUES (9302, 'Quatro partes')");
  for (int item = 1; item <= 4; ++item)
    exec(QStringLiteral("INSERT INTO KORVA_GER.TABELA_RATEIO_ITEM (ID_TABELA_RATEIO_ITEM, ID_TABELA_RATEIO, "
                        "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL) VALUES (:i, 9302, 9101, 9201, 25)"),
         {{QStringLiteral("i"), 9310 + item}});
  titulo(9401, 10, false, 1, 8101, 0.02);
  exec("BEGIN KORVA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR(9302, 9401); END;");
  EXPECT_EQ(linhasGravadas(9401), (QStringList{"0.01", "0.01", "0.00", "0.00"}));
  EXPECT_EQ(somaGravada(9401), 0.02);
}

// The apportionment button saves the title, asks, and fills the split from the table; a failing
// package reaches the error window and leaves the old rows.
TEST_F(CustoTest, ApportionmentTableFillsTheSplit) {
  titulo(9401, 10, false, 1, 8101, 1000);
  custo(9501, 9401, 1000);
  abre(9401);
  e->Label43->setText(QStringLiteral("Três partes"));
  e->Edit2->setText(QStringLiteral("9301"));
  prompts.answer(korva::ui::mrNo);
  korva::ui::dispatch([&] { e->SpeedButton5Click(e->SpeedButton5); });
  EXPECT_EQ(prompts.asked().last().text, QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela Três partes?"));
  EXPECT_EQ(linhasGravadas(9401), QStringList{QStringLiteral("1000.00")});
  prompts.answer(korva::ui::mrYes);
  korva::ui::dispatch([&] { e->SpeedButton5Click(e->SpeedButton5); });
  EXPECT_EQ(linhasGravadas(9401), (QStringList{"333.30", "333.30", "333.40"}));
  EXPECT_EQ(e->Q_Custo_Titulo_Pagar->RecordCount(), 3);
  e->Edit2->setText(QStringLiteral("9399"));
  prompts.answer(korva::ui::mrYes);
  korva::ui::dispatch([&] { e->SpeedButton5Click(e->SpeedButton5); });
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors.first().contains(QStringLiteral("20001")) || errors.first().contains(QStringLiteral("9399")))
      << errors.first().toStdString();
  EXPECT_EQ(linhasGravadas(9401), (QStringList{"333.30", "333.30", "333.40"}));
}

// A kind that demands the split refuses a total a cent short, with both amounts formatted.
TEST_F(CustoTest, TotalCheckOfAKindThatDemandsIt) {
  exec("UPDATE KORVA_FIN.ESPECIE_TITULO SET OBRIGATORIO_RATEIO_CUSTO_PAGAR = 1 WHERE SEQUENCIAL_ESPECIE_TITULO = 8101");
  titulo(9401, 10, false, 1, 8101, 1000);
  custo(9501, 9401, 600);
  custo(9502, 9401, 399.99);
  abre(9401);
  prompts.clear();
  EXPECT_THROW(e->Verifica_Rateio(), korva::Abort);
  ASSERT_EQ(prompts.asked().size(), 1);
  EXPECT_EQ(prompts.asked().first().text,
            QStringLiteral("O total do rateio custo ( 999,99 ) não confere com o \r\nvalor do título ( 1.000,00 ) !"));
  EXPECT_EQ(prompts.asked().first().type, korva::ui::MsgType::Error);
  EXPECT_EQ(lista->Q_TituloPagar->State(), DataSetState::Edit);
  lista->Q_TituloPagar->Cancel();
  exec("UPDATE KORVA_FIN.CUSTO_TITULO_PAGAR SET VALOR = 400 WHERE ID_CUSTO_TITULO_PAGAR = 9502");
  prompts.clear();
  EXPECT_NO_THROW(e->Verifica_Rateio());
  // Shown for viewing, or of a kind that does not demand it: nothing is checked.
  exec("UPDATE KORVA_FIN.CUSTO_TITULO_PAGAR SET VALOR = 1 WHERE ID_CUSTO_TITULO_PAGAR = 9502");
  e->AtivaOuDesativa = false;
  EXPECT_NO_THROW(e->Verifica_Rateio());
  e->AtivaOuDesativa = true;
  exec("UPDATE KORVA_FIN.ESPECIE_TITULO SET OBRIGATORIO_RATEIO_CUSTO_PAGAR = 0 WHERE SEQUENCIAL_ESPECIE_TITULO = 8101");
  EXPECT_NO_THROW(e->Verifica_Rateio());
  EXPECT_TRUE(prompts.asked().isEmpty());
}

// The entry note's rows are written with the title's save: a save failing at the apply leaves
// neither the title's change nor the rows, and a retry writes both.
TEST_F(CustoTest, EntryNoteRowsGoWithTheTitlesSave) {
  titulo(9401, 10, false, 1, 8101, 1000);
  exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPENHO, "
       "CODIGO_OBJETO_CUSTO, VALOR) VALUES (9701, 9601, 9101, 9201, 1)");
  exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPENHO, "
       "CODIGO_OBJETO_CUSTO, VALOR) VALUES (9702, 9601, 9101, 9202, 1)");
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 9601");
  exec("UPDATE KORVA.CONFIG_KORVA SET DATA_SISTEMA_CUSTO_NE = SYSDATE - 30");
  abre(9401);
  lista->Q_TituloPagar->Edit();
  campo("VALOR").SetAsFloat(1200);
  lista->Q_TituloPagar->BeforeApplyUpdates = [](korva::db::Dataset&) {
    throw korva::Error(QStringLiteral("falha ao aplicar"));
  };
  EXPECT_THROW(e->Grava(), korva::Error);
  EXPECT_TRUE(linhasGravadas(9401).isEmpty());
  EXPECT_EQ(scalar("SELECT VALOR FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 9401").toDouble(), 1000);
  EXPECT_EQ(lista->Q_TituloPagar->State(), DataSetState::Edit);
  lista->Q_TituloPagar->BeforeApplyUpdates = {};
  e->Grava();
  EXPECT_EQ(scalar("SELECT VALOR FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 9401").toDouble(), 1200);
  EXPECT_EQ(linhasGravadas(9401), (QStringList{"600.00", "600.00"}));
  EXPECT_EQ(e->Q_Custo_Titulo_Pagar->RecordCount(), 2);
}

// Without a save around it the entry note's block commits on its own; a failing package is
// shown and the rows stay as they were.
TEST_F(CustoTest, EntryNoteRegenerationOutsideASave) {
  titulo(9401, 10, false, 1, 8101, 1000);
  exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPENHO, "
       "CODIGO_OBJETO_CUSTO, VALOR) VALUES (9701, 9601, 9101, 9201, 1)");
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 9601");
  exec("UPDATE KORVA.CONFIG_KORVA SET DATA_SISTEMA_CUSTO_NE = SYSDATE - 30");
  abre(9401);
  e->GeraCustoTituloPagar();
  EXPECT_EQ(linhasGravadas(9401), QStringList{QStringLiteral("1000.00")});
  EXPECT_EQ(e->Q_Custo_Titulo_Pagar->RecordCount(), 1);
  // With rows and the value unchanged there is nothing to do.
  exec("UPDATE KORVA_MAT.NOTA_ENTRADA_CUSTO SET VALOR = 3");
  e->GeraCustoTituloPagar();
  EXPECT_EQ(linhasGravadas(9401), QStringList{QStringLiteral("1000.00")});
}

// Through the page's buttons and the dialog: a row added, a second one starting at what is
// left, one changed, one deleted; "A Distribuir" follows each step.
TEST_F(CustoTest, RowsAddedChangedAndDeletedThroughTheDialog) {
  titulo(9401, 10, false, 1, 8101, 1000);
  abre(9401);
  QString mostrado;
  gravaNoDialogo([&](TF_Titulo_Pagar_Detalhe_Custo& d) {
    mostrado = d.L_ADistribuir->text();
    EXPECT_EQ(linha("VALOR").AsFloat(), 1000);
    linha("VALOR").SetAsFloat(600);
    linha("CODIGO_EMPENHO").SetAsFloat(9101);
    linha("CODIGO_OBJETO_CUSTO").SetAsFloat(9201);
  });
  e->b_adicionaClick(e->b_adiciona);
  EXPECT_EQ(mostrado, QStringLiteral("R$ 1.000,00"));
  EXPECT_EQ(linhasGravadas(9401), QStringList{QStringLiteral("600.00")});
  EXPECT_EQ(e->DBText23->text(), QStringLiteral("R$ 400,00"));

  gravaNoDialogo([&](TF_Titulo_Pagar_Detalhe_Custo& d) {
    mostrado = d.L_ADistribuir->text();
    EXPECT_EQ(linha("VALOR").AsFloat(), 400);
    linha("CODIGO_EMPENHO").SetAsFloat(9101);
    linha("CODIGO_OBJETO_CUSTO").SetAsFloat(9202);
  });
  e->b_adicionaClick(e->b_adiciona);
  EXPECT_EQ(mostrado, QStringLiteral("R$ 400,00"));
  EXPECT_EQ(linhasGravadas(9401), (QStringList{"600.00", "400.00"}));
  EXPECT_EQ(e->DBText23->text(), QStringLiteral("R$ 0,00"));

  ASSERT_TRUE(e->Q_Custo_Titulo_Pagar->Locate(QStringLiteral("CODIGO_OBJETO_CUSTO"), 9201));
  gravaNoDialogo([&](TF_Titulo_Pagar_Detalhe_Custo&) {
    EXPECT_EQ(linha("VALOR").AsFloat(), 600);
    linha("VALOR").SetAsFloat(550);
  });
  e->b_modificaClick(e->b_modifica);
  EXPECT_EQ(linhasGravadas(9401), (QStringList{"550.00", "400.00"}));
  EXPECT_EQ(e->DBText23->text(), QStringLiteral("R$ 50,00"));

  ASSERT_TRUE(e->Q_Custo_Titulo_Pagar->Locate(QStringLiteral("CODIGO_OBJETO_CUSTO"), 9202));
  prompts.clear();
  prompts.answer(korva::ui::mrYes);
  e->b_excluiClick(e->b_exclui);
  EXPECT_EQ(linhasGravadas(9401), QStringList{QStringLiteral("550.00")});
  ASSERT_EQ(prompts.asked().size(), 2);
  EXPECT_EQ(prompts.asked().last().text,
            QStringLiteral("Atenção! Faltam 450 a serem distribuídos na apuração dos custos!!!"));
  EXPECT_EQ(e->DBText23->text(), QStringLiteral("R$ 450,00"));
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// The dialog refuses a row without a budget item before anything is posted.
TEST_F(CustoTest, DialogWantsABudgetItem) {
  titulo(9401, 10, false, 1, 8101, 1000);
  abre(9401);
  gravaNoDialogo([&](TF_Titulo_Pagar_Detalhe_Custo& d) {
    prompts.clear();
    d.B_Grava->Click();
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked().first().text, QStringLiteral("Cadastre um empenho válido!"));
    EXPECT_EQ(e->Q_Custo_Titulo_Pagar->State(), DataSetState::Insert);
    EXPECT_EQ(d.ActiveControl(), d.DBEdit3);
    d.SetModalResult(korva::ui::mrCancel);
  });
  e->b_adicionaClick(e->b_adiciona);
  EXPECT_TRUE(linhasGravadas(9401).isEmpty());
}

// A cost row's save on an entry-note title: the row, the note's rows regenerated after it and
// the commit go together. A save failing at the apply leaves nothing and the row in the
// dialog; the retry writes the row and the note's split replaces it, to the title's value. A
// delete failing at the apply keeps the row.
TEST_F(CustoTest, CostRowSaveAndDeleteAreAllOrNothing) {
  titulo(9401, 10, false, 1, 8101, 1000);
  exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPENHO, "
       "CODIGO_OBJETO_CUSTO, VALOR) VALUES (9701, 9601, 9101, 9201, 1)");
  exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPENHO, "
       "CODIGO_OBJETO_CUSTO, VALOR) VALUES (9702, 9601, 9101, 9202, 2)");
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 9601");
  exec("UPDATE KORVA.CONFIG_KORVA SET DATA_SISTEMA_CUSTO_NE = SYSDATE - 30");
  abre(9401);
  const auto falha = [](korva::db::Dataset&) { throw korva::Error(QStringLiteral("falha ao aplicar")); };
  runner.then([&](korva::ui::Form& f) {
    auto& d = static_cast<TF_Titulo_Pagar_Detalhe_Custo&>(f);
    linha("VALOR").SetAsFloat(250);
    linha("CODIGO_EMPENHO").SetAsFloat(9101);
    linha("CODIGO_OBJETO_CUSTO").SetAsFloat(9201);
    e->Q_Custo_Titulo_Pagar->BeforeApplyUpdates = falha;
    d.B_Grava->Click();
  });
  runner.then([&](korva::ui::Form& f) {
    auto& d = static_cast<TF_Titulo_Pagar_Detalhe_Custo&>(f);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(linhasGravadas(9401).isEmpty());
    EXPECT_EQ(e->Q_Custo_Titulo_Pagar->State(), DataSetState::Edit);
    EXPECT_EQ(e->Q_Custo_Titulo_Pagar->RecordCount(), 1);
    EXPECT_EQ(linha("VALOR").AsFloat(), 250);
    e->Q_Custo_Titulo_Pagar->BeforeApplyUpdates = {};
    d.B_Grava->Click();
  });
  e->b_adicionaClick(e->b_adiciona);
  EXPECT_EQ(runner.runs().size(), 1);
  EXPECT_EQ(linhasGravadas(9401), (QStringList{"333.33", "666.67"}));
  EXPECT_EQ(e->Q_Custo_Titulo_Pagar->RecordCount(), 2);

  errors.clear();
  e->Q_Custo_Titulo_Pagar->BeforeApplyUpdates = falha;
  prompts.answer(korva::ui::mrYes);
  korva::ui::dispatch([&] { e->b_excluiClick(e->b_exclui); });
  EXPECT_EQ(errors.size(), 1);
  EXPECT_EQ(linhasGravadas(9401), (QStringList{"333.33", "666.67"}));
  EXPECT_EQ(e->Q_Custo_Titulo_Pagar->RecordCount(), 2);
}

// With the unified chart of accounts the budget item is a ledger account: the dialog gives a
// row the account's single cost object and locks it, or clears and locks the object of an
// account without cost centres; the posting rules check the row against the account.
TEST_F(CustoTest, UnifiedChartOfAccounts) {
  exec("UPDATE KORVA.CONFIG_KORVA SET PLANO_CONTAS_UNIFICADO = 1");
  exec("INSERT INTO KORVA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES (9204, 'Outro 2', 1)");
  exec("INSERT INTO KORVA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, "
       "POSSUI_CENTRO_CUSTO) VALUES (9801, 1, 9101, 'Fretes', 1)");
  exec("INSERT INTO KORVA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, "
       "POSSUI_CENTRO_CUSTO) VALUES (9803, 1, 9103, 'Outras', 1)");
  for (const auto& [conta, objeto] : {std::pair{9801, 9201}, std::pair{9803, 9203}, std::pair{9803, 9204}})
    exec(QStringLiteral("INSERT INTO KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) "
                        "VALUES (:c, :o)"),
         {{QStringLiteral("c"), conta}, {QStringLiteral("o"), objeto}});
  titulo(9401, 10, false, 1, 8101, 1000);

  const auto erro = korva::ui::MsgType::Error;
  const struct {
    const char* nome;
    const char* prepara;
    int empenho;
    int objeto;
    QString recusa;
    korva::ui::MsgType tipo;
  } casos[] = {
      {"the account's own object", "", 9101, 9201, {}, erro},
      {"another object than the account's single one", "", 9101, 9202,
       QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "), erro},
      {"an account of objects none of them the user's", "", 9103, 9203,
       QStringLiteral("Conta Contábil Inexistente ou não permitida para o usuário!"), korva::ui::MsgType::Warning},
      {"an account of another company", "UPDATE KORVA_FIS.CONTA_CONTABIL SET CODIGO_EMPRESA = 99", 9101, 9201,
       QStringLiteral("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no "
                      "cadastro de Plano de Contas! "),
       erro},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    exec("UPDATE KORVA_FIS.CONTA_CONTABIL SET CODIGO_EMPRESA = 1");
    if (*c.prepara) exec(c.prepara);
    abre(9401);
    e->plano_contas_unificado = 1;
    e->Q_Custo_Titulo_Pagar->Insert();
    linha("CODIGO_EMPENHO").SetValue(c.empenho);
    linha("CODIGO_OBJETO_CUSTO").SetValue(c.objeto);
    EXPECT_EQ(posta(), c.recusa);
    if (!c.recusa.isEmpty()) {
      EXPECT_EQ(prompts.asked().first().type, c.tipo);
      e->Q_Custo_Titulo_Pagar->Cancel();
    }
    e->Q_Custo_Titulo_Pagar->CancelUpdates();
  }
  exec("UPDATE KORVA_FIS.CONTA_CONTABIL SET CODIGO_EMPRESA = 1");

  abre(9401);
  e->plano_contas_unificado = 1;
  gravaNoDialogo([&](TF_Titulo_Pagar_Detalhe_Custo& d) {
    EXPECT_EQ(d.Label2->text(), QStringLiteral("Conta Contábil"));
    linha("CODIGO_EMPENHO").SetAsFloat(9101);
    d.verifica_conta_contabil(9101);
    EXPECT_EQ(linha("CODIGO_OBJETO_CUSTO").AsInteger(), 9201);
    EXPECT_EQ(linha("DESCRICAO_OBJETO_CUSTO").AsString(), QStringLiteral("Abate"));
    EXPECT_TRUE(d.DBEdit2->ReadOnly());
    EXPECT_FALSE(d.b_objeto->isEnabled());
  });
  e->b_adicionaClick(e->b_adiciona);
  EXPECT_EQ(scalar("SELECT CODIGO_OBJETO_CUSTO FROM KORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 9401")
                .toInt(),
            9201);

  // An account without cost centres takes no cost object.
  exec("UPDATE KORVA_FIS.CONTA_CONTABIL SET POSSUI_CENTRO_CUSTO = 0 WHERE CODIGO_CONTA_CONTABIL = 9801");
  exec("DELETE FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO WHERE CODIGO_CONTA_CONTABIL = 9801");
  ASSERT_TRUE(e->Q_Custo_Titulo_Pagar->Locate(QStringLiteral("CODIGO_OBJETO_CUSTO"), 9201));
  gravaNoDialogo([&](TF_Titulo_Pagar_Detalhe_Custo& d) {
    d.verifica_conta_contabil(9101);
    EXPECT_TRUE(linha("CODIGO_OBJETO_CUSTO").IsNull());
    EXPECT_FALSE(d.DBEdit2->isEnabled());
    EXPECT_FALSE(d.b_objeto->isEnabled());
  });
  e->b_modificaClick(e->b_modifica);
  EXPECT_TRUE(scalar("SELECT CODIGO_OBJETO_CUSTO FROM KORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 9401")
                  .isNull());
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// The dialog's code fields: a budget item or cost object the user may not use is refused at
// the exit; a valid one gets its description; the lookups list what the user may choose.
TEST_F(CustoTest, DialogChecksAndDescribesCodes) {
  titulo(9401, 10, false, 1, 8101, 1000);
  abre(9401);
  criaPesquisas();
  QStringList empenhos;
  runner.then([&](korva::ui::Form& f) {
    auto& d = static_cast<TF_Titulo_Pagar_Detalhe_Custo&>(f);
    const auto saida = [&](const char* campo, QVariant valor, void (TF_Titulo_Pagar_Detalhe_Custo::*exit)(QObject*)) {
      linha(campo).SetValue(valor);
      prompts.clear();
      korva::ui::dispatch([&] { (d.*exit)(nullptr); });
      return prompts.asked().isEmpty() ? QString() : prompts.asked().first().text;
    };
    EXPECT_EQ(saida("CODIGO_EMPENHO", 9102, &TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit),
              QStringLiteral("Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não "
                             "estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!"));
    EXPECT_EQ(d.ActiveControl(), d.DBEdit3);
    EXPECT_EQ(saida("CODIGO_EMPENHO", 9101, &TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit), QString());
    EXPECT_EQ(linha("DESCRICAO_EMPENHO").AsString(), QStringLiteral("(9101) Empenho 9101"));
    EXPECT_EQ(saida("CODIGO_OBJETO_CUSTO", 9203, &TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit),
              QStringLiteral("Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, "
                             "pode não estar ativo ou não pertencer a este empenho! Verifique no cadastro de empenho!"));
    EXPECT_EQ(saida("CODIGO_OBJETO_CUSTO", 9202, &TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit), QString());
    EXPECT_EQ(linha("DESCRICAO_OBJETO_CUSTO").AsString(), QStringLiteral("Desossa"));

    linha("CODIGO_EMPENHO").Clear();
    runner.then([&](korva::ui::Form& p) {
      korva::db::Query* q = F_PesquisaGlobal5->Query;
      for (q->First(); !q->Eof(); q->Next()) empenhos << q->FieldAt(1).AsString();
      p.SetModalResult(q->Locate(q->FieldAt(1).FieldName(), 9101) ? korva::ui::mrOk : korva::ui::mrCancel);
    });
    d.b_empenhoClick(d.b_empenho);
    EXPECT_EQ(linha("CODIGO_EMPENHO").AsInteger(), 9101);
    EXPECT_EQ(linha("DESCRICAO_EMPENHO").AsString(), QStringLiteral("(9101) Empenho 9101"));
    d.SetModalResult(korva::ui::mrCancel);
  });
  prompts.answer(korva::ui::mrNo);
  e->b_adicionaClick(e->b_adiciona);
  // 9103 is booked only with an object that is not the user's.
  EXPECT_TRUE(empenhos.contains(QStringLiteral("9101")));
  EXPECT_TRUE(empenhos.contains(QStringLiteral("9102")));
  EXPECT_FALSE(empenhos.contains(QStringLiteral("9103")));
  EXPECT_TRUE(linhasGravadas(9401).isEmpty());
  liberaPesquisas();
}

}  // namespace

}  // namespace titulos
