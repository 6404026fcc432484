/*
 * Paints a round light from one flag and one colour; a change of either asks for a repaint, and a
 * change of the flag is also reported through the dispatcher.
 */
#include "platform/ui/Lamp.h"

#include <QPainter>

#include "platform/ui/Dispatcher.h"

namespace korva::ui {

Lamp::Lamp(QWidget* parent, const QString& name) : QWidget(parent) {
  setObjectName(name);
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Lamp::SetState(bool on) {
  if (on == on_) return;
  on_ = on;
  update();
  dispatch([this, on] {
    if (OnChange) OnChange(this, on);
  });
}

void Lamp::SetLitColor(const QColor& c) {
  lit_ = c;
  update();
}

QSize Lamp::sizeHint() const { return {16, 16}; }

void Lamp::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The 2 pixels leave room for the outline: at 16 x 16, d is 14 and the circle starts at (1, 1).
  const int d = qMin(width(), height()) - 2;
  const QRectF r((width() - d) / 2.0, (height() - d) / 2.0, d, d);
  p.setPen(QPen(QColor(Qt::darkGray), 1));
  p.setBrush(on_ ? lit_ : lit_.darker(400));
  p.drawEllipse(r);
}

}  // namespace korva::ui
