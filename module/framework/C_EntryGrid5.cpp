/*
 * Gives list windows their common behaviour, with SQL helpers for rights, ordering and cached
 * rows. Showing the window opens an empty criteria cache, reads the user's denials and then opens
 * MainTable, whose events recompute which buttons and menu items are enabled. The denials must be
 * in place before that, because the AfterOpen handler already uses them. The filter dialog works
 * on a copy of the criteria, and a title click rewrites the ORDER BY lines of the grid's query
 * before opening it.
 */
#include "module/framework/C_EntryGrid5.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScopeGuard>

#include "module/core/U_KORVA.h"
#include "module/framework/C_FiltroGlobal2.h"
#include "module/framework/U_Listagem5.h"
#include "platform/db/oracle/Lexer.h"
#include "platform/ui/Util.h"

using korva::ui::SpeedButton;
using korva::ui::Texts;

namespace framework {

// NVL turns a null answer into 0, and a right counts as denied at exactly 1, so null or 0 leaves
// it granted. An exception from Open passes through before any flag reaches a window.
Direitos LeDireitos() {
  korva::db::Query q(QStringLiteral("Data_Base"));
  q.SQL().Add(QStringLiteral(
      "SELECT NVL(KORVA.pkg_korva.get_NO_INSERT,0) NO_INSERT, NVL(KORVA.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, "
      "NVL(KORVA.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL"));
  q.Open();
  Direitos d;
  d.NO_Insert = q.FieldByName(QStringLiteral("NO_INSERT")).AsInteger() == 1;
  d.NO_Update = q.FieldByName(QStringLiteral("NO_UPDATE")).AsInteger() == 1;
  d.NO_Delete = q.FieldByName(QStringLiteral("NO_DELETE")).AsInteger() == 1;
  return d;
}

// Oracle matches a quoted name with its exact case, so FieldName must be spelled as the column is
// exposed. Doubling keeps an inner quote from ending the name: A"B becomes "A""B".
QString NomeEntreAspas(const QString& FieldName) {
  QString n = FieldName;
  n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + n + QLatin1Char('"');
}

void OrdenaPorCampo(korva::db::SqlLines& sql, const QString& FieldName, MarcaWhere regra, const QString& sufixo) {
  const QString orderMarker = QStringLiteral("/* Clausula ORDER BY */");
  const QString whereMarker = QStringLiteral("/* Clausula WHERE */");
  // Looked up before the cut, since the rule asks about the text as it came in and the deletion
  // below takes lines away.
  const bool tinhaWhere = sql.Text().contains(whereMarker);
  int found = -1;
  for (int i = sql.Count() - 1; i >= 0; --i)
    if (sql[i].contains(orderMarker)) {
      found = i;
      break;
    }
  sql.BeginUpdate();
  if (found > 0)
    while (sql.Count() > found) sql.Delete(sql.Count() - 1);
  // SeTextoSemWhere goes by the WHERE marker anywhere in the incoming text, SeSemOrderBy by the
  // absence of an ORDER BY marker.
  const bool semWhere = regra == MarcaWhere::SeTextoSemWhere ? !tinhaWhere : found < 0;
  if (semWhere) sql.Add(whereMarker);
  sql.Add(orderMarker);
  sql.Add(QStringLiteral("ORDER BY ") + NomeEntreAspas(FieldName) + sufixo);
  sql.EndUpdate();
}

void SoNoCache(korva::db::Query& query, korva::db::UpdateSql& upd) {
  upd.InsertSQL().Add(QStringLiteral("/* inserido para permitir inserir */"));
  upd.ModifySQL().Add(QStringLiteral("/* inserido para permitir alterar */"));
  upd.DeleteSQL().Add(QStringLiteral("/* inserido para permitir excluir */"));
  query.SetCachedUpdates(true);
  query.SetUpdateObject(&upd);
}

// Depth is counted on tokens, so a parenthesis inside a string or comment does not change it. In
// SELECT * FROM (a M) X M, where M is the mark, the first is met at depth 1 and passed over, and
// the second sets the result. The scan runs to the end, so a later outer mark replaces an earlier
// one.
int MarcaExterna(const QString& sql, const QString& marca) {
  using korva::db::oracle::TokenKind;
  int nivel = 0;
  int achada = -1;
  for (const korva::db::oracle::Token& t : korva::db::oracle::tokenize(sql)) {
    if (t.isOp("(")) ++nivel;
    else if (t.isOp(")")) --nivel;
    else if (nivel == 0 && t.kind == TokenKind::BlockComment && t.text == marca) achada = t.pos;
  }
  return achada;
}

// For SELECT * FROM (abc) X the opening parenthesis is at 14, so inicio is 15 and fim is 18, the
// place of the matching close. A comment between the head's words gives false. So does a missing
// close, but inicio is already set by then, so the span counts only on true.
bool SubconsultaEnvolvida(const QString& sql, int& inicio, int& fim) {
  using korva::db::oracle::TokenKind;
  const std::vector<korva::db::oracle::Token> tokens = korva::db::oracle::tokenize(sql);
  // The wrapper's head, whitespace apart: SELECT * FROM (
  size_t i = 0;
  int passo = 0;
  for (; i < tokens.size() && passo < 4; ++i) {
    const korva::db::oracle::Token& t = tokens[i];
    if (t.kind == TokenKind::Whitespace) continue;
    const bool esperado = (passo == 0 && t.isWord("SELECT")) || (passo == 1 && t.isOp("*")) ||
                          (passo == 2 && t.isWord("FROM")) || (passo == 3 && t.isOp("("));
    if (!esperado) return false;
    ++passo;
  }
  if (passo < 4) return false;
  inicio = tokens[i - 1].pos + 1;
  int nivel = 1;
  for (; i < tokens.size(); ++i) {
    if (tokens[i].isOp("(")) ++nivel;
    else if (tokens[i].isOp(")") && --nivel == 0) {
      fim = tokens[i].pos;
      return true;
    }
  }
  return false;
}

korva::db::Query* QueryDoGrid(const korva::ui::DbGrid* grid) {
  if (!grid || !grid->DataSource()) return nullptr;
  return dynamic_cast<korva::db::Query*>(grid->DataSource()->DataSet());
}

}  // namespace framework

// Fields are matched by position up to the shorter field list, so both sides must have their
// columns in the same order. Destino is emptied even when Origem is null or closed. This relies on
// the reopened query returning no rows, as the criteria query does with where 1 = 0.
void CopiaRegistros(korva::db::Query*& Destino, korva::db::Dataset* Origem) {
  Destino->Close();
  Destino->Open();
  if (!Origem || !Origem->Active()) return;
  Origem->First();
  while (!Origem->Eof()) {
    Destino->Append();
    const int n = std::min(Destino->FieldCount(), Origem->FieldCount());
    for (int i = 0; i < n; ++i) Destino->FieldAt(i).SetAsVariant(Origem->FieldAt(i).AsVariant());
    Destino->Post();
    Origem->Next();
  }
}

TF_EntryGrid5::TF_EntryGrid5(QWidget* owner) : korva::ui::Form(owner) {
  SetName(QStringLiteral("F_EntryGrid5"));
  resize(640, 420);
  panel_.create(this);
  Panel_ToolBar = panel_.Panel_ToolBar;
  ToolBar1 = panel_.ToolBar1;
  framework::DescreveLista(*this, QStringLiteral("Fechar a janela"));

  ownedMain_ = std::make_unique<korva::db::Query>(QStringLiteral("Data_Base"));
  MainTable = ownedMain_.get();
  ownedUpd_ = std::make_unique<korva::db::UpdateSql>();
  UPD_MainTable = ownedUpd_.get();
  MainTable->SetCachedUpdates(true);
  MainTable->SetUpdateObject(UPD_MainTable);
  ownedSource_ = std::make_unique<korva::db::DataSource>(MainTable);
  DS_MainTable = ownedSource_.get();
  // The lambdas call virtual methods, so a descendant's override runs although the binding is made
  // here.
  MainTable->AfterOpen = [this](korva::db::Dataset& d) { MainTableAfterOpen(d); };
  MainTable->AfterPost = [this](korva::db::Dataset& d) { MainTableAfterPost(d); };
  MainTable->AfterDelete = [this](korva::db::Dataset& d) { MainTableAfterDelete(d); };

  ownedCriterio_ = std::make_unique<korva::db::Query>(QStringLiteral("Data_Base"));
  Q_Criterio_Filtro2 = ownedCriterio_.get();
  // Returns no row, yet defines the five criteria fields; the blank literals set how wide each
  // text may be.
  Q_Criterio_Filtro2->SQL().Assign({QStringLiteral("select '  ' conector,"),
                                    QStringLiteral("       '                              ' campo,"),
                                    QStringLiteral("       '               ' operador,"),
                                    QStringLiteral("       '                                        ' valor1,"),
                                    QStringLiteral("       '                                        ' valor2"),
                                    QStringLiteral("from dual"), QStringLiteral("where 1 = 0")});
  ownedUpdCriterio_ = std::make_unique<korva::db::UpdateSql>();
  Upd_Criterio = ownedUpdCriterio_.get();
  framework::SoNoCache(*Q_Criterio_Filtro2, *Upd_Criterio);

  siLang_F_EntryGrid5 = new korva::ui::Translator(this, QStringLiteral("siLang_F_EntryGrid5"));
  auto* t = siLang_F_EntryGrid5;
  t->AddCaption(QStringLiteral("B_Novo"), Texts{QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New")});
  t->AddCaption(QStringLiteral("B_Altera"),
                Texts{QStringLiteral("&Altera"), QStringLiteral("&Edita"), QStringLiteral("&Edit")});
  t->AddCaption(QStringLiteral("B_Exclui"),
                Texts{QStringLiteral("&Exclui"), QStringLiteral("&Borra"), QStringLiteral("&Delete")});
  t->AddCaption(QStringLiteral("B_Localiza"),
                Texts{QStringLiteral("&Localiza"), QStringLiteral("En&contra"), QStringLiteral("&Find")});
  t->AddCaption(QStringLiteral("B_Filtro"),
                Texts{QStringLiteral("&Filtro"), QStringLiteral("&Filtro"), QStringLiteral("&Filter")});
  t->AddCaption(QStringLiteral("B_Print"),
                Texts{QStringLiteral("&Imprime"), QStringLiteral("&Imprime"), QStringLiteral("&Print")});
  t->AddCaption(QStringLiteral("B_Sair"), Texts{QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")});
  t->AddCaption(QStringLiteral("Novo1"), Texts{QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New")});
  t->AddCaption(QStringLiteral("Altera1"),
                Texts{QStringLiteral("&Altera"), QStringLiteral("&Edita"), QStringLiteral("&Edit")});
  t->AddCaption(QStringLiteral("Exclui1"),
                Texts{QStringLiteral("&Exclui"), QStringLiteral("&Borra"), QStringLiteral("&Delete")});
  t->AddCaption(QStringLiteral("Filtro1"),
                Texts{QStringLiteral("&Filtro"), QStringLiteral("&Filtro"), QStringLiteral("&Filter")});
  t->AddCaption(QStringLiteral("Imprime1"),
                Texts{QStringLiteral("&Imprime"), QStringLiteral("&Imprime"), QStringLiteral("&Print")});
  t->AddCaption(QStringLiteral("Sair1"), Texts{QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit")});
  t->AddString(QStringLiteral("IDS_0"), Texts{QStringLiteral("Listagem "), QStringLiteral("Listado"), QStringLiteral("Report")});
  using korva::ui::MsgCaption;
  const struct {
    MsgCaption item;
    const char* pt;
    const char* es;
    const char* en;
  } captions[] = {
      {MsgCaption::Yes, "&Sim", "&Si", "&Yes"},
      {MsgCaption::No, "&Não", "&No", "&No"},
      {MsgCaption::OK, "OK", "OK", "OK"},
      {MsgCaption::Cancel, "Cancela", "Cancela", "Cancel"},
      {MsgCaption::Abort, "&Aborta", "", "&Abort"},
      {MsgCaption::Confirm, "Confirmação", "", "Confirm"},
      {MsgCaption::Error, "Erro", "Error", "Error"},
      {MsgCaption::Information, "Informação", "Informacíon", "Information"},
      {MsgCaption::Warning, "Advertência", "", "Warning"},
  };
  for (const auto& c : captions) {
    t->SetMessageCaption(korva::ui::Portuguese, c.item, QString::fromUtf8(c.pt));
    t->SetMessageCaption(korva::ui::Spanish, c.item, QString::fromUtf8(c.es));
    t->SetMessageCaption(korva::ui::English, c.item, QString::fromUtf8(c.en));
  }
  border_.sizeable = true;
  border_.centred = true;
}

// Left alone, the members would be destroyed in reverse order of declaration, the update objects
// first, while the queries still refer to them.
TF_EntryGrid5::~TF_EntryGrid5() {
  // The data source goes before its dataset, the datasets before their update objects.
  ownedSource_.reset();
  ownedMain_.reset();
  ownedCriterio_.reset();
}

void TF_EntryGrid5::showEvent(QShowEvent* e) {
  border_.apply(*this);
  korva::ui::Form::showEvent(e);
}

void TF_EntryGrid5::resizeEvent(QResizeEvent* e) {
  korva::ui::Form::resizeEvent(e);
  panel_.fit(e->size().width());
}

void TF_EntryGrid5::FormCreate(QObject* Sender) {
  korva::ui::Form::FormCreate(Sender);
  JanelaBrowseCriada = true;
}

// The criteria cache opened here is closed by FormClose, so criteria last for one showing of the
// window. The denials are read before MainTable opens because MainTableAfterOpen uses them through
// Ativa_Desativa_Botoes.
void TF_EntryGrid5::FormShow(QObject* Sender) {
  korva::ui::Form::FormShow(Sender);
  Q_Criterio_Filtro2->Open();
  QApplication::processEvents();
  framework::AplicaDireitos(*this, framework::LeDireitos());
  MainTable->Open();
  Ativa_Desativa_Botoes();
}

// A new record needs no current row, so B_Novo follows the denial alone, while deletion needs both
// a row and the right. isVisibleTo asks whether a button would show along with the window, so it
// also works before the window is on screen; a hidden button keeps its state. The menu items are
// set last, from the finished button states: with rows and NO_Delete set, B_Exclui and Exclui1 are
// both disabled.
void TF_EntryGrid5::Ativa_Desativa_Botoes() {
  B_Novo->setEnabled(!NO_Insert);
  const bool comRegistro = MainTable->Active() && !MainTable->IsEmpty();
  if (comRegistro) {
    if (B_Altera->isVisibleTo(this)) B_Altera->setEnabled(true);
    if (B_Print->isVisibleTo(this)) B_Print->setEnabled(true);
    if (B_Exclui->isVisibleTo(this)) B_Exclui->setEnabled(!NO_Delete);
  } else {
    for (SpeedButton* b : {B_Altera, B_Exclui, B_Print})
      if (b->isVisibleTo(this)) b->setEnabled(false);
  }
  Novo1->setEnabled(B_Novo->isEnabled());
  Altera1->setEnabled(B_Altera->isEnabled());
  Exclui1->setEnabled(B_Exclui->isEnabled());
  Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::B_AlteraClick(QObject*) {}
void TF_EntryGrid5::B_ExcluiClick(QObject*) {}
void TF_EntryGrid5::B_LocalizaClick(QObject*) { SetActiveControl(nullptr); }

// The dialog edits its own copy, so cancelling leaves the kept criteria as they were. The copy
// back must happen inside this scope, because the guard frees the dialog at its end, on an
// exception too.
void TF_EntryGrid5::B_FiltroClick(QObject*) {
  F_FiltroGlobal2 = korva::ui::Form::Create<TF_FiltroGlobal2>(this);
  TF_FiltroGlobal2* dialog = F_FiltroGlobal2;
  auto release = qScopeGuard([dialog] { dialog->Free(); });
  CopiaRegistros(dialog->Q_Criterio, Q_Criterio_Filtro2);
  dialog->Filtro(MainTable);
  if (dialog->OK) CopiaRegistros(Q_Criterio_Filtro2, dialog->Q_Criterio);
}

void TF_EntryGrid5::B_PrintClick(QObject*) {
  // If more than one grid is set, Grid wins over cxGridTV, and that over cxGridBandTV; with none,
  // nothing is printed.
  if (!Grid && !cxGridTV && !cxGridBandTV) return;
  auto listagem = std::make_unique<TF_Listagem5>();
  if (Grid)
    listagem->CriaRelatorio(*Grid);
  else if (cxGridTV)
    listagem->CriaRelatorio(*cxGridTV);
  else
    listagem->CriaRelatorio(*cxGridBandTV);
  listagem->QRLabel1->Caption = siLang_F_EntryGrid5->String(QStringLiteral("IDS_0")) + Caption();
  listagem->Preview();
}

void TF_EntryGrid5::B_SairClick(QObject*) { Close(); }
// The items go through the buttons, so a handler that a descendant binds to B_Novo serves the menu
// as well.
void TF_EntryGrid5::Novo1Click(QObject*) { B_Novo->Click(); }
void TF_EntryGrid5::Altera1Click(QObject*) { B_Altera->Click(); }
void TF_EntryGrid5::Exclui1Click(QObject*) { B_Exclui->Click(); }
void TF_EntryGrid5::Filtro1Click(QObject*) { B_Filtro->Click(); }
void TF_EntryGrid5::Imprime1Click(QObject*) { B_Print->Click(); }
void TF_EntryGrid5::Sair1Click(QObject*) { B_Sair->Click(); }

// These events can change whether the list has rows: deleting the last one disables B_Altera,
// B_Exclui and B_Print.
void TF_EntryGrid5::MainTableAfterOpen(korva::db::Dataset&) { Ativa_Desativa_Botoes(); }
void TF_EntryGrid5::MainTableAfterPost(korva::db::Dataset&) { Ativa_Desativa_Botoes(); }
void TF_EntryGrid5::MainTableAfterDelete(korva::db::Dataset&) { Ativa_Desativa_Botoes(); }

void TF_EntryGrid5::FormClose(QObject* Sender, korva::ui::CloseAction& Action) {
  korva::ui::Form::FormClose(Sender, Action);
  Q_Criterio_Filtro2->Close();
}

void TF_EntryGrid5::FormDestroy(QObject* Sender) {
  korva::ui::Form::FormDestroy(Sender);
  MainTable->Close();
}

void TF_EntryGrid5::FormKeyPress(QObject* Sender, QChar& Key) {
  korva::ui::Form::FormKeyPress(Sender, Key);
  framework::EnterMovesFocus(*this, Key, framework::KeepsMemos | framework::KeepsGridSites);
}

// OrdenaPorCampo changes only the text, so the new order shows once the query is opened. A sender
// that is not a DbGrid, or has no query behind it, changes nothing.
void TF_EntryGrid5::CliqueTitulo(QObject* Sender, korva::ui::GridColumn& Column) {
  korva::ui::HourglassGuard hourglass;
  korva::db::Query* query = framework::QueryDoGrid(qobject_cast<korva::ui::DbGrid*>(Sender));
  if (!query) return;
  framework::OrdenaPorCampo(query->SQL(), Column.FieldName, framework::MarcaWhere::SeTextoSemWhere);
  query->Open();
}

// The Column argument is not used: the view's focused column decides, and a negative index stops
// the call. Ascending gives ASC and anything else DESC, so QTD sorted descending ends in ORDER BY
// "QTD" DESC.
void TF_EntryGrid5::CliqueTituloCxGrid(korva::ui::GridView* pGrid, korva::ui::GridColumn&) {
  korva::ui::HourglassGuard hourglass;
  if (!pGrid || !pGrid->DataSource()) return;
  auto* query = dynamic_cast<korva::db::Query*>(pGrid->DataSource()->DataSet());
  const int focused = pGrid->FocusedColumn();
  if (!query || focused < 0) return;
  const korva::ui::GridColumn& c = pGrid->Column(focused);
  const QString direcao =
      SeEntao(c.SortOrder == korva::ui::GridColumn::Ascending, QStringLiteral("ASC"), QStringLiteral("DESC")).toString();
  framework::OrdenaPorCampo(query->SQL(), c.FieldName, framework::MarcaWhere::SeTextoSemWhere,
                            QLatin1Char(' ') + direcao);
  query->Open();
}
