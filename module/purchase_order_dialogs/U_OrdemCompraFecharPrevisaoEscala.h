#pragma once
// TF_OrdemCompraFecharPrevisaoEscala: closes or reopens the slaughter-schedule forecast of one
// production line for one day. The list window gives the line and the day and sets the action
// button's caption, which chooses the direction: closing needs every order of the day closed,
// approved, received or cancelled; reopening needs no closed slaughter lot among them. The
// database package does the work and its block commits at once; a refusal or a failure keeps
// the dialog open with the day, so another day can be tried in the same direction.
#include <QDateTime>
#include <QPointer>

#include "module/framework/C_Form5.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

class TF_OrdemCompraFecharPrevisaoEscala : public TF_Single_Form5 {
  Q_OBJECT
public:
  explicit TF_OrdemCompraFecharPrevisaoEscala(QWidget* owner = nullptr);

  korva::ui::SpeedButton* btnFechar;
  korva::ui::Label* Label1;
  korva::ui::DateEdit* edtDataAbate;

  QDateTime vDataAbate;         // the day proposed, shown on show
  double vIdLinhaProducao = 0;  // the production line

  void btnFecharClick(QObject* Sender);

protected:
  void FormShow(QObject* Sender) override;

private:
  // The situations of the line's orders on the day, first to last; refuses when there is none.
  QStringList situacoesDoDia(const QDate& dia);
  // Runs the package's procedure with the line and the day, committing inside the block.
  void executa(const char* procedimento, const QDate& dia);
};

extern QPointer<TF_OrdemCompraFecharPrevisaoEscala> F_OrdemCompraFecharPrevisaoEscala;
