/*
 * Lays a band report out into pages of drawing operations. Report::Generate prepares an empty
 * Document and hands it to a Generator, which moves one vertical cursor, y_, down the page while
 * elements append their operations to the last page. body() prints a report's own bands, rows()
 * walks its dataset and opens and closes groups, and printBand() breaks pages and calls body()
 * again for sub-reports, which therefore share the cursor and the pages. Text is measured at 96
 * units per inch, so page breaks do not depend on the screen or printer.
 */
#include "platform/report/Report.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <map>

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"

namespace korva::report {

namespace {

// Text is measured at the design resolution, whatever the screen is.
const QPaintDevice* designDevice() {
  // One pixel is enough, since only the resolution is used. 96 / 0.0254 + 0.5 truncates to 3780
  // dots per metre, which is 96 per inch.
  static QImage* img = [] {
    auto* i = new QImage(1, 1, QImage::Format_ARGB32);
    const int dpm = static_cast<int>(kUnitsPerInch / 0.0254 + 0.5);
    i->setDotsPerMeterX(dpm);
    i->setDotsPerMeterY(dpm);
    return i;
  }();
  return img;
}

// Gives the horizontal flag only; callers add the vertical one.
int alignFlags(Alignment a) {
  switch (a) {
    case Alignment::Right: return Qt::AlignRight;
    case Alignment::Center: return Qt::AlignHCenter;
    case Alignment::Left: break;
  }
  return Qt::AlignLeft;
}

QDateTime nowToSecond() {
  QDateTime d = QDateTime::currentDateTime();
  return d.addMSecs(-d.time().msec());
}

}  // namespace

// ---- the layout pass

class Generator {
public:
  // Margins and footer height are read once, so a band handler that changes them during the layout
  // does not move these limits. On A4 portrait with 10 mm margins bottom_ is about 1084; a 30-unit
  // footer ends the body at about 1054.
  Generator(Report& main, Document& doc) : main_(main), doc_(doc) {
    const QSizeF page = main.PageSizeUnits();
    top_ = mmToUnits(main.MarginTop);
    left_ = mmToUnits(main.MarginLeft);
    bottom_ = page.height() - mmToUnits(main.MarginBottom);
    Band* footer = main.FindBand(BandKind::PageFooter);
    footerHeight_ = footer && footer->Visible ? footer->Height : 0;
  }

  // newPage() closes only the page before it, so the last page needs its own finishPage().
  void run() {
    newPage();
    body(main_, 0, true);
    finishPage();
  }

  void addOp(DrawOp op) { doc_.pages.back().ops.push_back(std::move(op)); }

private:
  double bodyBottom() const { return bottom_ - footerHeight_; }

  // The old page's footer must print before the new page is added, because addOp() writes to the
  // last page. The page bands print with flows false: they cannot start a page themselves, which
  // would call this method again without end. bodyStart_ is taken last, so that page bands do not
  // count as body content.
  void newPage() {
    if (!doc_.pages.empty()) finishPage();
    doc_.pages.emplace_back();
    y_ = top_;
    pageOpen_ = true;
    if (Band* h = main_.FindBand(BandKind::PageHeader)) printBand(*h, 0, false);
    // On the first page the title comes before the column header (body() prints both).
    if (titleDone_)
      if (Band* c = main_.FindBand(BandKind::ColumnHeader)) printBand(*c, 0, false);
    bodyStart_ = y_;
  }

  // pageOpen_ is cleared first, so a second call for the same page prints no second footer.
  void finishPage() {
    if (!pageOpen_) return;
    pageOpen_ = false;
    if (Band* f = main_.FindBand(BandKind::PageFooter)) {
      // Jumps to the strip reserved for the footer, however far the body got; newPage() resets the
      // cursor afterwards.
      y_ = bottom_ - footerHeight_;
      printBand(*f, 0, false);
    }
  }

  // Prints a report's own bands: title, column header (sub-reports), groups, detail, summary.
  void body(Report& r, double x, bool isMain) {
    // The main report's BeforePrint already ran in Generate(). A sub-report's runs here, each time
    // its band prints, and before its dataset is looked at, so the handler can open or refill it.
    if (!isMain) {
      r.printDateTime_ = main_.printDateTime_;  // one print date for the whole document
      if (r.BeforePrint) r.BeforePrint(r);
    }
    if (Band* t = r.FindBand(BandKind::Title)) printBand(*t, x, true);
    if (isMain) {
      titleDone_ = true;
      if (Band* c = r.FindBand(BandKind::ColumnHeader)) printBand(*c, x, true);
    } else if (Band* c = r.FindBand(BandKind::ColumnHeader)) {
      printBand(*c, x, true);
    }

    Band* detail = r.FindBand(BandKind::Detail);
    db::Dataset* ds = r.DataSet;
    // Without a dataset the detail prints once. With a closed or empty one no detail or group band
    // prints, but title, column header and summary still do.
    if (!ds) {
      if (detail) printBand(*detail, x, true);
    } else if (ds->Active() && !ds->IsEmpty()) {
      // Rows move the dataset's cursor. Print handlers may throw, so the row and the controls are
      // restored on both ways out.
      const db::Bookmark mark = ds->GetBookmark();
      ds->DisableControls();
      try {
        rows(r, *ds, detail, x);
      } catch (...) {
        restore(*ds, mark);
        throw;
      }
      restore(*ds, mark);
    }
    if (Band* s = r.FindBand(BandKind::Summary)) printBand(*s, x, true);
  }

  // A handler may have closed or changed the dataset, so the bookmark is used only while it is
  // still valid. EnableControls runs regardless, to pair with DisableControls in body().
  static void restore(db::Dataset& ds, const db::Bookmark& mark) {
    if (ds.Active() && !mark.isNull() && ds.BookmarkValid(mark)) ds.GotoBookmark(mark);
    ds.EnableControls();
  }

  // An unknown field gives the same invalid key on every row, so that group never breaks by
  // itself.
  static QVariant groupKey(const Group& g, const db::Dataset& ds) {
    if (g.Expression) return g.Expression();
    if (db::Field* f = ds.FindField(g.FieldName)) return f->AsVariant();
    return {};
  }

  // Groups are ordered from outermost to innermost, and a change at one level restarts all levels
  // inside it. With two groups and keys (A,x), (A,y), (B,y): row 1 prints both headers and then
  // the inner footer; row 2 prints the inner header, then both footers; row 3 prints both headers
  // again, although y did not change, and both footers as the last row.
  void rows(Report& r, db::Dataset& ds, Band* detail, double x) {
    const auto& groups = r.Groups();
    const size_t n = groups.size();
    ds.First();
    bool first = true;
    while (!ds.Eof()) {
      std::vector<QVariant> keys(n);
      for (size_t i = 0; i < n; ++i) keys[i] = groupKey(*groups[i], ds);
      // Headers of the groups that start here (all of them on the first row).
      size_t from = n;
      if (first) from = 0;
      else
        for (size_t i = 0; i < n; ++i)
          if (keys[i] != lastKeys_[&r][i]) { from = i; break; }
      for (size_t i = from; i < n; ++i) {
        // Only the outermost group starting on this row can force a page through NewPage;
        // otherwise nested groups would each open one. KeepTogether needs something already in the
        // body, since moving a group that starts at the top gains no room.
        if (groups[i]->NewPage && !first && i == from) newPage();
        else if (groups[i]->KeepTogether && y_ > bodyStart() && y_ + groupHeight(r, ds, detail, i) > bodyBottom())
          newPage();
        if (groups[i]->Header) printBand(*groups[i]->Header, x, true);
      }
      lastKeys_[&r] = keys;
      first = false;
      if (detail) printBand(*detail, x, true);

      // Footers of the groups that end on this row, innermost first, read on this row.
      const int row = ds.CurrentRow();
      size_t ends = n;
      // Rows count from 0: with 3 records, row 2 is the last and ends every group.
      if (row + 1 >= ds.RecordCount()) ends = 0;
      else {
        std::vector<QVariant> next(n);
        ds.WithRecord(row + 1, [&] {
          for (size_t i = 0; i < n; ++i) next[i] = groupKey(*groups[i], ds);
        });
        for (size_t i = 0; i < n; ++i)
          if (next[i] != keys[i]) { ends = i; break; }
      }
      // Counts down without going below zero in an unsigned index: with n = 2 and ends = 0 it
      // visits 1, then 0; with ends = n it visits none.
      for (size_t i = n; i-- > ends;)
        if (groups[i]->Footer) printBand(*groups[i]->Footer, x, true);
      ds.Next();
    }
  }

  // The height group g takes from the current row (its first) to its last: its header and
  // footer, the inner groups' bands and the detail rows, as the bands stand before their
  // print handlers run.
  double groupHeight(Report& r, db::Dataset& ds, Band* detail, size_t g) {
    const auto& groups = r.Groups();
    const size_t n = groups.size();
    // Reads a row's keys through WithRecord, so the height is found by looking ahead from the row
    // being printed.
    auto keysAt = [&](int row) {
      std::vector<QVariant> k(n);
      ds.WithRecord(row, [&] {
        for (size_t i = 0; i < n; ++i) k[i] = groupKey(*groups[i], ds);
      });
      return k;
    };
    // The outermost level whose key differs between two rows (n: none).
    auto firstChange = [n](const std::vector<QVariant>& a, const std::vector<QVariant>& b) {
      for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return i;
      return n;
    };
    auto bandHeight = [this](Band* b) { return b && b->Visible ? stretchedHeight(*b) : 0.0; };
    const int count = ds.RecordCount();
    int row = ds.CurrentRow();
    std::vector<QVariant> keys = keysAt(row);
    size_t from = g;  // the levels whose headers print on this row
    double h = 0;
    for (;;) {
      const bool last = row + 1 >= count;
      const std::vector<QVariant> next = last ? std::vector<QVariant>() : keysAt(row + 1);
      const size_t ends = last ? 0 : firstChange(keys, next);  // the levels whose footers print
      // Wrapped data texts are measured from their current record, so each row's heights are taken
      // with that row in place.
      ds.WithRecord(row, [&] {
        for (size_t i = from; i < n; ++i) h += bandHeight(groups[i]->Header);
        h += bandHeight(detail);
        // Footers of groups outside g are left out, even when they end on the same row.
        for (size_t i = std::max(ends, g); i < n; ++i) h += bandHeight(groups[i]->Footer);
      });
      // A change at level g or further out ends the group. A deeper change only starts inner
      // groups, whose headers count from the next row.
      if (ends <= g) return h;
      ++row;
      from = ends;
      keys = next;
    }
  }

  // neededHeight() includes the element's Top: a 20-unit band with a text at 5 that wraps to 40
  // units becomes 45. The band never gets lower than its designed Height.
  double stretchedHeight(Band& b) {
    double h = b.Height;
    if (!b.Stretch) return h;
    for (const auto& e : b.Elements())
      if (e->Visible) h = std::max(h, e->neededHeight());
    return h;
  }

  // BeforePrint runs before measuring, because it may change texts, visibility or height. flows is
  // false for page bands, which print where the cursor stands without a page break.
  void printBand(Band& b, double x, bool flows) {
    bool print = b.Visible;
    if (print && b.BeforePrint) b.BeforePrint(b, print);
    if (!print || !b.Visible) return;
    const double h = stretchedHeight(b);
    if (flows) {
      const bool pageHasBody = y_ > bodyStart();
      // With the body ending at 1054, a 20-unit band at 1040 moves to the next page. On a page
      // still without body content it prints anyway, so a band taller than the page cannot cause
      // endless breaks.
      if ((b.ForceNewPage && pageHasBody) || (y_ + h > bodyBottom() && pageHasBody)) newPage();
    }
    // Taken after the possible page break, which moves the cursor.
    const double bandTop = y_;
    for (const auto& e : b.Elements())
      if (e->Visible) e->layout(*this, left_ + x + e->Left, bandTop + e->Top, h);
    // Advanced before the sub-reports run, so they start below this band. They may turn pages, so
    // AfterPrint can run on a later page than the band itself.
    y_ += h;
    for (const auto& e : b.Elements())
      if (auto* sub = dynamic_cast<SubReport*>(e.get()); sub && sub->Visible)
        body(sub->report(), x + sub->Left, false);
    if (b.AfterPrint) b.AfterPrint(b);
  }

  // Where the body of the current page begins (below the page bands printed on it).
  double bodyStart() const { return bodyStart_; }

  Report& main_;
  Document& doc_;
  double top_, left_, bottom_, footerHeight_;
  // Measured from the top edge of the paper, not from the margin.
  double y_ = 0;
  bool pageOpen_ = false;
  bool titleDone_ = false;
  double bodyStart_ = 0;
  // Kept per report, because a sub-report's rows run in the middle of its parent's rows and must
  // not overwrite the parent's keys.
  std::map<const Report*, std::vector<QVariant>> lastKeys_;
};

// ---- elements

TextElement::TextElement(Band* band) : Element(band) {
  Font = QFont(QStringLiteral("DejaVu Sans"));
  Font.setPointSizeF(8);
}

void TextElement::layout(Generator& g, double x, double y, double) {
  DrawOp op;
  op.kind = DrawOp::Text;
  op.text = Text();
  op.font = Font;
  double w = Width;
  // AutoSize only widens the box, to the right of x; a wrapped text keeps its width and grows
  // downwards instead.
  if (AutoSize && !WordWrap) {
    QFontMetricsF fm(textFont(Font), const_cast<QPaintDevice*>(designDevice()));
    w = std::max(w, fm.horizontalAdvance(op.text) + 1);
  }
  double h = Height;
  // neededHeight() counts from the band's top, so Top is taken off to get the text's own height.
  if (WordWrap && ParentBand() && ParentBand()->Stretch) h = std::max(h, neededHeight() - Top);
  op.rect = QRectF(x, y, w, h);
  op.flags = alignFlags(Align) | (WordWrap ? (Qt::AlignTop | Qt::TextWordWrap) : Qt::AlignVCenter);
  op.color = FontColor;
  if (!Transparent) op.background = Color;
  g.addOp(std::move(op));
}

double TextElement::neededHeight() {
  if (!WordWrap) return Top + Height;
  QFontMetricsF fm(textFont(Font), const_cast<QPaintDevice*>(designDevice()));
  // The very tall rectangle lets the text wrap at Width without limiting its height. For Top 2,
  // Height 14 and 42 units of wrapped text the result is 44.
  const QRectF r = fm.boundingRect(QRectF(0, 0, Width, 1e6), alignFlags(Align) | Qt::TextWordWrap, Text());
  return Top + std::max(Height, r.height());
}

db::Field* DataText::field() const { return DataSet ? DataSet->FindField(DataField) : nullptr; }

QString DataText::Text() const {
  db::Field* f = field();
  if (!f || !f->DataSet()->Active() || f->IsNull()) return {};
  // Without a mask the field's own display text is used, except that a memo prints its content. A
  // mask applies only to numbers and dates; other types ignore it.
  if (DisplayFormat.isEmpty()) return f->DataType() == db::FieldType::Memo ? f->AsString() : f->DisplayText();
  switch (f->DataType()) {
    case db::FieldType::Float:
    case db::FieldType::Integer: return db::Field::formatFloat(DisplayFormat, f->AsFloat());
    case db::FieldType::DateTime: return db::Field::formatDateTime(DisplayFormat, f->AsDateTime());
    default: return f->AsString();
  }
}

static QString dateText(const SysData& s, const QDateTime& when) {
  QString mask = s.DisplayFormat;
  if (mask.isEmpty()) {
    // In these masks nn is minutes, since mm is months.
    mask = s.Data == SysData::Date ? QStringLiteral("dd/mm/yyyy")
           : s.Data == SysData::Time ? QStringLiteral("hh:nn:ss")
                                     : QStringLiteral("dd/mm/yyyy hh:nn:ss");
  }
  return db::Field::formatDateTime(mask, when);
}

QString SysData::Text() const {
  const Report* r = ParentBand() ? ParentBand()->ParentReport() : nullptr;
  // The report's stored time gives every date on the document the same value. The clock is used
  // only before a first layout.
  const QDateTime when = r && r->PrintDateTime().isValid() ? r->PrintDateTime() : nowToSecond();
  switch (Data) {
    case PageNumber: return Prefix + QStringLiteral("1");
    case PageCount: return Prefix + QStringLiteral("1");
    case PageNumberOfCount: return Prefix + QStringLiteral("1 de 1");
    default: return Prefix + dateText(*this, when);
  }
}

// Page fields store only the prefix and a field kind, because the page count is unknown until the
// layout ends. Dates are final already and go through the ordinary text layout.
void SysData::layout(Generator& g, double x, double y, double bandHeight) {
  if (Data == Date || Data == Time || Data == DateTime) {
    TextElement::layout(g, x, y, bandHeight);
    return;
  }
  DrawOp op;
  op.kind = DrawOp::Text;
  op.text = Prefix;
  op.font = Font;
  op.rect = QRectF(x, y, Width, Height);
  op.flags = alignFlags(Align) | Qt::AlignVCenter;
  op.color = FontColor;
  if (!Transparent) op.background = Color;
  op.pageField = Data == PageNumber ? DrawOp::PageNumber : Data == PageCount ? DrawOp::PageCount : DrawOp::PageNumberOfCount;
  g.addOp(std::move(op));
}

void Image::layout(Generator& g, double x, double y, double) {
  if (Picture.isNull()) return;
  DrawOp op;
  op.kind = DrawOp::Picture;
  QRectF r(x, y, Width, Height);
  if (!Stretch) {
    // Unstretched, one picture pixel is one unit, and what exceeds the rectangle is cut off at the
    // right and bottom.
    r.setSize(QSizeF(std::min(Width, double(Picture.width())), std::min(Height, double(Picture.height()))));
  } else if (KeepAspect && Picture.width() > 0 && Picture.height() > 0) {
    // The smaller ratio makes both sides fit: a 400 x 200 picture in a 100 x 100 box scales by
    // 0.25 to 100 x 50 and is moved down 25 to centre it.
    const double s = std::min(Width / Picture.width(), Height / Picture.height());
    const QSizeF sz(Picture.width() * s, Picture.height() * s);
    r = QRectF(QPointF(x + (Width - sz.width()) / 2, y + (Height - sz.height()) / 2), sz);
  }
  op.rect = r;
  op.image = Stretch ? Picture : Picture.copy(0, 0, int(r.width()), int(r.height()));
  g.addOp(std::move(op));
}

void Shape::layout(Generator& g, double x, double y, double) {
  DrawOp op;
  op.penWidth = PenWidth;
  op.color = PenColor;
  switch (ShapeKind) {
    case HorizontalLine:
      op.kind = DrawOp::Line;
      // The line runs through the middle of its box: with y 100 and Height 10 it is drawn at 105.
      op.rect = QRectF(QPointF(x, y + Height / 2), QPointF(x + Width, y + Height / 2));
      break;
    case VerticalLine:
      op.kind = DrawOp::Line;
      op.rect = QRectF(QPointF(x + Width / 2, y), QPointF(x + Width / 2, y + Height));
      break;
    case Rectangle:
      op.kind = DrawOp::Rect;
      op.rect = QRectF(x, y, Width, Height);
      break;
  }
  g.addOp(std::move(op));
}

// Page setup is copied once, here; later changes to the parent do not reach the sub-report. Top
// and bottom margins are not needed, as the main report controls paging.
SubReport::SubReport(Band* band) : Element(band), report_(std::make_unique<Report>()) {
  if (band && band->ParentReport()) {
    const Report& parent = *band->ParentReport();
    report_->PaperSize = parent.PaperSize;
    report_->Orientation = parent.Orientation;
    report_->MarginLeft = parent.MarginLeft;
    report_->MarginRight = parent.MarginRight;
  }
}

// Defined here because unique_ptr needs the complete Report type to destroy it, and the header
// only declares Report ahead of SubReport.
SubReport::~SubReport() = default;

// ---- bands

Band::Band(Report* report, BandKind kind, const QString& name, double height)
    : Kind(kind), Name(name), Height(height), report_(report) {}

// Destroys the element, so the caller's pointer is dead afterwards. An element of another band is
// ignored.
void Band::Remove(Element* e) {
  auto it = std::find_if(elements_.begin(), elements_.end(), [e](const auto& p) { return p.get() == e; });
  if (it != elements_.end()) elements_.erase(it);
}

Element* Band::FindElement(const QString& name) const {
  for (const auto& e : elements_)
    if (e->Name.compare(name, Qt::CaseInsensitive) == 0) return e.get();
  return nullptr;
}

// Hidden elements count as well.
double Band::ElementsRight() const {
  double r = 0;
  for (const auto& e : elements_) r = std::max(r, e->Right());
  return r;
}

double Band::Width() const { return report_ ? report_->PrintableWidth() : 0; }

// ---- report

Report::Report() = default;
Report::~Report() = default;

// Bands are held by pointer, so the returned address stays valid while more are added.
Band* Report::AddBand(BandKind kind, const QString& name, double height) {
  bands_.push_back(std::make_unique<Band>(this, kind, name, height));
  return bands_.back().get();
}

// The order of calls sets the nesting, the first group being outermost. The report owns the header
// and footer bands; the group only points to them, and a missing one stays null.
Group* Report::AddGroup(const QString& name, const QString& fieldName, double headerHeight, double footerHeight) {
  auto g = std::make_unique<Group>();
  g->Name = name;
  g->FieldName = fieldName;
  if (headerHeight > 0) g->Header = AddBand(BandKind::GroupHeader, name + QStringLiteral("Header"), headerHeight);
  if (footerHeight > 0) g->Footer = AddBand(BandKind::GroupFooter, name + QStringLiteral("Footer"), footerHeight);
  groups_.push_back(std::move(g));
  return groups_.back().get();
}

// The layout finds title, detail, summary and page bands through this, so a second band of such a
// kind does not print.
Band* Report::FindBand(BandKind kind) const {
  for (const auto& b : bands_)
    if (b->Kind == kind) return b.get();
  return nullptr;
}

Band* Report::FindBand(const QString& name) const {
  for (const auto& b : bands_)
    if (b->Name.compare(name, Qt::CaseInsensitive) == 0) return b.get();
  return nullptr;
}

Element* Report::FindElement(const QString& name) const {
  // Each band's own elements are tried before its sub-reports, and the first match wins.
  for (const auto& b : bands_) {
    if (Element* e = b->FindElement(name)) return e;
    for (const auto& e : b->Elements())
      if (auto* sub = dynamic_cast<SubReport*>(e.get()))
        if (Element* inner = sub->report().FindElement(name)) return inner;
  }
  return nullptr;
}

QSizeF Report::PageSizeUnits() const {
  QSizeF s = QPageSize(PaperSize).size(QPageSize::Inch) * kUnitsPerInch;
  if (Orientation == QPageLayout::Landscape) s.transpose();
  return s;
}

double Report::PrintableWidth() const {
  // A4 with 10 mm margins gives about 718 units in portrait and 1047 in landscape.
  return PageSizeUnits().width() - mmToUnits(MarginLeft) - mmToUnits(MarginRight);
}

// The print time is set first so BeforePrint can read it. Page setup is copied after that handler,
// which may still change it or open the dataset.
Document Report::Generate() {
  printDateTime_ = nowToSecond();
  if (BeforePrint) BeforePrint(*this);
  Document doc;
  doc.title = DocumentName.isEmpty() ? Name : DocumentName;
  doc.paperSize = PaperSize;
  doc.orientation = Orientation;
  doc.pageSize = PageSizeUnits();
  // Returns a document with no pages, for which printTo() starts no print job. A report without a
  // dataset does not count as empty.
  if (!PrintIfEmpty && DataSet && (!DataSet->Active() || DataSet->IsEmpty())) return doc;
  Generator g(*this, doc);
  g.run();
  return doc;
}

}  // namespace korva::report
