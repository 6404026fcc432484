#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

QPointer<TF_OrdemCompraDetalhe> F_OrdemCompraDetalhe;

TF_OrdemCompraDetalhe::TF_OrdemCompraDetalhe(QWidget* owner) : TCF_OrdemCompraDetalhe(owner) {
  SetCaption(QStringLiteral("Detalhe das Ordens de Compra de Matéria Prima"));
  LigaCabecalho();
  LigaItens();
  LigaAdiantamentos();
  LigaLotes();
}

TF_OrdemCompraDetalhe::~TF_OrdemCompraDetalhe() = default;
