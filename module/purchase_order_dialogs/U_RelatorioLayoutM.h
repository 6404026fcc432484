#pragma once
// The slaughter report of layout M ("Romaneio de Abate"): the lot's carcasses grouped by
// species with their arrobas, then per species the classification, typification and quality of
// the weighing range, the totals of the lot's price rows, the value per animal, the condemned
// carcasses and the lot's totals. The purchase-order window prints it over its own queries.
#include <memory>

namespace korva::db {
class Query;
}
namespace korva::report {
class Report;
}

// The window's queries the layout reads: Q_LayoutM drives the pages; the group header of the
// species totals (Q_TotalGeral) re-queries Q_Classificacao, Q_Tipificacao and Q_Qualidade for
// the lot, the species and the weighing range of Q_LayoutM.
struct ConsultasLayoutM {
  korva::db::Query* LayoutM;
  korva::db::Query* TotalGeral;
  korva::db::Query* TotalGeral_Classi;
  korva::db::Query* Animais_Detalhe;
  korva::db::Query* Condenados;
  korva::db::Query* Classificacao;
  korva::db::Query* Tipificacao;
  korva::db::Query* Qualidade;
};

// The layout (ppLayout_M) over the queries, which the caller opens before it is laid out.
std::unique_ptr<korva::report::Report> CriaLayoutM(const ConsultasLayoutM& q);
