/*
 * Runs a record editor from the caller's request to the end of the transaction. An entry method
 * such as AlteraRegistro stores the query in MainTable, reads the rights, puts the row in edit and
 * shows the window modally; the buttons then flush the focused field, save through GravaRegistro
 * and close or start another row. Without the update right, ReadOnlyWalk disables the controls
 * while UsoSomenteLeitura blocks the table's apply. The free functions in the framework namespace
 * hold the transaction, refusal and closing logic, and the form methods are mostly thin calls to
 * them. Refusals and failed saves travel as exceptions, which skip the steps after them.
 */
#include "module/framework/C_DetailGrid5.h"

#include <QResizeEvent>
#include <QScopeGuard>

#include "module/core/CampoAtual.h"
#include "module/core/U_KORVA.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/UpdateSql.h"
#include "platform/db/oracle/Lexer.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Kind.h"
#include "platform/ui/Util.h"

using korva::db::DataSetState;
using korva::ui::Texts;

namespace framework {

namespace {

void setEnabledOf(QObject* o, bool on) {
  if (auto* w = qobject_cast<QWidget*>(o))
    w->setEnabled(on);
  else if (auto* a = qobject_cast<QAction*>(o))
    a->setEnabled(on);
}

// An object that is neither widget nor action reads as disabled, and setEnabledOf leaves it alone.
bool enabledOf(QObject* o) {
  if (auto* w = qobject_cast<QWidget*>(o)) return w->isEnabled();
  if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
  return false;
}

bool canFocus(QWidget* w) { return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus; }

}  // namespace

void ReadOnlyWalk::Enter(korva::ui::Form& form, QObject* keepButton, QObject* keepItem) {
  // A second read-only use before anything restored: the states kept the first time are the
  // real ones; the present ones are the disabled states of that use.
  const bool keepSaved = !Entries.empty() || parked_;
  // On a repeated entry OnShow is normally null already, and parking that null would lose the real
  // handler. If PutShowBack has restored it or a new one was assigned, it is parked again.
  if (form.OnShow || !parked_) {
    ParkedShow = form.OnShow;
    parked_ = true;
  }
  // With the handler emptied, neither a later show nor the explicit call in B_NovoClick runs it
  // during a read-only use.
  form.OnShow = nullptr;
  for (QObject* o : form.Components()) {
    const QString cls = korva::ui::className(o);
    const bool button = cls == QLatin1String("TSpeedButton") && o != keepButton;
    const bool item = cls == QLatin1String("TMenuItem") && o != keepItem;
    const bool grid = cls == QLatin1String("TDBGrid");
    if (!button && !item && !grid) continue;
    auto* dbgrid = grid ? qobject_cast<korva::ui::DbGrid*>(o) : nullptr;
    if (grid && !dbgrid) continue;
    if (!keepSaved && static_cast<int>(Entries.size()) < Capacity)
      Entries.push_back(SavedObject{o, cls, grid ? dbgrid->ReadOnly() : enabledOf(o)});
    if (grid)
      dbgrid->SetReadOnly(true);
    else
      setEnabledOf(o, false);
  }
}

// Returns only the show handler. Entries and parked_ stay, so the next Enter still keeps the
// states saved the first time.
void ReadOnlyWalk::PutShowBack(korva::ui::Form& form) {
  if (!form.OnShow && parked_) form.OnShow = ParkedShow;
}

// Does nothing when no Enter came before, which lets NovoRegistro call it every time. Components
// destroyed in the meantime have a null pointer and are skipped.
void ReadOnlyWalk::Restore(korva::ui::Form& form) {
  if (parked_) form.OnShow = ParkedShow;
  for (const SavedObject& s : Entries) {
    if (!s.Component) continue;
    if (s.ClassName == QLatin1String("TSpeedButton") || s.ClassName == QLatin1String("TMenuItem"))
      setEnabledOf(s.Component, s.Saved);
    else if (s.ClassName == QLatin1String("TDBGrid"))
      if (auto* g = qobject_cast<korva::ui::DbGrid*>(s.Component.data())) g->SetReadOnly(s.Saved);
  }
  // Emptying both the list and the flag makes the next Enter record the current states afresh.
  Entries.clear();
  parked_ = false;
  ParkedShow = nullptr;
}

void RecusaDireito(const QString& texto) {
  korva::ui::MessageDlg(texto, korva::ui::MsgType::Error, korva::ui::mbOK);
  throw korva::Abort();
}

void RecusaAlteracao() { RecusaDireito(QStringLiteral("Usuário sem permissão para alterar registros!")); }

UsoSomenteLeitura::UsoSomenteLeitura(korva::db::Query& table, bool ativo) : table_(table), ativo_(ativo) {
  if (!ativo_) return;
  // Must be read before the editor touches the row: the destructor uses it to tell changes made
  // during this use from those the caller already had.
  pendentesAntes_ = table_.Active() && table_.UpdatesPending();
  anterior_ = table_.BeforeApplyUpdates;
  table_.BeforeApplyUpdates = [](korva::db::Dataset&) { RecusaAlteracao(); };
}

// The caller's handler goes back first, so the table is usable again even if the cleanup fails.
// The catch is needed because an exception leaving a destructor ends the program.
UsoSomenteLeitura::~UsoSomenteLeitura() {
  if (!ativo_) return;
  table_.BeforeApplyUpdates = anterior_;
  try {
    // CancelUpdates empties the whole cache. If the caller came in with two pending rows, nothing
    // is dropped, since those two would be lost as well.
    if (!pendentesAntes_ && table_.Active() && table_.UpdatesPending()) table_.CancelUpdates();
  } catch (...) {
    korva::ui::handleCurrentException();
  }
}

void GravaRegistro(korva::db::Query& table, const std::function<void(int)>& onCommit, bool readOnly) {
  // Refuses before a transaction is opened or the row is posted, so there is nothing to undo.
  if (readOnly) RecusaAlteracao();
  korva::db::Database& db = table.database();
  // A transaction the caller has already opened is joined, not nested, and it is still committed
  // or rolled back here.
  if (!db.InTransaction()) db.StartTransaction();
  try {
    table.Post();
    table.ApplyUpdates();
    // Runs before the commit, so an exception from the callback undoes the record together with
    // whatever the callback wrote in this transaction.
    if (onCommit) onCommit(0);
    // Asked again because the callback may have ended the transaction itself.
    if (db.InTransaction()) db.Commit();
  } catch (...) {
    if (db.InTransaction()) db.Rollback();
    table.Edit();
    throw;
  }
  // The cache lets go of the changes only after the commit. Done earlier, a rollback would leave
  // the edits neither in the database nor pending in the cache.
  table.CommitUpdates();
}

void ExcluiRegistroAtual(korva::db::Query& table, const std::function<void(int)>& onCommit) {
  korva::db::Database& db = table.database();
  if (!db.InTransaction()) db.StartTransaction();
  try {
    table.Delete();
    table.ApplyUpdates();
    // The argument tells the callback which operation ran: 1 for a delete, 0 for a save.
    if (onCommit) onCommit(1);
    if (db.InTransaction()) db.Commit();
  } catch (...) {
    if (db.InTransaction()) db.Rollback();
    table.CancelUpdates();
    throw;
  }
  table.CommitUpdates();
}

// The leading :: is needed: inside this namespace the plain name finds this function and hides the
// global one.
bool EmEdicao(const korva::db::Query& table) { return ::EmEdicao(&table); }

namespace {

// Whether the row's save would write the field: its update statement for the row's state
// names it. A statement that names no field (one that only lets the cache take the row)
// leaves every field counting.
std::function<bool(const korva::db::Field&)> gravado(const korva::db::Query& table) {
  const korva::db::UpdateSql* upd = table.UpdateObject();
  QStringList nomes;
  if (upd) {
    auto& u = const_cast<korva::db::UpdateSql&>(*upd);
    // Field names are compared with the statement's parameters, ignoring case. With SET NOME =
    // :NOME, a change to field Nome counts, while one to a field shown only for display does not.
    nomes = korva::db::oracle::parameterNames(
        (table.State() == korva::db::DataSetState::Insert ? u.InsertSQL() : u.ModifySQL()).Text());
  }
  if (nomes.isEmpty()) return [](const korva::db::Field&) { return true; };
  return [nomes](const korva::db::Field& f) { return nomes.contains(f.FieldName(), Qt::CaseInsensitive); };
}

}  // namespace

void PerguntaGravarAoFechar(korva::db::Query& table, const QString& pergunta, korva::ui::CloseAction& Action,
                            const std::function<void()>& grava, const std::function<void()>& cancela) {
  // Only a change the save would write asks: a text the window shows in the row (a
  // provisional description, a looked-up name) is none.
  if (!table.CachedUpdates() || !(table.UpdatesPending() || RegistroAlterado(&table, gravado(table)))) return;
  const int r = korva::ui::MessageDlg(pergunta, korva::ui::MsgType::Confirmation, korva::ui::mbYesNoCancel);
  if (r == korva::ui::mrYes) {
    try {
      grava();
    } catch (...) {
      // Set before the error is shown, so the window is already marked to stay open. The exception
      // ends here and does not break off the close.
      Action = korva::ui::caNone;
      korva::ui::handleCurrentException();
    }
  } else if (r == korva::ui::mrNo) {
    cancela();
  } else {
    Action = korva::ui::caNone;
  }
}

// Takes the focus away so that the control writes its text to the field, calls the exit handler by
// hand, then puts handler and focus back. The save methods need this because a toolbar click or
// shortcut may leave the typed text in the control.
void ExecutaSaidaCampo(korva::ui::Form& form) {
  // The exit handler may destroy the control. The raw pointer named control is therefore used in
  // restore only while this one is not null.
  QPointer<QWidget> active = form.ActiveControl();
  auto* edit = active ? dynamic_cast<korva::ui::DataControl*>(active.data()) : nullptr;
  auto* control = edit ? dynamic_cast<korva::ui::Control*>(active.data()) : nullptr;
  korva::ui::NotifyEvent onExit;
  if (control) {
    onExit = control->OnExit;
    // Emptied before the focus moves, or the handler would run once for the focus change and again
    // for the explicit call.
    control->OnExit = nullptr;
  }
  auto restore = [&] {
    if (control && active) control->OnExit = onExit;
    if (canFocus(active)) form.SetActiveControl(active);
  };
  try {
    form.SetActiveControl(nullptr);
    if (onExit) onExit(active.data());
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

}  // namespace framework

TF_DetailGrid5::TF_DetailGrid5(QWidget* owner) : korva::ui::Form(owner) {
  SetName(QStringLiteral("F_DetailGrid5"));
  resize(560, 380);
  panel_.create(this);
  Panel_ToolBar = panel_.Panel_ToolBar;
  ToolBar1 = panel_.ToolBar1;
  // Needs ToolBar1 to be set already, as the buttons are created on it.
  framework::DescreveEditor(*this, {QStringLiteral("Gravar e inserir um registro"),
                                     QStringLiteral("Gravar e fechar a tela"), QStringLiteral("Fechar a janela")});

  siLang_F_DetailGrid5 = new korva::ui::Translator(this, QStringLiteral("siLang_F_DetailGrid5"));
  auto* t = siLang_F_DetailGrid5;
  // Each button and its menu twin get the same texts, in the order Portuguese, Spanish, English.
  for (const char* n : {"B_Novo", "Novo1"})
    t->AddCaption(QString::fromLatin1(n), Texts{QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New")});
  for (const char* n : {"B_Grava", "Grava1"})
    t->AddCaption(QString::fromLatin1(n), Texts{QStringLiteral("&Grava"), QStringLiteral("&Grava"), QStringLiteral("&Grava")});
  for (const char* n : {"B_Sair", "Sair1"})
    t->AddCaption(QString::fromLatin1(n), Texts{QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")});
  t->AddCaption(QStringLiteral("Adiciona1"),
                Texts{QStringLiteral("&Adiciona"), QStringLiteral("&Añade"), QStringLiteral("&Adds")});
  t->AddCaption(QStringLiteral("Exclui1"),
                Texts{QStringLiteral("&Exclui"), QStringLiteral("&Borra"), QStringLiteral("&Delete")});
  t->AddString(QStringLiteral("IDS_0"), Texts{QStringLiteral("Deseja excluir registro?"),
                                               QStringLiteral("Desea borrar el registro?"),
                                               QStringLiteral("Do you delete record?")});
  t->AddString(QStringLiteral("IDS_1"), Texts{QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                                               QStringLiteral("Desea gravar el registro?"),
                                               QStringLiteral("Do you save record?")});
  border_.sizeable = false;
  border_.centred = true;
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  SetKeyPreview(true);
}

TF_DetailGrid5::~TF_DetailGrid5() = default;

void TF_DetailGrid5::showEvent(QShowEvent* e) {
  border_.apply(*this);
  korva::ui::Form::showEvent(e);
}

void TF_DetailGrid5::resizeEvent(QResizeEvent* e) {
  korva::ui::Form::resizeEvent(e);
  panel_.fit(e->size().width());
}

void TF_DetailGrid5::FormCreate(QObject* Sender) {
  korva::ui::Form::FormCreate(Sender);
  // Replaces whatever was assigned before creation, so a caller or descendant must set its
  // callbacks after this has run.
  OnCommit = [](int) {};
  OnCancel = [] {};
  // A field already chosen by a descendant wins over the control that happens to be active.
  if (!FirstTabField) FirstTabField = ActiveControl();
}

void TF_DetailGrid5::FormShow(QObject* Sender) {
  korva::ui::Form::FormShow(Sender);
  if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible())
    SetActiveControl(FirstTabField);
}

void TF_DetailGrid5::FormActivate(QObject* Sender) {
  korva::ui::Form::FormActivate(Sender);
  // A one-time request: AlteraRegistro raises it, the first activation carries it out, and later
  // activations leave the controls alone.
  if (!SaveObjectsNow) return;
  SavedObjects.Enter(*this, B_Sair, Sair1);
  SaveObjectsNow = false;
}

void TF_DetailGrid5::LeDireitos() {
  framework::AplicaDireitos(*this, framework::LeDireitos());
}

void TF_DetailGrid5::NovoRegistro(korva::db::Query* MTable) {
  MainTable = MTable;
  LeDireitos();
  if (NO_Insert) framework::RecusaDireito(QStringLiteral("Usuário sem permissão para incluir registros!"));
  // Undoes an earlier read-only use of the same window, which would otherwise leave the new record
  // with disabled buttons and no show handler.
  SavedObjects.Restore(*this);
  SaveObjectsNow = false;
  somenteLeitura_ = false;
  Novo();
  ShowModal();
  // A row still in edit after the window closes was not saved, so it is given up here and the
  // caller's list is not left in insert state.
  if (framework::EmEdicao(*MainTable)) MainTable->Cancel();
}

void TF_DetailGrid5::AlteraRegistro(korva::db::Query* MTable) {
  MainTable = MTable;
  LeDireitos();
  SavedObjects.PutShowBack(*this);
  SaveObjectsNow = NO_Update;
  somenteLeitura_ = NO_Update;
  // Created before Altera so that it sees the cache as the caller left it, and destroyed after the
  // Cancel below, when the row is no longer in edit.
  framework::UsoSomenteLeitura uso(*MainTable, NO_Update);
  Altera();
  ShowModal();
  if (framework::EmEdicao(*MainTable)) MainTable->Cancel();
}

// The right is checked before the question: a user who may not delete is not asked.
void TF_DetailGrid5::ExcluiRegistro(korva::db::Query* MTable, bool Pergunta, int Retorno) {
  // Without the question, the caller must pass the answer it already got. ExcluiRegistro(q, false,
  // mrYes) deletes; with another Retorno it returns before the rights are even read.
  if (!Pergunta && Retorno != korva::ui::mrYes) return;
  LeDireitos();
  if (NO_Delete) framework::RecusaDireito(QStringLiteral("Usuário sem permissão para excluir registros!"));
  if (Pergunta)
    Retorno = korva::ui::MessageDlg(siLang_F_DetailGrid5->String(QStringLiteral("IDS_0")),
                                    korva::ui::MsgType::Confirmation, korva::ui::mbYesNo);
  if (Retorno != korva::ui::mrYes) return;
  MainTable = MTable;
  framework::ExcluiRegistroAtual(*MainTable, OnCommit);
}

void TF_DetailGrid5::ConsultaRegistro(korva::db::Query* MTable) {
  MainTable = MTable;
  const bool grava = B_Grava->isEnabled(), novo = B_Novo->isEnabled();
  const bool grava1 = Grava1->isEnabled(), novo1 = Novo1->isEnabled();
  B_Grava->setEnabled(false);
  B_Novo->setEnabled(false);
  Grava1->setEnabled(false);
  Novo1->setEnabled(false);
  // The guard puts the four states back even when ShowModal throws. They are read beforehand
  // because a button may already have been disabled for another reason.
  auto back = qScopeGuard([&] {
    B_Grava->setEnabled(grava);
    B_Novo->setEnabled(novo);
    Grava1->setEnabled(grava1);
    Novo1->setEnabled(novo1);
  });
  ShowModal();
}

void TF_DetailGrid5::Novo() { MainTable->Insert(); }
void TF_DetailGrid5::Altera() { MainTable->Edit(); }
// Drops every cached update of the table, not just the current row.
void TF_DetailGrid5::Cancela() {
  MainTable->CancelUpdates();
}
void TF_DetailGrid5::Grava() { framework::GravaRegistro(*MainTable, OnCommit, somenteLeitura_); }
void TF_DetailGrid5::ExecutaOnExit() { framework::ExecutaSaidaCampo(*this); }

// The order matters: a refused or failed save throws before Novo, so the unsaved row is not
// replaced. OnShow is called by hand because the window is already visible and the new row needs
// the same preparation.
void TF_DetailGrid5::B_NovoClick(QObject* Sender) {
  if (NO_Insert) framework::RecusaDireito(QStringLiteral("Usuário sem permissão para incluir registros!"));
  ExecutaOnExit();
  Grava();
  Novo();
  if (OnShow) OnShow(Sender);
}

void TF_DetailGrid5::B_GravaClick(QObject*) {
  ExecutaOnExit();
  Grava();
  // Reached only after a successful save; on an exception the window stays open with the data.
  Close();
}

void TF_DetailGrid5::B_SairClick(QObject*) { Close(); }
void TF_DetailGrid5::Novo1Click(QObject*) { B_Novo->Click(); }
void TF_DetailGrid5::Grava1Click(QObject*) { B_Grava->Click(); }
void TF_DetailGrid5::Sair1Click(QObject*) { B_Sair->Click(); }

void TF_DetailGrid5::FormClose(QObject* Sender, korva::ui::CloseAction& Action) {
  korva::ui::Form::FormClose(Sender, Action);
  if (!MainTable || NO_Update) return;
  // Runs before the question so that a value still being typed reaches the record and counts as a
  // change.
  if (framework::EmEdicao(*MainTable)) ExecutaOnExit();
  framework::PerguntaGravarAoFechar(*MainTable, siLang_F_DetailGrid5->String(QStringLiteral("IDS_1")), Action,
                                    [this] { Grava(); }, [this] { Cancela(); });
}

void TF_DetailGrid5::FormKeyPress(QObject* Sender, QChar& Key) {
  korva::ui::Form::FormKeyPress(Sender, Key);
  framework::EnterMovesFocus(*this, Key, framework::KeepsMemos);
}

void TF_DetailGrid5::CliqueTitulo(QObject* Sender, korva::ui::GridColumn& Column) {
  korva::ui::HourglassGuard hourglass;
  // The cast gives null when Sender is not a data grid; without a query the click is ignored.
  korva::db::Query* query = framework::QueryDoGrid(qobject_cast<korva::ui::DbGrid*>(Sender));
  if (!query) return;
  framework::OrdenaPorCampo(query->SQL(), Column.FieldName, framework::MarcaWhere::SeSemOrderBy);
  query->Open();
}
