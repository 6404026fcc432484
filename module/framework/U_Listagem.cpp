/*
 * Turns the visible columns of a data grid into ListingColumn records and passes them to
 * framework::CriaListagem, which fills the two bands the constructor adds. Everything is written
 * to the object F_Listagem points to, even when the method is called on another instance.
 */
#include "module/framework/U_Listagem.h"

#include "module/framework/U_Listagem5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/ui/Grids.h"

QPointer<TF_Listagem> F_Listagem;

using namespace korva::report;

namespace {

// Vertical bits are ignored and right is tested before centre, so AlignRight | AlignVCenter gives
// Right; a model that returns nothing gives Left.
Alignment fromQt(const QVariant& v) {
  if (!v.isValid()) return Alignment::Left;
  const int a = v.toInt();
  if (a & Qt::AlignRight) return Alignment::Right;
  if (a & Qt::AlignHCenter) return Alignment::Center;
  return Alignment::Left;
}

}  // namespace

TF_Listagem::TF_Listagem(QObject* owner) : TF_Relatorio_Default(owner) {
  setObjectName(QStringLiteral("F_Listagem"));
  ColumnHeaderBand1 = QuickRep1.AddBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 17);
  DetailBand1 = QuickRep1.AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), 15);
}

void TF_Listagem::CriaRelatorio(korva::ui::DbGrid& Grid) {
  if (!F_Listagem) throw korva::Error(QStringLiteral("F_Listagem não foi criado."));
  TF_Listagem& target = *F_Listagem;
  // A grid without a data source leaves this null; the columns are still collected, but
  // CriaListagem then returns an empty result.
  korva::db::Dataset* ds = Grid.DataSource() ? Grid.DataSource()->DataSet() : nullptr;
  std::vector<ListingColumn> columns;
  auto* model = Grid.model();
  for (int i = 0; i < Grid.ColumnCount(); ++i) {
    const korva::ui::GridColumn& c = Grid.Column(i);
    if (!c.Visible) continue;
    korva::db::Field* f = ds ? ds->FindField(c.FieldName) : nullptr;
    QString caption = c.Title.isEmpty() ? (f ? f->DisplayLabel() : c.FieldName) : c.Title;
    const Alignment title = fromQt(model->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole));
    // The first row speaks for the whole column. With no rows the field type decides: numbers go
    // right, the rest left.
    const Alignment data =
        model->rowCount() > 0 ? fromQt(model->data(model->index(0, i), Qt::TextAlignmentRole))
                              : (f && (f->DataType() == korva::db::FieldType::Float || f->DataType() == korva::db::FieldType::Integer)
                                     ? Alignment::Right
                                     : Alignment::Left);
    columns.push_back({caption, c.FieldName, double(framework::LarguraColuna(&Grid, i, c.Width)), title, data});
  }
  target.Resultado = framework::CriaListagem(target, *target.ColumnHeaderBand1, *target.DetailBand1, ds, columns);
}
