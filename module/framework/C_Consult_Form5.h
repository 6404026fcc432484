#pragma once
// TF_Consult_Form5: the consult window base. Adds the search, detail, print and chart
// buttons; b_detalhe, b_imprime and b_grafico have no handler here (descendants bind them).
#include <QAbstractItemView>

#include "module/framework/C_Form5.h"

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

  // Re-sorts a grid's query by a column's field, ascending: the lines from the last
  // "/* Clausula ORDER BY */" marker on are replaced (the WHERE marker is appended when
  // there was none), then the query is opened again.
  static void CliqueTitulo(korva::db::Query& Query, const QString& FieldName);
};
