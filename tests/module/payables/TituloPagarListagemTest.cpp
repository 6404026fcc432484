// The shown list window's grid and listing: colours by due date and settlement, the "PagFor"
// pictures and their column's width, rows picked together, and the printed listing's text.
#include <QDir>
#include <QHeaderView>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "module/framework/U_Preview.h"
#include "platform/report/Output.h"
#include "tests/module/payables/TitulosFixture.h"
#include "tests/platform/report/ReportTestSupport.h"

namespace titulos {
namespace {

// Searches three stored titles in a real, shown window and checks what the user would see in the
// grid and on paper. SetUp stores the titles before the window is created and ends with a search,
// so each test starts from a filled grid. The tests then ask the grid for its cell styles, send it
// mouse events, or print the listing to a PDF and match the extracted text. The window is
// destroyed before the base fixture tears down.
class ListagemTest : public TitulosTest {
public:
  void SetUp() override {
    TitulosTest::SetUp();
    titulo(1001, 5, false, 1, 8101, 1234.5);  // open, not yet due
    titulo(1002, -5, false, 1, 8101, 300);    // open, overdue
    titulo(1003, -3, true, 1, 8101, 80.25);   // settled
    // An electronic payment item whose RETORNO is null makes 1002 the pending title; the other two
    // have no item, so the picture test can tell the two states apart.
    exec("INSERT INTO KORVA_FIN.ITEM_PAGAMENTO_ELETRONICO (ID_ITEM_PAGAMENTO_ELETRONICO, SEQUENCIAL_TITULO_PAGAR, RETORNO) "
         "VALUES (1, 1002, NULL)");
    f = criaJanela();
    f->resize(1000, 500);
    f->Show();
    QApplication::processEvents();
    f->CheckBox2->SetChecked(true);  // every state
    f->CheckBox3->SetChecked(true);
    f->B_PesquisaClick(f->B_Pesquisa);
  }
  void TearDown() override {
    f.reset();
    TitulosTest::TearDown();
  }
  // The grid row of a title.
  int linha(int chave) { return linhaDe(*f->Q_TituloPagar, chave); }
  std::unique_ptr<TF_Titulo_Pagar> f;
};

TEST_F(ListagemTest, RowsAreColouredByDueDateAndSettlementAndWhiteWhenSelectedInTheFocusedGrid) {
  ASSERT_EQ(f->Q_TituloPagar->RecordCount(), 3);
  korva::ui::DbGrid* g = f->DBGrid1;
  const int vence = 6;  // "Vencimento"
  // With no active control the selected row keeps its due-date colour; otherwise the white of a
  // focused selection could hide the colour being checked.
  f->SetActiveControl(nullptr);
  EXPECT_EQ(g->CellStyleAt(linha(1001), vence).FontColor, QColor(Qt::blue));
  EXPECT_EQ(g->CellStyleAt(linha(1002), vence).FontColor, QColor(Qt::red));
  EXPECT_FALSE(g->CellStyleAt(linha(1003), vence).FontColor.isValid());  // settled: the grid's own
  // Six days earlier the overdue title was not yet due: the workstation's date decides.
  hoje = hoje.addDays(-6);
  // The title is due at today - 5, and with the date moved back to today - 6 that is one day
  // ahead. The search is not run again, so the colour has to be worked out when the style is asked
  // for.
  EXPECT_EQ(g->CellStyleAt(linha(1002), vence).FontColor, QColor(Qt::blue));
  hoje = hoje.addDays(6);

  g->setFocus();
  // linha counts grid rows from 0 while SetRecNo counts records from 1, hence the + 1.
  f->Q_TituloPagar->SetRecNo(linha(1002) + 1);
  QApplication::processEvents();
  ASSERT_TRUE(g->hasFocus());
  EXPECT_EQ(g->CellStyleAt(linha(1002), vence).FontColor, QColor(Qt::white));
  EXPECT_EQ(g->CellStyleAt(linha(1001), vence).FontColor, QColor(Qt::blue));
}

TEST_F(ListagemTest, PagForColumnShowsOnePictureOrTheOtherAndKeepsItsWidth) {
  korva::ui::DbGrid* g = f->DBGrid1;
  const int pagfor = 10;
  ASSERT_EQ(g->Column(pagfor).Title, QStringLiteral("PagFor"));
  const korva::ui::CellStyle pendente = g->CellStyleAt(linha(1002), pagfor);
  EXPECT_EQ(pendente.Picture.toImage(), f->Image2.toImage());
  EXPECT_EQ(pendente.PictureOffset, QPoint(14, 2));
  EXPECT_EQ(g->CellStyleAt(linha(1001), pagfor).Picture.toImage(), f->Image1.toImage());
  EXPECT_EQ(g->CellStyleAt(linha(1003), pagfor).Picture.toImage(), f->Image1.toImage());
  EXPECT_EQ(f->Image1.size(), QSize(13, 13));
  // Without this check two identical pictures would satisfy the comparisons above whichever one
  // the grid chose.
  EXPECT_NE(f->Image1.toImage(), f->Image2.toImage());
  EXPECT_TRUE(g->CellStyleAt(linha(1001), 0).Picture.isNull());

  // Dragged wider, the column is 40 again once the mouse is released.
  QHeaderView* h = g->horizontalHeader();
  QWidget* hv = h->viewport();
  // The last pixel inside the column's right edge, in viewport coordinates, is where the header
  // takes a press as the start of a resize. Dragging it 50 pixels turns 40 into 90.
  const QPoint borda(h->sectionViewportPosition(pagfor) + h->sectionSize(pagfor) - 1, h->height() / 2);
  auto envia = [&](QEvent::Type t, QPoint em, Qt::MouseButtons botoes) {
    QMouseEvent e(t, em, hv->mapToGlobal(em), Qt::LeftButton, botoes, Qt::NoModifier);
    QApplication::sendEvent(hv, &e);
  };
  envia(QEvent::MouseButtonPress, borda, Qt::LeftButton);
  envia(QEvent::MouseMove, borda + QPoint(50, 0), Qt::LeftButton);
  EXPECT_EQ(g->columnWidth(pagfor), 90);
  envia(QEvent::MouseButtonRelease, borda + QPoint(50, 0), Qt::NoButton);
  EXPECT_EQ(g->columnWidth(pagfor), 40);
}

TEST_F(ListagemTest, SeveralTitlesArePickedTogether) {
  korva::ui::DbGrid* g = f->DBGrid1;
  EXPECT_TRUE(g->MultiSelect());
  auto clica = [&](int row, Qt::KeyboardModifiers m) { clicaLinha(g, row, m); };
  clica(linha(1001), Qt::NoModifier);
  clica(linha(1003), Qt::ControlModifier);
  // The order of the two titles in the list is not fixed here, so the expected rows are sorted to
  // match the ascending selection. The current record is the row clicked last, 1003.
  QList<int> esperado{linha(1001), linha(1003)};
  std::sort(esperado.begin(), esperado.end());
  EXPECT_EQ(g->SelectedRows(), esperado);
  EXPECT_EQ(f->Q_TituloPagar->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsInteger(), 1003);
}

TEST_F(ListagemTest, ListingPrintsTheBoxesTheTitlesAndTheirTotals) {
  f->CheckBox3->SetChecked(false);  // Abertos and Liquidados
  f->B_PesquisaClick(f->B_Pesquisa);
  QStringList paginas;
  bool congelada = false;
  // The callback has to be registered before the print button is clicked, because it runs while
  // the preview is open. It reads the frozen state and the pages there, then closes the preview so
  // that the click can return.
  runner.then([&](korva::ui::Form& janela) {
    auto& preview = static_cast<TF_Preview&>(janela);
    congelada = f->Q_TituloPagar->ControlsDisabled();
    // The folder and its PDF are deleted when the callback ends, so the text is extracted into
    // paginas before that.
    QTemporaryDir pasta;
    const QString pdf = QDir(pasta.path()).filePath(QStringLiteral("listagem.pdf"));
    korva::report::printToPdf(preview.ppViewer1->document(), pdf);
    paginas = korva::report::test::pdfPages(pdf);
    preview.B_Sair->Click();
  });
  f->B_Print->Click();
  ASSERT_EQ(runner.runs().size(), 1);
  EXPECT_TRUE(congelada);
  EXPECT_FALSE(f->Q_TituloPagar->ControlsDisabled());
  EXPECT_TRUE(F_Preview.isNull());
  ASSERT_EQ(paginas.size(), 1);
  const QString texto = paginas[0];
  EXPECT_TRUE(texto.contains(QStringLiteral("Listagem de Títulos a Pagar"))) << texto.toStdString();
  // A ticked box prints as an X followed by its caption. Any run of white space may lie between
  // them, since text extracted from a PDF does not keep exact spacing.
  auto marcada = [&](const char* caixa) {
    return texto.contains(QRegularExpression(QStringLiteral("X\\s+%1").arg(QLatin1String(caixa))));
  };
  EXPECT_TRUE(marcada("Abertos"));
  EXPECT_TRUE(marcada("Liquidados"));
  EXPECT_FALSE(marcada("Vencidos"));
  EXPECT_FALSE(marcada("PagFor"));
  EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Empresa:\\s+<Todas>"))));
  for (const char* cabeca : {"Emp.", "Chave", "Esp.", "Número", "Favorecido", "Emissão", "Vencimento", "Vr. Original",
                             "Vr. Aberto", "Vr. Atualizado", "Vr.Pago"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(cabeca))) << cabeca;
  // Titles 1001 (open, due later) and 1003 (settled); 1002 is overdue.
  const QString dd = QStringLiteral("dd/MM/yyyy");
  EXPECT_TRUE(texto.contains(QRegularExpression(
      QStringLiteral("1\\s+1001\\s+DUP\\s+N1001\\s+Agropecuária Boa Vista S/A\\s+%1\\s+%2\\s+1\\.234,50\\s+1\\.234,50")
          .arg(QRegularExpression::escape(hoje.addDays(-10).toString(dd)),
               QRegularExpression::escape(hoje.addDays(5).toString(dd))))))
      << texto.toStdString();
  // The dot does not match a line break, so the amounts must stand on the same line as N1003:
  // original 80,25, open and updated 0,00, paid 80,25.
  EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("1003\\s+DUP\\s+N1003.*80,25\\s+0,00\\s+0,00\\s+80,25"))));
  EXPECT_FALSE(texto.contains(QStringLiteral("N1002")));
  // The original total is 1234.50 + 80.25 = 1314.75. Had the overdue title's 300 been counted, it
  // would be 1614.75.
  EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total\\s+1\\.314,75\\s+1\\.234,50\\s+1\\.234,50\\s+80,25"))))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("KORVA - Sistemas Corporativos")));
  EXPECT_TRUE(texto.contains(QStringLiteral("Usuário: ") + UsuarioAtual()));

  // From elsewhere than its button the listing only takes the boxes.
  f->CheckBox4->SetChecked(true);
  // The sender is the window instead of the button, so no second preview runs and the count stays
  // 1, yet the report's label for the fourth box already holds its X.
  f->B_PrintClick(f.get());
  EXPECT_EQ(runner.runs().size(), 1);
  EXPECT_EQ(static_cast<korva::report::Label*>(f->ppRelatorio->FindElement(QStringLiteral("ppCheckBox4")))->Caption,
            QStringLiteral("X"));
}

}  // namespace
}  // namespace titulos
