/*
 * Edits one record of a query that belongs to the caller, in a modal window. NovoRegistro,
 * AlteraRegistro and ConsultaRegistro set MainTable and show the window, while ExcluiRegistro
 * works without showing it. Saving goes through Grava, from the buttons or from the question
 * FormClose may ask, and hands OnCommit on to the framework.
 */
#include "module/framework/C_DetailGrid2.h"

#include <QResizeEvent>
#include <QScopeGuard>

#include "module/core/U_KORVA.h"
#include "platform/ui/Dispatcher.h"


TF_DetailGrid2::TF_DetailGrid2(QWidget* owner) : korva::ui::Form(owner) {
  SetName(QStringLiteral("F_DetailGrid2"));
  resize(560, 380);
  panel_.create(this);
  Panel_ToolBar = panel_.Panel_ToolBar;
  ToolBar1 = panel_.ToolBar1;
  framework::DescreveEditor(*this, {QStringLiteral("Grava e insere um novo registro"),
                                     QStringLiteral("Grava e fecha a tela"), QStringLiteral("Fechar a tela")});
  SetKeyPreview(true);
}

TF_DetailGrid2::~TF_DetailGrid2() = default;

void TF_DetailGrid2::resizeEvent(QResizeEvent* e) {
  korva::ui::Form::resizeEvent(e);
  panel_.fit(e->size().width());
}

void TF_DetailGrid2::FormCreate(QObject* Sender) {
  korva::ui::Form::FormCreate(Sender);
  // Empty handlers let the callbacks be called without a test. Callers must assign theirs after
  // the form is created, or these replace them.
  OnCommit = [](int) {};
  OnCancel = [] {};
  SavedObjects.Restore(*this);
}

void TF_DetailGrid2::FormShow(QObject* Sender) {
  korva::ui::Form::FormShow(Sender);
  try {
    // Focus goes only to a field that can take it, and a failure here is swallowed so that the
    // window still opens.
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible() &&
        FirstTabField->focusPolicy() != Qt::NoFocus)
      SetActiveControl(FirstTabField);
  } catch (...) {
  }
}

void TF_DetailGrid2::FormActivate(QObject* Sender) {
  korva::ui::Form::FormActivate(Sender);
  // AlteraRegistro sets this flag when the user may not update. It is cleared after the first
  // activation, so coming back to the window does not enter the read-only look again.
  if (!SaveObjectsNow) return;
  SavedObjects.Enter(*this, B_Sair, Sair1);
  SaveObjectsNow = false;
}

void TF_DetailGrid2::LeDireitos() {
  framework::AplicaDireitos(*this, framework::LeDireitos());
}

void TF_DetailGrid2::NovoRegistro(korva::db::Query* MTable) {
  LeDireitos();
  if (NO_Insert) framework::RecusaDireito(QStringLiteral("Usuário sem permissão para incluir registros!"));
  // The form may have been left read-only by an earlier AlteraRegistro, so its controls and both
  // flags are reset before the insert.
  SavedObjects.Restore(*this);
  SaveObjectsNow = false;
  somenteLeitura_ = false;
  MainTable = MTable;
  Novo();
  ShowModal();
  // A record still being edited after the window closes is cancelled, so the caller gets its query
  // back out of edit mode.
  if (framework::EmEdicao(*MainTable)) MainTable->Cancel();
}

void TF_DetailGrid2::AlteraRegistro(korva::db::Query* MTable) {
  MainTable = MTable;
  LeDireitos();
  SavedObjects.PutShowBack(*this);
  SaveObjectsNow = NO_Update;
  somenteLeitura_ = NO_Update;
  // This object lives until the method returns, so it covers the edit, the modal window and the
  // final cancel.
  framework::UsoSomenteLeitura uso(*MainTable, NO_Update);
  Altera();
  ShowModal();
  if (framework::EmEdicao(*MainTable)) MainTable->Cancel();
}

// The right is checked before the question: a user who may not delete is not asked.
void TF_DetailGrid2::ExcluiRegistro(korva::db::Query* MTable) {
  LeDireitos();
  if (NO_Delete) framework::RecusaDireito(QStringLiteral("Usuário sem permissão para excluir registros!"));
  if (korva::ui::MessageDlg(QStringLiteral("Deseja excluir registro?"), korva::ui::MsgType::Confirmation,
                            korva::ui::mbYesNo) != korva::ui::mrYes)
    return;
  MainTable = MTable;
  framework::ExcluiRegistroAtual(*MainTable, OnCommit);
}

void TF_DetailGrid2::ConsultaRegistro(korva::db::Query* MTable) {
  MainTable = MTable;
  B_Grava->setEnabled(false);
  B_Novo->setEnabled(false);
  Grava1->setEnabled(false);
  Novo1->setEnabled(false);
  // Runs on every way out, an exception from ShowModal included, so the form can be used for
  // editing next time.
  auto back = qScopeGuard([this] {
    B_Grava->setEnabled(true);
    B_Novo->setEnabled(true);
    Grava1->setEnabled(true);
    Novo1->setEnabled(true);
  });
  ShowModal();
}

void TF_DetailGrid2::Novo() { MainTable->Insert(); }
void TF_DetailGrid2::Altera() { MainTable->Edit(); }
void TF_DetailGrid2::Cancela() { MainTable->CancelUpdates(); }

void TF_DetailGrid2::Grava() {
  // The exit handling comes first, so that what it does to the field being edited is done before
  // the record is saved.
  ExecutaOnExit();
  framework::GravaRegistro(*MainTable, OnCommit, somenteLeitura_);
}

void TF_DetailGrid2::ExecutaOnExit() { framework::ExecutaSaidaCampo(*this); }

void TF_DetailGrid2::B_NovoClick(QObject* Sender) {
  if (NO_Insert) framework::RecusaDireito(QStringLiteral("Usuário sem permissão para incluir registros!"));
  // The current record is saved before the next insert starts; OnShow then prepares the window
  // again without closing it.
  Grava();
  Novo();
  if (OnShow) OnShow(Sender);
}

void TF_DetailGrid2::B_GravaClick(QObject*) {
  Grava();
  Close();
}

void TF_DetailGrid2::B_SairClick(QObject*) { Close(); }
void TF_DetailGrid2::Novo1Click(QObject*) { B_Novo->Click(); }
void TF_DetailGrid2::Grava1Click(QObject*) { B_Grava->Click(); }
void TF_DetailGrid2::Sair1Click(QObject*) { B_Sair->Click(); }

void TF_DetailGrid2::FormClose(QObject* Sender, korva::ui::CloseAction& Action) {
  korva::ui::Form::FormClose(Sender, Action);
  // Without a table, or without the right to update, there is no question on closing.
  if (!MainTable || NO_Update) return;
  framework::PerguntaGravarAoFechar(*MainTable, QStringLiteral("Dados alterados. Deseja gravar o registro?"), Action,
                                    [this] { Grava(); }, [this] { Cancela(); });
}

void TF_DetailGrid2::FormKeyPress(QObject* Sender, QChar& Key) {
  korva::ui::Form::FormKeyPress(Sender, Key);
  framework::EnterMovesFocus(*this, Key, framework::KeepsMemos);
}
