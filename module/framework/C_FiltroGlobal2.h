#pragma once
// TF_FiltroGlobal2: the criteria filter of the browse windows. The user composes rows of
// connector, field, operator and values; on OK the part of the list query between the WHERE
// and ORDER BY markers is rewritten with one condition line per row, every value bound as a
// parameter of the field's kind, tested against the database and the list reopened.
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "module/framework/C_Global_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Grids.h"

namespace framework {

struct CriterioFiltro {
  QString Conector, Campo, Operador, Valor1, Valor2;
};

struct ParametroFiltro {
  QString Nome;
  korva::db::FieldType Tipo;
  QVariant Valor;
};

struct CondicaoFiltro {
  QStringList Linhas;  // one line per criterion
  std::vector<ParametroFiltro> Parametros;
};

// A value the criterion's field cannot take as typed: Data is true for a date.
struct ValorInvalido {
  bool Data;
};

// Builds the condition lines of the criteria; tipoDoCampo gives the type of a field of the
// list (FieldType::Unknown when it has none). Throws ValorInvalido.
CondicaoFiltro MontaCondicao(const std::vector<CriterioFiltro>& criterios,
                             const std::function<korva::db::FieldType(const QString&)>& tipoDoCampo);

}  // namespace framework

class TF_FiltroGlobal2 : public TF_Global_Form5 {
  Q_OBJECT
public:
  explicit TF_FiltroGlobal2(QWidget* owner = nullptr);
  ~TF_FiltroGlobal2() override;

  korva::db::Query* Q_Criterio;
  korva::db::UpdateSql* Upd_Criterio;
  korva::db::DataSource* DS_Criterio;
  korva::ui::DbGrid* DBCtrlGrid1;
  korva::ui::DbComboBox* DBComboBox3;  // CONECTOR
  korva::ui::DbComboBox* DBComboBox1;  // CAMPO
  korva::ui::DbComboBox* DBComboBox2;  // OPERADOR
  korva::ui::DbEdit* DBEdit1;          // VALOR1
  korva::ui::DbEdit* DBEdit2;          // VALOR2
  korva::ui::Panel* DBNavigator1;
  korva::ui::SpeedButton* NavInsert;
  korva::ui::SpeedButton* NavDelete;
  korva::ui::SpeedButton* B_OK;
  korva::ui::SpeedButton* B_Cancela;
  korva::db::Query* QryTeste;

  QVector<QVariant> ParametersValues;
  QString CampoDefault;
  bool OK = false;

  void Filtro(korva::db::Query* MTable);

  void B_OKClick(QObject* Sender);
  void B_CancelaClick(QObject* Sender);

private:
  void AjustaValores();
  std::unique_ptr<korva::db::Query> criterio_, teste_;
  std::unique_ptr<korva::db::UpdateSql> upd_;
  std::unique_ptr<korva::db::DataSource> source_;
};
