#pragma once
// TF_Listagem5: prints any grid of a browse window as a table on the listing frame.
// CriaRelatorio fills the empty column-header and detail bands from the grid's columns: a
// plain data grid and a grid view take every column (hidden ones too); a grid view with
// bands (the banded view) takes its visible columns only.
#include <QAbstractItemView>
#include <QPointer>

#include "module/framework/U_Relatorio_Default5.h"
#include "platform/report/Listing.h"

namespace korva::ui {
class DbGrid;
class GridView;
}

class TF_Listagem5 : public TF_Relatorio_Default5 {
  Q_OBJECT
public:
  explicit TF_Listagem5(QObject* owner = nullptr);

  korva::report::Band* ColumnHeaderBand1;
  korva::report::Band* DetailBand1;

  void CriaRelatorio(korva::ui::DbGrid& Grid);
  void CriaRelatorio(korva::ui::GridView& cxGridTV);

  // What the last CriaRelatorio placed and left out.
  korva::report::ListingResult Resultado;
};

namespace framework {
// Builds a listing from column descriptions on a frame with column-header and detail bands:
// turning to landscape moves "Emissão:", its date, "Página:" and its number 328 units right.
korva::report::ListingResult CriaListagem(RelatorioPadrao& frame, korva::report::Band& header,
                                          korva::report::Band& detail, korva::db::Dataset* dataset,
                                          const std::vector<korva::report::ListingColumn>& columns);
// The width a grid column has on screen (its own, else the view's).
int LarguraColuna(const QAbstractItemView* view, int column, int ownWidth);
}  // namespace framework

extern QPointer<TF_Listagem5> F_Listagem5;
