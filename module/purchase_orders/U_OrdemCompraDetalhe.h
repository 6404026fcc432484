#pragma once
// TF_OrdemCompraDetalhe: the purchase-order detail window, "Detalhe das Ordens de Compra de
// Matéria Prima". The list window creates it for every new, alter and delete action, passes
// its order dataset through the editor protocol and frees it afterwards. The window never
// loads the order row itself: the header is the list window's current row; the pages hold the
// order's children.
//
// Handlers are grouped by the area of the window that owns them; each area binds its own
// controls (Liga<area>) and keeps its handlers in U_OrdemCompraDetalhe_<area>.cpp.
#include <QPointer>

#include "module/purchase_orders/C_OrdemCompraDetalhe.h"

class TF_OrdemCompraDetalhe : public TCF_OrdemCompraDetalhe {
  Q_OBJECT
public:
  explicit TF_OrdemCompraDetalhe(QWidget* owner = nullptr);
  ~TF_OrdemCompraDetalhe() override;

  // ==== frame: state, show, close, enabling by situation ====================================
  // ==== end of frame ========================================================================


  // ==== header fields, general page, monitoring ============================================
  void LigaCabecalho();
  // ==== end of header =======================================================================


  // ==== items, negotiated prices, payment terms, discount tables ===========================
  void LigaItens();
  // ==== end of items ========================================================================


  // ==== advances, receptions, payee bank accounts, ICMS guides ==============================
  void LigaAdiantamentos();
  // ==== end of advances =====================================================================


  // ==== lots, lot prices, live weight, contract prices, settlement and prints ==============
  void LigaLotes();
  // ==== end of lots =========================================================================
};

// The open detail window; clears itself when that window dies.
extern QPointer<TF_OrdemCompraDetalhe> F_OrdemCompraDetalhe;
