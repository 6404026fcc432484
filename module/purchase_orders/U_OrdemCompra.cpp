#include "module/purchase_orders/U_OrdemCompra.h"

QPointer<TF_OrdemCompra> F_OrdemCompra;

TF_OrdemCompra::TF_OrdemCompra(QWidget* owner) : korva::ui::Form(owner) {
  SetName(QStringLiteral("F_OrdemCompra"));
  SetCaption(QStringLiteral("Ordens de Compra de Matéria Prima"));
  resize(800, 500);
}
