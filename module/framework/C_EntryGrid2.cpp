/*
 * Drives a list window: it opens the main query on show, filters it, sorts it by a clicked title,
 * prints it and refreshes single rows. FormShow keeps the starting SQL in SQL_INICIAL_Filtro, and
 * both Filtra and AtualizaValueFields build their statements on that text, so it must run before
 * them. Filtra remembers the last criterion, order and extra condition for the next filter, while
 * a title click rewrites the present statement and records its column as the order. The menu
 * handlers only forward to the toolbar buttons.
 */
#include "module/framework/C_EntryGrid2.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScopeGuard>

#include "module/core/U_KORVA.h"
#include "module/framework/C_EntryGrid5.h"
#include "module/framework/C_FiltroGlobal.h"
#include "module/framework/U_Listagem.h"
#include "module/framework/U_Listagem5.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Util.h"


TF_EntryGrid2::TF_EntryGrid2(QWidget* owner) : korva::ui::Form(owner) {
  SetName(QStringLiteral("F_EntryGrid2"));
  resize(640, 420);
  panel_.create(this);
  Panel_ToolBar = panel_.Panel_ToolBar;
  ToolBar1 = panel_.ToolBar1;
  framework::DescreveLista(*this, QStringLiteral("Fechar a tela"));
  // Must follow DescreveLista, which has to have created PopupMenu1 by then.
  Permisses1 = PopupMenu1->AddItem(QStringLiteral("Permisses1"), QStringLiteral("Permissões"));
  SetKeyPreview(true);
}

TF_EntryGrid2::~TF_EntryGrid2() = default;

void TF_EntryGrid2::resizeEvent(QResizeEvent* e) {
  korva::ui::Form::resizeEvent(e);
  panel_.fit(e->size().width());
}

void TF_EntryGrid2::FormCreate(QObject* Sender) {
  korva::ui::Form::FormCreate(Sender);
  JanelaBrowseCriada = true;
}

void TF_EntryGrid2::FormShow(QObject* Sender) {
  korva::ui::Form::FormShow(Sender);
  // A descendant may name another query to filter; otherwise the main one is used.
  if (!MainTableFiltro) MainTableFiltro = MainTable;
  if (MainTableFiltro) SQL_INICIAL_Filtro = MainTableFiltro->SQL().Text();
  // Lets waiting events, such as painting, be handled before the rights are read and the query is
  // opened.
  QApplication::processEvents();
  framework::AplicaDireitos(*this, framework::LeDireitos());
  // Button states are set on the first show only, so later changes to them survive the window
  // being shown again.
  if (!shownOnce_) {
    shownOnce_ = true;
    B_Novo->setEnabled(!NO_Insert);
    // Without the update right the button stays usable and is only relabelled, since the record
    // may still be viewed.
    B_Altera->setText(NO_Update ? QStringLiteral("&Visualiza") : QStringLiteral("&Altera"));
    B_Exclui->setEnabled(!NO_Delete);
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
  }
  if (MainTable) MainTable->Open();
}

void TF_EntryGrid2::FormDestroy(QObject* Sender) {
  korva::ui::Form::FormDestroy(Sender);
  if (MainTable) MainTable->Close();
}

void TF_EntryGrid2::FormKeyPress(QObject* Sender, QChar& Key) {
  korva::ui::Form::FormKeyPress(Sender, Key);
  if (Key != QChar(13)) return;
  // Clearing the key swallows Enter, so it moves the focus without also reaching the control.
  Key = QChar();
  SelectNext(true);
}

void TF_EntryGrid2::B_FiltroClick(QObject*) { Filtra(false, nullptr); }

void TF_EntryGrid2::AplicaFiltro(const QString& Condicao) { Filtra(true, &Condicao); }

// Each filter starts from the initial SQL plus the remembered criterion, so filters replace one
// another and do not pile up. A null Condicao means the user's own filter, which reuses the last
// extra condition.
void TF_EntryGrid2::Filtra(bool Oculto, const QString* Condicao) {
  if (!MainTableFiltro) return;
  const QString mantido = MainTableFiltro->SQL().Text();
  F_FiltroGlobal = korva::ui::Form::Create<TF_FiltroGlobal>(this);
  TF_FiltroGlobal* dialog = F_FiltroGlobal;
  // Captures the local pointer, not F_FiltroGlobal, so the dialog created here is the one freed on
  // every way out.
  auto release = qScopeGuard([dialog] { dialog->Free(); });
  dialog->SQL_MAINTABLE = SQL_INICIAL_Filtro;
  dialog->MemoWhere->SetText(ULTIMO_CRITERIO_Filtro);
  dialog->CONDICAO_EXTRA = Condicao ? *Condicao : ULTIMA_CONDICAO_EXTRA;
  dialog->ListFieldOrderSelect->clear();
  if (!ULTIMO_ORDER_BY_Filtro.isEmpty())
    dialog->ListFieldOrderSelect->addItems(framework::LeTextoVirgulas(ULTIMO_ORDER_BY_Filtro));
  const QString novo = dialog->Filtro(MainTableFiltro, Oculto);
  // Only the first ParametersCount rows are in use. In each, column 0 is the value, 1 the
  // parameter name and 2 its type.
  const QVector<QVector<QVariant>> parametros = dialog->ParametersValues.mid(0, dialog->ParametersCount);
  const QString criterio = dialog->MemoWhere->Text();
  QStringList ordem;
  for (int i = 0; i < dialog->ListFieldOrderSelect->count(); ++i) ordem << dialog->ListFieldOrderSelect->item(i)->text();
  const QString extra = dialog->CONDICAO_EXTRA;
  // Compared exactly (a change of letter case is a change of the query), and with the values
  // bound to it: the same text with other values is another filter.
  bool mesmosValores = true;
  for (const auto& row : parametros) {
    const korva::db::Param* p = MainTableFiltro->FindParam(row.value(1).toString());
    // A parameter the present statement lacks counts as a difference. The same text with 10
    // changed to 20 also does, so the list is opened again.
    if (!p || p->Value() != row.value(0)) mesmosValores = false;
  }
  if (novo == mantido && mesmosValores) return;
  ULTIMO_CRITERIO_Filtro = criterio;
  ULTIMO_ORDER_BY_Filtro = framework::TextoVirgulas(ordem);
  // Only a condition passed through AplicaFiltro is remembered; a filter from the button leaves
  // the stored one as it was.
  if (Condicao) ULTIMA_CONDICAO_EXTRA = extra;
  korva::ui::HourglassGuard hourglass;
  // The text goes in first because the parameters are then looked up by name in the new statement.
  MainTableFiltro->SQL().Assign(QStringList{novo});
  for (const auto& row : parametros)
    if (korva::db::Param* p = MainTableFiltro->FindParam(row.value(1).toString())) {
      p->SetDataType(static_cast<korva::db::FieldType>(row.value(2).toInt()));
      p->SetValue(row.value(0));
    }
  MainTableFiltro->Open();
}

void TF_EntryGrid2::B_PrintClick(QObject*) {
  if (!Grid && !cxGridTV && !cxGridBandTV) return;
  const QString titulo = QStringLiteral("Listagem ") + Caption();
  if (Grid) {
    auto listagem = std::make_unique<TF_Listagem>();
    F_Listagem = listagem.get();
    listagem->CriaRelatorio(*Grid);
    listagem->QRLabel1->Caption = titulo;
    listagem->Preview();
    return;
  }
  auto listagem = std::make_unique<TF_Listagem5>();
  listagem->CriaRelatorio(cxGridTV ? *cxGridTV : *cxGridBandTV);
  listagem->QRLabel1->Caption = titulo;
  listagem->Preview();
}

void TF_EntryGrid2::B_SairClick(QObject*) { Close(); }
void TF_EntryGrid2::B_AlteraClick(QObject*) {}
void TF_EntryGrid2::B_ExcluiClick(QObject*) {}
void TF_EntryGrid2::Novo1Click(QObject*) { B_Novo->Click(); }
void TF_EntryGrid2::Altera1Click(QObject*) { B_Altera->Click(); }
void TF_EntryGrid2::Exclui1Click(QObject*) { B_Exclui->Click(); }
void TF_EntryGrid2::Filtro1Click(QObject*) { B_Filtro->Click(); }
void TF_EntryGrid2::Imprime1Click(QObject*) { B_Print->Click(); }
void TF_EntryGrid2::Sair1Click(QObject*) { B_Sair->Click(); }

void TF_EntryGrid2::OnCliqueTitulo(QObject* Sender, korva::ui::GridColumn& Column) {
  korva::db::Query* query = framework::QueryDoGrid(qobject_cast<korva::ui::DbGrid*>(Sender));
  if (!query) return;
  const QString nome = framework::NomeEntreAspas(Column.FieldName);
  QString texto = query->SQL().Text();
  // The comment in the SQL serves as the memory of the direction: the first click on a column
  // sorts ascending, the second finds that text and sorts descending, the third ascends again.
  const QString direcao =
      texto.contains(QStringLiteral("ORDER BY ") + nome + QStringLiteral(" ASC /* ORDER ASC */"))
          ? QStringLiteral(" DESC /* ORDER DESC */")
          : QStringLiteral(" ASC /* ORDER ASC */");
  // Only the outer statement's own marker: a filter's sub-select keeps the list's.
  const int marca = framework::MarcaExterna(texto, QStringLiteral("/* Clausula ORDER BY */"));
  // An existing marker is cut off with the order after it. A statement without one is wrapped
  // once, and since the marker is then added, the next click cuts instead of wrapping again.
  if (marca >= 0)
    texto = texto.left(marca);
  else
    texto = QStringLiteral("SELECT * FROM (") + texto + QStringLiteral(") X");
  if (!texto.endsWith(QLatin1Char('\n'))) texto += QLatin1Char('\n');
  texto += QStringLiteral("/* Clausula ORDER BY */\nORDER BY ") + nome + direcao;
  korva::ui::HourglassGuard hourglass;
  // Copied before the text changes, so that the filter's values can be given back to the rewritten
  // statement's parameters.
  const korva::db::Params kept = query->Params();
  query->SQL().SetText(texto);
  query->Params().AssignValues(kept);
  query->Open();
  if (query == MainTableFiltro) ULTIMO_ORDER_BY_Filtro = nome;
}

// Passes values already read from the database through the edit, post and apply cycle, so the
// cache takes them as settled without writing them to the real table.
void framework::GravaValoresLidos(korva::db::Query& tabela, const std::function<void()>& copia) {
  korva::db::UpdateSql* upd = tabela.UpdateObject();
  const QStringList modify = upd ? upd->ModifySQL().lines() : QStringList();
  // Restores the real update statement even if copia or the apply throws; otherwise later saves
  // would write nothing.
  auto back = qScopeGuard([&] {
    if (upd) upd->ModifySQL().Assign(modify);
  });
  // DUAL is Oracle's one-row table, and setting the column to itself changes no data.
  if (upd) upd->ModifySQL().Assign(QStringList{QStringLiteral("UPDATE DUAL SET DUMMY = DUMMY")});
  tabela.Edit();
  copia();
  tabela.Post();
  tabela.ApplyUpdates();
  tabela.CommitUpdates();
}

void TF_EntryGrid2::AtualizaValueFields(const QString& pChaveUnica) {
  korva::db::Field& chave = MainTable->FieldByName(pChaveUnica);
  korva::db::Query q(QStringLiteral("Data_Base"));
  // The key is named after the list's own field, in double quotes.
  q.SQL().Assign({QStringLiteral("SELECT * FROM ( ") + SQL_INICIAL_Filtro + QStringLiteral(" )"),
                  QStringLiteral(" WHERE ") + framework::NomeEntreAspas(chave.FieldName()) +
                      QStringLiteral(" = :pChaveUnica")});
  // The list's own parameters come first in the text and the key last. With two list parameters, 0
  // and 1 are copied from MainTable by position and 2 receives the key.
  for (int i = 0; i < q.ParamCount(); ++i) {
    korva::db::Param& p = q.Params()[i];
    if (p.Name().compare(QLatin1String("pChaveUnica"), Qt::CaseInsensitive) == 0) {
      p.SetDataType(chave.DataType());
      p.SetValue(chave.AsVariant());
    } else if (i < MainTable->ParamCount()) {
      p.SetDataType(MainTable->Params()[i].DataType());
      p.SetValue(MainTable->Params()[i].Value());
    }
  }
  q.Open();
  // The row no longer exists or does not match the initial SQL, so the list keeps what it shows.
  if (q.IsEmpty()) return;
  // Fields are copied by position, so MainTable must have the same column order as the initial
  // SQL.
  framework::GravaValoresLidos(*MainTable, [&] { MainTable->CopyFieldsByPosition(q); });
}
