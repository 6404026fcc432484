#include "platform/ui/ProgressBar.h"

#include "platform/ui/Kind.h"

namespace korva::ui {

namespace {
const bool registered = (registerKind<ProgressBar>(Kind::Other, "TProgressBar"), true);
}  // namespace

ProgressBar::ProgressBar(QWidget* parent, const QString& name) : QProgressBar(parent) {
  (void)registered;
  setObjectName(name);
  setRange(0, 100);
  setValue(0);
  setTextVisible(false);
}

// QProgressBar leaves a value outside a new range as "reset" (minimum - 1); the bar keeps a
// position inside its range instead.
void ProgressBar::SetMin(int v) {
  const int posicao = value();
  setRange(v, qMax(v, maximum()));
  setValue(qBound(minimum(), posicao, maximum()));
  pinta();
}

void ProgressBar::SetMax(int v) {
  const int posicao = value();
  setRange(qMin(v, minimum()), v);
  setValue(qBound(minimum(), posicao, maximum()));
  pinta();
}

void ProgressBar::SetPosition(int v) {
  setValue(qBound(minimum(), v, maximum()));
  pinta();
}

void ProgressBar::StepIt() { SetPosition(value() + step_); }

void ProgressBar::pinta() {
  if (isVisible()) repaint();
}

}  // namespace korva::ui
