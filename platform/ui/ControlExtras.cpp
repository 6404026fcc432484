#include "platform/ui/ControlExtras.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QStackedWidget>

#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

namespace korva::ui {

namespace {
const char* const kMaxLength = "korvaMemoMaxLength";

// The radio buttons are named after their group with their position (fillRadioButtons).
QAbstractButton* radioItem(const QGroupBox* group, int item) {
  if (!group || item < 0) return nullptr;
  return group->findChild<QAbstractButton*>(group->objectName() + QLatin1Char('_') + QString::number(item),
                                            Qt::FindDirectChildrenOnly);
}
}  // namespace

bool RadioItemEnabled(const QGroupBox* group, int item) {
  const QAbstractButton* b = radioItem(group, item);
  return b && !b->testAttribute(Qt::WA_ForceDisabled);
}

void SetRadioItemEnabled(QGroupBox* group, int item, bool on) {
  if (QAbstractButton* b = radioItem(group, item)) b->setEnabled(on);
}

// A page sits in the page control's stack of pages.
PageControl* PagesOf(const TabSheet* page) {
  QWidget* stack = page ? page->parentWidget() : nullptr;
  return stack ? qobject_cast<PageControl*>(stack->parentWidget()) : nullptr;
}

QString PageCaption(const TabSheet* page) {
  PageControl* pages = PagesOf(page);
  return pages ? pages->tabText(pages->indexOf(const_cast<TabSheet*>(page))) : QString();
}

void SetPageCaption(TabSheet* page, const QString& caption) {
  if (PageControl* pages = PagesOf(page)) pages->setTabText(pages->indexOf(page), caption);
}

void ShowPageAlone(TabSheet* page) {
  PageControl* pages = PagesOf(page);
  if (!pages) return;
  pages->SetTabVisible(page, true);
  pages->SetActivePage(page);
  for (int i = 0; i < pages->count(); ++i) {
    auto* other = qobject_cast<TabSheet*>(pages->QTabWidget::widget(i));
    if (other && other != page) pages->SetTabVisible(other, false);
  }
}

int MemoMaxLength(const DbMemo* memo) { return memo ? memo->property(kMaxLength).toInt() : 0; }

void SetMemoMaxLength(DbMemo* memo, int length) {
  if (memo) memo->setProperty(kMaxLength, std::max(0, length));
}

}  // namespace korva::ui
