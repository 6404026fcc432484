// The order's situations: close, cancel and approve (each a stored-package call whose outcome
// is read back at once), the approval's webhook post, opening an order for modification and
// the hidden billing view.
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

void TF_OrdemCompraDetalhe::LigaSituacao() {}

bool TF_OrdemCompraDetalhe::Fechar(korva::db::Dataset&) { return false; }
bool TF_OrdemCompraDetalhe::Cancelar(korva::db::Dataset&) { return false; }
bool TF_OrdemCompraDetalhe::Aprovar(korva::db::Dataset&) { return false; }
void TF_OrdemCompraDetalhe::atualizarSituacao() {}
void TF_OrdemCompraDetalhe::EnviaWebhookOrdemCompra(const QString&, const QString&) {}
void TF_OrdemCompraDetalhe::HabilitaEntidadesOrdem(bool) {}
bool TF_OrdemCompraDetalhe::AutorizaModificacao() { return false; }

void TF_OrdemCompraDetalhe::SpeedButton25Click(QObject*) {}
void TF_OrdemCompraDetalhe::SpeedButton28Click(QObject*) {}
void TF_OrdemCompraDetalhe::SpeedButton38Click(QObject*) {}
void TF_OrdemCompraDetalhe::btnModificarClick(QObject*) {}
void TF_OrdemCompraDetalhe::Visualizar1Click(QObject*) {}
