/*
 * Password prompt that leaves its result in public members for the caller to read. Autenticou
 * starts false and becomes true only when B_ConfirmaClick finds a password that is not blank;
 * B_SairClick sets it back to false and clears the edit. After a confirmation the password stays
 * in edtSenha until FormDestroy clears it, so it has to be read before then.
 */
#include "module/framework/U_AutenticaSenha.h"

QPointer<TF_AutenticaSenha> F_AutenticaSenha;

using namespace korva::ui;

namespace {

// Overwrites the edit's text before clearing it, so the password does not linger.
void wipe(Edit* e) {
  e->setText(QString(e->text().size(), QLatin1Char(' ')));
  e->clear();
}

}  // namespace

TF_AutenticaSenha::TF_AutenticaSenha(QWidget* owner) : TF_Single_Form5(owner) {
  setObjectName(QStringLiteral("F_AutenticaSenha"));
  SetCaption(QStringLiteral("Autenticação da Senha de Email"));
  resize(330, 150);

  B_Confirma = new SpeedButton(ToolBar1, QStringLiteral("B_Confirma"), QStringLiteral("&Confirmar"));
  B_Confirma->setToolTip(QStringLiteral("Confirmar a Senha"));
  ToolBar1->AddControl(B_Confirma);
  B_Confirma->move(66, B_Confirma->y());
  B_Sair->setText(QStringLiteral("C&ancelar"));
  B_Sair->setToolTip(QStringLiteral("Fechar a tela cancelando o processo"));

  Label1 = new Label(this, QStringLiteral("Label1"), QStringLiteral("Email"));
  Label1->setGeometry(8, 44, 100, 16);
  edtEmail = new Edit(this, QStringLiteral("edtEmail"));
  edtEmail->setGeometry(8, 60, 310, 22);
  edtEmail->setEnabled(false);
  edtEmail->SetTabStop(false);
  Label2 = new Label(this, QStringLiteral("Label2"), QStringLiteral("Senha"));
  Label2->setGeometry(8, 86, 100, 16);
  edtSenha = new Edit(this, QStringLiteral("edtSenha"));
  edtSenha->setGeometry(8, 102, 200, 22);
  edtSenha->SetPasswordChar(QLatin1Char('*'));
  cbGravaSenha = new CheckBox(this, QStringLiteral("cbGravaSenha"), QStringLiteral("Lembrar Senha"));
  cbGravaSenha->setGeometry(216, 102, 110, 22);

  B_Confirma->OnClick = [this](QObject* s) { B_ConfirmaClick(s); };
}

void TF_AutenticaSenha::FormShow(QObject* Sender) {
  // The constructor's button positions are replaced after the base handler has run: with
  // B_Confirma 80 wide, B_Sair starts at 150.
  TF_Single_Form5::FormShow(Sender);
  // "&Confirmar" first, "C&ancelar" behind it.
  B_Sair->move(70 + B_Confirma->width(), B_Sair->y());
  B_Confirma->move(0, B_Confirma->y());
}

void TF_AutenticaSenha::B_ConfirmaClick(QObject*) {
  // Trimming serves the test only: "   " is refused and the prompt stays open, while " a " is
  // accepted and keeps its spaces in the edit.
  if (edtSenha->Text().trimmed().isEmpty()) {
    MessageDlg(QStringLiteral("Informe a senha e confirme!"), MsgType::Information, mbOK);
    SetActiveControl(edtSenha);
    return;
  }
  // Set before Close, so the flag already holds when the caller regains control.
  Autenticou = true;
  Close();
}

void TF_AutenticaSenha::B_SairClick(QObject* Sender) {
  Autenticou = false;
  wipe(edtSenha);
  TF_Single_Form5::B_SairClick(Sender);
}

void TF_AutenticaSenha::FormDestroy(QObject* Sender) {
  wipe(edtSenha);
  TF_Single_Form5::FormDestroy(Sender);
}
