#pragma once
// Controls whose action is not there yet. Such a control stays disabled whatever the window's
// rules decide, so a user never clicks a button that does nothing; the rules still run, and
// the state they last gave the control is kept and can be read (the tests check the rules).
class QObject;

namespace framework {

// control: a widget or a menu item.
void AguardaAcao(QObject* control);
bool AguardandoAcao(const QObject* control);
// How the window's rules enable or disable a control: the decision is recorded, and applied
// unless the control awaits its action. (A plain setEnabled that changes nothing on a control
// kept disabled cannot be seen, so rules that may meet such controls go through here.)
void Habilita(QObject* control, bool on);
// The enabled state the rules last gave the control; for any other control its own state.
bool HabilitadoPelaRegra(const QObject* control);

}  // namespace framework
