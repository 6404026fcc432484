#pragma once
// A modality row as a rule's writes leave it, for the rule tests that run without a window: a
// cleared column is gone, an emptied one is "".
#include <QVariantMap>
#include <vector>

#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Regras.h"

inline QVariantMap aplica(const std::vector<modalidade_regras::Escrita>& escritas, QVariantMap linha = {}) {
  for (const modalidade_regras::Escrita& e : escritas) {
    if (e.valor.isValid())
      linha[e.coluna] = e.valor;
    else
      linha.remove(e.coluna);
  }
  return linha;
}
