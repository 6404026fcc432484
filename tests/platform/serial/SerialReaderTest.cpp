// The serial line reader: line assembly (CR LF only, split reads, a bounded line, Latin-1), the
// trimming its owners apply, the port names, and the reader on a pseudo-terminal pair whose
// slave it opens while the test writes on the master.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>

#include "fixtures/PseudoTerminal.h"
#include "platform/serial/LineAssembler.h"
#include "platform/serial/SerialReader.h"

namespace {

using korva::serial::LineAssembler;
using korva::serial::SerialReader;

TEST(LineAssemblerTest, LinesEndAtCrLfOnly) {
  const struct {
    const char* nome;
    QList<QByteArray> leituras;
    QStringList linhas;
  } casos[] = {
      {"CR and LF in two reads", {"123\r", "\n"}, {"123"}},
      {"two lines in one read", {"12\r\n34\r\n"}, {"12", "34"}},
      {"a line over three reads", {"1", "2\r", "\n3\r\n"}, {"12", "3"}},
      {"a stray CR and a lone LF stay in the line", {" 7\r8\n9 \r\r\n"}, {" 7\r8\n9 \r"}},
      {"an empty line", {"\r\n"}, {""}},
      {"no terminator yet", {"123"}, {}},
      {"bytes above 127 are Latin-1", {QByteArray("\xff\x80\x01" "A\r\n")}, {QStringLiteral(u"\u00ff\u0080\u0001A")}},
  };
  for (const auto& c : casos) {
    LineAssembler a;
    QStringList linhas;
    for (const QByteArray& b : c.leituras) linhas << a.feed(b);
    EXPECT_EQ(linhas, c.linhas) << c.nome;
  }
}

TEST(LineAssemblerTest, ALineOverTheLimitIsDroppedUpToItsEnd) {
  LineAssembler a;
  const QByteArray limite(LineAssembler::kMaxLine, 'x');
  EXPECT_EQ(a.feed(limite + "\r\n"), QStringList{QString::fromLatin1(limite)});
  // 10,000 bytes without an end, in pieces, then the end of that line and a good one.
  QStringList linhas;
  for (int i = 0; i < 10; ++i) linhas << a.feed(QByteArray(1000, 'y'));
  linhas << a.feed("\r");
  linhas << a.feed("\nBOA\r\n");
  EXPECT_EQ(linhas, QStringList{QStringLiteral("BOA")});
  // One over the limit, CR LF inside one read.
  EXPECT_EQ(a.feed(limite + "z\r\nOK\r\n"), QStringList{QStringLiteral("OK")});
  // A partial line is forgotten on reset.
  a.feed("PARCIAL");
  a.reset();
  EXPECT_EQ(a.feed("NOVA\r\n"), QStringList{QStringLiteral("NOVA")});
}

TEST(LineAssemblerTest, TrimRemovesBlanksAndControlsAtTheEnds) {
  EXPECT_EQ(korva::serial::trimLine(QStringLiteral(" \t 836400\r12 \r")), QStringLiteral("836400\r12"));
  EXPECT_EQ(korva::serial::trimLine(QStringLiteral("\r\x01 ")), QString());
  EXPECT_EQ(korva::serial::trimLine(QStringLiteral(u"\u00ff 1 \u00a0")), QStringLiteral(u"\u00ff 1 \u00a0"));
}

TEST(PortNameTest, ComNamesAreTheSerialDevices) {
  EXPECT_EQ(korva::serial::deviceForPortName(QStringLiteral("COM2")), QStringLiteral("/dev/ttyS1"));
  EXPECT_EQ(korva::serial::deviceForPortName(QStringLiteral("com1")), QStringLiteral("/dev/ttyS0"));
  EXPECT_EQ(korva::serial::deviceForPortName(QStringLiteral("COM12")), QStringLiteral("/dev/ttyS11"));
  for (const char* igual : {"COM0", "COMX", "COM", "/dev/pts/3", "ttyUSB0"})
    EXPECT_EQ(korva::serial::deviceForPortName(QString::fromLatin1(igual)), QString::fromLatin1(igual));
}

// A pseudo-terminal pair: the reader opens the slave by its name, the test writes on the master.
class PtyTest : public ::testing::Test {
public:
  void SetUp() override {
    ASSERT_TRUE(pty.ok());
    escravo = pty.slaveName();
    leitor.OnLine = [this](const QString& l) { linhas << l; };
    leitor.OnConnection = [this](bool aberta) { estados << aberta; };
    korva::serial::PortSettings s;
    s.portName = escravo;
    leitor.setSettings(s);
  }
  void TearDown() override { leitor.Close(); }
  void escreve(const QByteArray& b) { ASSERT_TRUE(pty.write(b)); }
  bool espera(const std::function<bool()>& ok) { return korva::test::waitUntil(ok); }
  // Until the line has come: the bytes written with it in one write came in the same read.
  bool chegou(const char* linha) {
    return espera([this, linha] { return linhas.contains(QString::fromLatin1(linha)); });
  }

  korva::test::PseudoTerminal pty;
  QString escravo;
  SerialReader leitor;
  QStringList linhas;
  QList<bool> estados;
};

TEST_F(PtyTest, LinesArriveOnceAndInOrder) {
  ASSERT_TRUE(leitor.Open()) << leitor.errorString().toStdString();
  EXPECT_EQ(estados, QList<bool>{true});
  escreve("000\r\n001\r");
  ASSERT_TRUE(chegou("000"));  // the CR read with it, the LF later
  escreve("\n002\r\n003\r\n");
  ASSERT_TRUE(espera([this] { return linhas.size() >= 4; }));
  // Blanks, a stray CR, Latin-1 bytes and an empty line come as sent.
  escreve("  836400 \r\r\n\xe7\xff\x01X\r\n\r\n");
  ASSERT_TRUE(espera([this] { return linhas.size() >= 7; }));
  // 10,000 bytes without an end, then a good line: only the good line.
  escreve(QByteArray(10000, '9') + "\r\nBOA\r\n");
  ASSERT_TRUE(chegou("BOA"));
  EXPECT_EQ(linhas, (QStringList{QStringLiteral("000"), QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"),
                                 QStringLiteral("  836400 \r"), QStringLiteral(u"\u00e7\u00ff\u0001X"), QString(),
                                 QStringLiteral("BOA")}));
  EXPECT_EQ(korva::serial::trimLine(linhas[4]), QStringLiteral("836400"));
}

// A partial line does not survive the port's closing.
TEST_F(PtyTest, APartialLineIsDroppedWhenThePortCloses) {
  ASSERT_TRUE(leitor.Open());
  escreve("ANTES\r\nPARCIAL");
  ASSERT_TRUE(chegou("ANTES"));
  leitor.Close();
  EXPECT_FALSE(leitor.IsOpen());
  ASSERT_TRUE(leitor.Open());
  escreve("\r\nINTEIRA\r\n");
  ASSERT_TRUE(chegou("INTEIRA"));
  EXPECT_EQ(linhas, (QStringList{QStringLiteral("ANTES"), QString(), QStringLiteral("INTEIRA")}));
  EXPECT_EQ(estados, (QList<bool>{true, false, true}));
}

// The master going away is a port that disappeared: closed at the first error, reported once.
TEST_F(PtyTest, ThePortClosesOnceWhenTheMasterCloses) {
  ASSERT_TRUE(leitor.Open());
  pty.closeMaster();
  ASSERT_TRUE(espera([this] { return !leitor.IsOpen(); }));
  // Whatever the driver still reports finds the port closed.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(estados, (QList<bool>{true, false}));
}

TEST_F(PtyTest, AnUnknownPortDoesNotOpen) {
  korva::serial::PortSettings s;
  s.portName = QStringLiteral("/dev/korva-sem-porta");
  leitor.setSettings(s);
  EXPECT_FALSE(leitor.Open());
  EXPECT_FALSE(leitor.errorString().isEmpty());
  EXPECT_FALSE(leitor.IsOpen());
  EXPECT_TRUE(estados.isEmpty());
}

}  // namespace
