/*
 * Holds a widget or action disabled while remembering the enabled state the rules ask for.
 * AguardaAcao gives the control a Guarda child, whose presence is the mark guardaDe looks for. The
 * guard turns outside changes back and stores the wanted state in the kDecisao property, which
 * Habilita also writes and HabilitadoPelaRegra reads.
 */
#include "module/framework/AcaoPendente.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

#include "platform/ui/Controls.h"

namespace framework {

namespace {

const char* const kDecisao = "korvaHabilitadoPelaRegra";

// Keeps its control disabled and records what was asked of it.
class Guarda : public QObject {
public:
  explicit Guarda(QObject* control) : QObject(control) {
    setObjectName(QStringLiteral("korvaAguardaAcao"));
    if (auto* w = qobject_cast<QWidget*>(control)) {
      // WA_ForceDisabled tells whether the widget itself was disabled; isEnabled would also be
      // false under a disabled parent.
      control->setProperty(kDecisao, !w->testAttribute(Qt::WA_ForceDisabled));
      w->installEventFilter(this);
      desabilita(w);
    } else if (auto* a = qobject_cast<QAction*>(control)) {
      control->setProperty(kDecisao, a->isEnabled());
      connect(a, &QAction::changed, this, [this, a] {
        // setEnabled emits changed at once, so without this flag the guard's own disabling would
        // be recorded as the rules' decision.
        if (forcando_) return;
        a->setProperty(kDecisao, a->isEnabled());
        if (a->isEnabled()) {
          forcando_ = true;
          a->setEnabled(false);
          forcando_ = false;
        }
      });
      forcando_ = true;
      a->setEnabled(false);
      forcando_ = false;
    }
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::EnabledChange && !forcando_) {
      auto* w = static_cast<QWidget*>(o);
      w->setProperty(kDecisao, !w->testAttribute(Qt::WA_ForceDisabled));
      desabilita(w);
    }
    return false;
  }

private:
  void desabilita(QWidget* w) {
    if (w->testAttribute(Qt::WA_ForceDisabled)) return;
    forcando_ = true;
    w->setEnabled(false);
    forcando_ = false;
  }
  bool forcando_ = false;
};

Guarda* guardaDe(const QObject* control) {
  // Only direct children count, so a guard on a button is not taken for one on its container.
  return control ? control->findChild<Guarda*>(QStringLiteral("korvaAguardaAcao"), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

}  // namespace

void AguardaAcao(QObject* control) {
  if (control && !guardaDe(control)) new Guarda(control);
}

bool AguardandoAcao(const QObject* control) { return guardaDe(control) != nullptr; }

void Habilita(QObject* control, bool on) {
  if (!control) return;
  if (auto* w = qobject_cast<QWidget*>(control)) w->setEnabled(on);
  else if (auto* a = qobject_cast<QAction*>(control)) a->setEnabled(on);
  // Needed for on = false: the control is already disabled, no event or signal comes, and an
  // earlier true would otherwise stay recorded.
  if (guardaDe(control)) control->setProperty(kDecisao, on);
}

bool HabilitadoPelaRegra(const QObject* control) {
  if (!control) return false;
  if (guardaDe(control)) return control->property(kDecisao).toBool();
  if (auto* w = qobject_cast<const QWidget*>(control)) return !w->testAttribute(Qt::WA_ForceDisabled);
  // A hidden menu item keeps its own setting, though Qt reports it disabled.
  if (auto* m = qobject_cast<const korva::ui::MenuItem*>(control)) return m->Habilitado();
  if (auto* a = qobject_cast<const QAction*>(control)) return a->isEnabled();
  return false;
}

}  // namespace framework
