#pragma once
// TF_OrdemCompraAdiantamento: the advance dialog of the purchase-order detail window. The detail
// window creates one with itself, keeps it in F_OrdemCompraAdiantamento and hands it its advance
// dataset through the editor protocol; saving runs the advance dataset's own checks. The dialog
// decides which payee fields may be typed and clears what the account type does not use, fills
// the payee from the rancher's accounts, the value of an "ICMS COMPRA" advance from the
// database, refuses inactive accounts and malformed PIX keys, and may copy the payee data back
// into the rancher's supplier record.
#include <QPointer>
#include <memory>

#include "platform/report/Report.h"

#include "module/purchase_order_dialogs/C_OrdemCompraAdiantamento.h"

class TF_OrdemCompraDetalhe;

class TF_OrdemCompraAdiantamento : public TCF_OrdemCompraAdiantamento {
  Q_OBJECT
public:
  explicit TF_OrdemCompraAdiantamento(QWidget* owner = nullptr);
  ~TF_OrdemCompraAdiantamento() override;

  // 1: the unified chart of accounts is in use (read on show).
  qint32 plano_contas_unificado = 0;

  void rdgTipoFavorecidoClick(QObject* Sender);
  void DBRadioGroup1Change(QObject* Sender);
  void rdgTipoChavePixClick(QObject* Sender);
  void DBComboBox1Exit(QObject* Sender);
  void DBEdit3Exit(QObject* Sender);
  void DBEdit6Exit(QObject* Sender);
  void DBEdit7Exit(QObject* Sender);
  void DBEdit3KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void DBEdit6KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void DBEdit7KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void SpeedButton1Click(QObject* Sender);
  void SpeedButton2Click(QObject* Sender);
  void SpeedButton3Click(QObject* Sender);
  void SpeedButton12Click(QObject* Sender);
  void MemoChavePixKeyPress(QObject* Sender, QChar& Key);
  void MemoChavePixExit(QObject* Sender);
  void B_GravaClick(QObject* Sender) override;
  // The advance sheet on screen; the advance is put back into edit afterwards.
  void B_ImprimirClick(QObject* Sender);
  // The advance sheet ("Adiantamento Ordem Compra Matéria-Prima"), built on first use.
  korva::report::Report& ppReport1();
  // The caption of the account type shown on the sheet; empty without a type.
  QString TextoTipoConta() const;

  // The person-type rule: the CNPJ/CPF label and edit mask follow the person type.
  void RegraTipoPessoa();
  // The payee-field rule: which payee controls may be typed, and what the account type no
  // longer uses cleared.
  void RegraFavorecido();

protected:
  void FormShow(QObject* Sender) override;

private:
  TF_OrdemCompraDetalhe* detalhe() const;
  int validacaoPagamento() const;
  void foca(QWidget* controle);
  void mascaraCnpjCpf(const QVariant& tipoEntidade);
  // The payee data copied into the owner's supplier record (the write-back check box).
  void AtualizaFornecedor();
  std::unique_ptr<korva::report::Report> ficha_;
};

// The advance dialog of the open detail window.
extern QPointer<TF_OrdemCompraAdiantamento> F_OrdemCompraAdiantamento;
