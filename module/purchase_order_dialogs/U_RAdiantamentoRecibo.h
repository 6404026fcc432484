#pragma once
// TF_RAdiantamentoRecibo: the receipt of an advance, two copies on one A4 page with the amount in
// words; the second copy is marked "Cópia". It has no dataset of its own: the detail window opens
// its company dataset Q_Empresa for the order's company, creates the receipt, previews it and
// releases it; the receipt reads the detail window's current advance and the order row.
#include <QObject>
#include <QPointer>
#include <memory>

#include "platform/report/Report.h"

class TF_RAdiantamentoRecibo : public QObject {
  Q_OBJECT
public:
  explicit TF_RAdiantamentoRecibo(QObject* owner = nullptr);
  ~TF_RAdiantamentoRecibo() override;

  korva::report::Report* ppRelatorio;

  // "(" + the amount in words, upper-cased, + ")".
  static QString ValorPorExtenso(double valor);
  // Shows the receipt in the preview window.
  void Visualiza(QWidget* dono);

private:
  std::unique_ptr<korva::report::Report> owned_;
};
