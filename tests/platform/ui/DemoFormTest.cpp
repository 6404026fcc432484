// A small window built on the platform, opened offscreen and grabbed as a picture.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Language.h"
#include "platform/ui/Util.h"
#include "tests/platform/ui/MemDataset.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace korva::ui;
using korva::db::FieldType;

namespace {

// Builds a small window with a toolbar, a data-bound edit and a grid, then checks that it opens
// modally and really paints. The edit and the grid share one DataSource, so both work from the
// same two in-memory rows. The picture is grabbed while the form is open, then saved, loaded again
// and sampled for colours.
class DemoForm : public Form {
public:
  explicit DemoForm(korva::db::DataSource* src) {
    setObjectName("F_Demo");
    SetCaption("Ordens de Compra de Matéria Prima");
    auto* panel = new Panel(this, "Panel_ToolBar");
    panel->SetColor(Qt::white);
    panel->setGeometry(0, 0, 480, 37);
    auto* bar = new ToolBar(panel, "ToolBar1");
    bar->setGeometry(2, 3, 470, 30);
    new SpeedButton(bar, "B_Novo", "&Novo");
    new SpeedButton(bar, "B_Altera", "&Altera");
    new SpeedButton(bar, "B_Sair", "&Sair");
    (new Label(this, "Label1", "Fornecedor:"))->setGeometry(8, 48, 80, 22);
    auto* nome = new DbEdit(this, "EdFornecedor");
    nome->setGeometry(90, 48, 200, 22);
    nome->SetDataSource(src);
    nome->SetDataField("FORNECEDOR");
    auto* grid = new GridView(this, "cxGrid1");
    grid->AddColumn("FORNECEDOR", "Fornecedor", 200);
    grid->AddColumn("PESO", "Peso", 100);
    // Columns count from 0, so this is PESO; the flag is set before the columns are refreshed.
    grid->Column(1).FooterSum = true;
    grid->RefreshColumns();
    grid->SetDataSource(src);
    grid->AddBand("Pesagem", 0, 2);
    grid->setGeometry(8, 80, 464, 200);
    resize(480, 290);
  }
};

TEST(DemoFormTest, OpensOffscreenAndIsGrabbedAsAPicture) {
  korva::ui::test::MemDataset ds{{{"FORNECEDOR", FieldType::String, 40}, {"PESO", FieldType::Float}},
                                 {{"Fazenda Boa Vista", 15000.0}, {"Sítio Alegre", 8250.5}}};
  ds.Open();
  korva::db::DataSource src(&ds);
  ScriptedModalRunner runner;
  // Declared after the dataset and source, so the form is destroyed first, while what its controls
  // point to still exists.
  std::unique_ptr<DemoForm> form(Form::Create<DemoForm>(&src));
  QImage shot;
  // Must be queued before ShowModal, which runs it; the result set here is what ShowModal returns.
  runner.then([&](Form& f) {
    shot = f.grab().toImage();
    f.SetModalResult(mrOk);
  });
  EXPECT_EQ(form->ShowModal(), mrOk);

  ASSERT_FALSE(shot.isNull());
  // A lower bound, since a grab on a scaled display has more pixels than the form's 480 by 290.
  EXPECT_GE(shot.width(), 480);
  EXPECT_GE(shot.height(), 290);
  const QString file = tempFolder().filePath("demo.png");
  ASSERT_TRUE(shot.save(file, "PNG"));
  QImage back(file);
  ASSERT_FALSE(back.isNull());
  // Something was painted: the picture is not one flat colour.
  QSet<QRgb> colours;
  // Every seventh pixel each way is enough: at 480 by 290 that is 69 by 42, or 2898 samples.
  for (int y = 0; y < back.height(); y += 7)
    for (int x = 0; x < back.width(); x += 7) colours.insert(back.pixel(x, y));
  EXPECT_GT(colours.size(), 3);
}

}  // namespace
