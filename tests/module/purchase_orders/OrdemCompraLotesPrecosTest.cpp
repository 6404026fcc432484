// The lots page at work on an order of the list: the lot switch and the buttons it enables, the
// price edit mode after logging in again with its column rules, the recalculations of a row, the
// checks before a price row is stored, the live-weight negotiation and the schedule's guard.
#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QKeyEvent>
#include <QSet>
#include <QTableView>
#include <functional>

#include "fixtures/TestDatabase.h"
#include "module/core/Rotinas.h"
#include "module/framework/AcaoPendente.h"
#include "module/framework/C_Login.h"
#include "module/integrations/WebhookFixture.h"
#include "module/purchase_order_dialogs/U_GeraPesagemCarcaca.h"
#include "module/purchase_order_dialogs/U_OrdemCompraAlteraEscalaAbate.h"
#include "module/purchase_order_dialogs/U_ReclassificacaoPesagens.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Session.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

using framework::HabilitadoPelaRegra;
using korva::db::DataSetState;
using korva::db::Query;
using korva::ui::Form;
using korva::ui::MsgType;

// Field names and messages here hold accents, so their literals are read as UTF-8; a Latin-1
// reading would turn "Número" into other characters, and lookups and text comparisons would fail.
QString u(const char* s) { return QString::fromUtf8(s); }

// Base of the tests below: it seeds one order whose figures they rely on and gives them helpers
// that change rows in the database and make the window read them again. A change made only through
// sql() stays unseen by a dataset already open, so tests pair it with ordem(), lotes() or
// reabre(). The expected numbers derive from the seed, so changing a seeded weight or price means
// recalculating them.
class OrdemCompraLotesPrecosTest : public OrdemCompraDetalheFixture {
protected:
  // Rows go in from parent to child: order, items, lot, reception, pen, prices, carcasses. The
  // window opens only after them, so that its first reading finds the seed.
  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    // The log-in dialog connects to the session's server.
    korva::test::WebhookFixture::linhasDoHospedeiro(db);
    Sync();
    sql("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;");
    // Order 1 of line 1, slaughtered today by dead weight; lot 11 of ten heads, its slaughter
    // closed; carcass rows 101 (6 heads) and 102 (4 heads), live rows 103 and 104.
    sql("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, DATA_ABATE, "
        "DATA_COMPRA, SITUACAO, CODIGO_INDICE, ID_ENTIDADE_PROPRIETARIO, ID_ENTIDADE_ACESSOR, ID_PROPRIEDADE_RURAL, "
        "CABECA, PESO_MORTO, FUNRURAL_LIVRE, TIPO_FRETE, CODIGO_FUNCIONARIO, ID_DESTINO_ABATE) "
        "VALUES (1, 1, 1, TRUNC(SYSDATE), TRUNC(SYSDATE), 'RE', 1, 10, 20, 1, 10, 1, 0, 'C', 1, 1)");
    // The two items add up to the order's ten heads, 6 + 4. Species 1 is negotiated at 300 and
    // species 2 at 280, and these are the prices that the invoice-species test expects to be
    // brought in. Both start in situation O.
    sql("INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
        "ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, SITUACAO) VALUES (1, 1, 1, 6, 16, 300, 'O')");
    sql("INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
        "ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, SITUACAO) VALUES (2, 1, 2, 4, 16, 280, 'O')");
    // The farm weight of 5000 and the negotiated yield of 52 are the values that the negotiation
    // test types again to show that an unchanged edit is dropped.
    sql("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, NUMERO_LOTE, SEQUENCIA, DATA, "
        "DATA_ENCERRAMENTO, HABILITADO_UE, PESO_FAZENDA, RENDIMENTO_NEGOCIADO) "
        "VALUES (11, 1, 7, 1, TRUNC(SYSDATE), TRUNC(SYSDATE), 1, 5000, 52)");
    sql("INSERT INTO KORVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL, "
        "ID_ENTIDADE_PROPRIETARIO) VALUES (1, 1, 1, 10)");
    sql("INSERT INTO KORVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO, "
        "QUANTIDADE) VALUES (1, 1, 1, 10)");
    sql("INSERT INTO KORVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, "
        "NUMERO_CURRAL, QUANTIDADE) VALUES (1, 11, 1, 'C01', 10)");
    // Price 20 stands against an original of 19.5, so the rows begin above the calculated price.
    // The M pair weighs 2500 in all and the V pair 4000, each pair covering the same ten heads.
    preco(101, 'M', 6, 1500, 20, 19.5);
    preco(102, 'M', 4, 1000, 20, 19.5);
    preco(103, 'V', 6, 2400, 10, 10);
    preco(104, 'V', 4, 1600, 10, 10);
    // Three carcasses of row 101's class, newest last.
    int id = 1;
    // One argument fills both %2 places, so each carcass gets two equal halves: 250 is stored as
    // 125 and 125. The ids rise with the weight, which makes 270 the newest and 780 the sum that
    // the yield figures use.
    for (double peso : {250.0, 260.0, 270.0})
      sql(QStringLiteral("INSERT INTO KORVA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO, "
                         "ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, PESO1, PESO2) "
                         "VALUES (%1, 11, 1, 1, 1, 1, %2, %2)")
              .arg(id++)
              .arg(peso / 2));
    // Nothing of the day's allowance or the justification unless a test asks.
    sql("UPDATE KORVA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = 0 WHERE CODIGO_EMPRESA = 1");
    // The switches that single tests turn on start at zero. Unit K prices a row as weight times
    // price; with unit A the same product is divided by 15.
    parametros("CONTROLE_DESCONTO = 0, VALIDAR_COTA_OC = 0, UTILIZA_LIBERACAO_PRECO = 0, UTILIZA_CONTRATO_MP = 0, "
               "SEGMENTAR_ACERTO_VIVO_DESTINO = 0, UNIDADE_COMPRA = 'K'",
               false);
    // The queries opened next belong to this window, so it has to exist first. The employee row is
    // looked up by the session's user name, and the right to change prices is read from it.
    janelaSobre(1);
    abre(janela->Q_Parametros, "CODIGO_EMPRESA", 1);
    abre(janela->Q_Funcionario, "USERNAME", QString::fromLatin1(korva::test::TestDatabase::kUser));
    // Order 1 goes by dead weight, so its live-weight page is hidden. ordem() decides this again
    // whenever it changes the order.
    janela->PageControlPrecosLote->SetTabVisible(janela->TabSheetPesoVivo, false);
  }

  // Inserts one price row of lot 11. The weight fills both the gross and the net column, and the
  // settled heads are left out of the insert. Class, typification, quality and species are all 1,
  // the same as the seeded carcasses, so the net-weight calculation can find them.
  void preco(int id, char tipo, double cabecas, double peso, double unitario, double original) {
    sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, "
                       "ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, ID_ESPECIE_GADO, QUANTIDADE, "
                       "PESO, PESO_LIQUIDO, VALOR_UNITARIO, VALOR_UNITARIO_ORIGINAL, PERCENTUAL_APROVEITAMENTO, "
                       "ID_ESPECIE_GADO_NOTA, ESPECIE_PAUTA) "
                       "VALUES (%1, 11, '%2', 1, 1, 1, 1, %3, %4, %4, %5, %6, 50, 1, 1)")
            .arg(id)
            .arg(QLatin1Char(tipo))
            .arg(cabecas)
            .arg(peso)
            .arg(unitario)
            .arg(original));
  }
  // The order row changed in the database and read again by the list.
  void ordem(const char* valores) {
    // The text goes into the statement as a ready SET list, so a caller may pass several
    // assignments separated by commas.
    sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET %1 WHERE ID_ORDEM_COMPRA_GADO = 1").arg(QLatin1String(valores)));
    // The list holds the row as it was last read; running the search again brings the change in,
    // and what the window shows of the order follows from it.
    lista->B_Localiza->Click();
    // A fatal assertion leaves only the function it stands in, so the calling test goes on after a
    // failure here. It also requires the helper to return void.
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), 1));
    janela->PageControlPrecosLote->SetTabVisible(janela->TabSheetPesoVivo,
                                                 lista->MainTable->FieldByName(u("Peso Morto")).AsInteger() == 0);
  }
  // The lots of the order: the first one becomes current and its prices open.
  void lotes() { abre(janela->Q_LoteAbate, "ID_ORDEM_COMPRA", 1); }
  // One dataset serves both weight pages; which rows it holds, 101 and 102 or 103 and 104, depends
  // on the page in use.
  Query* precos() { return janela->Q_LoteAbatePreco; }

  // Queues the answer to the next modal form, so it must be called before the click that opens the
  // log-in. The texts are captured by copy because the function runs later, when the arguments may
  // be gone.
  void login(const QString& usuario, const QString& senha) {
    runner->then([=](Form& f) {
      auto& l = static_cast<TCF_Login&>(f);
      l.Edit1->SetText(usuario);
      l.Edit2->SetText(senha);
      l.B_Ok->Click();
      // A refused log-in leaves the dialog open; cancelling it then ends the modal run instead of
      // leaving the test waiting.
      if (!f.ModalEnded()) l.B_Cancel->Click();
    });
  }
  void loginSessao() { login(QString::fromLatin1(korva::test::TestDatabase::kUser), db.connectParams().password); }
  // Edit mode through the button, logged in as the session user.
  void modoEdicao() {
    // The answer is queued first: the button's handler opens the log-in and returns only once that
    // is closed.
    loginSessao();
    janela->SpeedButton1Click(janela->SpeedButton1);
  }

  // The price columns that can be typed in now.
  QSet<QString> editaveis() {
    // Besides collecting the names, this checks in each column that read-only and focusable are
    // opposites, so that the cursor cannot stop in a cell that refuses typing.
    korva::ui::GridView* g = janela->cxGrid1DBBandedTableView1;
    QSet<QString> s;
    for (int i = 0; i < g->ColumnCount(); ++i) {
      const korva::ui::GridColumn& c = g->Column(i);
      EXPECT_EQ(c.ReadOnly, !c.Focusable) << c.FieldName.toStdString();
      if (!c.ReadOnly) s << c.FieldName;
    }
    return s;
  }
  // A post as a click runs it: a refusal ends silently.
  bool posta() {
    // Only Abort counts as a refusal; another exception passes through and fails the test. After
    // false the row may still be in edit, as with too many heads, or back in browse, as with a lot
    // released for billing, so the caller decides whether to cancel.
    try {
      precos()->Post();
      return true;
    } catch (const korva::Abort&) {
      return false;
    }
  }
  // Reads the table instead of the dataset, which is how the tests tell a stored value from one
  // that is only typed. The column name is put into the SQL as it stands.
  QVariant armazenado(const char* coluna, int id) {
    return banco(QStringLiteral("SELECT %1 FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE_PRECO = %2")
                     .arg(QLatin1String(coluna))
                     .arg(id));
  }
  // Lowest and highest situation side by side: OO or AA means that both items agree, while AO
  // would mean that only one was marked.
  QString situacaoItens() {
    return banco("SELECT MIN(SITUACAO) || MAX(SITUACAO) FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 1")
        .toString();
  }
};

// --- the lot's prices as read

TEST_F(OrdemCompraLotesPrecosTest, ContractPriceByValueAndSharesOfANothingWorthLot) {
  // Base 280 + a term adjustment of 10.00; bonus 1.50 by value, enabling bonus 2 % of the base.
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET ID_CONTRATO_MP = 5, VALOR_BASE_MACHO = 280, "
      "PERCENTUAL_ACRESCIMO_FUNRURAL = NULL, AJUSTE_MACHO_PRAZO = 10, TIPO_AJUSTE_MACHO_PRAZO = 'V' "
      "WHERE ID_ORDEM_COMPRA_GADO = 1");
  // With no WHERE clause this reaches all four price rows. The unit price of 0 makes the row
  // totals zero, which sets up the share checks below.
  sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET VALOR_BONUS_DESCONTO = 1.5, TIPO_VALOR = 'V', ACRESCIMO_HABILITACAO = 2, "
      "TP_ACRESCIMO_HABILITACAO = 'P', VALOR_UNITARIO = 0");
  // The contract is already in the table; writing it again through ordem() makes the list read it.
  ordem("ID_CONTRATO_MP = 5");
  lotes();
  EXPECT_DOUBLE_EQ(numero(precos(), "VALOR_BASE"), 290);
  // 290 of base, plus 1.50 of bonus, plus 2 % of 290, which is 5.80, gives 297.30. The percentage
  // is taken on the adjusted base of 290, not on 280.
  EXPECT_DOUBLE_EQ(numero(precos(), "VALOR_NEGOCIADO"), 297.3);
  EXPECT_EQ(numero(precos(), "DESCONTO_CLASSIFICACAO"), 0);
  // Rows worth nothing: no share to divide.
  EXPECT_EQ(numero(precos(), "TOTAL_GERAL"), 0);
  // A share divides by the total; with a total of zero it has to come out as 0 instead of an error
  // or an empty value.
  EXPECT_EQ(numero(precos(), "PERCENTUAL_ESPECIE"), 0);
  EXPECT_EQ(numero(precos(), "PERCENTUAL_TOTAL"), 0);

  // With a contract the contract's columns show and the row bonus hides.
  janela->ExibeColunasContrato();
  korva::ui::GridView* g = janela->cxGrid1DBBandedTableView1;
  EXPECT_TRUE(g->Column(janela->cxGrid1DBBandedTableView1VALOR_BASE).Visible);
  EXPECT_TRUE(g->Column(janela->cxGrid1DBBandedTableView1UNIDADE_ACRESCIMO_HABILITACAO).Visible);
  EXPECT_FALSE(g->Column(janela->cxGrid1DBBandedTableView1VALOR_BONUS).Visible);
  // Taking the contract away shows that the columns switch in both directions.
  // ExibeColunasContrato has to run again, as it works on the order the list now holds.
  ordem("ID_CONTRATO_MP = NULL");
  janela->ExibeColunasContrato();
  EXPECT_FALSE(g->Column(janela->cxGrid1DBBandedTableView1VALOR_BASE).Visible);
  EXPECT_TRUE(g->Column(janela->cxGrid1DBBandedTableView1UNIDADE_BONUS).Visible);
}

// --- lot switch and the buttons it enables

TEST_F(OrdemCompraLotesPrecosTest, TheLotSwitchEnablesPricesAndTheBillingReleaseByTheLotsState) {
  // Each case is one state of the lot with the buttons expected from it. The price button needs a
  // closed slaughter and no release; the billing button also serves a released lot, to undo the
  // release, unless a settlement exists.
  const struct {
    const char* caso;
    const char* lote;   // the lot's state
    bool acerto;        // a settlement of the lot, not cancelled
    bool encerrado;     // in a closed settlement
    // The last flag tells what the billing button will do next, not the lot's state: true goes
    // with the tooltip that offers the release, false with the one that undoes it. It is compared
    // only where the button is enabled.
    bool precos, libera, liberado;
  } casos[] = {
      {"slaughter open", "DATA_ENCERRAMENTO = NULL", false, false, false, false, false},
      {"closed, not released", "DATA_LIBERACAO_FAT = NULL", false, false, true, true, true},
      {"released by the workflow", "DATA_LIBERACAO_FAT_WF = SYSDATE", false, false, false, true, false},
      {"released with a settlement", "DATA_LIBERACAO_FAT = SYSDATE", true, false, false, false, false},
      {"in a closed settlement", "DATA_LIBERACAO_FAT = NULL", true, true, false, false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The cases share one database, so each starts by undoing the dates and settlements of the one
    // before. The link rows go before the settlement they point to.
    sql("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_ENCERRAMENTO = TRUNC(SYSDATE), DATA_LIBERACAO_FAT = NULL, "
        "DATA_LIBERACAO_FAT_WF = NULL WHERE ID_LOTE_ABATE = 11");
    sql(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE SET %1 WHERE ID_LOTE_ABATE = 11").arg(QLatin1String(c.lote)));
    sql("DELETE FROM KORVA_PEC.ACERTO_LOTE");
    sql("DELETE FROM KORVA_PEC.ACERTO WHERE ID_ACERTO = 11");
    if (c.acerto) {
      sql(QStringLiteral("INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, ENCERRADO, CANCELADO) "
                         "VALUES (11, 1, %1, 0)")
              .arg(c.encerrado ? 1 : 0));
      sql("INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (11, 11)");
    }
    // The flag starts at the opposite of the expected value, so the check passes only if the lot
    // switch really sets it.
    janela->liberado_faturamento = !c.liberado;
    lotes();
    EXPECT_EQ(HabilitadoPelaRegra(janela->SpeedButton1), c.precos);
    EXPECT_EQ(HabilitadoPelaRegra(janela->b_LiberaFaturamento), c.libera);
    if (c.libera) {
      EXPECT_EQ(janela->liberado_faturamento, c.liberado);
      EXPECT_EQ(janela->b_LiberaFaturamento->toolTip(),
                c.liberado ? u("Libera Ordem de Compra para o Faturamento.")
                           : u("Desfaz Liberação da Ordem de Compra para o Faturamento."));
    }
    // This button depends on the closed settlement alone: an open slaughter or a release leaves it
    // enabled.
    EXPECT_EQ(HabilitadoPelaRegra(janela->SpeedButton2), !c.encerrado);
    EXPECT_TRUE(HabilitadoPelaRegra(janela->SpeedButton3));
    // The rule's answer and the widget's own state are compared separately, so a rule that is
    // decided but not applied to the button would show.
    EXPECT_EQ(janela->b_LiberaFaturamento->isEnabled(), c.libera);
    // Only the M rows come back although the lot also has rows 103 and 104: the dead-weight page
    // filters by weight type.
    EXPECT_EQ(coluna(precos(), "ID_LOTE_ABATE_PRECO"), (QList<QVariant>{101.0, 102.0}));
    // Ten heads, not the twenty that adding the live rows would give. This is the ceiling against
    // which settled heads are checked later.
    EXPECT_EQ(janela->quantidade_inicial, 10);
    EXPECT_TRUE(janela->Q_TotalLAPreco->Active());
  }

  // A live-weight order may change prices before the slaughter closes.
  sql("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_ENCERRAMENTO = NULL, DATA_LIBERACAO_FAT = NULL WHERE ID_LOTE_ABATE = 11");
  sql("DELETE FROM KORVA_PEC.ACERTO_LOTE");
  // The slaughter is open again, as in the first case, where the price button was off. Only the
  // order's weight type differs, so that alone explains the other result.
  ordem("PESO_MORTO = 0");
  lotes();
  EXPECT_TRUE(HabilitadoPelaRegra(janela->SpeedButton1));

  // No lot: nothing to price, release or weigh.
  sql("DELETE FROM KORVA_PEC.LOTE_ABATE_CURRAL");
  // Pens, prices and carcasses go before the lot because they refer to it.
  sql("DELETE FROM KORVA_PEC.LOTE_ABATE_PRECO");
  sql("DELETE FROM KORVA_PEC.CARCACA_PESAGEM");
  sql("DELETE FROM KORVA_PEC.LOTE_ABATE");
  lotes();
  // The buttons are of different classes, and a braced list needs one common type, hence the casts
  // to QObject.
  for (QObject* b : {static_cast<QObject*>(janela->SpeedButton1), static_cast<QObject*>(janela->SpeedButton2),
                     static_cast<QObject*>(janela->SpeedButton3), static_cast<QObject*>(janela->SpeedButton4),
                     static_cast<QObject*>(janela->b_LiberaFaturamento)})
    EXPECT_FALSE(HabilitadoPelaRegra(b)) << b->objectName().toStdString();
  EXPECT_TRUE(precos()->IsEmpty());
}

// The allowance parameter decides whether a cancellation button shows at all, the lot's situation
// decides which one, and the heads decide whether it may be used. An active lot with ten heads
// shows the cancel button disabled; with none it is enabled.
TEST_F(OrdemCompraLotesPrecosTest, LotCancellationButtonsFollowTheAllowanceTheHeadsAndTheLotsSituation) {
  // With the control off both buttons are hidden, so the last flag of that case is not compared.
  const struct {
    const char* caso;
    int alcada;
    const char* situacao;
    bool semCabecas;
    bool cancela, retorna, habilitados;
  } casos[] = {
      {"no allowance control", 0, "A", true, false, false, true},
      {"active lot with heads", 1, "A", false, true, false, false},
      {"active lot, empty", 1, "A", true, true, false, true},
      {"cancelled lot, empty", 1, "C", true, false, true, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = %1 WHERE CODIGO_EMPRESA = 1").arg(c.alcada));
    // The parameter row is already open in the window and would keep its former value; lotes()
    // reads only the lots.
    reabre(janela->Q_Parametros);
    sql(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE SET SITUACAO = '%1' WHERE ID_LOTE_ABATE = 11")
            .arg(QLatin1String(c.situacao)));
    // Heads are kept both in the pens and in the price rows, so the two change together and a case
    // has no half-empty lot.
    sql(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE_CURRAL SET QUANTIDADE = %1").arg(c.semCabecas ? 0 : 10));
    sql(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET QUANTIDADE = %1").arg(c.semCabecas ? 0 : 6));
    lotes();
    // isHidden() reports the widget's own flag. isVisible() would also be false whenever a parent
    // is not on screen, and would then say nothing about the rule.
    EXPECT_EQ(!janela->btnCancelaLote->isHidden(), c.cancela);
    EXPECT_EQ(!janela->btnRetornaLote->isHidden(), c.retorna);
    if (c.alcada == 1) {
      EXPECT_EQ(HabilitadoPelaRegra(janela->btnCancelaLote), c.habilitados);
      EXPECT_EQ(HabilitadoPelaRegra(janela->btnRetornaLote), c.habilitados);
    }
    if (c.alcada == 1) {
      EXPECT_EQ(janela->btnCancelaLote->isEnabled(), c.habilitados);
    }
  }
}

TEST_F(OrdemCompraLotesPrecosTest, GridsDrawCancelledLotsAndRefusedPricesInRedAndNeitherGridInserts) {
  // The lot list has a single row, which is therefore the current one, and it is still expected in
  // red; the white-on-dark highlight tested below is for the price grid.
  sql("UPDATE KORVA_PEC.LOTE_ABATE SET SITUACAO = 'C' WHERE ID_LOTE_ABATE = 11");
  sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET SITUACAO_APROVACAO = 'R' WHERE ID_LOTE_ABATE_PRECO = 102");
  lotes();
  EXPECT_EQ(janela->cxGrid2DBTableView1->CellStyleAt(0, janela->cxGrid2DBTableView1NUMERO_LOTE).FontColor,
            QColor(Qt::red));
  korva::ui::GridView* g = janela->cxGrid1DBBandedTableView1;
  const int c = janela->cxGrid1DBBandedTableView1ESPECIEPESAGEM;
  // Row 1 is price 102, the refused one. Row 0 is price 101, current since the lot was opened.
  EXPECT_EQ(g->CellStyleAt(1, c).FontColor, QColor(Qt::red));
  // The current row stands out whatever its situation.
  EXPECT_EQ(g->CellStyleAt(0, c).FontColor, QColor(Qt::white));
  EXPECT_EQ(g->CellStyleAt(0, c).Background, QColor(0x0A, 0x24, 0x6A));

  for (Query* q : {janela->Q_LoteAbate, precos()}) {
    const int linhas = q->RecordCount();
    // The refusal has to leave nothing behind: an append that stopped halfway would leave the
    // dataset in insert state or with an extra blank row.
    EXPECT_THROW(q->Append(), korva::Abort) << q->Name().toStdString();
    EXPECT_EQ(q->State(), DataSetState::Browse);
    EXPECT_EQ(q->RecordCount(), linhas);
  }
}

// A live-weight order shows both price pages, so one order is enough to go from one to the other.
// Each change must filter the rows and swap the columns, and coming back must restore what the
// first change hid.
TEST_F(OrdemCompraLotesPrecosTest, EachPricePageShowsItsWeightTypesRowsAndColumns) {
  ordem("PESO_MORTO = 0");
  lotes();
  korva::ui::GridView* g = janela->cxGrid1DBBandedTableView1;
  // These columns describe a carcass, so they are hidden on the live page, where the weight
  // discount takes their turn.
  const int carcaca[] = {janela->cxGrid1DBBandedTableView1CLASSIFICACAO, janela->cxGrid1DBBandedTableView1DESCRICAO,
                         janela->cxGrid1DBBandedTableView1RASTREADO, janela->cxGrid1DBBandedTableView1VALOR_BONUS};
  janela->PageControlPrecosLote->SetActivePage(janela->TabSheetPesoVivo);
  // The change handler is called by hand, so the test does not depend on whether setting the page
  // in code fires it.
  janela->PageControlPrecosLoteChange(janela->PageControlPrecosLote);
  EXPECT_EQ(coluna(precos(), "ID_LOTE_ABATE_PRECO"), (QList<QVariant>{103.0, 104.0}));
  for (int c : carcaca) EXPECT_FALSE(g->Column(c).Visible) << c;
  EXPECT_TRUE(g->Column(janela->cxGrid1DBBandedTableView1DESCONTO_PESO).Visible);

  janela->PageControlPrecosLote->SetActivePage(janela->TabSheetPesoMorto);
  janela->PageControlPrecosLoteChange(janela->PageControlPrecosLote);
  EXPECT_EQ(coluna(precos(), "ID_LOTE_ABATE_PRECO"), (QList<QVariant>{101.0, 102.0}));
  for (int c : carcaca) EXPECT_TRUE(g->Column(c).Visible) << c;
  EXPECT_FALSE(g->Column(janela->cxGrid1DBBandedTableView1DESCONTO_PESO).Visible);
  // Ages show only where the company settles by age.
  EXPECT_FALSE(g->Column(janela->cxGrid1DBBandedTableView1DESC_IDADE).Visible);
  parametros("ACERTO_POR_IDADE_ANIMAL = 1");
  // The handler runs again on the same page: column visibility is worked out there, so a changed
  // parameter shows only after it.
  janela->PageControlPrecosLoteChange(janela->PageControlPrecosLote);
  EXPECT_TRUE(g->Column(janela->cxGrid1DBBandedTableView1DESC_IDADE).Visible);
}

// --- edit mode

TEST_F(OrdemCompraLotesPrecosTest, EditModeNeedsTheSessionUsersOwnLogin) {
  lotes();
  // The second account is real and its password is right. The refusal below is thus about who logs
  // in, not about a failed connection.
  korva::db::admin::createUser(db.location(), u("COMPRADOR"), u("gado7boi"),
                               korva::test::TestDatabase::kPasswordIterations);
  login(u("COMPRADOR"), u("gado7boi"));
  janela->SpeedButton1Click(janela->SpeedButton1);
  EXPECT_EQ(runner->runs().last().name, u("F_LoginOrdemCompra"));
  EXPECT_EQ(prompts->last().text, u("Usuário sem permissão para esta operação!"));
  EXPECT_EQ(prompts->last().type, MsgType::Warning);
  EXPECT_FALSE(janela->login_alteracao_LoteAbatePreco);
  EXPECT_NE(precos()->State(), DataSetState::Edit);

  // A cancelled login leaves the mode off without a word.
  prompts->clear();
  // Here the dialog is answered with a result alone, without filling in its fields.
  runner->thenResult(korva::ui::mrCancel);
  janela->SpeedButton1Click(janela->SpeedButton1);
  EXPECT_TRUE(prompts->texts().isEmpty());
  EXPECT_FALSE(janela->login_alteracao_LoteAbatePreco);

  // The same button with the session user's own log-in turns the mode on, and the row goes into
  // edit at once.
  modoEdicao();
  EXPECT_TRUE(janela->login_alteracao_LoteAbatePreco);
  EXPECT_TRUE(janela->permite_alterar_precos_lote);
  EXPECT_EQ(precos()->State(), DataSetState::Edit);

  // The right is read for the session user by name, never as a pattern.
  sql("UPDATE KORVA_RH.FUNCIONARIO SET USERNAME = 'TESTE_' WHERE CODIGO_FUNCIONARIO = 2");
  // Both names are bait for a pattern search: read with LIKE, TE_TE would match TEXTE, since the
  // underscore stands for one character, and TESTE% would match TESTE_. An exact comparison finds
  // neither.
  sql("UPDATE KORVA_RH.FUNCIONARIO SET USERNAME = 'TEXTE' WHERE CODIGO_FUNCIONARIO = 3");
  for (const char* nome : {"TE_TE", "TESTE%"}) {
    abre(janela->Q_Funcionario, "USERNAME", QString::fromLatin1(nome));
    EXPECT_TRUE(janela->Q_Funcionario->IsEmpty()) << nome;
  }
}

// Two moments are compared because their rules differ: the row on which the mode is entered, and
// the next row reached while the mode stays on. With quota control on a dead-weight order, for
// example, the unit price is closed at first and opens on the second row.
TEST_F(OrdemCompraLotesPrecosTest, ColumnRulesOnEnteringEditModeAndOnLaterRows) {
  const QString pauta = u("ESPECIE_PAUTA"), nota = u("ID_ESPECIE_GADO_NOTA"), desc = u("DESCONTO EFETUADO"),
                qtdAcerto = u("QUANTIDADE_ACERTO"), funrural = u("VALOR_DESCONTO_FUNRURAL"), unit = u("VALOR_UNITARIO"),
                clas = u("CLASSIFICACAO"), tipif = u("TIPIFICACAO"), qualid = u("DESCRICAO"), qtde = u("QUANTIDADE"),
                peso = u("PESO");
  using Nomes = QSet<QString>;
  // These three columns stay open in all the cases, even without the right to change prices and on
  // condemned rows.
  const Nomes sempre{pauta, nota, funrural};
  const struct {
    const char* caso;
    int pesoMorto;
    const char* parametros;
    int permissao;  // the session user's right to change lot prices
    bool condenado, pir;
    QSet<QString> entrando, depois;
  } casos[] = {
      {"dead weight", 1, "", 1, false, false, sempre + Nomes{desc, qtdAcerto, unit}, sempre + Nomes{desc, qtdAcerto, unit}},
      {"dead weight, quota: the price opens only on a later row", 1, "VALIDAR_COTA_OC = 1", 1, false, false,
       sempre + Nomes{desc, qtdAcerto}, sempre + Nomes{desc, qtdAcerto, unit}},
      {"dead weight, discount controlled", 1, "CONTROLE_DESCONTO = 1", 1, false, false, sempre + Nomes{qtdAcerto},
       sempre + Nomes{qtdAcerto}},
      {"dead weight, no right", 1, "", 0, false, false, sempre + Nomes{desc, qtdAcerto}, sempre + Nomes{desc, qtdAcerto}},
      {"live weight", 0, "", 1, false, false, sempre + Nomes{desc, qtdAcerto, unit, clas, tipif, qualid, qtde, peso},
       sempre + Nomes{desc, qtdAcerto, unit, clas, tipif, qualid, qtde, peso}},
      {"live weight, weighed at reception", 0, "", 1, false, true,
       sempre + Nomes{desc, qtdAcerto, unit, clas, tipif, qualid, qtde}, sempre + Nomes{desc, qtdAcerto, unit, clas, tipif, qualid}},
      {"live weight, condemned rows", 0, "", 1, true, false, sempre + Nomes{unit, peso}, sempre + Nomes{unit, peso}},
      {"live weight, quota", 0, "VALIDAR_COTA_OC = 1", 1, false, false,
       sempre + Nomes{desc, qtdAcerto, clas, tipif, qualid, qtde, peso}, sempre + Nomes{desc, qtdAcerto, clas, tipif, qualid, qtde, peso}},
      {"live weight, quota by tolerance", 0, "VALIDAR_COTA_OC = 2", 1, false, false,
       sempre + Nomes{desc, qtdAcerto, unit, clas, tipif, qualid, qtde, peso},
       sempre + Nomes{desc, qtdAcerto, clas, tipif, qualid, qtde, peso}},
      {"live weight by destination", 0, "SEGMENTAR_ACERTO_VIVO_DESTINO = 1", 1, false, false,
       sempre + Nomes{desc, qtdAcerto, unit, clas, qualid}, sempre + Nomes{desc, qtdAcerto, unit, clas, qualid}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The switches go back to zero before the case's own setting, or the quota of one case would
    // carry over into the next.
    parametros("CONTROLE_DESCONTO = 0, VALIDAR_COTA_OC = 0, SEGMENTAR_ACERTO_VIVO_DESTINO = 0");
    if (*c.parametros) parametros(c.parametros);
    sql(QStringLiteral("UPDATE KORVA_RH.FUNCIONARIO SET PERMITE_ALTERAR_PRECOS_LOTE = %1 WHERE CODIGO_FUNCIONARIO = 1")
            .arg(c.permissao));
    // The condemnation reference is written to all the price rows, so the row reached later is
    // condemned as well.
    sql(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET ID_LOTE_ABATE_PRECO_CONDENACAO = %1")
            .arg(c.condenado ? QStringLiteral("101") : QStringLiteral("NULL")));
    sql(QStringLiteral("UPDATE KORVA_PCP.LINHA_PRODUCAO SET PESAGEM_ITEM_RECEBIMENTO = %1").arg(c.pir ? 1 : 0));
    reabre(lista->Q_Empresa);
    ordem(c.pesoMorto ? "PESO_MORTO = 1" : "PESO_MORTO = 0");
    // The employee row carries the right just changed, so it is read again before the edit mode
    // consults it.
    abre(janela->Q_Funcionario, "USERNAME", QString::fromLatin1(korva::test::TestDatabase::kUser));
    // Live cases also begin on the dead-weight page. That the current row then turns out to be of
    // type Vivo shows that entering edit mode moves to the page of the order's weight type.
    janela->PageControlPrecosLote->SetActivePage(janela->TabSheetPesoMorto);
    // Both flags live in the window and outlast a case; left on, they would hide a log-in that
    // failed to set them.
    janela->login_alteracao_LoteAbatePreco = janela->permite_alterar_precos_lote = false;
    lotes();
    modoEdicao();
    ASSERT_TRUE(janela->login_alteracao_LoteAbatePreco);
    EXPECT_EQ(precos()->FieldByName(u("TIPO_PESO")).AsString(), c.pesoMorto ? u("Morto") : u("Vivo"));
    EXPECT_EQ(editaveis(), c.entrando);
    // Leaving a row in edit posts it, so the edit is cancelled first and the move tests only the
    // column rules.
    precos()->Cancel();
    precos()->Next();
    EXPECT_EQ(editaveis(), c.depois);
    // The second row has four heads on either page, 102 or 104. The value must follow the cursor,
    // because the heads check uses it.
    EXPECT_EQ(janela->quantidade_anterior, 4);
  }
}

// --- recalculations of a row

TEST_F(OrdemCompraLotesPrecosTest, RoundingTotalsAndFunruralOfARow) {
  // The nearest binary number to 2.675 lies slightly below it, so plain rounding would give 2.67.
  // 0.125 is exact and tells this rule from rounding half to even, which would give 0.12.
  EXPECT_EQ(ArredondaValor(2, 2.675), 2.68);
  EXPECT_EQ(ArredondaValor(2, 2.665), 2.67);  // half away from zero, as the columns store it
  EXPECT_EQ(ArredondaValor(2, 0.125), 0.13);
  EXPECT_EQ(ArredondaValor(2, -0.125), -0.13);

  lotes();
  const struct {
    const char* unidade;
    double total;
  } unidades[] = {{"A", 9000}, {"K", 135000}};
  // 450 of weight at 300 makes 135000 with unit K; with unit A it is divided by 15 and gives 9000.
  for (const auto& c : unidades) {
    SCOPED_TRACE(c.unidade);
    parametros(QStringLiteral("UNIDADE_COMPRA = '%1'").arg(QLatin1String(c.unidade)).toUtf8().constData());
    precos()->Edit();
    precos()->FieldByName(u("PESO_LIQUIDO")).SetAsFloat(450);
    // The handler gets the new price in v, as the grid would pass it before storing the cell.
    // Column(0) only fills the column parameter; the price does not come from it.
    QVariant v = 300.0;
    janela->cxGrid1DBBandedTableView1VALOR_UNITARIOPropertiesValidate(
        janela->cxGrid1DBBandedTableView1, janela->cxGrid1DBBandedTableView1->Column(0), v);
    EXPECT_EQ(numero(precos(), "TOTAL"), c.total);
    precos()->Cancel();
  }

  // Funrural typed on the order: the row's total at the rancher's rate, 2.3 % without one.
  const struct {
    const char* caso;
    int digita, livre;
    double aliquota, funrural;
  } funrurais[] = {
      {"no rate known", 1, 0, 0, 135000 * 0.023},
      {"the rancher's rate", 1, 0, 1.5, 135000 * 0.015},
      {"Funrural-free order", 1, 1, 1.5, 0},
      {"not typed on the order", 0, 0, 1.5, 0},
  };
  // The unit left by the loop above is K, so each row here totals 135000: 2.3 % of it is 3105 and
  // 1.5 % is 2025. Reordering the units would change these figures.
  for (const auto& c : funrurais) {
    SCOPED_TRACE(c.caso);
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET DIGITA_FUNRURAL_ORDEM_COMPRA = %1 WHERE CODIGO_EMPRESA = 1")
            .arg(c.digita));
    ordem(QStringLiteral("FUNRURAL_LIVRE = %1").arg(c.livre).toUtf8().constData());
    lotes();
    // The rate is placed in the window's field once the lots are open, so the case itself decides
    // it.
    janela->v_aliquota_funrural = c.aliquota;
    precos()->Edit();
    // Starting from 0 gives the cases a common ground: the two that expect 0 show that nothing was
    // added.
    precos()->FieldByName(u("VALOR_DESCONTO_FUNRURAL")).SetAsFloat(0);
    precos()->FieldByName(u("PESO_LIQUIDO")).SetAsFloat(450);
    QVariant v = 300.0;
    janela->cxGrid1DBBandedTableView1VALOR_UNITARIOPropertiesValidate(
        janela->cxGrid1DBBandedTableView1, janela->cxGrid1DBBandedTableView1->Column(0), v);
    EXPECT_DOUBLE_EQ(numero(precos(), "VALOR_DESCONTO_FUNRURAL"), c.funrural);
    precos()->Cancel();
  }
}

TEST_F(OrdemCompraLotesPrecosTest, NetWeightFromTheSettledCarcassesOrTheLiveWeight) {
  lotes();
  korva::ui::GridColumn& col = janela->cxGrid1DBBandedTableView1->Column(0);
  // Runs the settled-heads handler as the grid would and returns the net weight it leaves in the
  // row. The row must already be in edit. Calls in a row work on the same unsaved edit, so a
  // discount set earlier still counts.
  auto acerto = [&](double cabecas) {
    QVariant v = cabecas;
    janela->cxGrid1DBBandedTableView1QUANTIDADE_ACERTOPropertiesValidate(janela->cxGrid1DBBandedTableView1, col, v);
    return numero(precos(), "PESO_LIQUIDO");
  };
  // Dead weight: the newest carcasses of the row's class, as many as are settled; a discount
  // applied in % and the weight discount come off.
  precos()->Edit();
  precos()->FieldByName(u("DESCONTO_PESO")).SetAsFloat(5);
  EXPECT_EQ(acerto(2), 270 + 260 - 5);
  // Five heads are asked for and only three carcasses exist: the three are added up, 780 less 5,
  // with no error and no scaling up to five.
  EXPECT_EQ(acerto(5), 270 + 260 + 250 - 5);
  precos()->FieldByName(u("DESCONTO EFETUADO")).SetAsFloat(10);
  // One carcass of 270 less 10 % is 243, and the weight discount of 5 comes off after the
  // percentage, leaving 238. The other order would give 238.5.
  EXPECT_EQ(acerto(1), 243 - 5);
  EXPECT_EQ(numero(precos(), "TOTAL"), 238 * 20);
  // No carcass of the class: the weight stays, less the weight discount.
  precos()->FieldByName(u("ID_QUALIDADE_CARCACA")).SetAsFloat(2);
  // The weight is set to a known value first, because with no carcass to add up the handler starts
  // from what the row holds.
  precos()->FieldByName(u("PESO_LIQUIDO")).SetAsFloat(1000);
  EXPECT_EQ(acerto(3), 995);
  precos()->Cancel();

  // Live weight: the gross weight less the discount applied.
  ordem("PESO_MORTO = 0");
  lotes();
  precos()->Edit();
  precos()->FieldByName(u("DESCONTO_PESO")).SetAsFloat(10);
  // 1500 is the gross weight of row 101: the page is still the dead-weight one, while the order's
  // new weight type already selects the live formula.
  EXPECT_EQ(acerto(6), 1500 - 10);
  QVariant desconto = 2.0;
  janela->cxGrid1DBBandedTableView1DESCONTOEFETUADOPropertiesValidate(janela->cxGrid1DBBandedTableView1, col, desconto);
  // 1500 less 2 % is 1470, less 10 is 1460. The percentage starts from the gross weight, not from
  // the 1490 of the step before, so repeated changes do not pile up.
  EXPECT_EQ(numero(precos(), "PESO_LIQUIDO"), 1470 - 10);
  EXPECT_EQ(numero(precos(), "QUANTIDADE_ACERTO"), 6);
  precos()->Cancel();
}

// --- before a price row is stored

TEST_F(OrdemCompraLotesPrecosTest, ARowOfALotReleasedForBillingIsNeverStored) {
  // Either date alone marks the lot as released, so each is tried with the other one empty.
  for (const char* coluna : {"DATA_LIBERACAO_FAT", "DATA_LIBERACAO_FAT_WF"}) {
    SCOPED_TRACE(coluna);
    sql("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT = NULL, DATA_LIBERACAO_FAT_WF = NULL");
    lotes();
    // The release is written after the window has read the lot, as if another user had made it.
    // The window's own copy still says unreleased, so the refusal depends on asking the database
    // again at the moment of storing.
    sql(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE SET %1 = SYSDATE").arg(QLatin1String(coluna)));
    precos()->Edit();
    precos()->FieldByName(u("VALOR_UNITARIO")).SetAsFloat(21);
    EXPECT_FALSE(posta());
    EXPECT_EQ(prompts->last().text, u("Atenção! Não é possivel alterar as informações pois o lote ja foi liberado para o "
                                      "Faturamento. Por favor, verifique."));
    // This refusal drops the edit, unlike the one for too many heads, which keeps it: once the lot
    // is released there is nothing for the user to correct.
    EXPECT_EQ(precos()->State(), DataSetState::Browse);
    EXPECT_EQ(numero(precos(), "VALOR_UNITARIO"), 20);
    EXPECT_EQ(armazenado("VALOR_UNITARIO", 101).toDouble(), 20);
  }
}

TEST_F(OrdemCompraLotesPrecosTest, SettledHeadsMayReachTheLotsHeadsButNotPassThem) {
  lotes();
  ASSERT_EQ(janela->quantidade_inicial, 10);
  ASSERT_EQ(janela->quantidade_anterior, 6);
  // Row 102 holds the other four heads. Seven here would make 11 against the lot's ten and are
  // refused; six make exactly ten and are accepted, so the limit itself is allowed.
  const struct {
    double cabecas;
    bool aceita;
  } casos[] = {{7, false}, {6, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cabecas);
    prompts->clear();
    precos()->Edit();
    precos()->FieldByName(u("QUANTIDADE_ACERTO")).SetAsFloat(c.cabecas);
    EXPECT_EQ(posta(), c.aceita);
    if (!c.aceita) {
      EXPECT_EQ(prompts->last().text, u("Quantidade maior que a permitida! "));
      EXPECT_EQ(precos()->State(), DataSetState::Edit);  // the edits stay
      // The cursor is sent to the cell at fault, so the user can correct it at once.
      EXPECT_EQ(janela->cxGrid1DBBandedTableView1->FocusedColumn(), janela->cxGrid1DBBandedTableView1QUANTIDADE_ACERTO);
      precos()->Cancel();
    }
  }
  EXPECT_EQ(armazenado("QUANTIDADE_ACERTO", 101).toDouble(), 6);
}

// "Tipif." shows its three letters beside its search button, on every row.
TEST_F(OrdemCompraLotesPrecosTest, TheTypificationShowsBesideItsSearchButton) {
  sql("UPDATE KORVA_PEC.TIPIFICACAO_GADO SET DESCRICAO = 'Macho castrado' WHERE ID_TIPIFICACAO_GADO = 1");
  sql("UPDATE KORVA_PEC.TIPIFICACAO_GADO SET DESCRICAO = 'Fêmea' WHERE ID_TIPIFICACAO_GADO = 2");
  // The second row gets another typification, so the test covers a row that is not current and a
  // text that differs from the first.
  sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET ID_TIPIFICACAO_GADO = 2 WHERE ID_LOTE_ABATE_PRECO = 102");
  lotes();
  korva::ui::GridView* g = janela->cxGrid1DBBandedTableView1;
  QTableView* t = g->table();
  const int coluna = janela->cxGrid1DBBandedTableView1TIPIFICACAO;
  ASSERT_TRUE(g->Column(coluna).ButtonColumn);
  // Qt's item views keep the focus-frame margin plus one pixel free on each side of a text;
  // without adding it, a text could seem to fit and still be drawn cut off.
  const int margens = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
  QStringList vistos;
  for (int linha = 0; linha < t->model()->rowCount(); ++linha) {
    const QString texto = t->model()->data(t->model()->index(linha, coluna), Qt::DisplayRole).toString();
    vistos << texto;
    // CellTextRect is the room left for text in a column that also has a button, so the comparison
    // fails if the letters would run under it.
    EXPECT_LE(t->fontMetrics().horizontalAdvance(texto) + margens, g->CellTextRect(linha, coluna).width()) << texto.toStdString();
  }
  EXPECT_EQ(vistos, (QStringList{QStringLiteral("Mac"), u("Fêm")}));
}

// Typed in the grid and refused as the user leaves the row: the cursor and the highlight stay
// on the refused row, in its "Qtde" cell.
TEST_F(OrdemCompraLotesPrecosTest, ARowRefusedForItsHeadsStaysHighlighted) {
  lotes();
  // Outside the edit mode the settled-heads column is not open for typing, so the mode comes
  // first.
  modoEdicao();
  QTableView* t = janela->cxGrid1DBBandedTableView1->table();
  const QModelIndex cabecas = t->model()->index(0, janela->cxGrid1DBBandedTableView1QUANTIDADE_ACERTO);
  t->setCurrentIndex(cabecas);
  // Writing through the model is what the cell editor does when typing ends: the value reaches the
  // dataset, but the row is not stored yet.
  ASSERT_TRUE(t->model()->setData(cabecas, QStringLiteral("7"), Qt::EditRole));
  prompts->clear();
  QKeyEvent abaixo(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  // sendEvent returns only after the key has been handled, so the attempt to leave, the post and
  // its refusal are over when the checks start.
  QApplication::sendEvent(t, &abaixo);
  // The whole list is compared, so a second attempt to store, with its second message, would fail
  // the test.
  EXPECT_EQ(prompts->texts(), QStringList{u("Quantidade maior que a permitida! ")});
  EXPECT_EQ(precos()->CurrentRow(), 0);
  EXPECT_EQ(precos()->State(), DataSetState::Edit);
  EXPECT_EQ(t->currentIndex(), cabecas);
  // Qt keeps the current cell and the selection apart. Checking only the first would miss a
  // highlight that moved on to the next row.
  EXPECT_EQ(t->selectionModel()->selectedIndexes(), QModelIndexList{cabecas});
  precos()->Cancel();
}

TEST_F(OrdemCompraLotesPrecosTest, AChangedUnitPriceNeedsAReasonWhereTheCompanyAsksForOne) {
  sql("UPDATE KORVA_PEC.PARAMETROS SET UTILIZA_MOTIVO_RECLASSIFICACAO = 1 WHERE CODIGO_EMPRESA = 1");
  // The parameters were read in SetUp, before this switch was set, so they are read again.
  reabre(janela->Q_Parametros);
  lotes();
  // Only the Funrural changed: no reason asked.
  const int antes = runner->runs().size();
  precos()->Edit();
  precos()->FieldByName(u("VALOR_DESCONTO_FUNRURAL")).SetAsFloat(12);
  EXPECT_TRUE(posta());
  // The count of forms run has not moved, which shows that the reason dialog did not open.
  EXPECT_EQ(runner->runs().size(), antes);
  EXPECT_EQ(armazenado("VALOR_DESCONTO_FUNRURAL", 101).toDouble(), 12);

  // The reason refused: the price is not stored and stays typed.
  runner->thenResult(korva::ui::mrCancel);
  precos()->Edit();
  precos()->FieldByName(u("VALOR_UNITARIO")).SetAsFloat(21);
  EXPECT_FALSE(posta());
  EXPECT_EQ(runner->runs().last().name, u("F_OrdemCompraDetalheJustificativa"));
  EXPECT_EQ(prompts->last().text, u("Para alterar o Valor unitário, é necessário informar a Justificativa! "));
  EXPECT_EQ(precos()->State(), DataSetState::Edit);
  EXPECT_EQ(armazenado("VALOR_UNITARIO", 101).toDouble(), 20);

  runner->thenResult(korva::ui::mrOk);
  // There is no new Edit() here: the refused post left the row in edit with 21 still typed, and
  // the same edit is now posted with the reason accepted.
  EXPECT_TRUE(posta());
  EXPECT_EQ(armazenado("VALOR_UNITARIO", 101).toDouble(), 21);
}

TEST_F(OrdemCompraLotesPrecosTest, APriceAboveTheCalculatedOneMarksTheItemsOnlyOnceStoredAndNeverWhenReleased) {
  parametros("VALIDAR_COTA_OC = 1, UTILIZA_LIBERACAO_PRECO = 1");
  // The limit is the row's original price, 19.5: equal to it is accepted, and one cent more marks
  // both items with A. The seventh head in the last case serves to have the post refused for
  // another reason.
  const struct {
    const char* caso;
    double preco, cabecas;
    bool liberado;
    const char* itens;
  } casos[] = {
      {"the calculated price", 19.5, 6, false, "OO"},
      {"above it", 19.51, 6, false, "AA"},
      {"above it, released", 25, 6, true, "OO"},
      {"above it, refused for its heads", 25, 7, false, "OO"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    sql("UPDATE KORVA_PEC.ITEM_ORDEM_COMPRA_GADO SET SITUACAO = 'O'");
    sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET VALOR_UNITARIO = 20, QUANTIDADE_ACERTO = NULL");
    sql("DELETE FROM KORVA_PEC.LOTE_ABATE_PRECO_LIBERADO");
    // The release row belongs to price 101. The price typed, 25, is above the 20 written here and
    // the items still stay unmarked.
    if (c.liberado)
      sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO_LIBERADO (ID_LOTE_ABATE_PRECO_LIBERADO, ID_LOTE_ABATE_PRECO, "
          "PRECO_LIBERADO, VALOR_ARROBA_LIBERADO) VALUES (1, 101, 1, 20)");
    lotes();
    precos()->Edit();
    precos()->FieldByName(u("VALOR_UNITARIO")).SetAsFloat(c.preco);
    precos()->FieldByName(u("QUANTIDADE_ACERTO")).SetAsFloat(c.cabecas);
    const bool guardado = posta();
    EXPECT_EQ(guardado, c.cabecas == 6);
    // In the refused case the price is also above the calculated one, yet the items are still O:
    // marking them before the row is stored would leave a mark for a price that does not exist.
    EXPECT_EQ(situacaoItens(), QString::fromLatin1(c.itens));
    if (!guardado) precos()->Cancel();
  }
}

TEST_F(OrdemCompraLotesPrecosTest, ANewInvoiceSpeciesBringsItsNegotiatedPriceAndFillsAnEmptyAdjustedOne) {
  lotes();
  // Species 2 was negotiated at 280 and species 1 at 300. Changing the invoice species to 2 brings
  // 280; changing only the price-list species leaves the invoice species at 1, which brings 300.
  const struct {
    const char* caso;
    const char* campo;
    double unitario, original, esperado;
  } casos[] = {
      {"invoice species, no adjusted price", "ID_ESPECIE_GADO_NOTA", 0, 280, 280},
      {"invoice species, adjusted price kept", "ID_ESPECIE_GADO_NOTA", 21, 280, 21},
      // The invoice species still names the price; the empty adjusted one stays.
      {"price-list species only", "ESPECIE_PAUTA", 0, 300, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The original price goes back to 19.5, a value that neither species has, so a 280 or a 300
    // found later must have been brought in by the post.
    sql(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET ID_ESPECIE_GADO_NOTA = 1, ESPECIE_PAUTA = 1, "
                       "VALOR_UNITARIO = %1, VALOR_UNITARIO_ORIGINAL = 19.5")
            .arg(c.unitario));
    lotes();
    precos()->Edit();
    precos()->FieldByName(QString::fromLatin1(c.campo)).SetAsFloat(2);
    ASSERT_TRUE(posta());
    EXPECT_EQ(armazenado("VALOR_UNITARIO_ORIGINAL", 101).toDouble(), c.original);
    EXPECT_EQ(armazenado("VALOR_UNITARIO", 101).toDouble(), c.esperado);
  }
}

// --- live weight

TEST_F(OrdemCompraLotesPrecosTest, LotNegotiationChecksAndFiguresBeforeItIsStored) {
  sql("INSERT INTO KORVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE) VALUES (1, 11)");
  sql("INSERT INTO KORVA_PEC.REGISTRO_ABATE_OCORRENCIA (ID_REGISTRO_ABATE_OCORRENCIA, ID_REGISTRO_ABATE, "
      "DESCONTO_QUILOS) VALUES (901, 1, 35)");
  Query* n = janela->Q_LoteAbateNegociacao;
  // Calls the before-post handler directly instead of posting, so the calculated fields can be
  // read while nothing is stored. Each call reads the lot again and enters edit through the
  // button; when it returns true the row is still in edit and the caller has to cancel it.
  auto antesDeGravar = [&](const QVariant& fazenda, const QVariant& rendimento) {
    abre(n, "ID_ORDEM_COMPRA", 1);
    janela->bNegociacaoPesoVivoLoteClick(janela->bNegociacaoPesoVivoLote);
    EXPECT_EQ(n->State(), DataSetState::Edit);
    n->FieldByName(u("peso_fazenda")).SetValue(fazenda);
    n->FieldByName(u("rendimento_negociado")).SetValue(rendimento);
    try {
      janela->Q_LoteAbateNegociacaoBeforePost(*n);
      return true;
    } catch (const korva::Abort&) {
      return false;
    }
  };
  // Nothing changed: the edit is dropped.
  EXPECT_FALSE(antesDeGravar(5000.0, 52.0));
  // The handler itself cancels an edit without changes, so the row is back in browse and no
  // message appears.
  EXPECT_EQ(n->State(), DataSetState::Browse);
  EXPECT_TRUE(prompts->texts().isEmpty());
  // A new negotiated yield alone is kept, with the real yield over the farm weight less the
  // occurrences' discount.
  EXPECT_TRUE(antesDeGravar(5000.0, 53.0));
  // 5000 less the 35 of the occurrence is 4965. The carcasses weigh 780, and 780 / 4965 is 15.71
  // %.
  EXPECT_EQ(numero(n, "peso_fazenda_liquido"), 4965);
  EXPECT_EQ(numero(n, "rendimento"), 15.71);
  n->Cancel();
  EXPECT_TRUE(antesDeGravar(4000.0, 52.0));
  // The same 780 over 4000 - 35 = 3965 gives 19.67 %.
  EXPECT_EQ(numero(n, "rendimento"), 19.67);
  n->Cancel();
  EXPECT_TRUE(antesDeGravar(0.0, 52.0));
  // With no farm weight the net weight stays at 0 instead of falling to -35, and the yield is 0
  // instead of a division by zero.
  EXPECT_EQ(numero(n, "peso_fazenda_liquido"), 0);
  EXPECT_EQ(numero(n, "rendimento"), 0);
  n->Cancel();
  // A lot released for billing, by either way, keeps its negotiation.
  for (const char* coluna : {"DATA_LIBERACAO_FAT", "DATA_LIBERACAO_FAT_WF"}) {
    sql("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT = NULL, DATA_LIBERACAO_FAT_WF = NULL");
    sql(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE SET %1 = SYSDATE").arg(QLatin1String(coluna)));
    EXPECT_FALSE(antesDeGravar(4000.0, 52.0)) << coluna;
    EXPECT_EQ(prompts->last().text, u("Atenção! Operção não permitida, os dados da negociação não podem ser alterados com "
                                      "o Lote Liberado para Faturamento!"));
    EXPECT_EQ(prompts->last().type, MsgType::Warning);
    n->Cancel();
  }
}

TEST_F(OrdemCompraLotesPrecosTest, AStoredLotNegotiationRemakesTheLotsLiveWeightPrices) {
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET PESO_MORTO = 0 WHERE ID_ORDEM_COMPRA_GADO = 1");
  lotes();
  Query* n = janela->Q_LoteAbateNegociacao;
  abre(n, "ID_ORDEM_COMPRA", 1);
  janela->bNegociacaoPesoVivoLoteClick(janela->bNegociacaoPesoVivoLote);
  n->FieldByName(u("peso_fazenda")).SetValue(4000.0);
  n->FieldByName(u("rendimento_negociado")).SetValue(53.0);
  // A real post this time, so the handler tested above runs, the lot is stored and its live prices
  // are made again. The seeded live rows already add up to 10 heads and 4000 of weight, at 50 %;
  // the 53 is what tells the new rows from the old ones.
  n->Post();
  EXPECT_EQ(n->State(), DataSetState::Browse);
  EXPECT_EQ(banco("SELECT PESO_FAZENDA || '/' || RENDIMENTO_NEGOCIADO FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 11")
                .toString(),
            u("4000/53"));
  // The pen's ten heads carry the whole farm weight at the negotiated yield.
  EXPECT_EQ(banco("SELECT SUM(QUANTIDADE) || '/' || SUM(PESO) || '/' || MAX(PERCENTUAL_APROVEITAMENTO) "
                  "FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = 11 AND TIPO_PESO = 'V'")
                .toString(),
            u("10/4000/53"));
  // The stored edit must not linger as a pending update that a later apply would send again.
  EXPECT_FALSE(janela->Q_LoteAbateNegociacao->UpdatesPending());
}

TEST_F(OrdemCompraLotesPrecosTest, TheOrdersLiveWeightFiguresFollowItsOriginWeightAndNegotiatedYield) {
  // Expected carcass weight is 52 % of 1000, that is 520, against the 780 weighed. The figures
  // below compare the two and spread the difference over the three carcasses.
  ordem("PESO_ORIGEM = 1000, RENDIMENTO_NEGOCIADO = 52, PESO_LIQUIDO_BALANCAO = 970");
  janela->edtPesoOrigemExit(janela->edtPesoOrigem);
  korva::db::Dataset* o = lista->MainTable;
  // The handler writes its results into the list's own current row and leaves it in edit.
  // Cancelling later discards them, so the second part starts clean.
  EXPECT_EQ(o->State(), DataSetState::Edit);
  EXPECT_DOUBLE_EQ(o->FieldByName(u("RENDIMENTO_REAL")).AsFloat(), 78);  // 780 kg of carcass
  EXPECT_EQ(o->FieldByName(u("QUEBRA_PESO_VIAGEM_CB")).AsFloat(), 10);   // (1000 - 970) / 3
  EXPECT_EQ(o->FieldByName(u("QUEBRA_SOBRA_CB")).AsFloat(), -86.67);     // (520 - 780) / 3
  EXPECT_EQ(o->FieldByName(u("PESO_LIQUIDO_BALANCAO")).AsFloat(), 970);
  o->Cancel();

  sql("DELETE FROM KORVA_PEC.CARCACA_PESAGEM");
  // The other field's exit handler leads to the same calculation. Without carcasses there is
  // neither a weight nor a count to divide by, so the four figures go to zero, even the scale
  // weight of 970 that was filled in before.
  janela->edtRendimentoNegociadoExit(janela->edtRendimentoNegociado);
  for (const char* c : {"RENDIMENTO_REAL", "QUEBRA_PESO_VIAGEM_CB", "QUEBRA_SOBRA_CB", "PESO_LIQUIDO_BALANCAO"})
    EXPECT_EQ(o->FieldByName(QString::fromLatin1(c)).AsFloat(), 0) << c;
  o->Cancel();
}

// --- the slaughter schedule's guard

TEST_F(OrdemCompraLotesPrecosTest, ANewLotIsLaunchedOnlyForAnOrderWithoutCattleNorLots) {
  // Order 1 has both received cattle and a lot. The reception is reported first, so the lot
  // message can be reached only after the reception rows are gone.
  EXPECT_FALSE(janela->LancarLoteAbatePreco(1));
  EXPECT_EQ(prompts->last().title, u("Atenção"));
  EXPECT_EQ(prompts->last().text, u("Esta Ordem de Compra já foi recebida.\rCaso deseje incluir um novo lote, faça "
                                    "através do programa \"Altera Escala do Abate\""));
  // The pen row points to the reception item and so goes first. Lot 11 stays, which leads to the
  // second refusal.
  sql("DELETE FROM KORVA_PEC.LOTE_ABATE_CURRAL");
  sql("DELETE FROM KORVA_PEC.ITEM_RECEBIMENTO_GADO");
  EXPECT_FALSE(janela->LancarLoteAbatePreco(1));
  EXPECT_EQ(prompts->last().text, u("Já existe um Lote Abate lançado para esta Ordem de Compra\rCaso deseje incluir um "
                                    "novo lote, somente será possível após o Recebimento do Gado, através do programa "
                                    "\"Altera Escala do Abate\""));
  prompts->clear();
  // Order 2 has no rows in the seed, neither reception nor lot, so it passes without a message.
  EXPECT_TRUE(janela->LancarLoteAbatePreco(2));
  EXPECT_TRUE(prompts->texts().isEmpty());
}

// --- the dialogs of the lots page

TEST_F(OrdemCompraLotesPrecosTest, TheLotButtonsOpenTheirDialogsAndShowWhatTheyWrote) {
  F_OrdemCompraDetalhe = janela;
  lotes();

  // The schedule (button, grid double click or menu item) may make lots: they are read again.
  int lote = 12;
  // Inside this loop abre is the action under test and hides the fixture helper of the same name.
  // The three actions must lead to the same dialog and the same rereading.
  for (const auto& abre : std::initializer_list<std::function<void()>>{
           [&] { janela->btnEscalaAbate->Click(); }, [&] { janela->cxGrid2DBTableView1->OnDblClick(nullptr); },
           [&] { janela->DetalheLote->OnClick(nullptr); }}) {
    // The function runs while the dialog is open and adds a lot as the dialog would. lote is
    // captured by value, so each run keeps its own number. The dialog closes with cancel, so the
    // rereading must not depend on an OK.
    runner->then([&, lote](Form& f) {
      sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, NUMERO_LOTE, SEQUENCIA, "
                         "DATA) VALUES (%1, 1, %1, %1, TRUNC(SYSDATE))")
              .arg(lote));
      f.SetModalResult(korva::ui::mrCancel);
    });
    abre();
    EXPECT_EQ(runner->runs().last().name, u("F_OrdemCompraAlteraEscalaAbate"));
    // Lot 11 plus the ones added so far: two after lot 12, three after 13 and four after 14.
    EXPECT_EQ(janela->Q_LoteAbate->RecordCount(), lote - 10);
    // The global pointer has to be empty after closing, which shows that the dialog was destroyed
    // and the next opening starts with a new one.
    EXPECT_TRUE(F_OrdemCompraAlteraEscalaAbate.isNull());
    EXPECT_TRUE(precos()->Active());
    ++lote;
  }
  // Reading the lots again puts the cursor back on the first one, lot 11, to which the prices
  // below belong.
  lotes();

  // The weighing generation (its button unlocked as the "Visualizar Tudo" login does): the
  // lot's prices are read again and the release rule runs.
  ASSERT_TRUE(janela->SpeedButton2->isEnabled());
  janela->SpeedButton2->setVisible(true);
  runner->then([&](Form& f) {
    // Row 105 is written while the dialog is open. It shows up later without a call to lotes(), so
    // the button itself must read the prices again.
    preco(105, 'M', 1, 250, 20, 19.5);
    f.SetModalResult(korva::ui::mrCancel);
  });
  janela->SpeedButton2->Click();
  EXPECT_EQ(runner->runs().last().name, u("F_GeraPesagemCarcaca"));
  EXPECT_EQ(coluna(precos(), "ID_LOTE_ABATE_PRECO"), (QList<QVariant>{101.0, 102.0, 105.0}));
  EXPECT_TRUE(HabilitadoPelaRegra(janela->SpeedButton1));
  EXPECT_TRUE(HabilitadoPelaRegra(janela->SpeedButton3));

  // The re-classification, refused once the settlement is released.
  const int antes = runner->runs().size();
  ordem("LIBERADO_PARA_ACERTO = 1");
  lotes();
  prompts->clear();
  // The refusal is an Abort that comes out of Click(), and it has to come before the dialog is
  // created: the number of forms run stays the same.
  EXPECT_THROW(janela->SpeedButton4->Click(), korva::Abort);
  EXPECT_EQ(prompts->texts(), QStringList{u("Atenção! Acerto liberado!")});
  EXPECT_EQ(runner->runs().size(), antes);

  // The release is taken back and read again by the list, so the same button now opens its dialog.
  ordem("LIBERADO_PARA_ACERTO = 0");
  lotes();
  runner->then([&](Form& f) {
    sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET QUANTIDADE = 5 WHERE ID_LOTE_ABATE_PRECO = 101");
    f.SetModalResult(korva::ui::mrCancel);
  });
  janela->SpeedButton4->Click();
  EXPECT_EQ(runner->runs().last().name, u("F_ReclassificacaoPesagens"));
  EXPECT_TRUE(F_ReclassificacaoPesagens.isNull());
  // The row is looked up by its id because the cursor need not be on it after the prices are read
  // again.
  ASSERT_TRUE(precos()->Locate(u("ID_LOTE_ABATE_PRECO"), 101));
  EXPECT_EQ(precos()->FieldByName(u("QUANTIDADE")).AsFloat(), 5);
}

}  // namespace

