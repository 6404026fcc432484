// The detail window's item buttons with the item dialog, the list window's situation guard,
// the negotiated prices of an order (the price-table package, the negotiated post, the tab's
// reopen), the drawing of both grids, and pictures of the items tab and the item dialog.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "module/purchase_order_dialogs/ItensFixture.h"
#include "module/framework/C_Login.h"
#include "platform/db/Errors.h"
#include "platform/db/Value.h"

namespace {

using korva::db::DataSetState;
using korva::ui::Form;

// Adds helpers that read audit rows, items and negotiated prices straight from the database, so a
// test can compare what was stored with what the window's datasets hold. The tests usually seed
// rows with SQL, call recarrega(), queue the answers a click will need in prompts or runner, and
// only then call the button's handler.
class OrdemCompraItensBotoesTest : public ItensFixture {
protected:
  // Counts over the whole log with no filter on order or item, so the number accumulates within a
  // test: two logged clicks give 2, and a refused third click must leave it at 2.
  int auditoria() {
    return banco(QStringLiteral("SELECT COUNT(*) FROM KORVA.LOG_KORVA WHERE FORM = 'F_OrdemCompraItens' AND ACTION = 'update'"))
        .toInt();
  }
  // Counts rows in the table and not in the dataset, so it shows whether a delete really reached
  // the database.
  int itensNoBanco() {
    return banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1")
                     .arg(kOrdem))
        .toInt();
  }
  // The order's negotiated prices as "species:table/margin/negotiated", by species.
  QString negociados() {
    korva::db::Query q(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral(
        "SELECT I.ID_ESPECIE_GADO, OC.VALOR_TABELA, OC.VALOR_MARGEM_NEGOCIACAO, OC.VALOR_NEGOCIADO\n"
        "  FROM KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC OC\n"
        "  JOIN KORVA_PEC.PRECO_ORIGINACAO_ITEM I ON I.ID_PRECO_ORIGINACAO_ITEM = OC.ID_PRECO_ORIGINACAO_ITEM\n"
        " WHERE OC.ID_ORDEM_COMPRA_GADO = :o ORDER BY I.ID_ESPECIE_GADO"));
    q.ParamByName(QStringLiteral("o")).SetAsInteger(kOrdem);
    q.Open();
    QStringList linhas;
    // Each row becomes one word: species 1 with table value 300, margin 10 and negotiated 300
    // gives "1:300/10/300". Words are joined by a space, and an order with no rows gives an empty
    // string. The ORDER BY on species keeps the text stable for comparison.
    for (; !q.Eof(); q.Next())
      linhas << QStringLiteral("%1:%2/%3/%4").arg(q.FieldAt(0).AsInteger()).arg(q.FieldAt(1).AsFloat()).arg(
                    q.FieldAt(2).AsFloat()).arg(q.FieldAt(3).AsFloat());
    return linhas.join(QLatin1Char(' '));
  }
};

// Runs the list window's guard over combinations of situation, modification, quota parameter and
// receipt flag. A refusal must return false and show exactly one warning; an allowed case must
// return true and show nothing.
TEST_F(OrdemCompraItensBotoesTest, TheSituationGuardOfTheEditors) {
  // modificacao is text so that a row can carry either NULL or a value such as 3.
  struct Caso {
    const char* situacao;
    const char* modificacao;
    int validarCota;  // 1: items may still be added to an approved or received order
    bool recebimento;
    const char* recusa;  // nullptr: allowed
  };
  // The rows are chosen in contrasting pairs. AP is refused with everything off, but passes with
  // validarCota 1 or modification 3. CA still refuses with validarCota 1 and passes only with
  // modification 3. RE refuses when the receipt flag is on and validarCota is 0, and turning
  // either around lets it through.
  const Caso casos[] = {
      {"PE", "NULL", 0, true, nullptr},
      {"FE", "NULL", 0, true, nullptr},
      {"AP", "NULL", 0, true, "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Aprovada!"},
      {"AP", "NULL", 1, true, nullptr},
      {"AP", "3", 0, true, nullptr},
      {"CA", "NULL", 1, true, "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Cancelada!"},
      {"CA", "3", 0, true, nullptr},
      {"AC", "NULL", 0, false, "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Calculada!"},
      {"RE", "NULL", 0, true,
       "ATENÇÃO! Operação não permitida! Esta Ordem de Compra não pode ser alterada pois já foi recebida!"},
      {"RE", "NULL", 0, false, nullptr},
      {"RE", "NULL", 1, true, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.situacao) + "/" + c.modificacao + " cota " + std::to_string(c.validarCota) +
                 (c.recebimento ? " receipt" : ""));
    situacao(c.situacao, QString::fromLatin1(c.modificacao));
    parametros(c.validarCota, 0, 0);
    recarrega();
    // Cleared after the reload and just before the guard runs, so the texts checked below come
    // from this case alone.
    prompts->clear();
    EXPECT_EQ(lista->VerificaSituacao(c.recebimento), c.recusa == nullptr);
    if (c.recusa) {
      // An ASSERT because last() below needs at least one prompt; a mismatch ends the test here,
      // and the remaining cases are not run.
      ASSERT_EQ(prompts->texts(), QStringList{QString::fromUtf8(c.recusa)});
      EXPECT_EQ(prompts->last().title, QStringLiteral("Atenção"));
      EXPECT_EQ(prompts->last().type, korva::ui::MsgType::Warning);
    } else {
      EXPECT_TRUE(prompts->texts().isEmpty());
    }
  }
}

// Every item button ends with the dialog released; alter and delete log first, whatever
// follows.
TEST_F(OrdemCompraItensBotoesTest, AuditRowEvenWhenTheDeleteIsAnsweredNo) {
  item(601, 1);
  recarrega();
  // The audit text describes the item as it was before the delete, with a decimal comma in weight
  // and value: 16,5 and 300,25.
  const QString auditado = QStringLiteral("Espécie: Bovino - Quantidade: 10 - Peso: 16,5 - Valor: 300,25");
  // The answer is queued before the click because the handler asks its question while it runs.
  prompts->answer(korva::ui::mrNo);
  janela->SpeedButton13Click(janela->SpeedButton13);
  EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Deseja excluir registro?")});
  // The log row exists although the answer was no, while the item count further down stays at 1:
  // logging comes before the question and does not depend on it.
  EXPECT_EQ(auditoria(), 1);
  EXPECT_EQ(janela->LogKORVA, auditado);
  EXPECT_EQ(banco(QStringLiteral("SELECT OBSERVACAO FROM KORVA.LOG_KORVA WHERE FORM = 'F_OrdemCompraItens'")).toString(),
            auditado);
  EXPECT_EQ(itensNoBanco(), 1);
  EXPECT_TRUE(F_OrdemCompraItens.isNull());

  prompts->answer(korva::ui::mrYes);
  // The second delete goes through the menu item instead of the speed button and must behave the
  // same: one more audit row, and this time the item goes.
  janela->Exclui1->Click();
  EXPECT_EQ(auditoria(), 2);
  EXPECT_EQ(itensNoBanco(), 0);
  EXPECT_TRUE(F_OrdemCompraItens.isNull());

  // A cancelled order: refused before anything is logged.
  situacao("CA");
  recarrega();
  prompts->clear();
  janela->SpeedButton13Click(janela->SpeedButton13);
  // The count stays at 2 because the situation is checked before logging. The order has no items
  // left by now, and an empty list alone gives no prompt, so the single prompt expected below also
  // shows that the situation check precedes the check for an item.
  EXPECT_EQ(auditoria(), 2);
  EXPECT_EQ(prompts->texts().size(), 1);
}

// With no item, alter and delete do nothing: no audit row, no question, no dialog, no error.
TEST_F(OrdemCompraItensBotoesTest, AlterAndDeleteWithNoItemDoNothing) {
  recarrega();
  ASSERT_EQ(itensNoBanco(), 0);
  prompts->clear();
  janela->SpeedButton13Click(janela->SpeedButton13);
  janela->SpeedButton11Click(janela->SpeedButton11);
  EXPECT_TRUE(prompts->texts().isEmpty());
  EXPECT_TRUE(runner->runs().isEmpty());
  EXPECT_EQ(auditoria(), 0);
  // The dataset must not be left in edit or insert by a click that found nothing to work on.
  EXPECT_EQ(janela->Q_Item_Ordem_Compra_Gado->State(), DataSetState::Browse);
  EXPECT_EQ(itensNoBanco(), 0);
}

// Altering an item of an order whose new-item button is off needs the re-authentication,
// which nobody passes yet: logged, not opened.
TEST_F(OrdemCompraItensBotoesTest, AlterOpensTheDialogOnTheItemUnlessTheOrderIsLocked) {
  item(602, 1);
  recarrega();
  QString especie;
  // The callback stands in for the user while the dialog is open, so it must be queued before the
  // click. Whatever the test needs from the dialog is copied out here, because the dialog is
  // released once the button's handler ends.
  runner->then([&](Form& w) {
    // A cast to a reference throws if the form that opened is not the item dialog, so a wrong
    // window cannot pass unnoticed.
    auto& f = dynamic_cast<TF_OrdemCompraItens&>(w);
    EXPECT_EQ(F_OrdemCompraItens.data(), &f);
    EXPECT_EQ(f.MainTable->State(), DataSetState::Edit);
    especie = f.MainTable->FieldByName(QStringLiteral("Espécie do Gado")).AsString();
    f.SetModalResult(korva::ui::mrCancel);
  });
  janela->Modifica1->Click();
  EXPECT_EQ(especie, QStringLiteral("Bovino"));
  EXPECT_EQ(runner->runs().size(), 1);
  EXPECT_EQ(auditoria(), 1);

  // A locked order asks for the login of a user who may change it; giving up opens nothing.
  janela->SpeedButton6->setEnabled(false);
  runner->then([](Form& w) { static_cast<TCF_Login&>(w).B_Cancel->Click(); });
  // The handler is called directly, so the Abort raised when the login is given up reaches the
  // test.
  EXPECT_THROW(janela->SpeedButton11Click(janela->SpeedButton11), korva::Abort);
  // The second run is the login itself; a third would mean the item dialog had opened after all.
  // The audit count also rises to 2, since the change is logged before the login is asked for.
  EXPECT_EQ(runner->runs().size(), 2);
  EXPECT_EQ(auditoria(), 2);
  EXPECT_TRUE(F_OrdemCompraItens.isNull());
}

// A new item saves the order row first and keeps it in edit; the dialog works on a new item.
TEST_F(OrdemCompraItensBotoesTest, NewSavesTheOrderRowAndOpensTheDialogOnANewItem) {
  // Leaves an unsaved 45 in the order row. Finding it in the table afterwards proves that the
  // button posted the row, and the Edit state proves that the row was put back in edit.
  lista->MainTable->Edit();
  lista->MainTable->FieldByName(QStringLiteral("DIAS_PRAZO_NEGOCIADO")).SetAsInteger(45);
  // Starts at a value the dialog is not expected to have, so the check for Insert fails if the
  // callback never runs.
  DataSetState estado = DataSetState::Inactive;
  runner->then([&](Form& w) {
    estado = dynamic_cast<TF_OrdemCompraItens&>(w).MainTable->State();
    w.SetModalResult(korva::ui::mrCancel);
  });
  janela->SpeedButton6Click(janela->SpeedButton6);
  EXPECT_EQ(estado, DataSetState::Insert);
  EXPECT_EQ(lista->MainTable->State(), DataSetState::Edit);
  EXPECT_EQ(banco(QStringLiteral("SELECT DIAS_PRAZO_NEGOCIADO FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1")
                      .arg(kOrdem))
                .toInt(),
            45);
  EXPECT_EQ(itens()->State(), DataSetState::Browse);
  EXPECT_TRUE(F_OrdemCompraItens.isNull());
}

// A closed lot blocks the item buttons only when the species parameter is on and the lot has a
// closing user. Both conditions are switched off in turn before the blocking case.
TEST_F(OrdemCompraItensBotoesTest, AClosedLotBlocksTheItemButtonsUnderSpeciesNegotiation) {
  item(603, 1);
  // The lot has a closing date from the start and keeps it in every case. The case with a NULL
  // user must still be allowed, so the date alone does not count as closed.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, DATA_ENCERRAMENTO) "
                     "VALUES (9401, %1, TRUNC(SYSDATE))")
          .arg(kOrdem));
  struct Caso {
    int validarEspecie;
    const char* usuarioEncerramento;
    bool bloqueia;
  };
  // The blocking case has to stay last: the button clicks after the loop rely on the parameters
  // and the lot it leaves behind.
  const Caso casos[] = {{0, "'FULANO'", false}, {1, "NULL", false}, {1, "'FULANO'", true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.validarEspecie) + c.usuarioEncerramento);
    sql(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE SET USUARIO_ENCERRAMENTO = %1 WHERE ID_LOTE_ABATE = 9401")
            .arg(QLatin1String(c.usuarioEncerramento)));
    parametros(0, 0, c.validarEspecie);
    recarrega();
    prompts->clear();
    EXPECT_EQ(janela->validarLoteEncerradoComNegociacaoOC(), !c.bloqueia);
    if (c.bloqueia) {
      ASSERT_EQ(prompts->texts(), QStringList{QStringLiteral("Atenção!! O Lote já foi encerrado.")});
      EXPECT_EQ(prompts->last().title, QStringLiteral("Atenção"));
      EXPECT_EQ(prompts->last().type, korva::ui::MsgType::Warning);
    }
  }
  // Blocked: no button opens the dialog (the delete asks nothing).
  const int runs = runner->runs().size();
  // Click() is used on all three buttons, and the number of dialog runs is compared with the count
  // taken just before, so a dialog opened by any of them is noticed.
  for (korva::ui::SpeedButton* b : {janela->SpeedButton6, janela->SpeedButton11, janela->SpeedButton13}) b->Click();
  EXPECT_EQ(runner->runs().size(), runs);
  EXPECT_FALSE(prompts->texts().contains(QStringLiteral("Deseja excluir registro?")));
}

// With these parameters a new item needs negotiated prices on the order. None exist, so the click
// warns and opens no dialog, yet the price table's name and the days panel must be showing
// afterwards.
TEST_F(OrdemCompraItensBotoesTest, NoNegotiatedPricesNoNewItem) {
  parametros(2, 1, 0);
  recarrega();
  janela->SpeedButton6Click(janela->SpeedButton6);
  EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Atenção! Preços negociados não informados!")});
  EXPECT_TRUE(runner->runs().isEmpty());
  EXPECT_EQ(janela->DBText25->Caption(), QStringLiteral("Tabela Originação MT"));
  // isHidden() reads the panel's own flag, so the check holds even when the window is not on
  // screen, where isVisible() would be false.
  EXPECT_FALSE(janela->pnlPrecoNegociadoDiasPrazo->isHidden());
}

// Showing the tab reads the order's price table; the days panel follows the table.
TEST_F(OrdemCompraItensBotoesTest, TheNegotiatedPricesTabShowsTheOrdersPriceTable) {
  // Goes from 1 to 0 so that the panel has to be hidden again after being shown; the other order
  // would not prove that it reacts to a change.
  for (int dias : {1, 0}) {
    sql(QStringLiteral("UPDATE KORVA_PEC.PRECO_ORIGINACAO SET UTILIZA_PRECO_DIAS_PRAZO = %1").arg(dias));
    janela->pageControlItens->SetActivePage(janela->TabSheetPrecosNegociados);
    // The change handler is called explicitly, so the test does not depend on SetActivePage
    // raising the event.
    janela->pageControlItensChange(janela->pageControlItens);
    EXPECT_EQ(janela->DBText1->Caption(), QStringLiteral("1"));
    EXPECT_EQ(janela->DBText25->Caption(), QStringLiteral("Tabela Originação MT"));
    EXPECT_EQ(janela->pnlPrecoNegociadoDiasPrazo->isHidden(), dias == 0);
  }
}

// The package loads one row per species of the table at its table value; a second load adds
// what is missing and keeps what was negotiated.
TEST_F(OrdemCompraItensBotoesTest, NegotiatedPricesFromThePriceTableAndTheirPost) {
  janela->cxButtonAlteraPrecoNegociadoClick(janela->cxButtonAlteraPrecoNegociado);
  EXPECT_EQ(negociados(), QString());  // only while the order is being edited

  lista->MainTable->Edit();
  janela->cxButtonAlteraPrecoNegociadoClick(janela->cxButtonAlteraPrecoNegociado);
  // On the first load the negotiated value starts equal to the table value: 300 for species 1 and
  // 270 for species 2, with margins 10 and 8.
  EXPECT_EQ(negociados(), QStringLiteral("1:300/10/300 2:270/8/270"));
  auto* q = janela->QNegociacaoEspecie;
  // The load leaves both datasets in edit: the prices ready to be typed over, and the order still
  // open for its own changes.
  EXPECT_EQ(q->State(), DataSetState::Edit);
  EXPECT_EQ(lista->MainTable->State(), DataSetState::Edit);
  ASSERT_TRUE(q->Locate(QStringLiteral("id_especie_gado"), 2));
  q->Edit();
  q->FieldByName(QStringLiteral("VALOR_NEGOCIADO")).SetAsFloat(281.5);
  q->Post();
  EXPECT_EQ(negociados(), QStringLiteral("1:300/10/300 2:270/8/281.5"));

  // Removes the species 1 row behind the dataset's back, so the next load has one row to add and
  // one, already negotiated at 281.5, to leave alone.
  sql(QStringLiteral("DELETE FROM KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC WHERE ID_ORDEM_COMPRA_GADO = %1 AND "
                     "ID_PRECO_ORIGINACAO_ITEM = 1")
          .arg(kOrdem));
  ASSERT_TRUE(q->Locate(QStringLiteral("id_especie_gado"), 2));
  janela->cxButtonAlteraPrecoNegociadoClick(janela->cxButtonAlteraPrecoNegociado);
  // The second click in a row finds nothing missing. It must neither duplicate rows nor reset
  // 281.5 to 270, hence the count of 2 below.
  janela->cxButtonAlteraPrecoNegociadoClick(janela->cxButtonAlteraPrecoNegociado);
  EXPECT_EQ(negociados(), QStringLiteral("1:300/10/300 2:270/8/281.5"));
  EXPECT_EQ(q->RecordCount(), 2);
  EXPECT_EQ(q->FieldByName(QStringLiteral("id_especie_gado")).AsInteger(), 2);  // the row kept under the cursor
  EXPECT_EQ(q->FieldByName(QStringLiteral("unidade_compra")).AsString(), QStringLiteral("@"));

  // With items on the order the negotiation stays as it is.
  q->Cancel();
  item(604, 1);
  q->Edit();
  q->FieldByName(QStringLiteral("VALOR_NEGOCIADO")).SetAsFloat(999);
  // The refused post aborts and leaves the dataset in edit with 999 still pending, while the table
  // keeps 281.5.
  EXPECT_THROW(q->Post(), korva::Abort);
  EXPECT_EQ(prompts->texts().last(), QStringLiteral("Atenção! Não é possível alterar a negociação existem itens lançados!"));
  EXPECT_EQ(q->State(), DataSetState::Edit);
  EXPECT_EQ(negociados(), QStringLiteral("1:300/10/300 2:270/8/281.5"));
}

// Covers two competing cell styles: red text for a price above table value plus margin, and white
// on dark blue for the current row, which takes precedence.
TEST_F(OrdemCompraItensBotoesTest, NegotiatedAboveTheToleranceInRedTheCurrentRowHighlighted) {
  // Table 300 plus margin 10 gives a limit of 310, and the negotiated value is exactly 310:
  // reaching the limit is still within tolerance.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC (ID_PRECO_ORIGINACAO_ITEM_OC, ID_ORDEM_COMPRA_GADO, "
                     "ID_PRECO_ORIGINACAO_ITEM, VALOR_TABELA, VALOR_MARGEM_NEGOCIACAO, VALOR_NEGOCIADO) "
                     "VALUES (911, %1, 1, 300, 10, 310)")
          .arg(kOrdem));
  sql(QStringLiteral("INSERT INTO KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC (ID_PRECO_ORIGINACAO_ITEM_OC, ID_ORDEM_COMPRA_GADO, "
                     "ID_PRECO_ORIGINACAO_ITEM, VALOR_TABELA, VALOR_MARGEM_NEGOCIACAO, VALOR_NEGOCIADO) "
                     "VALUES (912, %1, 2, 270, 8, 278.004)")
          .arg(kOrdem));
  recarrega();
  auto* grade = janela->cxGridDBTableView1;
  auto* q = janela->QNegociacaoEspecie;
  // At the margin (310) black; above it as shown (278,00 is not above 278) black too, until 278,01.
  q->Last();
  for (int c = 0; c < grade->ColumnCount(); ++c) {
    EXPECT_EQ(grade->CellStyleAt(0, c).FontColor, QColor(Qt::black)) << c;
    EXPECT_EQ(grade->CellStyleAt(1, c).FontColor, QColor(Qt::white)) << c;
    EXPECT_EQ(grade->CellStyleAt(1, c).Background, QColor(10, 36, 106)) << c;
  }
  // The limit for this row is 270 + 8 = 278, so 278.01 exceeds it by one cent.
  sql(QStringLiteral("UPDATE KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC SET VALOR_NEGOCIADO = 278.01 WHERE ID_PRECO_ORIGINACAO_ITEM_OC = 912"));
  recarrega();
  // Moves the current row away from the second one; otherwise its highlight would cover the red
  // being checked, and its background would not be unset.
  q->First();
  EXPECT_EQ(grade->CellStyleAt(1, 0).FontColor, QColor(Qt::red));
  EXPECT_FALSE(grade->CellStyleAt(1, 0).Background.isValid());
}

// An item in situation A is drawn red and one in L keeps its column's colour; the selected cell
// turns white on top of that, but only with focus.
TEST_F(OrdemCompraItensBotoesTest, ItemsAwaitingReleaseInRedTheCurrentCellOfTheFocusedGridWhite) {
  item(605, 1, QStringLiteral("A"));
  item(606, 2, QStringLiteral("L"));
  recarrega();
  auto* grade = janela->DBGrid13;
  auto* q = itens();
  ASSERT_TRUE(q->Locate(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO"), 606));
  // Derives both row indexes from the cursor, whatever order the dataset sorts them in. With item
  // 606 on row 0, a is 1 and l is 0. This works only because the order has exactly two items.
  const int a = q->CurrentRow() == 0 ? 1 : 0, l = 1 - a;
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(grade->CellStyleAt(a, c).FontColor, QColor(Qt::red)) << c;
    // Compared with the column's own colour and not with black, so a column that defines another
    // font colour still passes.
    EXPECT_EQ(grade->CellStyleAt(l, c).FontColor, grade->Column(c).FontColor) << c;
  }
  // The current cell turns white only while the grid has the focus.
  janela->setWindowState(Qt::WindowNoState);
  janela->resize(1200, 800);
  janela->Show();
  janela->PageControl2->SetActivePage(janela->TabSheet2);
  janela->pageControlItens->SetActivePage(janela->tabItens);
  QApplication::processEvents();
  // Makes the red item current. Its selected cell must still be red at this point, because the
  // grid has no focus yet.
  ASSERT_TRUE(q->Locate(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO"), 605));
  grade->SetSelectedIndex(1);
  EXPECT_EQ(grade->CellStyleAt(a, 1).FontColor, QColor(Qt::red));
  janela->activateWindow();
  janela->SetActiveControl(grade);
  // Activation and focus changes arrive as events, so they are processed before hasFocus() is
  // asked.
  QApplication::processEvents();
  if (!grade->hasFocus()) GTEST_SKIP() << "the platform gives no focus offscreen";
  EXPECT_EQ(grade->CellStyleAt(a, 1).FontColor, QColor(Qt::white));
  // The neighbouring cell of the same row stays red: the white applies to the selected cell, not
  // to the whole row.
  EXPECT_EQ(grade->CellStyleAt(a, 2).FontColor, QColor(Qt::red));
}

// Pictures: the items tab of an order with an item awaiting release, and the item dialog.
TEST_F(OrdemCompraItensBotoesTest, ItemsTabAndItemDialogAsPictures) {
  item(607, 1, QStringLiteral("A"));
  item(608, 2, QStringLiteral("O"));
  recarrega();
  // The folder is relative to the directory the test is run from, and is created if needed.
  const QString pasta = QDir::current().absoluteFilePath(QStringLiteral("artefacts/dialogo_itens"));
  QDir().mkpath(pasta);
  // Returns true only if the widget could be grabbed, the file was written and it is not empty.
  // The look of the picture itself is not compared with anything.
  auto salva = [&](QWidget& w, const char* nome) {
    const QImage imagem = w.grab().toImage();
    const QString arquivo = pasta + QLatin1Char('/') + QLatin1String(nome) + QStringLiteral(".png");
    return !imagem.isNull() && imagem.save(arquivo) && QFileInfo(arquivo).size() > 0;
  };
  janela->setWindowState(Qt::WindowNoState);
  janela->resize(1280, 860);
  janela->Show();
  janela->PageControl2->SetActivePage(janela->TabSheet2);
  janela->pageControlItens->SetActivePage(janela->tabItens);
  QApplication::processEvents();
  EXPECT_TRUE(salva(*janela, "itens"));

  // Stays false if the dialog never opens, so the final check covers both the opening and the
  // saving of its picture.
  bool dialogo = false;
  runner->then([&](Form& w) {
    auto& f = dynamic_cast<TF_OrdemCompraItens&>(w);
    // The exit handler is called by hand because nobody leaves the field in this test, and it has
    // to run before the picture is taken.
    f.DBEdit5Exit(f.DBEdit5);
    QApplication::processEvents();
    dialogo = salva(f, "dialogo_itens");
    f.SetModalResult(korva::ui::mrCancel);
  });
  janela->SpeedButton11Click(janela->SpeedButton11);
  EXPECT_TRUE(dialogo);
}

}  // namespace
