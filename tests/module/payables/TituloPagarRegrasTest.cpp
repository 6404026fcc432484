// The title's rules on Q_TituloPagar: the defaults of a new title, the checks of every post,
// the delete rules and the alter action, whoever edits the row.
#include <functional>

#include <QScopeGuard>

#include "tests/module/payables/TitulosFixture.h"

namespace titulos {
namespace {

using korva::db::DataSetState;
using korva::db::Query;

// Edits titles directly through the window's query, without showing the window, to check that the
// rules belong to the data set and not to a screen. A test prepares rows and parameters, opens the
// list by key, then inserts, edits or deletes. novoValido supplies a title that passes, each case
// spoils one aspect of it, and grava carries out the save and turns a refusal into its message.
// Parameters are written before the step that reads them, and a refused row has to be cancelled
// before the next case.
class RegrasTest : public TitulosTest {
public:
  void SetUp() override {
    TitulosTest::SetUp();
    f = criaJanela();
  }
  void TearDown() override {
    f.reset();
    TitulosTest::TearDown();
  }
  Query& q() { return *f->Q_TituloPagar; }
  void set(const char* campo, const QVariant& v) { q().FieldByName(QString::fromLatin1(campo)).SetAsVariant(v); }
  QVariant get(const char* campo) { return q().FieldByName(QString::fromLatin1(campo)).AsVariant(); }

  // A new title as the purchase-order window fills one: every check passes.
  void novoValido() {
    // Opening by a key the tests never store is enough here, because the query must be open before
    // a row can be inserted. The origin "A" set below replaces the default "D", which keeps the
    // emission date window from applying.
    abrePorChave(*f, 1);
    q().Insert();
    set("CODIGO_FORNECEDOR", 8201);
    set("RAZAO_SOCIAL_FORNECEDOR", QStringLiteral("Agropecuária Boa Vista S/A"));
    set("DATA_VENCIMENTO_ORIGINAL", hoje.addDays(10).startOfDay());
    set("DATA_VENCIMENTO", hoje.addDays(10).startOfDay());
    set("VALOR", 500);
    set("NUMERO_TITULO", QStringLiteral("N-1"));
    set("ORIGEM", QStringLiteral("A"));
  }
  int titulos() { return scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR").toInt(); }
  // Post, apply and commit as the editor's save does; the refusal's message when refused.
  QString grava() {
    // Earlier prompts are cleared so that the last one, if there is one, belongs to this attempt.
    prompts.clear();
    try {
      // A refusal in Post raises Abort, so the two calls after it are skipped, nothing reaches the
      // table and the row stays in its edit or insert state. Errors of other kinds are not caught
      // and fail the test.
      q().Post();
      q().ApplyUpdates();
      q().CommitUpdates();
    } catch (const korva::Abort&) {
      // A refusal without a prompt gets a text of its own, since an empty result already means
      // that the save succeeded.
      return prompts.asked().isEmpty() ? QStringLiteral("<silent>") : prompts.last().text;
    }
    return {};
  }

  std::unique_ptr<TF_Titulo_Pagar> f;
};

TEST_F(RegrasTest, NewTitleDefaultsThenTheCallersValuesWin) {
  struct Caso {
    const char* nome;
    double empresaLista;  // the company list's current row (0: "<Todas>")
    const char* local;    // the session company's parameter; nullptr: no row, "": empty
    QList<int> concedidas;
    double empresa, empresaLocal;
    int especie;
    const char* codigo;
  };
  // With "<Todas>" current the title takes the session company 1; with company 2 current it takes
  // 2. The place of collection is 1 when the parameter row is absent or its value is empty. The
  // kind is DUP when granted, otherwise another granted one: 8102 and 8103 give TIT, 8103 alone
  // gives ADT, and no grant gives key 0 and an empty code.
  const Caso casos[] = {
      {"all companies, DUP first", 0, nullptr, {8101, 8102, 8103}, 1, 1, 8101, "DUP"},
      {"a chosen company, its local from the parameters", 2, "2", {8102, 8103}, 2, 2, 8102, "TIT"},
      {"an empty local parameter, another kind", 0, "", {8103}, 1, 1, 8103, "ADT"},
      {"no kind granted", 0, nullptr, {}, 1, 1, 0, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Grants and parameters of the previous case would change the defaults of this one, so both
    // tables are emptied first.
    exec("DELETE FROM KORVA_FIN.ESPECIE_TITULO_USUARIO");
    for (int e : c.concedidas) concede(e);
    exec("DELETE FROM KORVA_FIN.PARAMETROS");
    if (c.local)
      exec(QStringLiteral("INSERT INTO KORVA_FIN.PARAMETROS (CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL_TIT_PAGAR) VALUES (1, :l)"),
           {{QStringLiteral("l"), *c.local ? QVariant(QString::fromLatin1(c.local).toInt()) : QVariant()}});
    abrePorChave(*f, 1);
    // The current row of the company query is what the insert reads, so it is positioned after the
    // list is opened and before Insert.
    f->Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), c.empresaLista);
    // This takes a number from the sequence. A key above it shows that the new title drew its own
    // number afterwards.
    const double antes = scalar("SELECT KORVA_FIN.SQ_TITULO_PAGAR.NEXTVAL FROM DUAL").toDouble();
    q().Insert();
    EXPECT_GT(get("SEQUENCIAL_TITULO_PAGAR").toDouble(), antes);
    EXPECT_EQ(get("CODIGO_EMPRESA").toDouble(), c.empresa);
    EXPECT_EQ(get("CODIGO_EMPRESA_LOCAL").toDouble(), c.empresaLocal);
    EXPECT_EQ(get("SEQUENCIAL_ESPECIE_TITULO").toInt(), c.especie);
    EXPECT_EQ(get("CODIGO_ESPECIE").toString(), QString::fromLatin1(c.codigo));
    EXPECT_EQ(get("ORIGEM").toString(), QStringLiteral("D"));
    EXPECT_EQ(get("MODALIDADE_PAGAMENTO").toString(), QStringLiteral("00"));
    EXPECT_EQ(get("TIPO_DESCONTO").toString(), QStringLiteral("P"));
    EXPECT_EQ(get("DESC_TIPO_DESCONTO").toString(), QStringLiteral("%"));
    EXPECT_EQ(get("CODIGO_INDICE").toInt(), 1);
    EXPECT_EQ(get("VALOR").toDouble(), 0);
    EXPECT_EQ(get("USUARIO_CRIACAO").toString(), QStringLiteral("TESTE"));
    EXPECT_EQ(q().FieldByName(QStringLiteral("DATA_EMISSAO")).AsDateTime(), hoje.startOfDay());
    // The caller's values written afterwards are what the row keeps.
    set("ORIGEM", QStringLiteral("A"));
    set("CODIGO_EMPRESA", 2);
    // Defaults are written once, when the row is inserted; they must not come back over values the
    // caller sets later.
    EXPECT_EQ(get("ORIGEM").toString(), QStringLiteral("A"));
    EXPECT_EQ(get("CODIGO_EMPRESA").toDouble(), 2);
    // The row is dropped without a post, so the next case can open the list from a clean state.
    q().Cancel();
  }
}

// Each check refuses with its message; the row stays in insert and nothing is written.
TEST_F(RegrasTest, ChecksBeforePostRefuseWithTheirMessage) {
  // Each row here serves one refusal. Supplier 8202 is itself inactive, 8203 is active but its
  // entity is not, and 8204 owns a contract that the title's supplier may not use. Enrolment 77
  // leads through its series and course to company 2, while the title is of company 1. Company 9
  // exists but is not granted to the user.
  exec("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL, SITUACAO) "
       "VALUES (8202, 2, 'Fornecedor Inativo', 'I')");
  exec("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL, SITUACAO) "
       "VALUES (8203, 4, 'Entidade Inativa', 'A')");
  exec("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL, SITUACAO) "
       "VALUES (8204, 1, 'Outro Fornecedor', 'A')");
  exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (9, 'Não permitida')");
  exec("INSERT INTO KORVA_ACAD.CURSO (ID_CURSO, CODIGO_EMPRESA) VALUES (1, 2)");
  exec("INSERT INTO KORVA_ACAD.SERIE (ID_SERIE, ID_CURSO) VALUES (1, 1)");
  exec("INSERT INTO KORVA_ACAD.MATRICULA (ID_MATRICULA, ID_SERIE, ID_PESSOA_CONTRATANTE) VALUES (77, 1, 1)");
  exec("INSERT INTO KORVA_FIN.TIPO_CONTRATO (ID_TIPO_CONTRATO, TIPO) VALUES (1, 'FO')");
  exec("INSERT INTO KORVA_FIN.CONTRATO (ID_CONTRATO, ID_TIPO_CONTRATO, CODIGO_FORNECEDOR) VALUES (50, 1, 8204)");
  exec("INSERT INTO KORVA_FIN.CONTRATO (ID_CONTRATO, ID_TIPO_CONTRATO, CODIGO_FORNECEDOR) VALUES (51, 1, NULL)");
  exec("INSERT INTO KORVA_FIN.PARAMETROS (CODIGO_EMPRESA, DIAS_VENCIMENTO_FUTURO_PAGAR) VALUES (1, 30)");
  exec("INSERT INTO KORVA_FIS.PARAMETRO_CONTABIL (NOME, VALOR_N) VALUES ('p$dias_emissao_titulo_avulso', 5)");
  // The title whose cost rows the editor's split shows, and the budget item they are booked to
  // (the split lists only rows of an existing one).
  exec("INSERT INTO KORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA) VALUES (4242, 1)");
  exec("INSERT INTO KORVA_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO) VALUES (9999, 'Fretes')");

  const QString inativo = QStringLiteral("ATENÇÃO: Este fornecedor está inativo !");
  // The dates as the system shows them, whatever the process locale.
  const QLocale localeAntes;
  // This locale writes the month first, so a message that used the process locale would not match
  // the expected dd/MM/yyyy dates.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // The default locale is shared by the whole process. The guard restores it even if an assertion
  // leaves the test early.
  auto voltaLocale = qScopeGuard([localeAntes] { QLocale::setDefault(localeAntes); });
  const QString emissao = QStringLiteral("Data de Emissão não permitida!\n Informe uma data entre %1 e %2")
                              .arg(hoje.addDays(-5).toString(QStringLiteral("dd/MM/yyyy")),
                                   hoje.toString(QStringLiteral("dd/MM/yyyy")));
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    QString mensagem;  // empty: the post passes
  };
  // Prepares the cost rows that the due date check looks at. The editor's query is tied to title
  // 4242, not to the title being posted, so what counts is the content of that query. It is closed
  // before its parameter changes and opened after the insert, or it would not contain the new row.
  auto custo = [this](bool comLinha) {
    exec("DELETE FROM KORVA_FIN.CUSTO_TITULO_PAGAR");
    Query& c = *f->Detalhe()->Q_Custo_Titulo_Pagar;
    c.Close();
    c.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetAsFloat(4242);
    if (comLinha)
      exec("INSERT INTO KORVA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPENHO, "
           "VALOR) VALUES (1, 4242, 9999, 500)");
    c.Open();
  };
  // Each case changes a title that would otherwise pass, so a message can be traced to the one
  // rule it breaks. An empty message marks the allowed side of a rule, for instance an emission
  // date exactly 5 days back against 6.
  const Caso casos[] = {
      {"a valid title", [] {}, {}},
      {"supplier name empty", [this] { set("RAZAO_SOCIAL_FORNECEDOR", QVariant()); },
       QStringLiteral("Fornecedor inexistente ou inativo!")},
      {"inactive supplier", [this] { set("CODIGO_FORNECEDOR", 8202); }, inativo},
      {"inactive registry entity", [this] { set("CODIGO_FORNECEDOR", 8203); },
       QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ")},
      {"enrolment of another company",
       [this] {
         set("ORIGEM", QStringLiteral("C"));
         set("DOCUMENTO", QStringLiteral("77"));
       },
       QStringLiteral("A matrícula informada não pertence a mesma empresa do título!")},
      {"due date past the limit with cost rows",
       [&] {
         set("DATA_VENCIMENTO", hoje.addDays(31).startOfDay());
         // The limit is 30 days, so 31 is the first day beyond it. The refusal also needs a cost
         // row, and without one the next case saves the same date.
         custo(true);
       },
       QStringLiteral("Data vencimento maior que 30 dias!")},
      {"due date past the limit without cost rows",
       [&] {
         set("DATA_VENCIMENTO", hoje.addDays(31).startOfDay());
         custo(false);
       },
       {}},
      {"contract title without a contract", [this] { set("ORIGEM", QStringLiteral("T")); },
       QStringLiteral("É necessário informar o contrato !")},
      {"another supplier's contract",
       [this] {
         set("ORIGEM", QStringLiteral("T"));
         set("ID_CONTRATO", 50);
       },
       QStringLiteral("Este contrato não pertence a este fornecedor !")},
      {"a contract of no supplier",
       [this] {
         set("ORIGEM", QStringLiteral("T"));
         set("ID_CONTRATO", 51);
       },
       {}},
      {"a company not permitted", [this] { set("CODIGO_EMPRESA", 9); },
       QStringLiteral("Empresa não permitida para este usuário! ")},
      {"a local company not permitted", [this] { set("CODIGO_EMPRESA_LOCAL", 9); },
       QStringLiteral("Local de Cobrança não permitido para este usuário! ")},
      {"discount without its date", [this] { set("DESCONTO", 5); },
       QStringLiteral("Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto. Por "
                      "favor, verifique!")},
      {"a kind not granted", [this] { set("CODIGO_ESPECIE", QStringLiteral("NPR")); },
       QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!")},
      {"loose title emitted 5 days ago",
       [this] {
         set("ORIGEM", QStringLiteral("D"));
         set("DATA_EMISSAO", hoje.addDays(-5).startOfDay());
       },
       {}},
      {"loose title emitted 6 days ago",
       [this] {
         set("ORIGEM", QStringLiteral("D"));
         set("DATA_EMISSAO", hoje.addDays(-6).startOfDay());
       },
       emissao},
      {"loose title emitted tomorrow",
       [this] {
         set("ORIGEM", QStringLiteral("D"));
         set("DATA_EMISSAO", hoje.addDays(1).startOfDay());
       },
       emissao},
      {"loose title, window of 0 days",
       [this] {
         // A window of 0 days switches the check off, so even an emission date 60 days back
         // passes. The loop sets the value to 5 again before each case.
         exec("UPDATE KORVA_FIS.PARAMETRO_CONTABIL SET VALOR_N = 0");
         set("ORIGEM", QStringLiteral("D"));
         set("DATA_EMISSAO", hoje.addDays(-60).startOfDay());
       },
       {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    exec("UPDATE KORVA_FIS.PARAMETRO_CONTABIL SET VALOR_N = 5");
    // Titles saved by passing cases stay in the table, so the count is compared with the one
    // before the attempt and not with a fixed number.
    const int antes = titulos();
    novoValido();
    // The change must follow novoValido, whose values would otherwise overwrite it.
    c.prepara();
    const QString mensagem = grava();
    EXPECT_EQ(mensagem, c.mensagem);
    if (c.mensagem.isEmpty()) {
      EXPECT_EQ(titulos(), antes + 1);
      EXPECT_EQ(q().State(), DataSetState::Browse);
    } else {
      EXPECT_EQ(titulos(), antes);
      // The refused row is still being inserted, which lets a user correct it and post again. Here
      // it is cancelled so that the next case can open the list.
      EXPECT_EQ(q().State(), DataSetState::Insert);
      q().Cancel();
    }
  }
  // The emission window's refusal is a warning captioned "Atenção".
  exec("UPDATE KORVA_FIS.PARAMETRO_CONTABIL SET VALOR_N = 5");
  // The window had to be set back to 5 days first, because the last case of the loop left it at 0
  // and this title would have been saved.
  novoValido();
  set("ORIGEM", QStringLiteral("D"));
  set("DATA_EMISSAO", hoje.addDays(-6).startOfDay());
  // Stops the test if there was no refusal, since the lines below read the last prompt.
  ASSERT_FALSE(grava().isEmpty());
  EXPECT_EQ(prompts.last().title, QStringLiteral("Atenção"));
  EXPECT_EQ(prompts.last().type, korva::ui::MsgType::Warning);
  q().Cancel();
}

// What the checks write into the row: the deduction kept equal to the deduction occurrences,
// the kind's key from its code, the payee's account from supplier and payee.
TEST_F(RegrasTest, ChecksBeforePostKeepDeductionKindAndPayeeAccount) {
  exec("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL, SITUACAO) "
       "VALUES (8205, 1, 'Favorecido', 'A')");
  // Both accounts belong to entity 2 and differ in the payee's entity. Supplier 8205 is entity 1,
  // so 7001 is the match and 7002 must be ignored.
  exec("INSERT INTO KORVA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, ID_ENTIDADE_FAVORECIDO) "
       "VALUES (7001, 2, 1)");
  exec("INSERT INTO KORVA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, ID_ENTIDADE, ID_ENTIDADE_FAVORECIDO) "
       "VALUES (7002, 2, 3)");
  novoValido();
  set("ABATIMENTO", 50);
  set("CODIGO_ESPECIE", QStringLiteral("TIT"));
  set("CODIGO_FAVORECIDO", 8205);
  ASSERT_EQ(grava(), QString());
  const int chave = get("SEQUENCIAL_TITULO_PAGAR").toInt();
  // The typed 50 is not kept: the deduction is the sum of the title's deduction occurrences, and a
  // new title has none.
  EXPECT_EQ(get("ABATIMENTO").toDouble(), 0);
  EXPECT_EQ(get("SEQUENCIAL_ESPECIE_TITULO").toInt(), 8102);
  EXPECT_EQ(get("ID_CONTA_CORRENTE_ENTIDADE").toInt(), 7001);

  // Deduction occurrences of the stored title set the deduction; a payee of 0 clears the account.
  exec("INSERT INTO KORVA_FIN.OCORRENCIA_PAGAR (ID_OCORRENCIA_PAGAR, TIPO_COMPLEMENTO, CAMPO_MODIFICACAO, "
       "TIPO_MODIFICACAO, ATUALIZA_TITULO) VALUES (1, 'N', 'A', 'A', 1)");
  // The second occurrence type differs from the first in ATUALIZA_TITULO = 0, so its entries must
  // not count.
  exec("INSERT INTO KORVA_FIN.OCORRENCIA_PAGAR (ID_OCORRENCIA_PAGAR, TIPO_COMPLEMENTO, CAMPO_MODIFICACAO, "
       "TIPO_MODIFICACAO, ATUALIZA_TITULO) VALUES (2, 'N', 'A', 'A', 0)");
  // The amounts are stored as text with a decimal comma. The two entries of type 1 give 30.25 + 12
  // = 42.25, and the 99 of type 2 is left out.
  for (auto [id, tipo, valor] : {std::tuple{1, 1, "30,25"}, std::tuple{2, 1, "12"}, std::tuple{3, 2, "99"}})
    exec(QStringLiteral("INSERT INTO KORVA_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, ID_OCORRENCIA_PAGAR, "
                        "SEQUENCIAL_TITULO_PAGAR, COMPLEMENTO) VALUES (:i, :t, :k, :v)"),
         {{QStringLiteral("i"), id},
          {QStringLiteral("t"), tipo},
          {QStringLiteral("k"), chave},
          {QStringLiteral("v"), QString::fromLatin1(valor)}});
  // The edit itself does not touch the deduction. It is the post that works it out again from the
  // occurrences added since the first save.
  q().Edit();
  set("CODIGO_FAVORECIDO", 0);
  ASSERT_EQ(grava(), QString());
  // Read from the table, so the check covers what was written and not just the value held in the
  // query.
  EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ABATIMENTO FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k"),
                          {{QStringLiteral("k"), chave}})
                       .toDouble(),
                   42.25);
  EXPECT_TRUE(get("ID_CONTA_CORRENTE_ENTIDADE").isNull() || !get("ID_CONTA_CORRENTE_ENTIDADE").isValid());
}

// Changing the payee of an approved title of a kind that needs approval is refused only while
// payment approval is in use; the same payee again passes.
TEST_F(RegrasTest, PayeeOfAnApprovedTitleChangesOnlyWithoutApproval) {
  exec("UPDATE KORVA_FIN.ESPECIE_TITULO SET NECESSITA_APROVACAO = 1 WHERE SEQUENCIAL_ESPECIE_TITULO = 8101");
  exec("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL, SITUACAO) "
       "VALUES (8205, 1, 'Favorecido', 'A')");
  titulo(1001, 5);
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = 'A', CODIGO_FAVORECIDO = 8201 "
       "WHERE SEQUENCIAL_TITULO_PAGAR = 1001");
  const QString recusa = QStringLiteral(
      "Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso necessário desfaça o processo de "
      "aprovação!");
  struct Caso {
    int aprovacao;
    QVariant favorecido;
    QString mensagem;
  };
  // The refused case and the unchanged payee leave 8201 stored. The case that really stores 8205
  // comes last, because it would alter the starting point of the other two.
  const Caso casos[] = {{1, 8205, recusa}, {1, 8201, {}}, {0, 8205, {}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.aprovacao);
    exec(QStringLiteral("UPDATE KORVA.CONFIG_KORVA SET APROVACAO_PAGAMENTO = :a"), {{QStringLiteral("a"), c.aprovacao}});
    // The title is read again for each case, after the approval setting has changed.
    abrePorChave(*f, 1001);
    q().Edit();
    set("CODIGO_FAVORECIDO", c.favorecido);
    EXPECT_EQ(grava(), c.mensagem);
    if (!c.mensagem.isEmpty()) {
      EXPECT_EQ(q().State(), DataSetState::Edit);
      q().Cancel();
    }
  }
}

TEST_F(RegrasTest, DeleteRulesByListOriginTitleOriginAndApprovals) {
  exec("UPDATE KORVA.CONFIG_KORVA SET APROVACAO_PAGAMENTO = 1");
  const QString porTela = QStringLiteral(
      "Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, Adiantamentos e Conversão por suas "
      "respectivas Telas!");
  struct Caso {
    const char* vOrigem;
    const char* origem;
    const char* aprovacoes;
    QString mensagem;
  };
  // Origins A, M and O are refused while v_origem is "T", but A can be deleted when it is "O". The
  // letters in the third column become one approval row each. Two letters still give one message:
  // "VA" the approval's and "RV" the visa's. A single R is enough to refuse as well.
  const Caso casos[] = {
      {"T", "A", "", porTela},
      {"T", "M", "", porTela},
      {"T", "O", "", porTela},
      {"O", "A", "", {}},
      {"T", "D", "", {}},
      {"T", "P", "VA", QStringLiteral("Atenção! Não é permitido excluir um título já aprovado!")},
      {"O", "T", "V", QStringLiteral("Atenção! Não é permitido excluir um título já vistado!")},
      {"T", "D", "RV", QStringLiteral("Atenção! Não é permitido excluir um título já vistado!")},
      {"T", "D", "R", QStringLiteral("Atenção! Não é permitido excluir um título reprovado!")},
  };
  int chave = 1100;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.vOrigem) + " " + c.origem + " " + c.aprovacoes);
    ++chave;
    titulo(chave, 5);
    exec(QStringLiteral("UPDATE KORVA_FIN.TITULO_PAGAR SET ORIGEM = :o WHERE SEQUENCIAL_TITULO_PAGAR = :k"),
         {{QStringLiteral("o"), QString::fromLatin1(c.origem)}, {QStringLiteral("k"), chave}});
    // Ten times the title's key leaves room for the ids of its rows: title 1106 uses 11061 and
    // 11062, and title 1107 starts at 11071.
    int id = chave * 10;
    // Inserts one row for each letter; an empty string inserts none.
    for (const char* t = c.aprovacoes; *t; ++t)
      exec(QStringLiteral("INSERT INTO KORVA_FIN.TITULO_PAGAR_APROVACAO (ID_TITULO_PAGAR_APROVACAO, "
                          "SEQUENCIAL_TITULO_PAGAR, TIPO, DATA) VALUES (:i, :k, :t, SYSDATE)"),
           {{QStringLiteral("i"), ++id}, {QStringLiteral("k"), chave}, {QStringLiteral("t"), QString(QLatin1Char(*t))}});
    abrePorChave(*f, chave);
    f->v_origem = QString::fromLatin1(c.vOrigem);
    prompts.clear();
    QString mensagem;
    try {
      // A refused delete raises Abort here, so the change is neither applied nor committed and the
      // title remains in the table.
      q().Delete();
      q().ApplyUpdates();
      q().CommitUpdates();
    } catch (const korva::Abort&) {
      mensagem = prompts.asked().isEmpty() ? QStringLiteral("<silent>") : prompts.last().text;
    }
    EXPECT_EQ(mensagem, c.mensagem);
    const int resta = scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k"),
                             {{QStringLiteral("k"), chave}})
                          .toInt();
    // The table is asked as well as the message: a permitted delete must have removed the row, and
    // a refused one must have left it.
    EXPECT_EQ(resta, c.mensagem.isEmpty() ? 0 : 1);
  }
  // Without payment approval the approval rows refuse nothing.
  exec("UPDATE KORVA.CONFIG_KORVA SET APROVACAO_PAGAMENTO = 0");
  titulo(1200, 5);
  exec("INSERT INTO KORVA_FIN.TITULO_PAGAR_APROVACAO (ID_TITULO_PAGAR_APROVACAO, SEQUENCIAL_TITULO_PAGAR, TIPO) "
       "VALUES (99, 1200, 'A')");
  abrePorChave(*f, 1200);
  // The same kind of row would refuse the delete with approval switched on. The delete is not
  // applied, as the test is about the rule and not about the write.
  EXPECT_NO_THROW(q().Delete());
}

// The alter action: a title with an approval or a visa opens for editing only where its
// company allows altering such titles; otherwise the editor shows it without editing.
TEST_F(RegrasTest, AlterActionEditsOrOnlyShowsByApprovalAndCompanyParameter) {
  struct Caso {
    const char* aprovacao;  // "" none, "A" approval, "V" visa
    const char* altera;     // ALTERA_TITULO_PAGAR; nullptr: no parameters row, "": empty
    bool edita;
  };
  // Without an approval or a visa the parameter does not matter, so "0" still allows editing. With
  // either of them the title is editable when the value is 1; a 0, an empty value and an absent
  // row all lead to viewing.
  const Caso casos[] = {
      {"", "0", true},   {"A", "0", false}, {"V", "0", false}, {"A", "", false},
      {"V", nullptr, false}, {"A", "1", true}, {"V", "1", true},
  };
  int chave = 1300;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.aprovacao) + " " + (c.altera ? c.altera : "no row"));
    ++chave;
    titulo(chave, 5);
    if (*c.aprovacao)
      exec(QStringLiteral("INSERT INTO KORVA_FIN.TITULO_PAGAR_APROVACAO (ID_TITULO_PAGAR_APROVACAO, "
                          "SEQUENCIAL_TITULO_PAGAR, TIPO, DATA) VALUES (:k, :k, :t, SYSDATE)"),
           {{QStringLiteral("k"), chave}, {QStringLiteral("t"), QString::fromLatin1(c.aprovacao)}});
    // Removing the row each time lets the nullptr case run with no parameters at all, while an
    // empty string stores a row whose value is null.
    exec("DELETE FROM KORVA_FIN.PARAMETROS");
    if (c.altera)
      exec(QStringLiteral("INSERT INTO KORVA_FIN.PARAMETROS (CODIGO_EMPRESA, ALTERA_TITULO_PAGAR) VALUES (1, :a)"),
           {{QStringLiteral("a"), *c.altera ? QVariant(QString::fromLatin1(c.altera).toInt()) : QVariant()}});
    abrePorChave(*f, chave);
    // Both results start with values that no case expects, so a case fails if the editor is never
    // opened.
    DataSetState visto = DataSetState::Inactive;
    bool ativa = !c.edita;
    // The callback runs while the editor is open, the moment at which the query's state shows
    // whether editing was allowed. It must be registered before the alter button's handler is
    // called.
    runner.then([&](korva::ui::Form&) {
      visto = q().State();
      ativa = f->Detalhe()->AtivaOuDesativa;
    });
    f->B_AlteraClick(f->B_Altera);
    EXPECT_EQ(visto, c.edita ? DataSetState::Edit : DataSetState::Browse);
    EXPECT_EQ(ativa, c.edita);
    // The totals have to be opened for this title in both modes; a query still holding the
    // previous case's key would show another title's sums.
    EXPECT_TRUE(f->Detalhe()->Q_Total->Active());
    EXPECT_EQ(f->Detalhe()->Q_Total->ParamByName(QStringLiteral("Chave")).AsInteger(), chave);
  }
}

}  // namespace
}  // namespace titulos
