#pragma once
// Listings laid out from a grid's columns: for each column a bold title in the column-header
// band and a data text under it in the detail band, side by side with 10 units between
// them (the first at 1). The first column that passes the right edge of a portrait page
// turns the page to landscape once; a column that still does not fit is left out.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/report/Report.h"

namespace korva::report {

struct ListingColumn {
  QString caption;
  QString fieldName;
  double width = 64;
  Alignment titleAlign = Alignment::Left;
  Alignment dataAlign = Alignment::Left;
};

struct ListingResult {
  QStringList placed;   // field names of the columns printed
  QStringList dropped;  // field names of the columns left out
  bool turnedLandscape = false;
};

// onLandscape runs once, right after the page turned (to move elements of other bands).
ListingResult addListingColumns(Report& report, Band& columnHeader, Band& detail, db::Dataset* dataset,
                                const std::vector<ListingColumn>& columns,
                                const std::function<void()>& onLandscape = {});

}  // namespace korva::report
