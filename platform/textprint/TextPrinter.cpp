/*
 * Collects runs of text placed by line and column, and lays the same pages out two ways: as lines
 * of characters in Texto and as drawing operations in Documento. Abrir latches the settings and
 * starts the page list, ImpF appends runs to the last page, and Setup keeps the chosen printer for
 * Fechar. Overlaps are not settled while runs are placed: both layouts group the runs with byLine
 * and settle them with resolveLine. The pages outlive Fechar, until the next Abrir.
 */
#include "platform/textprint/TextPrinter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>

#include "platform/db/Errors.h"
#include "platform/report/Document.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"

namespace korva::textprint {

namespace {

constexpr double kUnitsPerInch = 96.0;  // report::Document's design units
constexpr double kMarginMm = 10.0;
// Slack for comparing fractional column positions, so that runs which just touch, as after widths
// of 10/17 column, do not count as overlapping.
constexpr double kEpsilon = 1e-9;

// Where each run of one line starts, in columns (1-based, fractional on paper), given each
// run's width in columns. Runs keep their place unless they would start inside or run over
// text placed before them on the line; then they start one blank after that text.
std::vector<double> resolveLine(const std::vector<const Trecho*>& runs, const std::vector<double>& widths,
                                double blank) {
  std::vector<double> starts(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    double start = runs[i]->coluna;
    // A move past one run may land on another, so the check repeats until nothing moves. Each move
    // goes further right, so the loop ends. With a run of 5 characters at column 1 and a second
    // run at column 3, the second starts at 1 + 5 + 1 = 7.
    for (bool moved = true; moved;) {
      moved = false;
      for (size_t j = 0; j < i; ++j) {
        if (widths[j] <= kEpsilon) continue;
        const double from = starts[j], to = starts[j] + widths[j];
        const bool startsInside = start >= from - kEpsilon && start < to - kEpsilon;
        const bool runsOver = start < from - kEpsilon && start + widths[i] > from + kEpsilon;
        if (startsInside || runsOver) {
          start = to + blank;
          moved = true;
        }
      }
    }
    starts[i] = start;
  }
  return starts;
}

// The runs of a page grouped by line, each line's runs in the order placed.
std::vector<std::pair<int, std::vector<const Trecho*>>> byLine(const Pagina& page) {
  std::vector<std::pair<int, std::vector<const Trecho*>>> lines;
  for (const Trecho& t : page.trechos) {
    auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == t.linha; });
    if (it == lines.end()) {
      lines.push_back({t.linha, {}});
      it = lines.end() - 1;
    }
    it->second.push_back(&t);
  }
  std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return lines;
}

int lastUsedLine(const Pagina& page) {
  int last = 0;
  for (const Trecho& t : page.trechos) last = std::max(last, t.linha);
  return last;
}

// Advance of one character of the monospaced font, as a fraction of its em.
double advancePerEm(const QFont& font) {
  QFont f = font;
  f.setPixelSize(1000);
  return QFontMetricsF(f).horizontalAdvance(QLatin1Char('0')) / 1000.0;
}

QFont baseFont() {
  QFont f(QStringLiteral("DejaVu Sans Mono"));
  f.setStyleHint(QFont::Monospace);
  f.setFixedPitch(true);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

}  // namespace

TextPrinter::TextPrinter() = default;
// Defined here, where QPrinter is a complete type: the header only declares it, and destroying the
// unique_ptr needs its definition.
TextPrinter::~TextPrinter() = default;

QString TextPrinter::Translitera(const QString& texto) {
  // Compatibility decomposition splits é into e and a combining accent, and turns º into o. One
  // character can become several, so columns are counted on the result.
  const QString decomposed = texto.normalized(QString::NormalizationForm_KD);
  QString out;
  out.reserve(decomposed.size());
  for (const QChar c : decomposed) {
    const ushort u = c.unicode();
    if (u >= 0x20 && u < 0x7F) out += c;
    else if (u < 0x20 || u == 0x7F) out += QLatin1Char(' ');  // a line break would split the line
    else if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_Enclosing ||
             c.category() == QChar::Mark_SpacingCombining)
      continue;  // the accent of a decomposed letter
    else if (c.isLowSurrogate())
      continue;  // counted with its high surrogate
    else out += QLatin1Char('?');
  }
  return out;
}

void TextPrinter::Abrir() {
  // At least one line and one column: Documento divides by both when it scales the page.
  linhas_ = std::max(1, TamanhoQteLinhas);
  colunas_ = std::max(1, TamanhoQteColunas);
  lpp_ = 6;
  fonte_ = FonteTamanhoPadrao;
  // One page from the start, so back() in ImpF has a page to return.
  paginas_.assign(1, Pagina{});
  imprimir_ = false;
  printer_.reset();
  aberto_ = true;
}

void TextPrinter::exigeAberto() const {
  if (!aberto_) throw Error(QStringLiteral("Nenhum documento aberto na impressora de texto"));
}

double TextPrinter::cpi() const { return fonte_ == S12cpp ? 12.0 : 10.0; }

void TextPrinter::Imp(int linha, int coluna, const QString& texto) { ImpF(linha, coluna, texto, normal); }

void TextPrinter::ImpF(int linha, int coluna, const QString& texto, Estilos estilos) {
  exigeAberto();
  if (linha < 1 || coluna < 1)
    throw Error(QStringLiteral("Posição de impressão inválida: linha %1, coluna %2").arg(linha).arg(coluna));
  paginas_.back().trechos.push_back(Trecho{linha, coluna, Translitera(texto), estilos});
}

void TextPrinter::Novapagina() {
  exigeAberto();
  paginas_.push_back(Pagina{});
}

QString TextPrinter::Texto() const {
  QString out;
  for (size_t p = 0; p < paginas_.size(); ++p) {
    const Pagina& page = paginas_[p];
    const int used = lastUsedLine(page);
    const int count = p + 1 == paginas_.size() ? used : std::max(linhas_, used);
    std::vector<QString> lines(static_cast<size_t>(count));
    for (const auto& [linha, runs] : byLine(page)) {
      std::vector<double> widths;
      for (const Trecho* t : runs) widths.push_back(t->texto.size());
      const std::vector<double> starts = resolveLine(runs, widths, 1);
      QString& line = lines[static_cast<size_t>(linha - 1)];
      for (size_t i = 0; i < runs.size(); ++i) {
        const int at = static_cast<int>(starts[i]) - 1;
        const QString& text = runs[i]->texto;
        // A later run may stand to the left of an earlier one, so the line is padded to the run's
        // end and the run replaces blanks in place.
        if (line.size() < at + text.size()) line = line.leftJustified(at + text.size(), QLatin1Char(' '));
        line.replace(at, text.size(), text);
      }
    }
    for (QString& line : lines) {
      int end = line.size();
      while (end > 0 && line.at(end - 1) == QLatin1Char(' ')) --end;
      out += line.left(end);
      out += QLatin1String("\r\n");
    }
  }
  return out;
}

void TextPrinter::gerarTXT(const QString& nome) {
  const QByteArray bytes = Texto().toLatin1();
  QSaveFile file(nome);
  // QSaveFile writes to a temporary file and puts it under nome only at commit, so a failure at
  // any step leaves an existing file as it was.
  const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
  if (!written) {
    file.cancelWriting();
    ui::MessageDlg(QStringLiteral("Não foi possível criar o arquivo ") + nome, ui::MsgType::Error, ui::mbOK);
    throw Abort();
  }
}

report::Document TextPrinter::Documento() const {
  report::Document doc;
  doc.paperSize = QPageSize::A4;
  doc.orientation = QPageLayout::Portrait;
  const QSizeF paperMm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
  const double unitsPerMm = kUnitsPerInch / 25.4;
  doc.pageSize = QSizeF(paperMm.width() * unitsPerMm, paperMm.height() * unitsPerMm);
  const double margin = kMarginMm * unitsPerMm;

  // The whole page of columns and lines, scaled down uniformly into the printable area.
  const double pitch = cpi();
  const double cellWidth = kUnitsPerInch / pitch, cellHeight = kUnitsPerInch / lpp_;
  // At 10 cpi and 6 lines per inch, 80 by 66 cells take 768 by 1056 units, while A4 within its
  // margins offers about 718 by 1047. The width decides: both directions shrink to about 0.935.
  // The 1.0 keeps small pages from being enlarged.
  const double scale = std::min({1.0, (doc.pageSize.width() - 2 * margin) / (colunas_ * cellWidth),
                                 (doc.pageSize.height() - 2 * margin) / (linhas_ * cellHeight)});

  const QFont base = baseFont();
  const double ratio = advancePerEm(base);
  for (const Pagina& page : paginas_) {
    report::Page out;
    for (const auto& [linha, runs] : byLine(page)) {
      // Width of a run in page columns: condensed 17 cpi, expanded twice as wide.
      std::vector<double> widths, charCols;
      for (const Trecho* t : runs) {
        // At 10 cpi a condensed character takes 10/17, about 0.59 column, and one both condensed
        // and expanded about 1.18.
        double cols = pitch / (t->estilos.testFlag(comp17) ? 17.0 : pitch);
        if (t->estilos.testFlag(expandido)) cols *= 2;
        charCols.push_back(cols);
        widths.push_back(cols * t->texto.size());
      }
      const std::vector<double> starts = resolveLine(runs, widths, 1);
      for (size_t i = 0; i < runs.size(); ++i) {
        const Trecho& t = *runs[i];
        QFont f = base;
        // The em that makes one character as wide as its cell (expanded: the normal cell, stretched).
        const double cell = cellWidth * scale * charCols[i];
        // Cell width divided by the advance per em gives the em in page units, and 72/96 turns
        // that into points: a 9.6 unit cell with a ratio of 0.6 gives 16 units, or 12 points.
        f.setPointSizeF((t.estilos.testFlag(expandido) ? cell / 2 : cell) / ratio * 72.0 / kUnitsPerInch);
        if (t.estilos.testFlag(expandido)) f.setStretch(200);
        f.setBold(t.estilos.testFlag(negrito));
        // Each character in its own cell: devices round font sizes, and a long run drawn as one
        // text would drift off the column grid.
        const double top = margin + (linha - 1) * cellHeight * scale;
        for (qsizetype k = 0; k < t.texto.size(); ++k) {
          if (t.texto.at(k) == QLatin1Char(' ')) continue;
          report::DrawOp op;
          op.kind = report::DrawOp::Text;
          op.text = t.texto.at(k);
          op.rect = QRectF(margin + (starts[i] - 1 + k * charCols[i]) * cellWidth * scale, top, cell, cellHeight * scale);
          op.flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine;
          op.font = f;
          out.ops.push_back(std::move(op));
        }
      }
    }
    doc.pages.push_back(std::move(out));
  }
  return doc;
}

bool TextPrinter::Setup() {
  exigeAberto();
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // No printer margins, since Documento's positions already include the margin within the full A4
  // page.
  printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  imprimir_ = report::choosePrinter(*printer, static_cast<int>(paginas_.size()));
  printer_ = imprimir_ ? std::move(printer) : nullptr;
  return imprimir_;
}

void TextPrinter::Fechar() {
  if (!aberto_) return;
  // The state is cleared and the printer taken out before printing, so when printTo throws, a
  // second call finds the document closed and does not print again.
  aberto_ = false;
  if (!imprimir_ || !printer_) return;
  imprimir_ = false;
  const std::unique_ptr<QPrinter> printer = std::move(printer_);
  report::printTo(Documento(), *printer);
}

}  // namespace korva::textprint
