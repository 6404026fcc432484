#pragma once
// TF_Erro: the application's error window. Translate (the application's exception handler)
// shows the database's text for the error and keeps the raw message (or the cause an
// EErroTecnico carries) as technical information the user can copy; accounting errors
// ("CTB_ONLINE") list the inconsistencies the server recorded instead. An error raised while
// the window is on screen is shown in a window of its own.
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <exception>

#include "module/framework/C_Global_Form5.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

class TF_Erro : public korva::ui::Form {
  Q_OBJECT
public:
  explicit TF_Erro(QWidget* owner = nullptr);

  korva::ui::Label* Image1;  // background
  korva::ui::Label* Image2;  // icon
  korva::ui::Memo* Memo1;
  korva::ui::SpeedButton* SpeedButton1;
  korva::ui::PopupMenu* PopupMenu1;
  korva::ui::MenuItem* Copiarinformaestcnicas1;
  korva::ui::MenuItem* Fechar1;

  // The raw message of the last error shown.
  QString sMensagemTecnica;

  // The database the window's statements run on; the shared "Data_Base" unless set.
  QString DatabaseName = QStringLiteral("Data_Base");

  void Translate(QObject* Sender, std::exception_ptr E);
  void SpeedButton1Click(QObject* Sender);
  void Copiarinformaestcnicas1Click(QObject* Sender);

protected:
  void showEvent(QShowEvent* e) override;

private:
  void ShowTranslated(const QString& message, const QString& technical);
  QString TranslatedText(const QString& message);
  void ListInconsistencies(const QString& message, const QString& technical);
  // The keys of the rows in the session's inconsistency list now.
  QVariantList InconsistencyKeys();
  // keys are bound to :R0, :R1 ...
  void RunBlock(const QStringList& lines, const QVariantList& keys = {});

  korva::db::Query Q_Mensagem;
  framework::BorderSettings border_;
};

// Created at load; clears itself when the window dies.
extern QPointer<TF_Erro> F_Erro;
