// The text printer: the page model and its text file (overlap shift, transliteration, page
// lengths, uncreatable file) and the paper (geometry read back from a PDF, printing only after
// an accepted printer choice).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/db/Errors.h"
#include "platform/report/Document.h"
#include "platform/report/Output.h"
#include "platform/textprint/TextPrinter.h"
#include "platform/ui/Prompts.h"
#include "tests/platform/report/ReportTestSupport.h"

using namespace korva;
using namespace korva::textprint;

namespace {

QByteArray readAll(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text lines of a one-line document composed by compose.
template <class F>
QString oneLine(F compose) {
  TextPrinter p;
  p.TamanhoQteColunas = 20;
  p.Abrir();
  compose(p);
  QString text = p.Texto();
  text.chop(2);  // CRLF
  return text;
}

}  // namespace

TEST(TextPrinter, TextFileHasFullPagesTheLastToItsLastUsedLineCrlfAndNoTrailingBlanks) {
  QTemporaryDir dir;
  TextPrinter p;
  p.TamanhoQteLinhas = 4;
  p.Abrir();
  p.Imp(1, 1, QStringLiteral("A"));
  p.Imp(3, 5, QStringLiteral("x   "));
  p.Novapagina();
  p.Imp(1, 1, QString());  // an empty text still makes its line part of the page
  p.Imp(2, 3, QStringLiteral("B"));
  p.Novapagina();
  p.Imp(2, 2, QStringLiteral("C"));
  p.TamanhoQteLinhas = 10;  // read at Abrir only
  const QString name = dir.filePath(QStringLiteral("romaneio.txt"));
  p.gerarTXT(name);
  p.Fechar();
  EXPECT_EQ(readAll(name), QByteArray("A\r\n\r\n    x\r\n\r\n"
                                      "\r\n  B\r\n\r\n\r\n"
                                      "\r\n C\r\n"));

  // Written again: the file is replaced, not appended to.
  p.Abrir();
  p.Imp(1, 1, QStringLiteral("Z"));
  p.gerarTXT(name);
  EXPECT_EQ(readAll(name), QByteArray("Z\r\n"));
}

TEST(TextPrinter, NoCharacterIsLostWhenRunsMeet) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, QString>> runs;  // column, text, in placement order
    QString line;
  };
  const std::vector<Case> cases = {
      {"placed apart stay put", {{1, "AB"}, {6, "CD"}}, "AB   CD"},
      {"touching is not overlapping", {{1, "ABC"}, {4, "DEF"}}, "ABCDEF"},
      {"starting inside moves one blank after", {{8, "ABCD"}, {11, "0001"}}, "       ABCD 0001"},
      {"running over later columns moves past them", {{10, "XYZ"}, {5, "0123456789"}}, "         XYZ 0123456789"},
      {"moved again while it lands in text", {{1, "AAAA"}, {6, "BBBB"}, {2, "CC"}}, "AAAA BBBB CC"},
      {"same column twice", {{3, "one"}, {3, "two"}}, "  one two"},
      {"empty text takes no room", {{1, ""}, {1, "X"}}, "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(oneLine([&](TextPrinter& p) {
                for (const auto& [col, text] : c.runs) p.Imp(1, col, text);
              }),
              c.line);
  }
  // In the file a condensed character is a column like any other.
  EXPECT_EQ(oneLine([](TextPrinter& p) {
              p.ImpF(1, 1, QStringLiteral("12345"), comp17);
              p.Imp(1, 3, QStringLiteral("X"));
            }),
            QStringLiteral("12345 X"));
}

TEST(TextPrinter, TextBecomesAscii) {
  EXPECT_EQ(TextPrinter::Translitera(QStringLiteral("Ação Édson nº 5ª São João")),
            QStringLiteral("Acao Edson no 5a Sao Joao"));
  // A line break inside a value must not split the printed line; unknown signs keep their place.
  EXPECT_EQ(TextPrinter::Translitera(QStringLiteral("a\r\nb\tc€d")), QStringLiteral("a  b c?d"));

  QTemporaryDir dir;
  TextPrinter p;
  p.Abrir();
  p.Imp(1, 1, QStringLiteral("CAPTAÇÃO"));
  p.Imp(1, 10, QStringLiteral("ok"));
  const QString name = dir.filePath(QStringLiteral("a.txt"));
  p.gerarTXT(name);
  EXPECT_EQ(readAll(name), QByteArray("CAPTACAO ok\r\n"));
}

TEST(TextPrinter, RunPastTheLastColumnIsKeptWhole) {
  TextPrinter p;
  p.TamanhoQteColunas = 10;
  p.Abrir();
  p.Imp(1, 8, QStringLiteral("ABCDEFGHIJ"));
  p.Imp(2, 14, QString(150, QLatin1Char('o')));
  EXPECT_EQ(p.Texto(), QStringLiteral("       ABCDEFGHIJ\r\n") + QString(13, QLatin1Char(' ')) +
                           QString(150, QLatin1Char('o')) + QStringLiteral("\r\n"));
  ASSERT_EQ(p.Paginas().size(), 1u);
}

TEST(TextPrinter, UncreatableFileIsReportedAndAbortsSilently) {
  QTemporaryDir dir;
  for (const QString& name : {dir.filePath(QStringLiteral("missing/lote.txt")), dir.path()}) {
    SCOPED_TRACE(name.toStdString());
    ui::ScriptedPrompts prompts;
    TextPrinter p;
    p.Abrir();
    p.Imp(1, 1, QStringLiteral("x"));
    EXPECT_THROW(p.gerarTXT(name), Abort);
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Não foi possível criar o arquivo ") + name);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/lote.txt"))));
    p.Fechar();
  }
}

TEST(TextPrinter, MisuseIsAnErrorNotASilentLoss) {
  TextPrinter p;
  EXPECT_THROW(p.Imp(1, 1, QStringLiteral("x")), Error);
  EXPECT_THROW(p.Novapagina(), Error);
  p.Abrir();
  EXPECT_THROW(p.Imp(0, 1, QStringLiteral("x")), Error);
  EXPECT_THROW(p.Imp(1, 0, QStringLiteral("x")), Error);
  p.Fechar();
  p.Fechar();
  EXPECT_THROW(p.Imp(1, 1, QStringLiteral("x")), Error);
}

namespace {

// A word of a PDF page as pdftotext -bbox places it, in points from the paper's top left.
struct Word {
  int page;
  QString text;
  double xMin, yMin, xMax, yMax;
};

struct PdfWords {
  QSizeF paper;
  std::vector<Word> words;

  const Word& find(const QString& text) const {
    for (const Word& w : words)
      if (w.text == text) return w;
    ADD_FAILURE() << "no word " << text.toStdString();
    static const Word none{};
    return none;
  }
};

PdfWords pdfWords(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext -bbox failed on " << file.toStdString();
    return {};
  }
  PdfWords out;
  int page = 0;
  static const QRegularExpression pageRe(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
  static const QRegularExpression wordRe(QStringLiteral(
      "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    if (const auto m = pageRe.match(line); m.hasMatch()) {
      ++page;
      out.paper = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    } else if (const auto w = wordRe.match(line); w.hasMatch()) {
      out.words.push_back({page, w.captured(5), w.captured(1).toDouble(), w.captured(2).toDouble(),
                           w.captured(3).toDouble(), w.captured(4).toDouble()});
    }
  }
  return out;
}

// Sends every print to a PDF file instead of the print dialog, accepting or cancelling.
struct PdfChooser {
  QString file;
  bool accept = true;
  int calls = 0;

  explicit PdfChooser(const QString& f) : file(f) {
    report::setPrinterChooser([this](QPrinter& printer, int) {
      ++calls;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(file);
      return accept;
    });
  }
  ~PdfChooser() { report::setPrinterChooser({}); }
};

constexpr double kPointsPerInch = 72.0;
constexpr double kMarginPt = 10.0 / 25.4 * kPointsPerInch;

}  // namespace

TEST(TextPrinterPaper, PrintsOnlyAfterAnAcceptedPrinterChoice) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("paper.pdf"));
  PdfChooser chooser(pdf);

  TextPrinter p;
  p.TamanhoQteColunas = 90;
  p.Abrir();
  p.Imp(2, 1, QStringLiteral("PECUARISTA:"));
  p.Imp(2, 14, QStringLiteral("João da Silva"));
  p.Novapagina();
  p.Imp(1, 1, QString());
  p.ImpF(2, 1, QStringLiteral("TOTAL GERAL"), negrito | expandido);
  EXPECT_TRUE(p.Setup());
  EXPECT_FALSE(QFile::exists(pdf));  // printing waits for Fechar
  p.Fechar();
  const QStringList pages = report::test::pdfPages(pdf);
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("PECUARISTA: +Joao da Silva"))));
  EXPECT_TRUE(pages[1].contains(QRegularExpression(QStringLiteral("TOTAL +GERAL"))));
  // Closed again, as clean-up does: nothing more is printed.
  QFile::remove(pdf);
  p.Fechar();
  EXPECT_FALSE(QFile::exists(pdf));

  // A cancelled choice prints nothing.
  chooser.accept = false;
  p.Abrir();
  p.Imp(1, 1, QStringLiteral("x"));
  EXPECT_FALSE(p.Setup());
  p.Fechar();
  EXPECT_FALSE(QFile::exists(pdf));

  // A document written as text and closed is not printed, nor is the printer asked.
  chooser.calls = 0;
  p.Abrir();
  p.Imp(1, 1, QStringLiteral("x"));
  p.gerarTXT(dir.filePath(QStringLiteral("lote.txt")));
  p.Fechar();
  EXPECT_EQ(chooser.calls, 0);
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST(TextPrinterPaper, ColumnsAndLinesKeepTheirPitch) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("geometry.pdf"));
  PdfChooser chooser(pdf);

  // 70 columns at 10 cpi and 60 lines fit A4 inside the margins, so nothing is reduced.
  TextPrinter p;
  p.TamanhoQteColunas = 70;
  p.TamanhoQteLinhas = 60;
  p.Abrir();
  const QString run = QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");  // 34 characters
  p.Imp(1, 1, QStringLiteral("A"));
  p.Imp(1, 41, QStringLiteral("B"));
  p.Imp(2, 1, QStringLiteral("C"));
  p.Imp(3, 1, run);
  p.ImpF(4, 1, run.toLower(), comp17);
  p.ImpF(5, 1, QStringLiteral("WWWWWWWWWWWWWWWWW"), expandido);  // 17 characters
  p.ImpF(6, 1, QStringLiteral("NNNNNNNNNNNNNNNNN"), comp17 | expandido);
  p.ImpF(7, 1, QStringLiteral("0123456789012345678"), comp17);  // 19 condensed, narrower than 12 columns
  p.Imp(7, 13, QStringLiteral("Z"));
  ASSERT_TRUE(p.Setup());
  p.Fechar();

  const PdfWords pdf1 = pdfWords(pdf);
  // The printer's A4 is rounded to whole points; positions scale with it.
  const double k = pdf1.paper.width() / QPageSize(QPageSize::A4).size(QPageSize::Point).width();
  const Word& a = pdf1.find(QStringLiteral("A"));
  EXPECT_NEAR(a.xMin, kMarginPt * k, 1.0);
  EXPECT_NEAR(pdf1.find(QStringLiteral("B")).xMin - a.xMin, 4 * kPointsPerInch * k, 0.5);
  EXPECT_NEAR(pdf1.find(QStringLiteral("C")).yMin - a.yMin, kPointsPerInch / 6 * k, 0.5);
  const Word& normal = pdf1.find(run);
  const double width = normal.xMax - normal.xMin;
  EXPECT_NEAR(width, 3.4 * kPointsPerInch * k, 1.0);
  const Word& condensed = pdf1.find(run.toLower());
  EXPECT_NEAR((condensed.xMax - condensed.xMin) / width, 10.0 / 17.0, 0.01);
  const Word& wide = pdf1.find(QStringLiteral("WWWWWWWWWWWWWWWWW"));
  EXPECT_NEAR((wide.xMax - wide.xMin) / width, 1.0, 0.01);  // half the characters, twice as wide
  const Word& both = pdf1.find(QStringLiteral("NNNNNNNNNNNNNNNNN"));
  EXPECT_NEAR((both.xMax - both.xMin) / width, 10.0 / 17.0, 0.01);
  // On paper the condensed run ends before column 13, so the run there keeps its place.
  EXPECT_NEAR(pdf1.find(QStringLiteral("Z")).xMin - a.xMin, 1.2 * kPointsPerInch * k, 0.5);
}

TEST(TextPrinterPaper, WidePageIsReducedToFitAndLine66IsOnIt) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
  PdfChooser chooser(pdf);

  TextPrinter p;
  p.TamanhoQteColunas = 90;
  p.TamanhoQteLinhas = 66;
  p.Abrir();
  p.Imp(1, 1, QStringLiteral("A"));
  p.Imp(1, 41, QStringLiteral("B"));
  p.Imp(1, 90, QStringLiteral("E"));
  p.Imp(66, 1, QStringLiteral("ULTIMA"));
  ASSERT_TRUE(p.Setup());
  p.Fechar();

  const PdfWords words = pdfWords(pdf);
  ASSERT_FALSE(words.words.empty());
  for (const Word& w : words.words) EXPECT_EQ(w.page, 1) << w.text.toStdString();
  const double k = words.paper.width() / QPageSize(QPageSize::A4).size(QPageSize::Point).width();
  // 90 columns at 10 cpi are 9 inches: the page is scaled into the 190 mm between the margins.
  const double scale = (190.0 / 25.4) / 9.0;
  const Word& a = words.find(QStringLiteral("A"));
  EXPECT_NEAR(words.find(QStringLiteral("B")).xMin - a.xMin, 4 * kPointsPerInch * scale * k, 0.5);
  EXPECT_LE(words.find(QStringLiteral("E")).xMax, words.paper.width() - kMarginPt * k + 0.5);
  const Word& last = words.find(QStringLiteral("ULTIMA"));
  EXPECT_NEAR(last.yMin - a.yMin, 65 * kPointsPerInch / 6 * scale * k, 0.5);
  EXPECT_LE(last.yMax, words.paper.height() - kMarginPt * k + 2.0);
}
