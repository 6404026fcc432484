#pragma once
// TF_GerarParcelasContasPagar ("Gerar Parcelas Contas Pagar"): splits the title open in the
// editor into further titles, its installments. Each installment copies the title with its own
// key, number, due date and value, and copies the title's cost split adjusted to its value; a
// title and its cost rows are committed together, and the installments made before a stop or a
// failure stay. The editor creates one instance and opens it from "G&erar Parcelas".
#include <QPointer>
#include <QString>

#include "module/core/NumEdit.h"
#include "module/framework/C_Form.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

class TF_Titulo_Pagar_Detalhe;

// The number of installment Parcela (from 1) of a title numbered Numero: the text before the
// first "-" ("/" counts as "-"), a "-", the installment part after it plus Parcela (1 plus
// Parcela - 1 when that part is no integer), then "/" and what followed a second separator.
QString NumeroParcela(const QString& Numero, int Parcela);

class TF_GerarParcelasContasPagar : public TF_Single_Form {
  Q_OBJECT
public:
  // Editor: the title editor whose title is split; it outlives the dialog.
  explicit TF_GerarParcelasContasPagar(TF_Titulo_Pagar_Detalhe* Editor);

  korva::ui::SpeedButton* B_OK;
  korva::ui::Label* Label1;  // "Parcelas"
  korva::ui::Edit* Edit1;
  korva::ui::RadioGroup* AdrockRadioGroup1;  // "Prazo": 0 fixed date, 1 fixed day, 2 days apart
  korva::ui::DateEdit* cxDateEdit1;
  TNumEdit* edtDiaFixo;
  korva::ui::Edit* Edit2;  // days between installments
  korva::ui::Label* Label2;  // "Valor Parcela"
  korva::ui::Label* Label7;
  // The contract mode's totals, which this system does not use: hidden by the editor.
  korva::ui::Label* Label5;
  korva::ui::Label* Label8;
  korva::ui::Label* Label6;
  korva::ui::DbText* DBText1;
  korva::ui::RadioGroup* cxRadioGroup1;  // "Origem": 0 keeps the title's, 1 "Previsão"
  korva::ui::Panel* Panel2;
  korva::ui::Edit* EditEmpresaLocal;
  korva::ui::SpeedButton* B_Local;
  korva::ui::Label* Label10;
  korva::ui::DateEdit* cxDateEdit2;

  // The number of the installment being made.
  QString v_numero_titulo;
  // The key of the last installment made; 0 when shown and after a failed one.
  double v_new_sequencial = 0;

  void B_OKClick(QObject* Sender);
  void Edit1Exit(QObject* Sender);
  void AdrockRadioGroup1Click(QObject* Sender);
  void cxRadioGroup1Click(QObject* Sender);
  void B_LocalClick(QObject* Sender);
  void EditEmpresaLocalExit(QObject* Sender);

protected:
  void FormShow(QObject* Sender) override;

private:
  void Foca(QWidget* Controle);
  // The invoice's total less its titles' values, when the title pays an entry invoice.
  double RestoNota(const QVariant& Nota) const;
  // Installment Chave as a copy of title Origem, with its cost rows adjusted to Valor.
  void Insere(double Chave, double Origem, const QDate& Vencimento, double Valor, bool Previsao,
              const QString& OrigemParcela);
  void CopiaCusto(double Chave, double Origem, double Valor);

  TF_Titulo_Pagar_Detalhe* editor_;
};

extern QPointer<TF_GerarParcelasContasPagar> F_GerarParcelasContasPagar;
