// The editor's header, "Documento" and payee fields over a title of the list window: each
// field's exit rule (message, kind, refusal, fields written), the number's characters, the
// amounts, the searches with their bound values, the origin group, the re-read after
// occurrences, the payee's account, label and mask, and the page change.
#include "module/framework/C_PesquisaGlobal.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/AcaoPendente.h"
#include "platform/db/Errors.h"
#include "platform/ui/ControlExtras.h"
#include "tests/module/payables/TitulosFixture.h"

namespace titulos {

namespace {

using korva::ui::MsgType;

class DocumentoTest : public TitulosTest {
public:
  void SetUp() override {
    TitulosTest::SetUp();
    criaPesquisas();
    exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (8301, 8301, 'Inativa', 0)");
    exec("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL, SITUACAO, TIPO_PESSOA) "
         "VALUES (8202, 8301, 'Fornecedor Inativado', 'A', 'J')");
    exec("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL, SITUACAO, TIPO_PESSOA, "
         "BLOQUEADO) VALUES (8203, 2, 'Fornecedor Bloqueado', 'A', 'J', 1)");
    titulo(9101, 20);
    lista = criaJanela();
    abrePorChave(*lista, 9101);
    e = lista->Detalhe();
    lista->Q_TituloPagar->Edit();
  }
  void TearDown() override {
    lista.reset();
    liberaPesquisas();
    TitulosTest::TearDown();
  }
  korva::db::Field& campo(const char* nome) { return lista->Q_TituloPagar->FieldByName(QString::fromLatin1(nome)); }
  // Runs an exit rule: true when it refused silently.
  template <class F>
  bool recusou(F&& regra) {
    try {
      regra();
    } catch (const korva::Abort&) {
      return true;
    }
    return false;
  }
  QString mensagem() const { return prompts.asked().isEmpty() ? QString() : prompts.asked().last().text; }

  std::unique_ptr<TF_Titulo_Pagar> lista;
  TF_Titulo_Pagar_Detalhe* e = nullptr;
};

// Accented vowels lose their accents and a few signs become "."; "Ç", "Ñ", digits and "/" stay.
TEST_F(DocumentoTest, TheNumberIsStoredWithItsCharactersReplaced) {
  const std::pair<QString, QString> casos[] = {
      {QStringLiteral("ÀÁÂÃÄ-ÈÉÊË-ÌÍÎÏ-ÒÓÔÕÖ-ÙÚÛÜ"), QStringLiteral("AAAAA-EEEE-IIII-OOOOO-UUUU")},
      {QStringLiteral("àáâãä-èéêë-ìíîï-òóôõö-ùúûü"), QStringLiteral("aaaaa-eeee-iiii-ooooo-uuuu")},
      {QStringLiteral("$@^`~ª´º"), QStringLiteral("........")},
      {QStringLiteral("NF 12/3 ÇçÑñ"), QStringLiteral("NF 12/3 ÇçÑñ")},
  };
  for (const auto& [digitado, gravado] : casos) {
    e->DBEdit1->setText(digitado);
    e->DBEdit1Exit(e->DBEdit1);
    EXPECT_EQ(campo("NUMERO_TITULO").AsString(), gravado);
  }
}

// The exit rules that refuse, or tell and go on: the message, its kind, whether the focus is
// kept (a silent abort) and what the row holds afterwards.
TEST_F(DocumentoTest, ExitRulesTellRefuseAndWriteByField) {
  exec("INSERT INTO KORVA_FIN.TIPO_CONTRATO (ID_TIPO_CONTRATO, DESCRICAO, TIPO) VALUES (1, 'Fornecimento', 'FO')");
  exec("INSERT INTO KORVA_FIN.TIPO_CONTRATO (ID_TIPO_CONTRATO, DESCRICAO, TIPO) VALUES (2, 'Outro', 'XX')");
  exec("INSERT INTO KORVA_FIN.CONTRATO (ID_CONTRATO, ID_TIPO_CONTRATO, CODIGO_FORNECEDOR) VALUES (71, 1, 8201)");
  exec("INSERT INTO KORVA_FIN.CONTRATO (ID_CONTRATO, ID_TIPO_CONTRATO, CODIGO_FORNECEDOR) VALUES (72, 1, 8203)");
  exec("INSERT INTO KORVA_FIN.CONTRATO (ID_CONTRATO, ID_TIPO_CONTRATO) VALUES (73, 1)");
  exec("INSERT INTO KORVA_FIN.CONTRATO (ID_CONTRATO, ID_TIPO_CONTRATO) VALUES (74, 2)");
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    void (TF_Titulo_Pagar_Detalhe::*saida)(QObject*);
    bool recusa;
    QString mensagem;
    MsgType tipo;
    std::function<void()> confere;
  };
  const QString especie = QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!");
  const QString desconto =
      QStringLiteral("ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do Título!");
  const Caso casos[] = {
      {"empty kind", [&] { campo("CODIGO_ESPECIE").Clear(); }, &TF_Titulo_Pagar_Detalhe::DBEdit15Exit, true, especie,
       MsgType::Information, [&] { EXPECT_TRUE(campo("DESCRICAO_ESPECIE_TITULO").IsNull()); }},
      {"kind not granted", [&] { campo("CODIGO_ESPECIE").SetAsString("NPR"); }, &TF_Titulo_Pagar_Detalhe::DBEdit15Exit,
       true, especie, MsgType::Information, [&] { EXPECT_TRUE(campo("CODIGO_ESPECIE").IsNull()); }},
      {"kind granted", [&] { campo("CODIGO_ESPECIE").SetAsString("TIT"); }, &TF_Titulo_Pagar_Detalhe::DBEdit15Exit,
       false, {}, {}, [&] { EXPECT_EQ(campo("DESCRICAO_ESPECIE_TITULO").AsString(), QStringLiteral("Título")); }},
      {"inactive entity", [&] { campo("CODIGO_FORNECEDOR").SetAsInteger(8202); },
       &TF_Titulo_Pagar_Detalhe::DBEdit2Exit, true,
       QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "),
       MsgType::Error, [&] { EXPECT_EQ(campo("RAZAO_SOCIAL_FORNECEDOR").AsString(), QStringLiteral("Fornecedor Inativado")); }},
      {"blocked supplier", [&] { campo("CODIGO_FORNECEDOR").SetAsInteger(8203); }, &TF_Titulo_Pagar_Detalhe::DBEdit2Exit,
       true, QStringLiteral("Não é possível realizar esta operação com um fornecedor bloqueado"), MsgType::Warning,
       [&] { EXPECT_EQ(prompts.asked().last().title, QStringLiteral("Fornecedor bloqueado")); }},
      {"unknown supplier", [&] { campo("CODIGO_FORNECEDOR").SetAsInteger(8299); },
       &TF_Titulo_Pagar_Detalhe::DBEdit2Exit, false, {}, {},
       [&] { EXPECT_TRUE(campo("RAZAO_SOCIAL_FORNECEDOR").IsNull()); }},
      {"supplier", [&] { campo("CODIGO_FORNECEDOR").SetAsInteger(8201); }, &TF_Titulo_Pagar_Detalhe::DBEdit2Exit, false,
       {}, {}, [&] { EXPECT_EQ(campo("CGC_FORNECEDOR").AsString(), QStringLiteral("11444777000161")); }},
      {"another supplier's contract",
       [&] {
         campo("ORIGEM").SetAsString("T");
         campo("ID_CONTRATO").SetAsInteger(72);
       },
       &TF_Titulo_Pagar_Detalhe::DBEdit18Exit, true, QStringLiteral("Este contrato não pertence a este fornecedor !"),
       MsgType::Warning, {}},
      {"a contract of another kind", [&] { campo("ID_CONTRATO").SetAsInteger(74); },
       &TF_Titulo_Pagar_Detalhe::DBEdit18Exit, true, QStringLiteral("Este contrato não pertence a este fornecedor !"),
       MsgType::Warning, {}},
      {"own contract", [&] { campo("ID_CONTRATO").SetAsInteger(71); }, &TF_Titulo_Pagar_Detalhe::DBEdit18Exit, false,
       {}, {}, {}},
      {"contract without a supplier", [&] { campo("ID_CONTRATO").SetAsInteger(73); },
       &TF_Titulo_Pagar_Detalhe::DBEdit18Exit, false, {}, {}, {}},
      {"any contract outside origin T",
       [&] {
         campo("ORIGEM").SetAsString("D");
         campo("ID_CONTRATO").SetAsInteger(72);
       },
       &TF_Titulo_Pagar_Detalhe::DBEdit18Exit, false, {}, {}, {}},
      {"no due date", [&] { campo("DATA_VENCIMENTO").Clear(); }, &TF_Titulo_Pagar_Detalhe::DBDateEdit3Exit, true,
       QStringLiteral("Atenção! Informe a data de vencimento! "), MsgType::Information, {}},
      {"discount after the due date",
       [&] {
         campo("DATA_VENCIMENTO").SetAsDateTime(hoje.addDays(5).startOfDay());
         campo("DATA_DESCONTO").SetAsDateTime(hoje.addDays(6).startOfDay());
       },
       &TF_Titulo_Pagar_Detalhe::DBDateEdit3Exit, false, desconto, MsgType::Information,
       [&] { EXPECT_TRUE(campo("DATA_DESCONTO").IsNull()); }},
      {"discount date on the due date",
       [&] { campo("DATA_DESCONTO").SetAsDateTime(hoje.addDays(5).startOfDay()); },
       &TF_Titulo_Pagar_Detalhe::DBEdit8Exit, false, {}, {},
       [&] { EXPECT_FALSE(campo("DATA_DESCONTO").IsNull()); }},
      {"discount date after it", [&] { campo("DATA_DESCONTO").SetAsDateTime(hoje.addDays(9).startOfDay()); },
       &TF_Titulo_Pagar_Detalhe::DBEdit8Exit, false, desconto, MsgType::Information,
       [&] { EXPECT_TRUE(campo("DATA_DESCONTO").IsNull()); }},
      {"no currency", [&] { campo("CODIGO_INDICE").Clear(); }, &TF_Titulo_Pagar_Detalhe::DBEdit4Exit, false,
       QStringLiteral("Moeda Inválida"), MsgType::Warning, {}},
      {"currency", [&] { campo("CODIGO_INDICE").SetAsInteger(2); }, &TF_Titulo_Pagar_Detalhe::DBEdit4Exit, false, {},
       {}, [&] { EXPECT_EQ(campo("DESCRICAO_INDICE").AsString(), QStringLiteral("Dólar")); }},
      {"bank", [&] { campo("CODIGO_BANCO").SetAsInteger(237); }, &TF_Titulo_Pagar_Detalhe::DBEdit10Exit, false, {}, {},
       [&] { EXPECT_EQ(campo("NOME_BANCO").AsString(), QStringLiteral("BANCO BRADESCO S.A.")); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    prompts.clear();
    c.prepara();
    // The editor is captured by value: g++ 12's vptr check of a closure that captures this and
    // calls through a member pointer reads the closure before it is built (UBSan then crashes).
    TF_Titulo_Pagar_Detalhe* editor = e;
    EXPECT_EQ(recusou([editor, &c] { (editor->*c.saida)(nullptr); }), c.recusa);
    EXPECT_EQ(mensagem(), c.mensagem);
    if (!c.mensagem.isEmpty()) {
      EXPECT_EQ(prompts.asked().size(), 1);
      EXPECT_EQ(prompts.asked().last().type, c.tipo);
    }
    if (c.confere) c.confere();
    EXPECT_EQ(lista->Q_TituloPagar->State(), korva::db::DataSetState::Edit);
  }
}

// The amounts: a fine or late-interest percentage of the value; the pairs that exclude each
// other; a new title's amounts in national currency.
TEST_F(DocumentoTest, AmountsFollowTheirPercentagesAndExcludeEachOther) {
  campo("VALOR").SetAsFloat(1500);
  campo("MULTA").SetAsFloat(7);
  campo("JUROS_MULTA").SetAsFloat(0);
  e->dbMultaPercExit(nullptr);
  EXPECT_DOUBLE_EQ(campo("MULTA").AsFloat(), 7);  // a percentage of 0 leaves it
  campo("JUROS_MULTA").SetAsFloat(2);
  e->dbMultaPercExit(nullptr);
  EXPECT_DOUBLE_EQ(campo("MULTA").AsFloat(), 30);
  campo("JUROS_MULTA").SetAsFloat(1.1);
  campo("VALOR").SetAsFloat(30);
  e->dbMultaPercExit(nullptr);
  EXPECT_EQ(campo("MULTA").AsFloat(), 0.33);  // on the decimal value, not 0.33000000000000004

  campo("VALOR").SetAsFloat(1500);
  campo("VALOR_JUROS").SetAsFloat(12);
  campo("JUROS_MORA").SetAsFloat(1);
  e->dbMoraPercExit(nullptr);
  EXPECT_DOUBLE_EQ(campo("MORA_DIARIA").AsFloat(), 15);
  EXPECT_DOUBLE_EQ(campo("VALOR_JUROS").AsFloat(), 0);
  campo("VALOR_JUROS").SetAsFloat(4);
  e->DBEdit12Exit(nullptr);
  EXPECT_DOUBLE_EQ(campo("MORA_DIARIA").AsFloat(), 0);
  EXPECT_DOUBLE_EQ(campo("JUROS_MORA").AsFloat(), 0);

  campo("DESCONTO_DIARIO").SetAsFloat(2);
  campo("DESCONTO").SetAsFloat(50);
  e->AdrockDBCalcEdit4Exit(nullptr);
  EXPECT_DOUBLE_EQ(campo("DESCONTO_DIARIO").AsFloat(), 0);
  EXPECT_TRUE(framework::HabilitadoPelaRegra(e->DBDateEdit4));
  campo("DATA_DESCONTO").SetAsDateTime(hoje.startOfDay());
  campo("DESCONTO_DIARIO").SetAsFloat(3);
  e->DBEdit16Exit(nullptr);
  EXPECT_DOUBLE_EQ(campo("DESCONTO").AsFloat(), 0);
  EXPECT_TRUE(campo("DATA_DESCONTO").IsNull());
  e->AdrockDBCalcEdit4Exit(nullptr);
  EXPECT_FALSE(framework::HabilitadoPelaRegra(e->DBDateEdit4));

  // A changed title keeps its converted amounts; a new one gets them from its value.
  campo("VALOR_TITULO").SetAsFloat(99);
  e->DBEdit7Exit(nullptr);
  EXPECT_DOUBLE_EQ(campo("VALOR_TITULO").AsFloat(), 99);
  lista->Q_TituloPagar->Cancel();
  for (int moeda : {1, 2}) {
    SCOPED_TRACE(moeda);
    lista->Q_TituloPagar->Insert();
    campo("CODIGO_INDICE").SetAsInteger(moeda);
    campo("VALOR").SetAsFloat(250);
    e->DBEdit7Exit(nullptr);
    EXPECT_DOUBLE_EQ(campo("VALOR_TITULO").AsFloat(), 250);
    EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL").AsFloat(), 250);
    EXPECT_DOUBLE_EQ(campo("VALOR_ABERTO").AsFloat(), 250);
    lista->Q_TituloPagar->Cancel();
  }
  // A new title in dollars takes the rates of the currency now chosen, on its emission date.
  exec("INSERT INTO KORVA_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (2, TRUNC(SYSDATE) - 10, 5.25)");
  lista->Q_TituloPagar->Insert();
  campo("CODIGO_INDICE").SetAsInteger(2);
  campo("VALOR").SetAsFloat(100);
  e->DBEdit7Exit(nullptr);
  EXPECT_DOUBLE_EQ(campo("VALOR_CAMBIO").AsFloat(), 5.25);
  EXPECT_DOUBLE_EQ(campo("COTACAO_HOJE").AsFloat(), 5.25);
  EXPECT_DOUBLE_EQ(campo("VALOR_TITULO").AsFloat(), 525);
  lista->Q_TituloPagar->Cancel();
}

// An entry-note title takes the local company of the user's collection parameters when its own
// is 0 or empty, and its field closes; one with a local company of its own keeps it.
TEST_F(DocumentoTest, AnEntryNoteTitleWithoutLocalCompanyTakesTheSuggestedOne) {
  exec("INSERT INTO KORVA_FIN.PARAMETRO_LOCAL_COBRANCA (CODIGO_EMPRESA, USUARIO, CODIGO_EMPRESA_LOCAL) "
       "VALUES (1, USER, 2)");
  const QString nome = scalar("SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2").toString();
  campo("ORIGEM").SetAsString(QStringLiteral("M"));
  for (const bool vazio : {true, false}) {
    SCOPED_TRACE(vazio ? "empty" : "0");
    if (vazio)
      campo("CODIGO_EMPRESA_LOCAL").Clear();
    else
      campo("CODIGO_EMPRESA_LOCAL").SetAsInteger(0);
    campo("RAZAO_SOCIAL_LOCAL").Clear();
    e->SugereEmpresaLocal();
    EXPECT_EQ(campo("CODIGO_EMPRESA_LOCAL").AsInteger(), 2);
    EXPECT_EQ(campo("RAZAO_SOCIAL_LOCAL").AsString(), nome);
    EXPECT_FALSE(framework::HabilitadoPelaRegra(e->DBEdit13));
  }
  campo("CODIGO_EMPRESA_LOCAL").SetAsInteger(1);
  e->SugereEmpresaLocal();
  EXPECT_EQ(campo("CODIGO_EMPRESA_LOCAL").AsInteger(), 1);
}

// A company the user may not work on is refused whether typed or searched; the search offers
// only the permitted ones; a permitted company brings its name.
TEST_F(DocumentoTest, CompaniesOutsideThePermittedOnesAreRefused) {
  e->DBEdit20->setText(QStringLiteral("99"));
  try {
    e->DBEdit20Exit(e->DBEdit20);
    ADD_FAILURE() << "not refused";
  } catch (const korva::Error& erro) {
    EXPECT_EQ(QString::fromUtf8(erro.what()), QStringLiteral("Empresa não permitida!"));
  }
  QStringList oferecidas;
  runner.then([&](korva::ui::Form& f) {
    auto* q = F_PesquisaGlobal5->Query;
    for (q->First(); !q->Eof(); q->Next()) oferecidas << q->FieldAt(0).AsString();
    q->Locate(q->FieldAt(0).FieldName(), 2);
    f.SetModalResult(korva::ui::mrOk);
  });
  e->b_EmpresaClick(nullptr);
  oferecidas.sort();
  EXPECT_EQ(oferecidas, (QStringList{"1", "2"}));
  EXPECT_EQ(campo("CODIGO_EMPRESA").AsInteger(), 2);
  EXPECT_FALSE(campo("RAZAO_SOCIAL_EMPRESA").AsString().isEmpty());
}

// The kind search lists the session user's kinds, bound; the contract search binds the
// title's supplier; a chosen supplier runs its exit.
TEST_F(DocumentoTest, SearchesBindTheirValuesAndRunTheExit) {
  QStringList linhas;
  QVariantMap ligados;
  auto escolhe = [&](korva::db::Query* (*consulta)(), const QVariant& valor, int coluna) {
    runner.then([&, consulta, valor, coluna](korva::ui::Form& f) {
      korva::db::Query* q = consulta();
      linhas.clear();
      ligados.clear();
      for (q->First(); !q->Eof(); q->Next()) linhas << q->FieldAt(coluna).AsString();
      for (int i = 0; i < q->ParamCount(); ++i) ligados[q->Params()[i].Name().toUpper()] = q->Params()[i].Value();
      f.SetModalResult(q->Locate(q->FieldAt(coluna).FieldName(), valor) ? korva::ui::mrOk : korva::ui::mrCancel);
    });
  };
  auto primeira = [] { return F_PesquisaGlobal->Query; };
  auto quinta = [] { return F_PesquisaGlobal5->Query; };
  escolhe(primeira, QStringLiteral("TIT"), 1);
  e->B_EspecieClick(nullptr);
  EXPECT_EQ(linhas, (QStringList{"ADT", "DUP", "TIT"}));
  EXPECT_EQ(ligados.value("USUARIO").toString(), UsuarioAtual().toUpper());
  EXPECT_EQ(campo("CODIGO_ESPECIE").AsString(), QStringLiteral("TIT"));
  EXPECT_EQ(campo("DESCRICAO_ESPECIE_TITULO").AsString(), QStringLiteral("Título"));

  exec("INSERT INTO KORVA_FIN.TIPO_CONTRATO (ID_TIPO_CONTRATO, TIPO, CODIGO_FORNECEDOR_TIT) VALUES (1, 'DP', 8201)");
  exec("INSERT INTO KORVA_FIN.CONTRATO (ID_CONTRATO, ID_TIPO_CONTRATO, CODIGO_FORNECEDOR) VALUES (81, 1, 8201)");
  exec("INSERT INTO KORVA_FIN.CONTRATO (ID_CONTRATO, ID_TIPO_CONTRATO, CODIGO_FORNECEDOR) VALUES (82, 1, 8203)");
  exec("INSERT INTO KORVA_FIN.CONTRATO (ID_CONTRATO, ID_TIPO_CONTRATO) VALUES (83, 1)");
  escolhe(quinta, 83, 1);
  e->B_ContratoClick(nullptr);
  EXPECT_EQ(linhas, (QStringList{"81", "83"}));
  EXPECT_EQ(ligados.value("CODIGO_FORNECEDOR").toInt(), 8201);
  EXPECT_EQ(campo("ID_CONTRATO").AsInteger(), 83);

  escolhe(quinta, 8203, 1);
  prompts.clear();
  EXPECT_TRUE(recusou([&] { e->b_FornecedorClick(nullptr); }));  // the blocked supplier's exit refuses
  EXPECT_EQ(mensagem(), QStringLiteral("Não é possível realizar esta operação com um fornecedor bloqueado"));
}

// The apportionment table: F3 in "Tabela" or the button lists the tables and writes the
// chosen key as text; a cancelled search keeps what was typed; a disabled button searches nothing.
TEST_F(DocumentoTest, TheApportionmentTableIsSearchedFromItsField) {
  // Only this test's tables, not the demo's.
  exec("DELETE FROM KORVA_GER.TABELA_RATEIO");
  exec("INSERT INTO KORVA_GER.TABELA_RATEIO (ID_TABELA_RATEIO, DESCRICAO) VALUES (31, 'Rateio por unidade')");
  exec("INSERT INTO KORVA_GER.TABELA_RATEIO (ID_TABELA_RATEIO, DESCRICAO) VALUES (32, 'Rateio por área')");
  auto f3 = [&] {
    int tecla = Qt::Key_F3;
    e->Edit2->OnKeyDown(e->Edit2, tecla, Qt::NoModifier);
  };
  QStringList linhas;
  auto escolhe = [&](const QVariant& tabela) {
    runner.then([&, tabela](korva::ui::Form& f) {
      korva::db::Query* q = F_PesquisaGlobal5->Query;
      linhas.clear();
      for (q->First(); !q->Eof(); q->Next()) linhas << q->FieldAt(1).AsString();
      f.SetModalResult(!tabela.isNull() && q->Locate(q->FieldAt(0).FieldName(), tabela) ? korva::ui::mrOk
                                                                                         : korva::ui::mrCancel);
    });
  };
  e->Edit2->SetText(QStringLiteral("7"));
  escolhe(32);
  f3();
  linhas.sort();
  EXPECT_EQ(linhas, (QStringList{"Rateio por unidade", "Rateio por área"}));
  EXPECT_EQ(e->Edit2->Text(), QStringLiteral("32"));

  escolhe({});
  e->SpeedButton4->Click();
  EXPECT_EQ(e->Edit2->Text(), QStringLiteral("32"));
  EXPECT_EQ(runner.runs().size(), 2);

  e->SpeedButton4->setEnabled(false);
  f3();
  EXPECT_EQ(runner.runs().size(), 2);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// Leaving entry notes: the question; Yes unlinks the title at once in the database, No puts
// the previous origin back. The contract field goes with origin "T".
TEST_F(DocumentoTest, AnOriginWithoutEntryNotesAsksBeforeUnlinkingThem) {
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET ORIGEM = 'M', SEQUENCIAL_NOTA_ENTRADA = 501 WHERE SEQUENCIAL_TITULO_PAGAR = 9101");
  exec("INSERT INTO KORVA_MAT.VENCIMENTOS_NOTA (ID_VENCIMENTO_NOTA, SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR) "
       "VALUES (1, 501, 9101)");
  lista->Q_TituloPagar->Cancel();
  abrePorChave(*lista, 9101);
  lista->Q_TituloPagar->Edit();
  // The entry-note page lists the note through the title's due-date row.
  if (scalar("SELECT COUNT(*) FROM KORVA_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 501").toInt() == 0)
    exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA (ID_NOTA_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA) VALUES (98501, 501, 501)");
  e->Q_NotaEntrada->Close();
  e->Q_NotaEntrada->Open();
  ASSERT_FALSE(e->Q_NotaEntrada->IsEmpty());
  const QString pergunta = QStringLiteral("As notas relacionadas ao título serão excluidas!\r\nConfirma a exclusão?");
  e->RG_OrigemEnter(nullptr);
  ASSERT_EQ(e->oldOrigem, 0);
  prompts.answer(korva::ui::mrNo);
  e->RG_Origem->SetItemIndex(3);
  e->RG_OrigemClick(nullptr);
  EXPECT_EQ(mensagem(), pergunta);
  EXPECT_EQ(prompts.asked().last().type, MsgType::Warning);
  EXPECT_EQ(campo("ORIGEM").AsString(), QStringLiteral("M"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = 9101").toInt(), 1);

  prompts.answer(korva::ui::mrYes);
  e->RG_Origem->SetItemIndex(3);
  e->RG_OrigemClick(nullptr);
  EXPECT_EQ(campo("ORIGEM").AsString(), QStringLiteral("D"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = 9101").toInt(), 0);
  EXPECT_TRUE(scalar("SELECT SEQUENCIAL_NOTA_ENTRADA FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 9101").isNull());
  EXPECT_TRUE(e->Q_NotaEntrada->IsEmpty());
  EXPECT_FALSE(e->PageControl1->TabVisible(e->TabSheet6));

  e->RG_Origem->SetItemIndex(1);  // "Contratos": the contract field shows, the notes page too
  EXPECT_FALSE(e->DBEdit18->isHidden());
  EXPECT_TRUE(e->PageControl1->TabVisible(e->TabSheet6));
  e->RG_Origem->SetItemIndex(3);
  EXPECT_TRUE(e->DBEdit18->isHidden());
}

// After occurrences the title is read again: the row holds the stored values with nothing
// pending, the modify statement is the list's own again (also after a failure), no stray row
// is written, and the header stays locked.
TEST_F(DocumentoTest, ReloadingTheTitleTakesTheStoredValuesAndRestoresTheStatement) {
  const QStringList modify = lista->UpdateSQL1->ModifySQL().lines();
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET DESPESAS = 20, NUMERO_TITULO = 'LIDO' WHERE SEQUENCIAL_TITULO_PAGAR = 9101");
  const int clausulas = scalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN").toInt();
  campo("OBSERVACAO").SetAsString("não gravada");
  e->RecarregaTitulo();
  EXPECT_EQ(campo("NUMERO_TITULO").AsString(), QStringLiteral("LIDO"));
  EXPECT_DOUBLE_EQ(campo("DESPESAS").AsFloat(), 20);
  EXPECT_TRUE(campo("OBSERVACAO").IsNull());
  EXPECT_EQ(lista->Q_TituloPagar->State(), korva::db::DataSetState::Edit);
  EXPECT_FALSE(lista->Q_TituloPagar->UpdatesPending());
  EXPECT_EQ(lista->UpdateSQL1->ModifySQL().lines(), modify);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN").toInt(), clausulas);
  for (QObject* c : std::initializer_list<QObject*>{e->RG_Origem, e->DBEdit20, e->DBEdit15, e->DBEdit7, e->DBEdit2})
    EXPECT_FALSE(framework::HabilitadoPelaRegra(c)) << c->objectName().toStdString();

  // A post refused (by the list's checks) still gives the statement back.
  lista->Q_TituloPagar->Cancel();
  auto checagens = lista->Q_TituloPagar->BeforePost;
  lista->Q_TituloPagar->BeforePost = [](korva::db::Dataset&) { throw korva::Abort(); };
  EXPECT_THROW(e->RecarregaTitulo(), korva::Abort);
  lista->Q_TituloPagar->BeforePost = checagens;
  EXPECT_EQ(lista->UpdateSQL1->ModifySQL().lines(), modify);
  EXPECT_FALSE(framework::HabilitadoPelaRegra(e->DBEdit1));
}

// The payee: a supplier first; 0 or nothing checks nothing; a code that is none of the
// supplier's payee accounts clears what was shown and keeps the code; the first account of a
// payee with two; "CNPJ" or "CPF" with the configuration's mask by the account's kind.
TEST_F(DocumentoTest, PayeeIsOneOfTheSuppliersPayeeAccounts) {
  exec("UPDATE KORVA.CONFIG_KORVA SET MASCARA_CNPJ = '99.999.999/9999-99;0;_', MASCARA_CPF = '999.999.999-99;0;_'");
  int entidade = 8310;
  for (const char* tipo : {"J", "F", ""}) {
    exec(QStringLiteral("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (:e, :e, 'P', 1)"),
         {{QStringLiteral("e"), entidade}});
    exec(QStringLiteral("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL, CGC, SITUACAO) "
                        "VALUES (:e, :e, :n, '12345678901', 'A')"),
         {{QStringLiteral("e"), entidade}, {QStringLiteral("n"), QStringLiteral("Favorecido %1").arg(tipo)}});
    exec(QStringLiteral("INSERT INTO KORVA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, CODIGO_BANCO, "
                        "ID_ENTIDADE, ID_ENTIDADE_FAVORECIDO, AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA, "
                        "TIPO_PESSOA_FAVORECIDO) VALUES (:e, 237, 2, :e, '1234', '5', '98765', '4', :t)"),
         {{QStringLiteral("e"), entidade}, {QStringLiteral("t"), *tipo ? QVariant(QString::fromLatin1(tipo)) : QVariant()}});
    ++entidade;
  }
  exec("INSERT INTO KORVA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, CODIGO_BANCO, ID_ENTIDADE, "
       "ID_ENTIDADE_FAVORECIDO, AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA, TIPO_PESSOA_FAVORECIDO) "
       "VALUES (8399, 1, 2, 8310, '9', '9', '9', '9', 'F')");

  campo("CODIGO_FORNECEDOR").Clear();
  EXPECT_TRUE(recusou([&] { e->btnFavorecidoClick(nullptr); }));
  EXPECT_EQ(mensagem(), QStringLiteral("Informe o Fornecedor!"));
  EXPECT_EQ(prompts.asked().last().type, MsgType::Error);
  campo("CODIGO_FORNECEDOR").SetAsInteger(8201);

  prompts.clear();
  campo("RAZAO_FAVORECIDO").SetAsString("mantido");
  for (const QVariant& nada : {QVariant(0), QVariant()}) {
    campo("CODIGO_FAVORECIDO").SetValue(nada);
    e->edtFavorecidoExit(nullptr);
  }
  EXPECT_TRUE(prompts.asked().isEmpty());
  EXPECT_EQ(campo("RAZAO_FAVORECIDO").AsString(), QStringLiteral("mantido"));

  campo("CODIGO_FAVORECIDO").SetAsInteger(8201);  // a supplier, but no payee account of it
  EXPECT_TRUE(recusou([&] { e->edtFavorecidoExit(nullptr); }));
  EXPECT_EQ(mensagem(), QStringLiteral("Favorecido inválido, ou não ativo no Sistema!"));
  EXPECT_EQ(prompts.asked().last().type, MsgType::Warning);
  EXPECT_TRUE(campo("RAZAO_FAVORECIDO").IsNull());
  EXPECT_TRUE(campo("BANCO_FAV").IsNull());
  EXPECT_EQ(campo("CODIGO_FAVORECIDO").AsInteger(), 8201);

  const struct {
    int codigo;
    const char* rotulo;
    QString mascara;
  } casos[] = {{8310, "CNPJ", QStringLiteral("99.999.999/9999-99;0;_")},
               {8311, "CPF", QStringLiteral("999.999.999-99;0;_")},
               {8312, "CPF", QString()}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    campo("CODIGO_FAVORECIDO").SetAsInteger(c.codigo);
    e->edtFavorecidoExit(nullptr);
    EXPECT_EQ(e->lblCNPJ->text(), QString::fromLatin1(c.rotulo));
    EXPECT_EQ(campo("CGC_FAVORECIDO").EditMask(), c.mascara);
  }
  campo("CODIGO_FAVORECIDO").SetAsInteger(8310);
  e->edtFavorecidoExit(nullptr);
  EXPECT_EQ(campo("BANCO_FAV").AsString(), QStringLiteral("237-BANCO BRADESCO S.A."));
  EXPECT_EQ(campo("CODIGO_AGENCIA_FAV").AsString(), QStringLiteral("1234-5"));
  EXPECT_EQ(campo("CONTA_CORRENTE_FAV").AsString(), QStringLiteral("98765-4"));
  EXPECT_EQ(campo("TIPO_PESSOA_FAVORECIDO_CCE").AsString(), QStringLiteral("J"));

  // Activating the page reads the kind the row holds.
  campo("TIPO_PESSOA_FAVORECIDO_CCE").SetAsString("F");
  e->PageControl1->SetActivePage(e->tbFavorecido);
  e->PageControl1Change(e->PageControl1);
  EXPECT_EQ(e->lblCNPJ->text(), QStringLiteral("CPF"));
}

// The payments page of a settled title zeroes today's rate only while the title is being
// changed: a title shown for viewing keeps the rate it was read with.
TEST_F(DocumentoTest, PaymentsPageZeroesTheRateOfASettledTitleOnlyInEdit) {
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET DATA_BAIXA = SYSDATE - 1, VALOR_PAGO = 100 WHERE SEQUENCIAL_TITULO_PAGAR = 9101");
  lista->Q_TituloPagar->Cancel();
  abrePorChave(*lista, 9101);
  ASSERT_DOUBLE_EQ(campo("VALOR_ABERTO").AsFloat(), 0);
  const QVariant lida = campo("COTACAO_HOJE").AsVariant();
  e->PageControl1->SetActivePage(e->TabSheet3);
  e->PageControl1Change(e->PageControl1);
  EXPECT_EQ(campo("COTACAO_HOJE").AsVariant(), lida);
  EXPECT_EQ(lista->Q_TituloPagar->State(), korva::db::DataSetState::Browse);
  lista->Q_TituloPagar->Edit();
  e->PageControl1Change(e->PageControl1);
  EXPECT_DOUBLE_EQ(campo("COTACAO_HOJE").AsFloat(), 0);
}

}  // namespace

}  // namespace titulos
