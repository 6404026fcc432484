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
  void FormShow(QObject* Sender) override;
  void FormActivate(QObject* Sender) override;
  void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) override;
};

extern QPointer<TF_LoginFaturamento> F_LoginFaturamento;
