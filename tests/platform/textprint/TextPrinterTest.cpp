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
