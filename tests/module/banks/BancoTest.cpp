// The bank registry on the demo data: a bank added, saved with its cheque positions and its
// default account; the slip field rows with their order and field names; the copy of a bank's
// field table to another, all or nothing.
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/banks/U_Banco.h"
#include "module/banks/U_BancoConfigBoleto.h"
#include "module/banks/U_BancoCopiaConfigBoleto.h"
#include "module/banks/U_BancoDetalhe.h"
#include "module/banks/U_BancoDetalheCheque.h"
#include "platform/db/Errors.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "tests/module/payables/TitulosFixture.h"

namespace titulos {
namespace {

using korva::db::DataSetState;
using korva::ui::MsgType;

class BancoTest : public TitulosTest {
public:
  void SetUp() override {
    abreDemo();
    criaPesquisas();
    lista.reset(korva::ui::Form::Create<TF_Banco>());
    F_Banco = lista.get();
    lista->MainTable->Open();
    d = F_BancoDetalhe;
  }
  void TearDown() override {
    lista.reset();
    liberaPesquisas();
    TitulosTest::TearDown();
  }
  korva::db::Field& campo(const char* nome) { return lista->MainTable->FieldByName(QString::fromLatin1(nome)); }
  QVariant banco(int codigo, const char* coluna) {
    return scalar(QStringLiteral("SELECT %1 FROM KORVA_FIN.BANCO WHERE CODIGO_BANCO = :c").arg(QString::fromLatin1(coluna)),
                  {{QStringLiteral("c"), codigo}});
  }
  // The field rows of a bank as "TIPO:ORDEM:NOME_CAMPO:POSICAO:TAMANHO", in order.
  QStringList linhas(int codigo) {
    korva::db::Query q(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral("SELECT TIPO || ':' || ORDEM || ':' || NOME_CAMPO || ':' || POSICAO || ':' || TAMANHO "
                                   "FROM KORVA_FIN.CONFIG_BOLETO WHERE CODIGO_BANCO = :c ORDER BY TIPO, ORDEM, POSICAO"));
    q.ParamByName(QStringLiteral("c")).SetValue(codigo);
    QStringList out;
    for (q.Open(); !q.Eof(); q.Next()) out << q.FieldAt(0).AsString();
    return out;
  }
  void localiza(int codigo) { ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("CODIGO_BANCO"), codigo)) << codigo; }

  std::unique_ptr<TF_Banco> lista;
  TF_BancoDetalhe* d = nullptr;
};

// A bank saved with only its code and name gets 0 in every position and one cheque a sheet;
// "C&heque" on it while still unsaved stores it first; each item's dialog writes its own line
// and column into the row, which the bank's save stores.
TEST_F(BancoTest, ANewBankIsSavedBeforeItsChequeLayoutAndKeepsItsPositions) {
  // The cheque dialog: every item's dialog given its line n and column 10 n, then "&Sair".
  auto posicoes = [&] {
    runner.then([&](korva::ui::Form& cheque) {
      EXPECT_EQ(lista->MainTable->State(), DataSetState::Edit);
      auto& f = static_cast<TF_BancoDetalheCheque&>(cheque);
      for (size_t i = 0; i < PosicoesCheque().size(); ++i) {
        runner.then([i](korva::ui::Form& dialogo) {
          EXPECT_EQ(dialogo.Caption(), PosicoesCheque()[i].titulo);
          auto& v = static_cast<TCF_BancoDetalheChequeValores&>(dialogo);
          v.DBEditLinha->setValue(static_cast<double>(i + 1));
          v.DBEditColuna->setValue(static_cast<double>(10 * (i + 1)));
          v.B_Ok->Click();
        });
        f.Itens[i]->click();
      }
      f.B_Sair->Click();
    });
  };
  runner.then([&](korva::ui::Form& f) {
    EXPECT_EQ(d->PageControl1->ActivePage(), d->tsPagamentoEletronico);
    campo("CODIGO_BANCO").SetAsInteger(748);
    campo("NOME").SetAsString("BANCO COOPERATIVO SICREDI S.A.");
    posicoes();
    d->B_Cheque->click();
    EXPECT_EQ(banco(748, "NOME").toString(), QStringLiteral("BANCO COOPERATIVO SICREDI S.A."));
    prompts.answer(korva::ui::mrNo);  // the positions are not saved
    f.Close();
  });
  lista->B_Novo->Click();
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  EXPECT_EQ(banco(748, "QUANTIDADE_CHEQUES").toInt(), 1);
  for (const char* c : {"LINHA_VALOR", "COLUNA_ANO", "IMPRESSAO_OITAVOS", "LARGURA", "COLUNA_ANO_CHEQUE3",
                        "COLUNA_VALOR_CHEQUE2"})
    EXPECT_EQ(banco(748, c).toString(), QStringLiteral("0")) << c;

  localiza(748);
  runner.then([&](korva::ui::Form&) {
    posicoes();
    d->B_Cheque->click();
    d->B_Grava->Click();
  });
  lista->B_Altera->Click();
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  int n = 1;
  for (const PosicaoCheque& p : PosicoesCheque()) {
    EXPECT_EQ(banco(748, p.linha).toInt(), n) << p.linha;
    EXPECT_EQ(banco(748, p.coluna).toInt(), 10 * n) << p.coluna;
    ++n;
  }
}

// The default account: chosen from the bank's accounts it shows its name and is stored by its
// key; an emptied number leaves the bank without one; another bank's number is refused.
TEST_F(BancoTest, TheDefaultAccountIsOneOfTheBanksOwnAccounts) {
  localiza(237);
  lista->MainTable->Edit();
  QStringList oferecidas;
  runner.then([&](korva::ui::Form& f) {
    auto* q = F_PesquisaGlobal5->Query;
    for (q->First(); !q->Eof(); q->Next()) oferecidas << q->FieldAt(1).AsString();
    f.SetModalResult(q->Locate(q->FieldAt(1).FieldName(), QStringLiteral("60030")) ? korva::ui::mrOk
                                                                                   : korva::ui::mrCancel);
  });
  d->MainTable = lista->MainTable;
  d->b_contaClick(nullptr);
  oferecidas.sort();
  EXPECT_EQ(oferecidas, (QStringList{"60020", "60030"}));
  EXPECT_EQ(campo("NOME_CONTA_CORRENTE").AsString(), QStringLiteral("PAGAMENTOS BRADESCO"));
  lista->MainTable->Post();
  EXPECT_EQ(campo("SEQUENCIAL_CONTA_CORRENTE").AsInteger(), 6003);

  lista->MainTable->Edit();
  campo("NUMERO_CONTA").SetAsString("60010");  // Banco do Brasil's
  d->DBEdit4Exit(nullptr);
  EXPECT_TRUE(campo("NOME_CONTA_CORRENTE").IsNull());
  prompts.clear();
  EXPECT_THROW(lista->MainTable->Post(), korva::Abort);
  ASSERT_EQ(prompts.asked().size(), 1);
  EXPECT_EQ(prompts.asked().first().text,
            QStringLiteral("Conta Corrente 60010 não pertence ao Banco! Por favor, verifique."));
  EXPECT_EQ(lista->MainTable->State(), DataSetState::Edit);
  EXPECT_EQ(campo("SEQUENCIAL_CONTA_CORRENTE").AsInteger(), 6003);

  campo("NUMERO_CONTA").SetAsString("");
  lista->MainTable->Post();
  EXPECT_TRUE(campo("SEQUENCIAL_CONTA_CORRENTE").IsNull());
  lista->MainTable->ApplyUpdates();
  lista->MainTable->CommitUpdates();
  EXPECT_TRUE(banco(237, "SEQUENCIAL_CONTA_CORRENTE").isNull());
}

// "&Localiza" reads the list again: a bank another connection added is listed.
TEST_F(BancoTest, LocateListsABankAnotherConnectionAdded) {
  db.openSession().execute(QStringLiteral("INSERT INTO KORVA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (748, 'BANCO SICREDI')"));
  EXPECT_FALSE(lista->MainTable->Locate(QStringLiteral("CODIGO_BANCO"), 748));
  lista->B_Localiza->Click();
  EXPECT_TRUE(lista->MainTable->Locate(QStringLiteral("CODIGO_BANCO"), 748));
}

// A new field row follows the whole table's order (0 on an empty table); a field name must be
// a column of the payable title, in any case.
TEST_F(BancoTest, FieldRowsTakeTheNextOrderAndAColumnOfTheTitle) {
  localiza(1);
  d->MainTable = lista->MainTable;
  const struct {
    const char* nome;
    bool apaga;
    int ordem;
  } ordens[] = {{"demo rows", false, scalar("SELECT MAX(ORDEM) + 1 FROM KORVA_FIN.CONFIG_BOLETO").toInt()},
                {"empty table", true, 0}};
  for (const auto& o : ordens) {
    SCOPED_TRACE(o.nome);
    if (o.apaga) exec("DELETE FROM KORVA_FIN.CONFIG_BOLETO");
    d->ReabreConfigBoleto();
    d->Q_Config_Boleto->Insert();
    EXPECT_EQ(d->Q_Config_Boleto->FieldByName("ORDEM").AsInteger(), o.ordem);
    EXPECT_EQ(d->Q_Config_Boleto->FieldByName("CODIGO_BANCO").AsInteger(), 1);
    EXPECT_EQ(d->Q_Config_Boleto->FieldByName("TIPO").AsInteger(), 0);
    EXPECT_GE(d->Q_Config_Boleto->FieldByName("SEQUENCIAL_CONFIG_BOLETO").AsInteger(), 1000);
    d->Q_Config_Boleto->Cancel();
  }

  TF_BancoConfigBoleto* c = F_BancoConfigBoleto;
  c->MainTable = d->Q_Config_Boleto;
  d->Q_Config_Boleto->Insert();
  const std::pair<const char*, bool> nomes[] = {
      {"valor_documento", true}, {"NOSSO_NUMERO", true}, {"NOME_QUALQUER", false}, {"VALOR; DROP", false}};
  for (const auto& [nome, valido] : nomes) {
    SCOPED_TRACE(nome);
    prompts.clear();
    d->Q_Config_Boleto->FieldByName("NOME_CAMPO").SetAsString(QString::fromLatin1(nome));
    if (valido) {
      EXPECT_NO_THROW(c->DBEdit2Exit(nullptr));
      EXPECT_TRUE(prompts.asked().isEmpty());
    } else {
      EXPECT_THROW(c->DBEdit2Exit(nullptr), korva::Abort);
      ASSERT_EQ(prompts.asked().size(), 1);
      EXPECT_EQ(prompts.asked().first().text, QStringLiteral("Nome de Campo Inválido!"));
      EXPECT_EQ(prompts.asked().first().type, MsgType::Error);
    }
  }
  // The name is stored as the column's, upper-cased.
  d->Q_Config_Boleto->FieldByName("NOME_CAMPO").SetAsString(QStringLiteral(" valor_documento"));
  d->Q_Config_Boleto->FieldByName("POSICAO").SetAsInteger(10);
  d->Q_Config_Boleto->FieldByName("TAMANHO").SetAsInteger(10);
  d->Q_Config_Boleto->Post();
  EXPECT_EQ(d->Q_Config_Boleto->FieldByName("NOME_CAMPO").AsString(), QStringLiteral("VALOR_DOCUMENTO"));
  d->Q_Config_Boleto->CancelUpdates();
}

// The copy: the questions in their order, the destination's rows of the copied kinds replaced
// by the origin's; the same bank refused; a kind dropped or none left; a failing insert leaves
// the destination as it was.
TEST_F(BancoTest, CopyingAFieldTableReplacesTheDestinationsKindsAllOrNothing) {
  const QString temDestino = QStringLiteral("O Banco Destino já possui configurações! Deseja regravá-las?");
  const QString semBarras =
      QStringLiteral("O Banco Origem não possui configurações para Código de Barras! Deseja continuar mesmo assim?");
  const QStringList de237 = linhas(237);
  auto tipo = [](const QStringList& l, const char* t) {
    QStringList out;
    for (const QString& s : l)
      if (s.startsWith(QLatin1String(t))) out << s;
    return out;
  };
  // Bank 33 keeps only its typed-line rows; bank 104 has none.
  exec("DELETE FROM KORVA_FIN.CONFIG_BOLETO WHERE CODIGO_BANCO = 33 AND TIPO = 0");
  exec("DELETE FROM KORVA_FIN.CONFIG_BOLETO WHERE CODIGO_BANCO = 104");
  const QStringList de33 = linhas(33);
  struct Caso {
    const char* nome;
    int origem, destino;
    bool barras, linha;
    QList<int> respostas;
    QStringList perguntas;
    bool recusa;
    QStringList esperado;
  };
  const Caso casos[] = {
      {"same bank", 237, 237, true, true, {}, {"Não é permitido fazer a copia para o mesmo banco!"}, true, de237},
      {"destination left at 0", 237, 0, true, true, {}, {"Banco Destino não Localizado! Por favor, verifique!"}, true,
       {}},
      {"destination not registered", 237, 998, true, true, {},
       {"Banco Destino não Localizado! Por favor, verifique!"}, true, {}},
      {"both kinds over existing rows", 237, 1, true, true, {korva::ui::mrYes},
       {temDestino, "Copia Efetuada!"}, false, de237},
      {"the question answered No", 1, 341, true, true, {korva::ui::mrNo}, {temDestino}, true, linhas(341)},
      {"typed line only", 33, 341, false, true, {korva::ui::mrYes}, {temDestino, "Copia Efetuada!"}, false,
       tipo(linhas(341), "0") + tipo(de33, "1")},
      {"origin without bar-code rows", 33, 104, true, true, {korva::ui::mrYes},
       {semBarras, "Copia Efetuada!"}, false, tipo(de33, "1")},
      {"no kind left", 33, 104, true, false, {korva::ui::mrYes}, {semBarras}, false, tipo(de33, "1")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    prompts.clear();
    for (int r : c.respostas) prompts.answer(r);
    auto* copia = korva::ui::Form::Create<TF_BancoCopiaConfigBoleto>();
    copia->L_BancoOrigem->setText(QString::number(c.origem));
    copia->CheckBox1->SetChecked(c.barras);
    copia->CheckBox2->SetChecked(c.linha);
    copia->NumEdit1->SetValue(c.destino);
    bool recusou = false;
    try {
      copia->B_OkClick(nullptr);
    } catch (const korva::Abort&) {
      recusou = true;
    }
    copia->Free();
    EXPECT_EQ(recusou, c.recusa);
    QStringList perguntas;
    for (const auto& p : prompts.asked()) perguntas << p.text;
    EXPECT_EQ(perguntas, c.perguntas);
    QStringList destino = linhas(c.destino);
    // The copied rows keep the origin's order, name, position and length.
    EXPECT_EQ(destino, c.esperado);
  }
  EXPECT_EQ(linhas(237), de237);  // the origin is left as it was

  // An insert that fails half way (the typed-line rows, after the bar-code ones went in): the
  // destination keeps its rows.
  korva::db::oracle::PackageRegistry::instance().addFunction(
      QStringLiteral("KORVA_FIN.PKG_TESTE_COPIA.FALHA"),
      [](korva::db::oracle::CallContext&) -> QVariant { throw korva::Error(QStringLiteral("ORA-20001: recusado")); });
  exec("CREATE TRIGGER KORVA_FIN.TG_TESTE_COPIA AFTER INSERT ON KORVA_FIN.CONFIG_BOLETO\n"
       "FOR EACH ROW WHEN NEW.TIPO = 1 AND NEW.CODIGO_BANCO = 1\n"
       "BEGIN\n  SELECT KORVA_FIN.PKG_TESTE_COPIA.FALHA() FROM DUAL;\nEND;");
  const QStringList antes = linhas(1);
  prompts.clear();
  prompts.answer(korva::ui::mrYes);
  auto* copia = korva::ui::Form::Create<TF_BancoCopiaConfigBoleto>();
  copia->L_BancoOrigem->setText(QStringLiteral("341"));
  copia->CheckBox1->SetChecked(true);
  copia->CheckBox2->SetChecked(true);
  copia->NumEdit1->SetValue(1);
  EXPECT_ANY_THROW(copia->B_OkClick(nullptr));
  copia->Free();
  EXPECT_EQ(linhas(1), antes);
}

}  // namespace
}  // namespace titulos
