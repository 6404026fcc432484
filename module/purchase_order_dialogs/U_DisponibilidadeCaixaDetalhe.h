#pragma once
// TF_DisponibilidadeCaixaDetalhe: a company's purchase budget for the first seven working days
// from a base date, one row per day (zeros for a day without a budget row). The payment terms
// page sets the company and the date, searches and shows it modally.
#include <QPointer>
#include <memory>

#include "module/framework/C_Consult_Form5.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

namespace korva::db {
class DataSource;
class Dataset;
}  // namespace korva::db

class TF_DisponibilidadeCaixaDetalhe : public TF_Consult_Form5 {
  Q_OBJECT
public:
  explicit TF_DisponibilidadeCaixaDetalhe(QWidget* owner = nullptr);
  ~TF_DisponibilidadeCaixaDetalhe() override;

  korva::ui::Label* Label1;
  korva::ui::DateEdit* cxDatalInicioVigencia;
  korva::ui::GridView* cxGrid1DBBandedTableView1;
  korva::db::Query* Q_AlcadaCompraDiaria;
  korva::db::DataSource* DS_AlcadaCompraDiaria;

  // The company whose budget is listed.
  double vCodigoEmpresa = 0;

  void B_LocalizaClick(QObject* Sender) override;
  void cxDatalInicioVigenciaPropertiesChange(QObject* Sender);

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  void Q_AlcadaCompraDiariaAfterOpen(korva::db::Dataset& DataSet);

  std::unique_ptr<korva::db::Query> alcada_;
  std::unique_ptr<korva::db::DataSource> fonte_;
};

extern QPointer<TF_DisponibilidadeCaixaDetalhe> F_DisponibilidadeCaixaDetalhe;
