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
  // Reopens the advances and their totals and enables the advance buttons by situation.
  void Ativa_Adiantamento();
  void Q_AdiantamentoAfterOpen(korva::db::Dataset& DataSet);
  void Q_AdiantamentoAfterInsert(korva::db::Dataset& DataSet);
  void Q_AdiantamentoBeforePost(korva::db::Dataset& DataSet);
  void Q_AdiantamentoAfterPost(korva::db::Dataset& DataSet);
  void Q_AdiantamentoBeforeDelete(korva::db::Dataset& DataSet);
  void Q_AdiantamentoAfterScroll(korva::db::Dataset& DataSet);
  void Q_Total_AdiantamentoAfterOpen(korva::db::Dataset& DataSet);
  // New, alter and delete advance (buttons, menu items and the grid's double click).
  void SpeedButton18Click(QObject* Sender);
  void DBGrid15TitleClick(QObject* Sender, korva::ui::GridColumn& Column);
  void SpeedButton7Click(QObject* Sender);  // "Gera Título" / "Modifica Título"
  void SpeedButton8Click(QObject* Sender);  // "Imprimir Recibo"
  void btn_NovoContaBancariaClick(QObject* Sender);
  void btn_ExcluiContaBancariaClick(QObject* Sender);
  void Q_AcertoContasBancariasAfterInsert(korva::db::Dataset& DataSet);
  void Q_AcertoContasBancariasBeforePost(korva::db::Dataset& DataSet);
  void Qr_OrdemComprasGuiaAfterOpen(korva::db::Dataset& DataSet);
  // The cattle follow the current reception.
  void Q_RecebimentoAfterScroll(korva::db::Dataset& DataSet);
  // Title clicks of the design's grids: re-sort by the clicked column.
  void DBGrid16TitleClick(QObject* Sender, korva::ui::GridColumn& Column);
  void DBGrid17TitleClick(QObject* Sender, korva::ui::GridColumn& Column);
  void DBGrid18TitleClick(QObject* Sender, korva::ui::GridColumn& Column);
  void DBGrid19TitleClick(QObject* Sender, korva::ui::GridColumn& Column);
  void DBGrid20TitleClick(QObject* Sender, korva::ui::GridColumn& Column);
  void DBGrid21TitleClick(QObject* Sender, korva::ui::GridColumn& Column);
  void DBGrid23TitleClick(QObject* Sender, korva::ui::GridColumn& Column);
  // ==== end of advances =====================================================================


  // ==== lots, lot prices, live weight, contract prices, settlement and prints ==============
  void LigaLotes();
  // ==== end of lots =========================================================================
};

// The open detail window; clears itself when that window dies.
extern QPointer<TF_OrdemCompraDetalhe> F_OrdemCompraDetalhe;
