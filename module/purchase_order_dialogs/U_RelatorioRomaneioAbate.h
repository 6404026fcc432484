#pragma once
// The slaughter report of layout H: one line per carcass weighing of the lots (both sides with
// their sequences and weights, the total, species, typification and the weight class's range),
// the totals of both sides, a summary by species, classification and typification, and one by
// species. The purchase-order window previews it for a lot; the settlement e-mail writes it as a
// PDF for the chosen lots, summarised together. Only the title and the footer differ.
//
// Use over lots (the report opens its own queries on the database):
//
//   RelatorioRomaneioAbate r(QStringLiteral("Data_Base"), {lote1, lote2}, RomaneioAbateAcerto());
//   if (!r.Vazio()) korva::report::printToPdf(r.Report().Generate(), arquivo);
//
// The object owns the report and its queries: keep it alive while the report is shown.
#include <QList>
#include <QString>
#include <memory>

namespace korva::db {
class Query;
}
namespace korva::report {
class Report;
}

// What the two uses change.
struct VarianteRomaneioAbate {
  QString Titulo;
  QString Produto;      // the footer's product line; empty: none
  bool Emissao = true;  // the footer's print date and time ("dd/mm/yyyy hh:nn") and page
  bool ZeroSemLimite = false;  // a class without an upper bound (above 999.98) shows 0, else a dash
};
// "Romaneio de Abate", printed on and the page in the footer.
VarianteRomaneioAbate RomaneioAbateDetalhe();
// "Romaneo de Faena", the product line in the footer.
VarianteRomaneioAbate RomaneioAbateAcerto();

// The statements, over `lotes` lots bound as :ID_LOTE_ABATE, :ID_LOTE_ABATE_2 ... (see
// LotesRomaneioAbate): the carcass lines, numbered across the lots in weighing order, and the
// two summaries.
QString sqlRomaneioAbate(int lotes = 1);
QString sqlResumoRomaneioAbate(int lotes = 1);
QString sqlResumoRomaneioAbate2(int lotes = 1);
// Binds the lots to a statement above (as many as it was written for).
void LotesRomaneioAbate(korva::db::Query& q, const QList<double>& lotes);

class RelatorioRomaneioAbate {
public:
  // Over the lots: opens its own three queries on the named database.
  RelatorioRomaneioAbate(const QString& banco, const QList<double>& lotes, const VarianteRomaneioAbate& variante);
  // Over the caller's three queries (the statements above), opened by the caller before the
  // report is laid out; the report prints their rows as they stand then.
  RelatorioRomaneioAbate(korva::db::Query& carcacas, korva::db::Query& resumo, korva::db::Query& resumo2,
                         const VarianteRomaneioAbate& variante);
  ~RelatorioRomaneioAbate();
  RelatorioRomaneioAbate(const RelatorioRomaneioAbate&) = delete;
  RelatorioRomaneioAbate& operator=(const RelatorioRomaneioAbate&) = delete;

  // No carcass weighing to print.
  bool Vazio() const;
  // The layout (rbRelatorioRomaneioAbate), ready for TF_Preview::Execute or Generate.
  korva::report::Report& Report() { return *report_; }

private:
  void monta(const VarianteRomaneioAbate& v);

  std::unique_ptr<korva::db::Query> proprias_[3];
  korva::db::Query* carcacas_;
  korva::db::Query* resumo_;
  korva::db::Query* resumo2_;
  std::unique_ptr<korva::report::Report> report_;
};
