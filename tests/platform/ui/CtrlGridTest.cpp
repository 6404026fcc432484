// The control grid: a panel per row with its description and value, the edit on the current
// row, a click or an arrow moving the row (the dataset's scroll events report it), the edit's
// exit rule run when it is left and when its row is left (a refusal keeps both), and no row
// ever added.
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "platform/db/Errors.h"
#include "platform/ui/Controls.h"
#include "platform/ui/CtrlGrid.h"
#include "platform/ui/Form.h"
#include "tests/platform/ui/MemDataset.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace korva::ui;
using korva::db::DataSetState;
using korva::db::FieldType;
using korva::ui::test::ErrorRecorder;
using korva::ui::test::MemDataset;
using korva::ui::test::pressKey;
using korva::ui::test::typeText;

namespace {

struct CtrlGridTest : ::testing::Test {
  MemDataset ds{{{"DESCRICAO_CAMPO", FieldType::String, 40}, {"VALOR_CAMPO", FieldType::String, 40}},
                {{"MOEDA", "9"}, {"FATOR", "1000"}, {"VALOR", "123,45"}}};
  korva::db::DataSource src{&ds};
  ScriptedModalRunner runner;
  ScriptedPrompts prompts;
  Form form;
  Edit* outro = new Edit(&form, "EdOutro");
  DbCtrlGrid* grid = new DbCtrlGrid(&form, "DBCtrlGrid3", "dbeCampoBoletoBB");
  QStringList log;

  CtrlGridTest() {
    ds.Open();
    outro->setGeometry(0, 0, 100, 24);
    grid->setGeometry(0, 30, 300, 200);
    grid->SetDataSource(&src);
    grid->SetFields("DESCRICAO_CAMPO", "VALOR_CAMPO");
    form.resize(320, 260);
    ds.BeforeScroll = [this](korva::db::Dataset& d) {
      log << QStringLiteral("before %1 %2").arg(d.RecNo()).arg(d.FieldByName("VALOR_CAMPO").AsString());
    };
    ds.AfterScroll = [this](korva::db::Dataset& d) { log << QStringLiteral("after %1").arg(d.RecNo()); };
    grid->ValueEdit()->OnExit = [this](QObject*) {
      log << QStringLiteral("exit %1").arg(ds.FieldByName("VALOR_CAMPO").AsString());
    };
  }
  void shown(const std::function<void(Form&)>& body) {
    runner.then([&](Form& f) {
      body(f);
      f.SetModalResult(mrOk);
    });
    form.ShowModal();
  }
  void click(int row) {
    QWidget* p = grid->Panel(row);
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, p->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(p, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, p->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(p, &release);
    QApplication::processEvents();
  }
  QStringList painted() {
    QStringList out;
    for (int i = 0; i < grid->PanelCount(); ++i) out << grid->DescriptionAt(i) + QLatin1Char('=') + grid->ValueAt(i);
    return out;
  }
};

TEST_F(CtrlGridTest, APanelPerRowAndTheEditOnTheCurrentOne) {
  EXPECT_EQ(grid->ValueEdit()->objectName(), "dbeCampoBoletoBB");
  EXPECT_EQ(form.findChild<DbEdit*>("dbeCampoBoletoBB"), grid->ValueEdit());
  EXPECT_EQ(painted(), (QStringList{"MOEDA=9", "FATOR=1000", "VALOR=123,45"}));
  EXPECT_EQ(grid->ValueEdit()->geometry().center().y() / grid->PanelHeight(), 0);
  ds.Last();
  EXPECT_EQ(grid->ValueEdit()->text(), "123,45");
  EXPECT_EQ(grid->ValueEdit()->geometry().center().y() / grid->PanelHeight(), 2);
  // Rows changed by code show at once; a closed dataset leaves no panel and no edit.
  ds.Edit();
  ds.FieldByName("VALOR_CAMPO").SetAsString("1,00");
  ds.Post();
  EXPECT_EQ(painted().last(), "VALOR=1,00");
  ds.Close();
  EXPECT_EQ(grid->PanelCount(), 0);
  EXPECT_FALSE(grid->ValueEdit()->isVisibleTo(grid));
}

// A value typed and a click on another panel: the edit's exit rule for the row it leaves, the
// value posted, then the scroll events; the edit follows the row.
TEST_F(CtrlGridTest, AClickMovesTheRowAfterTheEditsExit) {
  shown([&](Form& f) {
    f.SetActiveControl(grid->ValueEdit());
    grid->ValueEdit()->selectAll();
    typeText(&f, "7");
    click(2);
    EXPECT_EQ(log, (QStringList{"exit 7", "before 1 7", "after 3"}));
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(QApplication::focusWidget(), grid->ValueEdit());
    EXPECT_EQ(painted(), (QStringList{"MOEDA=7", "FATOR=1000", "VALOR=123,45"}));
    // From another control a click focuses the edit on the row clicked.
    f.SetActiveControl(outro);
    log.clear();
    click(1);
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(QApplication::focusWidget(), grid->ValueEdit());
    EXPECT_EQ(grid->ValueEdit()->text(), "1000");
    // Leaving the edit for another control runs its exit rule.
    log.clear();
    f.SetActiveControl(outro);
    EXPECT_EQ(log, QStringList{"exit 1000"});
  });
}

// An exit rule that refuses keeps the row and the focus; Up and Down move a row, never past the
// ends, and no row is ever added.
TEST_F(CtrlGridTest, ARefusedExitKeepsTheRowAndArrowsNeverAddRows) {
  ErrorRecorder errors;
  bool recusa = true;
  grid->ValueEdit()->OnExit = [&](QObject*) {
    if (recusa) throw korva::Abort();
  };
  int insercoes = 0;
  ds.BeforeInsert = [&](korva::db::Dataset&) { ++insercoes; };
  shown([&](Form& f) {
    f.SetActiveControl(grid->ValueEdit());
    click(1);
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(QApplication::focusWidget(), grid->ValueEdit());
    recusa = false;
    pressKey(&f, Qt::Key_Down);
    pressKey(&f, Qt::Key_Down);
    EXPECT_EQ(ds.RecNo(), 3);
    pressKey(&f, Qt::Key_Down);
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(ds.RecordCount(), 3);
    pressKey(&f, Qt::Key_Up);
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(grid->ValueEdit()->text(), "1000");
  });
  EXPECT_EQ(insercoes, 0);
  EXPECT_TRUE(errors.texts.isEmpty()) << errors.texts.join('\n').toStdString();
}

}  // namespace
