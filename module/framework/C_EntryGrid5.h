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

// The query behind a grid's data source; nullptr when it is not a query.
korva::db::Query* QueryDoGrid(const korva::ui::DbGrid* grid);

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
