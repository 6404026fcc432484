/*
 * Lays out a user and password dialog and tests the typed pair by opening a separate connection
 * with it. A descendant supplies B_OkClick and can call ConfirmaLogin, which runs ConectaLogin
 * and, on success, looks up the user's id through the shared connection. The outcome stays in
 * conectou, current_user and codigo_user for the caller to read. Closing and destroying the dialog
 * both empty the password edit, and destroying it also closes the connection.
 */
#include "module/framework/C_Login.h"

#include <QStyle>
#include <QValidator>

#include "module/core/U_KORVA.h"
#include "platform/db/Query.h"

using korva::ui::Edit;
using korva::ui::Label;
using korva::ui::SpeedButton;

namespace {

// Whatever is typed or pasted into the edit arrives in lower case.
class MinusculasValidator : public QValidator {
public:
  using QValidator::QValidator;
  // Changes the text in place and accepts everything, so it acts as a filter and never refuses
  // input. The cursor is held within the text in case lower-casing made it shorter.
  State validate(QString& input, int& pos) const override {
    input = input.toLower();
    pos = std::min(pos, static_cast<int>(input.size()));
    return Acceptable;
  }
};

}  // namespace

TCF_Login::TCF_Login(QWidget* owner) : korva::ui::Form(owner), Database_Login(QStringLiteral("Database_Login")) {
  SetName(QStringLiteral("CF_Login"));
  SetCaption(QStringLiteral("Login"));
  resize(383, 143);

  ToolBar1 = new korva::ui::ToolBar(this, QStringLiteral("ToolBar1"));
  ToolBar1->setGeometry(0, 0, width(), 30);
  B_Ok = new SpeedButton(ToolBar1, QStringLiteral("B_Ok"), QStringLiteral("&OK"));
  B_Ok->resize(70, 30);
  ToolBar1->AddControl(B_Ok);
  B_Cancel = new SpeedButton(ToolBar1, QStringLiteral("B_Cancel"), QStringLiteral("&Cancel"));
  B_Cancel->resize(70, 30);
  ToolBar1->AddControl(B_Cancel);

  Image1 = new Label(this, QStringLiteral("Image1"));
  Image1->setPixmap(style()->standardPixmap(QStyle::SP_MessageBoxInformation));
  Image1->setGeometry(10, 44, 48, 48);
  Label1 = new Label(this, QStringLiteral("Label1"), QStringLiteral("Digite o nome e a Senha do Usuário"));
  Label1->setGeometry(70, 38, 300, 18);
  Label2 = new Label(this, QStringLiteral("Label2"), QStringLiteral("Usuário"));
  Label2->setGeometry(70, 66, 60, 18);
  Edit1 = new Edit(this, QStringLiteral("Edit1"));
  Edit1->setGeometry(135, 64, 235, 22);
  Label3 = new Label(this, QStringLiteral("Label3"), QStringLiteral("Senha"));
  Label3->setGeometry(70, 98, 60, 18);
  Edit2 = new Edit(this, QStringLiteral("Edit2"));
  Edit2->setGeometry(135, 96, 235, 22);
  Edit2->SetPasswordChar(QLatin1Char('*'));
  // Parented to the edit, which deletes it along with itself.
  Edit2->setValidator(new MinusculasValidator(Edit2));
  setTabOrder(Edit1, Edit2);

  // Nothing prepares the session after it connects: no role is set, the pair alone is checked.
  Database_Login.AfterConnect = nullptr;

  SetKeyPreview(true);
  PopupMenu1 = new korva::ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
  Ok1 = PopupMenu1->AddItem(QStringLiteral("Ok1"), QStringLiteral("&Ok"), QKeySequence(Qt::Key_Return));
  Cancel1 = PopupMenu1->AddItem(QStringLiteral("Cancel1"), QStringLiteral("&Cancel"), QKeySequence(Qt::Key_Escape));
  SetPopupMenu(PopupMenu1);
  // B_OkClick is pure virtual here; the lambda only calls it at click time, when the descendant is
  // fully built.
  Ok1->OnClick = [this](QObject* s) { B_OkClick(s); };
  Cancel1->OnClick = [this](QObject* s) { B_CancelClick(s); };
  B_Ok->OnClick = [this](QObject* s) { B_OkClick(s); };
  B_Cancel->OnClick = [this](QObject* s) { B_CancelClick(s); };
}

void TCF_Login::FormActivate(QObject* Sender) {
  korva::ui::Form::FormActivate(Sender);
  Edit1->SetText(UsuarioAtual());
  SetActiveControl(Edit2);
}

void TCF_Login::FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
  korva::ui::Form::FormKeyDown(Sender, Key, Shift);
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    // Zeroed before the click, so the key is already used up if the handler closes the dialog or
    // shows another one.
    Key = 0;
    B_Ok->Click();
  } else if (Key == Qt::Key_Escape) {
    Key = 0;
    B_Cancel->Click();
  }
}

// On a refused pair current_user and codigo_user keep their earlier values, so read conectou
// first.
bool TCF_Login::ConfirmaLogin() {
  conectou = ConectaLogin();
  if (conectou) {
    current_user = Edit1->Text();
    codigo_user = CodigoUsuario(current_user);
  }
  return conectou;
}

void TCF_Login::B_CancelClick(QObject*) {
  // Ends a session left open by a successful attempt before the window closes.
  Database_Login.Close();
  Close();
}

TCF_Login::~TCF_Login() = default;

// Each attempt starts from a closed connection with no parameters, so nothing from an earlier pair
// carries over. The result comes from Connected, not from the exception.
bool TCF_Login::ConectaLogin() {
  Database_Login.Close();
  Database_Login.ClearParams();
  // The same database as the shared connection's.
  const korva::db::Database* compartilhada = korva::db::Database::find(QStringLiteral("Data_Base"));
  // When the shared connection is not found the server name is empty, and the attempt is still
  // made with it.
  const QString servidor = compartilhada ? compartilhada->Param(QStringLiteral("SERVER NAME")) : QString();
  Database_Login.SetParams({QStringLiteral("SERVER NAME=") + servidor, QStringLiteral("USER NAME=") + Edit1->Text(),
                            QStringLiteral("PASSWORD=") + Edit2->Text()});
  try {
    Database_Login.Open();
  } catch (...) {
    // A refused pair or an unreachable server: the outcome is the connection's state.
  }
  // Placed after the catch so it runs on both outcomes and the password leaves the parameters even
  // when Open throws.
  Database_Login.ClearParams();
  return Database_Login.Connected();
}

int TCF_Login::CodigoUsuario(const QString& usuario) {
  // Runs on the shared connection, so the lookup does not depend on what the typed user may read.
  korva::db::Query q(QStringLiteral("Data_Base"));
  q.SQL().Add(QStringLiteral("SELECT user_id id FROM all_users"));
  q.SQL().Add(QStringLiteral("WHERE  username = :usuario "));
  q.ParamByName(QStringLiteral("usuario")).SetValue(usuario);
  q.Open();
  // An empty result gives 0, which callers must treat as no id found.
  return q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("id")).AsInteger();
}

void TCF_Login::LimpaSenha() {
  // Overwritten before it is cleared, so the text does not linger in the edit's buffer.
  Edit2->setText(QString(Edit2->text().size(), QLatin1Char(' ')));
  Edit2->clear();
}

void TCF_Login::FormClose(QObject* Sender, korva::ui::CloseAction& Action) {
  korva::ui::Form::FormClose(Sender, Action);
  LimpaSenha();
}

void TCF_Login::FormDestroy(QObject* Sender) {
  // Repeats the clearing done in FormClose, for a dialog destroyed without being closed.
  LimpaSenha();
  Database_Login.Close();
  korva::ui::Form::FormDestroy(Sender);
}
