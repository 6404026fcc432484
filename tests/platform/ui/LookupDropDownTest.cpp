// A lookup's drop-down row count: the list opens with that many rows and scrolls the rest,
// also in styles that would open the whole list around the current item.
#include <QAbstractItemView>
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/db/DataSource.h"
#include "platform/ui/DataControls.h"
#include "tests/platform/ui/MemDataset.h"

namespace {

using korva::db::FieldType;
using korva::ui::DbLookupComboBox;
using korva::ui::test::MemDataset;

// How many rows the open list shows.
int linhasVisiveis(DbLookupComboBox* c) {
  QAbstractItemView* v = c->view();
  return v->viewport()->height() / v->sizeHintForRow(0);
}

TEST(LookupDropDownTest, TheListOpensWithTheRowsAskedAndScrollsTheRest) {
  std::vector<QVariantList> linhas;
  for (int i = 0; i < 20; ++i) linhas.push_back({QString::number(i), QStringLiteral("Forma %1").arg(i)});
  MemDataset formas{{{"CODIGO", FieldType::String, 5}, {"DESCRICAO", FieldType::String, 30}}, linhas};
  formas.Open();
  korva::db::DataSource fonte{&formas};
  QWidget janela;
  janela.resize(300, 600);
  for (int linhasPedidas : {8, 3}) {
    auto* lookup = new DbLookupComboBox(&janela, QStringLiteral("LcForma"));
    lookup->KeyField = QStringLiteral("CODIGO");
    lookup->ListField = QStringLiteral("DESCRICAO");
    lookup->SetListSource(&fonte);
    lookup->SetDropDownRows(linhasPedidas);
    lookup->setCurrentIndex(10);  // a current item in the middle of the list
    janela.show();
    lookup->showPopup();
    QApplication::processEvents();
    ASSERT_TRUE(lookup->view()->isVisible());
    EXPECT_EQ(linhasVisiveis(lookup), linhasPedidas);
    lookup->hidePopup();
    QApplication::processEvents();
    delete lookup;
  }
}

}  // namespace
