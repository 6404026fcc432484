#pragma once
// TF_AutenticaSenha: asks for the password of an e-mail account. The caller fills in the
// address, shows the prompt modally and reads Autenticou, edtSenha and cbGravaSenha before
// releasing it. The prompt stores, logs and sends nothing; the typed password is wiped from
// the edit when the prompt is cancelled or released.
#include <QPointer>

#include "module/framework/C_Form5.h"

class TF_AutenticaSenha : public TF_Single_Form5 {
  Q_OBJECT
public:
  explicit TF_AutenticaSenha(QWidget* owner = nullptr);

  korva::ui::Label* Label1;
  korva::ui::Edit* edtEmail;
  korva::ui::Label* Label2;
  korva::ui::Edit* edtSenha;
  korva::ui::CheckBox* cbGravaSenha;
  korva::ui::SpeedButton* B_Confirma;

  // True when the user confirmed with a password.
  bool Autenticou = false;

  void B_ConfirmaClick(QObject* Sender);
  void B_SairClick(QObject* Sender) override;

protected:
  void FormShow(QObject* Sender) override;
  void FormDestroy(QObject* Sender) override;
};

extern QPointer<TF_AutenticaSenha> F_AutenticaSenha;
