#pragma once
// TF_OrdemCompraDetalheRelAdiantamento ("Relatório de Acerto"): the settlement statement of a
// purchase order's chosen lots for the rancher, previewed, printed, or queued in the database's
// e-mail outbox with the slaughter weighing lists attached. Statement A groups the price lines,
// B and C list them per lot (C always over every lot of the order, with the producer invoices),
// and a contract order prints the contract statement in landscape. The outbox's reader sends the
// mail; nothing here sends any.
//
// The order detail window creates it, sets vORDEM_COMPRA, vFILTRA_LOTE_ABATE, vPOSSUI_CONTRATO and
// vIMPRIME_RECIBO_UNICO, fills the session IN-list key 1 with the chosen lots, shows it modally
// and releases it.
#include <QPointer>
#include <memory>

#include "module/core/NumEdit.h"
#include "module/framework/C_Print_Form5.h"
#include "platform/ui/Controls.h"

namespace korva::db {
class Query;
}
namespace korva::report {
class Report;
class Label;
}
namespace korva::textprint {
class TextPrinter;
}

class TF_OrdemCompraDetalheRelAdiantamento : public TF_Print_Form5 {
  Q_OBJECT
public:
  explicit TF_OrdemCompraDetalheRelAdiantamento(QWidget* owner = nullptr);
  ~TF_OrdemCompraDetalheRelAdiantamento() override;

  TNumEdit* edtValorAdiantamento;
  korva::ui::CheckBox* ckbInformaValorAdiantamento;  // "Valor do Adiantamento"
  korva::ui::CheckBox* chkRomaneioDoAbate;           // "Enviar o Romaneio do Abate por e-mail"
  korva::ui::CheckBox* ckbImprimirGraxaria;          // "Imprimir Graxaria"
  korva::ui::CheckBox* ckbImprimirContasBancarias;   // "Imprimir Contas Bancárias do Pecuarista no Cabeçalho"
  korva::textprint::TextPrinter* RDprint1;           // writes the weighing lists for the e-mail

  korva::db::Query* Q_Parametros;
  korva::db::Query* Q_Parametro_Compra;
  korva::db::Query* Q_RelatorioA;
  korva::db::Query* Q_RelatorioB;
  korva::db::Query* Q_RelatorioContrato;
  korva::db::Query* Q_AcertoFormaPagamento;
  korva::db::Query* Q_ContasBancariasEntidade;
  korva::db::Query* Q_AcertoContasBancarias;
  korva::db::Query* Q_AllContasBancarias2;
  korva::db::Query* Q_PesagemFeto;
  korva::db::Query* Q_ResumoQualidade;
  korva::db::Query* Q_ResumoIdade;
  korva::db::Query* Q_ModeloEmail;

  korva::report::Report* ppRelatorioA;
  korva::report::Report* ppRelatorioB;
  korva::report::Report* ppRelatorioContrato;

  // Set by the caller.
  double vORDEM_COMPRA = 0;
  double vFILTRA_LOTE_ABATE = 1;
  bool vPOSSUI_CONTRATO = false;
  double vIMPRIME_RECIBO_UNICO = 0;

  // Kept by the window.
  double vVALOR_ADIANTAMENTO = 0;
  double vINFORMA_ADTO = 1;
  double vIMPRIME_GRAXARIA = 0;
  QString nomeArquivoRomaneio;
  QString nomeArquivoRomaneioLotes;

  void PreparaDadosAcerto(double GRAXARIA, double IMPRIME_RECIBO_UNICO, double INFORMA_ADTO, double FILTRA_LOTE_ABATE,
                          double ADIANTAMENTO, double ID_ORDEM_COMPRA_GADO);
  void B_VisualizaClick(QObject* Sender) override;
  void B_ImprimeClick(QObject* Sender) override;
  void B_EnviaClick(QObject* Sender);
  void EnviarEmail();
  // Writes the weighing lists of the chosen lots into the folder given (the e-mail's own).
  void GeraArquivosRomaneio(const QString& pasta);
  void ckbInformaValorAdiantamentoClick(QObject* Sender);

  // The statement the order prints (contract, A, or B for "B" and "C") and its query.
  korva::report::Report& RelatorioEscolhido();
  korva::db::Query& ConsultaEscolhida();
  // The layout the company prints: "A", "B" or "C" (any other prints A).
  QString LayoutAcerto() const;

protected:
  void FormShow(QObject* Sender) override;

private:
  void descreveRelatorioA();
  void descreveRelatorioB(bool contrato);
  double aliquotaFunruralRotulo() const;
  // The lot filter a statement runs with (0 for a "C" statement: every lot of the order).
  double filtraLotes(double FILTRA_LOTE_ABATE) const;
  double filtraLotes() const;
  void leControles();

  QWidget* corpo_;
  std::vector<std::unique_ptr<korva::db::Query>> consultas_;
  std::unique_ptr<korva::report::Report> relatorioA_, relatorioB_, relatorioContrato_;
  std::unique_ptr<korva::textprint::TextPrinter> impressora_;
};

extern QPointer<TF_OrdemCompraDetalheRelAdiantamento> F_OrdemCompraDetalheRelAdiantamento;
