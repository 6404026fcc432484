#pragma once
// The refusal of a save that would overwrite what another user saved since the row was read
// (an update object whose modify statement checks the columns it writes).
#include <QString>

namespace framework {

inline QString TextoRegistroAlterado() {
  return QStringLiteral(
      "Registro alterado por outro usuário desde que foi aberto. Feche e abra o registro novamente e refaça a "
      "alteração.");
}

}  // namespace framework
