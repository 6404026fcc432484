// The text-printer weighing lists of a lot: the default list with its sub-layouts, layouts K and
// L (golden files of the text export), the page break, and the detail window's print button.
#include <QDate>
#include <QPrinter>
#include <QTemporaryDir>

#include "fixtures/Golden.h"
#include "module/purchase_order_dialogs/U_ImpressaoRomaneioEmail.h"
#include "module/purchase_order_dialogs/U_ImpressaoRomaneioPesagemEmail.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagem.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagemLayoutG.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagemLayoutI.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagemLayoutJ.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagemSemDestino.h"
#include "platform/report/Output.h"
#include "platform/textprint/TextPrinter.h"
#include "tests/module/purchase_order_dialogs/LotesDialogosFixture.h"
#include "tests/platform/report/ReportTestSupport.h"

namespace {

// Several SQL literals below spell this lot out as 41, and its purchase order as 40, so changing
// the constant alone would leave those statements updating or filling another lot.
constexpr int kLote = 41;

// The tests store a lot and its carcasses through SQL, run a list and then check lines at fixed
// positions in its text. Two routes lead to that text. lista() runs entry points without
// arguments, which take the lot from the window and write to its RDprint1, while arquivo() hands a
// printer of its own and a file name to lists that open and close the file themselves. Expected
// row numbers follow from the numbering in carcaca() and from the 66-line page that linha()
// assumes.
class RomaneioPesagemTest : public LotesDialogosFixture {
protected:
  void SetUp() override {
    LotesDialogosFixture::SetUp();
    // Two empty names put the configuration on its default list and default sub-layout; a test
    // that needs another layout calls layouts() again before printing.
    layouts(QString(), QString());
    lote(kLote, 3);
    curral(kLote, 60);
    // Layout G prints these times as INICIO 07:45 and TERMINO 09:10. The order's slaughter date
    // below is the same day, so the header dates agree.
    sql("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_INICIO = TO_DATE('10/03/2026 07:45', 'DD/MM/YYYY HH24:MI'), "
        "DATA_FIM = TO_DATE('10/03/2026 09:10', 'DD/MM/YYYY HH24:MI'), "
        "OBSERVACOES = 'Pesado na balanca 1' WHERE ID_LOTE_ABATE = 41");
    sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET DATA_ABATE = TO_DATE('10/03/2026', 'DD/MM/YYYY') "
        "WHERE ID_ORDEM_COMPRA_GADO = 40");
  }

  // An empty name is bound as a null QVariant, so the column becomes NULL instead of holding a
  // layout name. The UPDATE has no WHERE clause and both columns are written in each call, so a
  // test must pass the two values it wants together.
  void layouts(const QString& romaneio, const QString& pesagem) {
    korva::db::ParamMap p{{QStringLiteral("r"), romaneio.isEmpty() ? QVariant() : QVariant(romaneio)},
                          {QStringLiteral("p"), pesagem.isEmpty() ? QVariant() : QVariant(pesagem)}};
    sql(QStringLiteral("UPDATE KORVA.CONFIG_KORVA SET LAYOUT_ROMANEIO_ORDEM_COMPRA = :r, LAYOUT_PESAGEM_CARCACA = :p"), &p);
  }

  // Carcass n (from 1) of the lot: cattle in two halves, or a buffalo weighed whole; every
  // fourth a female (code "N"), odd ones of quality 1, even ones of quality 2.
  void carcaca(int n, bool unica = false, int tipificacao = 0) {
    // A tipificacao of 0 means "derive it from n"; another value is stored as given, even when no
    // typification row exists for it.
    const int t = tipificacao ? tipificacao : (n % 4 == 0 ? 2 : 1);
    // Carcass 4, for example, gets id 1004, class 2, typification 2, quality 2, halves 7 and 8,
    // and weights 129 and 131.5. Weighed whole, it would be species 2 and class 3 with weight 254,
    // and the second number and weight would be NULL, which is why those two arguments are
    // inserted as text. The halves 2n-1 and 2n let a test name the carcass from a printed number:
    // 0107 is carcass 54.
    sql(QStringLiteral("INSERT INTO KORVA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO, "
                       "ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, CARCACA1, CARCACA2, PESO1, PESO2) "
                       "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
            .arg(1000 + n)
            .arg(kLote)
            .arg(unica ? 2 : 1)
            .arg(unica ? 3 : (n % 3 == 0 ? 1 : 2))
            .arg(t)
            .arg(1 + (n + 1) % 2)
            .arg(2 * n - 1)
            .arg(unica ? QStringLiteral("NULL") : QString::number(2 * n))
            .arg(unica ? 250 + n % 9 : 125 + n % 7)
            .arg(unica ? QStringLiteral("NULL") : QString::number(127.5 + n % 5)));
  }
  void carcacas(int quantidade) {
    for (int n = 1; n <= quantidade; ++n) carcaca(n);
  }
  // These rows go to a table separate from the weighings, one of each species, so the sanitary
  // summary has content while the number of weighings stays the same.
  void sanitarios() {
    sql("INSERT INTO KORVA_PEC.ABATE_SANITARIO (ID_ABATE_SANITARIO, ID_LOTE_ABATE, ID_ESPECIE_GADO, ID_TIPIFICACAO_GADO, "
        "ID_QUALIDADE_CARCACA, PESO_MEDIO) VALUES (1, 41, 1, 1, 2, 230)");
    sql("INSERT INTO KORVA_PEC.ABATE_SANITARIO (ID_ABATE_SANITARIO, ID_LOTE_ABATE, ID_ESPECIE_GADO, ID_TIPIFICACAO_GADO, "
        "ID_QUALIDADE_CARCACA, PESO_MEDIO) VALUES (2, 41, 2, 2, 1, 210)");
  }

  // A print-path list of the lot, as the print button runs it: the lot focused, its header
  // open, the printer open.
  QString lista(void (*entrada)()) {
    // The entry points take no arguments: they depend on the lot, the open queries and the carcass
    // range held by the window, so all of these are set before the call.
    noLote(kLote);
    abre(janela->Q_PesagemCarcaca, "id_lote_abate", kLote);
    janela->Q_Principal->Close();
    // Clears the end of the range left by a preceding list. A test that prints, adds a carcass and
    // prints again would otherwise start with the old last id.
    janela->ultima_cabeca = 0;
    janela->RDprint1->Abrir();
    entrada();
    return janela->RDprint1->Texto();
  }
  static void golden(const char* nome, const QString& texto) {
    // The comparison is made on Latin-1 bytes, the encoding in which arquivo() also reads the
    // written files.
    korva::test::expectGolden(QStringLiteral("tests/module/purchase_order_dialogs/golden/%1.txt").arg(QLatin1String(nome)),
                              texto.toLatin1());
  }
  // Line (from 1) of a page (from 1) of a list's text.
  static QString linha(const QString& texto, int pagina, int numero) {
    const QStringList linhas = texto.split(QStringLiteral("\r\n"));
    const int i = (pagina - 1) * 66 + numero - 1;
    return i < linhas.size() ? linhas.at(i) : QString();
  }
  // Rounds up to whole pages: 66 line breaks give 131 / 66 = 1, and 67 give 132 / 66 = 2.
  static int paginas(const QString& texto) { return (texto.count(QStringLiteral("\r\n")) + 65) / 66; }
  // A self-contained list written to a file, and the file's text.
  template <class Entrada>
  QString arquivo(Entrada entrada) {
    // The directory and its file go away on return, so the text has to be read in here. The list
    // must have closed the printer by itself, which the Aberto() check confirms.
    QTemporaryDir dir;
    const QString nome = dir.filePath(QStringLiteral("romaneio.txt"));
    korva::textprint::TextPrinter impressora;
    entrada(impressora, nome);
    QFile f(nome);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
    EXPECT_FALSE(impressora.Aberto());
    return QString::fromLatin1(f.readAll());
  }
  // The print date of J and I is the server's: masked for the golden file.
  static QString semDataDeHoje(QString texto) {
    // The mask is as long as the date, ten characters, so the columns after it keep their
    // positions. It works only while the server and the test machine are on the same day.
    return texto.replace(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("DD/MM/AAAA"));
  }
  // G's carcass columns as the text file shows them: a condensed row is 46 characters, so the
  // right column starts one blank after the left one's row.
  static QString colunaG(const QString& texto, int pagina, int numero, bool direita) {
    // The left row takes offsets 0 to 45, offset 46 is the blank and the right row starts at 47. A
    // short line yields an empty string for the right column.
    return linha(texto, pagina, numero).mid(direita ? 47 : 0, 46).trimmed();
  }
};

TEST_F(RomaneioPesagemTest, TwoCarcassesPerLineWithTheCompanyOnTop) {
  layouts(QString(), QStringLiteral("LAYOUT_A"));
  carcacas(5);
  const QString cinco = lista(&ImprimeRomaneioPesagem);
  golden("romaneio_a_5", cinco);
  EXPECT_TRUE(linha(cinco, 1, 1).contains(QStringLiteral("Frigorifico Demonstracao Ltda")));
  EXPECT_TRUE(linha(cinco, 1, 2).isEmpty());
  EXPECT_TRUE(linha(cinco, 1, 3).startsWith(QStringLiteral("PECUARISTA:")));
  // The odd carcass alone at the left, the rule on the next line.
  EXPECT_TRUE(linha(cinco, 1, 13).startsWith(QStringLiteral("0009 ")));
  // The size of 38 proves that nothing, not even padding, follows the left column.
  EXPECT_EQ(linha(cinco, 1, 13).size(), 38);
  EXPECT_TRUE(linha(cinco, 1, 14).startsWith(QStringLiteral("-----")));

  carcaca(6);
  const QString seis = lista(&ImprimeRomaneioPesagem);
  EXPECT_TRUE(linha(seis, 1, 13).mid(39).startsWith(QStringLiteral("0011 ")));
  EXPECT_TRUE(linha(seis, 1, 14).startsWith(QStringLiteral("-----")));
  // The list records the ids of the first and last carcass in the window, here 1000 + 1 and 1000 +
  // 6.
  EXPECT_EQ(janela->primeira_cabeca, 1001);
  EXPECT_EQ(janela->ultima_cabeca, 1006);
}

TEST_F(RomaneioPesagemTest, OnePerLineBreaksThePageAfterLine63) {
  carcacas(55);
  const QString texto = lista(&ImprimeRomaneioPesagem);
  golden("romaneio_outro_55", texto);
  EXPECT_TRUE(linha(texto, 1, 1).isEmpty());
  EXPECT_TRUE(linha(texto, 1, 2).startsWith(QStringLiteral("PECUARISTA:")));
  EXPECT_TRUE(linha(texto, 1, 63).startsWith(QStringLiteral("0107")));  // carcass 54
  EXPECT_TRUE(linha(texto, 1, 64).isEmpty());
  EXPECT_TRUE(linha(texto, 2, 1).isEmpty());
  EXPECT_TRUE(linha(texto, 2, 2).startsWith(QStringLiteral("0109")));  // carcass 55
  EXPECT_GE(paginas(texto), 2);
}

TEST_F(RomaneioPesagemTest, PieceTotalsAndSummariesBySubLayout) {
  carcacas(20);
  sanitarios();
  for (const char* sub : {"LAYOUT_B", "LAYOUT_C", "LAYOUT_D"}) {
    SCOPED_TRACE(sub);
    layouts(QString(), QString::fromLatin1(sub));
    const QString texto = lista(&ImprimeRomaneioPesagem);
    // LAYOUT_B gives the golden name romaneio_b_20. The temporary byte array behind constData()
    // lives until the end of this full expression, so the pointer is valid during the call;
    // storing it in a variable first would leave it dangling.
    golden(QStringLiteral("romaneio_%1_20").arg(QString::fromLatin1(sub).right(1).toLower()).toLatin1().constData(), texto);
    // Two halves per weighing; the sanitary animals add nothing to the pieces.
    EXPECT_TRUE(texto.contains(QStringLiteral("Total Pecas: 00040,0"))) << texto.toStdString();
  }
}

TEST_F(RomaneioPesagemTest, LongObservationTakesASecondLineAndCodesNOrMissingAreNotShown) {
  carcacas(4);
  carcaca(5, false, 99);  // a typification without a row
  for (int tamanho : {75, 76}) {
    SCOPED_TRACE(tamanho);
    const QString obs = QString(tamanho - 1, QLatin1Char('o')) + QLatin1Char('X');
    korva::db::ParamMap p{{QStringLiteral("o"), obs}};
    sql(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE SET OBSERVACOES = :o WHERE ID_LOTE_ABATE = 41"), &p);
    const QString texto = lista(&ImprimeRomaneioPesagem);
    if (tamanho == 75) {
      EXPECT_EQ(linha(texto, 1, 8), QStringLiteral("OBS:         ") + obs);
      EXPECT_TRUE(linha(texto, 1, 9).startsWith(QStringLiteral("-----")));
    } else {
      EXPECT_EQ(linha(texto, 1, 8), QStringLiteral("OBS:         ") + obs.left(75));
      EXPECT_EQ(linha(texto, 1, 9), QStringLiteral("             X"));
      EXPECT_TRUE(linha(texto, 1, 10).startsWith(QStringLiteral("-----")));
    }
  }
  const QString texto = lista(&ImprimeRomaneioPesagem);
  // Carcass 1 shows its code; carcass 4 ("N") and 5 (no typification row) none.
  EXPECT_EQ(linha(texto, 1, 11).mid(67, 2), QStringLiteral("MC"));
  // The species starts at offset 57 and the seven blanks after its six letters cover offsets 67
  // and 68, where carcass 1 shows its code. Carcass 5 is still listed although its typification
  // has no row.
  EXPECT_EQ(linha(texto, 1, 14).mid(57).trimmed(), QStringLiteral("Bovino       0000"));
  EXPECT_EQ(linha(texto, 1, 15).mid(57).trimmed(), QStringLiteral("Bovino       0000"));
}

TEST_F(RomaneioPesagemTest, SingleWeighingsAreCountedAcrossPages) {
  // Whole carcasses fall on every twentieth number. Their halves' numbers would be 39, 79 and 119,
  // so the printed 0001 to 0003 can only come from a separate counter, which has to survive the
  // page break.
  for (int n = 1; n <= 70; ++n) carcaca(n, n % 20 == 0);
  const QString texto = lista(&ImprimeRomaneioPesagem);
  // Carcasses 20 and 40 on page 1, 60 on page 2: 0001, 0002, 0003, whole, no second half.
  EXPECT_TRUE(linha(texto, 1, 29).startsWith(QStringLiteral("0001    25")));
  EXPECT_EQ(linha(texto, 1, 29).mid(31, 15).trimmed(), QString());
  EXPECT_TRUE(linha(texto, 1, 49).startsWith(QStringLiteral("0002    25")));
  EXPECT_TRUE(linha(texto, 2, 7).startsWith(QStringLiteral("0003    25")));
  EXPECT_TRUE(linha(texto, 2, 7).mid(57).startsWith(QStringLiteral("Bubalino")));
}

TEST_F(RomaneioPesagemTest, LayoutsKAndL) {
  carcacas(8);
  carcaca(9, true);
  sanitarios();
  // The price applies to class 2 of species 1, which the cattle whose number is not a multiple of
  // 3 belong to.
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_CLASSIFICACAO_PESAGEM, "
      "ID_ESPECIE_GADO, VALOR_UNITARIO) VALUES (41001, 41, 'M', 2, 1, 301.5)");
  // The entry points are called directly here, so the first name does not choose the list as it
  // does for the print button.
  layouts(QStringLiteral("LAYOUT_K"), QStringLiteral("LAYOUT_B"));
  const QString k = lista(&ImprimeRomaneioLayoutK);
  golden("romaneio_k", k);
  EXPECT_TRUE(linha(k, 1, 5).startsWith(QStringLiteral("QUANTIDADE:")));
  EXPECT_EQ(linha(k, 1, 5).mid(34, 16), QStringLiteral("DATA: 10/03/2026"));
  EXPECT_EQ(linha(k, 1, 11).mid(68, 2), QStringLiteral("MC"));  // the code at 69, no sequence

  // A live-weight price of the same class is not the dead-weight order's: the class lists once.
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_CLASSIFICACAO_PESAGEM, "
      "ID_ESPECIE_GADO, VALOR_UNITARIO) VALUES (41002, 41, 'V', 2, 1, 20.1)");
  layouts(QStringLiteral("LAYOUT_L"), QStringLiteral("LAYOUT_B"));
  const QString l = lista(&ImprimeRomaneioLayoutL);
  golden("romaneio_l", l);
  EXPECT_FALSE(l.contains(QStringLiteral("20.10")) || l.contains(QStringLiteral("20,10"))) << l.toStdString();
  EXPECT_TRUE(linha(l, 1, 1).contains(QStringLiteral("Frigorifico Demonstracao Ltda")));
  // Sub-layout B prints this total in the default list; layout L leaves it out even with the same
  // setting.
  EXPECT_FALSE(l.contains(QStringLiteral("Total Pecas")));
  EXPECT_TRUE(l.contains(QStringLiteral("TOTAL@:")));
}

// ---- layout G

TEST_F(RomaneioPesagemTest, LayoutGSplitsTheCarcassesInTwoColumns) {
  // Seven carcasses split into four on the left and three on the right: the odd one goes left, and
  // the numbering runs down the left column before it continues in the right one.
  carcacas(7);
  // lista() takes a plain function pointer, to which only a lambda without captures converts.
  // kLote can be used inside because it is a constant expression.
  const QString sete = lista([] { ImprimeRomaneioLayoutG(kLote); });
  golden("romaneio_g_7", sete);
  EXPECT_TRUE(linha(sete, 1, 1).contains(QStringLiteral("RELATORIO DE PESAGENS")));
  EXPECT_TRUE(linha(sete, 1, 4).contains(QStringLiteral("INICIO.:  07:45")));
  EXPECT_TRUE(linha(sete, 1, 5).contains(QStringLiteral("TERMINO:  09:10")));
  for (int l = 9; l <= 12; ++l) EXPECT_TRUE(colunaG(sete, 1, l, false).startsWith(QStringLiteral("00%1").arg(l - 8))) << l;
  for (int l = 9; l <= 11; ++l) EXPECT_TRUE(colunaG(sete, 1, l, true).startsWith(QStringLiteral("00%1").arg(l - 4))) << l;
  EXPECT_LE(linha(sete, 1, 12).size(), 46);  // one condensed row on the left only
  EXPECT_EQ(linha(sete, 1, 13), QString(80, QLatin1Char('=')));

  for (int n = 8; n <= 150; ++n) carcaca(n);
  const QString todas = lista([] { ImprimeRomaneioLayoutG(kLote); });
  EXPECT_TRUE(colunaG(todas, 1, 9, false).startsWith(QStringLiteral("001 ")));
  EXPECT_TRUE(colunaG(todas, 1, 64, false).startsWith(QStringLiteral("056 ")));
  EXPECT_TRUE(colunaG(todas, 1, 9, true).startsWith(QStringLiteral("057 ")));
  EXPECT_TRUE(colunaG(todas, 1, 64, true).startsWith(QStringLiteral("112 ")));
  EXPECT_TRUE(linha(todas, 2, 1).contains(QStringLiteral("RELATORIO DE PESAGENS")));
  EXPECT_TRUE(colunaG(todas, 2, 9, false).startsWith(QStringLiteral("113 ")));
  EXPECT_TRUE(colunaG(todas, 2, 27, false).startsWith(QStringLiteral("131 ")));
  EXPECT_TRUE(colunaG(todas, 2, 9, true).startsWith(QStringLiteral("132 ")));
  EXPECT_TRUE(colunaG(todas, 2, 27, true).startsWith(QStringLiteral("150 ")));
  EXPECT_EQ(linha(todas, 2, 28), QString(80, QLatin1Char('=')));
}

TEST_F(RomaneioPesagemTest, LayoutGSummarisesTheDiscountedCondemnationsApart) {
  // 48 weighings of many kinds fill the summary past the page; two discounted condemnations.
  sql("INSERT INTO KORVA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, DESCONTO, GRAXARIA, SIGLA, CONDENACAO) "
      "VALUES (60, 'TF', 20, 0, 'TF', 1)");
  sql("INSERT INTO KORVA_PEC.QUALIDADE_CARCACA (ID_QUALIDADE_CARCACA, DESCRICAO) VALUES (31, 'NORMAL')");
  sql("INSERT INTO KORVA_PEC.QUALIDADE_CARCACA (ID_QUALIDADE_CARCACA, DESCRICAO) VALUES (32, 'FRACO')");
  for (int q = 33; q <= 58; ++q)
    sql(QStringLiteral("INSERT INTO KORVA_PEC.QUALIDADE_CARCACA (ID_QUALIDADE_CARCACA, DESCRICAO) VALUES (%1, 'Q%1')").arg(q));
  // Carcasses 1 and 2 get the condemned typification 60 with its discount, and the rest get 1
  // explicitly, since the default would make every fourth one a 2.
  for (int n = 1; n <= 48; ++n) carcaca(n, false, n <= 2 ? 60 : 1);
  // Replaces the qualities 1 and 2 set by carcaca() with 28 different ones, 31 to 58. Id 1001
  // leaves 21 when divided by 28 and so gets quality 52.
  sql("UPDATE KORVA_PEC.CARCACA_PESAGEM SET ID_QUALIDADE_CARCACA = 31 + MOD(ID_CARCACA_PESAGEM, 28) WHERE ID_LOTE_ABATE = 41");
  const QString texto = lista([] { ImprimeRomaneioLayoutG(kLote); });
  golden("romaneio_g_condenados", texto);
  EXPECT_TRUE(texto.contains(QStringLiteral("RESUMO DE PESAGENS")));
  EXPECT_TRUE(texto.contains(QStringLiteral("RESUMO DE ANIMAIS SEQUESTRADOS")));
  // One line of totals closes each of the two summaries, and a single grand total covers both.
  EXPECT_EQ(texto.count(QStringLiteral("TOTAIS:")), 2);
  EXPECT_EQ(texto.count(QStringLiteral("TOTAL GERAL:")), 1);
  EXPECT_GE(paginas(texto), 2);
}

// ---- layouts J and I

TEST_F(RomaneioPesagemTest, LayoutsJAndIRepeatTheHeaderOnEveryPage) {
  carcacas(70);
  // The order is reversed: carcass n gets sequence 71 - n, so carcass 65 is slaughtered as number
  // 6 and carcass 1 as number 70. Sorting by id instead of sequence would therefore be noticed at
  // once.
  sql("INSERT INTO KORVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, SEQUENCIA_ABATE) "
      "SELECT ID_CARCACA_PESAGEM, 41, 71 - (ID_CARCACA_PESAGEM - 1000) FROM KORVA_PEC.CARCACA_PESAGEM "
      "WHERE ID_LOTE_ABATE = 41 AND ID_CARCACA_PESAGEM <= 1065");
  // The link is set on all 70 carcasses, so the last five point to a record that does not exist
  // and must still be listed. Ids ending in 0 get a discount of 5 percent.
  sql("UPDATE KORVA_PEC.CARCACA_PESAGEM SET ID_REGISTRO_ABATE = ID_CARCACA_PESAGEM, "
      "PERCENTUAL_DESCONTO_PESO = DECODE(MOD(ID_CARCACA_PESAGEM, 10), 0, 5, 0) WHERE ID_LOTE_ABATE = 41");
  const QString j = semDataDeHoje(arquivo([](korva::textprint::TextPrinter& p, const QString& nome) {
    ImprimeRomaneioLayoutJ(p, false, nome, kLote);
  }));
  golden("romaneio_j_70", j);
  // Slaughter order; the five carcasses without a record come last with 000.
  EXPECT_TRUE(linha(j, 1, 10).startsWith(QStringLiteral("006 ")));
  EXPECT_TRUE(linha(j, 2, 8).startsWith(QStringLiteral("060 ")));
  EXPECT_TRUE(linha(j, 2, 19).startsWith(QStringLiteral("000 ")));
  for (int l = 1; l <= 7; ++l) EXPECT_EQ(linha(j, 2, l), linha(j, 1, l)) << l;
  EXPECT_FALSE(linha(j, 2, 8).contains(QStringLiteral("DESCRICAO")));

  const QString i = semDataDeHoje(arquivo([](korva::textprint::TextPrinter& p, const QString& nome) {
    ImprimeRomaneioLayoutI(p, false, nome, kLote);
  }));
  golden("romaneio_i_70", i);
  EXPECT_TRUE(linha(i, 1, 4).startsWith(QStringLiteral("PECUARISTA:")));
  EXPECT_EQ(linha(i, 1, 8), QStringLiteral("SEQ DESCRICAO BANDA1 BANDA2 PESO   @/CAB   CLASSIFICACAO"));
  for (int l = 1; l <= 7; ++l) EXPECT_EQ(linha(i, 2, l), linha(i, 1, l)) << l;
}

TEST_F(RomaneioPesagemTest, LayoutJWithoutDiscountsShowsTheSameWeightsTwiceAndNoLoss) {
  carcacas(3);
  const QString j = semDataDeHoje(arquivo([](korva::textprint::TextPrinter& p, const QString& nome) {
    ImprimeRomaneioLayoutJ(p, false, nome, kLote);
  }));
  const QString primeira = linha(j, 1, 10);
  // The two 20-character blocks hold the weights before and after the discount; carcaca() sets no
  // percentage, so they must be identical.
  EXPECT_EQ(primeira.mid(14, 20), primeira.mid(35, 20));
  EXPECT_TRUE(j.contains(QStringLiteral("000,00")));
}

// ---- the e-mail lists

TEST_F(RomaneioPesagemTest, EmailDefaultListTakesLayoutLsHeaderWholeCountsAndTheWholeLot) {
  carcacas(12);
  carcaca(13, true);
  sanitarios();
  layouts(QStringLiteral("LAYOUT_K"), QStringLiteral("LAYOUT_C"));
  // A range the detail window printed last does not narrow the e-mail list.
  janela->primeira_cabeca = 1005;
  janela->ultima_cabeca = 1006;
  const QString texto = arquivo([](korva::textprint::TextPrinter& p, const QString& nome) {
    ImprimeRomaneioPesagemEmail(p, false, nome, kLote, 1);
  });
  golden("romaneio_email_c", texto);
  // Layout K is configured but prints no DESTINO, so its presence shows that the header does not
  // follow that setting.
  EXPECT_TRUE(texto.contains(QStringLiteral("DESTINO:")));
  EXPECT_FALSE(texto.contains(QStringLiteral("SEQUENCIA:")));
  // Thirteen weighings count as two pieces each, 26 in all, including the buffalo weighed whole.
  EXPECT_TRUE(texto.contains(QStringLiteral("Total Pecas: 00026")));
  EXPECT_FALSE(texto.contains(QStringLiteral("00026,0")));
  EXPECT_EQ(janela->primeira_cabeca, 1005);
}

TEST_F(RomaneioPesagemTest, EmailListsWriteOneFilePerLotAndAFileForALotWithoutWeighings) {
  carcacas(5);
  lote(42, 4);
  lote(43, 5);
  sql("INSERT INTO KORVA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO, ID_CLASSIFICACAO_PESAGEM, "
      "ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, CARCACA1, CARCACA2, PESO1, PESO2) VALUES (4201, 42, 1, 2, 1, 1, 1, 2, 140, 141)");
  QTemporaryDir dir;
  korva::textprint::TextPrinter impressora;
  // One printer object serves all three lots, so each call has to finish and close its file before
  // the next one opens another. Lot 43 has no weighings and must produce a file all the same.
  for (int lote : {41, 42, 43}) {
    const QString nome = dir.filePath(QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC40LOTE_%1.txt").arg(lote));
    ImprimeRomaneioLayoutGEmail(impressora, false, nome, lote);
    ASSERT_TRUE(QFile::exists(nome)) << lote;
  }
  QFile g(dir.filePath(QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC40LOTE_41.txt")));
  ASSERT_TRUE(g.open(QIODevice::ReadOnly));
  const QString texto = QString::fromLatin1(g.readAll());
  golden("romaneio_g_email", texto);
  EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL GERAL:")));
  // Lot 43 has no weighing: its default list still has its header and empty tables.
  const QString vazio = arquivo([](korva::textprint::TextPrinter& p, const QString& nome) {
    ImprimeRomaneioPesagemEmail(p, false, nome, 43, 1);
  });
  EXPECT_TRUE(vazio.contains(QStringLiteral("PECUARISTA:")));
  EXPECT_TRUE(vazio.contains(QStringLiteral("TOTAL GERAL")));
}

TEST_F(RomaneioPesagemTest, AFileThatCannotBeCreatedAndAFailingListLeaveNoFile) {
  carcacas(3);
  korva::textprint::TextPrinter impressora;
  // The folder does not exist, so opening fails. The user gets one message with the path, and
  // Abort ends the list with the printer closed.
  EXPECT_THROW(ImprimeRomaneioLayoutGEmail(impressora, false, QStringLiteral("/sem/pasta/romaneio.txt"), kLote), korva::Abort);
  EXPECT_FALSE(impressora.Aberto());
  EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Não foi possível criar o arquivo /sem/pasta/romaneio.txt")});
  QTemporaryDir dir;
  const QString nome = dir.filePath(QStringLiteral("romaneio.txt"));
  // The default list reads this table, so its absence makes the list fail with a database error
  // after a valid file name was given. No partial file may remain, since it could be taken for a
  // finished list.
  sql("DROP TABLE KORVA_PEC.ABATE_SANITARIO");
  EXPECT_THROW(ImprimeRomaneioPesagemEmail(impressora, false, nome, kLote, 1), korva::Error);
  EXPECT_FALSE(impressora.Aberto());
  EXPECT_FALSE(QFile::exists(nome));
}

// ---- the print button

class RomaneioBotaoTest : public RomaneioPesagemTest {
protected:
  void TearDown() override {
    // The chooser is set outside the fixture and would stay active for later tests, so it is
    // removed before the base class tears down.
    korva::report::setPrinterChooser({});
    RomaneioPesagemTest::TearDown();
  }
  // The printer choice writes a PDF file; the pages it printed, as text.
  QStringList imprime(const QString& pdf) {
    // The path is captured by value because the chooser stays installed after imprime() has
    // returned. Returning true accepts the printer as configured.
    korva::report::setPrinterChooser([pdf](QPrinter& printer, int) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return true;
    });
    noLote(kLote);
    janela->SpeedButton3Click(janela->SpeedButton3);
    // An empty list stands for "no file was written", which is how the tests recognise that
    // nothing was printed.
    return QFile::exists(pdf) ? korva::report::test::pdfPages(pdf) : QStringList();
  }
};

// 54 of the 60 carcasses fit on the first page; the other six and the totals make the second.
TEST_F(RomaneioBotaoTest, PrintsTheDefaultListOnPaperWithItsSecondPage) {
  carcacas(60);
  QTemporaryDir dir;
  const QStringList paginas = imprime(dir.filePath(QStringLiteral("romaneio.pdf")));
  ASSERT_EQ(paginas.size(), 2);
  EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("PECUARISTA:")));
  EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("TOTAL GERAL")));
  EXPECT_FALSE(janela->RDprint1->Aberto());
  EXPECT_EQ(janela->ultima_cabeca, 1060);
  EXPECT_TRUE(prompts->asked().isEmpty());
}

TEST_F(RomaneioBotaoTest, ALotWithoutWeighingsPrintsNothing) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("romaneio.pdf"));
  // The report layouts find it out from their own data.
  for (const char* layout : {"", "layout_h", "LAYOUT_M"}) {
    SCOPED_TRACE(layout);
    prompts->clear();
    layouts(QString::fromLatin1(layout), QString());
    EXPECT_TRUE(imprime(pdf).isEmpty());
    ASSERT_EQ(prompts->asked().size(), 1);
    EXPECT_EQ(prompts->last().text, QStringLiteral("Não há dados para impressão do relatório!"));
    EXPECT_EQ(prompts->last().type, korva::ui::MsgType::Information);
    EXPECT_TRUE(runner->runs().isEmpty());
  }
}

TEST_F(RomaneioBotaoTest, LayoutsInLowerCaseChooseTheirLists) {
  carcacas(3);
  QTemporaryDir dir;
  layouts(QStringLiteral("layout_g"), QString());
  QStringList g = imprime(dir.filePath(QStringLiteral("g.pdf")));
  // Stops the test when the page count is wrong, because at(0) on an empty list would abort the
  // whole program.
  ASSERT_EQ(g.size(), 1);
  EXPECT_TRUE(g.at(0).contains(QStringLiteral("TOTAL GERAL:")));
  layouts(QStringLiteral("layout_j"), QString());
  g = imprime(dir.filePath(QStringLiteral("j.pdf")));
  ASSERT_EQ(g.size(), 1);
  EXPECT_TRUE(g.at(0).contains(QStringLiteral("RESUMO DO ROMANEIO")));
  layouts(QStringLiteral("layout_l"), QString());
  QStringList paginas = imprime(dir.filePath(QStringLiteral("l.pdf")));
  ASSERT_EQ(paginas.size(), 1);
  EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("Total(KG)")));
  layouts(QStringLiteral("layout_k"), QString());
  paginas = imprime(dir.filePath(QStringLiteral("k.pdf")));
  ASSERT_EQ(paginas.size(), 1);
  // The button must have reached layout K here: the header with DESTINO belongs to layout L.
  EXPECT_FALSE(paginas.at(0).contains(QStringLiteral("DESTINO:")));
}

// The error has to reach the caller of the click, but the window's printer must be closed by then,
// or the next print would find a document still open.
TEST_F(RomaneioBotaoTest, AFailingListClosesTheDocumentAndPrintsNothing) {
  carcacas(3);
  sql("DROP TABLE KORVA_PEC.ABATE_SANITARIO");
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("romaneio.pdf"));
  EXPECT_THROW(imprime(pdf), korva::Error);
  EXPECT_FALSE(janela->RDprint1->Aberto());
  EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
