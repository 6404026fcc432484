#pragma once
// TF_OrdemCompraJustificativaPreco: why an order was negotiated above the price table. The
// list window's closing of such an order shows it modally and reads MemoJustificativa; both
// buttons only close it, the caller judges the text.
#include <QPointer>

#include "module/framework/C_Form5.h"
#include "platform/ui/Controls.h"

class TF_OrdemCompraJustificativaPreco : public TF_Single_Form5 {
  Q_OBJECT
public:
  explicit TF_OrdemCompraJustificativaPreco(QWidget* owner = nullptr);
  ~TF_OrdemCompraJustificativaPreco() override;

  korva::ui::Memo* MemoJustificativa;
  korva::ui::SpeedButton* bCancelar;

  void bCancelarClick(QObject* Sender);

protected:
  void resizeEvent(QResizeEvent* e) override;
};

extern QPointer<TF_OrdemCompraJustificativaPreco> F_OrdemCompraJustificativaPreco;
