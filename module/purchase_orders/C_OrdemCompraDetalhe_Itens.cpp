#include "module/purchase_orders/C_OrdemCompraDetalhe.h"

void TCF_OrdemCompraDetalhe::DescreveItens() {}
