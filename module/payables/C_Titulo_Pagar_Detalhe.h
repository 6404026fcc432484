#pragma once
// TCF_Titulo_Pagar_Detalhe: the layout of the payable-title editor. Every control, grid and
// dataset of the window is created and named here, one routine per page; the behaviour lives
// in TF_Titulo_Pagar_Detalhe. Header and "Documento" controls bind to the list window's title
// row (LigaTitulo); each other page binds to its own dataset.
#include <memory>
#include <vector>

#include "module/framework/C_DetailGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Grids.h"

class QVBoxLayout;

class TCF_Titulo_Pagar_Detalhe : public TF_DetailGrid2 {
  Q_OBJECT
public:
  explicit TCF_Titulo_Pagar_Detalhe(QWidget* owner = nullptr);
  ~TCF_Titulo_Pagar_Detalhe() override;

  // Binds the header and document controls to the title row (the list window's data source).
  void LigaTitulo(korva::db::DataSource* titulo);
  korva::db::DataSource* FonteTitulo() const { return fonteTitulo_; }

  // ==== toolbar and pop-up menus ===========================================================
  korva::ui::SpeedButton* ToolButton1;  // divider
  korva::ui::SpeedButton* b_parcela;    // "G&erar Parcelas"

  // ==== header =============================================================================
  korva::ui::Panel* Panel1;
  korva::ui::Label* Label1;  // "Chave"
  korva::ui::DbEdit* DBEdit5;  // SEQUENCIAL_TITULO_PAGAR, never written
  korva::ui::DbRadioGroup* RG_Origem;
  korva::ui::Label* Label32;  // shown with the entry-note page
  korva::ui::Label* Label2;   // "Empresa"
  korva::ui::DbEdit* DBEdit20;
  korva::ui::SpeedButton* b_Empresa;
  korva::ui::DbText* DBText2;  // RAZAO_SOCIAL_EMPRESA
  korva::ui::Label* Label3;    // "Local de Cobrança"
  korva::ui::DbEdit* DBEdit13;
  korva::ui::SpeedButton* B_Local;
  korva::ui::DbText* DBText3;  // RAZAO_SOCIAL_LOCAL
  korva::ui::Label* Label4;    // "Espécie"
  korva::ui::DbEdit* DBEdit15;
  korva::ui::SpeedButton* B_Especie;
  korva::ui::DbText* DBText4;  // DESCRICAO_ESPECIE_TITULO
  korva::ui::Label* Label5;    // "Número"
  korva::ui::DbEdit* DBEdit1;
  korva::ui::Label* Label7;  // "Fornecedor"
  korva::ui::DbEdit* DBEdit2;
  korva::ui::SpeedButton* b_Fornecedor;
  korva::ui::DbText* DBText5;  // RAZAO_SOCIAL_FORNECEDOR
  korva::ui::Label* Label8;    // "CNPJ"
  korva::ui::DbText* DBText6;  // CGC_FORNECEDOR
  korva::ui::Label* Label40;   // "Contrato"
  korva::ui::DbEdit* DBEdit18;
  korva::ui::SpeedButton* B_Contrato;
  korva::ui::Label* lblDocumento;  // "Documento"
  korva::ui::DbEdit* dbdtDocumento;
  korva::ui::SpeedButton* b_Matricula;

  // ==== pages ==============================================================================
  korva::ui::PageControl* PageControl1;
  korva::ui::TabSheet* TabSheet1;                    // "Documento"
  korva::ui::TabSheet* TabSheet2;                    // "Distribuição Financeira"
  korva::ui::TabSheet* tbFavorecido;                 // "Favorecido"
  korva::ui::TabSheet* TabSheet4;                    // "Modalidade Pagamento"
  korva::ui::TabSheet* TabSheet3;                    // "Histórico Pagamento"
  korva::ui::TabSheet* TabSheet5;                    // "Ocorrências"
  korva::ui::TabSheet* tabAnexos;                    // "Anexos"
  korva::ui::TabSheet* TabSheet6;                    // "Nota Entrada" / "Compensação"
  korva::ui::TabSheet* TabSheet7;                    // "Histórico Cancelamento PagFor"
  korva::ui::TabSheet* tbs_Conversao;                // "Conversão"
  korva::ui::TabSheet* tabTitulosAdiantamento;       // "Títulos de Adiantamento"
  korva::ui::TabSheet* tbHistoricoCancelamentoBaixa; // "Hist. Cancelamento Baixa"
  korva::ui::TabSheet* tbsHistoricoAprovacao;        // "Histórico Aprovação"

  // "Documento"
  void DescrevePaginaDocumento();
  korva::ui::Label* Label6;  // "Emissão" / "Movimento"
  korva::ui::DbDateEdit* DBDateEdit1;
  korva::ui::Label* Label9;  // "Vencimento Original"
  korva::ui::DbDateEdit* DBDateEdit2;
  korva::ui::Label* Label10;  // "Vencimento"
  korva::ui::DbDateEdit* DBDateEdit3;
  korva::ui::Label* Label11;  // "Moeda"
  korva::ui::DbEdit* DBEdit4;
  korva::ui::SpeedButton* b_indice;
  korva::ui::DbText* DBText7;  // DESCRICAO_INDICE
  korva::ui::Label* Label12;   // "Valor"
  korva::ui::DbCalcEdit* DBEdit7;
  korva::ui::Label* Label13;  // "Multa"
  korva::ui::DbCalcEdit* dbMultaPerc;
  korva::ui::DbCalcEdit* DBEdit8;
  korva::ui::Label* Label14;  // "Mora Diária"
  korva::ui::DbCalcEdit* dbMoraPerc;
  korva::ui::DbCalcEdit* DBEdit9;
  korva::ui::Label* Label15;  // "Valor Juros"
  korva::ui::DbCalcEdit* DBEdit12;
  korva::ui::Label* Label16;  // "Taxa de Boleto"
  korva::ui::DbCalcEdit* dbEdtTaxaBoleto;
  korva::ui::Label* Label17;  // "Desconto"
  korva::ui::DbCalcEdit* AdrockDBCalcEdit4;
  korva::ui::DbComboBox* DBComboBox1;  // "%" / "$"
  korva::ui::Label* Label18;           // "Até"
  korva::ui::DbDateEdit* DBDateEdit4;
  korva::ui::Label* Label19;  // "Desconto Diário"
  korva::ui::DbCalcEdit* DBEdit16;
  korva::ui::Label* Label20;  // "Despesas"
  korva::ui::DbCalcEdit* DBEdit14;
  korva::ui::Label* Label21;  // "Abatimento"
  korva::ui::DbText* DBText8;
  korva::ui::Label* Label22;  // "Banco Portador"
  korva::ui::DbEdit* DBEdit10;
  korva::ui::SpeedButton* b_Banco;
  korva::ui::DbText* DBText9;  // NOME_BANCO
  korva::ui::Label* Label23;   // "Nº Título Banco"
  korva::ui::DbEdit* DBEdit11;
  korva::ui::Label* Label24;  // "Valor Atualizado"
  korva::ui::DbText* DBText12;
  korva::ui::Label* Label25;  // "Valor Líquido"
  korva::ui::DbText* DBText13;
  korva::ui::Label* Label45;  // "Cotação Dia"
  korva::ui::DbText* DBText28;
  // Users box
  korva::ui::Panel* gbUsuarios;
  korva::ui::DbText* DBText16;  // USUARIO_CRIACAO
  korva::ui::DbText* DBText17;  // USUARIO_VISTO
  korva::ui::DbText* DBText18;  // DATA_VISTO
  korva::ui::DbText* DBText19;  // USUARIO_APROVACAO
  korva::ui::DbText* DBText20;  // DATA_APROVACAO
  // Remarks
  korva::ui::PageControl* PageControl2;
  korva::ui::TabSheet* tbsObservacao;         // "Observação"
  korva::ui::TabSheet* tbsObservacaoPagFor;   // "Observação Pagamento Eletrônico"
  korva::ui::DbMemo* edmObservacao;
  korva::ui::DbMemo* edmObservacaoPagEletronico;
  // Exchange closing
  korva::ui::Panel* pnlFechamentoCambio;
  korva::ui::DbDateEdit* DBDateEdit5;  // DATA_FECHAMENTO_CAMBIO
  korva::ui::DbCalcEdit* DBEdit3;      // VALOR_FECHAMENTO_CAMBIO
  // Sales order
  korva::ui::Panel* pnlOrdemVenda;
  korva::ui::DbEdit* edtOrdemExp;
  korva::ui::SpeedButton* btnOrdemVenda;
  korva::ui::Label* lblOrdemVenda;

  // "Distribuição Financeira"
  void DescrevePaginaDistribuicao();
  korva::ui::DbGrid* DBGrid2;
  korva::ui::SpeedButton* b_adiciona;
  korva::ui::SpeedButton* b_modifica;
  korva::ui::SpeedButton* b_exclui;
  korva::ui::Label* Label26;  // "Valor Título"
  korva::ui::DbText* DBText21;
  korva::ui::Label* Label27;  // "Distribuído"
  korva::ui::DbText* DBText22;
  korva::ui::Label* Label28;  // "A Distribuir"
  korva::ui::DbText* DBText23;
  korva::ui::Panel* Panel12;  // apportionment table
  korva::ui::Edit* Edit2;     // "Tabela"
  korva::ui::SpeedButton* SpeedButton4;
  korva::ui::Label* Label43;             // the table's name (left empty)
  korva::ui::SpeedButton* SpeedButton5;  // rows from the table

  // "Favorecido"
  void DescrevePaginaFavorecido();
  korva::ui::DbEdit* edtFavorecido;
  korva::ui::SpeedButton* btnFavorecido;
  korva::ui::DbEdit* txtFavorecido;
  korva::ui::Label* lblCNPJ;
  korva::ui::DbEdit* txtCNPJ;
  korva::ui::DbEdit* txtBanco;
  korva::ui::DbEdit* txtAgencia;
  korva::ui::DbEdit* txtConta;

  // "Modalidade Pagamento"
  void DescrevePaginaModalidade();
  korva::ui::DbText* DBText24;  // VALOR_CARTEIRA
  korva::ui::DbGrid* DBGrid3;
  korva::ui::SpeedButton* SpeedButton1;  // "Ad&iciona"
  korva::ui::SpeedButton* SpeedButton2;  // "&Modifica"
  korva::ui::SpeedButton* SpeedButton3;  // "Excl&ui"
  korva::ui::PopupMenu* PopupMenu3;
  korva::ui::MenuItem* MenuItem1;
  korva::ui::MenuItem* MenuItem2;
  korva::ui::MenuItem* MenuItem3;

  // "Histórico Pagamento"
  void DescrevePaginaPagamentos();
  korva::ui::DbGrid* DBGrid1;
  korva::ui::Panel* Panel3;  // settled amounts
  korva::ui::Label* lbMoedaNacional;
  korva::ui::Label* lbMoedaEstrangeira;
  korva::ui::Label* LbNacional;
  korva::ui::DbText* DBText10;
  korva::ui::Label* LbEstrangeira1;
  korva::ui::DbText* DBText27;
  korva::ui::DbText* DBText41;
  korva::ui::Label* LbEstrangeira2;
  korva::ui::DbText* DBText15;
  korva::ui::DbText* DBText43;
  korva::ui::Label* LbEmAberto;
  korva::ui::DbText* DBText11;
  korva::ui::DbText* DBText35;
  korva::ui::DbText* DBText42;
  korva::ui::Label* Label29;  // "Liquidação"
  korva::ui::Label* Label30;  // "Estorno"
  korva::ui::SpeedButton* b_imprimir;
  korva::ui::PopupMenu* PopupMenu4;
  korva::ui::MenuItem* MenuItem6;

  // "Ocorrências", "Anexos"
  void DescrevePaginaOcorrencias();
  korva::ui::DbGrid* DBGrid4;
  korva::ui::SpeedButton* b_add_ocorrencia;
  korva::ui::SpeedButton* b_del_ocorrencia;
  korva::ui::DbGrid* DBGrid5;
  korva::ui::SpeedButton* b_AdicionaAnexo;
  korva::ui::SpeedButton* b_ModificaAnexo;
  korva::ui::SpeedButton* b_ExcluiAnexo;

  // "Nota Entrada" / "Compensação" and the history pages
  void DescrevePaginasHistorico();
  korva::ui::Panel* p_Total;
  korva::ui::DbText* DBText25;  // advance balance
  korva::ui::Panel* gbNotaEntrada;
  korva::ui::DbGrid* DBGrid6;
  korva::ui::SpeedButton* SpeedButton6;  // "&Vencimentos"
  korva::ui::SpeedButton* SpeedButton7;  // " &Anexos"
  korva::ui::PopupMenu* PopupMenu5;
  korva::ui::MenuItem* Vencimentos1;
  korva::ui::Panel* gbTipoBaixa;
  korva::ui::DbGrid* DBGrid8;
  korva::ui::DbGrid* DBGrid9;       // cancelled electronic payments
  korva::ui::DbGrid* dbg_Origem;    // conversion origin titles
  korva::ui::DbGrid* dbg_Destino;   // conversion destination titles
  korva::ui::DbGrid* DBGrid7;       // advance titles
  korva::ui::Label* Label31;        // "Total Pago"
  korva::ui::DbText* DBText26;
  korva::ui::DbGrid* DBGrid10;      // cancelled settlements
  korva::ui::DbGrid* DBGrid11;      // approval history

  // ==== datasets ===========================================================================
  void DescreveDados();
  korva::db::Query* Q_Baixa;
  korva::db::Query* Q_ConversaoOrigem;
  korva::db::Query* Q_ConversaoDestino;
  korva::db::Query* Q_NotaEntrada;
  korva::db::Query* Q_TipoBaixa;
  korva::db::Query* Q_Total;
  korva::db::Query* Q_HistoricoCancelamentoPagFor;
  korva::db::Query* Q_HistoricoCancelamento;
  korva::db::Query* Q_Cotacao;
  korva::db::Query* Q_Custo_Titulo_Pagar;
  korva::db::Query* Q_Total_Custo;
  korva::db::Query* Q_Titulo_Modalidade;
  korva::db::Query* Q_Total_Modalidade;
  korva::db::Query* Q_HistoricoOcorrencia;
  korva::db::Query* Q_TituloPagarAnexos;
  korva::db::Query* Q_ValorAtualizado;
  korva::db::Query* Q_Aux;
  korva::db::Query* Q_Conversao;
  korva::db::Query* Q_Resumo;
  korva::db::Query* Q_ConfigKorva;
  korva::db::Query* Q_TitulosAdiantamento;
  korva::db::Query* Q_Parametros;
  korva::db::Query* Q_HistoricoAprovacao;
  korva::db::DataSource* DS_Baixa;
  korva::db::DataSource* DS_ConversaoOrigem;
  korva::db::DataSource* DS_ConversaoDestino;
  korva::db::DataSource* DS_NotaEntrada;
  korva::db::DataSource* DS_TipoBaixa;
  korva::db::DataSource* DS_Total;
  korva::db::DataSource* DS_HistoricoCancelamentoPagFor;
  korva::db::DataSource* DS_HistoricoCancelamento;
  korva::db::DataSource* DS_Custo_Titulo_Pagar;
  korva::db::DataSource* DS_Total_Custo;
  korva::db::DataSource* DS_Titulo_Modalidade;
  korva::db::DataSource* DS_HistoricoOcorrencia;
  korva::db::DataSource* DS_TituloPagarAnexos;
  korva::db::DataSource* DS_Resumo;
  korva::db::DataSource* DS_TitulosAdiantamento;
  korva::db::DataSource* DS_HistoricoAprovacao;

protected:
  void resizeEvent(QResizeEvent* e) override;
  // The window's datasets and their data sources, alive as long as the window.
  korva::db::Query* Consulta(const char* nome, const QString& sql = {});
  korva::db::DataSource* Fonte(korva::db::Query* consulta);
  // Controls bound to the title row, bound by LigaTitulo.
  template <class T>
  T* DoTitulo(T* c, const QString& campo) {
    c->SetDataField(campo);
    titulo_.push_back(c);
    return c;
  }

private:
  QWidget* corpo_;
  korva::db::DataSource* fonteTitulo_ = nullptr;
  std::vector<korva::ui::DataControl*> titulo_;
  std::vector<std::unique_ptr<korva::db::Query>> consultas_;
  std::vector<std::unique_ptr<korva::db::DataSource>> fontes_;
};
