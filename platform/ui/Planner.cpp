/*
 * Shows the records of a dataset as cards on a scrolling strip of days, where they can be
 * selected, double-clicked and dragged to another day. The period source passes dataset events on:
 * a change of data rebuilds the cards, while a mere move of the current record only shifts the
 * selection. A rebuild turns rows into items, reindex files their indexes under the days they
 * cover, and painting and hit testing both read that list. Item texts may carry a small markup,
 * which is parsed into runs, wrapped into positioned fragments and kept with the item until its
 * text or width changes. Application handlers run through runHandler, which holds back
 * source-driven rebuilds so that the item a handler was given stays alive until it returns.
 */
#include "platform/ui/Planner.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStaticText>
#include <algorithm>
#include <array>

#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Kind.h"

namespace korva::ui {

namespace {
// The lambda is there for its side effect: it registers the class during static initialisation,
// and the constant merely gives the call a place to run.
const bool registered = [] {
  registerKind<DbPlanner>(Kind::Other, "TDBPlanner");
  return true;
}();

// In pixels. Taken off both sides of the width before wrapping, and added to the x of each line
// and to the y of the first.
constexpr int kPadding = 3;  // inside an item, around its text
// Lower limit for the height of an item: in a low window the cards keep room for seven lines and
// the planner scrolls vertically instead.
constexpr int kMinTextLines = 7;

// Style index of a run: bit 0 bold, bit 1 italic, bit 2 underline.
int styleOf(const PlannerRun& r) { return (r.bold ? 1 : 0) | (r.italic ? 2 : 0) | (r.underline ? 4 : 0); }

// Reduces a field value to its day. Dates and date-times are taken as they are, any other type
// goes through the field's own conversion, and a null or unconvertible value gives a null date,
// which RebuildItems reads as "no date".
QDate dateOf(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  QDateTime dt = db::Field::toDateTimeValue(v).toDateTime();
  return dt.isValid() ? dt.date() : QDate();
}

// The day a field holds. A date field's value is its day count: the day comes from the count,
// without building a local date-time (a time-zone look-up) for every item.
QDate dayOf(const db::Field& f) {
  // Only date-time fields have a day count to read; text or other types take the slower way
  // through the variant.
  if (f.DataType() != db::FieldType::DateTime) return dateOf(f.AsVariant());
  if (f.IsNull()) return {};
  try {
    return db::dayOfDelphiDate(f.AsFloat());
  } catch (const korva::Error&) {
    return {};  // not a date: no item, as for any value that is none
  }
}

// Replaces the named entities below and numeric ones by their character. What it does not know
// stays as written, so "a & b" and "&foo;" come through unchanged.
QString decodeEntities(const QString& s) {
  if (!s.contains(QLatin1Char('&'))) return s;
  QString out;
  out.reserve(s.size());
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == QLatin1Char('&')) {
      int semi = s.indexOf(QLatin1Char(';'), i + 1);
      // The name may have at most 9 characters, so a lone ampersand does not swallow text up to
      // some distant semicolon. For "&amp;" the distance is 4 and the name is "amp".
      if (semi > i && semi - i <= 10) {
        QString name = s.mid(i + 1, semi - i - 1);
        QChar c;
        if (name.compare(QLatin1String("amp"), Qt::CaseInsensitive) == 0) c = QLatin1Char('&');
        else if (name.compare(QLatin1String("lt"), Qt::CaseInsensitive) == 0) c = QLatin1Char('<');
        else if (name.compare(QLatin1String("gt"), Qt::CaseInsensitive) == 0) c = QLatin1Char('>');
        else if (name.compare(QLatin1String("quot"), Qt::CaseInsensitive) == 0) c = QLatin1Char('"');
        else if (name.compare(QLatin1String("apos"), Qt::CaseInsensitive) == 0) c = QLatin1Char('\'');
        else if (name.compare(QLatin1String("nbsp"), Qt::CaseInsensitive) == 0) c = QChar(0xA0);
        else if (name.startsWith(QLatin1Char('#'))) {
          bool ok = false;
          uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                   : name.mid(1).toUInt(&ok, 10);
          // Codes from 0xD800 upward are not converted and stay as text: that is where the
          // surrogates begin, which are no characters on their own. "&#65;" and "&#x41;" both give
          // "A".
          if (ok && code > 0 && code < 0xD800) c = QChar(static_cast<char16_t>(code));
        }
        if (!c.isNull()) {
          out += c;
          // Moves to the semicolon; the loop's own increment then steps past it.
          i = semi;
          continue;
        }
      }
    }
    out += s[i];
  }
  return out;
}

// One tag of the markup: name upper-cased, closing or not, attributes with lower-cased names.
struct Tag {
  QString name;
  bool closing = false;
  QHash<QString, QString> attrs;
};

// Parses the tag starting at s[at] == '<'; returns the index after '>' or -1 when it is not a
// tag of the markup (then it is plain text).
int parseTag(const QString& s, int at, Tag* tag) {
  int i = at + 1;
  const int n = s.size();
  if (i < n && s[i] == QLatin1Char('/')) {
    tag->closing = true;
    ++i;
  }
  int nameStart = i;
  while (i < n && s[i].isLetter()) ++i;
  tag->name = s.mid(nameStart, i - nameStart).toUpper();
  // The name must be one of these in full: "<br>" matches, while "<body>" or the "<" of "a < b"
  // does not and stays visible text.
  static const QStringList known = {QStringLiteral("P"), QStringLiteral("B"), QStringLiteral("I"),
                                    QStringLiteral("U"), QStringLiteral("FONT"), QStringLiteral("BR")};
  if (!known.contains(tag->name)) return -1;
  while (i < n) {
    while (i < n && s[i].isSpace()) ++i;
    // Steps over the slash of a self-closing tag, so "<br/>" and "<br />" end like "<br>".
    if (i < n && s[i] == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('>')) ++i;
    if (i >= n) return -1;
    if (s[i] == QLatin1Char('>')) return i + 1;
    int an = i;
    while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('-') || s[i] == QLatin1Char('_'))) ++i;
    // Neither the end of the tag nor the start of an attribute name. Giving up here also keeps the
    // loop from standing still on such a character.
    if (i == an) return -1;
    QString attr = s.mid(an, i - an).toLower();
    while (i < n && s[i].isSpace()) ++i;
    // Stays empty for an attribute without "=", which is still entered in the table.
    QString value;
    if (i < n && s[i] == QLatin1Char('=')) {
      ++i;
      while (i < n && s[i].isSpace()) ++i;
      if (i < n && (s[i] == QLatin1Char('"') || s[i] == QLatin1Char('\''))) {
        QChar q = s[i];
        int end = s.indexOf(q, i + 1);
        if (end < 0) return -1;
        value = s.mid(i + 1, end - i - 1);
        i = end + 1;
      } else {
        // An unquoted value runs to the next space or ">", so in "<font color=red>" it is "red".
        int vs = i;
        while (i < n && !s[i].isSpace() && s[i] != QLatin1Char('>')) ++i;
        value = s.mid(vs, i - vs);
      }
    }
    tag->attrs.insert(attr, decodeEntities(value));
  }
  return -1;
}

PlannerRun plainRun(const QString& text) {
  PlannerRun r;
  r.text = text;
  return r;
}

// Missing or unknown values fall back to the left, so a paragraph without the attribute needs no
// special case.
Qt::Alignment alignOf(const QString& a) {
  QString v = a.trimmed().toLower();
  if (v == QLatin1String("center") || v == QLatin1String("centre")) return Qt::AlignHCenter;
  if (v == QLatin1String("right")) return Qt::AlignRight;
  return Qt::AlignLeft;
}

}  // namespace

// ---------------------------------------------------------------- colours and markup

QColor plannerColor(const QString& name) {
  // Two notations are understood: names with the "cl" prefix, looked up below, and the plain names
  // or "#" forms that QColor reads. An invalid colour means "none given", and callers test for
  // that.
  const QString n = name.trimmed();
  if (n.isEmpty()) return {};
  if (n.startsWith(QLatin1String("cl"), Qt::CaseInsensitive) && n.size() > 2) {
    // Keys are lower case and without the prefix, so "clNavy" is found as "navy". The values are
    // written as red, green, blue; fromRgb takes them as opaque although their alpha byte is 0.
    static const QHash<QString, QRgb> names = {
        {QStringLiteral("black"), 0x000000},     {QStringLiteral("maroon"), 0x800000},
        {QStringLiteral("green"), 0x008000},     {QStringLiteral("olive"), 0x808000},
        {QStringLiteral("navy"), 0x000080},      {QStringLiteral("purple"), 0x800080},
        {QStringLiteral("teal"), 0x008080},      {QStringLiteral("gray"), 0x808080},
        {QStringLiteral("grey"), 0x808080},      {QStringLiteral("silver"), 0xC0C0C0},
        {QStringLiteral("red"), 0xFF0000},       {QStringLiteral("lime"), 0x00FF00},
        {QStringLiteral("yellow"), 0xFFFF00},    {QStringLiteral("blue"), 0x0000FF},
        {QStringLiteral("fuchsia"), 0xFF00FF},   {QStringLiteral("aqua"), 0x00FFFF},
        {QStringLiteral("white"), 0xFFFFFF},     {QStringLiteral("ltgray"), 0xC0C0C0},
        {QStringLiteral("dkgray"), 0x808080},    {QStringLiteral("moneygreen"), 0xC0DCC0},
        {QStringLiteral("skyblue"), 0xA6CAF0},   {QStringLiteral("cream"), 0xFFFBF0},
        {QStringLiteral("medgray"), 0xA4A0A0},
    };
    const QString key = n.mid(2).toLower();
    auto it = names.find(key);
    if (it != names.end()) return QColor::fromRgb(it.value());
    // These three are asked for at each call instead of being stored in the static table, because
    // they come from functions and not from constants.
    if (key == QLatin1String("btnface")) return clBtnFace();
    if (key == QLatin1String("window")) return clWindow();
    if (key == QLatin1String("menu")) return clMenu();
    return {};
  }
  // "#RRGGBB" or a plain colour name; nothing else is looked up.
  for (QChar c : n)
    if (!(c.isLetterOrNumber() || c == QLatin1Char('#'))) return {};
  QColor c = QColor::fromString(n);
  return c.isValid() ? c : QColor();
}

// Turns an item's text into paragraphs of runs, a run being text of one style and colour. A line
// break is a run of its own holding just "\n", and layoutText relies on that form.
std::vector<PlannerParagraph> parsePlannerText(const QString& text) {
  std::vector<PlannerParagraph> out;
  // Without a tag of the markup the text is plain: its own line breaks stand.
  bool markup = false;
  // One valid tag anywhere makes the whole text markup. "a < b" has none and stays plain, in which
  // case entities are not decoded and repeated spaces are kept.
  for (int i = text.indexOf(QLatin1Char('<')); i >= 0; i = text.indexOf(QLatin1Char('<'), i + 1)) {
    Tag t;
    if (parseTag(text, i, &t) > 0) {
      markup = true;
      break;
    }
  }
  if (!markup) {
    PlannerParagraph p;
    QString t = text;
    // The pair has to go first: replacing the single "\r" before it would turn one Windows line
    // end into two breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = t.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
      // Breaks stand between lines, so "a", an empty line and "b" become the runs a, break, break,
      // b. An empty line adds no text run.
      if (i > 0) p.runs.push_back(plainRun(QStringLiteral("\n")));
      if (!lines[i].isEmpty()) p.runs.push_back(plainRun(lines[i]));
    }
    out.push_back(std::move(p));
    return out;
  }

  // Counters instead of flags, so nested tags work: in "<b><b>x</b>y</b>" the y is still bold, as
  // the count has only dropped from 2 to 1.
  int bold = 0, italic = 0, underline = 0;
  std::vector<QColor> colors;  // FONT colour stack
  bool inParagraph = false;
  // Raw text since the last tag, entities still encoded. It becomes a run in flush.
  QString pending;

  // Opens a paragraph on demand, so that text before the first <P> or after a </P> also has one to
  // go to.
  auto current = [&]() -> PlannerParagraph& {
    if (!inParagraph) {
      out.emplace_back();
      inParagraph = true;
    }
    return out.back();
  };
  // Turns the collected text into a run with the styles in force at this moment. The test for pure
  // whitespace is made before decoding, so a lone "&nbsp;" counts as text and keeps its
  // non-breaking space, which the collapsing below does not touch either.
  auto flush = [&] {
    if (pending.isEmpty()) return;
    // Whitespace collapses as in HTML; whitespace alone between paragraphs is dropped.
    QString t = decodeEntities(pending.simplified().isEmpty() ? QStringLiteral(" ") : pending);
    QString collapsed;
    collapsed.reserve(t.size());
    bool space = false;
    for (QChar c : t) {
      if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
        if (!space) collapsed += QLatin1Char(' ');
        space = true;
      } else {
        collapsed += c;
        space = false;
      }
    }
    pending.clear();
    // Blanks between "</p>" and "<p>" must not open a paragraph of their own; inside a paragraph
    // the single blank is kept, since it separates words of neighbouring runs.
    if (collapsed == QLatin1String(" ") && !inParagraph) return;
    PlannerRun r;
    r.text = collapsed;
    r.bold = bold > 0;
    r.italic = italic > 0;
    r.underline = underline > 0;
    if (!colors.empty()) r.color = colors.back();
    current().runs.push_back(std::move(r));
  };

  const int n = text.size();
  for (int i = 0; i < n;) {
    if (text[i] == QLatin1Char('<')) {
      Tag t;
      int end = parseTag(text, i, &t);
      if (end > 0) {
        // Must come before the tag takes effect: the text collected so far belongs to the old
        // style, colour and paragraph.
        flush();
        if (t.name == QLatin1String("P")) {
          // Both <P> and </P> end the current paragraph, so a missing closing tag does no harm.
          // Only the opening one starts the next.
          inParagraph = false;
          if (!t.closing) {
            PlannerParagraph& p = current();
            p.align = alignOf(t.attrs.value(QStringLiteral("align")));
            p.background = plannerColor(t.attrs.value(QStringLiteral("bgcolor")));
          }
        } else if (t.name == QLatin1String("B")) {
          // A closing tag without its opening one is ignored; the count never goes below zero.
          bold += t.closing ? (bold > 0 ? -1 : 0) : 1;
        } else if (t.name == QLatin1String("I")) {
          italic += t.closing ? (italic > 0 ? -1 : 0) : 1;
        } else if (t.name == QLatin1String("U")) {
          underline += t.closing ? (underline > 0 ? -1 : 0) : 1;
        } else if (t.name == QLatin1String("FONT")) {
          if (t.closing) {
            if (!colors.empty()) colors.pop_back();
          } else {
            QColor c = plannerColor(t.attrs.value(QStringLiteral("color")));
            // An entry is pushed even when the tag names no usable colour. It repeats the
            // enclosing one, so the matching </FONT> removes this entry and not the one outside.
            colors.push_back(c.isValid() ? c : (colors.empty() ? QColor() : colors.back()));
          }
        } else if (t.name == QLatin1String("BR") && !t.closing) {
          current().runs.push_back(plainRun(QStringLiteral("\n")));
        }
        i = end;
        continue;
      }
    }
    // Also reached by a "<" that starts no tag, which is then shown as written.
    pending += text[i];
    ++i;
  }
  flush();
  return out;
}

// ---------------------------------------------------------------- laid-out item text

struct PlannerTextLayout {
  // A piece of text of one style, placed relative to the item's top left corner. One layout
  // therefore serves wherever the item is drawn, in several columns and at different scroll
  // positions.
  struct Fragment {
    QPointF pos;
    QStaticText text;
    int style = 0;
    QColor color;  // invalid: the item's font colour
  };
  // Background of a paragraph that has its own colour. Painted over the item's full width and
  // before the fragments, so the text lies on top.
  struct Band {
    qreal top = 0;
    qreal height = 0;
    QColor color;
  };
  std::vector<Band> bands;
  std::vector<Fragment> fragments;
};

namespace {

// The eight combinations of bold, italic and underline, indexed by the bits of styleOf: bold and
// underline together are 1 + 4 = 5. Built once per base font, so measuring and painting need no
// new fonts for each run.
struct Fonts {
  std::array<QFont, 8> font;
  std::array<std::unique_ptr<QFontMetricsF>, 8> metrics;
  explicit Fonts(const QFont& base) {
    for (int s = 0; s < 8; ++s) {
      font[s] = base;
      font[s].setBold(s & 1);
      font[s].setItalic(s & 2);
      font[s].setUnderline(s & 4);
      metrics[s] = std::make_unique<QFontMetricsF>(font[s]);
    }
  }
};

// Wraps and positions a text for the given width. Fragments are added from top to bottom, an order
// paintEvent uses to stop early.
std::shared_ptr<PlannerTextLayout> layoutText(const QString& text, qreal width, const Fonts& fonts) {
  auto layout = std::make_shared<PlannerTextLayout>();
  // Index 1 is the bold face. Its height serves for all lines, so the spacing does not vary with
  // the styles a line happens to contain.
  const qreal lineHeight = fonts.metrics[1]->height();
  qreal y = kPadding;
  for (const PlannerParagraph& p : parsePlannerText(text)) {
    struct Piece {
      QString text;
      int style;
      QColor color;
      qreal width;
    };
    // Lines of the current paragraph and, in step with them, their widths in pixels. Both begin
    // with one empty line and must grow together.
    std::vector<std::vector<Piece>> lines(1);
    std::vector<qreal> lineWidths(1, 0);
    // Adds a word or a single space to the last line, starting a new line when a word would not
    // fit. A word wider than the whole width is not broken: on an empty line it is placed anyway,
    // and the painter's clip cuts it.
    auto addWord = [&](const QString& word, const PlannerRun& r) {
      const int style = styleOf(r);
      qreal w = fonts.metrics[style]->horizontalAdvance(word);
      bool space = word == QLatin1String(" ");
      if (space && lines.back().empty()) return;  // no space at the start of a line
      if (!space && !lines.back().empty() && lineWidths.back() + w > width) {
        // Wrap: a trailing space of the full line is dropped.
        auto& last = lines.back();
        if (!last.empty() && last.back().text.endsWith(QLatin1Char(' '))) {
          last.back().text.chop(1);
          // The width of the dropped space has to leave both sums, or centred and right-aligned
          // lines would sit slightly too far left.
          qreal sw = fonts.metrics[last.back().style]->horizontalAdvance(QLatin1Char(' '));
          last.back().width -= sw;
          lineWidths.back() -= sw;
        }
        lines.emplace_back();
        lineWidths.push_back(0);
      }
      auto& line = lines.back();
      // Neighbouring words of equal style and colour join into one piece, which keeps the number
      // of fragments to draw small.
      if (!line.empty() && line.back().style == style && line.back().color == r.color) {
        line.back().text += word;
        line.back().width += w;
      } else {
        line.push_back(Piece{word, style, r.color, w});
      }
      lineWidths.back() += w;
    };
    for (const PlannerRun& r : p.runs) {
      if (r.text == QLatin1String("\n")) {
        lines.emplace_back();
        lineWidths.push_back(0);
        continue;
      }
      int start = 0;
      // Runs one step past the end, so the last word is added without a second copy of the code.
      // "ab c" gives "ab", a space and "c".
      for (int i = 0; i <= r.text.size(); ++i) {
        if (i == r.text.size() || r.text[i] == QLatin1Char(' ')) {
          if (i > start) addWord(r.text.mid(start, i - start), r);
          if (i < r.text.size()) addWord(QStringLiteral(" "), r);
          start = i + 1;
        }
      }
    }
    if (lines.size() == 1 && lines[0].empty()) continue;  // an empty paragraph takes no room
    const qreal top = y;
    for (size_t li = 0; li < lines.size(); ++li) {
      qreal x = kPadding;
      // The slack is held at zero or more, so a line wider than the item starts at the left edge
      // and loses its end, not its beginning.
      if (p.align & Qt::AlignHCenter) x += std::max<qreal>(0, (width - lineWidths[li]) / 2);
      else if (p.align & Qt::AlignRight) x += std::max<qreal>(0, width - lineWidths[li]);
      for (Piece& piece : lines[li]) {
        PlannerTextLayout::Fragment f;
        f.pos = QPointF(x, y);
        f.text = QStaticText(piece.text);
        f.text.setTextFormat(Qt::PlainText);
        // Prepared here with the very font it is drawn in, so the layout work is done once and not
        // while painting.
        f.text.prepare(QTransform(), fonts.font[piece.style]);
        f.style = piece.style;
        f.color = piece.color;
        layout->fragments.push_back(std::move(f));
        x += piece.width;
      }
      y += lineHeight;
    }
    if (p.background.isValid()) layout->bands.push_back({top, y - top, p.background});
  }
  return layout;
}

}  // namespace

// ---------------------------------------------------------------- period source

PeriodSource::PeriodSource(QObject* owner, const QString& name) : QObject(owner) { setObjectName(name); }
PeriodSource::~PeriodSource() {
  // The planner may still point to this source; clearing it here also removes the items that were
  // built from it.
  if (planner_ && planner_->ItemSource() == this) planner_->SetItemSource(nullptr);
}

void PeriodSource::SetStartDate(const QDate& d) {
  // Setting the same day again must not cost a rebuild.
  if (d == start_) return;
  start_ = d;
  changed();
}
void PeriodSource::SetEndDate(const QDate& d) {
  if (d == end_) return;
  end_ = d;
  changed();
}
void PeriodSource::ActiveChanged() { changed(); }
void PeriodSource::DataSetChanged() { changed(); }
void PeriodSource::LayoutChanged() { changed(); }
void PeriodSource::DataSetScrolled(int) {
  // The records themselves are unchanged, so moving through the dataset updates just the selection
  // and leaves the items alone.
  if (planner_) planner_->sourceScrolled();
}
void PeriodSource::changed() {
  if (planner_) planner_->sourceChanged();
}

// ---------------------------------------------------------------- planner

struct DbPlanner::Drag {
  // Index into items_. It holds only until the next rebuild, which therefore drops the drag.
  int item = -1;
  QPoint start;
  QPoint at;
  // False while the press may still turn out to be a plain click; true once the pointer has
  // travelled far enough.
  bool active = false;
};

// Fonts shared by the item layouts, and the bookkeeping that must outlive a rebuild.
struct DbPlanner::State {
  std::unique_ptr<Fonts> fonts;
  int handlerDepth = 0;        // inside a handler: rebuilds wait until it returns
  bool rebuildPending = false;
  int firstColumn = 0;         // the first column shown and how far into it; kept across
  int intoColumn = 0;          // rebuilds, which may change the width of the columns
  // Set while updateScrollBars moves the bars itself, so scrollContentsBy does not take that for
  // scrolling by the user.
  bool applyingScroll = false;
  qint64 generation = 0;       // counts rebuilds
};

DbPlanner::DbPlanner(QWidget* parent, const QString& name)
    : ControlBase<QAbstractScrollArea>(parent), state_(std::make_unique<State>()) {
  setObjectName(name);
  // Keyboard off: the planner never takes the focus and leaves keys to its window.
  setFocusPolicy(Qt::NoFocus);
  viewport()->setFocusPolicy(Qt::NoFocus);
  viewport()->setMouseTracking(false);
  // Qt then does not clear the background, so paintEvent has to fill its whole area first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  horizontalScrollBar()->setSingleStep(positionWidth_);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

DbPlanner::~DbPlanner() {
  if (source_) source_->attach(nullptr);
}

void DbPlanner::SetItemSource(PeriodSource* source) {
  if (source_ == source) return;
  if (source_) source_->attach(nullptr);
  source_ = source;
  if (source_) source_->attach(this);
  // Also runs for a null source, which leaves the planner empty.
  RebuildItems();
}

void DbPlanner::SetPositions(int n) {
  positions_ = std::max(1, n);
  // A full rebuild and not just a new layout, because rows beyond the old number of positions were
  // never made into items.
  RebuildItems();
}

void DbPlanner::SetPositionWidth(int px) {
  // At least 10 pixels, so the divisions by this width and the text width derived from it stay
  // above zero.
  positionWidth_ = std::max(10, px);
  horizontalScrollBar()->setSingleStep(positionWidth_);
  InvalidateItems();
}

int DbPlanner::ColumnCount() const {
  if (!source_ || !source_->StartDate().isValid() || !source_->EndDate().isValid()) return 0;
  // Both ends count: the 1st to the 7th gives 6 + 1 = 7 columns. An end before the start gives 0.
  return std::max<qint64>(0, source_->StartDate().daysTo(source_->EndDate()) + 1);
}

QDate DbPlanner::ColumnDate(int column) const {
  if (column < 0 || column >= ColumnCount()) return {};
  return source_->StartDate().addDays(column);
}

// Counterpart of ColumnDate. It gives -1 for a day outside the period, so callers must handle
// items that begin earlier or end later.
int DbPlanner::ColumnOf(const QDate& day) const {
  if (!day.isValid() || ColumnCount() == 0) return -1;
  qint64 c = source_->StartDate().daysTo(day);
  return c >= 0 && c < ColumnCount() ? static_cast<int>(c) : -1;
}

QString DbPlanner::HeaderDate(int column) const {
  QDate d = ColumnDate(column);
  return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString DbPlanner::HeaderDayName(int column) const {
  static const QStringList names = {QStringLiteral("Segunda"), QStringLiteral("Terça"),  QStringLiteral("Quarta"),
                                    QStringLiteral("Quinta"),  QStringLiteral("Sexta"),  QStringLiteral("Sábado"),
                                    QStringLiteral("Domingo")};
  QDate d = ColumnDate(column);
  // Qt counts Monday as 1 and Sunday as 7, hence the minus one.
  return d.isValid() ? names[d.dayOfWeek() - 1] : QString();
}

QDateTime DbPlanner::CellToDateTime(int column) const {
  QDate d = ColumnDate(column);
  return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// A day is only as wide as the highest position in use requires, up to the allowed number. With 4
// positions and items at 0 and 2 it is 3 lanes wide.
int DbPlanner::lanes() const { return std::clamp(usedLanes_, 1, positions_); }
int DbPlanner::columnWidth() const { return lanes() * positionWidth_; }
// Two lines of text with 4 pixels above and 4 below, matching the offsets used when the header is
// painted.
int DbPlanner::headerHeight() const { return 2 * fontMetrics().height() + 8; }
// Items fill the height under the header, but never less than the minimum: a font 16 pixels high
// gives 7 * 16 + 6 = 118.
int DbPlanner::itemHeight() const {
  int minimum = kMinTextLines * QFontMetrics(font()).height() + 2 * kPadding;
  return std::max(minimum, viewport()->height() - headerHeight() - 4);
}
int DbPlanner::contentWidth() const { return ColumnCount() * columnWidth(); }
int DbPlanner::contentHeight() const { return headerHeight() + itemHeight() + 4; }

// Fits the ranges to the content and puts the remembered column back in place. The remembered
// values are not altered here, so a column out of reach in a short period is found again when the
// period grows.
void DbPlanner::updateScrollBars() {
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  state_->applyingScroll = true;
  // The column asked to be first can always be first, even near the end of a short period.
  const int wanted = std::min(state_->firstColumn, std::max(0, ColumnCount() - 1)) * columnWidth();
  // With 3 columns of 100 pixels in a window of 1000 the content alone would allow no scrolling;
  // if column 2 is to be first, the range still reaches 200.
  h->setRange(0, std::max({0, contentWidth() - viewport()->width(), wanted}));
  h->setPageStep(std::max(1, viewport()->width()));
  v->setRange(0, std::max(0, contentHeight() - viewport()->height()));
  v->setPageStep(std::max(1, viewport()->height()));
  // The offset is cut to the current column width: 250 pixels into a column that shrank to 100
  // become 99, so the same day stays first.
  h->setValue(state_->firstColumn * columnWidth() + std::min(state_->intoColumn, columnWidth() - 1));
  state_->applyingScroll = false;
}

int DbPlanner::FirstVisibleColumn() const {
  int cw = columnWidth();
  return cw > 0 ? horizontalScrollBar()->value() / cw : 0;
}

void DbPlanner::SetFirstVisibleColumn(int column) {
  state_->firstColumn = std::max(0, column);
  state_->intoColumn = 0;
  updateScrollBars();
  viewport()->update();
}

void DbPlanner::scrollContentsBy(int, int) {
  if (!state_->applyingScroll) {
    // Scrolling by the user sets the new position to remember, split into a column and the pixels
    // into it, so that it still means the same day when the column width changes.
    state_->firstColumn = FirstVisibleColumn();
    state_->intoColumn = horizontalScrollBar()->value() - state_->firstColumn * columnWidth();
  }
  viewport()->update();
}

void DbPlanner::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  updateScrollBars();
}

PlannerItem* DbPlanner::SelectedItem() const {
  return selected_ >= 0 && selected_ < ItemCount() ? items_[selected_].get() : nullptr;
}

// Inside a handler the rebuild is only noted, because it would destroy the item the handler is
// working with; runHandler makes up for it afterwards.
void DbPlanner::sourceChanged() {
  if (state_->handlerDepth > 0) {
    state_->rebuildPending = true;
    return;
  }
  RebuildItems();
}

// The current record stays where it is; it is merely no longer marked. This lasts until the
// dataset moves or an item is selected.
void DbPlanner::Unselect() {
  unselected_ = true;
  followDataset();
}

void DbPlanner::sourceScrolled() {
  // The move comes from selectItem, which sets the selection itself once it knows whether the move
  // succeeded.
  if (syncing_) return;
  unselected_ = false;
  followDataset();
}

// Reads the records anew and builds an item for those that fall into the period. Pointers to items
// and indexes into items_ from before are void afterwards.
void DbPlanner::RebuildItems() {
  state_->rebuildPending = false;
  // Lets finishDrag see whether the items were replaced while its handler ran.
  ++state_->generation;
  drag_.reset();
  items_.clear();
  byColumn_.assign(ColumnCount(), {});
  selected_ = -1;
  usedLanes_ = 1;
  db::Dataset* ds = source_ ? source_->DataSet() : nullptr;
  const int columns = ColumnCount();
  if (ds && ds->Active() && columns > 0) {
    db::Field* start = source_->StartTimeField.isEmpty() ? nullptr : ds->FindField(source_->StartTimeField);
    db::Field* end = source_->EndTimeField.isEmpty() ? nullptr : ds->FindField(source_->EndTimeField);
    db::Field* key = source_->KeyField.isEmpty() ? nullptr : ds->FindField(source_->KeyField);
    db::Field* pos = source_->PositionField.isEmpty() ? nullptr : ds->FindField(source_->PositionField);
    db::Field* notes = source_->NotesField.isEmpty() ? nullptr : ds->FindField(source_->NotesField);
    const QDate first = source_->StartDate();
    const QDate last = source_->EndDate();
    // The smaller of the two limits counts, and 0 or less in the source means no limit of its own:
    // 5 positions with a source limit of 3 allow the positions 0 to 2.
    const int maxPos = std::min(positions_, source_->MaxPositions > 0 ? source_->MaxPositions : positions_);
    const int rows = ds->RecordCount();
    items_.reserve(rows);
    for (int row = 0; row < rows; ++row) {
      ds->WithRecord(row, [&] {
        if (!start) return;
        QDate b = dayOf(*start);
        if (!b.isValid()) return;
        QDate e = end ? dayOf(*end) : b;
        // A missing end, or one before the begin, makes an item of a single day.
        if (!e.isValid() || e < b) e = b;
        // An item stays if it touches the period at all; one that began earlier or ends later is
        // kept with its true dates.
        if (e < first || b > last) return;
        int p = pos && !pos->IsNull() ? pos->AsInteger() : 0;
        if (p < 0) p = 0;
        // Rows beyond the limit get no item, whereas a negative position was moved to 0 just
        // above.
        if (p >= maxPos) return;
        auto item = std::make_unique<PlannerItem>();
        item->Row = row;
        item->ItemKey = key ? key->AsVariant() : QVariant();
        item->ItemBegin = b;
        item->ItemEnd = e;
        item->ItemPos = p;
        item->Text = notes ? notes->AsString() : QString();
        // Called once the item is filled from the fields, so the handler can override what was
        // read. It may change dates and position too, which reindex and lanes allow for.
        if (source_->OnFieldsToItem) source_->OnFieldsToItem(source_, *ds, *item);
        // The item's place in items_. The lists in byColumn_ and the selection use this number, so
        // it must match the order of insertion.
        item->index_ = static_cast<int>(items_.size());
        items_.push_back(std::move(item));
      });
    }
  }
  // In this order: the column lists give the number of lanes, and from that follows the column
  // width the scroll bars need.
  reindex();
  followDataset();
  updateScrollBars();
  viewport()->update();
}

// Enters the items under the days they cover and finds the highest lane used. Needed whenever
// dates or positions change.
void DbPlanner::reindex() {
  const int columns = ColumnCount();
  byColumn_.assign(columns, {});
  usedLanes_ = 1;
  for (const auto& item : items_) {
    // Clips the item to the period. In a period from the 10th to the 16th, an item from the 8th to
    // the 12th goes into columns 0 to 2.
    int b = std::max(0, ColumnOf(item->ItemBegin) < 0 ? 0 : ColumnOf(item->ItemBegin));
    int e = ColumnOf(item->ItemEnd);
    if (e < 0) e = columns - 1;
    // After the clipping, an item wholly outside the period would look as if it filled all of it.
    // This comparison of the true dates leaves it out.
    if (item->ItemBegin > ColumnDate(columns - 1) || item->ItemEnd < ColumnDate(0)) continue;
    for (int c = b; c <= e; ++c) byColumn_[c].push_back(item->index_);
    usedLanes_ = std::max(usedLanes_, item->ItemPos + 1);
  }
}

// Drops the stored layouts but keeps the items, so the dataset is not read again.
void DbPlanner::InvalidateItems() {
  for (const auto& item : items_) item->layout_.reset();
  reindex();
  updateScrollBars();
  viewport()->update();
}

// In viewport coordinates, so scrolling is already taken off. With 2 lanes of 100 pixels and a
// scroll of 50, column 3, position 1 starts at 600 + 100 - 50 = 650.
QRect DbPlanner::CellRect(int column, int position) const {
  const int x = column * columnWidth() + position * positionWidth_ - horizontalScrollBar()->value();
  const int y = headerHeight() + 2 - verticalScrollBar()->value();
  return QRect(x, y, positionWidth_, itemHeight());
}

QRect DbPlanner::ItemRect(int i) const {
  if (i < 0 || i >= ItemCount()) return {};
  const PlannerItem& item = *items_[i];
  int c = ColumnOf(item.ItemBegin);
  // An item that began before the period is shown from the first column on.
  if (c < 0) c = 0;
  return CellRect(c, item.ItemPos).adjusted(1, 0, -1, 0);
}

// Looks at x alone, so a drop above or below the cells still finds its day. Either result pointer
// may be null.
bool DbPlanner::CellAt(const QPoint& p, int* column, int* position) const {
  const int x = p.x() + horizontalScrollBar()->value();
  const int cw = columnWidth();
  if (x < 0 || cw <= 0) return false;
  int c = x / cw;
  if (c >= ColumnCount()) return false;
  if (column) *column = c;
  // With 2 lanes of 100 pixels, x = 350 lies in column 1, 150 pixels in, hence position 1.
  if (position) *position = std::min(lanes() - 1, (x - c * cw) / positionWidth_);
  return true;
}

int DbPlanner::itemAt(const QPoint& p) const {
  int c = 0, pos = 0;
  if (p.y() < headerHeight() || !CellAt(p, &c, &pos)) return -1;
  const std::vector<int>& list = byColumn_[c];
  // The last one drawn is on top.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const PlannerItem& item = *items_[*it];
    if (item.ItemPos == pos && CellRect(c, pos).contains(p)) return *it;
  }
  return -1;
}

// Marks the item of the dataset's current record. Without one, or after Unselect, the row searched
// for is -1, which no item has, and the selection ends up empty.
void DbPlanner::followDataset() {
  db::Dataset* ds = source_ ? source_->DataSet() : nullptr;
  int row = ds && ds->Active() && !unselected_ ? ds->CurrentRow() : -1;
  int found = -1;
  for (const auto& item : items_)
    if (item->Row == row) {
      found = item->index_;
      break;
    }
  if (found != selected_) {
    selected_ = found;
    viewport()->update();
  }
}

// Selects an item and, if asked, first makes its record the current one. If the dataset will not
// go there, the selection returns to the record it is really on; callers notice by comparing
// selected_ with their index.
void DbPlanner::selectItem(int i, bool moveDataset) {
  if (i < 0 || i >= ItemCount()) return;
  db::Dataset* ds = source_ ? source_->DataSet() : nullptr;
  if (moveDataset && ds && ds->Active() && ds->CurrentRow() != items_[i]->Row) {
    // Copied before the move, since a change in the dataset during it can rebuild the items.
    const int row = items_[i]->Row;
    syncing_ = true;
    // SetRecNo counts from 1, Row from 0.
    bool ok = dispatch([&] { ds->SetRecNo(row + 1); });
    syncing_ = false;
    if (!ok || ds->CurrentRow() != row) {
      followDataset();
      return;
    }
  }
  unselected_ = false;
  selected_ = i;
  viewport()->update();
}

// Runs application code with rebuilds held back. Handlers can nest, so only the outermost one
// carries out a rebuild noted meanwhile. After the return, item references from before may no
// longer be valid.
bool DbPlanner::runHandler(const std::function<void()>& f) {
  ++state_->handlerDepth;
  bool ok = dispatch(f);
  --state_->handlerDepth;
  if (state_->handlerDepth == 0 && state_->rebuildPending) RebuildItems();
  return ok;
}

void DbPlanner::mousePressEvent(QMouseEvent* e) {
  if (!controlMousePress()) {
    e->accept();
    return;
  }
  drag_.reset();
  if (e->button() != Qt::LeftButton) return;
  int i = itemAt(e->position().toPoint());
  if (i < 0) return;
  selectItem(i, true);
  if (selected_ != i) return;  // the dataset refused to move
  drag_ = std::make_unique<Drag>();
  drag_->item = i;
  drag_->start = drag_->at = e->position().toPoint();
}

void DbPlanner::mouseMoveEvent(QMouseEvent* e) {
  if (!drag_ || !(e->buttons() & Qt::LeftButton)) return;
  drag_->at = e->position().toPoint();
  // Small movements of the hand remain a click. The distance is the sum of both directions: 6
  // right and 4 down count as 10.
  if (!drag_->active && (drag_->at - drag_->start).manhattanLength() >= QApplication::startDragDistance())
    drag_->active = true;
  if (drag_->active) viewport()->update();
}

void DbPlanner::mouseReleaseEvent(QMouseEvent* e) {
  if (!drag_) return;
  std::unique_ptr<Drag> d = std::move(drag_);
  if (d->active && e->button() == Qt::LeftButton) {
    // finishDrag takes the drag from the member, so it is put back for it. A release without real
    // dragging just lets it go.
    drag_ = std::move(d);
    finishDrag(e->position().toPoint());
  }
  viewport()->update();
}

void DbPlanner::finishDrag(const QPoint& p) {
  // Taken out of the member first, so no drag is under way any more while the handler runs, even
  // if that opens a window of its own.
  std::unique_ptr<Drag> d = std::move(drag_);
  if (!d || d->item < 0 || d->item >= ItemCount()) return;
  int toBegin = 0, toPos = 0;
  if (!CellAt(p, &toBegin, &toPos)) return;
  PlannerItem& item = *items_[d->item];
  const int fromBegin = std::max(0, ColumnOf(item.ItemBegin));
  // Only a move to another day is reported; anything else puts the item back.
  if (toBegin == fromBegin) return;
  // Days between begin and end. The move keeps this length, and the new end may lie beyond the
  // last column.
  const int span = static_cast<int>(item.ItemBegin.daysTo(item.ItemEnd));
  const int fromEnd = fromBegin + span;
  const int fromPos = item.ItemPos;
  const int toEnd = toBegin + span;
  // Copies of what is needed later, because the item itself may be gone once runHandler returns.
  const QVariant key = item.ItemKey;
  const int row = item.Row;
  const QDate oldBegin = item.ItemBegin, oldEnd = item.ItemEnd;
  const QDate newBegin = ColumnDate(toBegin);
  const qint64 generation = state_->generation;

  // Without a handler the move counts as accepted. A false result from runHandler counts as a
  // refusal.
  bool ok = !OnItemMove || runHandler([&] { OnItemMove(this, item, fromBegin, fromEnd, fromPos, toBegin, toEnd, toPos); });
  // runHandler rebuilt the items when the dataset changed meanwhile; find the item again.
  PlannerItem* now = nullptr;
  // The key identifies the item best, as row numbers can shift when the dataset changes; the row
  // is used only where there is no key.
  for (const auto& it : items_)
    if (key.isValid() && !key.isNull() ? it->ItemKey == key : it->Row == row) {
      now = it.get();
      break;
    }
  if (!now) return;
  if (ok) {
    // Accepted: unless the dataset already rebuilt the items, the item stands where it was dropped.
    if (state_->generation == generation) {
      // This changes only what is shown. Nothing is written to the dataset here, so the next
      // rebuild takes the dates from the record again.
      now->ItemBegin = newBegin;
      now->ItemEnd = newBegin.addDays(span);
      now->ItemPos = toPos;
    }
  } else {
    // Refused: the item goes back to where it was, whatever the handler left behind.
    now->ItemBegin = oldBegin;
    now->ItemEnd = oldEnd;
    now->ItemPos = fromPos;
  }
  reindex();
  updateScrollBars();
  viewport()->update();
}

void DbPlanner::mouseDoubleClickEvent(QMouseEvent* e) {
  drag_.reset();
  if (e->button() != Qt::LeftButton) return;
  int i = itemAt(e->position().toPoint());
  if (i < 0) return;
  selectItem(i, true);
  if (selected_ != i) return;
  // Through runHandler, so the item passed along survives a dataset change the handler causes.
  if (OnItemDblClick) runHandler([&] { OnItemDblClick(this, *items_[i]); });
}

void DbPlanner::keyPressEvent(QKeyEvent* e) { e->ignore(); }

// Returns the stored layout, or makes a new one when text or width differ. The item's own colours
// are not compared, because they are applied only while painting.
const PlannerTextLayout& DbPlanner::layoutOf(const PlannerItem& item) const {
  // The 2 is the one-pixel gap on either side of an item within its lane: a position of 100 pixels
  // leaves 100 - 2 - 6 = 92 for the text.
  const int width = positionWidth_ - 2 - 2 * kPadding;
  if (!item.layout_ || item.layoutText_ != item.Text || item.layoutWidth_ != width) {
    if (!state_->fonts || state_->fonts->font[0] != font()) state_->fonts = std::make_unique<Fonts>(font());
    item.layout_ = layoutText(item.Text, width, *state_->fonts);
    item.layoutText_ = item.Text;
    item.layoutWidth_ = width;
  }
  return *item.layout_;
}

void DbPlanner::paintEvent(QPaintEvent* e) {
  QPainter painter(viewport());
  const QRect area = e->rect();
  const QPalette pal = palette();
  painter.fillRect(area, QColor(0xF4, 0xF4, 0xF4));
  const int columns = ColumnCount();
  const int cw = columnWidth();
  const int hx = horizontalScrollBar()->value();
  const int hh = headerHeight();
  if (columns == 0 || cw <= 0) return;
  // Only columns touching the area to be repainted are drawn. Scrolled by 250 with columns of 100,
  // an area from 0 to 399 needs columns 2 to 6.
  const int firstCol = std::max(0, (hx + area.left()) / cw);
  const int lastCol = std::min(columns - 1, (hx + area.right()) / cw);

  // Items, only those of visible columns and positions.
  painter.save();
  // Keeps items scrolled upward from painting over the header.
  painter.setClipRect(QRect(0, hh, viewport()->width(), viewport()->height() - hh).intersected(area));
  if (!state_->fonts || state_->fonts->font[0] != font()) state_->fonts = std::make_unique<Fonts>(font());
  const Fonts& fonts = *state_->fonts;
  const QColor selectedPen = pal.color(QPalette::Highlight);
  for (int c = firstCol; c <= lastCol; ++c) {
    const QRect col(c * cw - hx, hh, cw, viewport()->height() - hh);
    painter.setPen(QColor(0xC8, 0xC8, 0xC8));
    painter.drawLine(col.right(), col.top(), col.right(), col.bottom());
    for (int idx : byColumn_[c]) {
      const PlannerItem& item = *items_[idx];
      // An item of several days is drawn in full in each of its visible columns, at the same
      // position.
      const QRect r = CellRect(c, item.ItemPos).adjusted(1, 0, -1, 0);
      if (!r.intersects(area)) continue;
      painter.fillRect(r, item.Color.isValid() ? item.Color : QColor(Qt::white));
      const PlannerTextLayout& layout = layoutOf(item);
      painter.save();
      painter.setClipRect(r.intersected(area));
      for (const auto& band : layout.bands)
        painter.fillRect(QRectF(r.left(), r.top() + band.top, r.width(), band.height), band.color);
      // Font and pen are switched only when they differ from the previous fragment; -1 matches no
      // style, so the first fragment sets the font.
      int style = -1;
      QColor pen;
      for (const auto& f : layout.fragments) {
        // The fragments run from top to bottom, so the rest lies below the item as well.
        if (r.top() + f.pos.y() > r.bottom()) break;
        if (f.style != style) {
          style = f.style;
          painter.setFont(fonts.font[style]);
        }
        const QColor want = f.color.isValid() ? f.color : item.FontColor;
        if (want != pen) {
          pen = want;
          painter.setPen(pen);
        }
        painter.drawStaticText(r.topLeft() + f.pos, f.text);
      }
      // Lifts the clip to the item before its frame is drawn.
      painter.restore();
      if (idx == selected_) {
        painter.setPen(QPen(selectedPen, 2));
        // The pen is 2 pixels wide, so the frame is moved inward to stay within the item.
        painter.drawRect(r.adjusted(1, 1, -1, -1));
      } else {
        painter.setPen(QColor(0x90, 0x90, 0x90));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
      }
    }
  }
  // Where a dragged item would land.
  if (drag_ && drag_->active) {
    int c = 0, pos = 0;
    if (CellAt(drag_->at, &c, &pos)) {
      painter.setPen(QPen(selectedPen, 2, Qt::DashLine));
      painter.drawRect(CellRect(c, pos).adjusted(2, 1, -2, -2));
    }
  }
  painter.restore();

  // Header: date and day name of each visible column.
  if (area.top() < hh) {
    const QFont base = font();
    QFont bold = base;
    bold.setBold(true);
    const int lh = fontMetrics().height();
    for (int c = firstCol; c <= lastCol; ++c) {
      const QRect h(c * cw - hx, 0, cw, hh);
      painter.fillRect(h, pal.color(QPalette::Button));
      painter.setPen(pal.color(QPalette::Mid));
      painter.drawRect(h.adjusted(0, 0, -1, -1));
      painter.setPen(pal.color(QPalette::ButtonText));
      // A wide day keeps its title in the part of it that is on screen.
      QRect t = h.intersected(viewport()->rect());
      // A day 300 pixels wide with lanes of 100 centres its title in the visible part while at
      // least 200 pixels show. Below that the title is centred on the whole day and slides out of
      // view with it.
      if (t.width() < std::min(h.width(), 2 * positionWidth_)) t = h;
      painter.setFont(bold);
      painter.drawText(QRect(t.left(), 4, t.width(), lh), Qt::AlignCenter, HeaderDate(c));
      painter.setFont(base);
      painter.drawText(QRect(t.left(), 4 + lh, t.width(), lh), Qt::AlignCenter, HeaderDayName(c));
    }
  }
}

}  // namespace korva::ui
