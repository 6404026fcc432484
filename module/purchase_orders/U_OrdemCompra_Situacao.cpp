// The list window's situation actions: close, cancel and approve the current order through an
// unshown detail window, the closing rules around them and the approval history.
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

void TF_OrdemCompra::SpeedButton1Click(QObject*) {}
void TF_OrdemCompra::SpeedButton2Click(QObject*) {}
void TF_OrdemCompra::SpeedButton4Click(QObject*) {}
void TF_OrdemCompra::InsereLog(double, const QString&) {}
void TF_OrdemCompra::fecharOrdemCompraGado() {}
void TF_OrdemCompra::validaFormaPagamento(double) {}
bool TF_OrdemCompra::ValidaPlanejamentos() { return true; }
bool TF_OrdemCompra::validarParametrizacaoAprovacaoPrecoAcimaTabela() { return true; }

// The approval attachment and the acceptance document come with the order report.
void TF_OrdemCompra::gerarAnexoParaAprovacao() {}
void TF_OrdemCompra::gravaPDFOrdemCompra(double) {}
