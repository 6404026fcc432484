#pragma once
// TCF_Login: the layout of the log-in dialogs that prove a database login again before an
// action runs: a picture, the user name (Edit1) and the password (Edit2, shown as '*' and
// typed in lower case), the toolbar with B_Ok and B_Cancel, and Database_Login, a connection
// of its own on the same database as the shared connection. The dialogs built on it decide
// what OK and Cancel do.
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

protected:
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

namespace framework {

// The pop-up menu of the log-in dialogs: Ok1 (Enter) and Cancel1 (Esc) click the same
// handlers as B_Ok and B_Cancel.
template <class Dialogo>
void MenuLogin(Dialogo& f) {
  f.PopupMenu1 = new korva::ui::PopupMenu(&f, QStringLiteral("PopupMenu1"));
  f.Ok1 = f.PopupMenu1->AddItem(QStringLiteral("Ok1"), QStringLiteral("&Ok"), QKeySequence(Qt::Key_Return));
  f.Cancel1 = f.PopupMenu1->AddItem(QStringLiteral("Cancel1"), QStringLiteral("&Cancel"), QKeySequence(Qt::Key_Escape));
  f.SetPopupMenu(f.PopupMenu1);
  f.Ok1->OnClick = [&f](QObject* s) { f.B_OkClick(s); };
  f.Cancel1->OnClick = [&f](QObject* s) { f.B_CancelClick(s); };
  f.B_Ok->OnClick = [&f](QObject* s) { f.B_OkClick(s); };
  f.B_Cancel->OnClick = [&f](QObject* s) { f.B_CancelClick(s); };
}

}  // namespace framework
