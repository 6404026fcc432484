/*
 * Builds a small window whose read-only memo takes the whole space below the toolbar and is
 * resized with the window.
 */
#include "module/payables/U_Titulo_Pagar_Ocorrencia.h"

#include <QResizeEvent>

TF_Titulo_Pagar_Ocorrencia::TF_Titulo_Pagar_Ocorrencia(QWidget* owner) : TF_Single_Form5(owner) {
  SetName(QStringLiteral("F_Titulo_Pagar_Ocorrencia"));
  SetCaption(QStringLiteral("Observação"));
  resize(520, 320);
  mObservacao = new korva::ui::Memo(this, QStringLiteral("mObservacao"));
  mObservacao->SetReadOnly(true);
}

void TF_Titulo_Pagar_Ocorrencia::FormCreate(QObject* Sender) {
  TF_Single_Form5::FormCreate(Sender);
  // Creation empties the memo, so the text has to be filled in afterwards.
  mObservacao->SetText(QString());
}

void TF_Titulo_Pagar_Ocorrencia::resizeEvent(QResizeEvent* e) {
  TF_Single_Form5::resizeEvent(e);
  framework::PreencheAbaixoDaBarra(mObservacao, Panel_ToolBar, e->size());
}
