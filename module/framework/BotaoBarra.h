#pragma once
// A window's own toolbar button, placed after the buttons the toolbar already holds; it takes no
// focus, as the inherited ones.
#include <QString>

#include "platform/ui/Controls.h"

namespace framework {

inline korva::ui::SpeedButton* BotaoBarra(korva::ui::ToolBar* barra, const char* nome, const QString& texto,
                                          const QString& dica) {
  auto* b = new korva::ui::SpeedButton(barra, QString::fromLatin1(nome), texto);
  b->setToolTip(dica);
  b->setFocusPolicy(Qt::NoFocus);
  barra->AddControl(b);
  return b;
}

}  // namespace framework
