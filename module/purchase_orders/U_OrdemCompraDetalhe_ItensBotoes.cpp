// The item buttons with the item dialog, the items grid's drawing and the negotiated prices.
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

using korva::db::Dataset;

// ---- item buttons

bool TF_OrdemCompraDetalhe::validarLoteEncerradoComNegociacaoOC() { return true; }
void TF_OrdemCompraDetalhe::SpeedButton6Click(QObject*) {}
void TF_OrdemCompraDetalhe::SpeedButton11Click(QObject*) {}
void TF_OrdemCompraDetalhe::SpeedButton13Click(QObject*) {}
void TF_OrdemCompraDetalhe::DBGrid13DrawColumnCell(QObject*, int, korva::ui::GridColumn&, korva::ui::CellStyle&) {}

// ---- negotiated prices

void TF_OrdemCompraDetalhe::cxButtonAlteraPrecoNegociadoClick(QObject*) {}

void TF_OrdemCompraDetalhe::QNegociacaoEspecieAfterOpen(Dataset& d) {
  for (const char* campo : {"valor_tabela", "valor_negociado", "valor_margem_negociacao"})
    if (korva::db::Field* f = d.FindField(QString::fromLatin1(campo))) f->SetDisplayFormat(QStringLiteral("##,###,##0.00"));
}

void TF_OrdemCompraDetalhe::QNegociacaoEspecieBeforePost(Dataset&) {}
void TF_OrdemCompraDetalhe::QNegociacaoEspecieAfterPost(Dataset&) {}
void TF_OrdemCompraDetalhe::cxGridDBTableView1CustomDrawCell(QObject*, int, korva::ui::GridColumn&, korva::ui::CellStyle&) {}
