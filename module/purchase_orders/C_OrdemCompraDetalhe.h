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

class QGroupBox;
class QVBoxLayout;
namespace korva::textprint {
class TextPrinter;
}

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
  // Hidden item of the window's menu: only its shortcut (read from the parameters) reaches it.
  korva::ui::MenuItem* Visualizar1;               // "Visualizar Tudo"
  // The company's purchase parameters (KORVA_PEC.PARAMETROS) for the order's company.
  korva::db::Query* Q_Parametros;
  // The session user's rights as an employee (KORVA_RH.FUNCIONARIO, matched on USERNAME).
  korva::db::Query* Q_Funcionario;
  // Entity-type keys of agents ("Assessor") and owners ("Proprietario").
  korva::db::Query* Q_Tipo_Entidade;
  korva::db::Query* Q_Entidade;
  // Closed, non-cancelled settlements of a lot: such an order opens read-only.
  korva::db::Query* Q_Consulta_Acerto;
  // Lots whose lot prices' net weight disagrees with weight, discounts and yield.
  korva::db::Query* Q_PesoDivergente;
  // Recomputes the net weight of a lot's prices.
  korva::db::Query* Q_Atualiza_Pesos;
  // Whether some lot price of the order is complete; the order's settlements with their notes.
  korva::db::Query* Q_LotePrecoCompleto;
  korva::db::Query* Q_AcertoNota;
  void DescreveFrame();
  // ==== end of frame ========================================================================


  // ==== header panels, "Geral", "Propriedade Recebimento", "Transporte", "API Integração",
  //      "Observação", "Monitoramento" =======================================================
  void DescreveCabecalho();
  void DescrevePainelCabecalho();
  void DescrevePaginaGeral();
  void DescrevePaginaPropriedadeRecebimento();
  void DescrevePaginaTransporte();
  void DescrevePainelOrdemRecebimento();
  void DescrevePaginaApiIntegracao();
  void DescrevePaginaObservacao();
  void DescrevePaginaMonitoramento();
  void DescreveDadosCabecalho();

  // Top toolbar: shown only while the rancher's signature card is attached.
  korva::ui::SpeedButton* bVisualizarCartaoAssinatura;

  // Header panel: agent, rancher, farm, slaughter responsible, route.
  korva::ui::Panel* Panel25;
  korva::ui::Label* Label_Assessor;
  korva::ui::DbEdit* DBEdit1;  // "Código Assessor"
  korva::ui::SpeedButton* SpeedButton12;
  korva::ui::DbText* DBText3;  // "Assessor Pecuário"
  korva::ui::Label* Label_Pecuarista;
  korva::ui::DbEdit* DBEdit2;  // "Código Pecuarista"
  korva::ui::SpeedButton* SpeedButton9;
  korva::ui::DbText* DBText4;  // "Pecuarista"
  korva::ui::DbText* DBTextPrevidencia;
  korva::ui::Label* Label_Propriedade;
  korva::ui::DbEdit* DBEdit3;  // ID_PROPRIEDADE_RURAL
  korva::ui::SpeedButton* SpeedButton10;
  korva::ui::DbText* DBTextPropriedade;
  korva::ui::Label* Label_Cidade;
  korva::ui::DbText* DBTextCidade;
  korva::ui::Label* Label_UF;
  korva::ui::DbText* DBTextUF;
  korva::ui::Label* Label_DistanciaAsfalto;
  korva::ui::DbText* DBTextDistanciaAsfalto;
  korva::ui::Label* Label_DistanciaTerra;
  korva::ui::DbText* DBTextDistanciaTerra;
  korva::ui::Label* Label_DistanciaTotal;
  korva::ui::DbText* DBTextDistanciaTotal;
  korva::ui::Label* lblCar;  // the CAR label and value
  korva::ui::DbText* DBTextCar;
  korva::ui::Label* Label_Latitude;
  korva::ui::DbText* DBTextLatitude;
  korva::ui::Label* Label_Longitude;
  korva::ui::DbText* DBTextLongitude;
  korva::ui::Label* Label_Roteiro;
  korva::ui::DbMemo* cxDBRoteiro;  // the farm's route (Q_PropriedadeRural)
  korva::ui::Panel* PNL_ResponsavelAbate;
  korva::ui::Label* Label_ResponsavelAbate;
  korva::ui::DbEdit* DBEDT_ResponsavelAbate;  // CODIGO_RESPONSAVEL_ABATE
  korva::ui::SpeedButton* BTN_ResponsavelAbate;
  korva::ui::DbText* DBTextResponsavelAbate;
  // "Número"
  korva::ui::Panel* Panel4;
  korva::ui::Label* Label_Numero;
  korva::ui::DbText* DBTextNumero;
  // "Comprador"
  korva::ui::Panel* Panel5;
  korva::ui::Label* Label_Comprador;
  korva::ui::DbEdit* DBEdit7;  // "Código Funcionário"
  korva::ui::SpeedButton* SpeedButton14;
  korva::ui::DbText* DBText26;  // "Comprador Ordem Compra"
  // Dates and situation.
  korva::ui::Panel* Panel64;
  korva::ui::Label* Label_Abertura;
  korva::ui::DbText* DBTextAbertura;
  korva::ui::Label* Label_Fechamento;
  korva::ui::DbText* DBTextFechamento;
  korva::ui::DbText* DBTextUsuarioFechamento;
  korva::ui::Label* Label_Situacao;
  korva::ui::DbText* DBTextSituacao;
  korva::ui::Label* Label_Aprovacao;
  korva::ui::DbText* DBTextAprovacao;
  korva::ui::DbText* DBTextUsuarioAprovacao;
  korva::ui::Label* lblValidadeOc;
  korva::ui::DbText* DBTextValidade;

  // "Geral"
  korva::ui::Label* Label_DataEmbarque;
  korva::ui::DbSuiteDateEdit* AdrockDBDateTimeEdit1;  // "Data Embarque"
  korva::ui::Label* Label_DataAbate;
  korva::ui::DbSuiteDateEdit* AdrockDBDateTimeEdit2;  // "Data Abate"
  korva::ui::Label* Label_Moeda;
  korva::ui::DbEdit* DBEdit4;  // "Código Moeda"
  korva::ui::SpeedButton* b_moeda;
  korva::ui::DbText* DBTextMoeda;
  korva::ui::Panel* pnlTipoAbate;
  korva::ui::DbRadioGroup* cxDBRadioGroup1;  // TIPO_ABATE
  korva::ui::DbRadioGroup* cxDBRadioGroupNegociacao;  // "Peso Morto"
  korva::ui::Label* Label_Procedencia;
  korva::ui::DbEdit* DBEdt_Procedencia;  // SIGLA
  korva::ui::SpeedButton* b_destino_abate;
  korva::ui::DbText* DBTextDestinoAbate;
  korva::ui::DbCheckBox* DBCheckRastreado;
  korva::ui::DbCheckBox* DBCheckBox2;  // "Pesar no Balanção"
  korva::ui::DbCheckBox* DBCheckBox4;  // Funrural free
  korva::ui::DbCheckBox* DBCheckBox1;  // "Compra/Transferência"
  korva::ui::DbCheckBox* DBCheckBox5;  // bonus programme
  korva::ui::DbCheckBox* DBCheckDesconsideraDespesaAcessoria;
  korva::ui::DbCheckBox* DBCheckImprimirEtiquetaCouro;
  QGroupBox* gbNegociacaoMercadoFuturo;
  korva::ui::DbCheckBox* ckbNegociacaoMercadoFuturo;
  korva::ui::DbText* txtDescricaoSituacaoMercadoFuturo;
  korva::ui::DbMemo* edtJustificativaMercadoFuturo;
  korva::ui::Panel* pnlCartaoAssinatura;
  korva::ui::Label* lblCartaoAssinatura;
  korva::ui::Panel* pnlNumeroMonitoramentoTac;
  korva::ui::Label* Label_NumeroTAC;
  korva::ui::DbEdit* DBEdtNumeroTAC;  // NUMERO_MONITORAMENTO_TAC
  korva::ui::SpeedButton* btnIntegracaoNicePlanet;
  korva::ui::Label* Label_ContratoVenda;
  korva::ui::DbGrid* DBGridContratoVenda;

  // "Propriedade Recebimento"
  korva::ui::Label* Label_PecuaristaReceb;
  korva::ui::DbEdit* edtPecuaristaReceb;  // CODIGO_ENTIDADE_RECEB
  korva::ui::SpeedButton* btnPecuaristaReceb;
  korva::ui::DbText* DBTextPecuaristaReceb;
  korva::ui::Label* Label_PropriedadeReceb;
  korva::ui::DbEdit* edtPropriedadeReceb;  // ID_PROPRIEDADE_RURAL_RECEB
  korva::ui::SpeedButton* btnPropriedadeReceb;
  korva::ui::DbText* DBTextPropriedadeReceb;
  korva::ui::Label* Label_MonitTacReceb;
  korva::ui::DbEdit* edtMonitTacReceb;  // NUMERO_MONIT_TAC_RECEB
  korva::ui::SpeedButton* btnSolicitacaoReceb;

  // "Transporte"
  korva::ui::Label* Label_Transportadora;
  korva::ui::DbEdit* DBEdit6;  // "Código Transportadora"
  korva::ui::SpeedButton* b_transportadora;
  korva::ui::DbText* DBTextTransportadora;
  korva::ui::DbRadioGroup* AdrockDBRadioGroup1;  // "Frete a Cargo"

  // The receiving-order link on "Recebimento".
  korva::ui::Panel* pnlOrdemRecebimento;
  korva::ui::Label* Label_OrdemRecebimento;
  korva::ui::DbEdit* DBEditOrdemRecebimento;  // ID_ORDEM_RECEBIMENTO
  korva::ui::SpeedButton* bPesquisaOrdemRecebimento;
  korva::ui::DbText* DBTextOrdemRecebimento;
  korva::ui::Button* b_vincularOrdemRecebimento;

  // "API Integração"
  korva::ui::Label* Label_OrdemCompraOrigem;
  korva::ui::DbEdit* edtIdOrdemCompraIntegracao;

  // "Observação"
  QGroupBox* gbObservacaoRecebimento;
  korva::ui::DbMemo* DBMemoObservacaoRecebimento;
  QGroupBox* gbObservacao;
  korva::ui::DbMemo* DBMemoObservacao;
  QGroupBox* gbObservacaoTransporte;
  korva::ui::DbMemo* DBMemoObservacaoTransporte;

  // "Monitoramento"
  QGroupBox* gbSolicitacao;
  korva::ui::SpeedButton* bNovaSolicitacao;
  korva::ui::SpeedButton* btnAtualizaSolicitacao;
  korva::ui::GridView* grdSolicitacao;
  QGroupBox* gbMonitoramento;
  korva::ui::GridView* grdMonitoramento;

  // Datasets.
  korva::db::Query* Q_ContratoVenda;
  korva::db::UpdateSql* UPD_ContratoVenda;
  korva::db::DataSource* DS_ContratoVenda;
  korva::db::Query* Q_PropriedadeRural;
  korva::db::DataSource* DS_PropriedadeRural;
  korva::db::Query* Q_OrdemCompraMonitoramento;
  korva::db::UpdateSql* UPD_OrdemCompraMonitoramento;
  korva::db::DataSource* DS_OrdemCompraMonitoramento;
  korva::db::Query* Q_Monitoramento;
  korva::db::DataSource* DS_Monitoramento;
  korva::db::Query* Q_PecuaristaCartaoAssinatura;
  // ==== end of header =======================================================================


  // ==== items, negotiated prices, payment terms, discount tables ===========================
  void DescreveItens();
  void DescrevePaginaPrecosNegociados();
  void DescrevePaginaItens();
  void DescrevePaginaFormaPagamento();
  void DescrevePaginaTabelaDesconto();

  // "Preços Negociados": the order's price table and its negotiated price per species.
  korva::ui::Label* Label_TabelaPreco;             // "Tabela de Preço"
  korva::ui::DbText* DBText1;                      // table id
  korva::ui::DbText* DBText25;                     // table description
  korva::ui::Label* Label_Vigencia;                // "Vigência"
  korva::ui::DbText* DBText27;                     // validity
  korva::ui::Panel* pnlPrecoNegociadoDiasPrazo;    // negotiated minimum term, hidden until a table uses it
  korva::ui::Label* Label_PrazoPagamento;          // "Prazo Pagamento"
  korva::ui::DbEdit* DBEdit5;                      // the order's DIAS_PRAZO_NEGOCIADO
  korva::ui::Label* Label_Dias;                    // "dias"
  korva::ui::Button* cxButtonAlteraPrecoNegociado;
  korva::ui::GridView* cxGridDBTableView1;
  // Column of cxGridDBTableView1 holding the negotiated price (the only one ever editable).
  static constexpr int cxGridDBTableView1VALOR_NEGOCIADO = 5;

  // "Itens": the cattle items and the order's totals.
  korva::ui::ToolBar* ToolBarItens;
  korva::ui::SpeedButton* SpeedButton6;   // new item
  korva::ui::SpeedButton* SpeedButton11;  // alter item
  korva::ui::SpeedButton* SpeedButton13;  // delete item
  korva::ui::DbGrid* DBGrid13;
  // Column of DBGrid13 with the agent's commission rate (shown only for commission by species).
  static constexpr int DBGrid13ALIQUOTA_COMISSAO = 7;
  korva::ui::Label* Label_Cabecas;         // "Cabeças"
  korva::ui::DbEdit* DBEditCabeca;         // the order's CABECA
  korva::ui::Label* Label_TotalCompra;     // "Total Compra"
  korva::ui::DbEdit* DBEditTotalCompra;    // the order's "Valor Total"

  // "Forma de Pagamento": the order's installments. The grid suite's view is the grid itself
  // here: both names reach the same control.
  korva::ui::ToolBar* ToolBarFormaPagamento;
  korva::ui::SpeedButton* SpeedButton15;  // new payment term
  korva::ui::SpeedButton* SpeedButton16;  // delete payment term
  korva::ui::SpeedButton* btnDisponibilidadeCaixa;
  korva::ui::GridView* grd_FormaPagamento;
  korva::ui::GridView* view_FormaPagamento;
  // Columns of the payment-terms grid.
  static constexpr int view_FormaPagamentoCodigo = 0;
  static constexpr int view_FormaPagamentoDescricao = 1;
  static constexpr int view_FormaPagamentoEspecie = 2;
  static constexpr int view_FormaPagamentoData = 3;
  static constexpr int view_FormaPagamentoPercentual = 4;
  static constexpr int view_FormaPagamentoValorParcela = 5;
  static constexpr int view_FormaPagamentoCaixaDisponivel = 6;
  static constexpr int view_FormaPagamentoStatusCx = 7;
  korva::ui::PopupMenu* PopupFormaPagamento;
  korva::ui::MenuItem* Adiciona5;
  korva::ui::MenuItem* Exclui5;

  // "Tabela de Descontos": the order's copy of the company's discount table.
  korva::ui::ToolBar* ToolBarTabelaDesconto;
  korva::ui::SpeedButton* btnIncluirTabelaDesconto;
  korva::ui::SpeedButton* btnAlterarTabelaDesconto;
  korva::ui::GridView* tbvTabelaDesconto;

  // Datasets.
  korva::db::Query* Q_Item_Ordem_Compra_Gado;
  korva::db::UpdateSql* Upd_Item_Ordem_Compra;
  korva::db::DataSource* DS_Item_Ordem_Compra_Gado;
  korva::db::Query* Q_AtualizaPauta;
  korva::db::Query* Q_Totais;
  korva::db::Query* Q_ValorNegociado;       // unit price of the order's item of one species
  korva::db::Query* Q_EspecieGado;          // the order's species
  korva::db::DataSource* DS_EspecieGado;
  korva::db::Query* Q_EspecieGadoPauta;     // the order's species, for the state-table species
  korva::db::DataSource* DS_EspecieGadoPauta;
  korva::db::Query* QPrecoOriginacao;
  korva::db::DataSource* DSPrecoOriginacao;
  korva::db::Query* QNegociacaoEspecie;
  korva::db::UpdateSql* UpdateSQLNegociacaoEspecie;
  korva::db::DataSource* DSNegociacaoEspecie;
  korva::db::Query* QPrecoOriginacaoItem;
  korva::db::Query* Q_Forma_Pagamento;
  korva::db::UpdateSql* UpdForma_Pagamento;
  korva::db::DataSource* DS_Forma_Pagamento;
  korva::db::Query* Q_Porcentagem;
  korva::db::Query* Q_CaixaDisponivel;
  korva::db::Query* Q_DiaUtil;
  korva::db::Query* Q_TabelaDesconto;
  korva::db::UpdateSql* UDT_TabelaDesconto;
  korva::db::DataSource* DS_TabelaDesconto;
  korva::db::Query* Q_ConsultaTabelaDesconto;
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
  void DescrevePaginaAcerto();           // TabSheet4 "Acerto": lots, lot prices, totals, buttons
  void DescrevePaginaPrecoContratual();  // TabSheet1 "Preço Contratual"
  void DescrevePaginaPesoVivo();         // TabPesoVivo: the order's live-weight negotiation
  void DescrevePaginaPesoVivoLote();     // TabPesoVivoLote: live-weight negotiation per lot
  void DescreveDadosLotes();             // the datasets of the lots, prices and settlements
  void DescreveDadosContratos();         // the datasets of the contract page
  void DescreveDadosImpressao();         // the datasets of the slaughter-list prints

  // --- "Acerto": lots
  QGroupBox* GroupBoxLotes;  // "Lotes"
  korva::ui::GridView* cxGrid2DBTableView1;
  // Column indices of the lot grid.
  int cxGrid2DBTableView1NUMERO_LOTE, cxGrid2DBTableView1PECUARISTA, cxGrid2DBTableView1PROCEDENCIA,
      cxGrid2DBTableView1ESPECIE, cxGrid2DBTableView1QUANTIDADE, cxGrid2DBTableView1quantidade_graxaria,
      cxGrid2DBTableView1DATA, cxGrid2DBTableView1SEQUENCIA, cxGrid2DBTableView1SITUACAO_LOTE_GRID,
      cxGrid2DBTableView1HABILITADO_UE, cxGrid2DBTableView1SITUACAO_LOTE_DESCRICAO, cxGrid2DBTableView1ID_LOTE_ABATE,
      cxGrid2DBTableView1SITUACAO_LOTE_ABATE;
  korva::ui::Panel* PanelBotoesLote;        // the narrow tool column beside the lots
  korva::ui::SpeedButton* btnEscalaAbate;   // "Cadastrar Escala de Abate"
  korva::ui::SpeedButton* btnCancelaLote;   // "Cancelar o Lote para o faturamento"
  korva::ui::SpeedButton* btnRetornaLote;   // "Retornar o Lote para o faturamento"
  korva::ui::PopupMenu* PopupMenu10;
  korva::ui::MenuItem* DetalheLote;         // "&Detalhe"

  // --- "Acerto": lot prices
  QGroupBox* GroupBoxPrecosLote;  // "Preços do Lote"
  korva::ui::Panel* PanelBotoesPreco;
  korva::ui::SpeedButton* SpeedButton1;   // "Altera Preços do Lote "
  korva::ui::SpeedButton* SpeedButton2;   // "Gera Pesagem das Carcaças"
  korva::ui::SpeedButton* SpeedButton3;   // "Imprime Romaneio de Abate"
  korva::ui::SpeedButton* SpeedButton4;   // "Alterar Classificação"
  korva::ui::SpeedButton* SpeedButton5;   // "Imprimir Acerto"
  korva::ui::SpeedButton* btnAcerto;      // "Acerto"
  korva::ui::SpeedButton* b_LiberaFaturamento;
  korva::ui::CheckBox* cbxReciboUnico;    // "Imprimir recibo único"
  korva::ui::PageControl* PageControlPrecosLote;
  korva::ui::TabSheet* TabSheetPesoMorto;  // "Carcaças Abatidas"
  korva::ui::TabSheet* TabSheetPesoVivo;   // "Peso Vivo"
  korva::ui::GridView* cxGrid1DBBandedTableView1;  // shared by both price pages
  // Column indices of the price grid (the bands group them as the grid shows them).
  int cxGrid1DBBandedTableView1ESPECIEPESAGEM, cxGrid1DBBandedTableView1CLASSIFICACAO,
      cxGrid1DBBandedTableView1DESCONTO_CLASSIFICACAO, cxGrid1DBBandedTableView1UNIDADE_DESCONTO,
      cxGrid1DBBandedTableView1TIPIFICACAO, cxGrid1DBBandedTableView1DESCONTO, cxGrid1DBBandedTableView1DESCRICAO,
      cxGrid1DBBandedTableView1DESC_IDADE, cxGrid1DBBandedTableView1QUANTIDADE, cxGrid1DBBandedTableView1PESO,
      cxGrid1DBBandedTableView1RASTREADO, cxGrid1DBBandedTableView1ESPECIE_PAUTA,
      cxGrid1DBBandedTableView1ID_ESPECIE_GADO_NOTA, cxGrid1DBBandedTableView1QUANTIDADE_ACERTO,
      cxGrid1DBBandedTableView1DESCONTOEFETUADO, cxGrid1DBBandedTableView1VALOR_BONUS,
      cxGrid1DBBandedTableView1UNIDADE_BONUS, cxGrid1DBBandedTableView1PESO_LIQUIDO,
      cxGrid1DBBandedTableView1VALOR_BASE, cxGrid1DBBandedTableView1VALOR_BONUS_DESCONTO,
      cxGrid1DBBandedTableView1UNIDADE_BONUS_DESCONTO, cxGrid1DBBandedTableView1LINHA_ABATE,
      cxGrid1DBBandedTableView1HABILITACAO, cxGrid1DBBandedTableView1ACRESCIMO_HABILITACAO,
      cxGrid1DBBandedTableView1UNIDADE_ACRESCIMO_HABILITACAO, cxGrid1DBBandedTableView1VALOR_NEGOCIADO,
      cxGrid1DBBandedTableView1UNITARIO_CALCULADO, cxGrid1DBBandedTableView1VALOR_UNITARIO,
      cxGrid1DBBandedTableView1TOTAL, cxGrid1DBBandedTableView1VALOR_DESCONTO_FUNRURAL,
      cxGrid1DBBandedTableView1PERCENTUAL_ESPECIE, cxGrid1DBBandedTableView1PERCENTUAL_TOTAL,
      cxGrid1DBBandedTableView1DESCONTO_PESO, cxGrid1DBBandedTableView1SITUACAO_APROVACAO;

  // --- "Acerto": lot totals, commission, Funrural, bonus, observation
  korva::ui::Panel* PanelTotaisLote;
  korva::ui::Label* lblValorBruto;  // "Valor Bruto" / "Valor Total"
  korva::ui::DbText* DBTextValorBruto;
  korva::ui::Label* lblCabecas;     // "Cabeças"
  korva::ui::DbText* DBTextCabecas;
  korva::ui::Label* lblDesconto;    // "Desconto" (Funrural)
  korva::ui::DbText* DBTextDesconto;
  korva::ui::Label* lblValorLiquido;  // "Valor Líquido"
  korva::ui::DbText* DBTextValorLiquido;
  korva::ui::Label* lblFunrural;           // the rancher's Funrural rate
  korva::ui::Label* Label27;              // the Funrural label: the company's Funrural description
  korva::ui::Label* lb_Comissao;           // "Valor Comissão"
  korva::ui::DbEdit* DBE_Comissao;
  korva::ui::Panel* Panel3;                // quality bonus
  korva::ui::Label* lblBonusFidelidade;
  korva::ui::DbText* DBTextBonusFidelidade;
  korva::ui::Label* lblBonusUE;
  korva::ui::DbText* DBTextBonusUE;
  korva::ui::Label* lblBonusQualidade;
  korva::ui::DbText* DBTextBonusQualidade;
  korva::ui::Label* lblObservacaoAcerto;   // "Observação para o Acerto"
  korva::ui::DbMemo* DBMemoObservacaoAcerto;

  // --- "Preço Contratual"
  korva::ui::DbText* DBTextContrato;            // "Contrato"
  korva::ui::DbText* DBTextVigenciaInicial;     // "Vigência"
  korva::ui::DbText* DBTextVigenciaFinal;       // "à"
  korva::ui::DbText* DBTextFornecedor;          // "Fornecedor"
  korva::ui::DbText* DBTextDiasIndicadores;     // "Indicadores referente aos último" n "anteriores à data de abate"
  korva::ui::DbText* DBTextDataAbateContrato;
  korva::ui::DbText* DBTextMediaIndicadores;    // "Média Indicadores"
  korva::ui::DbText* DBTextPesoIndicadores;     // "Peso Aplicado" (indicators)
  korva::ui::DbText* DBTextMediaHedge;          // "Média Hedge"
  korva::ui::DbText* DBTextPesoContrato;        // "Peso Aplicado" (hedge)
  korva::ui::DbText* DBTextValorBase;           // "Base"
  korva::ui::DbText* DBTextAjustePrazo;         // "Ajuste Prazo"
  korva::ui::DbText* DBTextAjusteFunrural;      // "Ajuste Funrural"
  korva::ui::DbText* DBTextValorAcerto;         // "Valor Acerto (à Vista)"
  korva::ui::SpeedButton* btnLiberarAcerto;     // "Liberar Acerto" / "Desfazer Liberação Acerto"
  QGroupBox* GroupBoxIndicadores;               // "Média de Indicadores"
  korva::ui::GridView* cxGridIndicadoresDBTableView1;  // "Indicadores"
  QGroupBox* GroupBoxHedge;                     // "Contratos HEDGE"
  korva::ui::GridView* cxGridHedgeDBBandedTableView1;
  korva::ui::SpeedButton* btnAddContrato;
  korva::ui::SpeedButton* btnExcluirContrato;

  // --- "Peso Vivo" of the negotiation (the order row)
  korva::ui::DbEdit* edtPesoOrigem;           // "Peso Origem"
  korva::ui::DbEdit* edtRendimentoNegociado;  // "Rendimento Negociado"
  korva::ui::DbEdit* edtLucroLote;            // "Prejuízo / Lucro no Lote"
  korva::ui::DbEdit* edtReducaoCusto;         // "Aumento / Redução do Custo"
  korva::ui::DbEdit* DBEditRendimentoReal;    // "Rendimento Real"
  korva::ui::DbEdit* DBEditPesoBalancao;      // "Peso Líquido Balanção"
  korva::ui::DbEdit* DBEditQuebraViagem;      // "Quebra de Peso em Viagem por Cb"
  korva::ui::DbEdit* DBEditQuebraSobra;       // "Quebra / Sobra por Cabeça"

  // --- "Peso Vivo" per lot
  korva::ui::GridView* cxGrid6DBTableView1;
  int cxGrid6DBTableView1peso_fazenda, cxGrid6DBTableView1rendimento_negociado;
  korva::ui::SpeedButton* bNegociacaoPesoVivoLote;  // "Alterar Negociação Peso Vivo"

  // --- datasets
  korva::db::Query* Q_LoteAbate;
  korva::db::DataSource* DS_LoteAbate;
  korva::db::UpdateSql* Upd_LoteAbate_obsAcerto;
  korva::db::Query* Q_LoteAbatePreco;
  korva::db::DataSource* DS_LoteAbatePreco;
  korva::db::UpdateSql* Upd_LoteAbatePreco;
  korva::db::Query* Q_TotalLAPreco;
  korva::db::DataSource* DS_TotalLAPreco;
  korva::db::Query* Q_TotalLoteAbatePreco;
  korva::db::Query* Q_AdiantamentoAcerto;
  korva::db::Query* Q_LoteAbatePrecoLiberado;
  korva::db::Query* Q_LoteAbateNegociacao;
  korva::db::DataSource* DS_LoteAbateNegociacao;
  korva::db::UpdateSql* UPDSQL_LoteAbateNefociacao;
  korva::db::Query* Q_TotaisNegociacaoPesoVivo;
  korva::db::Query* Q_BuscaPeso;
  korva::db::Query* Q_PesagemCarcaca;
  korva::db::Query* Q_VerificaAcerto;
  korva::db::Query* Q_VerificaTabelaDesconto;
  korva::db::Query* Q_VerificaPrecos;
  korva::db::Query* Q_ValorCota;
  korva::db::Query* Q_LiberacaoCota;
  korva::db::Query* Q_AtualizaItem;
  // contract page
  korva::db::Query* Q_Indice;
  korva::db::DataSource* DS_Indice;
  korva::db::Query* Q_ValorIndicadores;
  korva::db::Query* Q_DiasUteis;
  korva::db::Query* Q_ContratoHedge;
  korva::db::DataSource* DS_ContratoHedge;
  korva::db::UpdateSql* updContratoHedge;
  // slaughter-list and settlement prints
  korva::db::Query* Q_Principal;
  korva::db::Query* Q_RomaneioAbate;
  korva::db::Query* Q_ResumoRomaneioAbate;
  korva::db::Query* Q_ResumoRomaneioAbate2;
  korva::db::Query* Q_LayoutM;
  korva::db::Query* Q_TotalGeral;
  korva::db::Query* Q_TotalGeral_Classi;
  korva::db::Query* Q_Animais_Detalhe;
  korva::db::Query* Q_Condenados;
  korva::db::Query* Q_Classificacao;
  korva::db::Query* Q_Tipificacao;
  korva::db::Query* Q_Qualidade;
  korva::db::Query* Q_AcertoLote;
  // the text-printer weighing lists: the totals under the carcasses, and the printer
  korva::db::Query* Q_Totalizacao;
  korva::db::Query* Q_TotalEspecie;
  korva::db::Query* Q_CalcTotalClassif;
  korva::db::Query* Q_TotalTipificacao;
  korva::db::Query* Q_TotalQualidade;
  korva::db::Query* Q_TotalLayout_D;
  korva::textprint::TextPrinter* RDprint1;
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
