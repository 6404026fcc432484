// The order's settlements, opened from the lots page.
#include <QScopeGuard>

#include "module/purchase_order_dialogs/U_Acerto.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

// The viewer reads the lots from the database: pending lot edits are stored first.
void TF_OrdemCompraDetalhe::btnAcertoClick(QObject*) {
  if (!btnAcerto->isEnabled()) return;
  gravaLotesPendentes();
  auto* viewer = korva::ui::Form::Create<TF_Acerto>();
  F_Acerto = viewer;
  auto libera = qScopeGuard([viewer] {
    viewer->Free();
    F_Acerto = nullptr;
  });
  viewer->FIdOrdemCompraGado = chaveOrdem();
  viewer->ShowModal();
}
