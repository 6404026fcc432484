#pragma once
// TF_Global_Form5: the layout base of the plain dialogs: a white tool panel at the top with a
// flat button bar, caption "<Inserir um Título>", single border, centred on the screen.
// Also the pieces every small dialog base shares: the tool panel and the Enter handling.
#include <QPointer>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace framework {

// The tool panel of the dialog bases: Panel_ToolBar (white, 37 pixels, at the top, as wide
// as the window) holding Panel_TopToolBar, ToolBar1 and Bevel_Panel.
struct ToolPanel {
  korva::ui::Panel* Panel_ToolBar = nullptr;
  korva::ui::Panel* Panel_TopToolBar = nullptr;
  korva::ui::ToolBar* ToolBar1 = nullptr;
  korva::ui::Bevel* Bevel_Panel = nullptr;

  void create(QWidget* form);
  // Keeps the panel as wide as its window.
  void fit(int width);
};

// Which active controls keep the Enter key for themselves (data grids always do).
enum EnterKeeps : unsigned { KeepsMemos = 1u << 0, KeepsGridSites = 1u << 1 };

// Enter handling of the dialog bases, run from FormKeyPress (the window previews the keys).
// A data grid keeps the key and its selected column moves one to the right, or back to the
// first from the last; a grid view that goes to its next cell on Enter keeps it; a control
// named in keeps keeps it; anything else swallows it and the focus moves to the next control
// in tab order.
void EnterMovesFocus(korva::ui::Form& form, QChar& key, unsigned keeps);

// A speed button with its hint.
korva::ui::SpeedButton* BotaoComDica(QWidget* parent, const QString& name, const QString& caption,
                                     const QString& hint);
// A speed button of a base's toolbar: named, captioned, with its hint (none when empty); toolbar
// buttons never take the focus.
korva::ui::SpeedButton* BotaoBarra(korva::ui::ToolBar* bar, const QString& name, const QString& caption,
                                   const QString& hint = {});

// Lays buttons out on their toolbar from the left in the order given, hidden ones skipped
// (bases that add buttons before an inherited one use it).
void ArrangeToolBar(const QList<QWidget*>& buttons);

// Gives a dialog's body everything of the window below its tool panel (from a resize handler,
// with the window's new size).
void PreencheAbaixoDaBarra(QWidget* corpo, const QWidget* barra, const QSize& janela);

// B_OK and B_Cancela on a dialog's toolbar, bound to its B_OKClick and B_CancelaClick. The
// caller lays the toolbar out once its own buttons are there.
template <class Dialogo>
void BotoesOkCancela(Dialogo& f) {
  f.B_OK = BotaoBarra(f.ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"));
  f.B_Cancela = BotaoBarra(f.ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
  f.B_OK->OnClick = [&f](QObject* s) { f.B_OKClick(s); };
  f.B_Cancela->OnClick = [&f](QObject* s) { f.B_CancelaClick(s); };
}

// Border and position settings of the bases, applied when the window is first shown.
class BorderSettings {
public:
  bool sizeable = true;
  bool centred = false;
  void apply(QWidget& window);

private:
  bool applied_ = false;
};

}  // namespace framework

class TF_Global_Form5 : public korva::ui::Form {
  Q_OBJECT
public:
  explicit TF_Global_Form5(QWidget* owner = nullptr);

  korva::ui::Panel* Panel_ToolBar;
  korva::ui::Panel* Panel_TopToolBar;
  korva::ui::ToolBar* ToolBar1;
  korva::ui::Bevel* Bevel_Panel;

protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  framework::BorderSettings border_;

private:
  framework::ToolPanel panel_;
};
