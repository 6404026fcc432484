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

  korva::ui::PopupMenu* PopupMenu1;
  korva::ui::MenuItem* Ok1;
  korva::ui::MenuItem* Cancel1;

  // True once the typed pair opened the connection.
  bool conectou = false;
  // The user name as typed, after a successful login.
  QString current_user;
  // The database user id of current_user; 0 when no user has exactly that name.
  qint32 codigo_user = 0;

  void B_OkClick(QObject* Sender);
  void B_CancelClick(QObject* Sender);

protected:
  void FormActivate(QObject* Sender) override;
  void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) override;
};

extern QPointer<TF_LoginOrdemCompra> F_LoginOrdemCompra;
