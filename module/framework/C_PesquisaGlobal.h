#pragma once
// TF_PesquisaGlobal: the first lookup dialog. The caller writes the query itself (with the
// :WordSearch parameter when the search panel is wanted), sets ResultField and WordSearch,
// then calls Open.
#include <QRadioButton>
#include <QPointer>
#include <QVariant>
#include <QVector>

#include "module/framework/C_Global_Form5.h"
#include "platform/ui/Grids.h"

namespace korva::db {
class Query;
class DataSource;
}  // namespace korva::db

class TF_PesquisaGlobal : public TF_Global_Form5 {
  Q_OBJECT
public:
  explicit TF_PesquisaGlobal(QWidget* owner = nullptr);
  ~TF_PesquisaGlobal() override;

  korva::db::Query* Query;
  korva::db::DataSource* DataSource1;
  korva::ui::DbGrid* DBGrid1;

  korva::ui::Panel* Panel1;
  korva::ui::SpeedButton* B_Pesquisa;
  korva::ui::Label* Label1;
  korva::ui::Edit* Word_Search;
  QRadioButton* RadioButton1;  // content
  QRadioButton* RadioButton2;  // starts with
  QRadioButton* RadioButton3;  // ends with

  korva::ui::SpeedButton* B_OK;
  korva::ui::SpeedButton* B_Cancela;

  korva::ui::PopupMenu* PopupMenu1;
  korva::ui::MenuItem* Pesquisar1;
  korva::ui::MenuItem* OK1;
  korva::ui::MenuItem* Cancela1;
  korva::ui::PopupMenu* PopupMenu2;
  korva::ui::MenuItem* Pesquisar2;

  int ResultField = 1;
  bool WordSearch = false;
  QVector<QVariant> Results;

  QVariant Open();
  // Column Index (1-based) of the row chosen by the last Open.
  QVariant GetResults(int Index) const;

  void B_PesquisaClick(QObject* Sender);
  void B_OKClick(QObject* Sender);
  void B_CancelaClick(QObject* Sender);

protected:
  void FormShow(QObject* Sender) override;

private:
  void BindWordSearch(const QString& texto);
};

// Re-orders a grid over a query by the clicked column; repeated clicks on one column
// alternate between ascending and descending.
void OrdenaPorColuna(korva::ui::DbGrid* Grid, korva::ui::GridColumn& Column);

// Created at load by the library (defined with the entry points) and reused by every caller.
extern QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;
