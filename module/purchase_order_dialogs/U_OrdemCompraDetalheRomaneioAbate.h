#pragma once
// TF_OrdemCompraDetalheRomaneioAbate: the slaughter report of layout N ("Romaneio Abate") of one
// slaughter lot: a line per slaughtered animal with its weight, sex, age, typification, quality,
// class, occurrence, destination and chamber, then the lot's slaughter summary by species, its
// farm, scale and carcass weights with yields and loss, its prices grouped by unit price with
// Funrural and Fundesa (for companies that group them so), and the occurrences that discount
// kilos.
//
// The order detail window creates it, calls visualizarRomaneio with the lot and releases it.
#include <memory>
#include <vector>

#include "module/framework/C_Print_Form5.h"

namespace korva::db {
class Query;
}
namespace korva::report {
class Report;
}

class TF_OrdemCompraDetalheRomaneioAbate : public TF_Print_Form5 {
  Q_OBJECT
public:
  explicit TF_OrdemCompraDetalheRomaneioAbate(QWidget* owner = nullptr);
  ~TF_OrdemCompraDetalheRomaneioAbate() override;

  korva::db::Query* QRelatorio;
  korva::db::Query* Q_ResumoAbate;
  korva::db::Query* Q_Negociacao;
  korva::db::Query* Q_Ocorrencias;
  korva::report::Report* ppRelatorio;

  // Opens the four queries for the lot and previews the report in a new preview window,
  // released afterwards (also on failure).
  void visualizarRomaneio(double id_lote_abate);
  // Opens the four queries for the lot.
  void abreConsultas(double id_lote_abate);

private:
  void descreveRelatorio();

  std::vector<std::unique_ptr<korva::db::Query>> consultas_;
  std::unique_ptr<korva::report::Report> relatorio_;
};
