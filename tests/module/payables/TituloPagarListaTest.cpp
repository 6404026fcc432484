// The list of payable titles: which titles the criteria step selects, and the title row as the
// purchase-order window writes and reads it through the unshown window.
#include <array>

#include "module/payables/U_GerarParcelasContasPagar.h"
#include "module/payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "module/payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "tests/module/payables/TitulosFixture.h"

namespace titulos {
namespace {

// Checks the payable-title query against a small seeded set of titles, through a window that is
// created but not shown. SetUp lays down titles that each differ in one respect (due date,
// settlement, company, kind, owner or payment item), so a wrong selection can be traced to one
// criterion. The tests then set the query's parameters directly or open it by key, and compare the
// keys listed. Others insert or delete through the same query and read the tables back with
// separate SQL, so what is checked is the stored row. The last test needs two windows alive
// together, because they share the dialog pointers.
class ListaTest : public TitulosTest {
public:
  void SetUp() override {
    TitulosTest::SetUp();
    // The second argument places the due date in days from today: 1001 falls due in five days,
    // 1002 was due five days ago. The third marks a settled title, so 1003 and 1004 are settled,
    // one before and one after its due date.
    titulo(1001, 5);
    titulo(1002, -5);
    titulo(1003, 3, true);
    titulo(1004, -3, true);
    // From here each title varies one further thing: 1005 belongs to company 2, 1006 has a kind
    // the user is not granted, 1007 belongs to another user.
    titulo(1005, 5, false, 2);
    titulo(1006, 5, false, 1, 8104);
    titulo(1007, 5, false, 1, 8101, 100, "OUTRO");
    titulo(1008, -2);
    // 1008 and 1002 are both open and overdue and both have a payment item; only the return
    // differs. The PagFor case must therefore list 1008, whose return is null, and leave out 1002.
    exec("INSERT INTO KORVA_FIN.ITEM_PAGAMENTO_ELETRONICO (ID_ITEM_PAGAMENTO_ELETRONICO, SEQUENCIAL_TITULO_PAGAR, RETORNO) "
         "VALUES (1, 1008, NULL)");
    exec("INSERT INTO KORVA_FIN.ITEM_PAGAMENTO_ELETRONICO (ID_ITEM_PAGAMENTO_ELETRONICO, SEQUENCIAL_TITULO_PAGAR, RETORNO) "
         "VALUES (2, 1002, 'O')");
  }
};

TEST_F(ListaTest, CriteriaStepSelectsByKeyStatesCompanyVisibilityKindAndPagFor) {
  struct Caso {
    const char* nome;
    // Zero means no particular key, so the other criteria decide; a nonzero key sets the state
    // boxes aside but not the kind or visibility rules.
    double chave;
    // One letter per box, S for ticked and N for not, read by position: "SNN" ticks open only.
    const char* estados;  // aberto, liquidado, vencido
    // Zero stands for every company the user may work on.
    double empresa;
    int pagfor;
    const char* visualiza;  // "1", "0", "" (empty), "-" (no employee row)
    QList<int> esperado;
  };
  // Title 1006 is absent because its kind is not granted, whatever boxes are ticked.
  const QList<int> todos{1001, 1002, 1003, 1004, 1005, 1007, 1008};
  // The boxes don't simply add up. With "NSS" the settled 1004, three days overdue, is listed
  // beside the open 1002 and 1008, while the settled 1003, not yet due, drops out. With "SSN" both
  // settled titles appear, 1004 included. No box ticked gives the same list as all three.
  const Caso casos[] = {
      {"open, not yet due", 0, "SNN", 0, 0, "1", {1001, 1005, 1007}},
      {"open or settled, not due", 0, "SSN", 0, 0, "1", {1001, 1003, 1004, 1005, 1007}},
      {"open", 0, "SNS", 0, 0, "1", {1001, 1002, 1005, 1007, 1008}},
      {"settled", 0, "NSN", 0, 0, "1", {1003, 1004}},
      {"settled with overdue: every overdue", 0, "NSS", 0, 0, "1", {1002, 1004, 1008}},
      {"overdue open", 0, "NNS", 0, 0, "1", {1002, 1008}},
      {"all three boxes", 0, "SSS", 0, 0, "1", todos},
      {"no box", 0, "NNN", 0, 0, "1", todos},
      {"one company", 0, "SSS", 1, 0, "1", {1001, 1002, 1003, 1004, 1007, 1008}},
      {"a key ignores the boxes", 1003, "NNS", 0, 0, "1", {1003}},
      {"a key of a kind not granted", 1006, "SSS", 0, 0, "1", {}},
      {"a key of another user's title, limited user", 1007, "SSS", 0, 0, "0", {}},
      {"visibility 0: own titles", 0, "SSS", 0, 0, "0", {1001, 1002, 1003, 1004, 1005, 1008}},
      {"visibility empty: own titles", 0, "SSS", 0, 0, "", {1001, 1002, 1003, 1004, 1005, 1008}},
      {"no employee row: own titles", 0, "SSS", 0, 0, "-", {1001, 1002, 1003, 1004, 1005, 1008}},
      {"PagFor: open with a payment item without return", 0, "SNS", 0, 1, "1", {1008}},
  };
  auto f = criaJanela();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case starts without an employee row; otherwise the row of the case before would remain,
    // and the "-" case would not test a missing one.
    exec("DELETE FROM KORVA_RH.FUNCIONARIO WHERE USERNAME = 'TESTE'");
    // An empty text inserts the row with a null visibility, which is a different case from having
    // no row; both must limit the user to their own titles.
    if (QString::fromLatin1(c.visualiza) != u"-")
      exec(QStringLiteral("INSERT INTO KORVA_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, VISUALIZAR_TITULO_PAGAR) "
                          "VALUES (9101, 'Teste', 'TESTE', :v)"),
           {{QStringLiteral("v"), *c.visualiza ? QVariant(QString::fromLatin1(c.visualiza).toInt()) : QVariant()}});
    korva::db::Query& q = *f->Q_TituloPagar;
    // The one window serves all cases, so the query is closed before its parameters change and
    // reopened to select again with them.
    q.Close();
    q.ParamByName(QStringLiteral("chave")).SetAsFloat(c.chave);
    q.ParamByName(QStringLiteral("empresa")).SetAsFloat(c.empresa);
    q.ParamByName(QStringLiteral("Usuario")).SetAsString(UsuarioAtual());
    q.ParamByName(QStringLiteral("aberto")).SetAsString(QString(QLatin1Char(c.estados[0])));
    q.ParamByName(QStringLiteral("liquidado")).SetAsString(QString(QLatin1Char(c.estados[1])));
    q.ParamByName(QStringLiteral("vencido")).SetAsString(QString(QLatin1Char(c.estados[2])));
    q.ParamByName(QStringLiteral("retorno_pagfor")).SetAsFloat(c.pagfor);
    q.Open();
    EXPECT_EQ(chaves(q), c.esperado);
  }
}

// A title reaches the list only for a company the user may work on: the company and the
// local company both.
TEST_F(ListaTest, CompaniesOutsideTheUsersAreNeverListed) {
  exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (9, 'Outra')");
  // 1010 has the foreign company as its company; 1011 keeps an allowed company and gets the
  // foreign one only as local company, so each half of the rule is tested alone.
  titulo(1010, 5, false, 9);
  titulo(1011, 5);
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET CODIGO_EMPRESA_LOCAL = 9 WHERE SEQUENCIAL_TITULO_PAGAR = 1011");
  auto f = criaJanela();
  abrePorChave(*f, 0);
  const QList<int> listados = chaves(*f->Q_TituloPagar);
  EXPECT_FALSE(listados.contains(1010));
  EXPECT_FALSE(listados.contains(1011));
  // Guards against an empty list, which would satisfy the two checks above.
  EXPECT_TRUE(listados.contains(1001));
}

// The purchase-order window's path: open on key 1, insert, write its values, post and save,
// then read the new key; the row is stored as the update statements write it.
TEST_F(ListaTest, CallerInsertsATitleAndReadsItsKey) {
  auto f = criaJanela();
  abrePorChave(*f, 1);
  korva::db::Query& q = *f->Q_TituloPagar;
  // No seeded title has key 1, so the query opens with no rows and is ready for the insert.
  EXPECT_TRUE(q.IsEmpty());
  f->titulo = true;
  q.Insert();
  auto set = [&q](const char* campo, const QVariant& v) { q.FieldByName(QString::fromLatin1(campo)).SetAsVariant(v); };
  set("CODIGO_EMPRESA", 1);
  set("CODIGO_EMPRESA_LOCAL", 1);
  set("CODIGO_FORNECEDOR", 8201);
  set("RAZAO_SOCIAL_FORNECEDOR", QStringLiteral("Agropecuária Boa Vista S/A"));
  set("DATA_EMISSAO", QDateTime(hoje, QTime(15, 30)));
  set("DATA_VENCIMENTO_ORIGINAL", QDateTime(hoje.addDays(10), QTime(8, 0)));
  set("DATA_VENCIMENTO", QDateTime(hoje.addDays(10), QTime(8, 0)));
  set("CODIGO_INDICE", 1);
  set("ORIGEM", QStringLiteral("A"));
  set("VALOR", 1234.56);
  set("NUMERO_TITULO", QStringLiteral("OC-77"));
  set("NUMERO_TITULO_BANCO", QVariant());
  set("SEQUENCIAL_ESPECIE_TITULO", 8103);
  set("CODIGO_ESPECIE", QStringLiteral("ADT"));
  set("COMPRA_GADO_APROVADA", 1);
  // The order matters: the record is posted, then applied to the database, then the updates are
  // committed. The key is read from the same record afterwards, without reopening the query.
  q.Post();
  q.ApplyUpdates();
  q.CommitUpdates();
  const int chave = q.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsInteger();
  // The new key must be the highest in the table, which ties the value read from the record to the
  // row just stored.
  EXPECT_EQ(chave, scalar("SELECT MAX(SEQUENCIAL_TITULO_PAGAR) FROM KORVA_FIN.TITULO_PAGAR").toInt());
  const QVariant numeroBanco = scalar(
      QStringLiteral("SELECT NUMERO_TITULO_BANCO || '|' || TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY HH24:MI') || '|' || TO_CHAR(VALOR) || '|' "
      "|| ORIGEM || '|' || TO_CHAR(MULTA) FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k"),
      {{QStringLiteral("k"), chave}});
  // The stored row differs from the values set: the null bank number becomes ".", the issue time
  // 15:30 is cut to 00:00, and MULTA, never set here, is 0. The amount 1234.56 reads "1234,56"
  // because the database formats it with a decimal comma.
  EXPECT_EQ(numeroBanco.toString(),
            QStringLiteral(".|%1 00:00|1234,56|A|0").arg(hoje.toString(QStringLiteral("dd/MM/yyyy"))));

  // Opened again on its key, it is the one row listed, with its derived columns.
  abrePorChave(*f, chave);
  // Stops the test unless there is exactly one row, since the field checks below read the current
  // record.
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).AsString(), QStringLiteral("Agropecuária Boa Vista S/A"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("CODIGO_ESPECIE")).AsString(), QStringLiteral("ADT"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("SITUACAO")).AsString(), QStringLiteral("Pendente"));
}

// The delete statement names the title only; its child rows go with it.
TEST_F(ListaTest, DeletingATitleTakesItsChildRows) {
  exec("INSERT INTO KORVA_FIN.TITULO_PAGAR_APROVACAO (ID_TITULO_PAGAR_APROVACAO, SEQUENCIAL_TITULO_PAGAR, TIPO) "
       "VALUES (1, 1001, 'V')");
  exec("INSERT INTO KORVA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR) VALUES (1, 1001)");
  exec("INSERT INTO KORVA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR) "
       "VALUES (1, 1001, SYSDATE, 1)");
  exec("INSERT INTO KORVA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, VALOR) VALUES (1, 1001, 1)");
  // The occurrence comes first because the history row below refers to it by its id.
  exec("INSERT INTO KORVA_FIN.OCORRENCIA_PAGAR (ID_OCORRENCIA_PAGAR, DESCRICAO) VALUES (1, 'Abatimento')");
  exec("INSERT INTO KORVA_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, ID_OCORRENCIA_PAGAR, SEQUENCIAL_TITULO_PAGAR) "
       "VALUES (1, 1, 1001)");
  auto f = criaJanela();
  abrePorChave(*f, 1001);
  f->v_origem = QStringLiteral("O");
  f->Q_TituloPagar->Delete();
  f->Q_TituloPagar->ApplyUpdates();
  f->Q_TituloPagar->CommitUpdates();
  for (const char* tabela : {"TITULO_PAGAR", "TITULO_PAGAR_APROVACAO", "TITULO_PAGAR_MODALIDADE", "PAGAMENTO_TITULO",
                             "CUSTO_TITULO_PAGAR", "HISTORICO_OCORRENCIA", "ITEM_PAGAMENTO_ELETRONICO"}) {
    SCOPED_TRACE(tabela);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.%1 WHERE SEQUENCIAL_TITULO_PAGAR = 1001")
                         .arg(QLatin1String(tabela)),
                     {})
                  .toInt(),
              0);
  }
  // A neighbouring title must survive, showing that the delete is confined to the key.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1002").toInt(), 1);
}

// Two list windows at once: closing the first frees its editor's dialogs and leaves the second
// editor's ones (the shared pointers name the second's) in place.
TEST_F(ListaTest, ClosingAListWindowFreesItsOwnEditorsDialogsOnly) {
  auto primeira = criaJanela();
  // Reads the shared pointers at the moment of the call. The copies are QPointers, which turn null
  // when their object is destroyed, so they can tell later whether a dialog was freed.
  const auto dialogos = [] {
    return std::array<QPointer<QObject>, 4>{F_GerarParcelasContasPagar.data(),
                                            F_Titulo_Pagar_Detalhe_Ocorrencia.data(),
                                            F_Titulo_Pagar_Detalhe_Anexos.data(),
                                            F_Titulo_Pagar_Detalhe_Modalidade.data()};
  };
  // Must be taken before the second window exists, as creating that one makes the shared pointers
  // name its own dialogs.
  const auto dialogosDaPrimeira = dialogos();
  auto segunda = criaJanela();
  const auto dialogosDaSegunda = dialogos();
  primeira.reset();
  for (size_t i = 0; i < std::size(dialogosDaPrimeira); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(dialogosDaPrimeira[i].isNull());
    // Also makes the final loop meaningful: these dialogs are known to be alive here, so null
    // there means that closing the second window freed them.
    ASSERT_FALSE(dialogosDaSegunda[i].isNull());
  }
  segunda.reset();
  for (const QPointer<QObject>& d : dialogosDaSegunda) EXPECT_TRUE(d.isNull());
}

}  // namespace
}  // namespace titulos
