#pragma once
// TF_JustificativaOrdemCompraGado: why an order is cancelled, typed into the list window's
// order row. The cancel action shows it modally before calling the cancel package; "&Gravar"
// writes the text at once and leaves the row in edit for the action.
#include <QPointer>

#include "module/framework/C_Form5.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

class TF_JustificativaOrdemCompraGado : public TF_Single_Form5 {
  Q_OBJECT
public:
  explicit TF_JustificativaOrdemCompraGado(QWidget* owner = nullptr);
  ~TF_JustificativaOrdemCompraGado() override;

  korva::ui::DbMemo* DBMemo1;

  void B_SairClick(QObject* Sender) override;

protected:
  void FormShow(QObject* Sender) override;
  void resizeEvent(QResizeEvent* e) override;
};

extern QPointer<TF_JustificativaOrdemCompraGado> F_JustificativaOrdemCompraGado;
