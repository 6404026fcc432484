/*
 * Builds table listings from grid columns. Both CriaRelatorio overloads describe each column by
 * caption, field, width and alignment, then call framework::CriaListagem, which binds the dataset
 * and lets addListingColumns fill the bands. CriaListagem and LarguraColuna work on any
 * RelatorioPadrao frame, and TF_Listagem uses them too.
 */
#include "module/framework/U_Listagem5.h"

#include <QHeaderView>
#include <QTableView>

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Grids.h"

QPointer<TF_Listagem5> F_Listagem5;

using namespace korva::report;
using korva::db::FieldType;

namespace framework {

ListingResult CriaListagem(RelatorioPadrao& frame, Band& header, Band& detail, korva::db::Dataset* dataset,
                           const std::vector<ListingColumn>& columns) {
  // Assigned even when null, so a frame used before does not keep its earlier dataset after the
  // early return.
  frame.QuickRep1.DataSet = dataset;
  if (!dataset) return {};
  return addListingColumns(frame.QuickRep1, header, detail, dataset, columns, [&frame] {
    // The shift is relative: QRLabel5 goes from 330 to 658 and QRSysData2 from 650 to 978, and a
    // second run would move them again.
    for (Element* e : {static_cast<Element*>(frame.QRLabel5), static_cast<Element*>(frame.QRSysData1),
                       static_cast<Element*>(frame.QRLabel6), static_cast<Element*>(frame.QRSysData2)})
      e->Left += 328;
  });
}

// Takes the first positive width: the column's own, then the table's current one. Qt reports 0 for
// a hidden column, so that one gets the header's default size. A null view, or one that is not a
// QTableView, gives 64.
int LarguraColuna(const QAbstractItemView* view, int column, int ownWidth) {
  if (ownWidth > 0) return ownWidth;
  if (auto* table = qobject_cast<const QTableView*>(view)) {
    if (table->columnWidth(column) > 0) return table->columnWidth(column);
    return table->horizontalHeader()->defaultSectionSize();
  }
  return 64;
}

}  // namespace framework

namespace {

korva::db::Dataset* datasetOf(korva::db::DataSource* ds) { return ds ? ds->DataSet() : nullptr; }

korva::db::Field* fieldOf(korva::db::Dataset* ds, const QString& name) { return ds ? ds->FindField(name) : nullptr; }

QString captionOf(const korva::ui::GridColumn& c, korva::db::Field* f) {
  // An explicit title wins over the field's label; the bare field name is used only when the
  // dataset has no such field.
  if (!c.Title.isEmpty()) return c.Title;
  return f ? f->DisplayLabel() : c.FieldName;
}

}  // namespace

TF_Listagem5::TF_Listagem5(QObject* owner) : TF_Relatorio_Default5(owner) {
  setObjectName(QStringLiteral("F_Listagem5"));
  ColumnHeaderBand1 = QuickRep1.AddBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 17);
  DetailBand1 = QuickRep1.AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), 15);
}

void TF_Listagem5::CriaRelatorio(korva::ui::DbGrid& Grid) {
  korva::db::Dataset* ds = datasetOf(Grid.DataSource());
  std::vector<ListingColumn> columns;
  for (int i = 0; i < Grid.ColumnCount(); ++i) {
    const korva::ui::GridColumn& c = Grid.Column(i);
    korva::db::Field* f = fieldOf(ds, c.FieldName);
    const bool right = f && (f->DataType() == FieldType::Integer || f->DataType() == FieldType::Float);
    // Title and data share one alignment here, taken from the field type and not from the grid's
    // model; a column without a field goes left.
    const Alignment a = right ? Alignment::Right : Alignment::Left;
    columns.push_back({captionOf(c, f), c.FieldName, double(framework::LarguraColuna(&Grid, i, c.Width)), a, a});
  }
  Resultado = framework::CriaListagem(*this, *ColumnHeaderBand1, *DetailBand1, ds, columns);
}

void TF_Listagem5::CriaRelatorio(korva::ui::GridView& cxGridTV) {
  korva::db::Dataset* ds = datasetOf(cxGridTV.DataSource());
  // Decides whether hidden columns count: without bands they are listed as well.
  const bool banded = cxGridTV.BandCount() > 0;
  std::vector<ListingColumn> columns;
  for (int i = 0; i < cxGridTV.ColumnCount(); ++i) {
    const korva::ui::GridColumn& c = cxGridTV.Column(i);
    if (banded && !c.Visible) continue;
    korva::db::Field* f = fieldOf(ds, c.FieldName);
    bool right = false;
    if (f) {
      // Text, memo and date fields go right here along with the numbers, whereas the DbGrid
      // overload moves only Integer and Float.
      switch (f->DataType()) {
        case FieldType::String:
        case FieldType::Memo:
        case FieldType::Integer:
        case FieldType::Float:
        case FieldType::DateTime: right = true; break;
        default: break;
      }
    }
    const Alignment a = right ? Alignment::Right : Alignment::Left;
    columns.push_back({captionOf(c, f), c.FieldName, double(framework::LarguraColuna(cxGridTV.table(), i, c.Width)), a, a});
  }
  Resultado = framework::CriaListagem(*this, *ColumnHeaderBand1, *DetailBand1, ds, columns);
}
