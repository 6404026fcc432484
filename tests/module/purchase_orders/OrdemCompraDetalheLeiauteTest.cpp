// The detail window at the size it opens, on the demo's orders: its header and its lots page
// show their captions whole and side by side, as pictures in artefatos/detalhe_leiaute.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSet>
#include <QHeaderView>
#include <QTableView>

#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

class OrdemCompraDetalheLeiauteTest : public OrdemCompraDetalheFixture {
protected:
  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    abreLista();
  }
  // The window shown over the order, as it opens.
  void mostra(int ordem) {
    janelaSobre(ordem);
    janela->show();
    QApplication::processEvents();
  }
  void foto(const QString& nome) {
    QApplication::processEvents();
    const QString pasta = QDir::current().absoluteFilePath(QStringLiteral("artefatos/detalhe_leiaute"));
    QDir().mkpath(pasta);
    EXPECT_TRUE(janela->grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"))) << nome.toStdString();
  }
};

// At the size the window opens, an approved order's header shows every caption, code and date
// whole and side by side; only the long names give way (cut with an ellipsis, whole in their
// hint), and the route keeps room for its words.
TEST_F(OrdemCompraDetalheLeiauteTest, HeaderLaysOutWithoutOverlapAtTheOpeningSize) {
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = 'AP', DATA_APROVACAO = SYSDATE, "
      "USUARIO_APROVACAO = 'APROVADOR', DATA_FECHAMENTO = TRUNC(SYSDATE), USUARIO_FECHAMENTO = 'FECHADOR' "
      "WHERE ID_ORDEM_COMPRA_GADO = 1200");
  mostra(1200);
  foto(QStringLiteral("cabecalho_1200"));

  const QSet<QWidget*> cedem{janela->DBText3,  janela->DBText4,  janela->DBTextPropriedade,
                             janela->DBTextResponsavelAbate, janela->DBText26, janela->DBTextCidade,
                             janela->DBTextUsuarioFechamento, janela->DBTextUsuarioAprovacao};
  QList<QWidget*> vistos;
  for (QWidget* w : janela->PanelCabecalho->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(janela) || w->inherits("korva::ui::Panel") || w->parentWidget()->inherits("QAbstractScrollArea"))
      continue;
    if (w->parentWidget() != janela->Panel25 && w->parentWidget() != janela->Panel4 &&
        w->parentWidget() != janela->Panel5 && w->parentWidget() != janela->Panel64 &&
        w->parentWidget() != janela->PNL_ResponsavelAbate)
      continue;
    vistos << w;
  }
  ASSERT_GT(vistos.size(), 30);
  auto naJanela = [&](QWidget* w) { return QRect(w->mapTo(janela, QPoint(0, 0)), w->size()); };
  for (QWidget* w : vistos) {
    const std::string nome = w->objectName().toStdString();
    EXPECT_TRUE(janela->rect().contains(naJanela(w))) << nome << " leaves the window";
    if (auto* l = qobject_cast<QLabel*>(w); l && !cedem.contains(w)) {
      EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << nome << " cut: " << l->text().toStdString();
    }
    for (QWidget* outro : vistos) {
      if (outro != w && !w->isAncestorOf(outro) && !outro->isAncestorOf(w)) {
        EXPECT_FALSE(naJanela(w).intersects(naJanela(outro)))
            << nome << " overlaps " << outro->objectName().toStdString();
      }
    }
  }
  // The demo's rancher has room for his whole name.
  EXPECT_EQ(janela->DBText4->text(), QStringLiteral("Antônio Carlos Ferreira"));
  EXPECT_GE(janela->DBText4->width(), janela->DBText4->fontMetrics().horizontalAdvance(janela->DBText4->text()));
  EXPECT_EQ(janela->DBText4->toolTip(), janela->DBText4->text());
  EXPECT_GE(janela->cxDBRoteiro->width(), 150);
}

// The lots page of an order with slaughtered lots, under the bonus programme: the lot grid opens
// on its first column with its titles whole, the two settlement buttons say which is which,
// and the tool row and the contract page show their captions whole.
TEST_F(OrdemCompraDetalheLeiauteTest, LotsPageOpensOnItsFirstColumnsWithWholeCaptions) {
  sql("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET PROGRAMA_BONUS = 1 WHERE CODIGO_EMPRESA = 1");
  reabre(lista->Q_Parametro_Compra);
  mostra(1200);
  janela->PageControl2->SetActivePage(janela->TabSheet12);
  janela->pgContratos->SetActivePage(janela->TabSheet4);
  foto(QStringLiteral("lotes_acerto_1200"));

  korva::ui::GridView* lotes = janela->cxGrid2DBTableView1;
  QHeaderView* titulos = lotes->table()->horizontalHeader();
  ASSERT_GT(janela->Q_LoteAbate->RecordCount(), 1);
  EXPECT_EQ(titulos->sectionViewportPosition(janela->cxGrid2DBTableView1NUMERO_LOTE), 0);
  QFont negrito = titulos->font();
  negrito.setBold(true);
  // "Espécie(s)" is kept narrow under the programme, as set.
  for (int i = 0; i < lotes->ColumnCount(); ++i) {
    if (!lotes->Column(i).Visible || i == janela->cxGrid2DBTableView1ESPECIE) continue;
    EXPECT_GT(titulos->sectionSize(i), QFontMetrics(negrito).horizontalAdvance(lotes->Column(i).Title))
        << lotes->Column(i).Title.toStdString();
  }
  EXPECT_EQ(janela->SpeedButton5->text(), QStringLiteral("Imprimir Acerto"));
  EXPECT_EQ(janela->btnAcerto->text(), QStringLiteral("Acerto"));
  int fim = 0;
  for (QWidget* w : janela->PanelBotoesPreco->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!w->isVisible()) continue;
    EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
    EXPECT_GE(w->x(), fim) << w->objectName().toStdString();
    fim = w->x() + w->width();
  }

  janela->pgContratos->SetActivePage(janela->TabSheet1);
  foto(QStringLiteral("lotes_contrato_1200"));
  for (QLabel* l : janela->TabSheet1->findChildren<QLabel*>()) {
    if (l->isVisible()) {
      EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
    }
  }
}

}  // namespace
