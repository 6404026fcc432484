#pragma once
// TF_LoginFaturamento: the log-in dialog that stays practically invisible (a thin strip at its
// bottom edge): the person types the password blind and confirms with Enter or leaves with
// Esc. It stays on top of every window; a refused pair closes it without a word.
#include <QPointer>

#include "module/framework/C_Login.h"

class TF_LoginFaturamento : public TCF_Login {
  Q_OBJECT
public:
  explicit TF_LoginFaturamento(QWidget* owner = nullptr);
  ~TF_LoginFaturamento() override;

  void B_OkClick(QObject* Sender) override;

protected:
  void FormShow(QObject* Sender) override;
};

extern QPointer<TF_LoginFaturamento> F_LoginFaturamento;
