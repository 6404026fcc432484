#pragma once
// TF_EntryGrid5: the base of every list window. A toolbar over the window's main dataset
// MainTable: rights read at show, buttons following the rights and whether the list has
// rows, the filter criteria kept between two uses of the filter dialog, a plain listing of
// the window's grid and re-sorting by a title click.
#include <QPointer>
#include <memory>

#include "module/framework/C_Global_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Language.h"

class TF_FiltroGlobal2;

namespace framework {

// The session user's denials (true when the right is denied).
struct Direitos {
  bool NO_Insert = false;
  bool NO_Update = false;
  bool NO_Delete = false;
};
// Reads the denials on a temporary query on "Data_Base"; errors reach the caller.
Direitos LeDireitos();

// Field names written into SQL: in double quotes, inner double quotes doubled.
QString NomeEntreAspas(const QString& FieldName);
// Title-click ordering of the bases: the lines from the last ORDER BY marker (not on the
// first line) on are replaced by the marker and an ascending ORDER BY on FieldName. The WHERE
// marker is appended first when whereIfMissing says it is missing. Returns without opening.
enum class MarcaWhere { SeTextoSemWhere, SeSemOrderBy };
void OrdenaPorCampo(korva::db::SqlLines& sql, const QString& FieldName, MarcaWhere regra,
                    const QString& sufixo = {});

// Where a marker comment ("/* Clausula ORDER BY */") stands on the outermost statement: its
// last occurrence outside parentheses (strings and other comments skipped), -1 when there is
// none. A filter or a title click wraps the list's statement in a sub-select, whose own markers
// are not the outer statement's.
int MarcaExterna(const QString& sql, const QString& marca);
// A text that is such a wrapper, "SELECT * FROM (" statement ")" ...: the span [inicio, fim)
// of the statement inside its parentheses.
bool SubconsultaEnvolvida(const QString& sql, int& inicio, int& fim);

// The query behind a grid's data source; nullptr when it is not a query.
korva::db::Query* QueryDoGrid(const korva::ui::DbGrid* grid);

// Rows that live only in the query's cache: cached updates through an update object whose
// three statements are comments, so applying executes nothing.
void SoNoCache(korva::db::Query& query, korva::db::UpdateSql& upd);

// The form description both list generations share: the toolbar (B_Localiza and the hidden
// B_Pesquisa_Principal only where the list has them) and the window's menu, whose items click
// their buttons. B_Novo has no handler in the bases: descendants bind their own.
template <class Lista>
void DescreveLista(Lista& f, const QString& dicaSair) {
  auto* bar = f.ToolBar1;
  f.B_Novo = BotaoBarra(bar, QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Cria um novo registro"));
  f.B_Altera = BotaoBarra(bar, QStringLiteral("B_Altera"), QStringLiteral("&Altera"),
                          QStringLiteral("Altera o registro corrente"));
  f.B_Exclui = BotaoBarra(bar, QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"),
                          QStringLiteral("Exclui o registro corrente"));
  QList<QWidget*> ordem{f.B_Novo, f.B_Altera, f.B_Exclui};
  if constexpr (requires { f.B_Localiza; }) {
    f.B_Localiza = BotaoBarra(bar, QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"),
                              QStringLiteral("Localiza um registro"));
    f.B_Pesquisa_Principal = BotaoBarra(bar, QStringLiteral("B_Pesquisa_Principal"), QStringLiteral("&Pesquisa"),
                                        QStringLiteral("Localiza um registro"));
    f.B_Pesquisa_Principal->setVisible(false);
    ordem << f.B_Localiza << f.B_Pesquisa_Principal;
    f.B_Localiza->OnClick = [&f](QObject* s) { f.B_LocalizaClick(s); };
  }
  f.B_Filtro = BotaoBarra(bar, QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"), QStringLiteral("Filtra os dados"));
  f.B_Print = BotaoBarra(bar, QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                         QStringLiteral("Imprime relatório de conferência"));
  f.B_Sair = BotaoBarra(bar, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), dicaSair);
  ordem << f.B_Filtro << f.B_Print << f.B_Sair;
  ArrangeToolBar(ordem);
  f.B_Altera->OnClick = [&f](QObject* s) { f.B_AlteraClick(s); };
  f.B_Exclui->OnClick = [&f](QObject* s) { f.B_ExcluiClick(s); };
  f.B_Filtro->OnClick = [&f](QObject* s) { f.B_FiltroClick(s); };
  f.B_Print->OnClick = [&f](QObject* s) { f.B_PrintClick(s); };
  f.B_Sair->OnClick = [&f](QObject* s) { f.B_SairClick(s); };

  auto* menu = f.PopupMenu1 = new korva::ui::PopupMenu(&f, QStringLiteral("PopupMenu1"));
  f.Novo1 = menu->AddItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
  f.Altera1 = menu->AddItem(QStringLiteral("Altera1"), QStringLiteral("&Altera"), QKeySequence(Qt::ALT | Qt::Key_Return));
  f.Exclui1 =
      menu->AddItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  f.Filtro1 = menu->AddItem(QStringLiteral("Filtro1"), QStringLiteral("&Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F));
  f.Imprime1 = menu->AddItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
  f.Sair1 = menu->AddItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::ALT | Qt::Key_F4));
  f.Novo1->OnClick = [&f](QObject* s) { f.Novo1Click(s); };
  f.Altera1->OnClick = [&f](QObject* s) { f.Altera1Click(s); };
  f.Exclui1->OnClick = [&f](QObject* s) { f.Exclui1Click(s); };
  f.Filtro1->OnClick = [&f](QObject* s) { f.Filtro1Click(s); };
  f.Imprime1->OnClick = [&f](QObject* s) { f.Imprime1Click(s); };
  f.Sair1->OnClick = [&f](QObject* s) { f.Sair1Click(s); };
  f.SetPopupMenu(menu);
}

// Copies the session user's denials into a window's NO_Insert, NO_Update and NO_Delete.
template <class Janela>
void AplicaDireitos(Janela& f, const Direitos& d) {
  f.NO_Insert = d.NO_Insert;
  f.NO_Update = d.NO_Update;
  f.NO_Delete = d.NO_Delete;
}

}  // namespace framework

class TF_EntryGrid5 : public korva::ui::Form {
  Q_OBJECT
public:
  explicit TF_EntryGrid5(QWidget* owner = nullptr);
  ~TF_EntryGrid5() override;

  korva::ui::Panel* Panel_ToolBar;
  korva::ui::ToolBar* ToolBar1;
  korva::ui::SpeedButton* B_Novo;
  korva::ui::SpeedButton* B_Altera;
  korva::ui::SpeedButton* B_Exclui;
  korva::ui::SpeedButton* B_Localiza;
  korva::ui::SpeedButton* B_Pesquisa_Principal;
  korva::ui::SpeedButton* B_Filtro;
  korva::ui::SpeedButton* B_Print;
  korva::ui::SpeedButton* B_Sair;
  korva::ui::PopupMenu* PopupMenu1;
  korva::ui::MenuItem* Novo1;
  korva::ui::MenuItem* Altera1;
  korva::ui::MenuItem* Exclui1;
  korva::ui::MenuItem* Filtro1;
  korva::ui::MenuItem* Imprime1;
  korva::ui::MenuItem* Sair1;

  korva::db::Query* MainTable;
  korva::db::DataSource* DS_MainTable;
  korva::db::UpdateSql* UPD_MainTable;
  korva::db::Query* Q_Criterio_Filtro2;
  korva::db::UpdateSql* Upd_Criterio;
  korva::ui::Translator* siLang_F_EntryGrid5;

  QPointer<TF_FiltroGlobal2> F_FiltroGlobal2;
  bool NO_Insert = false;
  bool NO_Update = false;
  bool NO_Delete = false;
  korva::ui::DbGrid* Grid = nullptr;
  korva::ui::GridView* cxGridTV = nullptr;
  korva::ui::GridView* cxGridBandTV = nullptr;

  void Ativa_Desativa_Botoes();
  // Bound by descendants to the title clicks of their data grids (Sender: the grid).
  void CliqueTitulo(QObject* Sender, korva::ui::GridColumn& Column);
  // For grid-suite views: orders by the focused column, as that column is sorted.
  void CliqueTituloCxGrid(korva::ui::GridView* pGrid, korva::ui::GridColumn& Column);

  virtual void B_AlteraClick(QObject* Sender);
  virtual void B_ExcluiClick(QObject* Sender);
  virtual void B_LocalizaClick(QObject* Sender);
  virtual void B_FiltroClick(QObject* Sender);
  virtual void B_PrintClick(QObject* Sender);
  virtual void B_SairClick(QObject* Sender);
  void Novo1Click(QObject* Sender);
  void Altera1Click(QObject* Sender);
  void Exclui1Click(QObject* Sender);
  void Filtro1Click(QObject* Sender);
  void Imprime1Click(QObject* Sender);
  void Sair1Click(QObject* Sender);
  virtual void MainTableAfterOpen(korva::db::Dataset& DataSet);
  virtual void MainTableAfterPost(korva::db::Dataset& DataSet);
  virtual void MainTableAfterDelete(korva::db::Dataset& DataSet);

protected:
  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void FormClose(QObject* Sender, korva::ui::CloseAction& Action) override;
  void FormDestroy(QObject* Sender) override;
  void FormKeyPress(QObject* Sender, QChar& Key) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  framework::ToolPanel panel_;
  framework::BorderSettings border_;
  std::unique_ptr<korva::db::Query> ownedMain_, ownedCriterio_;
  std::unique_ptr<korva::db::DataSource> ownedSource_;
  std::unique_ptr<korva::db::UpdateSql> ownedUpd_, ownedUpdCriterio_;
};

// Empties Destino (closed and opened again) and appends every row of Origem, field i into
// field i.
void CopiaRegistros(korva::db::Query*& Destino, korva::db::Dataset* Origem);
