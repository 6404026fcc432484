#pragma once
// TF_PesquisaGlobal5: the lookup dialog of the code fields. Open wraps the caller's SELECT,
// lists its rows and lets the user narrow them by column, operator and text; the value of
// one column of the chosen row goes back to the caller (Null on a cancel).
#include <QRadioButton>
#include <QPointer>
#include <QVariant>

#include "module/framework/C_Global_Form5.h"
#include "platform/ui/Grids.h"

namespace korva::db {
class Query;
class DataSource;
}  // namespace korva::db

// The dialog's mode: a plain list, or a list with the search panel.
enum pgStyle { pgSingle, pgWordSearch };

class TF_PesquisaGlobal5 : public TF_Global_Form5 {
  Q_OBJECT
public:
  explicit TF_PesquisaGlobal5(QWidget* owner = nullptr);
  ~TF_PesquisaGlobal5() override;

  korva::db::Query* Query;
  korva::db::DataSource* DataSource1;
  korva::ui::DbGrid* DBGrid1;

  korva::ui::Panel* Panel1;
  korva::ui::ComboBox* ComboBox1;  // field names
  korva::ui::ComboBox* ComboBox2;  // operators
  korva::ui::Edit* Word_Search;
  QRadioButton* RadioMaiuscula;
  QRadioButton* RadioMinuscula;
  QRadioButton* RadioIdentico;

  korva::ui::SpeedButton* B_OK;
  korva::ui::SpeedButton* B_Cancela;
  korva::ui::SpeedButton* B_Localiza;

  korva::ui::PopupMenu* PopupMenu1;
  korva::ui::MenuItem* Pesquisar1;
  korva::ui::MenuItem* OK1;
  korva::ui::MenuItem* Cancela1;
  korva::ui::PopupMenu* PopupMenu2;
  korva::ui::MenuItem* Localizar1;

  int ResultField = 0;
  bool WordSearch = false;

  QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                pgStyle Style, const QString& OrderField);
  // The comparison that follows the column expression; binds the value as a parameter.
  QString Predicado(const QString& operador, const QString& valor);
};

// Created at load by the library and reused by every caller.
extern QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;
