// The list window's forecast closing and reopening of a line's slaughter day and the
// reprogramming of an order to new dates: every refusal, what the packages store, their
// failures, and the list read again after each dialog.
#include <QCoreApplication>
#include <QKeyEvent>
#include <functional>

#include "module/core/U_KORVA.h"
#include "module/purchase_order_dialogs/U_OrdemCompraFecharPrevisaoEscala.h"
#include "module/purchase_order_dialogs/U_OrdemCompraReprogramar.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

using korva::db::ParamMap;
using korva::ui::MsgType;

// The literals hold accented letters as UTF-8, so they are decoded as such; read as Latin-1, the
// "ã" of "Previsão" would become two characters and no caption or message would match.
QString u(const char* s) { return QString::fromUtf8(s); }

// The caption chooses the direction of the forecast dialog: the same btnFechar closes or reopens
// the day according to the text set on it. The ampersand belongs to the text and takes part in the
// comparisons.
const char* const kFechar = "&Fechar Previsão Abate";
const char* const kReabrir = "&Reabrir Previsão Abate";

// Drives the forecast dialog without a user: a step is queued on the runner, ShowModal runs it,
// and the boxes shown are then read from prompts. The reprogramming fixture below inherits these
// helpers, and with them the cleanup in TearDown.
class OrdemCompraPrevisaoTest : public OrdemCompraDetalheFixture {
protected:
  void TearDown() override {
    // The reprogramming fixture installs a clock whose lambda captures this; it has to go before
    // the fixture object is destroyed.
    DefineRelogioLocal({});
    // A test may have put a failing procedure in place of a stand-in.
    korva::suite::packages::registerPkgEscalaOrdemCompra();
    // The base goes last, once the clock and the registered procedures, which outlive a single
    // test, are back in place.
    OrdemCompraDetalheFixture::TearDown();
  }

  // Taken once per test, as googletest builds a new fixture object for each. The SQL below counts
  // from SYSDATE, so hoje.addDays(-3) and TRUNC(SYSDATE) - 3 have to name the same day.
  const QDate hoje = QDate::currentDate();

  // The forecast state of the line's day as the list reads it.
  QString previsao(int linha, const QDate& dia) {
    // Asks the package's own function instead of the table, so a day without a closing also gets
    // an answer: today + 40, which the cases never manage to close, reads as 'P'.
    return banco(QStringLiteral("SELECT KORVA_PEC.PKG_ESCALA_ORDEM_COMPRA.SITUACAO_PREVISAO_EMPRESA(:l, :d) FROM DUAL"),
                 {{QStringLiteral("l"), linha}, {QStringLiteral("d"), dia.startOfDay()}})
        .toString();
  }
  // A column name cannot be a bind variable, so it is put into the statement's text; pass
  // constants of the test here, not input.
  QVariant daOrdem(int id, const char* coluna) {
    return banco(QStringLiteral("SELECT %1 FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %2")
                     .arg(QLatin1String(coluna))
                     .arg(id));
  }

  // What one run of a dialog left behind, shared by previsaoDialogo and reprograma. A refusal made
  // ahead of the question shows as one message with perguntou still false.
  struct Resultado {
    QStringList mensagens;  // every box but the confirmation
    bool perguntou = false;
    // The two helpers fill it differently: previsaoDialogo takes any modal result other than
    // mrNone, reprograma takes mrOk alone.
    bool fechou = false;  // the dialog ended its run itself
  };
  // The forecast dialog on the line's day with the button's caption, its date typed, the
  // question answered (when asked).
  Resultado previsaoDialogo(int linha, const QDate& dia, const char* legenda, const QString& digitado,
                            bool sim = true) {
    // Line and day are set before ShowModal, as the list does through its button; by the time the
    // queued step runs, the edit already shows vDataAbate, which the step's first expectation
    // checks.
    QPointer<TF_OrdemCompraFecharPrevisaoEscala> d = korva::ui::Form::Create<TF_OrdemCompraFecharPrevisaoEscala>();
    d->vIdLinhaProducao = linha;
    d->vDataAbate = dia.startOfDay();
    d->btnFechar->setText(u(legenda));
    Resultado r;
    // Queued before ShowModal, which does not return until the dialog ends. The captures by
    // reference hold because the step runs inside that call, while d, r and the arguments are
    // still alive.
    runner->then([&](korva::ui::Form&) {
      EXPECT_EQ(d->edtDataAbate->Date(), dia);
      d->edtDataAbate->setText(digitado);
      // One test runs many dialogs; clearing here leaves in asked() just the boxes of this click,
      // which the callers also read after the return.
      prompts->clear();
      prompts->answer(sim ? korva::ui::mrYes : korva::ui::mrNo);
      clica([&] { d->btnFechar->Click(); });
      // Read inside the step, straight after the click: a refused dialog is still open here and
      // has to be ended from outside, and that later result must not pass for the dialog's own
      // closing.
      r.fechou = d->ModalResult() != korva::ui::mrNone;
    });
    d->ShowModal();
    for (const auto& a : prompts->asked())
      if (a.type == MsgType::Confirmation)
        r.perguntou = true;
      else
        r.mensagens << a.text;
    // ShowModal leaves the form alive, so each run frees the one it created.
    d->Free();
    return r;
  }
  // A handler may leave through korva::Abort after showing its message; caught here, the step goes
  // on and can read the result. Other exceptions pass through and fail the test.
  static void clica(const std::function<void()>& acao) {
    try {
      acao();
    } catch (const korva::Abort&) {
    }
  }
};

// The messages are compared whole, so the blank at the end of this one and of kEscalaFechada is
// part of the expected text.
const QString kPendentes = u("É Necessário que todas as Ordens de Compra estejam fechadas, aprovadas ou recebidas! ");
const QString kSemOrdem = u("Não possui ordem de compra para esta data informada!");
const QString kEscalaFechada = u("Não é permitido reabrir a previsão de abate, pois a escala já está fechada! ");

// On the buffalo line the demo's today + 5 holds only closed, approved and received orders,
// today + 4 a pending one.
TEST_F(OrdemCompraPrevisaoTest, ClosingAndReopeningTheForecastOfALinesDay) {
  const QDate fechado = hoje.addDays(5), pendente = hoje.addDays(4);
  const QString dia = fechado.toString(QStringLiteral("dd/MM/yyyy"));
  struct Caso {
    const char* caso;
    const char* legenda;
    QDate dia;
    QString digitado;  // the date typed
    QString mensagem;  // empty: done, the dialog closes
    const char* previsao;  // the day's state afterwards
  };
  // The order of the rows matters, as they share one database: "every order closed" turns today +
  // 5 from 'P' to 'F', "closed again" needs that 'F' to show that a second closing succeeds and
  // changes nothing, and "reopened" brings the day back to 'P' for the check of the No answer
  // after the loop.
  const Caso casos[] = {
      {"no date", kFechar, fechado, QString(), u("É Necessário informar a Data do Abate!"), "P"},
      {"a pending order", kFechar, pendente, pendente.toString(QStringLiteral("dd/MM/yyyy")), kPendentes, "P"},
      {"a day without orders", kFechar, hoje.addDays(40), hoje.addDays(40).toString(QStringLiteral("dd/MM/yyyy")),
       kSemOrdem, "P"},
      {"every order closed", kFechar, fechado, dia, QString(), "F"},
      {"closed again", kFechar, fechado, dia, QString(), "F"},
      {"reopened", kReabrir, fechado, dia, QString(), "P"},
      {"reopening a day without orders", kReabrir, hoje.addDays(40),
       hoje.addDays(40).toString(QStringLiteral("dd/MM/yyyy")), kSemOrdem, "P"},
      {"reopening looks at no situation", kReabrir, pendente, pendente.toString(QStringLiteral("dd/MM/yyyy")), QString(),
       "P"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    const Resultado r = previsaoDialogo(2, c.dia, c.legenda, c.digitado);
    // An empty expected message stands for success, and the dialog closes exactly then; with a
    // message it must stay open.
    EXPECT_EQ(r.fechou, c.mensagem.isEmpty());
    EXPECT_EQ(r.mensagens, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    EXPECT_EQ(previsao(2, c.dia), QLatin1String(c.previsao));
    if (!c.mensagem.isEmpty()) {
      EXPECT_EQ(prompts->last().type, MsgType::Warning);
    }
  }
  // The questions of each direction; a No does nothing.
  Resultado r = previsaoDialogo(2, fechado, kFechar, dia, false);
  EXPECT_TRUE(r.perguntou && r.mensagens.isEmpty() && !r.fechou);
  EXPECT_EQ(prompts->asked().first().text, u("Deseja Fechar a Previsão da Escala de Abate?"));
  EXPECT_EQ(previsao(2, fechado), QStringLiteral("P"));
  r = previsaoDialogo(1, hoje.addDays(-3), kReabrir, hoje.addDays(-3).toString(QStringLiteral("dd/MM/yyyy")), false);
  EXPECT_EQ(prompts->asked().first().text, u("Deseja Reabrir a Previsão da Escala de Abate?"));
  EXPECT_EQ(previsao(1, hoje.addDays(-3)), QStringLiteral("F"));
}

TEST_F(OrdemCompraPrevisaoTest, AClosedLotOfTheDayRefusesTheReopening) {
  const QDate dia = hoje.addDays(5);
  const QString texto = dia.toString(QStringLiteral("dd/MM/yyyy"));
  // Asserted, because the reopening that follows would prove nothing on a day still open.
  ASSERT_TRUE(previsaoDialogo(2, dia, kFechar, texto).fechou);
  // DATA_FECHAMENTO is left out and so null, which makes this an open lot of order 1401.
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM) VALUES (91401, 1401, 'A')");
  Resultado r = previsaoDialogo(2, dia, kReabrir, texto);
  EXPECT_TRUE(r.fechou) << "an open lot does not count";
  // The reopening just made set the day back to 'P', so it is closed once more. Between the two
  // reopenings only the lot's DATA_FECHAMENTO then differs, and the refusal can be put down to it.
  ASSERT_TRUE(previsaoDialogo(2, dia, kFechar, texto).fechou);
  sql("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_FECHAMENTO = SYSDATE WHERE ID_LOTE_ABATE = 91401");
  r = previsaoDialogo(2, dia, kReabrir, texto);
  EXPECT_FALSE(r.fechou);
  EXPECT_EQ(r.mensagens, QStringList{kEscalaFechada});
  EXPECT_EQ(previsao(2, dia), QStringLiteral("F"));
}

// A failing package keeps the dialog open with its message in both directions, and its block
// commits nothing.
TEST_F(OrdemCompraPrevisaoTest, APackageFailureIsShownAndTheDialogStaysOpen) {
  // The registry is shared by the whole process, so these failing procedures would reach the next
  // tests if TearDown did not register the package again.
  auto& registro = korva::db::oracle::PackageRegistry::instance();
  for (const char* procedimento : {"FECHAR_PREVISAO_ESCALA", "REABRIR_PREVISAO_ESCALA"})
    registro.addProcedure(QStringLiteral("KORVA_PEC.PKG_ESCALA_ORDEM_COMPRA.") + QLatin1String(procedimento),
                          [](korva::db::oracle::CallContext& c) {
                            c.session.execute(QStringLiteral(
                                "INSERT INTO KORVA_PEC.PREVISAO_ESCALA_ABATE (ID_LINHA_PRODUCAO, DATA_ABATE, SITUACAO) "
                                "VALUES (9, TRUNC(SYSDATE), 'F')"));
                            throw korva::db::DatabaseError(20001, QStringLiteral("Escala em uso"));
                          });
  const QDate dia = hoje.addDays(5);
  for (const char* legenda : {kFechar, kReabrir}) {
    SCOPED_TRACE(legenda);
    const Resultado r = previsaoDialogo(2, dia, legenda, dia.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_FALSE(r.fechou);
    // Both directions give the same text, prefix included; the error number 20001 comes out as
    // "ORA-20001: " ahead of the procedure's message.
    EXPECT_EQ(r.mensagens, QStringList{u("Erro ao Fechar Escala: ORA-20001: Escala em uso")});
    EXPECT_EQ(banco("SELECT COUNT(*) FROM KORVA_PEC.PREVISAO_ESCALA_ABATE WHERE ID_LINHA_PRODUCAO = 9").toInt(), 0);
  }
}

// The list hands its row's line, day and button caption over, and reads its orders again
// after the dialog, whether it acted or not.
TEST_F(OrdemCompraPrevisaoTest, TheListButtonGivesItsRowAndReloadsAfterwards) {
  abreLista();
  lista->cxDatePeriodo->SetDate(hoje);
  lista->B_Localiza->Click();
  ASSERT_TRUE(lista->btnFecharPrevisao->isEnabled());
  // Moving to the row is what sets the button's caption: this day's forecast is closed, so the
  // button must offer the reopening.
  ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Data Abate"), hoje.addDays(-3).startOfDay()));
  ASSERT_EQ(lista->btnFecharPrevisao->text(), u(kReabrir));
  const int linha = lista->MainTable->FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).AsInteger();
  QString legenda;
  QDate dia;
  // No line has this key, so the comparison below also fails if the dialog did not open and the
  // step did not run.
  double recebida = -1;
  // Changed behind the list's back after it was loaded: 77 can reach the CABECA field only if the
  // orders are read again.
  sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET CABECA = 77 WHERE ID_LINHA_PRODUCAO = 1 "
                     "AND DATA_ABATE = TRUNC(SYSDATE) - 3"));
  runner->then([&](korva::ui::Form& f) {
    // The cast is unchecked and relies on btnFecharPrevisao opening this very form.
    auto& d = static_cast<TF_OrdemCompraFecharPrevisaoEscala&>(f);
    legenda = d.btnFechar->text();
    dia = d.edtDataAbate->Date();
    recebida = d.vIdLinhaProducao;
    d.B_Sair->Click();
  });
  lista->btnFecharPrevisao->Click();
  EXPECT_EQ(legenda, u(kReabrir));
  EXPECT_EQ(dia, hoje.addDays(-3));
  EXPECT_EQ(recebida, linha);
  // The global pointer must be null again: the list has freed the dialog it opened.
  EXPECT_FALSE(F_OrdemCompraFecharPrevisaoEscala);
  ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Data Abate"), hoje.addDays(-3).startOfDay()));
  EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("CABECA")).AsInteger(), 77);

  // Reopened through the list, the button then offers the closing.
  runner->then([&](korva::ui::Form& f) {
    auto& d = static_cast<TF_OrdemCompraFecharPrevisaoEscala&>(f);
    prompts->answer(korva::ui::mrYes);
    d.btnFechar->Click();
  });
  lista->btnFecharPrevisao->Click();
  ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Data Abate"), hoje.addDays(-3).startOfDay()));
  EXPECT_EQ(lista->btnFecharPrevisao->text(), u(kFechar));
}

// --- reprogramming

class OrdemCompraReprogramarTest : public OrdemCompraPrevisaoTest {
protected:
  // The clock stands at 16:45 to prove that days are compared, not moments: today's date typed in
  // the dialog means midnight, and against 16:45 it would count as past, yet the case "today for
  // both" must pass.
  void SetUp() override {
    OrdemCompraPrevisaoTest::SetUp();
    DefineRelogioLocal([this] { return QDateTime(hoje, QTime(16, 45)); });
  }
  // The dialog on the order with both dates typed (empty: left empty), the question
  // answered; the boxes shown besides the question.
  Resultado reprograma(double ordem, const QDate& abate, const QDate& embarque, bool sim = true) {
    // The order's key goes in through the constructor, unlike the forecast dialog, whose fields
    // are set after creation.
    QPointer<TF_OrdemCompraReprogramar> d = korva::ui::Form::Create<TF_OrdemCompraReprogramar>(nullptr, ordem);
    Resultado r;
    runner->then([&](korva::ui::Form&) {
      EXPECT_FALSE(d->edtDataAbate->Date().isValid());
      // An invalid QDate leaves the edit empty, which is how the cases ask for a missing date.
      d->edtDataAbate->SetDate(abate);
      d->edtDataEmbarque->SetDate(embarque);
      prompts->clear();
      prompts->answer(sim ? korva::ui::mrYes : korva::ui::mrNo);
      clica([&] { d->btnReprogramar->Click(); });
      r.fechou = d->ModalResult() == korva::ui::mrOk;
    });
    d->ShowModal();
    for (const auto& a : prompts->asked()) {
      if (a.type == MsgType::Confirmation) {
        r.perguntou = true;
      } else {
        r.mensagens << a.text;
        // This dialog reports its refusals as errors, whereas those of the forecast dialog are
        // warnings.
        EXPECT_EQ(a.type, MsgType::Error);
      }
    }
    d->Free();
    return r;
  }
};

TEST_F(OrdemCompraReprogramarTest, TheEntryCheckRefusesInItsOrder) {
  const QDate ontem = hoje.addDays(-1), amanha = hoje.addDays(1);
  struct Caso {
    const char* caso;
    double ordem;
    QDate abate, embarque;
    const char* mensagem;  // nullptr: passes to the question
  };
  // Some rows are wrong twice to fix the order of the checks: "slaughter yesterday" has no
  // shipping date either, yet the message is about the slaughter, so that date is judged first.
  // Shipping after the slaughter is no reason to refuse.
  const Caso casos[] = {
      {"no slaughter date", 1406, QDate(), amanha, "É obrigatório informar a Nova Data de Abate!"},
      {"slaughter yesterday", 1406, ontem, QDate(), "A Nova Data de Abate não pode ser menor que HOJE!"},
      {"no shipping date", 1406, amanha, QDate(), "É obrigatório informar a Data Embarque!"},
      {"shipping yesterday", 1406, amanha, ontem, "A Data Embarque não pode ser menor que HOJE!"},
      {"a registered slaughter", 1404, amanha, amanha,
       "Operação não permitida! O Abate da Ordem de Compra já foi iniciado!"},
      {"an accepted future-market negotiation", 1405, amanha, amanha,
       "Operação não permitida! A Negociação Mercado Futuro já foi aceita pelo produtor!"},
      {"today for both", 1406, hoje, hoje, nullptr},
      {"shipping after the slaughter", 1406, amanha, hoje.addDays(3), nullptr},
      {"a key without an order passes the check", 0, amanha, amanha, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    // Answered No, so that the rows which reach the question change nothing and order 1406 can
    // serve again; the check after the loop finds it still on today + 9.
    const Resultado r = reprograma(c.ordem, c.abate, c.embarque, false);
    EXPECT_FALSE(r.fechou);
    EXPECT_EQ(r.perguntou, c.mensagem == nullptr);
    EXPECT_EQ(r.mensagens, c.mensagem ? QStringList{u(c.mensagem)} : QStringList());
  }
  EXPECT_EQ(daOrdem(1406, "DATA_ABATE").toDateTime().date(), hoje.addDays(9));
  // Speaks of the last row, key 0: it passed the entry check, so its first box is the question
  // itself.
  EXPECT_EQ(prompts->asked().first().text, u("Deseja mover a ordem de compra para nova data informada?"));
}

TEST_F(OrdemCompraReprogramarTest, TheOrderMovesAndTheDailyAllowanceIsReprocessed) {
  // The two dates differ, 12 and 11 days ahead, so a mix-up of the two columns would show.
  const Resultado r = reprograma(1406, hoje.addDays(12), hoje.addDays(11));
  EXPECT_TRUE(r.fechou);
  EXPECT_TRUE(r.mensagens.isEmpty());
  // Compared as full date and time: midnight is stored, although the clock stands at 16:45.
  EXPECT_EQ(daOrdem(1406, "DATA_ABATE").toDateTime(), hoje.addDays(12).startOfDay());
  EXPECT_EQ(daOrdem(1406, "DATA_EMBARQUE").toDateTime(), hoje.addDays(11).startOfDay());
  EXPECT_EQ(banco("SELECT COUNT(*) FROM KORVA.LOG_KORVA WHERE ACTION = 'PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC' "
                  "AND OBSERVACAO = '1/1406'")
                .toInt(),
            1);

  // Without the allowance control nothing is reprocessed.
  sql("UPDATE KORVA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = NULL WHERE CODIGO_EMPRESA = 1");
  EXPECT_TRUE(reprograma(1406, hoje.addDays(2), hoje.addDays(2)).fechou);
  EXPECT_EQ(daOrdem(1406, "DATA_ABATE").toDateTime(), hoje.addDays(2).startOfDay());
  // Counts the action for all orders this time. The 1 is the row left by the first move; a
  // reprocessing by the second would make it 2.
  EXPECT_EQ(banco("SELECT COUNT(*) FROM KORVA.LOG_KORVA WHERE ACTION = 'PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC'")
                .toInt(),
            1);
}

TEST_F(OrdemCompraReprogramarTest, AnAcceptedNegotiationBlocksOnlyWhereTheCompanyAsksForAcceptance) {
  // Order 1405 is refused in the entry check's table for its accepted negotiation; with this
  // parameter at 0 the same order must move.
  sql("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET ACEITE_NEGOCIACAO_FUTURA = 0 WHERE CODIGO_EMPRESA = 1");
  EXPECT_TRUE(reprograma(1405, hoje.addDays(3), hoje.addDays(3)).fechou);
  EXPECT_EQ(daOrdem(1405, "DATA_ABATE").toDateTime(), hoje.addDays(3).startOfDay());
  // A registered slaughter blocks whatever the situation.
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = 'PE' WHERE ID_ORDEM_COMPRA_GADO = 1404");
  // Order 1404 is held by its slaughter alone, so setting SITUACAO to 'PE' does not free it.
  EXPECT_FALSE(reprograma(1404, hoje.addDays(3), hoje.addDays(3)).fechou);
}

// An empty list gives key 0: the package refuses it and the dialog says so and stays open.
TEST_F(OrdemCompraReprogramarTest, AKeyWithoutAnOrderFailsWithThePackagesMessage) {
  // Today for both dates gets past the entry check and the question is answered Yes, so the
  // failure can come only from the package.
  const Resultado r = reprograma(0, hoje, hoje);
  EXPECT_FALSE(r.fechou);
  // Asserted, since first() on an empty list is not allowed.
  ASSERT_EQ(r.mensagens.size(), 1);
  // Only the start is fixed: the dialog's own sentence, a carriage return and the error number.
  // The rest is the package's wording.
  EXPECT_TRUE(r.mensagens.first().startsWith(u("Falha ao Reprogramar a Ordem de Compra!\rErro: ORA-20001: ")))
      << r.mensagens.first().toStdString();
}

// The new dates are masked: the digits typed alone make the date.
TEST_F(OrdemCompraReprogramarTest, TheDatesAreTypedThroughTheirMask) {
  QPointer<TF_OrdemCompraReprogramar> d = korva::ui::Form::Create<TF_OrdemCompraReprogramar>(nullptr, 471.0);
  // Sends key presses straight to the widget, so the form need not be shown or focused. It takes
  // digits alone: '2' gives Key_0 + 2, which is Key_2. sendEvent returns once the key is handled,
  // so the event may live on the stack.
  auto digita = [](QWidget* w, const QString& texto) {
    for (const QChar c : texto) {
      QKeyEvent aperta(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(w, &aperta);
    }
  };
  for (korva::ui::DateEdit* e : {d->edtDataAbate, d->edtDataEmbarque}) {
    SCOPED_TRACE(e->objectName().toStdString());
    EXPECT_FALSE(e->Date().isValid());
    // The mask fills from the cursor on, so typing has to begin at the first position: 21122026
    // then becomes 21/12/2026, the mask supplying the slashes.
    e->setCursorPosition(0);
    digita(e, QStringLiteral("21122026"));
    EXPECT_EQ(e->displayText(), QStringLiteral("21/12/2026"));
    EXPECT_EQ(e->Date(), QDate(2026, 12, 21));
    e->SetDate(QDate());
    EXPECT_FALSE(e->Date().isValid());
  }
  d->Free();
}

TEST_F(OrdemCompraReprogramarTest, TheListGivesItsOrderAndReloadsAfterSair) {
  abreLista();
  lista->cxDatePeriodo->SetDate(hoje);
  lista->B_Localiza->Click();
  ASSERT_TRUE(lista->btnReprogramar->isEnabled());
  ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), 471));
  // As with the forecast button, a change made after the load shows whether leaving by B_Sair
  // still reads the orders again.
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET CABECA = 55 WHERE ID_ORDEM_COMPRA_GADO = 471");
  double recebida = -1;
  runner->then([&](korva::ui::Form& f) {
    recebida = static_cast<TF_OrdemCompraReprogramar&>(f).FIDOrdemCompraGado;
    static_cast<TF_OrdemCompraReprogramar&>(f).B_Sair->Click();
  });
  lista->btnReprogramar->Click();
  EXPECT_EQ(recebida, 471);
  EXPECT_FALSE(F_OrdemCompraReprogramar);
  ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), 471));
  EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("CABECA")).AsInteger(), 55);

  // Moved through the list, the order stands on its new day.
  runner->then([&](korva::ui::Form& f) {
    auto& d = static_cast<TF_OrdemCompraReprogramar&>(f);
    d.edtDataAbate->SetDate(hoje.addDays(6));
    d.edtDataEmbarque->SetDate(hoje.addDays(5));
    prompts->answer(korva::ui::mrYes);
    d.btnReprogramar->Click();
  });
  lista->btnReprogramar->Click();
  ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), 471));
  EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("Data Abate")).AsDateTime(), hoje.addDays(6).startOfDay());
}

// The planner's highlight and the row the actions take are one: a dialog's reload stands on
// the order chosen before it; an order gone from the list leaves none chosen, and the actions
// say so instead of taking whatever row is current.
TEST_F(OrdemCompraReprogramarTest, AReloadKeepsTheChosenOrderOrLeavesNoneChosen) {
  abreLista();
  lista->cxDatePeriodo->SetDate(hoje);
  lista->B_Localiza->Click();
  auto* t = lista->MainTable;
  // Gives the key of the planner's highlighted item, or an invalid QVariant when nothing is
  // highlighted, so "none" cannot be mistaken for an order 0.
  auto escolhida = [&]() -> QVariant {
    const korva::ui::PlannerItem* item = lista->DBPlanner2->SelectedItem();
    return item ? item->ItemKey : QVariant();
  };
  // Not the first row: a reload landing on the first row would be seen.
  ASSERT_TRUE(t->Locate(QStringLiteral("Número Ordem Compra"), 471));
  ASSERT_NE(t->CurrentRow(), 0);
  ASSERT_EQ(escolhida().toInt(), 471);

  // Left without acting; the reload happens all the same and must come back to 471, in the table
  // and in the planner alike.
  runner->then([&](korva::ui::Form& f) { static_cast<TF_OrdemCompraFecharPrevisaoEscala&>(f).B_Sair->Click(); });
  lista->btnFecharPrevisao->Click();
  EXPECT_EQ(t->FieldByName(QStringLiteral("Número Ordem Compra")).AsInteger(), 471);
  EXPECT_EQ(escolhida().toInt(), 471);
  EXPECT_TRUE(lista->OrdemSelecionada());

  // The order moved out of the period by another user: after the reload none is chosen.
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET DATA_ABATE = TRUNC(SYSDATE) + 60 WHERE ID_ORDEM_COMPRA_GADO = 471");
  // The list still holds its old rows, so the button opens the dialog on 471; the order drops out
  // in the reload that follows.
  runner->then([&](korva::ui::Form& f) { static_cast<TF_OrdemCompraReprogramar&>(f).B_Sair->Click(); });
  lista->btnReprogramar->Click();
  // Rows remain, so the table does have a current one; this is what makes the next checks
  // meaningful, since an action could take that row by mistake.
  ASSERT_FALSE(t->IsEmpty());
  EXPECT_FALSE(escolhida().isValid());
  EXPECT_FALSE(lista->OrdemSelecionada());
  const QString nenhuma = u("Selecione uma Ordem de Compra!");
  // Kept to show after the loop that none of the four actions opened a dialog.
  const int execucoes = runner->runs().size();
  for (korva::ui::SpeedButton* b : {lista->SpeedButton1, lista->SpeedButton2, lista->SpeedButton4, lista->btnReprogramar}) {
    SCOPED_TRACE(b->objectName().toStdString());
    prompts->clear();
    clica([&] {
      // The handlers are called directly rather than by Click, so the refusal is tested in the
      // handler itself, whether or not the button is enabled, and an Abort comes back to clica.
      if (b == lista->SpeedButton1) lista->SpeedButton1Click(b);
      else if (b == lista->SpeedButton2) lista->SpeedButton2Click(b);
      else if (b == lista->SpeedButton4) lista->SpeedButton4Click(b);
      else lista->btnReprogramarClick(b);
    });
    EXPECT_EQ(prompts->texts(), QStringList{nenhuma});
  }
  EXPECT_EQ(runner->runs().size(), execucoes);
  // The planner's items rebuilt: still none chosen.
  lista->DBPlanner2->RebuildItems();
  EXPECT_FALSE(escolhida().isValid());

  // Choosing an order again makes it the one the actions take.
  t->Last();
  // Moving the table's row is enough to choose: the planner's highlight follows it and both name
  // the same order again.
  EXPECT_EQ(escolhida(), t->FieldByName(QStringLiteral("Número Ordem Compra")).AsVariant());
  EXPECT_TRUE(lista->OrdemSelecionada());
}

}  // namespace
