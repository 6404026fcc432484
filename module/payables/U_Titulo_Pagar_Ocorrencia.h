#pragma once
// TF_Titulo_Pagar_Ocorrencia ("Observação"): an occurrence's whole remark, read only. The
// editor fills the memo, shows the window modally and releases it.
#include "module/framework/C_Form5.h"
#include "platform/ui/Controls.h"

class TF_Titulo_Pagar_Ocorrencia : public TF_Single_Form5 {
  Q_OBJECT
public:
  explicit TF_Titulo_Pagar_Ocorrencia(QWidget* owner = nullptr);

  korva::ui::Memo* mObservacao;

protected:
  void FormCreate(QObject* Sender) override;
  void resizeEvent(QResizeEvent* e) override;
};
