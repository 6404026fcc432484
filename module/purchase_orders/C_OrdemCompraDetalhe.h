#pragma once
// TCF_OrdemCompraDetalhe: the layout of the purchase-order detail window. Every control and
// dataset of the window is created and named here, one routine per page; the behaviour lives
// in TF_OrdemCompraDetalhe. Header controls bind to the list window's order row
// (F_OrdemCompra->DS_MainTable); the window's own datasets hold the order's children.
//
// The members are grouped by the area of the window that owns them; each area's routines are
// in their own file (C_OrdemCompraDetalhe_<area>.cpp).
#include <memory>
#include <vector>

#include "module/framework/C_DetailGrid5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Grids.h"

class QVBoxLayout;

class TCF_OrdemCompraDetalhe : public TF_DetailGrid5 {
  Q_OBJECT
public:
  explicit TCF_OrdemCompraDetalhe(QWidget* owner = nullptr);
  ~TCF_OrdemCompraDetalhe() override;

  // ==== frame: situation toolbar, the page controls and their pages =========================
  korva::ui::ToolBar* ToolBar2;
  korva::ui::SpeedButton* SpeedButton25;  // close / undo close
  korva::ui::SpeedButton* SpeedButton28;  // cancel / undo cancel
  korva::ui::SpeedButton* SpeedButton38;  // approve / undo approval
  korva::ui::SpeedButton* btnModificar;
  korva::ui::SpeedButton* SpeedButton39;  // hidden, no action
  // Holds the header panels (Panel25, Panel4, Panel5, Panel64) above the pages.
  korva::ui::Panel* PanelCabecalho;
  korva::ui::PageControl* PageControl2;
  korva::ui::TabSheet* TabSheet2;                 // "Negociação"
  korva::ui::TabSheet* TabSheet5;                 // "Adiantamentos"
  korva::ui::TabSheet* TabSheet9;                 // "Recebimento"
  korva::ui::TabSheet* TabSheet12;                // "Lotes Abate"
  korva::ui::TabSheet* tabContaBancaria;          // "Contas Bancárias"
  korva::ui::TabSheet* tabApiIntegracao;          // "API Integração"
  korva::ui::TabSheet* TabSheet3;                 // "Observação"
  korva::ui::TabSheet* tabMonitoramento;          // "Monitoramento"
  korva::ui::TabSheet* TbS_GuiaRecolhimentoICMS;  // "Guia Recolhimento ICMS"
  korva::ui::PageControl* PageControl1;           // upper half of "Negociação"
  korva::ui::TabSheet* TabGeral;                  // "Geral"
  korva::ui::TabSheet* TabPesoVivo;               // "Peso Vivo"
  korva::ui::TabSheet* tbPropriedadeRecebimento;  // "Propriedade Recebimento"
  korva::ui::TabSheet* TabPesoVivoLote;           // "Peso Vivo" (per lot)
  korva::ui::PageControl* pageControlItens;       // lower half of "Negociação"
  korva::ui::TabSheet* TabSheetPrecosNegociados;  // "Preços Negociados"
  korva::ui::TabSheet* tabItens;                  // "&Itens"
  korva::ui::TabSheet* tabFormaPagamento;         // "Forma de Pagamento"
  korva::ui::TabSheet* tabTransporte;             // "Transporte"
  korva::ui::TabSheet* tabTabelaDesconto;         // "&Tabela de Descontos"
  korva::ui::PageControl* pgContratos;            // inside "Lotes Abate"
  korva::ui::TabSheet* TabSheet1;                 // "Preço Contratual"
  korva::ui::TabSheet* TabSheet4;                 // "Acerto"
  // ==== end of frame ========================================================================


  // ==== header panels, "Geral", "Propriedade Recebimento", "Transporte", "API Integração",
  //      "Observação", "Monitoramento" =======================================================
  void DescreveCabecalho();
  // ==== end of header =======================================================================


  // ==== items, negotiated prices, payment terms, discount tables ===========================
  void DescreveItens();
  // ==== end of items ========================================================================


  // ==== advances, receptions, payee bank accounts, ICMS guides ==============================
  void DescreveAdiantamentos();
  void DescrevePaginaAdiantamentos();    // TabSheet5
  void DescrevePaginaRecebimento();      // TabSheet9
  void DescrevePaginaContasBancarias();  // tabContaBancaria
  void DescrevePaginaGuiaICMS();         // TbS_GuiaRecolhimentoICMS

  // "Adiantamentos": the order's advances, their totals, the payable title and the receipt.
  korva::ui::Panel* Panel_Adiantamento;
  korva::ui::SpeedButton* SpeedButton18;  // new advance
  korva::ui::SpeedButton* SpeedButton19;  // alter advance
  korva::ui::SpeedButton* SpeedButton20;  // delete advance
  korva::ui::SpeedButton* SpeedButton7;   // "Gera Título" / "Modifica Título"
  korva::ui::SpeedButton* SpeedButton8;   // "Imprimir Recibo"
  korva::ui::DbGrid* DBGrid15;
  korva::ui::PopupMenu* PopupMenuAdiantamento;
  korva::ui::MenuItem* Adiciona2;
  korva::ui::MenuItem* Modifica2;
  korva::ui::MenuItem* Exclui2;
  korva::ui::Panel* Panel_TotalAdiantamento;
  korva::ui::Label* lblTotalAdiantado;
  korva::ui::DbText* DBTextValorTotal;
  korva::ui::Label* lblTotalDeduzir;
  korva::ui::DbText* DBTextTotalSim;
  korva::db::Query* Q_Adiantamento;
  korva::db::UpdateSql* UpdAdiantamento;
  korva::db::DataSource* DS_Adiantamento;
  korva::db::Query* Q_Total_Adiantamento;
  korva::db::DataSource* DS_Total_Adiantamento;
  // The company row the advance receipt prints.
  korva::db::Query* Q_Empresa;

  // "Recebimento": the order's receptions and the cattle of the current one.
  korva::ui::DbGrid* DBGrid3;  // receptions
  korva::ui::DbGrid* DBGrid2;  // cattle of the current reception
  korva::ui::PopupMenu* PopupMenuRecebimento;
  korva::ui::MenuItem* Adiciona3;
  korva::ui::MenuItem* Modifica3;
  korva::ui::MenuItem* Exclui3;
  korva::db::Query* Q_Recebimento;
  korva::db::DataSource* DS_Recebimento;
  korva::db::Query* Q_GadoRecebido;
  korva::db::DataSource* DS_GadoRecebido;

  // "Contas Bancárias": the payee accounts of the order's settlement.
  korva::ui::Panel* Panel_ContaBancaria;
  korva::ui::SpeedButton* btn_NovoContaBancaria;
  korva::ui::SpeedButton* btn_ExcluiContaBancaria;
  korva::ui::GridView* cxGrid3;
  korva::db::Query* Q_AcertoContasBancarias;
  korva::db::UpdateSql* UpdAcertoContasBancarias;
  korva::db::DataSource* DS_AcertoContasBancarias;

  // "Guia Recolhimento ICMS": read-only list of the order's ICMS payment guides.
  korva::ui::DbGrid* DBGridGuiaRecolhimentoICMS;
  korva::db::Query* Qr_OrdemComprasGuia;
  korva::db::DataSource* DS_OrdemComprasGuia;

  // Double clicks of the design's grids; no grid of the window uses them.
  void DBGrid7DblClick(QObject* Sender);
  void DBGrid3DblClick(QObject* Sender);
  void DBGrid2DblClick(QObject* Sender);
  void DBGrid5DblClick(QObject* Sender);
  void DBGrid8DblClick(QObject* Sender);
  // ==== end of advances =====================================================================


  // ==== lots, lot prices, live weight, contract prices, settlement and prints ==============
  void DescreveLotes();
  // ==== end of lots =========================================================================


protected:
  void resizeEvent(QResizeEvent* e) override;
  // Datasets, data sources and update objects live as long as the window; released in the
  // reverse order of their creation (data sources before their datasets).
  template <class T, class... A>
  T* Possui(A&&... args) {
    auto p = std::make_shared<T>(std::forward<A>(args)...);
    owned_.push_back(p);
    return p.get();
  }
  QVBoxLayout* corpo_;

private:
  std::vector<std::shared_ptr<void>> owned_;
};
