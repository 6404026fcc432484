#pragma once
// TCF_Login: the layout of the log-in dialogs that prove a database login again before an
// action runs: a picture, the user name (Edit1) and the password (Edit2, shown as '*' and
// typed in lower case), the toolbar with B_Ok and B_Cancel, and Database_Login, a connection
// of its own on the same database as the shared connection. Both dialogs share the pop-up menu,
// the outcome fields, activation, keys and Cancel; each decides what a refused pair does.
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class TCF_Login : public korva::ui::Form {
  Q_OBJECT
public:
  explicit TCF_Login(QWidget* owner = nullptr);
  ~TCF_Login() override;

  korva::ui::Label* Image1;
  korva::ui::Label* Label1;  // "Digite o nome e a Senha do Usuário"
  korva::ui::Label* Label2;  // "Usuário"
  korva::ui::Label* Label3;  // "Senha"
  korva::ui::Edit* Edit1;
  korva::ui::Edit* Edit2;
  korva::ui::ToolBar* ToolBar1;
  korva::ui::SpeedButton* B_Ok;
  korva::ui::SpeedButton* B_Cancel;
  korva::db::Database Database_Login;
  korva::ui::PopupMenu* PopupMenu1;
  korva::ui::MenuItem* Ok1;      // "&Ok", Enter
  korva::ui::MenuItem* Cancel1;  // "&Cancel", Esc

  // True once the typed pair opened the connection.
  bool conectou = false;
  // The user name as typed, after a successful login.
  QString current_user;
  // The database user id of current_user; 0 when no user has exactly that name.
  qint32 codigo_user = 0;

  virtual void B_OkClick(QObject* Sender) = 0;
  void B_CancelClick(QObject* Sender);

protected:
  // The session user's name is offered and the password is where typing starts.
  void FormActivate(QObject* Sender) override;
  // Enter confirms, Esc cancels.
  void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) override;
  // Tries the typed pair; on success fills conectou, current_user and codigo_user, else
  // conectou becomes false.
  bool ConfirmaLogin();

  // Database_Login, closed, tries to connect to the shared connection's server with the typed
  // user name and password. The password is in its parameters for that attempt only; every
  // error of the attempt is swallowed (the caller reads the connection's state).
  bool ConectaLogin();
  // The database user id of the name as typed, read on the shared connection; 0 when no user
  // has exactly that name.
  static int CodigoUsuario(const QString& usuario);

  // The typed password does not outlive the dialog's use.
  void FormClose(QObject* Sender, korva::ui::CloseAction& Action) override;
  void FormDestroy(QObject* Sender) override;
  void LimpaSenha();
};

