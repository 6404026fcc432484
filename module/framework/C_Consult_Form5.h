#pragma once
// TF_Consult_Form5: the consult window base. Adds the search, detail, print and chart
// buttons; b_detalhe, b_imprime and b_grafico have no handler here (descendants bind them).
#include "module/framework/C_Form5.h"
#include "platform/ui/Grids.h"

namespace korva::db {
class Query;
}

class TF_Consult_Form5 : public TF_Single_Form5 {
  Q_OBJECT
public:
  explicit TF_Consult_Form5(QWidget* owner = nullptr);

  korva::ui::SpeedButton* B_Localiza;
  korva::ui::SpeedButton* b_detalhe;
  korva::ui::SpeedButton* b_imprime;
  korva::ui::SpeedButton* b_grafico;

  // Clears the active control so an edit in progress writes its value; descendants bind
  // their own search and call this one first.
  virtual void B_LocalizaClick(QObject* Sender);

  // Bound by descendants to the title clicks of their data grids (Sender: the grid).
  // Re-sorts the grid's query by the column's field, ascending: the lines from the last
  // "/* Clausula ORDER BY */" marker on are replaced (the WHERE marker is appended when
  // there was none), then the query is opened again.
  void CliqueTitulo(QObject* Sender, korva::ui::GridColumn& Column);
  static void OrdenaConsulta(korva::db::Query& Query, const QString& FieldName);
};
