/*
 * Places each column as a title and a data text sharing one left edge, and takes the pair out
 * again when it does not fit.
 */
#include "platform/report/Listing.h"

namespace korva::report {

namespace {

// A new element goes 10 units right of the rightmost one already in its band.
double nextLeft(const Band& band) { return band.Elements().empty() ? 1 : band.ElementsRight() + 10; }

}  // namespace

ListingResult addListingColumns(Report& report, Band& columnHeader, Band& detail, db::Dataset* dataset,
                                const std::vector<ListingColumn>& columns, const std::function<void()>& onLandscape) {
  ListingResult result;
  int n = 0;
  for (const ListingColumn& c : columns) {
    ++n;
    // Measured on what the header band still holds, so a dropped column leaves no gap: after a
    // 64-unit first column (1 to 65) the next starts at 75.
    const double left = nextLeft(columnHeader);
    auto* title = columnHeader.Add<Label>(QStringLiteral("QRLabelTitulo%1").arg(n));
    title->Caption = c.caption;
    title->Left = left;
    title->Width = c.width;
    title->Top = 0;
    title->Height = columnHeader.Height;
    title->Font.setBold(true);
    title->Transparent = true;
    title->AutoSize = false;
    title->Align = c.titleAlign;

    auto* data = detail.Add<DataText>(QStringLiteral("QRDBText%1").arg(n));
    data->DataSet = dataset;
    data->DataField = c.fieldName;
    data->Left = title->Left;
    data->Width = title->Width;
    data->Top = 0;
    data->Height = detail.Height;
    data->AutoSize = false;
    data->Align = c.dataAlign;

    if (data->Right() > detail.Width() && report.Orientation == QPageLayout::Portrait) {
      report.Orientation = QPageLayout::Landscape;
      result.turnedLandscape = true;
      if (onLandscape) onLandscape();
    }
    // Width() follows the report's orientation, so after a turn this test uses the landscape
    // width. Remove destroys both elements, and a later, narrower column can still fit.
    if (data->Right() > detail.Width()) {
      columnHeader.Remove(title);
      detail.Remove(data);
      result.dropped << c.fieldName;
      continue;
    }
    result.placed << c.fieldName;
  }
  return result;
}

}  // namespace korva::report
