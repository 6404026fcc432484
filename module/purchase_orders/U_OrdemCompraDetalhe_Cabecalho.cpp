#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

void TF_OrdemCompraDetalhe::LigaCabecalho() {}
