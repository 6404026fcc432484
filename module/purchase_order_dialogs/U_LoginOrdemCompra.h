#pragma once
// TF_LoginOrdemCompra: asks the person at the keyboard to log in again before an action on a
// purchase order runs. The caller creates it, shows it modally, reads conectou (and
// current_user where the action needs a right) and releases it, which closes its connection.
// A refused pair is reported and may be typed again or cancelled.
#include <QPointer>

#include "module/framework/C_Login.h"

class TF_LoginOrdemCompra : public TCF_Login {
  Q_OBJECT
public:
  explicit TF_LoginOrdemCompra(QWidget* owner = nullptr);
  ~TF_LoginOrdemCompra() override;

  void B_OkClick(QObject* Sender) override;
};

extern QPointer<TF_LoginOrdemCompra> F_LoginOrdemCompra;
