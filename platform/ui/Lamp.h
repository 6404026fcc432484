#pragma once
// A status lamp: a small round light, green while on and dark while off, that reports each
// change of its state (a connection opened or closed). It takes no focus and no click: only
// code switches it.
#include <QColor>
#include <QWidget>
#include <functional>

namespace korva::ui {

class Lamp : public QWidget {
  Q_OBJECT
public:
  Lamp(QWidget* parent, const QString& name);

  bool State() const { return on_; }
  // Runs OnChange (through the dispatcher) when the state changes; nothing when it stays.
  void SetState(bool on);
  // The colour it lights with while on (green unless set).
  QColor LitColor() const { return lit_; }
  void SetLitColor(const QColor& c);

  std::function<void(QObject* Sender, bool on)> OnChange;

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  bool on_ = false;
  QColor lit_ = QColor(Qt::green);
};

}  // namespace korva::ui
