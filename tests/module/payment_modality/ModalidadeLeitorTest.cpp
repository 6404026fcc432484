// The serial bar-code reader of the payment-modality window: the field a line goes into by bank,
// payment form and layout; lines sent on a pseudo-terminal pair (the workstation's row names the
// slave, the test writes on the master) reaching the page on screen; the lamps; the settings
// row and "&Leitor"; a port that goes away; lines that must change nothing.
#include "fixtures/PseudoTerminal.h"
#include "module/payment_modality/LeitorCodBar.h"
#include "platform/serial/SerialReader.h"
#include "platform/ui/Lamp.h"
#include "platform/ui/SerialSettingsDialog.h"
#include "tests/module/payment_modality/ModalidadeJanelaFixture.h"

namespace titulos {

namespace {

using korva::serial::Parity;
using korva::serial::SerialReader;
using korva::serial::StopBits;
using korva::test::waitUntil;
using korva::ui::Lamp;

const char* const kInformeBanco = "Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!";
const char* const kProblemas =
    "Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações no cadastro de parâmetros "
    "ou no botão \"Leitor\" desta Tela!";

QStringList textos(std::initializer_list<const char*> l) {
  QStringList r;
  for (const char* t : l) r << QString::fromUtf8(t);
  return r;
}

class ModalidadeLeitorTest : public ModalidadeJanelaTest {
public:
  void SetUp() override {
    tinhaEstacao_ = qEnvironmentVariableIsSet("ClientName");
    estacaoAntes_ = qgetenv("ClientName");
    qputenv("ClientName", "leitor-teste");  // the window asks for it in upper case
    ASSERT_TRUE(pty.ok());
    ModalidadeJanelaTest::SetUp();
    // The lines the port hands over, before the window's own handler takes them.
    auto daJanela = porta()->OnLine;
    porta()->OnLine = [this, daJanela](const QString& l) {
      chegadas << l;
      if (daJanela) daJanela(l);
    };
  }
  void TearDown() override {
    ModalidadeJanelaTest::TearDown();
    if (tinhaEstacao_)
      qputenv("ClientName", estacaoAntes_);
    else
      qunsetenv("ClientName");
  }

  // The workstation's reader row.
  void leitor(const QString& porta, const QVariant& taxa = 9600, const QVariant& parada = 1,
              const QString& paridade = QStringLiteral("Nenhum"), const QString& estacao = QStringLiteral("LEITOR-TESTE")) {
    exec("DELETE FROM KORVA_PCP.PARAMETRO_BALANCA");
    exec(QStringLiteral("INSERT INTO KORVA_PCP.PARAMETRO_BALANCA (CODIGO_EMPRESA, ESTACAO, PORTA_LEITOR, "
                        "BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR, BITS_PARADA_LEITOR, PARIDADE_LEITOR, "
                        "CONTROLE_FLUXO_LEITOR) VALUES (1, :e, :p, :t, 8, :s, :par, 'Nenhum')"),
         {{QStringLiteral("e"), estacao},
          {QStringLiteral("p"), porta},
          {QStringLiteral("t"), taxa},
          {QStringLiteral("s"), parada},
          {QStringLiteral("par"), paridade}});
  }
  SerialReader* porta() { return j().Controle<SerialReader>(QStringLiteral("ComPortLeitor")); }
  // Writes on the master and waits until the port has handed over that many more lines.
  void envia(const QList<QByteArray>& escritas, int linhas) {
    const int antes = chegadas.size();
    for (const QByteArray& b : escritas) ASSERT_TRUE(pty.write(b));
    ASSERT_TRUE(waitUntil([&] { return chegadas.size() >= antes + linhas; })) << chegadas.join('|').toStdString();
  }
  void lampadas(bool acesas) {
    for (const LampadaLeitor& l : LampadasLeitor()) {
      EXPECT_EQ(c<Lamp>(l.lampada)->State(), acesas) << l.lampada;
      EXPECT_EQ(c<QLabel>(l.rotulo)->text(), LegendaLeitor(acesas)) << l.rotulo;
    }
  }

  korva::test::PseudoTerminal pty;
  QStringList chegadas;

private:
  bool tinhaEstacao_ = false;
  QByteArray estacaoAntes_;
};

// Every bank of the table, each payment form and layout that chooses; a bank without a field
// names none.
TEST(CampoLeitorCodBarTest, TheFieldByBankPaymentFormAndLayout) {
  const struct {
    double banco;
    const char* forma;
    const char* leiaute;
    const char* campo;
  } casos[] = {
      {1, "30", "CNAB 240", "edtCodBarBB"},
      {1, "11", "", "edtCodBarBB"},
      {33, "11", "CNAB 240", "edtCodBarraSantanderCtaTriComCodigoBarra"},
      {33, "31", "CNAB 240", "edtCodBarSantander"},
      {33, "", "", "edtCodBarSantander"},
      {41, "11", "", "EdtCodBarraBanrisulCtaTriComCodigoBarra"},
      {41, "30", "", "edtBanrisulCodBarraTT"},
      {237, "11", "CNAB 240", "edtCodBarraBradescoCtaTriComCodigoBarra"},
      {237, "31", "CNAB 240", "edtCodBarBradesco"},
      {237, "11", "PAGFOR", "ed_Codigo_Barra"},
      {237, "31", "", "ed_Codigo_Barra"},
      {341, "11", "CNAB 240", "edtCodBarItau"},
      {356, "30", "", "edtCodBarReal"},
      {399, "31", "", "edtCodBarHSBC"},
      {409, "30", "", "edtCodBarUnb"},
      {422, "COB", "", "edtSafraCodBarraTT"},
      {637, "11", "", "EdtCodBarraSofisaCtaTriComCodigoBarra"},
      {637, "31", "", "edtSofisaCodBarraTT"},
      {745, "081", "", "edtCodBarCtb"},
      {756, "11", "", "EdtCodBarraSicoobCtaTriComCodigoBarra"},
      {756, "30", "", "EdtCodBarraSicoob"},
      {0, "30", "", ""},
      {104, "11", "CNAB 240", ""},
      {1.5, "30", "", ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(CampoLeitorCodBar(c.banco, QString::fromLatin1(c.forma), QString::fromLatin1(c.leiaute)),
              QString::fromLatin1(c.campo))
        << c.banco << ' ' << c.forma << ' ' << c.leiaute;
}

// Lines written on the master reach the slip field of the page on screen: each line once and in
// order, trimmed, Latin-1; an empty line changes nothing; a run of bytes without an end is lost
// and the good line after it is taken.
TEST_F(ModalidadeLeitorTest, LinesFromThePortFillTheFieldOfThePageOnScreen) {
  leitor(pty.slaveName());
  modalidade(9601, 1, "30");
  altera(9601, [&](Form&) {
    ASSERT_TRUE(porta()->IsOpen());
    auto* campo = c<korva::ui::Edit>("edtCodBarBB");
    QStringList vistos;
    const QMetaObject::Connection escuta =
        QObject::connect(campo, &QLineEdit::textChanged, campo, [&](const QString& t) { vistos << t; });
    const struct {
      const char* nome;
      QList<QByteArray> escritas;
      int linhas;
      QStringList textos;
    } casos[] = {
        {"CR and LF in two writes", {"00190\r", "\n"}, 1, {"00190"}},
        {"two lines in one write", {"111\r\n222\r\n"}, 2, {"111", "222"}},
        {"blanks and a stray CR", {"  23793 \r\r\n"}, 1, {"23793"}},
        {"garbage bytes", {"\xe7\xff\x01X\x02\r\n"}, 1, {QStringLiteral(u"\u00e7\u00ff\u0001X")}},
        {"an empty line", {"\r\n"}, 1, {}},
        {"a blank line", {" \t\x01 \r\n"}, 1, {}},
        {"10,000 bytes without CR LF, then a good line", {QByteArray(10000, '9'), "\r\n34191\r\n"}, 1, {"34191"}},
    };
    QString agora;
    for (const auto& caso : casos) {
      SCOPED_TRACE(caso.nome);
      vistos.clear();
      envia(caso.escritas, caso.linhas);
      EXPECT_EQ(vistos, caso.textos);
      if (!caso.textos.isEmpty()) agora = caso.textos.back();
      EXPECT_EQ(campo->Text(), agora);
    }
    QObject::disconnect(escuta);
    EXPECT_EQ(chegadas.last(), "34191");  // the long run never came as a line
    EXPECT_TRUE(prompts.asked().isEmpty());
  });
}

// The page on screen decides: the slip field of its bank (the file-layout Bradesco page's
// "Título de Terceiro" field, the CNAB 240 one's own), no other field; a row without a bank
// with a field of its own is told to name one.
TEST_F(ModalidadeLeitorTest, TheLineGoesToTheSlipFieldOfTheRowsBank) {
  const struct {
    int banco;
    const char* forma;
    const char* leiaute;
    const char* campo;
  } casos[] = {
      {1, "30", "CNAB 240", "edtCodBarBB"},           {33, "31", "CNAB 240", "edtCodBarSantander"},
      {237, "31", "PAGFOR", "ed_Codigo_Barra"},       {237, "31", "CNAB 240", "edtCodBarBradesco"},
      {341, "31", "CNAB 240", "edtCodBarItau"},       {356, "30", "CNAB 240", "edtCodBarReal"},
      {399, "31", "CNAB 240", "edtCodBarHSBC"},       {745, "081", "CNAB 240", "edtCodBarCtb"},
  };
  const char* const todos[] = {"edtCodBarBB",   "edtCodBarSantander", "ed_Codigo_Barra", "edtCodBarBradesco",
                               "edtCodBarItau", "edtCodBarReal",      "edtCodBarHSBC",   "edtCodBarCtb"};
  int id = 9601;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.campo);
    exec(QStringLiteral("UPDATE KORVA_FIN.BANCO SET LEIAUTE_PAGFOR = :l WHERE CODIGO_BANCO = 237"),
         {{QStringLiteral("l"), QString::fromLatin1(caso.leiaute)}});
    modalidade(id, caso.banco, caso.forma);
    altera(id++, [&](Form&) {
      ASSERT_EQ(j().leiaute_pagfor, caso.leiaute);
      j().ComDataPacketLeitorPacket(nullptr, QStringLiteral(" 7501\r"));
      for (const char* e : todos)
        EXPECT_EQ(c<korva::ui::Edit>(e)->Text(), e == QLatin1String(caso.campo) ? "7501" : "") << e;
      EXPECT_TRUE(prompts.asked().isEmpty());
    });
  }

  // No bank, and a bank whose page has no reader field.
  novo([&](Form&) {
    ASSERT_TRUE(linha("CODIGO_BANCO_MODALIDADE").IsNull());
    j().ComDataPacketLeitorPacket(nullptr, QStringLiteral("7502"));
    EXPECT_EQ(prompts.texts(), textos({kInformeBanco}));
    EXPECT_EQ(prompts.last().type, korva::ui::MsgType::Error);
    linha("CODIGO_BANCO_MODALIDADE").SetAsFloat(8001);
    prompts.clear();
    j().ComDataPacketLeitorPacket(nullptr, QStringLiteral("7503"));
    EXPECT_EQ(prompts.texts(), textos({kInformeBanco}));
    for (const char* e : todos) EXPECT_EQ(c<korva::ui::Edit>(e)->Text(), "") << e;
  });
}

// A field bound to the row (the bills' bar code) takes the line into its column.
TEST_F(ModalidadeLeitorTest, ABoundFieldTakesTheLineIntoTheRow) {
  modalidade(9601, 33, "11");
  altera(9601, [&](Form&) {
    auto* campo = j().Controle<DbEdit>(QStringLiteral("edtCodBarraSantanderCtaTriComCodigoBarra"));
    if (!campo) {
      // Where the form has no such field yet, one bound as the bills' is.
      campo = new DbEdit(j().Pagina(QStringLiteral("TabContasTributosComCodigoBarrasSantander")),
                         QStringLiteral("edtCodBarraSantanderCtaTriComCodigoBarra"));
      campo->SetDataSource(j().DBEdit2->DataSource());
      campo->SetDataField(QStringLiteral("CODIGO_BARRA_BOLETO"));
    }
    j().ComDataPacketLeitorPacket(nullptr, QStringLiteral("\r 85800000001234567890123\r"));
    EXPECT_EQ(linha("CODIGO_BARRA_BOLETO").AsString(), "85800000001234567890123");
    EXPECT_EQ(campo->Text(), "85800000001234567890123");
    EXPECT_EQ(c<korva::ui::Edit>("edtCodBarSantander")->Text(), "");
    campo->SetReadOnly(true);
    j().ComDataPacketLeitorPacket(nullptr, QStringLiteral("111"));
    EXPECT_EQ(linha("CODIGO_BARRA_BOLETO").AsString(), "85800000001234567890123");
  });
}

// The locks hold: no line goes into a read-only or a disabled field, and an empty line never
// empties a code just read.
TEST_F(ModalidadeLeitorTest, NoLineGoesIntoAReadOnlyOrDisabledField) {
  modalidade(9601, 1, "30");
  altera(9601, [&](Form&) {
    auto* campo = c<korva::ui::Edit>("edtCodBarBB");
    j().ComDataPacketLeitorPacket(nullptr, QStringLiteral("100"));
    EXPECT_EQ(campo->Text(), "100");
    for (const char* vazia : {"", "\r", " \t "}) {
      j().ComDataPacketLeitorPacket(nullptr, QString::fromLatin1(vazia));
      EXPECT_EQ(campo->Text(), "100");
    }
    campo->setEnabled(false);
    j().ComDataPacketLeitorPacket(nullptr, QStringLiteral("200"));
    EXPECT_EQ(campo->Text(), "100");
    campo->setEnabled(true);
    campo->SetReadOnly(true);
    j().ComDataPacketLeitorPacket(nullptr, QStringLiteral("300"));
    EXPECT_EQ(campo->Text(), "100");
    campo->SetReadOnly(false);
    j().ComDataPacketLeitorPacket(nullptr, QStringLiteral("400"));
    EXPECT_EQ(campo->Text(), "400");
    EXPECT_TRUE(prompts.asked().isEmpty());
  });

  // A title settled by its entry note: everything locked, "&Leitor" too.
  lista->Q_TituloPagar->Edit();
  lista->Q_TituloPagar->FieldByName(QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA")).SetAsFloat(77);
  modalidade(9602, 341, "31");
  altera(9602, [&](Form&) {
    EXPECT_FALSE(j().B_Leitor->isEnabled());
    j().ComDataPacketLeitorPacket(nullptr, QStringLiteral("500"));
    EXPECT_EQ(c<korva::ui::Edit>("edtCodBarItau")->Text(), "");
  });
  lista->Q_TituloPagar->FieldByName(QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA")).Clear();
  altera(9602, [&](Form&) {
    EXPECT_TRUE(j().B_Leitor->isEnabled());
    j().ComDataPacketLeitorPacket(nullptr, QStringLiteral("600"));
    EXPECT_EQ(c<korva::ui::Edit>("edtCodBarItau")->Text(), "600");
  });
}

// The sixteen lamps, one on each slip and bill sub-page with its label: dark until the port
// opens, lit while it is open; a master that goes away closes the port at its first error,
// the lamps go dark and nobody is asked anything.
TEST_F(ModalidadeLeitorTest, TheLampsFollowThePort) {
  for (const LampadaLeitor& l : LampadasLeitor()) {
    auto* lampada = c<Lamp>(l.lampada);
    EXPECT_TRUE(j().Pagina(QString::fromLatin1(l.pagina))->isAncestorOf(lampada)) << l.lampada;
    EXPECT_EQ(c<QLabel>(l.rotulo)->parentWidget(), lampada->parentWidget()) << l.rotulo;
  }
  lampadas(false);
  leitor(pty.slaveName());
  modalidade(9601, 1, "30");
  altera(9601, [&](Form&) {
    ASSERT_TRUE(porta()->IsOpen());
    lampadas(true);
    EXPECT_EQ(j().B_Leitor->toolTip(), QString::fromUtf8("Possibilita configurar o Dispositivo Óptico (Leitor CodBar)"));
    pty.closeMaster();
    ASSERT_TRUE(waitUntil([&] { return !porta()->IsOpen(); }));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(porta()->IsOpen());
    lampadas(false);
    EXPECT_TRUE(prompts.asked().isEmpty());
  });
}

// The workstation's row: read with the name in upper case; none is silence and a closed port;
// a port that cannot be opened is the error box. The row's settings are kept as read: 57600
// keeps the design rate, stop bits 2 and 0 are two, "Espaço" is space parity.
TEST_F(ModalidadeLeitorTest, TheWorkstationRowOpensThePortWithItsSettings) {
  // The demo keeps no reader row: its window opens quietly with the lamps dark.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_PCP.PARAMETRO_BALANCA").toInt(), 0);
  modalidade(9601, 1, "30");
  const struct {
    const char* nome;
    const char* estacao;  // nullptr: no row
    const char* porta;    // nullptr: the pseudo-terminal
    QVariant taxa, parada;
    const char* paridade;
    bool aberta;
    QStringList caixas;
    int baud;
    StopBits stop;
    Parity parity;
  } casos[] = {
      {"no row", nullptr, nullptr, 9600, 1, "Nenhum", false, {}, 9600, StopBits::One, Parity::None},
      {"a row kept in lower case", "leitor-teste", nullptr, 9600, 1, "Nenhum", false, {}, 9600, StopBits::One,
       Parity::None},
      {"57600, stop 2, \"Espaço\"", "LEITOR-TESTE", nullptr, 57600, 2, "Espaço", true, {}, 9600, StopBits::Two,
       Parity::Space},
      {"19200, stop 0, \"Par\"", "LEITOR-TESTE", nullptr, 19200, 0, "Par", true, {}, 19200, StopBits::Two,
       Parity::Even},
      {"an unknown port", "LEITOR-TESTE", "/dev/korva-sem-porta", 4800, 1, "Ímpar", false, textos({kProblemas}),
       4800, StopBits::One, Parity::Odd},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    exec("DELETE FROM KORVA_PCP.PARAMETRO_BALANCA");
    if (caso.estacao)
      leitor(caso.porta ? QString::fromLatin1(caso.porta) : pty.slaveName(), caso.taxa, caso.parada,
             QString::fromUtf8(caso.paridade), QString::fromLatin1(caso.estacao));
    altera(9601, [&](Form&) {
      EXPECT_EQ(porta()->IsOpen(), caso.aberta);
      lampadas(caso.aberta);
      EXPECT_EQ(prompts.texts(), caso.caixas);
      if (caso.estacao && QLatin1String(caso.estacao) == QLatin1String("LEITOR-TESTE")) {
        EXPECT_EQ(porta()->settings().baudRate, caso.baud);
        EXPECT_EQ(porta()->settings().stopBits, caso.stop);
        EXPECT_EQ(porta()->settings().parity, caso.parity);
      }
    });
  }
}

// "&Leitor": the port's settings dialog, then the port opened with what it left, lines read;
// the dialog's settings stay in the port, the table's row wins at the next showing. A port that
// will not open is no message.
TEST_F(ModalidadeLeitorTest, TheReaderButtonOpensThePortWithTheDialogsSettings) {
  modalidade(9601, 1, "30");
  altera(9601, [&](Form&) {
    EXPECT_FALSE(porta()->IsOpen());
    EXPECT_TRUE(prompts.asked().isEmpty());
    ASSERT_TRUE(j().B_Leitor->isEnabled());
    runner.then([&](Form& d) {
      auto& dialogo = static_cast<korva::ui::SerialSettingsDialog&>(d);
      EXPECT_EQ(dialogo.cbPort->Text(), "COM2");  // the design port
      EXPECT_EQ(dialogo.cbBaudRate->Text(), "9600");
      dialogo.cbPort->SetText(pty.slaveName());
      dialogo.cbFlowControl->SetItemIndex(0);
      dialogo.btnOk->Click();
    });
    j().B_Leitor->Click();
    ASSERT_TRUE(porta()->IsOpen());
    lampadas(true);
    envia({"23790\r\n"}, 1);
    EXPECT_EQ(c<korva::ui::Edit>("edtCodBarBB")->Text(), "23790");

    // Cancelled: the port opens again as it was.
    runner.then([&](Form& d) {
      static_cast<korva::ui::SerialSettingsDialog&>(d).cbPort->SetText(QStringLiteral("/dev/korva-sem-porta"));
      static_cast<korva::ui::SerialSettingsDialog&>(d).btnCancel->Click();
    });
    j().B_Leitor->Click();
    EXPECT_TRUE(porta()->IsOpen());

    // A port that does not exist: closed, nothing said.
    runner.then([&](Form& d) {
      static_cast<korva::ui::SerialSettingsDialog&>(d).cbPort->SetText(QStringLiteral("/dev/korva-sem-porta"));
      static_cast<korva::ui::SerialSettingsDialog&>(d).btnOk->Click();
    });
    j().B_Leitor->Click();
    EXPECT_FALSE(porta()->IsOpen());
    lampadas(false);
    EXPECT_TRUE(prompts.asked().isEmpty());
  });
  // Without a row the next showing leaves the port closed with the dialog's settings.
  altera(9601, [&](Form&) {
    EXPECT_FALSE(porta()->IsOpen());
    EXPECT_EQ(porta()->settings().portName, "/dev/korva-sem-porta");
  });
  leitor(pty.slaveName());
  altera(9601, [&](Form&) {
    EXPECT_TRUE(porta()->IsOpen());
    EXPECT_EQ(porta()->settings().portName, pty.slaveName());
  });
}

// The port stays open between showings; a line that comes while no row is shown changes
// nothing and asks nothing, whatever the row's bank.
TEST_F(ModalidadeLeitorTest, ALineAfterTheWindowClosedChangesNothing) {
  leitor(pty.slaveName());
  modalidade(9601, 1, "30");
  altera(9601, [&](Form&) {
    envia({"11111\r\n"}, 1);
    EXPECT_EQ(c<korva::ui::Edit>("edtCodBarBB")->Text(), "11111");
  });
  ASSERT_FALSE(j().isVisible());
  ASSERT_TRUE(porta()->IsOpen());
  prompts.clear();
  const QString fechado = c<korva::ui::Edit>("edtCodBarBB")->Text();
  envia({"22222\r\n"}, 1);
  EXPECT_EQ(c<korva::ui::Edit>("edtCodBarBB")->Text(), fechado);
  EXPECT_TRUE(prompts.asked().isEmpty());

  // A row without a bank, left: no box either.
  novo([&](Form&) { EXPECT_TRUE(linha("CODIGO_BANCO_MODALIDADE").IsNull()); });
  ASSERT_TRUE(porta()->IsOpen());
  prompts.clear();
  envia({"33333\r\n"}, 1);
  EXPECT_TRUE(prompts.asked().isEmpty());
}

}  // namespace

}  // namespace titulos
