/*
 * Builds the tool panel of the dialog bases and holds the layout, Enter-key and window-position
 * steps they share. TF_Global_Form5 creates the panel in its constructor and copies its pointers
 * into public members, then refits it on each resize. It applies border_ at the first show, so
 * descendants can still change those settings in their constructors.
 */
#include "module/framework/C_Global_Form5.h"

#include <algorithm>

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

#include "platform/ui/Grids.h"
#include "platform/ui/Kind.h"

namespace framework {

using korva::ui::Kind;

void ToolPanel::create(QWidget* form) {
  Panel_ToolBar = new korva::ui::Panel(form, QStringLiteral("Panel_ToolBar"));
  Panel_ToolBar->SetColor(Qt::white);
  Panel_ToolBar->setGeometry(0, 0, form->width(), 37);
  Panel_TopToolBar = new korva::ui::Panel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
  Panel_TopToolBar->SetColor(Qt::white);
  ToolBar1 = new korva::ui::ToolBar(Panel_ToolBar, QStringLiteral("ToolBar1"));
  Bevel_Panel = new korva::ui::Bevel(Panel_ToolBar, QStringLiteral("Bevel_Panel"));
  fit(form->width());
}

void ToolPanel::fit(int width) {
  // A resize may arrive before create has run; the pointers are still null then.
  if (!Panel_ToolBar) return;
  Panel_ToolBar->resize(width, 37);
  // The three strips stack to the full 37 pixels: 0 to 2, 2 to 35 and 35 to 37.
  Panel_TopToolBar->setGeometry(0, 0, width, 2);
  ToolBar1->setGeometry(0, 2, width, 33);
  Bevel_Panel->setGeometry(0, 35, width, 2);
}

namespace {

bool isMemo(Kind k) { return k == Kind::Memo || k == Kind::DbMemo || k == Kind::DbRichMemo; }

}  // namespace

void EnterMovesFocus(korva::ui::Form& form, QChar& key, unsigned keeps) {
  if (key != QChar(13)) return;
  QWidget* active = form.ActiveControl();
  const Kind kind = korva::ui::kindOf(active);
  if (kind == Kind::DbGrid) {
    if (auto* grid = qobject_cast<korva::ui::DbGrid*>(active)) grid->SelectNextColumnWrapping();
    return;
  }
  if ((keeps & KeepsMemos) && isMemo(kind)) return;
  if (kind == Kind::GridView) {
    auto* view = qobject_cast<korva::ui::GridView*>(active);
    // The cast may give null; then only the flag can keep the key.
    if ((keeps & KeepsGridSites) || (view && view->GoToNextCellOnEnter)) return;
  }
  // Cleared so that the control does not act on the Enter that moves the focus away from it.
  key = QChar();
  form.SelectNext(true);
}

korva::ui::SpeedButton* BotaoComDica(QWidget* parent, const QString& name, const QString& caption,
                                     const QString& hint) {
  auto* b = new korva::ui::SpeedButton(parent, name, caption);
  b->setToolTip(hint);
  return b;
}

korva::ui::SpeedButton* BotaoBarra(korva::ui::ToolBar* bar, const QString& name, const QString& caption,
                                   const QString& hint) {
  auto* b = BotaoComDica(bar, name, caption, hint);
  b->setFocusPolicy(Qt::NoFocus);
  bar->AddControl(b);
  return b;
}

void ArrangeToolBar(const QList<QWidget*>& buttons) {
  int x = 0;
  for (QWidget* w : buttons) {
    // isHidden reports an explicit hide; isVisible would be false for every button until the
    // window is shown.
    if (w->isHidden()) continue;
    w->move(x, 0);
    x += w->width();
  }
}

void PreencheAbaixoDaBarra(QWidget* corpo, const QWidget* barra, const QSize& janela) {
  // QRect::bottom is top + height - 1, hence the 1: a bar 37 high at 0 has bottom 36, so topo is
  // 37.
  const int topo = barra->geometry().bottom() + 1;
  corpo->setGeometry(0, topo, janela.width(), std::max(0, janela.height() - topo));
}

void BorderSettings::apply(QWidget& window) {
  // Later shows leave the size and place the window has by then.
  if (applied_) return;
  applied_ = true;
  if (!sizeable) window.setFixedSize(window.size());
  if (centred) {
    if (QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen()) {
      // QWidget::move places a window by the corner of its frame, so the frame rectangle is the
      // one centred.
      QRect frame = window.frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      window.move(frame.topLeft());
    }
  }
}

}  // namespace framework

TF_Global_Form5::TF_Global_Form5(QWidget* owner) : korva::ui::Form(owner) {
  SetCaption(QStringLiteral("<Inserir um Título>"));
  panel_.create(this);
  Panel_ToolBar = panel_.Panel_ToolBar;
  Panel_TopToolBar = panel_.Panel_TopToolBar;
  ToolBar1 = panel_.ToolBar1;
  Bevel_Panel = panel_.Bevel_Panel;
  border_.sizeable = false;
  border_.centred = true;
}

void TF_Global_Form5::showEvent(QShowEvent* e) {
  border_.apply(*this);
  korva::ui::Form::showEvent(e);
}

void TF_Global_Form5::resizeEvent(QResizeEvent* e) {
  korva::ui::Form::resizeEvent(e);
  panel_.fit(e->size().width());
}
