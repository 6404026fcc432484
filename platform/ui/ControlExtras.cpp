#include "platform/ui/ControlExtras.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QStackedWidget>
#include <QValidator>

#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Util.h"

namespace korva::ui {

namespace {
const char* const kMaxLength = "korvaMemoMaxLength";

// The radio buttons are named after their group with their position (fillRadioButtons).
QAbstractButton* radioItem(const QGroupBox* group, int item) {
  if (!group || item < 0) return nullptr;
  return group->findChild<QAbstractButton*>(group->objectName() + QLatin1Char('_') + QString::number(item),
                                            Qt::FindDirectChildrenOnly);
}
// The typing rules of a data-aware edit. As a validator it sees every text the user's typing
// or pasting would leave before the edit takes it, and writes it in upper case when asked. The
// length is checked on what the user changed only (texts set by code pass): a text longer than
// both the limit and the text before goes back to that text.
class RegraDigitacao : public QValidator {
public:
  explicit RegraDigitacao(QLineEdit* edit) : QValidator(edit) {
    atual_ = edit->text();
    // The edit's own text, not the signal's: a text set back inside the edit's handling of a
    // change is followed by that change's own, older, signal.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] {
      anterior_ = atual_;
      atual_ = edit->text();
    });
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& t) {
      // Whichever of the two signals came first, the text before the user's change is known.
      const QString antes = atual_ == t ? anterior_ : atual_;
      if (tamanho <= 0 || t.size() <= std::max<qsizetype>(tamanho, antes.size())) return;
      Beep();
      const int cursor = std::max(0, edit->cursorPosition() - int(t.size() - antes.size()));
      edit->setText(antes);
      edit->setCursorPosition(cursor);
    });
  }
  State validate(QString& input, int&) const override {
    if (maiusculas && input != input.toUpper()) input = input.toUpper();
    return Acceptable;
  }
  int tamanho = 0;
  bool maiusculas = false;

private:
  QString anterior_, atual_;
};

RegraDigitacao* regraDe(const DbEdit* edit) {
  return edit ? edit->findChild<RegraDigitacao*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
RegraDigitacao* regraPara(DbEdit* edit) {
  RegraDigitacao* r = regraDe(edit);
  if (!r && edit) {
    r = new RegraDigitacao(edit);
    edit->setValidator(r);
  }
  return r;
}

}  // namespace

int EditMaxLength(const DbEdit* edit) {
  const RegraDigitacao* r = regraDe(edit);
  return r ? r->tamanho : 0;
}

void SetEditMaxLength(DbEdit* edit, int length) {
  if (RegraDigitacao* r = regraPara(edit)) r->tamanho = std::max(0, length);
}

bool EditUpperCase(const DbEdit* edit) {
  const RegraDigitacao* r = regraDe(edit);
  return r && r->maiusculas;
}

void SetEditUpperCase(DbEdit* edit, bool on) {
  if (RegraDigitacao* r = regraPara(edit)) r->maiusculas = on;
}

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
