#pragma once
// TF_OrdemCompra: the raw-material purchase-order list window that the host opens. The orders
// of one production line stand on a planner with one column per slaughter day, from 14 days
// before to 14 days after the base date, coloured by situation; they are moved to another day
// by dragging and opened by double click. The window owns the purchase-order row (MainTable
// and its update statements) and keeps the company's purchase parameters open for the other
// windows of the subsystem.
#include <QPointer>
#include <memory>

#include "module/framework/C_EntryGrid5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Planner.h"

class TF_OrdemCompraDetalhe;
class TF_OrdemCompraPesquisa;
namespace korva::report {
class Report;
}

class TF_OrdemCompra : public TF_EntryGrid5 {
  Q_OBJECT
public:
  explicit TF_OrdemCompra(QWidget* owner = nullptr);
  ~TF_OrdemCompra() override;

  // When true, every locate action scrolls the planner back to the base date.
  bool reposicionar_calendario = false;

  korva::db::Query* Q_Empresa;
  korva::db::DataSource* DS_Linha;
  korva::db::Query* Q_Parametro_Compra;
  korva::db::Query* Q_Parametros;
  korva::db::Query* Q_Permissao;

  korva::ui::Panel* Panel_Filtro;
  korva::ui::Label* Label1;
  korva::ui::DbLookupComboBox* DBLookupComboBox1;
  korva::ui::Label* Label3;
  korva::ui::DateEdit* cxDatePeriodo;
  korva::ui::DbPlanner* DBPlanner2;
  korva::ui::PeriodSource* DBPeriodSource1;

  korva::ui::Panel* Panel_Situacao;
  korva::ui::SpeedButton* SpeedButton1;
  korva::ui::SpeedButton* SpeedButton2;
  korva::ui::SpeedButton* SpeedButton3;
  korva::ui::SpeedButton* SpeedButton4;
  korva::ui::Label* Label2;
  korva::ui::Label* Label7;
  korva::ui::Label* Label8;
  korva::ui::Label* Label9;
  korva::ui::Label* Label10;
  korva::ui::Label* Label11;
  korva::ui::Label* Label12;
  korva::ui::Label* ImageRetorna;
  korva::ui::Label* ImageAvanca;
  korva::ui::Label* ImageFechar;
  korva::ui::Label* ImageCancelar;
  korva::ui::Label* ImageCalcular;
  korva::ui::Label* ImageAprovar;
  korva::ui::Label* ImageDesfazCalcular;

  korva::ui::SpeedButton* b_enviar;
  korva::ui::SpeedButton* btnReprogramar;
  korva::ui::SpeedButton* btnFecharPrevisao;

  void B_LocalizaClick(QObject* Sender) override;
  void B_NovoClick(QObject* Sender);
  void B_Pesquisa_PrincipalClick(QObject* Sender);
  void B_PrintClick(QObject* Sender) override;
  void DBLookupComboBox1CloseUp(QObject* Sender);
  void ReposicionarCalendario();
  void DBPlanner2ItemDblClick(QObject* Sender, korva::ui::PlannerItem& Item);
  void DBPlanner2ItemMove(QObject* Sender, korva::ui::PlannerItem& Item, int FromBegin, int FromEnd, int FromPos,
                          int ToBegin, int ToEnd, int ToPos);
  void DBPeriodSource1FieldsToItem(QObject* Sender, korva::db::Dataset& Fields, korva::ui::PlannerItem& Item);
  void MainTableAfterInsert(korva::db::Dataset& DataSet);
  void MainTableAfterOpen(korva::db::Dataset& DataSet) override;
  void MainTableAfterScroll(korva::db::Dataset& DataSet);
  // The order header's checks before every post of the row (a save, a planner drag): a
  // refusal explains itself and aborts the post silently.
  virtual void MainTableBeforePost(korva::db::Dataset& DataSet);
  void MainTableBeforeDelete(korva::db::Dataset& DataSet);
  // Notes the order chosen before a reload, which the reload then stands on again.
  void MainTableBeforeClose(korva::db::Dataset& DataSet);
  // Whether the planner highlights the order of the current row: the one the actions take.
  bool OrdemSelecionada() const;
  // The same; when rows are listed but none is chosen, says so.
  bool ExigeOrdemSelecionada();
  void Q_Parametro_CompraAfterOpen(korva::db::Dataset& DataSet);
  void AtivaBotoes(korva::db::Dataset* M_Table);
  // Whether the current order's slaughter schedule is closed (a lot with its closing date).
  bool VerificaExisteEscalaAbate();
  // Whether a carcass of the current order's lots is released for entry.
  bool VerificaExisteAbate();

  // Header checks the detail window shares: the farm's owner, the farm's latest block row
  // (param ID_PROPRIEDADE_RURAL; "Tipo", SITUACAO_APROVACAO, "Motivo"), others' stock.
  korva::db::Query* Q_VerificaSituacao;
  bool ValidaPropriedade(double id_proprietario, double id_propriedade);
  bool validarOCTerceiro();
  // Whether the order has no settlement yet; whether receivings still name the row's old farm
  // and owner; whether entry invoices of the order exist. A failing query raises.
  bool ValidaSeExistenciaAcerto();
  bool ValidaNecessidadeAtualizaRecebimento();
  bool ValidaNecessidadeAtualizaNotaFiscal();
  // Approved raw-material contracts of a company listing a farm, in force on a date (params
  // CODIGO_EMPRESA, ID_PROPRIEDADE_RURAL, DATA_ABATE).
  korva::db::Query* Q_ContratoMP;

  // Situation actions under the planner: close, cancel and approve the current order (each
  // through an unshown detail window); "C&alcular" is never enabled.
  void SpeedButton1Click(QObject* Sender);
  void SpeedButton2Click(QObject* Sender);
  void SpeedButton3Click(QObject* Sender);
  void SpeedButton4Click(QObject* Sender);
  // One approval-history row ("AP" approved, "CA" approval undone), written at once.
  void InsereLog(double ordem_compra, const QString& tipo);
  // The closing step after the package closed the order: justification of prices above the
  // table, then the closing stamps or the automatic approval.
  void fecharOrdemCompraGado();
  // Refuses closing (silent abort after its message) when the payment terms do not reach 100 %
  // or an installment exceeds the day's cash.
  void validaFormaPagamento(double id_ordem_compra);
  // False (after a warning) when the order has a finished transport planning.
  bool ValidaPlanejamentos();
  // False (after a warning) when automatic approval is configured without the approval step.
  bool validarParametrizacaoAprovacaoPrecoAcimaTabela();
  // The approval attachment of the current order (stored for the workflow when the company
  // approves orders) and the future-market acceptance document stored on the order.
  void gerarAnexoParaAprovacao();
  void gravaPDFOrdemCompra(double AIdOrdemCompraGado);

  // The order report and the approval attachment with their data: one row per item of one
  // order (param id_ordem_compra_gado), its advances, negotiated prices and payment terms.
  korva::db::Query* Q_Relatorio;
  korva::db::Query* Q_RelatorioAdiantamento;
  korva::db::Query* QNegociacaoEspecie;
  korva::db::Query* Q_Forma_Pagamento;
  korva::report::Report* ppReport1;
  korva::report::Report* ppReportAnexo;

  // The unshown detail window whose actions a situation button runs, made the global one;
  // released with its header-check switch reset.
  TF_OrdemCompraDetalhe* criaDetalheInvisivel();
  void liberaDetalhe(TF_OrdemCompraDetalhe* detalhe);

  // Sends the order report to the rancher as a PDF over the company's mail server.
  void b_enviarClick(QObject* Sender);
  // The slaughter-day forecast of the current row's line and day, closed or reopened as the
  // button's caption says; the current order moved to new dates. Each dialog lives for one
  // click, and the list is read again afterwards whatever happened in it.
  void btnFecharPrevisaoClick(QObject* Sender);
  void btnReprogramarClick(QObject* Sender);

  // Whether the current order may still be changed by the detail window's editors: a box
  // explains every refusal. validar_recebimento: a received order refuses too.
  bool VerificaSituacao(bool validar_recebimento);

  // The name of the image whose glyph a situation button shows.
  static QString Glifo(const korva::ui::SpeedButton* Botao);

  // Items: the company's price tables in force on a date, item by item (read by the header
  // checks; its description names the table when an item's species is missing from it).
  korva::db::Query* QPrecoOriginacao;

protected:
  // Also creates the search dialog this window shows from "&Pesquisa".
  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  QPointer<TF_OrdemCompraPesquisa> pesquisa_;
  // Between the close and the open of a reload: the order chosen before it (invalid: none).
  bool relida_ = false;
  QVariant ordem_antes_;
  void posicionaPlanejador();
  void escolheLinha(int indice);
  void abreParametros();
  void defineGlifo(korva::ui::SpeedButton* botao, korva::ui::Label* imagem);
  korva::ui::Label* imagem(const QString& nome);

  std::unique_ptr<korva::db::Query> ownedEmpresa_, ownedParametroCompra_, ownedParametros_, ownedPermissao_;
  std::unique_ptr<korva::db::Query> ownedVerificaSituacao_, ownedContratoMP_;

  // Header checks: their queries and steps.
  void DescreveVerificacoes();
  void recusaPropriedadeBloqueada(const QVariant& propriedade);
  std::unique_ptr<korva::db::DataSource> ownedLinha_;

  // Items: the price table in force.
  void DescrevePrecoOriginacao();
  std::unique_ptr<korva::db::Query> ownedPrecoOriginacao_;

  // The order report and the approval attachment.
  void DescreveRelatorios();
  void reabreRelatorio(korva::db::Query* q, double ordem);
  std::unique_ptr<korva::db::Query> ownedRelatorio_, ownedRelatorioAdiantamento_, ownedNegociacaoEspecie_,
      ownedFormaPagamento_;
  std::unique_ptr<korva::report::Report> ownedReport1_, ownedReportAnexo_;
};

// Whether the order row (the list window's MainTable, in insert or edit) may take its
// slaughter destination: a destination that requires the signature check is refused while a
// reception of the order lacks accepted documentation. The warning is shown here.
bool ValidaProcedenciaConferenciaAssinatura(korva::db::Dataset& OrdemCompra);

// The list read again on the order a situation action is working on: the order stays listed
// whatever the search or the filter dialog asks (until the next search), its row current and
// in edit. False only when the order is no longer stored, or the statement keeps no order in
// hand (then the rows are the statement's own and none is put into edit).
bool ReabreListaNaOrdem(korva::db::Query& lista, const QVariant& chave);

// The newest list window; clears itself when that window dies.
extern QPointer<TF_OrdemCompra> F_OrdemCompra;
