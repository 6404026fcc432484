#pragma once
// The band-report engine. A report is a page setup and bands (title, page header, column
// header, group headers and footers, detail over a dataset, summary, page footer) holding
// elements: labels, data texts, system data (page number, print date), computed texts,
// images, lines and frames, and sub-reports that print their own dataset below the band
// that holds them (re-queried per row by the band's before-print handler).
//
// Positions and sizes are design units: pixels at 96 per inch, as layouts are drawn. An A4
// portrait page is about 794 x 1123 units. Generate() lays the pages out once into a
// Document that any QPainter device can paint (preview, printer, PDF).
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/report/Document.h"

namespace korva::db {
class Dataset;
class Field;
}

namespace korva::report {

class Band;
class Generator;
class Report;

constexpr double kUnitsPerInch = 96.0;
inline double mmToUnits(double mm) { return mm * kUnitsPerInch / 25.4; }

enum class Alignment { Left, Right, Center };
enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

// ---- elements

class Element {
public:
  virtual ~Element() = default;
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  QString Name;
  double Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  int Tag = 0;

  double Right() const { return Left + Width; }
  Band* ParentBand() const { return band_; }

protected:
  explicit Element(Band* band) : band_(band) {}

private:
  friend class Band;
  friend class Generator;
  // Adds its drawing to the page at (x, y) of the band's top-left corner.
  virtual void layout(Generator& g, double x, double y, double bandHeight) = 0;
  // The height the element needs when its band stretches (its own height by default).
  virtual double neededHeight() { return Top + Height; }

  Band* band_;
};

// What every text element shares.
class TextElement : public Element {
public:
  QFont Font;
  Alignment Align = Alignment::Left;
  bool AutoSize = false;      // grows to its text's width
  bool WordWrap = false;      // breaks lines; a stretching band grows to fit them
  bool Transparent = true;
  QColor Color = Qt::white;   // background when not transparent
  QColor FontColor = Qt::black;

  // The text printed now (data texts read the dataset's current record).
  virtual QString Text() const = 0;

protected:
  explicit TextElement(Band* band);
  void layout(Generator& g, double x, double y, double bandHeight) override;
  double neededHeight() override;
};

class Label : public TextElement {
public:
  explicit Label(Band* band) : TextElement(band) {}
  QString Caption;
  QString Text() const override { return Caption; }
};

// A field of a dataset. DisplayFormat (a float or date mask) overrides the field's own;
// Null prints as nothing.
class DataText : public TextElement {
public:
  explicit DataText(Band* band) : TextElement(band) {}
  db::Dataset* DataSet = nullptr;
  QString DataField;
  QString DisplayFormat;
  QString Text() const override;
  db::Field* field() const;  // nullptr without dataset or field
};

// A text computed when it prints (totals, joined captions).
class CalcText : public TextElement {
public:
  explicit CalcText(Band* band) : TextElement(band) {}
  std::function<QString()> OnGetText;
  QString Text() const override { return OnGetText ? OnGetText() : QString(); }
};

// Page number, page count and the date and time of printing, after an optional prefix.
class SysData : public TextElement {
public:
  enum Kind { PageNumber, PageCount, PageNumberOfCount, Date, Time, DateTime };
  SysData(Band* band, Kind kind) : TextElement(band), Data(kind) {}
  Kind Data;
  QString Prefix;
  QString DisplayFormat;  // dates: "dd/mm/yyyy hh:nn" and the like; empty: the kind's default
  QString Text() const override;  // as it prints now (page fields: as on the current page)

private:
  void layout(Generator& g, double x, double y, double bandHeight) override;
};

class Image : public Element {
public:
  explicit Image(Band* band) : Element(band) {}
  QImage Picture;
  bool Stretch = true;      // scaled into its rectangle
  bool KeepAspect = true;   // when stretched, keeps its proportions (centred)

private:
  void layout(Generator& g, double x, double y, double bandHeight) override;
};

// Lines and frames.
class Shape : public Element {
public:
  enum Kind { HorizontalLine, VerticalLine, Rectangle };
  Shape(Band* band, Kind kind) : Element(band), ShapeKind(kind) {}
  Kind ShapeKind;
  double PenWidth = 1;
  QColor PenColor = Qt::black;

private:
  void layout(Generator& g, double x, double y, double bandHeight) override;
};

// A report of its own printed below the other elements of its band, indented by Left. It
// takes its title, column header, groups, detail and summary bands; page bands stay the
// main report's. Its dataset is read from the first row every time the band prints.
class SubReport : public Element {
public:
  explicit SubReport(Band* band);
  ~SubReport() override;
  Report& report() { return *report_; }

private:
  void layout(Generator&, double, double, double) override {}
  std::unique_ptr<Report> report_;
};

// ---- bands

class Band {
public:
  Band(Report* report, BandKind kind, const QString& name, double height);
  Band(const Band&) = delete;
  Band& operator=(const Band&) = delete;

  BandKind Kind;
  QString Name;
  double Height;
  bool Visible = true;
  bool Stretch = false;       // grows to fit its word-wrapped texts
  bool ForceNewPage = false;  // starts on a new page (not on the first one)
  // Runs before the band prints, with the dataset on the row it prints; clearing PrintBand
  // (or hiding the band) leaves it out this time. Elements may be shown or hidden here.
  std::function<void(Band&, bool& PrintBand)> BeforePrint;
  std::function<void(Band&)> AfterPrint;

  template <class T, class... A>
  T* Add(const QString& name, A&&... args) {
    auto e = std::make_unique<T>(this, std::forward<A>(args)...);
    e->Name = name;
    T* p = e.get();
    elements_.push_back(std::move(e));
    return p;
  }
  void Remove(Element* e);
  const std::vector<std::unique_ptr<Element>>& Elements() const { return elements_; }
  Element* FindElement(const QString& name) const;
  // The rightmost right edge of the band's elements (0 when empty).
  double ElementsRight() const;
  // The width elements have: the report's printable width.
  double Width() const;
  Report* ParentReport() const { return report_; }

private:
  Report* report_;
  std::vector<std::unique_ptr<Element>> elements_;
};

// A group breaks when its key changes between rows: the key is the field's value, or the
// expression's when one is set.
struct Group {
  QString Name;
  QString FieldName;
  std::function<QVariant()> Expression;
  Band* Header = nullptr;
  Band* Footer = nullptr;
  bool NewPage = false;  // each group after the first starts a new page
  // A group that does not fit in what is left of the page starts on the next one (a group
  // longer than a page still breaks where it must).
  bool KeepTogether = false;
};

// ---- the report

class Report {
public:
  Report();
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  QString Name;
  QString DocumentName;  // the print job's and the PDF's title
  // The rows of the detail band. Without a dataset the detail band prints once.
  db::Dataset* DataSet = nullptr;
  bool PrintIfEmpty = true;  // an empty dataset still prints the frame (header, footer, summary)

  // Page setup (margins in millimetres).
  QPageSize::PageSizeId PaperSize = QPageSize::A4;
  QPageLayout::Orientation Orientation = QPageLayout::Portrait;
  double MarginLeft = 10, MarginTop = 10, MarginRight = 10, MarginBottom = 10;

  // Runs before the pages are laid out (load pictures, open datasets, set texts).
  std::function<void(Report&)> BeforePrint;

  Band* AddBand(BandKind kind, const QString& name, double height);
  // Adds a group with a header and a footer band (a band of height 0 is left out).
  Group* AddGroup(const QString& name, const QString& fieldName, double headerHeight, double footerHeight);
  Band* FindBand(BandKind kind) const;  // the first of that kind
  Band* FindBand(const QString& name) const;
  const std::vector<std::unique_ptr<Band>>& Bands() const { return bands_; }
  const std::vector<std::unique_ptr<Group>>& Groups() const { return groups_; }
  // Any element of any band (sub-reports included), by name.
  Element* FindElement(const QString& name) const;

  // Page geometry in design units, for the current orientation.
  QSizeF PageSizeUnits() const;
  double PrintableWidth() const;

  // The date and time the last layout printed with.
  QDateTime PrintDateTime() const { return printDateTime_; }

  // Lays the pages out: BeforePrint, then the bands over the dataset. The dataset's current
  // row is restored afterwards.
  Document Generate();

private:
  friend class Generator;
  std::vector<std::unique_ptr<Band>> bands_;
  std::vector<std::unique_ptr<Group>> groups_;
  QDateTime printDateTime_;
};

}  // namespace korva::report
