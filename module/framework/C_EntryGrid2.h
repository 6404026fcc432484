#pragma once
// TF_EntryGrid2: the older browse window base. Rights read once at show (the buttons do not
// follow the rows), the older filter dialog applied to MainTableFiltro, and title clicks that
// toggle between ascending and descending order.
#include <QString>
#include <functional>

#include "module/framework/C_Global_Form5.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grids.h"

namespace framework {
// Puts values read from the database into the dataset's current row without writing them
// back: copia fills the row (put into edit), then it is posted, applied and committed while
// the update object's modify statement is one that changes nothing; the statement is put
// back in every case.
void GravaValoresLidos(korva::db::Query& tabela, const std::function<void()>& copia);
}  // namespace framework

class TF_EntryGrid2 : public korva::ui::Form {
  Q_OBJECT
public:
  explicit TF_EntryGrid2(QWidget* owner = nullptr);
  ~TF_EntryGrid2() override;

  korva::ui::Panel* Panel_ToolBar;
  korva::ui::ToolBar* ToolBar1;
  korva::ui::SpeedButton* B_Novo;
  korva::ui::SpeedButton* B_Altera;
  korva::ui::SpeedButton* B_Exclui;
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
  korva::ui::MenuItem* Permisses1;

  QString SQL_INICIAL_Filtro;
  QString ULTIMO_CRITERIO_Filtro;
  QString ULTIMO_ORDER_BY_Filtro;
  QString ULTIMA_CONDICAO_EXTRA;
  bool NO_Insert = false;
  bool NO_Update = false;
  bool NO_Delete = false;
  korva::db::Query* MainTableFiltro = nullptr;
  korva::ui::DbGrid* Grid = nullptr;
  korva::ui::GridView* cxGridTV = nullptr;
  korva::ui::GridView* cxGridBandTV = nullptr;
  korva::db::Query* MainTable = nullptr;

  void SetMaintableFiltro(korva::db::Query* Query) { MainTableFiltro = Query; }
  QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
  QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
  void AplicaFiltro(const QString& Condicao);
  void AtualizaValueFields(const QString& pChaveUnica);
  // Bound to the title clicks of the window's data grids (Sender: the grid).
  void OnCliqueTitulo(QObject* Sender, korva::ui::GridColumn& Column);

  virtual void B_FiltroClick(QObject* Sender);
  virtual void B_PrintClick(QObject* Sender);
  virtual void B_SairClick(QObject* Sender);
  virtual void B_AlteraClick(QObject* Sender);
  virtual void B_ExcluiClick(QObject* Sender);
  void Novo1Click(QObject* Sender);
  void Altera1Click(QObject* Sender);
  void Exclui1Click(QObject* Sender);
  void Filtro1Click(QObject* Sender);
  void Imprime1Click(QObject* Sender);
  void Sair1Click(QObject* Sender);

protected:
  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void FormDestroy(QObject* Sender) override;
  void FormKeyPress(QObject* Sender, QChar& Key) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  void Filtra(bool Oculto, const QString* Condicao);
  framework::ToolPanel panel_;
  bool shownOnce_ = false;
};
