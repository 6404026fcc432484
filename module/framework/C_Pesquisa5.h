#pragma once
// TF_Pesquisa5: the search-dialog base. A plain dialog that lives beside its owner as a
// non-modal tool window: closing it only hides it, so its entries are still there the next
// time it is shown.
#include "module/framework/C_Form5.h"

class TF_Pesquisa5 : public TF_Single_Form5 {
  Q_OBJECT
public:
  explicit TF_Pesquisa5(QWidget* owner = nullptr);

protected:
  void FormClose(QObject* Sender, korva::ui::CloseAction& Action) override;
};
