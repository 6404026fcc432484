// The list window's situation buttons and the closing rules around them: the payment terms
// and the day's cash, the finished transport plan, the justification of prices above the
// table, the automatic approval, the approval history, and the guard of the detail window's
// editors.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QMouseEvent>
#include <QScopeGuard>

#include "fixtures/TestDatabase.h"
#include "module/core/U_KORVA.h"
#include "module/framework/C_Login.h"
#include "module/purchase_order_dialogs/U_JustificativaOrdemCompraGado.h"
#include "module/purchase_order_dialogs/U_OrdemCompraJustificativaPreco.h"
#include "module/purchase_order_dialogs/U_OrdemCompraPesquisa.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Session.h"
#include "platform/ui/Language.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

using korva::db::DataSetState;
using korva::db::ParamMap;
using korva::ui::MsgType;

// Texts in the case tables are plain char pointers in UTF-8. Field names such as "Situação" and
// the messages carry accents, so they must be converted as UTF-8 to match.
QString u(const char* s) { return QString::fromUtf8(s); }

// A second database user with a valid password, created in SetUp. The approval test uses it to
// show that a correct login is not enough when it is not the session's user.
const char* const kOutroUsuario = "COMPRADOR";

// Tests build an order with ordem() and prazos(), make it the current row with listaSobre(),
// script dialogs and answers, and run a button's handler through clica(). The outcome is then read
// twice: daOrdem() and historico() ask the database, naLinha() asks the list's own row. Both are
// compared because an action can store a value and leave the row stale, or the other way round.
class OrdemCompraSituacaoListaTest : public OrdemCompraDetalheFixture {
protected:
  const QString senhaOutro = QStringLiteral("gado7boi");

  // The re-authentication dialog needs the server the session is on.
  void SetUp() override {
    // Names ModuloTest directly, so a SetUp defined in a class between the two is not run for
    // these tests.
    ModuloTest::SetUp();
    korva::db::admin::createUser(db.location(), QString::fromLatin1(kOutroUsuario), senhaOutro,
                                 korva::test::TestDatabase::kPasswordIterations);
    sessionRows(db.session(), {{QStringLiteral("*BDE*SERVER NAME"), db.location().toServerName()}});
    Sync();
    // Selects company 1 in the package of this database session. The orders and settings the tests
    // write belong to that company.
    sql("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;");
  }

  // A pending order of company 1's cattle line slaughtered today: rancher 10 with his farm 1,
  // one item of ten head at 300 per arroba, cash terms of 100 % within the day's cash.
  void ordem(int id, const QString& extra = {}) {
    // The same id serves the order and its item, so one number is enough to find both. The total
    // of 48000 agrees with the item: 10 head at 16 arrobas each and 300 per arroba.
    ParamMap p{{QStringLiteral("id"), id}};
    sql(QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, "
                       "ID_LINHA_PRODUCAO, DATA_ABATE, DATA_COMPRA, SITUACAO, CODIGO_INDICE, ID_ENTIDADE_PROPRIETARIO, "
                       "ID_ENTIDADE_ACESSOR, ID_PROPRIEDADE_RURAL, CABECA, PESO_MORTO, TIPO_FRETE, TIPO_ABATE, "
                       "CODIGO_FUNCIONARIO, ID_DESTINO_ABATE, RASTREADO, VALOR_TOTAL, NEGOCIACAO_MERCADO_FUTURO) "
                       "VALUES (:id, 1, 1, TRUNC(SYSDATE), TRUNC(SYSDATE), 'PE', 1, 10, 20, 1, 10, 1, 'C', 'P', 1, 1, 0, "
                       "48000, 0)"),
        &p);
    sql(QStringLiteral("INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
                       "ID_ESPECIE_GADO, ID_RACA, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, FORMA_PAGAMENTO, SITUACAO) "
                       "VALUES (:id, :id, 1, 1, 10, 16, 300, 'VI', 'O')"),
        &p);
    // One term of 100 % worth 48000 with 900000 in cash passes both the percentage and the cash
    // check, so an order made here can be closed unless a test changes something.
    prazos(id, {{100, 48000, 900000}});
    // A list of SET assignments run after the inserts, so it overrides the defaults above:
    // "SITUACAO = 'FE'" turns the pending order into a closed one.
    if (!extra.isEmpty())
      sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET %1 WHERE ID_ORDEM_COMPRA_GADO = %2").arg(extra).arg(id));
  }
  // A value or cash left as an empty QVariant is stored as NULL, which the cash test uses. The
  // days are counted from the database's today.
  struct Prazo {
    double porcentagem;
    QVariant valor, caixa;  // the installment's value and its own stored cash
    int dias = 0;           // due this many days after today
  };
  void prazos(int id, const QList<Prazo>& lista) {
    // Existing terms are removed first, so the list passed in is the complete set and an empty
    // list leaves the order without terms.
    sql(QStringLiteral("DELETE FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = %1").arg(id));
    for (const Prazo& p : lista) {
      ParamMap v{{QStringLiteral("id"), id},
                 {QStringLiteral("p"), p.porcentagem},
                 {QStringLiteral("v"), p.valor},
                 {QStringLiteral("c"), p.caixa},
                 {QStringLiteral("d"), p.dias}};
      sql(QStringLiteral("INSERT INTO KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA, "
                         "ID_ORDEM_COMPRA_GADO, CODIGO_FORMA_PAGAMENTO, FORMA_PAGAMENTO, DATA, PORCENTAGEM, VALOR_PARCELA, "
                         "CAIXA_DISPONIVEL) VALUES (KORVA_PEC.SQ_FORMA_PAGAMENTO_COMPRA.NEXTVAL, :id, 1, 'VI', "
                         "TRUNC(SYSDATE) + :d, :p, :v, :c)"),
          &v);
    }
  }
  // The list on today with the order current.
  void listaSobre(int id) {
    // Reuses an open list and opens one when there is none, as after a test has freed it. The
    // search is run each time so that rows changed by direct SQL are read again. The ASSERT at the
    // end leaves this helper alone; the calling test goes on.
    if (!lista) abreLista();
    lista->cxDatePeriodo->SetDate(QDate::currentDate());
    lista->B_Localiza->Click();
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), id)) << id;
  }
  // Goes to the database and past the window's dataset. The column is pasted into the statement,
  // so an expression works too, such as "SITUACAO || ' ' || JUSTIFICATIVA_CANCELAMENTO".
  QVariant daOrdem(int id, const char* coluna) {
    return banco(QStringLiteral("SELECT %1 FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %2")
                     .arg(QLatin1String(coluna))
                     .arg(id));
  }
  // The value as the list's current row holds it, which includes changes that are not stored.
  // Compare it with daOrdem() to see whether the two agree.
  QString naLinha(const char* campo) { return lista->MainTable->FieldByName(u(campo)).AsString(); }
  // The order's history rows, oldest first, as their types.
  QStringList historico(int id) {
    korva::db::Query q(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral("SELECT TIPO FROM KORVA_PEC.HISTORICO_APROVACAO_COMPRA "
                                   "WHERE ID_ORDEM_COMPRA_GADO = :o ORDER BY ID_HISTORICO_APROVACAO_COMPRA"));
    q.ParamByName(QStringLiteral("o")).SetAsInteger(id);
    q.Open();
    QStringList l;
    for (q.First(); !q.Eof(); q.Next()) l << q.FieldByName(QStringLiteral("TIPO")).AsString();
    return l;
  }
  // Runs a handler as a click does; false when it ended in the silent refusal.
  static bool clica(const std::function<void()>& acao) {
    // Just korva::Abort is turned into false. Another exception leaves the helper and fails the
    // test, so a database error is not mistaken for a refusal.
    try {
      acao();
    } catch (const korva::Abort&) {
      return false;
    }
    return true;
  }
  // The detail window the list's actions lend, made by hand where a step is tested alone;
  // its switch keeps the header checks aside as the actions do.
  void detalheComoAcao() {
    // Needs an open list, as the window is given the list's own MainTable and both then work on
    // the same current row. The caller frees janela at the end of its case, since the next call
    // makes a new one.
    criaJanela();
    F_OrdemCompraDetalhe = janela;
    janela->MainTable = lista->MainTable;
    janela->v_atualizando_situacao = true;
  }
  // Types the pair into the re-authentication dialog and confirms it.
  void autentica(const QString& usuario, const QString& senha) {
    // Must be called before the click that opens the dialog. User and password are captured by
    // value because the callback runs after this function has returned.
    runner->then([=](korva::ui::Form& f) {
      auto& login = static_cast<TCF_Login&>(f);
      login.Edit1->SetText(usuario);
      login.Edit2->SetText(senha);
      login.B_Ok->Click();
    });
  }
  QString senhaSessao() const { return db.connectParams().password; }
};

// The beginning of the message. A test appends the number as shown and "%!", so terms of 40 and 50
// give "...Ordem de Compra: 90%!".
const char* const kPercentual =
    "Somente é permitido fazer o fechamento da ordem de compra caso o percentual de pagamento seja igual a 100%! "
    "\rPercentual informado na Ordem de Compra: ";

TEST_F(OrdemCompraSituacaoListaTest, ClosingNeedsTermsReachingAHundredPercent) {
  ordem(5001);
  listaSobre(5001);
  struct Caso {
    const char* caso;
    QList<double> porcentagens;
    const char* mostrado;  // nullptr: passes
  };
  // Ten terms, nine of 10.1 and one of 9.1, add up to 100, but a sum of doubles need not land
  // exactly on it; the case demands that such a sum still passes. 99.99 must be refused all the
  // same and is shown with a decimal comma. This check has no upper bound, so 100.01 goes through
  // here.
  const Caso casos[] = {
      {"no terms", {}, "0"},
      {"ninety", {40, 50}, "90"},
      {"just short", {99.99}, "99,99"},
      {"nine of 10.1 and one of 9.1", {10.1, 10.1, 10.1, 10.1, 10.1, 10.1, 10.1, 10.1, 10.1, 9.1}, nullptr},
      {"a hundred", {100}, nullptr},
      {"above a hundred (the close itself refuses it)", {100.01}, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    QList<Prazo> l;
    // Value and cash are both 0, so the cash rule finds no installment above its cash and the
    // percentage alone decides.
    for (double p : c.porcentagens) l << Prazo{p, 0, 0};
    prazos(5001, l);
    prompts->clear();
    const bool passou = clica([&] { lista->validaFormaPagamento(5001); });
    EXPECT_EQ(passou, c.mostrado == nullptr);
    if (c.mostrado) {
      ASSERT_EQ(prompts->asked().size(), 1);
      EXPECT_EQ(prompts->last().text, u(kPercentual) + u(c.mostrado) + u("%!"));
      EXPECT_EQ(prompts->last().type, MsgType::Error);
    } else {
      EXPECT_TRUE(prompts->asked().isEmpty()) << prompts->texts().join(QLatin1Char('|')).toStdString();
    }
  }
}

TEST_F(OrdemCompraSituacaoListaTest, AnInstallmentAboveItsCashRefusesTheClosingWithTheDaysCash) {
  ordem(5002);
  // Prepares two days: in three days company 1 has 8000, in four days just company 2 has a budget.
  // Rows already there for either company 1 day are removed first, so the amounts shown are the
  // ones set here.
  sql("DELETE FROM KORVA_PEC.ALCADA_COMPRA_DIARIA WHERE CODIGO_EMPRESA = 1 AND DATA IN (TRUNC(SYSDATE) + 3, TRUNC(SYSDATE) + 4)");
  sql("INSERT INTO KORVA_PEC.ALCADA_COMPRA_DIARIA (CODIGO_EMPRESA, DATA, CAIXA_DISPONIVEL) VALUES (1, TRUNC(SYSDATE) + 3, 8000)");
  sql("INSERT INTO KORVA_PEC.ALCADA_COMPRA_DIARIA (CODIGO_EMPRESA, DATA, CAIXA_DISPONIVEL) VALUES (2, TRUNC(SYSDATE) + 4, 9000)");
  const QString dia3 = QDate::currentDate().addDays(3).toString(QStringLiteral("dd/MM/yyyy"));
  const QString dia4 = QDate::currentDate().addDays(4).toString(QStringLiteral("dd/MM/yyyy"));
  // Builds the expected refusal. Its cash figure is the day's budget of the company, which can
  // differ from the cash stored with the installment.
  auto recusa = [](const QString& data, const char* valor, const char* caixa) {
    return u("Não foi possível fechar a Ordem de Compra, porque o \"Valor da Parcela\" com vencimento ") + data +
           u(" excedeu o \"Caixa Disponível\" para esta data na empresa 1!\rValor Parcela: ") + u(valor) +
           u(", Caixa Disponível: ") + u(caixa);
  };
  struct Caso {
    const char* caso;
    int alcada;  // ATIVA_ALCADA_COMPRA
    QList<Prazo> prazos;
    QString mensagem;  // empty: passes
  };
  // An installment is compared with its own stored cash, while the message quotes the day's
  // budget. So 10000 against a stored 12000 passes although the day has 8000, and 10000 against a
  // stored 8000 on the fourth day is refused with "0,00" because company 1 has no row there. With
  // NULL as zero, 0 against 0 passes and 1 against 0 is refused.
  const Caso casos[] = {
      {"the installment exceeds its cash", 1, {{50, 2000, 5000, 0}, {50, 10000, 8000, 3}},
       recusa(dia3, "10.000,00", "8.000,00")},
      {"its own stored cash decides, the day's is shown", 1, {{100, 10000, 12000, 3}}, QString()},
      {"no budget row that day for the company", 1, {{100, 10000, 8000, 4}}, recusa(dia4, "10.000,00", "0,00")},
      {"null values count as zero", 1, {{50, QVariant(), QVariant(), 3}, {50, 1, QVariant(), 3}},
       recusa(dia3, "1,00", "8.000,00")},
      {"the daily cash control off", 0, {{100, 10000, 8000, 3}}, QString()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = %1 WHERE CODIGO_EMPRESA = 1").arg(c.alcada));
    prazos(5002, c.prazos);
    // The list is searched again after the setting and the terms have changed, so each case starts
    // from fresh rows.
    listaSobre(5002);
    prompts->clear();
    EXPECT_EQ(clica([&] { lista->validaFormaPagamento(5002); }), c.mensagem.isEmpty());
    if (c.mensagem.isEmpty()) {
      EXPECT_TRUE(prompts->asked().isEmpty()) << prompts->texts().join(QLatin1Char('|')).toStdString();
    } else {
      ASSERT_EQ(prompts->asked().size(), 1);
      EXPECT_EQ(prompts->last().text, c.mensagem);
      // The cash refusal is a warning, whereas the one about the percentage is an error.
      EXPECT_EQ(prompts->last().type, MsgType::Warning);
    }
  }
}

TEST_F(OrdemCompraSituacaoListaTest, AFinishedTransportPlanRefusesTheUndoOfClosingBeforeAnythingElse) {
  // Terms at 90 %: had the undo gone on, their refusal would show too.
  ordem(5003, QStringLiteral("SITUACAO = 'FE', DATA_FECHAMENTO = TRUNC(SYSDATE), USUARIO_FECHAMENTO = 'TESTE'"));
  prazos(5003, {{90, 0, 0}});
  // A plan without DATA_ENCERRAMENTO counts as open. The second plan, added below with yesterday's
  // date, is the one that blocks the order, and one finished plan is enough even while another is
  // open.
  sql("INSERT INTO KORVA_PEC.TRANSPORTE_ANIMAL (ID_TRANSPORTE_ANIMAL, ID_ORDEM_COMPRA_GADO, DATA_ENCERRAMENTO) "
      "VALUES (50031, 5003, NULL)");
  listaSobre(5003);
  EXPECT_TRUE(lista->ValidaPlanejamentos());  // a plan still open does not hold the order
  EXPECT_TRUE(prompts->asked().isEmpty());

  sql("INSERT INTO KORVA_PEC.TRANSPORTE_ANIMAL (ID_TRANSPORTE_ANIMAL, ID_ORDEM_COMPRA_GADO, DATA_ENCERRAMENTO) "
      "VALUES (50032, 5003, TRUNC(SYSDATE) - 1)");
  // The handler returns normally, without the silent abort, so the result is true although the
  // undo was refused. The single message also shows that the question about undoing was not
  // reached.
  EXPECT_TRUE(clica([&] { lista->SpeedButton1Click(lista->SpeedButton1); }));
  ASSERT_EQ(prompts->asked().size(), 1) << prompts->texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(prompts->last().text,
            u("ATENÇÃO: Não será possível reabrir esta ordem de compra, pois há planejamento de transporte finalizado "
              "para a mesma.\rPara realizar essa operação será necessário desfazer a finalização do(s) "
              "planejamento(s) de transporte desta ordem de compra!"));
  EXPECT_EQ(prompts->last().type, MsgType::Warning);
  // Situation checked in the database and in the row, as a refusal may touch neither.
  EXPECT_EQ(daOrdem(5003, "SITUACAO").toString(), QStringLiteral("FE"));
  EXPECT_EQ(naLinha("Situação"), QStringLiteral("FE"));
}

TEST_F(OrdemCompraSituacaoListaTest, AutomaticApprovalWithoutTheApprovalStepIsRefused) {
  ordem(5004);
  listaSobre(5004);
  struct Caso {
    int acimaWf, cota, aprovacao;
    bool passa;
  };
  // The first row is the one refused combination: approval above the table at 1, quota check at 2
  // and the approval step off. Each of the others changes exactly one of the three values, which
  // shows that all three are needed for the refusal.
  const Caso casos[] = {{1, 2, 0, false}, {1, 2, 1, true}, {0, 2, 0, true}, {1, 1, 0, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.acimaWf << c.cota << c.aprovacao);
    // Settings change between cases without a new search, so the method has to read them on each
    // call to give the expected answers.
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET APROVACAO_PRECO_ACIMA_WF = %1, "
                       "VALIDAR_COTA_OC = %2 WHERE CODIGO_EMPRESA = 1")
            .arg(c.acimaWf)
            .arg(c.cota));
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = %1 WHERE CODIGO_EMPRESA = 1")
            .arg(c.aprovacao));
    prompts->clear();
    EXPECT_EQ(lista->validarParametrizacaoAprovacaoPrecoAcimaTabela(), c.passa);
    if (c.passa) {
      EXPECT_TRUE(prompts->asked().isEmpty());
    } else {
      ASSERT_EQ(prompts->asked().size(), 1);
      EXPECT_EQ(prompts->last().text,
                u("Atenção! Está configurada Aprovar Automaticamente O.C. com Preços dentro da Tolerância. É ncessário "
                  "habilitar \"Utiliza Aprovação de Ordens de Compra\" nos Parâmetros de Compra de Matéria-Prima"));
      EXPECT_EQ(prompts->last().type, MsgType::Warning);
    }
  }
}

// The list's closing step after the package has closed the order: a price above the table
// asks a justification; otherwise the closing stamps, or the approval at once.
TEST_F(OrdemCompraSituacaoListaTest, ClosingStepJustifiesPricesAboveTheTableOrApprovesWithinTheTolerance) {
  const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  struct Caso {
    const char* caso;
    const char* preparo;       // statements on order 5010 + i
    bool automatica;           // VALIDAR_COTA_OC 2 and APROVACAO_PRECO_ACIMA_WF 1
    const char* justificativa; // typed in the dialog; nullptr: no dialog expected
    bool passa;
    const char* situacao;      // stored afterwards
    QStringList historico;
  };
  // The order's price row stores a margin of 0, yet 310 against a table price of 300 needs no
  // reason and 310.5 does. The margin that counts therefore comes from price item 1 and not from
  // the order's row. The third case also shows that a price above it goes before the automatic
  // approval: the order stays "FE" and gets no history row.
  const Caso casos[] = {
      {"item above the margin, justified", "UPDATE KORVA_PEC.ITEM_ORDEM_COMPRA_GADO SET SITUACAO = 'AM' "
                                           "WHERE ID_ORDEM_COMPRA_GADO = %1",
       false, "Lote padrão exportação", true, "FE", {}},
      {"item above the margin, empty justification", "UPDATE KORVA_PEC.ITEM_ORDEM_COMPRA_GADO SET SITUACAO = 'AM' "
                                                     "WHERE ID_ORDEM_COMPRA_GADO = %1",
       false, "   ", false, "FE", {}},
      {"negotiated above table and margin, even with automatic approval",
       "INSERT INTO KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC (ID_PRECO_ORIGINACAO_ITEM_OC, ID_ORDEM_COMPRA_GADO, "
       "ID_PRECO_ORIGINACAO_ITEM, VALOR_TABELA, VALOR_MARGEM_NEGOCIACAO, VALOR_NEGOCIADO) VALUES (%1, %1, 1, 300, 0, 310.5)",
       true, "Acordo com o pecuarista", true, "FE", {}},
      {"negotiated at table plus margin", "INSERT INTO KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC (ID_PRECO_ORIGINACAO_ITEM_OC, "
                                          "ID_ORDEM_COMPRA_GADO, ID_PRECO_ORIGINACAO_ITEM, VALOR_TABELA, "
                                          "VALOR_MARGEM_NEGOCIACAO, VALOR_NEGOCIADO) VALUES (%1, %1, 1, 300, 0, 310)",
       false, nullptr, true, "FE", {}},
      {"within the tolerance, automatic approval", nullptr, true, nullptr, true, "AP", {QStringLiteral("AP")}},
  };
  int id = 5010;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    // A new order for each case, so a reason or a history row of one case cannot be seen in the
    // next.
    ++id;
    // As the package leaves it: closed in the database, the row re-read.
    ordem(id, QStringLiteral("SITUACAO = 'FE'"));
    // arg() replaces every occurrence of %1, so the id fills several columns of the insert at
    // once.
    if (c.preparo) sql(QString::fromUtf8(c.preparo).arg(id));
    // APROVACAO_PRECO_ACIMA_WF stays 1 in all cases, so VALIDAR_COTA_OC alone switches the
    // automatic approval: on at 2, off at 1.
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VALIDAR_COTA_OC = %1, "
                       "APROVACAO_PRECO_ACIMA_WF = 1 WHERE CODIGO_EMPRESA = 1")
            .arg(c.automatica ? 2 : 1));
    listaSobre(id);
    detalheComoAcao();
    prompts->clear();
    bool dialogo = false;
    // Without a scripted dialog none may open. The flag set in the callback is compared with the
    // expectation below, so a missing dialog is noticed as well as an unwanted one.
    if (c.justificativa)
      runner->then([&](korva::ui::Form& f) {
        dialogo = true;
        // Casting to a reference throws if another form was opened, so the script cannot go on
        // typing into the wrong window.
        auto& j = dynamic_cast<TF_OrdemCompraJustificativaPreco&>(f);
        EXPECT_EQ(F_OrdemCompraJustificativaPreco.data(), &j);
        j.MemoJustificativa->SetText(u(c.justificativa));
        j.B_Sair->Click();
      });
    // A reason of blanks counts as empty: the step ends in the silent abort. The order stays "FE",
    // as the package had closed it before, and no reason is stored.
    EXPECT_EQ(clica([&] { lista->fecharOrdemCompraGado(); }), c.passa);
    EXPECT_EQ(dialogo, c.justificativa != nullptr);
    EXPECT_EQ(daOrdem(id, "SITUACAO").toString(), u(c.situacao));
    EXPECT_EQ(naLinha("Situação"), u(c.situacao));
    EXPECT_EQ(historico(id), c.historico);
    if (!c.historico.isEmpty()) {  // the database records who approved, and when
      EXPECT_EQ(banco(QStringLiteral("SELECT USUARIO || TO_CHAR(DATA, ' DD/MM/YYYY') FROM "
                                     "KORVA_PEC.HISTORICO_APROVACAO_COMPRA WHERE ID_ORDEM_COMPRA_GADO = %1")
                          .arg(id))
                    .toString(),
                QStringLiteral("TESTE ") + hoje);
    }
    // Applies to orders that stay closed. The stamps are already in the database while the row is
    // still in edit state, so code that runs after this step finds the dataset open for editing.
    if (c.passa && c.situacao == QLatin1String("FE")) {
      EXPECT_EQ(daOrdem(id, "TO_CHAR(DATA_FECHAMENTO, 'DD/MM/YYYY')").toString(), hoje);
      EXPECT_EQ(daOrdem(id, "USUARIO_FECHAMENTO").toString(), QStringLiteral("TESTE"));
      EXPECT_EQ(naLinha("Descrição Situação"), QStringLiteral("Fechada"));
      EXPECT_EQ(lista->MainTable->State(), DataSetState::Edit);
    }
    // The reason is stored just when the step went through with one; a refused or unneeded reason
    // must leave the column NULL.
    const QVariant justificada = daOrdem(id, "JUSTIFICATIVA_ACIMA_TABELA");
    if (c.passa && c.justificativa)
      EXPECT_EQ(justificada.toString(), u(c.justificativa));
    else
      EXPECT_TRUE(korva::db::isNull(justificada)) << justificada.toString().toStdString();
    if (!c.passa) {
      ASSERT_EQ(prompts->asked().size(), 1);
      EXPECT_EQ(prompts->last().text, u("Atenção Informe a Justificativa da Negociação Acima da Tabela de Preços"));
    } else {
      EXPECT_TRUE(prompts->asked().isEmpty()) << prompts->texts().join(QLatin1Char('|')).toStdString();
    }
    // The dialog's global pointer may be null or may point to a hidden form. Both mean that the
    // dialog is closed.
    EXPECT_TRUE(F_OrdemCompraJustificativaPreco.isNull() || !F_OrdemCompraJustificativaPreco->isVisible());
    // Frees the window made by detalheComoAcao(), as each case makes its own.
    janela->Free();
  }
}

// The closing's price check compares the negotiated price with the table price plus the table
// item's margin at the price's four decimals: a price exactly at table plus margin needs no
// justification however its double was reached; a unit of the fourth decimal above does.
TEST_F(OrdemCompraSituacaoListaTest, ClosingJustifiesANegotiatedPriceOnlyAboveTableAndMarginAtFourDecimals) {
  struct Caso {
    const char* caso;
    double tabela, margem, negociado;
    bool justifica;
  };
  // The limit in the first, third and fourth case is 14.10 + 0.20 = 14.30. 14.3001 exceeds it by
  // one unit of the fourth decimal and asks for a reason; 14.2999 and 14.30 itself do not.
  const Caso casos[] = {
      {"exactly at table plus margin", 14.10, 0.20, 14.30, false},
      // 255.00 raised 3 % in binary is 262.65000000000003: the table's 255.00 + 7.65 all the same.
      {"at table plus margin, reached in binary", 255.00, 7.65, 255.00 * 1.03, false},
      {"a unit of the fourth decimal above", 14.10, 0.20, 14.3001, true},
      {"a unit of the fourth decimal below", 14.10, 0.20, 14.2999, false},
  };
  int id = 5030;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    ++id;
    ordem(id, QStringLiteral("SITUACAO = 'FE'"));
    // The id is bound for the order, for the table item and for the row linking them, so each case
    // compares with a price item of its own.
    ParamMap p{{QStringLiteral("id"), id},
               {QStringLiteral("t"), c.tabela},
               {QStringLiteral("m"), c.margem},
               {QStringLiteral("n"), c.negociado}};
    sql(QStringLiteral("INSERT INTO KORVA_PEC.PRECO_ORIGINACAO_ITEM (ID_PRECO_ORIGINACAO_ITEM, ID_PRECO_ORIGINACAO, "
                       "ID_ESPECIE_GADO, VALOR_BASE, VALOR_MARGEM_NEGOCIACAO) VALUES (:id, 1, 1, :t, :m)"),
        &p);
    // The linking row gets a margin of 0 while the table item carries the real one. If the check
    // read the margin from here, 14.30 against 14.10 would wrongly ask for a reason.
    sql(QStringLiteral("INSERT INTO KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC (ID_PRECO_ORIGINACAO_ITEM_OC, ID_ORDEM_COMPRA_GADO, "
                       "ID_PRECO_ORIGINACAO_ITEM, VALOR_TABELA, VALOR_MARGEM_NEGOCIACAO, VALOR_NEGOCIADO) "
                       "VALUES (:id, :id, :id, :t, 0, :n)"),
        &p);
    // Keeps the automatic approval out of the way, so all four orders must end as "FE" whether or
    // not a reason was needed.
    sql("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VALIDAR_COTA_OC = 1 WHERE CODIGO_EMPRESA = 1");
    listaSobre(id);
    detalheComoAcao();
    prompts->clear();
    // The runner counts dialogs over the whole test, so each case measures the difference from
    // this point.
    const auto dialogos = runner->runs().size();
    if (c.justifica)
      runner->then([](korva::ui::Form& f) {
        auto& j = dynamic_cast<TF_OrdemCompraJustificativaPreco&>(f);
        j.MemoJustificativa->SetText(u("Lote de qualidade"));
        j.B_Sair->Click();
      });
    // True in all cases, because a reason is typed wherever one is asked for.
    EXPECT_TRUE(clica([&] { lista->fecharOrdemCompraGado(); }));
    EXPECT_EQ(runner->runs().size() - dialogos, c.justifica ? 1 : 0);
    EXPECT_EQ(daOrdem(id, "SITUACAO").toString(), QStringLiteral("FE"));
    EXPECT_EQ(daOrdem(id, "JUSTIFICATIVA_ACIMA_TABELA").toString(),
              c.justifica ? QStringLiteral("Lote de qualidade") : QString());
    EXPECT_TRUE(prompts->asked().isEmpty()) << prompts->texts().join(QLatin1Char('|')).toStdString();
    janela->Free();
  }
}

TEST_F(OrdemCompraSituacaoListaTest, EditorsMayChangeAnOrderUnderModificationWhateverItsSituation) {
  // Without the quota control no item may be added to an approved order either.
  sql("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VALIDAR_COTA_OC = 0 WHERE CODIGO_EMPRESA = 1");
  ordem(5020, QStringLiteral("SITUACAO = 'AP'"));
  listaSobre(5020);
  criaJanela();
  F_OrdemCompraDetalhe = janela;
  // The baseline: an approved order that is not under modification is refused, with a message
  // naming its situation.
  EXPECT_FALSE(lista->VerificaSituacao(false));
  ASSERT_EQ(prompts->asked().size(), 1);
  EXPECT_EQ(prompts->last().text, u("ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Aprovada!"));

  prompts->clear();
  // From here on the order carries a modification id. The list is not searched again, so the
  // following checks pass just if the method looks at the stored order and not at the row read
  // earlier.
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET ID_MODIFICA_OC = 7 WHERE ID_ORDEM_COMPRA_GADO = 5020");
  for (const char* situacao : {"AP", "CA", "AC", "RE"}) {
    sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = '%1' WHERE ID_ORDEM_COMPRA_GADO = 5020")
            .arg(QLatin1String(situacao)));
    EXPECT_TRUE(lista->VerificaSituacao(true)) << situacao;
  }
  EXPECT_TRUE(prompts->asked().isEmpty());
}

// Only the session user, with his approval right for the company, may approve from the list;
// a refusal changes nothing and creates no detail window.
TEST_F(OrdemCompraSituacaoListaTest, ApprovalNeedsTheSessionUserWithHisApprovalRight) {
  struct Caso {
    const char* caso;
    QString usuario, senha;
    bool semDireito;  // the session user's approval-permission row removed
    const char* mensagem;
  };
  // A null password stands for the session user's own and is filled in when the dialog is
  // scripted. The permission row deleted for the second case stays deleted in the third, which
  // still gets the message about the wrong password: the pair is checked before the permission.
  const Caso casos[] = {
      {"another user's valid pair", QString::fromLatin1(kOutroUsuario), senhaOutro, false,
       "Usuário sem permissão para esta operação!"},
      {"the session user without a permission row", QStringLiteral("TESTE"), QString(), true,
       "Usuário sem permissão para esta operação!"},
      {"a wrong pair", QStringLiteral("TESTE"), QStringLiteral("errada1"), false, "Usuário e Senha não conferem!"},
  };
  int id = 5030;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    ++id;
    ordem(id, QStringLiteral("SITUACAO = 'FE'"));
    if (c.semDireito) sql("DELETE FROM KORVA_PEC.PERMISSAO_APROVACAO WHERE CODIGO_EMPRESA = 1");
    listaSobre(id);
    prompts->clear();
    autentica(c.usuario, c.senha.isNull() ? senhaSessao() : c.senha);
    // A refusal by message returns normally, so true here does not mean that the order was
    // approved.
    EXPECT_TRUE(clica([&] { lista->SpeedButton4Click(lista->SpeedButton4); }));
    ASSERT_FALSE(prompts->asked().isEmpty());
    EXPECT_EQ(prompts->last().text, u(c.mensagem));
    EXPECT_EQ(prompts->last().type, MsgType::Warning);
    // No question may be asked, so the refusal has to come before "Deseja aprovar...". The missing
    // detail window confirms that the action stopped before creating one.
    for (const auto& a : prompts->asked()) EXPECT_NE(a.type, MsgType::Confirmation) << a.text.toStdString();
    EXPECT_TRUE(F_OrdemCompraDetalhe.isNull());
    EXPECT_EQ(daOrdem(id, "SITUACAO").toString(), QStringLiteral("FE"));
    EXPECT_EQ(naLinha("Situação"), QStringLiteral("FE"));
    EXPECT_TRUE(historico(id).isEmpty());
  }
}

// The demo's path: a pending order closed from the list, approved after the buyer logs in
// again, the approval undone; another cancelled with its reason, the cancellation undone.
TEST_F(OrdemCompraSituacaoListaTest, DemoOrdersCloseApproveUndoAndCancelFromTheList) {
  const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  // Orders 471 and 472 come with the test data and start as pending. The steps below build on each
  // other, so their order cannot be changed.
  listaSobre(471);
  prompts->answer(korva::ui::mrYes);
  EXPECT_TRUE(clica([&] { lista->SpeedButton1Click(lista->SpeedButton1); }));
  EXPECT_EQ(prompts->texts(), QStringList{u("Deseja fechar a ordem selecionada?")});
  EXPECT_EQ(daOrdem(471, "SITUACAO").toString(), QStringLiteral("FE"));
  EXPECT_EQ(daOrdem(471, "USUARIO_FECHAMENTO || TO_CHAR(DATA_FECHAMENTO, ' DD/MM/YYYY')").toString(),
            QStringLiteral("TESTE ") + hoje);
  EXPECT_EQ(naLinha("Situação"), QStringLiteral("FE"));
  // Once the order is closed the approval button becomes available, and the detail window used
  // during the action is gone again.
  EXPECT_TRUE(lista->SpeedButton4->isEnabled());
  EXPECT_TRUE(F_OrdemCompraDetalhe.isNull());

  // Approved: one history row. The closing stamps are then put back as an older closing.
  prompts->clear();
  // The login goes to the form runner and the question to the prompts. Both must be scripted
  // before the click, as the handler runs through them without returning here.
  autentica(QStringLiteral("TESTE"), senhaSessao());
  prompts->answer(korva::ui::mrYes);
  EXPECT_TRUE(clica([&] { lista->SpeedButton4Click(lista->SpeedButton4); }));
  EXPECT_EQ(prompts->texts(), QStringList{u("Deseja aprovar a ordem selecionada?")});
  EXPECT_EQ(daOrdem(471, "SITUACAO").toString(), QStringLiteral("AP"));
  EXPECT_EQ(naLinha("Situação"), QStringLiteral("AP"));
  EXPECT_EQ(historico(471), QStringList{QStringLiteral("AP")});
  // Gives the closing another user and a date three days back. Without this the stamps written by
  // the undo would equal those of today's closing, and the check could not tell whether they were
  // renewed.
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET DATA_FECHAMENTO = TRUNC(SYSDATE) - 3, USUARIO_FECHAMENTO = 'OUTRO' "
      "WHERE ID_ORDEM_COMPRA_GADO = 471");
  // Reads the row again, since the update above went past the list.
  listaSobre(471);

  // Undone: a "CA" row, and closed again today by the session user.
  prompts->clear();
  autentica(QStringLiteral("TESTE"), senhaSessao());
  prompts->answer(korva::ui::mrYes);
  // The same button undoes the approval when the order is approved. The history keeps its "AP" row
  // and gains a "CA" row, so nothing is removed from it.
  EXPECT_TRUE(clica([&] { lista->SpeedButton4Click(lista->SpeedButton4); }));
  EXPECT_EQ(prompts->texts(), QStringList{u("Deseja desfazer aprovação?")});
  EXPECT_EQ(daOrdem(471, "SITUACAO").toString(), QStringLiteral("FE"));
  EXPECT_EQ(historico(471), (QStringList{QStringLiteral("AP"), QStringLiteral("CA")}));
  EXPECT_EQ(daOrdem(471, "USUARIO_FECHAMENTO || TO_CHAR(DATA_FECHAMENTO, ' DD/MM/YYYY')").toString(),
            QStringLiteral("TESTE ") + hoje);

  // Cancelled with its reason, then undone: no reason stays, stored or in the row.
  listaSobre(472);
  prompts->clear();
  prompts->answer(korva::ui::mrYes);
  // The reason dialog follows the question, so it is scripted along with the answer.
  runner->then([&](korva::ui::Form& f) {
    auto& j = dynamic_cast<TF_JustificativaOrdemCompraGado&>(f);
    j.DBMemo1->setPlainText(QStringLiteral("Pecuarista desistiu da venda"));
    j.B_Sair->Click();
  });
  EXPECT_TRUE(clica([&] { lista->SpeedButton2Click(lista->SpeedButton2); }));
  EXPECT_EQ(daOrdem(472, "SITUACAO").toString(), QStringLiteral("CA"));
  EXPECT_EQ(daOrdem(472, "JUSTIFICATIVA_CANCELAMENTO").toString(), QStringLiteral("Pecuarista desistiu da venda"));
  EXPECT_EQ(naLinha("Situação"), QStringLiteral("CA"));

  prompts->clear();
  prompts->answer(korva::ui::mrYes);
  // The button that cancelled the order now undoes it and brings it back to "PE", not to a
  // situation in between. The reason must be NULL in the database and in the row, or a later
  // cancellation would start with the old text.
  EXPECT_TRUE(clica([&] { lista->SpeedButton2Click(lista->SpeedButton2); }));
  EXPECT_EQ(prompts->texts(), QStringList{u("Deseja desfazer o cancelamento?")});
  EXPECT_EQ(daOrdem(472, "SITUACAO").toString(), QStringLiteral("PE"));
  EXPECT_TRUE(korva::db::isNull(daOrdem(472, "JUSTIFICATIVA_CANCELAMENTO")));
  EXPECT_EQ(naLinha("Número Ordem Compra"), QStringLiteral("472"));
  EXPECT_TRUE(lista->MainTable->FieldByName(QStringLiteral("justificativa_cancelamento")).IsNull());
  EXPECT_TRUE(F_OrdemCompraDetalhe.isNull());
}

// The close button over the list's rules: what is refused before the question, what the
// question's answer decides, and what the closing step leaves.
TEST_F(OrdemCompraSituacaoListaTest, CloseButtonRefusesBeforeAskingAndLeavesTheClosingStepsOutcome) {
  struct Caso {
    const char* caso;
    int ordem;
    const char* preparo;  // statement run first
    int resposta;         // to "Deseja fechar a ordem selecionada?"; 0: never asked
    const char* justificativa;  // typed in the price dialog; nullptr: none shown
    const char* situacao;
    QStringList historico;
    const char* ultima;  // the last message
  };
  // Shared by the fourth case and, because the setting is not reset, by the last one. Moving the
  // rows of the table would change what the last case tests.
  const char* automatica =
      "UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VALIDAR_COTA_OC = 2, APROVACAO_PRECO_ACIMA_WF = 1 "
      "WHERE CODIGO_EMPRESA = 1";
  // In the third case the question is answered yes and the package closes the order before the
  // reason is asked for, so an empty reason leaves it as "FE". In the last case the order is
  // closed too and the message about the missing approval step comes after that, which is why it
  // stays "FE" without a history row.
  const Caso casos[] = {
      {"terms at 90 %", 473, nullptr, 0, nullptr, "PE", {}, "Percentual informado na Ordem de Compra: 90%!"},
      {"the buyer declines", 471, nullptr, korva::ui::mrNo, nullptr, "PE", {}, "Deseja fechar a ordem selecionada?"},
      {"an item above the margin left without reason", 474, nullptr, korva::ui::mrYes, "", "FE", {},
       "Atenção Informe a Justificativa da Negociação Acima da Tabela de Preços"},
      {"automatic approval within the tolerance", 471, automatica, korva::ui::mrYes, nullptr, "AP",
       {QStringLiteral("AP")}, "Deseja fechar a ordem selecionada?"},
      // Automatic approval still configured by the case before.
      {"automatic approval without the approval step", 471,
       "UPDATE KORVA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 0 WHERE CODIGO_EMPRESA = 1", korva::ui::mrYes, nullptr,
       "FE", {}, "Atenção! Está configurada Aprovar Automaticamente O.C."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    // Order 471 serves three cases, so it is put back to pending without stamps each time, and the
    // history is emptied to compare exact lists.
    sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = 'PE', DATA_FECHAMENTO = NULL, "
                       "USUARIO_FECHAMENTO = NULL WHERE ID_ORDEM_COMPRA_GADO = %1").arg(c.ordem));
    sql("DELETE FROM KORVA_PEC.HISTORICO_APROVACAO_COMPRA");
    if (c.preparo) sql(c.preparo);
    listaSobre(c.ordem);
    prompts->clear();
    if (c.resposta) prompts->answer(c.resposta);
    bool dialogo = false;
    if (c.justificativa)
      runner->then([&](korva::ui::Form& f) {
        dialogo = true;
        auto& j = dynamic_cast<TF_OrdemCompraJustificativaPreco&>(f);
        j.MemoJustificativa->SetText(u(c.justificativa));
        j.B_Sair->Click();
      });
    // The result is ignored on purpose: some refusals end in the silent abort and others return
    // normally, and this table is about messages and stored values.
    clica([&] { lista->SpeedButton1Click(lista->SpeedButton1); });
    EXPECT_EQ(dialogo, c.justificativa != nullptr);
    ASSERT_FALSE(prompts->asked().isEmpty());
    // When no answer was planned, the first message must be something other than a question. This
    // tells a refusal before the question from one after it.
    EXPECT_EQ(prompts->asked().first().type == MsgType::Confirmation, c.resposta != 0);
    EXPECT_TRUE(prompts->last().text.contains(u(c.ultima))) << prompts->last().text.toStdString();
    EXPECT_EQ(daOrdem(c.ordem, "SITUACAO").toString(), u(c.situacao));
    EXPECT_EQ(naLinha("Situação"), u(c.situacao));
    EXPECT_EQ(historico(c.ordem), c.historico);
    EXPECT_TRUE(korva::db::isNull(daOrdem(c.ordem, "JUSTIFICATIVA_ACIMA_TABELA")));
    EXPECT_TRUE(F_OrdemCompraDetalhe.isNull());
  }
}

// Once the approval is committed and posted, the row takes its stamps and the history its row
// even when the header checks would refuse the order (here: its farm is blocked).
TEST_F(OrdemCompraSituacaoListaTest, ApprovalStampsTheRowPastTheHeaderChecks) {
  // Moves the order to rancher 16 and farm 7, the blocked farm that the header checks would
  // refuse.
  ordem(5040, QStringLiteral("SITUACAO = 'FE', ID_ENTIDADE_PROPRIETARIO = 16, ID_PROPRIEDADE_RURAL = 7"));
  listaSobre(5040);
  // The same click is made twice: on the closed order it approves, and on the approved one it
  // undoes the approval, hence "AP" and then "FE".
  for (const char* situacao : {"AP", "FE"}) {
    SCOPED_TRACE(situacao);
    prompts->clear();
    autentica(QStringLiteral("TESTE"), senhaSessao());
    prompts->answer(korva::ui::mrYes);
    EXPECT_TRUE(clica([&] { lista->SpeedButton4Click(lista->SpeedButton4); }));
    // The one message is the question itself, so no header check spoke up during the stamping.
    EXPECT_EQ(prompts->asked().size(), 1) << prompts->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(daOrdem(5040, "SITUACAO").toString(), u(situacao));
    EXPECT_EQ(naLinha("Situação"), u(situacao));
  }
  EXPECT_EQ(historico(5040), (QStringList{QStringLiteral("AP"), QStringLiteral("CA")}));
}

// Undoing the closing starts the future-market answer over, stored at once (a change left in
// the cache would be dropped by the next locate).
TEST_F(OrdemCompraSituacaoListaTest, UndoingTheClosingStoresTheFutureMarketResetAtOnce) {
  struct Caso {
    const char* caso;
    int futuro, aceite;  // the order's NEGOCIACAO_MERCADO_FUTURO, the company's ACEITE_NEGOCIACAO_FUTURA
    const char* situacao;
  };
  // The reset to "P" needs both flags: the order negotiated on the future market and a company
  // that takes acceptance. With either one at 0 the seeded refusal "R" stays, together with its
  // date and reason.
  const Caso casos[] = {
      {"future market negotiated and accepted here", 1, 1, "P"},
      {"no future market on the order", 0, 1, "R"},
      {"the company takes no acceptance", 1, 0, "R"},
  };
  int id = 5050;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    ++id;
    // Every order starts with a complete refusal (situation, answer date and reason), so both
    // clearing it and leaving it alone can be seen afterwards.
    ordem(id, QStringLiteral("SITUACAO = 'FE', NEGOCIACAO_MERCADO_FUTURO = %1, SITUACAO_NEGOCIACAO_M_FUTURO = 'R', "
                             "RESPOSTA_NEGOCIACAO_M_FUTURO = TRUNC(SYSDATE), JUSTIFICA_RECUSA_NEGOCIACAO = 'Prazo'")
                  .arg(c.futuro));
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET ACEITE_NEGOCIACAO_FUTURA = %1 "
                       "WHERE CODIGO_EMPRESA = 1").arg(c.aceite));
    listaSobre(id);
    prompts->clear();
    prompts->answer(korva::ui::mrYes);
    EXPECT_TRUE(clica([&] { lista->SpeedButton1Click(lista->SpeedButton1); }));
    EXPECT_EQ(prompts->texts(), QStringList{u("Deseja desfazer o fechamento?")});
    EXPECT_EQ(daOrdem(id, "SITUACAO").toString(), QStringLiteral("PE"));
    // Another order current, and back: what the row shows is what is stored.
    lista->B_Localiza->Click();
    // Going through a new search drops what was merely cached, so the row compared below shows
    // stored values.
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), id));
    EXPECT_EQ(daOrdem(id, "SITUACAO_NEGOCIACAO_M_FUTURO").toString(), u(c.situacao));
    EXPECT_EQ(naLinha("SITUACAO_NEGOCIACAO_M_FUTURO"), u(c.situacao));
    // Compares two truth values: the answer date, and below it the reason, must be NULL exactly
    // when the situation went back to "P".
    EXPECT_EQ(korva::db::isNull(daOrdem(id, "RESPOSTA_NEGOCIACAO_M_FUTURO")), c.situacao == QLatin1String("P"));
    EXPECT_EQ(korva::db::isNull(daOrdem(id, "JUSTIFICA_RECUSA_NEGOCIACAO")), c.situacao == QLatin1String("P"));
  }
}

// A list showing only the situation an order leaves (the search's boxes, or the filter
// dialog's criteria): every write of the action lands on the order itself, which stays listed
// and current until the next search; no other order is touched.
TEST_F(OrdemCompraSituacaoListaTest, AnOrderLeavingAFilteredListKeepsEveryWriteOfItsAction) {
  const QDate hoje = QDate::currentDate();
  enum Acao { Fecha, Aprova };
  struct Caso {
    const char* caso;
    const char* de;
    Acao acao;
    bool automatica;  // closing approves at once (prices within the tolerance)
    const char* para;
    QStringList historico;
    bool carimbos;    // closing date and user of today
  };
  // Orders are inserted directly in their starting situation, so the history holds just what the
  // action adds: undoing an approval gives a single "CA" row although no "AP" row came before it.
  const Caso casos[] = {
      {"closed", "PE", Fecha, false, "FE", {}, true},
      {"closed and approved at once", "PE", Fecha, true, "AP", {QStringLiteral("AP")}, false},
      {"approved", "FE", Aprova, false, "AP", {QStringLiteral("AP")}, false},
      {"approval undone", "AP", Aprova, false, "FE", {QStringLiteral("CA")}, true},
  };
  sql("UPDATE KORVA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 1 WHERE CODIGO_EMPRESA = 1");
  int id = 5060;
  // The four actions run under both kinds of filter, as one changes the query's parameters and the
  // other its text.
  for (const bool peloFiltro : {false, true}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(testing::Message() << c.caso << (peloFiltro ? " (filter dialog)" : " (search)"));
      // Each case takes two ids: the first pair is 5062 for the order acted on and 5063 for its
      // neighbour, which starts in the same situation and must come out unchanged.
      id += 2;
      sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VALIDAR_COTA_OC = %1, "
                         "APROVACAO_PRECO_ACIMA_WF = %2 WHERE CODIGO_EMPRESA = 1")
              .arg(c.automatica ? 2 : 0)
              .arg(c.automatica ? 1 : 0));
      const QString situacao = QStringLiteral("SITUACAO = '%1'").arg(QLatin1String(c.de));
      ordem(id, situacao);
      ordem(id + 1, situacao);
      listaSobre(id);
      auto* t = lista->MainTable;
      // Closed before its text or parameters change and opened again below. The order is then
      // located anew, because reopening loses the current row.
      t->Close();
      if (peloFiltro) {
        // What the filter dialog writes at its marker.
        t->SQL().Insert(t->SQL().IndexOf(QStringLiteral("/* Clausula ORDER BY */")), QStringLiteral("WHERE "));
        // Each insert goes in front of the marker and pushes it down, so the marker is looked up
        // again and the condition lands after "WHERE".
        t->SQL().Insert(t->SQL().IndexOf(QStringLiteral("/* Clausula ORDER BY */")),
                        QStringLiteral("\"Situação\" = '%1'").arg(QLatin1String(c.de)));
      } else {
        // All six situation parameters get the same value, so the search returns that one
        // situation.
        for (int i = 1; i <= 6; ++i)
          t->ParamByName(QStringLiteral("SITUACAO%1").arg(i)).SetAsString(QLatin1String(c.de));
      }
      t->Open();
      ASSERT_TRUE(t->Locate(QStringLiteral("Número Ordem Compra"), id));
      // The neighbour's situation and closing user before the action, joined into one text to
      // compare with afterwards.
      const QString outraAntes = banco(QStringLiteral("SELECT SITUACAO || '/' || NVL(USUARIO_FECHAMENTO, '-') FROM "
                                                      "KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1")
                                           .arg(id + 1))
                                     .toString();
      prompts->clear();
      prompts->answer(korva::ui::mrYes);
      if (c.acao == Fecha) {
        EXPECT_TRUE(clica([&] { lista->SpeedButton1Click(lista->SpeedButton1); }));
      } else {
        autentica(QStringLiteral("TESTE"), senhaSessao());
        EXPECT_TRUE(clica([&] { lista->SpeedButton4Click(lista->SpeedButton4); }));
      }
      EXPECT_EQ(daOrdem(id, "SITUACAO").toString(), u(c.para));
      EXPECT_EQ(historico(id), c.historico);
      if (c.carimbos) {
        EXPECT_EQ(daOrdem(id, "DATA_FECHAMENTO").toDateTime().date(), hoje);
        EXPECT_EQ(daOrdem(id, "USUARIO_FECHAMENTO").toString(), QStringLiteral("TESTE"));
      }
      // A closing leaves the approval attachment of the company's workflow.
      if (c.acao == Fecha) {
        // Exactly one attachment is expected, also when the closing went straight on to the
        // approval.
        EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_GER.WORKFLOW_ANEXO WHERE CHAVE = %1").arg(id)).toInt(),
                  1);
      }
      // The order stays listed and current, showing what is stored.
      ASSERT_TRUE(t->Active());
      // The row no longer meets the filter, yet it must remain current with its new situation. No
      // change may be left in the cache, as it would be lost at the next search.
      EXPECT_EQ(naLinha("Número Ordem Compra"), QString::number(id));
      EXPECT_EQ(naLinha("Situação"), u(c.para));
      EXPECT_FALSE(t->UpdatesPending());
      EXPECT_EQ(banco(QStringLiteral("SELECT SITUACAO || '/' || NVL(USUARIO_FECHAMENTO, '-') FROM "
                                     "KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1")
                          .arg(id + 1))
                    .toString(),
                outraAntes);
      EXPECT_TRUE(historico(id + 1).isEmpty());
      // Also discards the changed query text and parameters. The next case gets a new list from
      // listaSobre().
      lista->Free();
    }
  }
}

// The demo walk in the three window languages, as a user goes: the search with only "Pendentes"
// checked, then close, approve, undo and cancel, first from the list, then from the detail
// window opened on the chosen order. Every write lands on that order (closing stamps, the reason
// for a price above the table, approval history, the approval attachment) and the windows stay
// on it. Pictures in artefatos/.
TEST_F(OrdemCompraSituacaoListaTest, DemoWalkClosesApprovesAndCancelsFromAFilteredListInEveryLanguage) {
  auto& idioma = korva::ui::LanguageDispatcher::main();
  // Runs at every exit of the test, including a failed ASSERT, so later tests do not inherit
  // another language.
  auto volta = qScopeGuard([&] { idioma.SetActiveLanguage(korva::ui::Portuguese); });
  // Relative to the working directory of the run. The names end in the language code, so the three
  // rounds do not overwrite each other.
  const QString pasta = QDir::current().absoluteFilePath(QStringLiteral("artefatos/passeio_ordem_compra"));
  QDir().mkpath(pasta);
  const QDate hoje = QDate::currentDate();
  auto foto = [&](QWidget* w, const QString& nome) {
    // Lets pending paint and layout events finish, so the picture shows the state after the last
    // action.
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(QStringLiteral("%1/%2.png").arg(pasta, nome))) << nome.toStdString();
  };
  // The order's approval attachment, replaced at every closing: "rows/key of the newest".
  auto anexo = [&](int id) {
    // With a single row of key 57 this gives "1/57", and without a row "0/", as MAX is NULL then
    // and joins as nothing.
    return banco(QStringLiteral("SELECT COUNT(*) || '/' || MAX(ID_WORKFLOW_ANEXO) FROM KORVA_GER.WORKFLOW_ANEXO "
                                "WHERE ID_TABELA_BASE = 8 AND CHAVE = %1")
                     .arg(id))
        .toString();
  };
  auto anexoNovo = [&](int id, const QString& antes) {
    const QString agora = anexo(id);
    // One row with another key than before: the attachment was replaced, neither kept nor added
    // to.
    EXPECT_TRUE(agora.startsWith(QStringLiteral("1/"))) << agora.toStdString();
    EXPECT_NE(agora, antes);
  };
  // The order as the user sees it chosen: its planner item clicked (twice: the detail window).
  auto escolhe = [&](int id, bool duplo = false) {
    auto* planner = lista->DBPlanner2;
    // Planner items are found by their key, the order number, and not by position, which depends
    // on what else is listed.
    int item = -1;
    for (int i = 0; i < planner->ItemCount(); ++i)
      if (planner->Item(i).ItemKey.toInt() == id) item = i;
    ASSERT_GE(item, 0) << id;
    QWidget* vp = planner->viewport();
    const QPoint em = planner->ItemRect(item).center();
    // A double click arrives as press, release, double click and release, so the item is first
    // chosen like with a single click and then opened.
    QList<QEvent::Type> tipos{QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    if (duplo) tipos << QEvent::MouseButtonDblClick << QEvent::MouseButtonRelease;
    for (const QEvent::Type tipo : tipos) {
      // The last but one argument gives the buttons still held: none on a release, the left one on
      // the others.
      QMouseEvent e(tipo, QPointF(em), QPointF(vp->mapToGlobal(em)), Qt::LeftButton,
                    tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      // sendEvent handles the event before it returns. With a double click the whole run of the
      // modal detail window therefore happens inside this call.
      QApplication::sendEvent(vp, &e);
    }
    if (duplo) return;
    // These ASSERTs leave the lambda and not the test, so a wrong selection is reported while the
    // walk goes on.
    ASSERT_TRUE(lista->OrdemSelecionada());
    ASSERT_EQ(naLinha("Número Ordem Compra"), QString::number(id));
  };
  auto naOrdem = [&](int id) {
    EXPECT_TRUE(lista->OrdemSelecionada());
    EXPECT_EQ(naLinha("Número Ordem Compra"), QString::number(id));
  };
  auto fechadaHoje = [&](int id) {
    EXPECT_EQ(daOrdem(id, "USUARIO_FECHAMENTO || TO_CHAR(DATA_FECHAMENTO, ' DD/MM/YYYY')").toString(),
              QStringLiteral("TESTE ") + hoje.toString(QStringLiteral("dd/MM/yyyy")));
  };
  auto justifica = [&](const QString& texto) {
    // The text is copied into the callback, because it runs later, when the dialog opens.
    runner->then([texto](korva::ui::Form& f) {
      auto& j = dynamic_cast<TF_JustificativaOrdemCompraGado&>(f);
      j.DBMemo1->setPlainText(texto);
      j.B_Sair->Click();
    });
  };

  // Declared outside the loop because order 471 keeps its history from one language to the next:
  // each round adds "AP", "CA" from the list and "AP", "CA" from the detail window, which makes
  // twelve rows after three languages.
  QStringList historicoEsperado;
  for (const auto& [lingua, nome] : {std::pair{korva::ui::Portuguese, "pt"}, std::pair{korva::ui::Spanish, "es"},
                                     std::pair{korva::ui::English, "en"}}) {
    SCOPED_TRACE(nome);
    const QString sufixo = QString::fromLatin1(nome);
    // Set before the windows are created, so they are built in that language.
    idioma.SetActiveLanguage(lingua);
    abreLista();
    lista->resize(1280, 720);
    lista->B_Pesquisa_Principal->Click();
    QPointer<TF_OrdemCompraPesquisa> pesquisa = F_OrdemCompraPesquisa;
    ASSERT_TRUE(pesquisa);
    // Clearing these two boxes leaves the pending orders alone in the result; the loop after the
    // search stops the test if another situation is listed.
    pesquisa->CheckBox2->SetChecked(false);
    pesquisa->CheckBox3->SetChecked(false);
    pesquisa->PageControl1->SetActivePage(pesquisa->TabSheet3);
    foto(pesquisa, QStringLiteral("pesquisa_") + sufixo);
    pesquisa->SpeedButton1->Click();
    for (const QVariant& situacao : coluna(lista->MainTable, "Situação")) ASSERT_EQ(situacao.toString(), QStringLiteral("PE"));

    // From the list: close, approve, undo both, cancel and undo.
    escolhe(471);
    // Taken before the closing, because in later rounds an attachment from the round before
    // already exists and just its key tells the new one.
    const QString anexoAntes = anexo(471);
    prompts->clear();
    prompts->answer(korva::ui::mrYes);
    EXPECT_TRUE(clica([&] { lista->SpeedButton1Click(lista->SpeedButton1); }));
    EXPECT_EQ(daOrdem(471, "SITUACAO").toString(), QStringLiteral("FE"));
    fechadaHoje(471);
    anexoNovo(471, anexoAntes);
    naOrdem(471);
    EXPECT_EQ(naLinha("Situação"), QStringLiteral("FE"));
    foto(lista, QStringLiteral("lista_fechada_") + sufixo);

    autentica(QStringLiteral("TESTE"), senhaSessao());
    prompts->answer(korva::ui::mrYes);
    EXPECT_TRUE(clica([&] { lista->SpeedButton4Click(lista->SpeedButton4); }));
    EXPECT_EQ(daOrdem(471, "SITUACAO").toString(), QStringLiteral("AP"));
    historicoEsperado << QStringLiteral("AP");
    EXPECT_EQ(historico(471), historicoEsperado);
    naOrdem(471);
    foto(lista, QStringLiteral("lista_aprovada_") + sufixo);

    autentica(QStringLiteral("TESTE"), senhaSessao());
    prompts->answer(korva::ui::mrYes);
    EXPECT_TRUE(clica([&] { lista->SpeedButton4Click(lista->SpeedButton4); }));
    EXPECT_EQ(daOrdem(471, "SITUACAO").toString(), QStringLiteral("FE"));
    historicoEsperado << QStringLiteral("CA");
    EXPECT_EQ(historico(471), historicoEsperado);
    fechadaHoje(471);
    naOrdem(471);

    prompts->answer(korva::ui::mrYes);
    // The button that closed the order undoes the closing, so 471 is pending again for the detail
    // window further down and for the next language.
    EXPECT_TRUE(clica([&] { lista->SpeedButton1Click(lista->SpeedButton1); }));
    EXPECT_EQ(daOrdem(471, "SITUACAO").toString(), QStringLiteral("PE"));
    naOrdem(471);

    // Order 474's item stands above the table's margin: its closing keeps the reason typed.
    escolhe(474);
    const QString anexo474 = anexo(474);
    prompts->answer(korva::ui::mrYes);
    runner->then([](korva::ui::Form& f) {
      auto& j = dynamic_cast<TF_OrdemCompraJustificativaPreco&>(f);
      j.MemoJustificativa->SetText(QStringLiteral("Lote de qualidade superior"));
      j.B_Sair->Click();
    });
    EXPECT_TRUE(clica([&] { lista->SpeedButton1Click(lista->SpeedButton1); }));
    EXPECT_EQ(daOrdem(474, "SITUACAO || ' ' || JUSTIFICATIVA_ACIMA_TABELA").toString(),
              QStringLiteral("FE Lote de qualidade superior"));
    fechadaHoje(474);
    anexoNovo(474, anexo474);
    naOrdem(474);
    // Undone right away so that 474 is pending, and so still found by the search, in the next
    // round.
    prompts->answer(korva::ui::mrYes);
    EXPECT_TRUE(clica([&] { lista->SpeedButton1Click(lista->SpeedButton1); }));
    EXPECT_EQ(daOrdem(474, "SITUACAO").toString(), QStringLiteral("PE"));
    naOrdem(474);

    escolhe(472);
    prompts->answer(korva::ui::mrYes);
    justifica(QStringLiteral("Pecuarista desistiu da venda"));
    EXPECT_TRUE(clica([&] { lista->SpeedButton2Click(lista->SpeedButton2); }));
    EXPECT_EQ(daOrdem(472, "SITUACAO || ' ' || JUSTIFICATIVA_CANCELAMENTO").toString(),
              QStringLiteral("CA Pecuarista desistiu da venda"));
    naOrdem(472);
    foto(lista, QStringLiteral("lista_cancelada_") + sufixo);
    prompts->answer(korva::ui::mrYes);
    EXPECT_TRUE(clica([&] { lista->SpeedButton2Click(lista->SpeedButton2); }));
    EXPECT_EQ(daOrdem(472, "SITUACAO").toString(), QStringLiteral("PE"));
    naOrdem(472);

    // From the detail window of the order opened by a double click in the same list.
    bool visto = false;
    // The callback runs while the detail window is open and scripts further dialogs from inside
    // it; the login and reason forms open on top of this one. Capturing locals by reference works
    // because the window closes before the double click returns.
    runner->then([&](korva::ui::Form& f) {
      auto& d = dynamic_cast<TF_OrdemCompraDetalhe&>(f);
      visto = true;
      // Looks at three places that could drift apart: the dataset's current row, the number shown
      // in the window, and the parameter of the items query. Called after each action, it shows
      // that the window did not move to another order.
      auto sobre471 = [&] {
        EXPECT_EQ(d.MainTable->FieldByName(QStringLiteral("Número Ordem Compra")).AsInteger(), 471);
        EXPECT_EQ(d.DBTextNumero->text(), QStringLiteral("471"));
        EXPECT_EQ(d.Q_Item_Ordem_Compra_Gado->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).AsInteger(), 471);
      };
      foto(&f, QStringLiteral("detalhe_pendente_") + sufixo);
      const QString antes = anexo(471);
      prompts->answer(korva::ui::mrYes);
      // In this window SpeedButton25 closes and undoes the closing, SpeedButton38 approves and
      // undoes the approval, and SpeedButton28 cancels and undoes the cancellation. Each pair is
      // clicked in turn, so 471 ends as pending.
      d.SpeedButton25->Click();
      EXPECT_EQ(daOrdem(471, "SITUACAO").toString(), QStringLiteral("FE"));
      fechadaHoje(471);
      anexoNovo(471, antes);
      sobre471();
      foto(&f, QStringLiteral("detalhe_fechada_") + sufixo);

      autentica(QStringLiteral("TESTE"), senhaSessao());
      prompts->answer(korva::ui::mrYes);
      d.SpeedButton38->Click();
      EXPECT_EQ(daOrdem(471, "SITUACAO").toString(), QStringLiteral("AP"));
      historicoEsperado << QStringLiteral("AP");
      EXPECT_EQ(historico(471), historicoEsperado);
      sobre471();
      foto(&f, QStringLiteral("detalhe_aprovada_") + sufixo);

      autentica(QStringLiteral("TESTE"), senhaSessao());
      prompts->answer(korva::ui::mrYes);
      d.SpeedButton38->Click();
      EXPECT_EQ(daOrdem(471, "SITUACAO").toString(), QStringLiteral("FE"));
      historicoEsperado << QStringLiteral("CA");
      EXPECT_EQ(historico(471), historicoEsperado);
      fechadaHoje(471);
      sobre471();

      prompts->answer(korva::ui::mrYes);
      d.SpeedButton25->Click();
      EXPECT_EQ(daOrdem(471, "SITUACAO").toString(), QStringLiteral("PE"));
      sobre471();

      prompts->answer(korva::ui::mrYes);
      justifica(QStringLiteral("Frete indisponível"));
      d.SpeedButton28->Click();
      EXPECT_EQ(daOrdem(471, "SITUACAO || ' ' || JUSTIFICATIVA_CANCELAMENTO").toString(),
                QString::fromUtf8("CA Frete indisponível"));
      sobre471();
      foto(&f, QStringLiteral("detalhe_cancelada_") + sufixo);
      prompts->answer(korva::ui::mrYes);
      d.SpeedButton28->Click();
      EXPECT_EQ(daOrdem(471, "SITUACAO").toString(), QStringLiteral("PE"));
      sobre471();
      d.B_Sair->Click();
    });
    escolhe(471, true);
    // The checks inside the callback count for nothing if the window did not open, so this makes
    // sure that it ran.
    EXPECT_TRUE(visto);
    naOrdem(471);
    EXPECT_TRUE(F_OrdemCompraDetalhe.isNull());
    // Nothing was written on the other orders of the list.
    EXPECT_EQ(banco("SELECT COUNT(*) FROM KORVA_PEC.HISTORICO_APROVACAO_COMPRA WHERE ID_ORDEM_COMPRA_GADO <> 471").toInt(),
              0);
    // The next language starts with a new list, which also drops the search made in this round.
    lista->Free();
  }
}

}  // namespace
