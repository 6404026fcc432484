// The order's situations from the detail window: close, cancel and approve with their undos
// (each a package call read back into the list's row), the closing refusals, the approval's
// re-authentication and transaction, opening an order for modification and the hidden billing
// view.
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStringList>
#include <functional>
#include <thread>

#include "fixtures/FakeHttpPeer.h"
#include "fixtures/TestDatabase.h"
#include "module/framework/AcaoPendente.h"
#include "module/integrations/WebhookFixture.h"
#include "module/purchase_order_dialogs/U_JustificativaOrdemCompraGado.h"
#include "module/purchase_order_dialogs/U_LoginFaturamento.h"
#include "module/purchase_order_dialogs/U_LoginOrdemCompra.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/RowVersion.h"
#include "platform/db/Session.h"
#include "platform/ui/Dispatcher.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

using korva::db::Dataset;
using korva::db::DataSetState;
using korva::db::ParamMap;
using korva::db::Query;
using korva::ui::Form;
using korva::ui::MsgType;
using korva::ui::mrNo;
using korva::ui::mrYes;

// Several statements below spell this id out as 100, and the webhook test looks for it in the
// posted body, so changing the constant alone would leave the tests working on two different
// orders.
const int kOrdem = 100;
// A real second user, created in SetUp with this password. His pair is valid, so when a log-in
// with it is refused, the cause is who he is and not a wrong password.
const char* kComprador = "COMPRADOR";
const char* kSenhaComprador = "gado7boi";

// Decodes accented literals. Field names such as "Situação" are looked up by their text, and a
// Latin-1 reading would turn each accented letter into two characters and miss the field. The
// plain ASCII codes go through QLatin1String instead.
QString u(const char* s) { return QString::fromUtf8(s); }

// Scripted answers that also note, for every question, whether the shared database held a
// transaction open while the user was being asked.
class PromptsComTransacao : public korva::ui::ScriptedPrompts {
public:
  // One entry per question, in the order asked. The base class knows nothing of this list, so a
  // test that reads it has to empty it in addition to calling clear().
  QList<bool> emTransacao;
  // The state is sampled before the scripted answer is given, at the point where a real user would
  // be looking at the dialog. A database that cannot be found counts as having no transaction.
  int MessageDlg(const QString& text, MsgType type, korva::ui::MsgButtons buttons) override {
    korva::db::Database* db = korva::db::Database::find(QStringLiteral("Data_Base"));
    emTransacao << (db && db->InTransaction());
    return ScriptedPrompts::MessageDlg(text, type, buttons);
  }
};

// A test usually stores a situation with ordemEm, queues answers in espiao and dialog scripts in
// runner, then acts on the window. It then compares armazenada() with naLinha(): the first asks
// the database, the second the list's row, and a difference means the row was not read again.
// Tests that loop over cases free the window and the list before the next ordemEm.
class OrdemCompraSituacaoTest : public OrdemCompraDetalheFixture {
protected:
  // The base fixture goes first because everything here needs its database and prompts. The
  // statements after it remove whatever would block an operation or blur a check, and each test
  // puts back only the obstacle it is about.
  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    // Emptied in a step of its own, so that the base fixture's prompts are destroyed before the
    // spy is constructed. A single reset with the new object would have both alive for a moment
    // and destroy the old one last.
    prompts.reset();
    espiao = new PromptsComTransacao();
    prompts.reset(espiao);
    // The log-in dialogs and the webhook's log connect to the session's server; a second user
    // proves his own login.
    korva::db::admin::createUser(db.location(), u(kComprador), u(kSenhaComprador),
                                 korva::test::TestDatabase::kPasswordIterations);
    // The host's rows and the Sync come before the fixture's own updates, which then have the last
    // word on the settings.
    korva::test::WebhookFixture::linhasDoHospedeiro(db);
    Sync();
    // Company 1 is the one whose parameter rows the tests change, so the session has to work for
    // it.
    sql("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;");
    // The row saves whatever day the test runs.
    sql("UPDATE KORVA_PEC.PARAMETROS SET DIAS_LIMITE_ABATE = 36500 WHERE CODIGO_EMPRESA = 1");
    // The right that opening an order for modification asks of the user who logs in. The "no
    // right" case sets it back to 0 to get the refusal.
    sql("UPDATE KORVA_RH.FUNCIONARIO SET ALTERAR_VALOR_NEGOCIADO = 1 WHERE CODIGO_FUNCIONARIO = 1");
    // Receptions and producer invoices block a cancellation, receptions and settlements block a
    // modification, and the approval history is compared row for row, so the order starts without
    // any of them.
    for (const char* tabela : {"RECEBIMENTO_GADO", "NOTA_FISCAL_PRODUTOR", "ACERTO", "FORMA_PAGAMENTO_ORDEM_COMPRA",
                               "HISTORICO_APROVACAO_COMPRA", "TRANSPORTE_ANIMAL"})
      sql(QStringLiteral("DELETE FROM KORVA_PEC.%1 WHERE ID_ORDEM_COMPRA_GADO = %2").arg(QLatin1String(tabela)).arg(kOrdem));
    // A single term of 100% lets the order close. Only the test of the payment terms and the one
    // of the modification replace it.
    prazos({100});
  }

  // The order's payment terms, one per percentage.
  void prazos(const QList<double>& porcentagens) {
    // Earlier terms go first, so a call replaces the terms and does not add to them. An empty list
    // leaves the order with none, which is the "no terms" case of the closing test.
    sql(QStringLiteral("DELETE FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = %1").arg(kOrdem));
    // Counting restarts on every call, which works because the order's previous rows have just
    // been deleted. For {60, 40} the rows get the ids 90001 and 90002.
    int id = 90000;
    for (const double p : porcentagens) {
      ParamMap m{{QStringLiteral("id"), ++id}, {QStringLiteral("o"), kOrdem}, {QStringLiteral("p"), p}};
      sql(QStringLiteral("INSERT INTO KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA, "
                         "ID_ORDEM_COMPRA_GADO, CODIGO_FORMA_PAGAMENTO, DATA, PORCENTAGEM) "
                         "VALUES (:id, :o, 1, TRUNC(SYSDATE) + 30, :p)"),
          &m);
    }
  }

  // The order stored in the situation, the list on its day with its row current and in edit,
  // and the detail window over it (the window the header checks ask).
  Dataset& ordemEm(const char* situacao, bool mostra = false) {
    // Written straight into the table and not through the package, so an order can start in any
    // situation without passing through the earlier ones or leaving history rows. Clearing
    // ID_MODIFICA_OC removes the link a previous case may have made to a modification.
    sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = '%1', ID_MODIFICA_OC = NULL "
                       "WHERE ID_ORDEM_COMPRA_GADO = %2")
            .arg(QLatin1String(situacao))
            .arg(kOrdem));
    // The situation has to be stored before this call, so that the row the window works on already
    // carries it.
    janelaSobre(kOrdem);
    F_OrdemCompraDetalhe = janela;
    // Window and list share one dataset. What the window changes is therefore what naLinha()
    // reads, and the list must outlive the window.
    janela->MainTable = lista->MainTable;
    lista->MainTable->Edit();
    // Tests that go through the window's buttons or read its controls ask for it to be shown.
    // Those that call Fechar, Cancelar, Aprovar or Grava directly leave it hidden.
    if (mostra) janela->show();
    return *lista->MainTable;
  }

  // Asks by order number and not through the list's row, so unsaved edits in the row do not show
  // here.
  QString armazenada() { return TF_OrdemCompraDetalhe::situacao_ordem_compra(kOrdem); }
  // The order's approval history, oldest first.
  QStringList historico() {
    // In this history "AP" is an approval and "CA" the undoing of one. The same "CA" in the
    // order's own SITUACAO means a cancelled order, so the two must not be confused.
    QStringList tipos;
    Query q(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral("SELECT TIPO FROM KORVA_PEC.HISTORICO_APROVACAO_COMPRA WHERE ID_ORDEM_COMPRA_GADO = "
                                   ":o ORDER BY ID_HISTORICO_APROVACAO_COMPRA"));
    q.ParamByName(QStringLiteral("o")).SetAsFloat(kOrdem);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) tipos << q.FieldByName(QStringLiteral("TIPO")).AsString();
    return tipos;
  }
  // The day comes from the database's SYSDATE, the clock the tests' own updates count from, and
  // not from the clock of the machine running the test.
  QDate hoje() { return banco("SELECT TRUNC(SYSDATE) FROM DUAL").toDateTime().date(); }
  // Reads the row in memory, including edits not yet saved. Pass the list's field name, accents
  // included, which for some fields differs from the column name.
  QString naLinha(const char* campo = "Situação") {
    return lista->MainTable->FieldByName(u(campo)).AsString();
  }
  // The column is pasted into the statement as text, so pass only a constant name. The result
  // stays a QVariant, so that a test can tell NULL from an empty text or a zero.
  QVariant daOrdem(const char* coluna) {
    return banco(QStringLiteral("SELECT %1 FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %2")
                     .arg(QLatin1String(coluna))
                     .arg(kOrdem));
  }

  // Types the pair into the log-in dialog of the next modal run and confirms; a wrong pair
  // is then cancelled.
  void login(const QString& usuario, const QString& senha) {
    // Nothing is typed now: the script waits for the next modal run. It captures by value because
    // the strings passed in are often temporaries that are gone by then.
    runner->then([=](Form& f) {
      // The cast is unchecked, so scripts must be queued in the order in which their dialogs open,
      // and this one has to meet a log-in dialog.
      auto& l = static_cast<TCF_Login&>(f);
      l.Edit1->SetText(usuario);
      l.Edit2->SetText(senha);
      l.B_Ok->Click();
      // A refused pair leaves the dialog open. Without the cancel the modal run would have no end.
      if (!f.ModalEnded()) l.B_Cancel->Click();
    });
  }
  void loginSessao() { login(QString::fromLatin1(korva::test::TestDatabase::kUser), db.connectParams().password); }
  // The cancellation reason typed and saved.
  void justifica(const QString& texto) {
    // Like login(), this has to be queued before the cancellation starts, and only when one will
    // really go through to its reason dialog.
    runner->then([=](Form& f) {
      auto& j = static_cast<TF_JustificativaOrdemCompraGado&>(f);
      j.DBMemo1->setPlainText(texto);
      j.B_Sair->Click();
    });
  }
  // A handler run as a click runs: a refusal ends silently, any other error reaches the error
  // window (here: fails the test).
  bool clica(const std::function<void()>& f) {
    // True means only that no Abort came out. A "no" from the user, or an error the handler
    // catches and shows itself, also returns true, so tests check the stored situation as well.
    try {
      f();
      return true;
    } catch (const korva::Abort&) {
      return false;
    }
  }

  // Owned by prompts and kept here only for access to the extra list. It is valid until prompts is
  // reset.
  PromptsComTransacao* espiao = nullptr;
  korva::test::WebhookFixture webhook;
};

// --- transitions

TEST_F(OrdemCompraSituacaoTest, EachOperationCallsItsPackageAndWritesTheStoredSituationBackIntoTheRow) {
  // Picks the method to call. The direction is not part of it, because each of the three methods
  // decides from the row's situation whether it goes forward or undoes.
  enum Operacao { Fecha, Cancela, Aprova };
  struct Caso {
    const char* de;
    Operacao operacao;
    int resposta;
    const char* pergunta;
    const char* para;  // stored and in the row afterwards
  };
  // For example, Fechar on "PE" asks to close and gives "FE", while Fechar on "FE" asks to undo
  // and gives "PE". With mrNo the last column equals the first. A cancellation can start from "PE"
  // or from "AP", and its undo gives "PE".
  const Caso casos[] = {
      {"PE", Fecha, mrYes, "Deseja fechar a ordem selecionada?", "FE"},
      {"PE", Fecha, mrNo, "Deseja fechar a ordem selecionada?", "PE"},
      {"FE", Fecha, mrYes, "Deseja desfazer o fechamento?", "PE"},
      {"FE", Fecha, mrNo, "Deseja desfazer o fechamento?", "FE"},
      {"PE", Cancela, mrYes, "Deseja cancelar a ordem selecionada?", "CA"},
      {"AP", Cancela, mrYes, "Deseja cancelar a ordem selecionada?", "CA"},
      {"PE", Cancela, mrNo, "Deseja cancelar a ordem selecionada?", "PE"},
      {"CA", Cancela, mrYes, "Deseja desfazer o cancelamento?", "PE"},
      {"CA", Cancela, mrNo, "Deseja desfazer o cancelamento?", "CA"},
      {"FE", Aprova, mrYes, "Deseja aprovar a ordem selecionada?", "AP"},
      {"FE", Aprova, mrNo, "Deseja aprovar a ordem selecionada?", "FE"},
      {"AP", Aprova, mrYes, "Deseja desfazer aprovação?", "FE"},
      {"AP", Aprova, mrNo, "Deseja desfazer aprovação?", "AP"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(c.de)).arg(c.operacao).arg(c.resposta).toStdString());
    Dataset& linha = ordemEm(c.de);
    espiao->clear();
    espiao->emTransacao.clear();
    espiao->answer(c.resposta);
    // Only a confirmed cancellation opens the reason dialog. A reason queued for an undo or for a
    // "no" would stay in the runner and meet the wrong dialog in a later case.
    const bool cancelando = c.operacao == Cancela && QLatin1String(c.de) != QLatin1String("CA") && c.resposta == mrYes;
    if (cancelando) justifica(QStringLiteral("Pecuarista desistiu"));
    bool feito = false;
    switch (c.operacao) {
      case Fecha: feito = janela->Fechar(linha); break;
      case Cancela: feito = janela->Cancelar(linha); break;
      case Aprova: feito = janela->Aprovar(linha); break;
    }
    // Called without clica(), because a "no" must come back as a plain false. An Abort here would
    // fail the test.
    EXPECT_EQ(feito, c.resposta == mrYes);
    ASSERT_FALSE(espiao->asked().isEmpty());
    EXPECT_EQ(espiao->asked().first().text, u(c.pergunta));
    EXPECT_EQ(espiao->asked().first().type, MsgType::Confirmation);
    // The question is the only text shown: neither success nor a "no" is followed by a message.
    EXPECT_EQ(espiao->texts().size(), 1) << espiao->texts().join(QLatin1Char('|')).toStdString();
    // No transaction waits on the user, not even the approval's.
    EXPECT_FALSE(espiao->emTransacao.contains(true));
    EXPECT_FALSE(korva::db::Database::find(QStringLiteral("Data_Base"))->InTransaction());
    EXPECT_EQ(armazenada(), u(c.para));
    EXPECT_EQ(naLinha(), u(c.para));
    // The row is read again after the operation, which could leave the cursor elsewhere, so the
    // order number is checked together with the situation.
    EXPECT_EQ(linha.FieldByName(QStringLiteral("Número Ordem Compra")).AsInteger(), kOrdem);
    // The row is back in edit but has nothing pending. The new situation came in as stored data
    // and not as an edit that a later save would write a second time.
    EXPECT_EQ(linha.State(), DataSetState::Edit);
    EXPECT_FALSE(linha.UpdatesPending());
    if (cancelando) {
      EXPECT_EQ(daOrdem("JUSTIFICATIVA_CANCELAMENTO").toString(), QStringLiteral("Pecuarista desistiu"));
      // The flag must be down again once the cancellation has ended.
      EXPECT_TRUE(janela->v_atualizando_situacao == false);
    }
    // The window goes before the list, since it works on the list's dataset.
    janela->Free();
    lista->Free();
  }
}

// Calls the package procedures without the window, so the refusal tested is the database's own.
// Each procedure starts from one situation or a few: FECHAR, for instance, refuses both an order
// already closed and one already approved.
TEST_F(OrdemCompraSituacaoTest, StandInsRefuseAnOrderNotInTheSituationTheyStartFrom) {
  const struct {
    const char* procedimento;
    const char* situacao;
  } casos[] = {{"FECHAR", "FE"},          {"FECHAR", "AP"},           {"DESFAZER_FECHAR", "PE"},
               {"APROVAR", "PE"},         {"APROVAR", "AP"},          {"DESFAZER_APROVAR", "FE"},
               {"CANCELAR", "CA"},        {"DESFAZER_CANCELAR", "PE"}, {"DESFAZER_CANCELAR", "AP"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 from %2").arg(QLatin1String(c.procedimento), QLatin1String(c.situacao)).toStdString());
    sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = '%1' WHERE ID_ORDEM_COMPRA_GADO = %2")
            .arg(QLatin1String(c.situacao))
            .arg(kOrdem));
    ParamMap p{{QStringLiteral("o"), kOrdem}};
    try {
      // A procedure's name cannot be a bound parameter, so it is put in as text, while the order
      // number is bound.
      sql(QStringLiteral("BEGIN KORVA_PEC.PKG_ORDEM_COMPRA_GADO.%1(:o); END;").arg(QLatin1String(c.procedimento)), &p);
      ADD_FAILURE() << "accepted";
    } catch (const korva::db::DatabaseError& e) {
      // The code is checked so that another database error, such as a misspelt procedure name,
      // does not pass for a refusal.
      EXPECT_EQ(e.code(), 20001);
    }
    EXPECT_EQ(armazenada(), u(c.situacao));
  }
}

// --- closing

TEST_F(OrdemCompraSituacaoTest, ClosingNeedsPaymentTermsThatAddUpToExactlyOneHundred) {
  // The space at the end belongs to each of the three messages. They are compared whole, so
  // trimming one would fail the test.
  const QString semPrazo = u("É necessário cadastrar as Formas de Pagamento! ");
  const QString falta = u("A soma dos Percentuais das Formas de Pagamento não atingiu 100%! ");
  const QString sobra = u("A soma dos Percentuais das Formas de Pagamento ultrapassou 100%! ");
  // Nine times 10.1 is 90.9, and 9.1 more makes 100. Neither number has an exact binary form, so
  // adding them as doubles can miss 100 by a tiny amount, and the order must close all the same.
  QList<double> decimos(9, 10.1);
  decimos << 9.1;
  // The cases lie one hundredth on either side of the limit: 50 + 49.99 = 99.99 is too little and
  // 50 + 50.01 = 100.01 too much, so rounding must not swallow a hundredth. The thirds, 33.33 +
  // 33.33 + 33.34, give exactly 100.
  const struct {
    const char* nome;
    QList<double> prazos;
    QString recusa;  // empty: closes
  } casos[] = {
      {"no terms", {}, semPrazo},
      {"90", {90}, falta},
      {"99.99", {50, 49.99}, falta},
      {"100.01", {50, 50.01}, sobra},
      {"nine 10.1 and one 9.1", decimos, QString()},
      {"one 100", {100}, QString()},
      {"thirds", {33.33, 33.33, 33.34}, QString()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    prazos(c.prazos);
    Dataset& linha = ordemEm("PE");
    espiao->clear();
    espiao->answer(mrYes);
    // A refusal leaves Fechar as an Abort, which clica() turns into false.
    const bool fechou = clica([&] { janela->Fechar(linha); });
    EXPECT_EQ(fechou, c.recusa.isEmpty());
    if (!c.recusa.isEmpty()) {
      // The order of the texts matters: the terms are checked after the user has said yes, unlike
      // a cancellation, whose obstacles are reported before any question.
      EXPECT_EQ(espiao->texts(), (QStringList{u("Deseja fechar a ordem selecionada?"), c.recusa}));
      EXPECT_EQ(espiao->last().type, MsgType::Error);
    }
    EXPECT_EQ(armazenada(), c.recusa.isEmpty() ? QStringLiteral("FE") : QStringLiteral("PE"));
    janela->Free();
    lista->Free();
  }
}

// A list filtered to pending orders: the order the window closes stays its order (the list
// keeps it until the next search), with its closing stamps; the next click acts on it again,
// and no other order's row is put into edit or written.
TEST_F(OrdemCompraSituacaoTest, ClosingAnOrderThatLeavesAFilteredListKeepsTheWindowOnItsOwnOrder) {
  ordemEm("PE", true);
  Dataset& linha = *lista->MainTable;
  // ordemEm left the row in edit. That edit is dropped before the list is closed and opened with
  // other parameters.
  linha.Cancel();
  lista->MainTable->Close();
  // The list takes six situation parameters. With "PE" in all of them only pending orders pass, so
  // the order no longer fits the filter once it is closed.
  for (int i = 1; i <= 6; ++i) lista->MainTable->ParamByName(QStringLiteral("SITUACAO%1").arg(i)).SetAsString(QStringLiteral("PE"));
  lista->MainTable->Open();
  // Opening the list again does not put the cursor on this order, so it is looked up before the
  // window acts.
  ASSERT_TRUE(linha.Locate(QStringLiteral("Número Ordem Compra"), kOrdem));
  // With no other row in the list there would be nothing to land on by mistake, and the checks
  // below would prove little.
  ASSERT_GT(linha.RecordCount(), 1);
  // What another order's row could take: the situation, the closing stamps.
  const char* outras = "SELECT COUNT(*) || '/' || SUM(CASE WHEN SITUACAO = 'PE' THEN 1 ELSE 0 END) || '/' || "
                       "COUNT(DATA_FECHAMENTO) FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO <> 100";
  // Three counts joined into one text, so a single comparison covers them. "5/3/1" would mean five
  // other orders, three of them pending and one with a closing date.
  const QString antes = banco(outras).toString();
  linha.Edit();
  espiao->clear();
  espiao->answer(mrYes);
  EXPECT_TRUE(clica([&] { janela->SpeedButton25->Click(); }))
      << espiao->texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(armazenada(), QStringLiteral("FE"));
  // The flag stays down: the order still counts as being in the list, although it no longer fits
  // the filter.
  EXPECT_FALSE(janela->v_ordem_fora_da_lista);
  EXPECT_EQ(linha.FieldByName(QStringLiteral("Número Ordem Compra")).AsInteger(), kOrdem);
  EXPECT_EQ(linha.State(), DataSetState::Edit);
  EXPECT_EQ(naLinha(), QStringLiteral("FE"));
  EXPECT_EQ(daOrdem("DATA_FECHAMENTO").toDateTime().date(), hoje());
  EXPECT_EQ(daOrdem("USUARIO_FECHAMENTO").toString(), QStringLiteral("TESTE"));
  // The same text as before the click means that no other order changed its situation or gained a
  // closing date.
  EXPECT_EQ(banco(outras).toString(), antes);

  // The next click undoes the closing of the same order.
  espiao->clear();
  espiao->answer(mrYes);
  EXPECT_TRUE(clica([&] { janela->SpeedButton25->Click(); }));
  // value(0) gives an empty text when nothing was asked, so a missing question fails the
  // comparison and does not read past the end of the list.
  EXPECT_EQ(espiao->texts().value(0), u("Deseja desfazer o fechamento?"));
  EXPECT_EQ(armazenada(), QStringLiteral("PE"));
  EXPECT_EQ(linha.FieldByName(QStringLiteral("Número Ordem Compra")).AsInteger(), kOrdem);
}

// Here the undo goes through the button and the list's row, where the first test calls Fechar
// directly. The description and the stamps are checked too, because changing only the situation
// code in the row would leave them stale.
TEST_F(OrdemCompraSituacaoTest, CloseButtonUndoesAClosingAndClearsTheClosingStamps) {
  Dataset& linha = ordemEm("FE", true);
  espiao->clear();
  espiao->answer(mrYes);
  EXPECT_TRUE(clica([&] { janela->SpeedButton25->Click(); }));
  EXPECT_EQ(armazenada(), QStringLiteral("PE"));
  EXPECT_EQ(naLinha(), QStringLiteral("PE"));
  EXPECT_EQ(naLinha("Descrição Situação"), QStringLiteral("Pendente"));
  EXPECT_TRUE(linha.FieldByName(QStringLiteral("DATA_FECHAMENTO")).IsNull());
  EXPECT_TRUE(linha.FieldByName(QStringLiteral("USUARIO_FECHAMENTO")).IsNull());
  EXPECT_EQ(linha.State(), DataSetState::Edit);
}

// The close button closes through the list's closing step: the closing stamps of today, or,
// with automatic approval of prices within the table, the approval and its history row.
TEST_F(OrdemCompraSituacaoTest, CloseButtonClosesWithTodaysStampsOrApprovesAtOnce) {
  // The same click and the same answer in both runs. Only the two settings below differ, and they
  // decide whether the order ends as "FE" or as "AP".
  for (const bool automatica : {false, true}) {
    SCOPED_TRACE(automatica ? "automatic approval" : "closing");
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VALIDAR_COTA_OC = %1, "
                       "APROVACAO_PRECO_ACIMA_WF = %2 WHERE CODIGO_EMPRESA = 1")
            .arg(automatica ? 2 : 0)
            .arg(automatica ? 1 : 0));
    // Approval control is on in both runs, which the check on the participants at the end of the
    // loop relies on.
    sql("UPDATE KORVA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 1 WHERE CODIGO_EMPRESA = 1");
    sql("UPDATE KORVA_PEC.ITEM_ORDEM_COMPRA_GADO SET SITUACAO = 'O' WHERE ID_ORDEM_COMPRA_GADO = 100");
    // With the stamps emptied, a date and user found afterwards can only come from this closing.
    sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET DATA_FECHAMENTO = NULL, USUARIO_FECHAMENTO = NULL "
        "WHERE ID_ORDEM_COMPRA_GADO = 100");
    sql("DELETE FROM KORVA_PEC.HISTORICO_APROVACAO_COMPRA");
    ordemEm("PE", true);
    espiao->clear();
    espiao->answer(mrYes);
    EXPECT_TRUE(clica([&] { janela->SpeedButton25->Click(); })) << espiao->texts().join(QLatin1Char('|')).toStdString();
    // One question even when the order ends approved: the automatic approval does not ask for a
    // confirmation of its own.
    EXPECT_EQ(espiao->texts(), QStringList{u("Deseja fechar a ordem selecionada?")});
    const QString para = automatica ? QStringLiteral("AP") : QStringLiteral("FE");
    EXPECT_EQ(armazenada(), para);
    EXPECT_EQ(naLinha(), para);
    EXPECT_EQ(historico(), automatica ? QStringList{QStringLiteral("AP")} : QStringList());
    if (!automatica) {
      EXPECT_EQ(daOrdem("DATA_FECHAMENTO").toDateTime().date(), hoje());
      EXPECT_EQ(daOrdem("USUARIO_FECHAMENTO").toString(), QStringLiteral("TESTE"));
    }
    // Under approval control a closed or approved order keeps its participants.
    EXPECT_FALSE(framework::HabilitadoPelaRegra(janela->DBEdit2));
    janela->Free();
    lista->Free();
  }
}

// --- cancelling

TEST_F(OrdemCompraSituacaoTest, CancellingIsRefusedBeforeTheQuestionWhenTheOrderHasAReceptionOrAProducerInvoice) {
  // The rows carry little more than their keys, since their mere existence blocks the
  // cancellation.
  const char* insercoes[] = {
      "INSERT INTO KORVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (99001, 100)",
      "INSERT INTO KORVA_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO) VALUES (99001, 100)"};
  for (const char* insercao : insercoes) {
    SCOPED_TRACE(insercao);
    sql(insercao);
    Dataset& linha = ordemEm("PE");
    espiao->clear();
    // A yes is ready on purpose. If the question were asked after all, it would be accepted and a
    // second text would show up in the list checked below.
    espiao->answer(mrYes);
    EXPECT_FALSE(clica([&] { janela->Cancelar(linha); }));
    ASSERT_EQ(espiao->asked().size(), 1);
    EXPECT_TRUE(espiao->last().text.startsWith(u("Atenção! Existe Recebimento Gado e/ou Nota Fiscal do Produtor")));
    EXPECT_EQ(espiao->last().type, MsgType::Information);
    // The reason dialog was not opened either, so the refusal came before every step that involves
    // the user.
    EXPECT_TRUE(runner->runs().isEmpty());
    EXPECT_EQ(armazenada(), QStringLiteral("PE"));
    // Both tables are emptied after each case, so in the second one the invoice alone causes the
    // refusal.
    sql("DELETE FROM KORVA_PEC.RECEBIMENTO_GADO WHERE ID_ORDEM_COMPRA_GADO = 100");
    sql("DELETE FROM KORVA_PEC.NOTA_FISCAL_PRODUTOR WHERE ID_ORDEM_COMPRA_GADO = 100");
    janela->Free();
    lista->Free();
  }
}

// The cancel button saves the row, cancels with a reason, and then offers the undo.
TEST_F(OrdemCompraSituacaoTest, CancelButtonCancelsWithAReasonAndThenUndoesTheCancellation) {
  Dataset& linha = ordemEm("PE", true);
  // Left unsaved, to see the button store the row before it cancels.
  linha.FieldByName(u("Observação")).SetAsString(QStringLiteral("Sem frete"));
  espiao->answer(mrYes);
  justifica(QStringLiteral("Pecuarista vendeu a outro frigorífico"));
  EXPECT_TRUE(clica([&] { janela->SpeedButton28->Click(); }));
  EXPECT_EQ(daOrdem("OBSERVACAO").toString(), QStringLiteral("Sem frete"));
  EXPECT_EQ(armazenada(), QStringLiteral("CA"));
  EXPECT_EQ(naLinha(), QStringLiteral("CA"));
  EXPECT_EQ(daOrdem("JUSTIFICATIVA_CANCELAMENTO").toString(), QStringLiteral("Pecuarista vendeu a outro frigorífico"));
  // The same button serves both directions, and its hint follows the order's new situation.
  EXPECT_EQ(janela->SpeedButton28->toolTip(), QStringLiteral("Desfazer cancelamento"));
  ASSERT_TRUE(janela->SpeedButton28->isEnabled());

  espiao->clear();
  espiao->answer(mrYes);
  EXPECT_TRUE(clica([&] { janela->SpeedButton28->Click(); }));
  // Undoing takes one question and no reason, so no dialog script is queued for it.
  EXPECT_EQ(espiao->texts(), QStringList{u("Deseja desfazer o cancelamento?")});
  EXPECT_EQ(armazenada(), QStringLiteral("PE"));
  EXPECT_EQ(naLinha(), QStringLiteral("PE"));
  EXPECT_EQ(linha.State(), DataSetState::Edit);
}

// Under approval control a cancelled order keeps its participants whichever way it got there
// (opened cancelled, or cancelled after its closing was undone in the window); undoing the
// cancellation frees them again.
TEST_F(OrdemCompraSituacaoTest, CancellingLocksTheParticipantsAsOpeningACancelledOrderDoes) {
  sql("UPDATE KORVA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 1, ATIVA_ALCADA_COMPRA = 0 WHERE CODIGO_EMPRESA = 1");
  auto participantes = [&] {
    // Built anew on every call, because the second ordemEm replaces the window. A list made once
    // would still point to the controls of the freed one.
    return QList<QObject*>{janela->DBEdit1, janela->SpeedButton12, janela->DBEdit2, janela->SpeedButton9,
                           janela->DBEdit3, janela->SpeedButton10};
  };
  // Asks what the rules decided for the control. The place is printed with the control's name
  // because the same six controls are checked five times.
  auto livres = [&](bool esperado, const char* onde) {
    for (QObject* c : participantes())
      EXPECT_EQ(framework::HabilitadoPelaRegra(c), esperado) << onde << " " << c->objectName().toStdString();
  };
  // The reference: what the rules give an order that is already cancelled when it is opened. The
  // sequence after it has to reach the same state step by step.
  ordemEm("CA", true);
  livres(false, "opened cancelled");
  janela->Free();
  lista->Free();

  // Goes from closed to pending to cancelled to pending in one window that is not opened again, so
  // the rules must be applied after each operation and not only on opening.
  ordemEm("FE", true);
  livres(false, "opened closed");
  espiao->answer(mrYes);
  EXPECT_TRUE(clica([&] { janela->SpeedButton25->Click(); }));
  ASSERT_EQ(armazenada(), QStringLiteral("PE"));
  livres(true, "closing undone");
  espiao->answer(mrYes);
  justifica(QStringLiteral("Pecuarista desistiu"));
  EXPECT_TRUE(clica([&] { janela->SpeedButton28->Click(); }));
  ASSERT_EQ(armazenada(), QStringLiteral("CA"));
  livres(false, "cancelled");
  espiao->answer(mrYes);
  EXPECT_TRUE(clica([&] { janela->SpeedButton28->Click(); }));
  ASSERT_EQ(armazenada(), QStringLiteral("PE"));
  livres(true, "cancellation undone");
}

// --- approving

TEST_F(OrdemCompraSituacaoTest, ApproveButtonNeedsTheSessionUsersOwnLoginAndHisApprovalPermission) {
  const QString semPermissao = u("Usuário sem permissão para esta operação!");
  // Three things can vary: who logs in, whether the password is right, and whether the session
  // user has a permission row. The buyer's pair is valid and the permission row exists, yet he is
  // refused, because the log-in has to be the session user's own.
  const struct {
    const char* nome;
    const char* de;
    const char* usuario;  // null: the session user
    bool senhaCerta;
    bool permissao;
    QString recusa;
  } casos[] = {
      {"session user", "FE", nullptr, true, true, QString()},
      {"session user, undo", "AP", nullptr, true, true, QString()},
      {"another user's valid pair", "FE", kComprador, true, true, semPermissao},
      {"no permission row", "FE", nullptr, true, false, semPermissao},
      {"wrong pair", "AP", nullptr, false, true, u("Usuário e Senha não conferem!")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Emptied for each case, so the row for TESTE exists only where the case asks for it.
    sql("DELETE FROM KORVA_PEC.PERMISSAO_APROVACAO");
    if (c.permissao)
      sql(QStringLiteral("INSERT INTO KORVA_PEC.PERMISSAO_APROVACAO (CODIGO_EMPRESA, USUARIO) VALUES (1, 'TESTE')"));
    sql("DELETE FROM KORVA_PEC.HISTORICO_APROVACAO_COMPRA");
    // Old values on purpose: 20 and 9 days back, under another user's name. A stamp that shows
    // today and TESTE afterwards must have been written by the operation under test.
    sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET DATA_FECHAMENTO = TRUNC(SYSDATE) - 20, DATA_APROVACAO = TRUNC(SYSDATE) "
        "- 9, USUARIO_APROVACAO = 'OUTRO' WHERE ID_ORDEM_COMPRA_GADO = 100");
    ordemEm(c.de, true);
    espiao->clear();
    espiao->answer(mrYes);
    const bool desfaz = QLatin1String(c.de) == QLatin1String("AP");
    const QString usuario = c.usuario ? u(c.usuario) : QString::fromLatin1(korva::test::TestDatabase::kUser);
    const QString senha = !c.senhaCerta ? QStringLiteral("errada77")
                          : c.usuario   ? u(kSenhaComprador)
                                        : db.connectParams().password;
    login(usuario, senha);
    // The runner keeps its runs across the cases, so the check is for one more than before and not
    // for a fixed number.
    const int antes = runner->runs().size();
    // Without a permission row the rules keep the button disabled; the handler checks anyway.
    clica([&] { janela->SpeedButton38Click(janela->SpeedButton38); });
    ASSERT_EQ(runner->runs().size(), antes + 1);
    EXPECT_EQ(runner->runs().last().name, QStringLiteral("F_LoginOrdemCompra"));
    const QString pergunta = desfaz ? u("Deseja desfazer aprovação?") : u("Deseja aprovar a ordem selecionada?");
    if (c.recusa.isEmpty()) {
      EXPECT_TRUE(espiao->texts().contains(pergunta));
      const QString para = desfaz ? QStringLiteral("FE") : QStringLiteral("AP");
      EXPECT_EQ(armazenada(), para);
      EXPECT_EQ(naLinha(), para);
      EXPECT_EQ(naLinha("Descrição Situação"), desfaz ? QStringLiteral("Fechada") : QStringLiteral("Aprovada"));
      EXPECT_EQ(historico(), QStringList{desfaz ? QStringLiteral("CA") : QStringLiteral("AP")});
      if (desfaz) {
        // Undoing an approval stamps the closing anew: the date moves from 20 days ago to today,
        // and the user from OUTRO to TESTE.
        EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("DATA_FECHAMENTO")).AsDateTime().date(), hoje());
        EXPECT_EQ(naLinha("USUARIO_FECHAMENTO"), QStringLiteral("TESTE"));
      }
      // The database stamps the approval and its undo clears the stamps; the dates panel
      // shows what is stored.
      if (desfaz) {
        EXPECT_TRUE(daOrdem("DATA_APROVACAO").isNull());
        EXPECT_TRUE(daOrdem("USUARIO_APROVACAO").isNull());
        EXPECT_TRUE(janela->DBTextAprovacao->text().isEmpty());
        EXPECT_TRUE(janela->DBTextUsuarioAprovacao->text().isEmpty());
      } else {
        EXPECT_EQ(daOrdem("DATA_APROVACAO").toDateTime().date(), hoje());
        EXPECT_EQ(daOrdem("USUARIO_APROVACAO").toString(), QStringLiteral("TESTE"));
        EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("DATA_APROVACAO")).AsDateTime().date(), hoje());
        EXPECT_EQ(janela->DBTextUsuarioAprovacao->text(), QStringLiteral("TESTE"));
        EXPECT_FALSE(janela->DBTextAprovacao->text().isEmpty());
      }
    } else {
      EXPECT_EQ(espiao->last().text, c.recusa);
      EXPECT_EQ(espiao->last().type, MsgType::Warning);
      // The log-in comes before the question, so a refused user is not asked to confirm anything.
      EXPECT_FALSE(espiao->texts().contains(pergunta));
      EXPECT_EQ(armazenada(), u(c.de));
      EXPECT_TRUE(historico().isEmpty());
    }
    janela->Free();
    lista->Free();
    // In a refused case the queued yes is not used. It is dropped here, before the next case opens
    // its window.
    prompts->clear();
  }
}

// Pending edits go through the header checks before the approval: a refusal ends it before
// anyone is asked to log in, an accepted edit is stored first.
TEST_F(OrdemCompraSituacaoTest, ApproveButtonSavesTheRowFirstAndAHeaderRefusalEndsTheApproval) {
  // The refused edit runs last because its log-in script is not used. In the other order, that
  // leftover script would be waiting in the runner when the second run starts.
  for (const bool valida : {true, false}) {
    SCOPED_TRACE(valida ? "valid edit" : "refused edit");
    // Emptied first, so a remark found afterwards can only come from this case's save.
    sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET OBSERVACAO = NULL WHERE ID_ORDEM_COMPRA_GADO = 100");
    Dataset& linha = ordemEm("FE", true);
    linha.FieldByName(u("Observação")).SetAsString(QStringLiteral("Embarque à tarde"));
    // An order without its producer does not pass the header checks, which makes the save refuse.
    if (!valida) linha.FieldByName(QStringLiteral("Código Pecuarista")).Clear();
    espiao->clear();
    espiao->answer(mrYes);
    loginSessao();
    const int antes = runner->runs().size();
    clica([&] { janela->SpeedButton38->Click(); });
    if (valida) {
      EXPECT_EQ(daOrdem("OBSERVACAO").toString(), QStringLiteral("Embarque à tarde"));
      EXPECT_EQ(armazenada(), QStringLiteral("AP"));
    } else {
      EXPECT_EQ(espiao->texts(), QStringList{u("ATENÇÃO! É necessário informar o Pecuarista!")});
      // The number of dialog runs has not grown, so the approval ended before the log-in that was
      // waiting for it.
      EXPECT_EQ(runner->runs().size(), antes);
      EXPECT_TRUE(daOrdem("OBSERVACAO").isNull());
      EXPECT_EQ(armazenada(), QStringLiteral("FE"));
    }
    janela->Free();
    lista->Free();
  }
}

// A failure after the approval's situation was read back (here: the integration settings
// cannot be read) rolls the approval back, and the row shows the stored situation again, so
// no later save writes the rolled-back "AP".
TEST_F(OrdemCompraSituacaoTest, AFailedApprovalRollsBackAndTheRowIsReadAgain) {
  Dataset& linha = ordemEm("FE");
  // Without the table, reading the settings raises a database error. This differs from an empty
  // table, which means that no webhook is configured and lets the approval through.
  sql("DROP TABLE KORVA_MAT.INTEGRACAO_RECURSO");
  espiao->answer(mrYes);
  // The error must reach the caller. Undoing the transaction and reading the row again must not
  // swallow it.
  EXPECT_THROW(janela->Aprovar(linha), korva::db::DatabaseError);
  EXPECT_FALSE(korva::db::Database::find(QStringLiteral("Data_Base"))->InTransaction());
  EXPECT_EQ(armazenada(), QStringLiteral("FE"));
  EXPECT_EQ(naLinha(), QStringLiteral("FE"));
  EXPECT_EQ(linha.FieldByName(QStringLiteral("Número Ordem Compra")).AsInteger(), kOrdem);
  // A later save keeps what is stored.
  janela->Grava();
  // Grava writes the row as it stands in memory, so an "AP" left there would be stored now,
  // without any approval.
  EXPECT_EQ(armazenada(), QStringLiteral("FE"));
}

// The table exists but has no rows, and that is no error: the approval goes on without a post, and
// the log stays empty.
TEST_F(OrdemCompraSituacaoTest, WithoutAConfiguredWebhookApprovalPostsNothingAndApproves) {
  sql("DELETE FROM KORVA_MAT.INTEGRACAO_RECURSO");
  Dataset& linha = ordemEm("FE");
  espiao->answer(mrYes);
  EXPECT_TRUE(janela->Aprovar(linha));
  EXPECT_EQ(armazenada(), QStringLiteral("AP"));
  EXPECT_EQ(banco("SELECT COUNT(*) FROM KORVA_MAT.INTEGRACAO_LOG").toInt(), 0);
}

// The approval and its undo post the order ("insert", "delete") inside their transaction: a
// failed post undoes them, shows the service's text and keeps the post's log row.
TEST_F(OrdemCompraSituacaoTest, ApprovalPostsToTheWebhookAndAFailedPostRollsItBack) {
  using korva::test::FakeHttpReply;
  korva::test::FakeHttpPeer peer;
  korva::test::WebhookFixture::configura(db, peer.url());
  const QByteArray ok = "{\"status\":\"OK\",\"message\":\"recebido\"}";
  // The last two cases fail in different ways. A status of 500 is a failure whatever the body
  // says, and the body itself becomes the message. A status of 200 with "ERRO" in the body is a
  // failure too, and there the message is the body's "message" field.
  const struct {
    const char* de;
    int status;
    QByteArray resposta;
    const char* operacao;
    const char* para;
  } casos[] = {{"FE", 200, ok, "insert", "AP"},
               {"AP", 200, ok, "delete", "FE"},
               {"FE", 500, "indisponível", "insert", "FE"},
               {"AP", 200, "{\"status\":\"ERRO\",\"message\":\"Lote bloqueado\"}", "delete", "AP"}};
  // Counted across all the cases, so each approval or undo must send exactly one request, with no
  // second attempt after a failure.
  int postados = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.de)).arg(c.status).toStdString());
    Dataset& linha = ordemEm(c.de);
    peer.script(FakeHttpReply::answer(c.status, c.resposta, {{"Content-Type", "application/json"}}));
    // Taken before the call and compared afterwards. In the failing cases the log row has to
    // survive the rollback that takes back the situation.
    const int logs = banco("SELECT COUNT(*) FROM KORVA_MAT.INTEGRACAO_LOG").toInt();
    espiao->answer(mrYes);
    QString erro;
    // A failed post leaves Aprovar as an error, so the check on its result applies only to the
    // accepted cases.
    try {
      EXPECT_TRUE(janela->Aprovar(linha));
    } catch (const korva::Error& e) {
      erro = e.text();
    }
    ASSERT_EQ(peer.requests().size(), ++postados);
    const QByteArray corpo = peer.requests().last().body;
    EXPECT_TRUE(corpo.contains(QByteArray("\"operacao\":\"") + c.operacao + "\"")) << corpo.toStdString();
    // The comma after the number is part of the check: it keeps an id such as 1001 from matching.
    EXPECT_TRUE(corpo.contains("\"id_integracao\":100,")) << corpo.toStdString();
    const bool aceito = c.resposta == ok;
    EXPECT_EQ(erro, aceito ? QString()
                           : QStringLiteral("Erro ao comunicar com o WebHooks \r") +
                                 (c.status == 200 ? QStringLiteral("Lote bloqueado") : QString::fromUtf8(c.resposta)));
    EXPECT_FALSE(korva::db::Database::find(QStringLiteral("Data_Base"))->InTransaction());
    EXPECT_EQ(armazenada(), u(c.para));
    EXPECT_EQ(naLinha(), u(c.para));
    EXPECT_GT(banco("SELECT COUNT(*) FROM KORVA_MAT.INTEGRACAO_LOG").toInt(), logs);
    janela->Free();
    lista->Free();
  }
}

// No other session's save waits on the webhook: while the service hangs, another session
// writes an order row at once; the approval ends at the call's time-out with nothing stored.
TEST_F(OrdemCompraSituacaoTest, AnotherSessionSavesWhileTheApprovalWaitsOnAHangingWebhook) {
  using korva::test::FakeHttpReply;
  korva::test::FakeHttpPeer peer;
  korva::test::WebhookFixture::configura(db, peer.url());
  qputenv("KORVA_WEBHOOK_TIMEOUT", "1500");
  // Runs however the test ends, so the short time-out does not stay in the environment for later
  // tests in the same process.
  auto volta = qScopeGuard([] { qunsetenv("KORVA_WEBHOOK_TIMEOUT"); });
  peer.script(FakeHttpReply::hang());
  Dataset& linha = ordemEm("FE");
  korva::db::Session& outra = db.openSession();
  // This session waits at most 500 ms for a lock. It starts after 600 ms and would give up at
  // about 1100, before the call's time-out of 1500. A lock held during the call therefore shows as
  // an error and cannot go unnoticed as a mere delay.
  sqlite3_busy_timeout(outra.raw(), 500);
  // Starts with a text that says it did not run, so the empty text expected at the end proves that
  // the update was really carried out.
  std::string erroDaOutra = "(não rodou)";
  qint64 esperou = -1;
  std::thread outraSessao([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // the approval is in its call
    QElapsedTimer relogio;
    // Started after the sleep, so only the update itself is measured.
    relogio.start();
    try {
      ParamMap p{{QStringLiteral("o"), kOrdem}};
      outra.execute(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET OBSERVACAO = 'outra sessão' "
                                   "WHERE ID_ORDEM_COMPRA_GADO = :o"),
                    &p);
      erroDaOutra.clear();
    } catch (const std::exception& e) {
      // Caught inside the thread because an exception that leaves a std::thread's function ends
      // the whole program.
      erroDaOutra = e.what();
    }
    esperou = relogio.elapsed();
  });
  espiao->answer(mrYes);
  QString erro;
  try {
    janela->Aprovar(linha);
  } catch (const korva::Error& e) {
    erro = e.text();
  }
  // Both results are plain variables written by the other thread, so they may be read only after
  // the join.
  outraSessao.join();
  EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao comunicar com o WebHooks"))) << erro.toStdString();
  EXPECT_EQ(erroDaOutra, "");
  // Below the 500 ms the session is ready to wait, so an update that got through only after a long
  // wait for a lock fails here.
  EXPECT_LT(esperou, 400);
  EXPECT_FALSE(korva::db::Database::find(QStringLiteral("Data_Base"))->InTransaction());
  EXPECT_EQ(armazenada(), QStringLiteral("FE"));
  EXPECT_EQ(naLinha(), QStringLiteral("FE"));
  // The other session's remark is still stored: undoing the approval and reading the row again did
  // not write old values over it.
  EXPECT_EQ(banco(QStringLiteral("SELECT OBSERVACAO FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1")
                      .arg(kOrdem))
                .toString(),
            QStringLiteral("outra sessão"));
}

// A save of the order does not overwrite what another user saved since it was read: it is
// refused with the text that says so, nothing of it is written, and the other user's remark
// stays. Saves with no one in between follow each other, also after the closing's own write to
// the order; read again, the order saves.
TEST_F(OrdemCompraSituacaoTest, ASaveOverAnotherUsersChangeIsRefusedAndTheirChangeStays) {
  korva::db::Session& outra = db.openSession();
  // Edits the reception remark, while the other session writes the general remark. The two never
  // touch the same column, so a refusal comes from the row's version and not from a clash of
  // values. The list is looked up on each call because the test opens a second one halfway.
  auto muda = [&](const char* texto) {
    Dataset& linha = *lista->MainTable;
    // After a save the row may be back in browse, and it has to be in edit before a field can be
    // set.
    if (linha.State() == DataSetState::Browse) linha.Edit();
    linha.FieldByName(u("Observação Recebimento")).SetAsString(u(texto));
  };
  // Gives the error's text, or an empty text when the save went through, so both outcomes can be
  // compared in one line.
  auto grava = [&] {
    try {
      janela->Grava();
    } catch (const korva::Error& e) {
      return e.text();
    }
    return QString();
  };
  ordemEm("PE");
  muda("primeira");
  EXPECT_EQ(grava(), QString());
  muda("segunda");
  EXPECT_EQ(grava(), QString());
  EXPECT_EQ(daOrdem("OBSERVACAO_RECEBIMENTO").toString(), u("segunda"));

  ParamMap p{{QStringLiteral("o"), kOrdem}};
  // Written by the second session after the list read its row, so the version the row carries is
  // now out of date.
  outra.execute(u("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET OBSERVACAO = 'outra sessão' WHERE ID_ORDEM_COMPRA_GADO = :o"),
                &p);
  muda("terceira");
  EXPECT_EQ(grava(), korva::db::rowVersionConflictText());
  EXPECT_FALSE(korva::db::Database::find(QStringLiteral("Data_Base"))->InTransaction());
  // "segunda" is the last accepted save. "terceira" was refused as a whole and did not reach the
  // table.
  EXPECT_EQ(daOrdem("OBSERVACAO_RECEBIMENTO").toString(), u("segunda"));
  EXPECT_EQ(daOrdem("OBSERVACAO").toString(), u("outra sessão"));

  janela->Free();
  lista->Free();
  // Opening the order again reads the row with its current version, and the same edit that was
  // refused before is now accepted.
  Dataset& linha = ordemEm("PE");
  muda("terceira");
  EXPECT_EQ(grava(), QString());
  EXPECT_EQ(daOrdem("OBSERVACAO_RECEBIMENTO").toString(), u("terceira"));
  EXPECT_EQ(daOrdem("OBSERVACAO").toString(), u("outra sessão"));

  // The closing's package writes the order before the row is saved with it: no conflict, and
  // the next save follows.
  espiao->answer(mrYes);
  EXPECT_TRUE(janela->Fechar(linha));
  EXPECT_EQ(armazenada(), QStringLiteral("FE"));
  muda("quarta");
  EXPECT_EQ(grava(), QString());
  EXPECT_EQ(daOrdem("OBSERVACAO_RECEBIMENTO").toString(), u("quarta"));
}

// --- modification

TEST_F(OrdemCompraSituacaoTest, ModificationIsRefusedWithAReceptionASettlementOrAnotherUsersLogin) {
  const QString semDireito = u("Usuário sem permissão para alterar o Valor e Prazo Negociado! Verifique as "
                               "permissões no cadastro de funcionário.");
  // The order of the cases matters. The settlement inserted by the second one is not deleted at
  // the end of the loop; the third only marks it as cancelled, which is enough to stop it from
  // blocking, so the last two get as far as the log-in.
  const struct {
    const char* nome;
    const char* preparo;
    const char* usuario;  // who logs in; null: nobody is asked
    QString recusa;
    MsgType tipo;
  } casos[] = {
      {"reception", "INSERT INTO KORVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (99001, 100)",
       nullptr,
       u("Operação não permitida. A ordem de compra já possui recebimento, exclua o recebimento para modificar!"),
       MsgType::Error},
      {"settlement", "INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO) VALUES (99001, 100, 0)",
       nullptr, u("Operação não permitida! Já existe(m) acerto(s) relacionado(s) a esta Ordem de Compra!"),
       MsgType::Warning},
      {"another user", "UPDATE KORVA_PEC.ACERTO SET CANCELADO = 1", kComprador, semDireito, MsgType::Warning},
      {"no right", "UPDATE KORVA_RH.FUNCIONARIO SET ALTERAR_VALOR_NEGOCIADO = 0", "TESTE", semDireito,
       MsgType::Warning},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    sql(c.preparo);
    ordemEm("AP", true);
    espiao->clear();
    const int antes = runner->runs().size();
    // The reception and the settlement are found before the log-in, so for them no script is
    // queued and the number of dialog runs must stay the same.
    if (c.usuario)
      login(u(c.usuario), QLatin1String(c.usuario) == QLatin1String(kComprador) ? u(kSenhaComprador)
                                                                                  : db.connectParams().password);
    clica([&] { janela->btnModificar->Click(); });
    EXPECT_EQ(runner->runs().size(), antes + (c.usuario ? 1 : 0));
    ASSERT_FALSE(espiao->asked().isEmpty());
    EXPECT_EQ(espiao->last().text, c.recusa);
    EXPECT_EQ(espiao->last().type, c.tipo);
    if (QLatin1String(c.nome) == QLatin1String("reception")) {
      EXPECT_EQ(espiao->last().title, janela->Caption());
    }
    EXPECT_EQ(armazenada(), QStringLiteral("AP"));
    EXPECT_TRUE(daOrdem("ID_MODIFICA_OC").isNull());
    // A refusal leaves no half-made record: neither the order's link nor a row in MODIFICA_OC.
    EXPECT_EQ(banco("SELECT COUNT(*) FROM KORVA_PEC.MODIFICA_OC WHERE ID_ORDEM_COMPRA_GADO = 100").toInt(), 0);
    sql("DELETE FROM KORVA_PEC.RECEBIMENTO_GADO WHERE ID_ORDEM_COMPRA_GADO = 100");
    janela->Free();
    lista->Free();
  }
}

TEST_F(OrdemCompraSituacaoTest, ModificationTakesAnApprovedOrderBackToClosedWithTodaysStampsAndRecordsIt) {
  // Two terms in place of one, so the copy made for the modification has more than one row to
  // carry over: 60 + 40 must again add up to 100.
  prazos({60, 40});
  for (const char* situacao : {"AP", "FE"}) {
    SCOPED_TRACE(situacao);
    // Old stamps tell the two runs apart. From "AP" they must turn into today and TESTE, while
    // from "FE" the date of 20 days ago must stay.
    sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET DATA_FECHAMENTO = TRUNC(SYSDATE) - 20, USUARIO_FECHAMENTO = 'OUTRO' "
        "WHERE ID_ORDEM_COMPRA_GADO = 100");
    sql("DELETE FROM KORVA_PEC.HISTORICO_APROVACAO_COMPRA");
    ordemEm(situacao, true);
    espiao->clear();
    loginSessao();
    // The rules offer the button for an approved order only; the action also serves a closed one.
    EXPECT_TRUE(clica([&] { janela->btnModificarClick(janela->btnModificar); }))
        << espiao->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(espiao->texts().isEmpty()) << espiao->texts().join(QLatin1Char('|')).toStdString();
    const QVariant modificacao = daOrdem("ID_MODIFICA_OC");
    ASSERT_FALSE(modificacao.isNull());
    // The key is in the row as well as in the table, so a later save of the row does not put the
    // old value back.
    EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("ID_MODIFICA_OC")).AsVariant().toInt(), modificacao.toInt());
    EXPECT_TRUE(janela->v_modifica);
    ParamMap m{{QStringLiteral("m"), modificacao}};
    EXPECT_EQ(banco(QStringLiteral("SELECT ID_ORDEM_COMPRA_GADO FROM KORVA_PEC.MODIFICA_OC WHERE ID_MODIFICA_OC = :m"), m)
                  .toInt(),
              kOrdem);
    // Compares only the number of items, one copy for each item of the order.
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.MODIFICA_OC_ITEM WHERE ID_MODIFICA_OC = :m"), m).toInt(),
              banco("SELECT COUNT(*) FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 100").toInt());
    EXPECT_EQ(banco(QStringLiteral("SELECT SUM(PORCENTAGEM) FROM KORVA_PEC.MODIFICA_OC_PRAZO WHERE ID_MODIFICA_OC = :m"), m)
                  .toDouble(),
              100.0);
    const bool aprovada = QLatin1String(situacao) == QLatin1String("AP");
    EXPECT_EQ(armazenada(), QStringLiteral("FE"));
    EXPECT_EQ(naLinha(), QStringLiteral("FE"));
    const QDate fechamento = daOrdem("DATA_FECHAMENTO").toDateTime().date();
    EXPECT_EQ(historico(), aprovada ? QStringList{QStringLiteral("CA")} : QStringList());
    if (aprovada) {
      EXPECT_EQ(naLinha("Descrição Situação"), QStringLiteral("Fechada"));
      EXPECT_EQ(fechamento, banco("SELECT TRUNC(SYSDATE) FROM DUAL").toDateTime().date());
      EXPECT_EQ(daOrdem("USUARIO_FECHAMENTO").toString(), QStringLiteral("TESTE"));
    } else {
      // A closed order only records the modification.
      EXPECT_EQ(fechamento, banco("SELECT TRUNC(SYSDATE) - 20 FROM DUAL").toDateTime().date());
    }
    janela->Free();
    lista->Free();
  }
}

// When opening for modification fails half-way (here the save of the closed row is refused:
// another process changed the situation), the message is shown and the row shows what is
// stored, not the unsaved "FE".
TEST_F(OrdemCompraSituacaoTest, AFailedModificationShowsItsMessageAndReadsTheRowAgain) {
  Dataset& linha = ordemEm("AP", true);
  // Drops the edit ordemEm began. The row still holds "AP" in memory, and the update below changes
  // the table behind its back.
  linha.Cancel();
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = 'RE' WHERE ID_ORDEM_COMPRA_GADO = 100");
  loginSessao();
  espiao->clear();
  // True although the operation fails: the handler catches the error and shows its own message, so
  // no Abort comes out.
  EXPECT_TRUE(clica([&] { janela->btnModificar->Click(); }));
  EXPECT_EQ(espiao->last().text, u("Operação Cancelada! Falha ao habilitar Ordem de Compra para modificação."));
  EXPECT_EQ(espiao->last().type, MsgType::Error);
  EXPECT_EQ(armazenada(), QStringLiteral("RE"));
  EXPECT_EQ(naLinha(), QStringLiteral("RE"));
  EXPECT_EQ(linha.FieldByName(QStringLiteral("Número Ordem Compra")).AsInteger(), kOrdem);
  EXPECT_FALSE(linha.UpdatesPending());
  // The record of the modification stays, with its key in the row as stored.
  EXPECT_EQ(linha.FieldByName(QStringLiteral("ID_MODIFICA_OC")).AsVariant().toInt(), daOrdem("ID_MODIFICA_OC").toInt());
  EXPECT_FALSE(daOrdem("ID_MODIFICA_OC").isNull());
}

// --- hidden billing view

// The weighing simulator writes carcasses: its button is hidden until the "Visualizar Tudo"
// login succeeds; a wrong pair leaves it as it was, and a second login hides it again. A click
// on the hidden button opens nothing.
TEST_F(OrdemCompraSituacaoTest, BillingViewShowsTheHiddenCarcassWeighingButtonOnlyAfterALogin) {
  ordemEm("PE", true);
  EXPECT_TRUE(janela->Visualizar1->Habilitado());
  EXPECT_TRUE(janela->SpeedButton2->isHidden());
  // Enabled by hand so that being hidden is the only thing left to stop the click. The handler is
  // called directly, since a user could not reach a hidden button.
  framework::Habilita(janela->SpeedButton2, true);
  janela->SpeedButton2Click(janela->SpeedButton2);
  EXPECT_TRUE(runner->runs().isEmpty());

  struct Passo {
    const char* caso;
    bool certa;
    bool escondido;  // afterwards
  };
  // The steps build on each other in one window. A right pair toggles the button and a wrong one
  // leaves it, so the states are hidden, shown, shown and hidden again. The second wrong pair
  // shows that a failed log-in does not hide the button either.
  const Passo passos[] = {
      {"a wrong pair", false, true},
      {"the right pair", true, false},
      {"a wrong pair again", false, false},
      {"the right pair again", true, true},
  };
  for (const Passo& p : passos) {
    SCOPED_TRACE(p.caso);
    // The step is copied and the rest is taken by reference, which holds because the script runs
    // inside the click below, in the same turn of the loop.
    runner->then([&, p](Form& f) {
      auto& l = static_cast<TCF_Login&>(f);
      l.Edit1->SetText(QString::fromLatin1(korva::test::TestDatabase::kUser));
      l.Edit2->SetText(p.certa ? db.connectParams().password : QStringLiteral("errada77"));
      l.B_Ok->Click();
      if (!f.ModalEnded()) l.B_Cancel->Click();
    });
    clica([&] { janela->Visualizar1->Click(); });
    EXPECT_EQ(janela->SpeedButton2->isHidden(), p.escondido);
  }
  // One log-in for each of the four steps: hiding the button again needs a log-in just as showing
  // it does.
  EXPECT_EQ(runner->runs().size(), 4);
}

}  // namespace
