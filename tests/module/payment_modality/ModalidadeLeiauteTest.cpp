// How the payment form lays its bank page out, without a window: the sub-pages, panels,
// captions, items and lengths each bank's form gets, the writes and the routines asked for, and
// the payee defaults that follow.
#include <gtest/gtest.h>

#include "module/payment_modality/ModalidadeLeiaute.h"
#include "tests/module/payment_modality/EscritasLinha.h"

using namespace modalidade_leiaute;
using modalidade_regras::Escrita;

// GoogleTest finds this printer by argument-dependent lookup in QString's own namespace, the
// global one. It must stay outside the unnamed namespace below, because that lookup does not
// follow the link from the global namespace into an unnamed one. Without it a failed comparison
// would not show the string as readable quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The base input that the other builders and most tables start from: a new row, the CNAB 240
// layout and the FGTS flag at 0 rather than null. The payee bank, the title's own payee and the
// list texts keep the defaults of Entrada, so a test that depends on one of them sets it
// afterwards. Changing a value here changes what nearly every table in the file asks.
Entrada ent(double banco, const char* codigo, bool insercao = true) {
  Entrada e;
  e.banco = banco;
  e.leiaute_pagfor = QStringLiteral("CNAB 240");
  e.codigo = QString::fromLatin1(codigo);
  e.insercao = insercao;
  e.pagamentoFgts = 0;
  return e;
}
// Bank 237 has two pages, and the layout name picks between them: "PAGFOR" leads to PageControl2,
// "CNAB 240" to pgFormaLancBradesco. The default argument is an invalid QVariant, which stands for
// a row with no payee bank; code 30 then keeps Panel14 hidden, as it does for bank 237 itself,
// while 341 shows it.
Entrada pagfor(const char* codigo, QVariant bancoFornecedor = {}) {
  Entrada e = ent(237, codigo);
  e.leiaute_pagfor = QStringLiteral("PAGFOR");
  e.bancoFornecedor = bancoFornecedor;
  return e;
}
// The form is fixed at code 11, the bill, where the FGTS flag decides whether the tax tab shows
// beside the bill tab. The flag is a QVariant so that null can be passed as well as 0 and 1; for
// Banco do Brasil null must give the same result as 0, FINALIDADE_DOC set to 98 included.
Entrada fgts(double banco, QVariant pagamento) {
  Entrada e = ent(banco, "11");
  e.pagamentoFgts = pagamento;
  return e;
}
// Takes the input by value and returns the changed copy, so it can wrap another builder inside a
// table row, as in comBanco(ent(41, "45"), 341), without touching any shared input.
Entrada comBanco(Entrada e, QVariant banco) {
  e.bancoFornecedor = banco;
  return e;
}

// The tabs of a sub-page control that the layout leaves visible, and its active page; "-" for
// a tab the layout does not touch.
QString abas(const Leiaute& l, const QString& controle) {
  // The result follows the order of the sub-pages in PaginasBanco, not the order of the layout's
  // steps. Hidden tabs add nothing, so "- *TabTributoItau" means the first tab was untouched, the
  // tax tab is visible and active, and the remaining ones were hidden. A control that PaginasBanco
  // does not list gives an empty string, the same as one whose tabs are all hidden.
  QStringList r;
  for (const auto& p : modalidade_regras::PaginasBanco()) {
    if (p.controle != controle) continue;
    for (const QString& s : p.subPaginas) {
      const QVariant v = l.Final(Ajuste::AbaVisivel, s);
      // An invalid value means no step set this tab's visibility, so the window keeps whatever the
      // previous form left. It has to be told apart from false, which toBool() would also return
      // here.
      if (!v.isValid())
        r << QStringLiteral("-");
      else if (v.toBool())
        r << (l.Final(Ajuste::PaginaAtiva, s).isValid() ? "*" + s : s);
    }
  }
  return r.join(QLatin1Char(' '));
}

// Three results: 1 for true, 0 for false and -1 when no step of that kind touches the target. The
// tests rely on the last two being different, since a hidden panel and a panel left alone look the
// same to toBool(). An item of -1 asks about the control as a whole; radio items are asked for by
// their index from zero.
int estado(const Leiaute& l, Ajuste a, const char* alvo, int item = -1) {
  const QVariant v = l.Final(a, QString::fromLatin1(alvo), item);
  return v.isValid() ? int(v.toBool()) : -1;
}
// An untouched target comes back as an empty string here, so this suits checks that expect some
// text. Where "kept as it was" is itself the expected result, the tests compare the QVariant from
// Final instead.
QString texto(const Leiaute& l, Ajuste a, const char* alvo) {
  return l.Final(a, QString::fromLatin1(alvo)).toString();
}


}  // namespace

// Which sub-pages a form shows, by bank and code: "*" marks the active one, "-" a tab left as
// it was; with the payee panels, the writes and the routines asked for.
TEST(ModalidadeLeiauteTest, EachFormShowsItsSubPages) {
  // One row per bank and form. The last two columns hold what the layout asks the caller to do
  // beyond arranging controls: fields to write and routines to run.
  const struct {
    const char* caso;
    Entrada entrada;
    const char* controle;
    const char* abas;
    int nome, dados;  // the payee name and data panels: 1 shown, 0 hidden, -1 untouched
    QVariantMap escritas;
    // Routine names in the order they are asked for, with the argument after a colon where there
    // is one. The Citibank entry "dbeFilialCitiBankExit:TabCreditoCCCtb" names a tab as its
    // argument; in the window test the branch name is filled while that tab shows and stays empty
    // once it is hidden.
    QStringList chamadas;
  } casos[] = {
      {"BB credit", ent(1, "04"), "pgFormaLancBB", "*TabCreditoCCBB", 1, 1, {}, {}},
      {"BB slip", ent(1, "31"), "pgFormaLancBB", "*TabDupBancariaBB", 1, 1, {}, {"MontaGridCamposBoleto"}},
      {"BB tax", ent(1, "21"), "pgFormaLancBB", "*TabTributoBB", 0, 0, {}, {}},
      {"BB bill with FGTS", fgts(1, 1), "pgFormaLancBB", "*TabDupBancariaBB TabTributoBB", 1, 0, {},
       {"MontaGridCamposBoleto"}},
      {"BB bill without FGTS", fgts(1, 0), "pgFormaLancBB", "*TabDupBancariaBB", 1, 0, {{"FINALIDADE_DOC", "98"}},
       {"MontaGridCamposBoleto"}},
      {"BB bill, FGTS null", fgts(1, QVariant()), "pgFormaLancBB", "*TabDupBancariaBB", 1, 0,
       {{"FINALIDADE_DOC", "98"}}, {"MontaGridCamposBoleto"}},
      {"BB unlisted code keeps the sub-pages", ent(1, "99"), "pgFormaLancBB", "- - -", -1, -1, {}, {}},
      {"Real bill with FGTS", fgts(356, 1), "pgFormaLancReal", "*TabDupBancariaReal TabTributoReal", 1, 0, {},
       {"MontaGridCamposBoleto"}},
      {"Real bill without FGTS", fgts(356, 0), "pgFormaLancReal", "*TabDupBancariaReal", 1, 0,
       {{"FINALIDADE_DOC", "98"}}, {"MontaGridCamposBoleto"}},
      {"Real vehicle tax", ent(356, "26"), "pgFormaLancReal", "*TabIpvaReal", 0, 0, {}, {}},
      {"Real tax 19", ent(356, "19"), "pgFormaLancReal", "*TabTributoReal", 0, 0, {}, {}},
      {"Unibanco GPS", ent(409, "07"), "pgFormaLancUnb", "*TabTributoUnb", 1, 0, {}, {}},
      {"Citibank slip", ent(745, "081"), "pgFormaLancCtb", "*TabDupBancariaCtb", 1, 1, {},
       {"MontaGridCamposBoleto", "dbeFilialCitiBankExit:TabCreditoCCCtb"}},
      {"Citibank cheque", ent(745, "073"), "pgFormaLancCtb", "*TabCreditoCCCtb", 1, 1, {},
       {"dbeFilialCitiBankExit:TabCreditoCCCtb"}},
      {"Itau tax keeps the credit tab", ent(341, "17"), "pgFormaLancItau", "- *TabTributoItau", 1, 0, {}, {}},
      {"Itau slip 13", ent(341, "13"), "pgFormaLancItau", "*TabDupBancariaItau", 1, 1, {}, {"MontaGridCamposBoleto"}},
      {"Itau PIX by key", ent(341, "45"), "pgFormaLancItau", "- tbPIX", -1, -1, {}, {}},
      {"CNAB 240 credit", ent(237, "43"), "pgFormaLancBradesco", "*TabCreditoCCBradesco", 1, 1, {}, {}},
      {"CNAB 240 bill", ent(237, "11"), "pgFormaLancBradesco", "*TabContasTributosComCodigoBarras", 1, 1, {},
       {"ConfiguraLayoutContasTributos:B"}},
      {"CNAB 240 vehicle tax", ent(237, "27"), "pgFormaLancBradesco", "*TabIpvaBradeco", 1, 0, {}, {}},
      {"CNAB 240 PIX by key", ent(237, "45"), "pgFormaLancBradesco", "TabPix", -1, -1, {}, {}},
      {"CNAB 240 PIX by QR code", ent(237, "47"), "pgFormaLancBradesco", "TabPix", -1, -1, {}, {}},
      {"Santander bill", ent(33, "11"), "pgFormaLancSantander", "*TabContasTributosComCodigoBarrasSantander", 1, 1,
       {{"FINALIDADE_DOC", "98"}}, {"ConfiguraLayoutContasTributos:B", "MontaGridCamposBoleto"}},
      {"Santander vehicle tax", ent(33, "25"), "pgFormaLancSantander", "*TabIpvaSantander", 0, 0, {}, {}},
      {"old Bradesco DOC", pagfor("03"), "PageControl2", "*TabSheet_doc", -1, -1, {}, {}},
      {"old Bradesco credit on a new row", pagfor("01"), "PageControl2", "*TabSheet_cc", -1, -1,
       {{"TIPO_DOCUMENTO", "05"}}, {}},
      {"old Bradesco TED CIP", pagfor("07"), "PageControl2", "*TabSheet_doc", -1, -1, {{"CAMPO_LIVRE", "C"}}, {}},
      {"old Bradesco third-party slip", pagfor("31"), "PageControl2", "TabSheet_terceiro -", -1, -1, {}, {}},
      {"old Bradesco tracked slip", pagfor("30"), "PageControl2", "*TabDDA", -1, -1, {}, {}},
      {"HSBC: no bank step", ent(399, "01"), "PageControl3", "- -", -1, -1, {}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const Leiaute l = ConfiguraTela(c.entrada);
    EXPECT_EQ(abas(l, QString::fromLatin1(c.controle)), QString::fromLatin1(c.abas));
    const ControlesFavorecido f = ControlesDoBanco(c.entrada.banco, c.entrada.leiaute_pagfor);
    // The two panel columns are compared just where the bank has ordinary panels. A "tab:" name is
    // a page tab, which a Visivel step does not describe. Bank 237 is left out as well: under CNAB
    // 240 both rules read the same panel, so a row with 1 and 0, such as the vehicle tax, could
    // not match a single control.
    if (!f.nome.startsWith(QLatin1String("tab:")) && c.entrada.banco != 756 && c.entrada.banco != 237) {
      EXPECT_EQ(estado(l, Ajuste::Visivel, f.nome.toLatin1().constData()), c.nome);
      EXPECT_EQ(estado(l, Ajuste::Visivel, f.dados.toLatin1().constData()), c.dados);
    }
    // The writes are compared by the row they produce, not step by step. A form that should write
    // nothing has an empty map in the table, so an unexpected write fails the case too.
    EXPECT_EQ(aplica(l.Escritas()), c.escritas);
    // QStringList equality includes the order, so the Santander bill must ask for the tax layout
    // before the slip grid. Swapping the two calls in the layout would fail this line even though
    // both are still present.
    EXPECT_EQ(l.Chamadas(), c.chamadas);
  }
}

// Every layout starts by hiding the CNAB 240 PIX tab and the Santander remark panel; a bank
// without a step (HSBC, no page) gets nothing more.
TEST(ModalidadeLeiauteTest, TheStartHoldsForEveryBankAndNothingElseWithoutAStep) {
  // 399 has a page but no step of its own, while 104 and 0 have no page at all. All three must
  // come out alike.
  for (double banco : {399.0, 104.0, 0.0}) {
    const Leiaute l = ConfiguraTela(ent(banco, "01"));
    // The exact count is what proves that nothing else was added: two steps in total, and the two
    // checks below account for both. It is an ASSERT, so a wrong count ends the test there and the
    // remaining banks are not tried.
    ASSERT_EQ(l.passos.size(), 2u) << banco;
    EXPECT_EQ(estado(l, Ajuste::AbaVisivel, "TabPix"), 0);
    EXPECT_EQ(estado(l, Ajuste::Visivel, "pnlObservacao"), 0);
  }
  // A later step may show them again.
  EXPECT_EQ(estado(ConfiguraTela(ent(237, "45")), Ajuste::AbaVisivel, "TabPix"), 1);
  // The opening step hides the panel for Santander as well, and its credit step shows it
  // afterwards. Final has to report the later of the two, so this also holds the rule that the
  // opening steps come before the bank's own.
  EXPECT_EQ(estado(ConfiguraTela(ent(33, "01")), Ajuste::Visivel, "pnlObservacao"), 1);
}

// Santander captions its sub-page with the list's text, or with the row's description when the
// list shows none; the tax pages put their prefix before it. The remark panel shows for the
// credit forms but 35.
TEST(ModalidadeLeiauteTest, SantanderCaptionsAndRemarkPanel) {
  // The same input is changed step by step through the next checks, so their order matters. Both
  // texts are set at first, which shows that the list's text wins over the row's description.
  Entrada e = ent(33, "01");
  e.textoListaSantander = QStringLiteral("Crédito em Conta");
  e.descricaoModalidade = QStringLiteral("gravada");
  EXPECT_EQ(texto(ConfiguraTela(e), Ajuste::Legenda, "TabCreditoCCSantander"), QStringLiteral("Crédito em Conta"));
  // With the list's text empty the caption falls back to the description, "gravada". It stays
  // empty for the tax check that follows, which is why the prefix there is joined to "gravada" and
  // not to "Crédito em Conta".
  e.textoListaSantander.clear();
  EXPECT_EQ(texto(ConfiguraTela(e), Ajuste::Legenda, "TabCreditoCCSantander"), QStringLiteral("gravada"));
  e.codigo = QStringLiteral("16");
  EXPECT_EQ(texto(ConfiguraTela(e), Ajuste::Legenda, "TabTributoSantander"),
            QStringLiteral("Tributos e Impostos SEM código de barras - gravada"));
  // The bank's own page is made active too, not just the sub-page inside it. Comparing with
  // QVariant(true) makes a missing step fail.
  EXPECT_EQ(ConfiguraTela(e).Final(Ajuste::PaginaAtiva, QStringLiteral("TabSantander")), QVariant(true));

  // The last column serves two controls, the account-type panel and the clearing-house panel,
  // which must agree for every code listed; among these codes just 03 shows them. -1 again means
  // untouched: 20 and 35 leave the FGTS panel as it was, while 01 hides it.
  const struct {
    const char* codigo;
    int observacao, fgts, tipoConta;
  } casos[] = {{"01", 1, 0, 0}, {"03", 1, 0, 1}, {"05", 1, 0, 0}, {"10", 1, 0, 0},
               {"20", 1, -1, 0}, {"35", 0, -1, 0}, {"30", 0, -1, -1}, {"16", 0, 0, -1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    const Leiaute l = ConfiguraTela(ent(33, c.codigo));
    EXPECT_EQ(estado(l, Ajuste::Visivel, "pnlObservacao"), c.observacao);
    EXPECT_EQ(estado(l, Ajuste::Visivel, "pnlFGTSSantander"), c.fgts);
    EXPECT_EQ(estado(l, Ajuste::Visivel, "pnlTipoContaSantander"), c.tipoConta);
    EXPECT_EQ(estado(l, Ajuste::Visivel, "pnlCamaraCompensacaoSantander"), c.tipoConta);
  }
  // The payee bank may be typed only for a transfer to another bank of a title without payee.
  Entrada doc = ent(33, "03");
  EXPECT_EQ(estado(ConfiguraTela(doc), Ajuste::Habilitado, "psqBancoSantander1"), 1);
  // With a payee of its own, any code such as 7, the title fixes the account, so the bank search
  // is disabled for the same form that left it open a line above. Code 01 below disables the bank
  // field even without such a payee.
  doc.favorecidoTitulo = 7;
  EXPECT_EQ(estado(ConfiguraTela(doc), Ajuste::Habilitado, "psqBancoSantander1"), 0);
  EXPECT_EQ(estado(ConfiguraTela(ent(33, "01")), Ajuste::Habilitado, "dbeCodBancoFornSantander"), 0);
}

// The tax panels of the four older tax sub-pages, by code: "1" shown, "0" hidden, "-" kept, in
// the order FGTS, exercise, instalment, gross revenue, other entities, state registration,
// active debt, service type; with the exercise caption and the reference field.
TEST(ModalidadeLeiauteTest, TaxPanelsOfTheOlderTaxSubPages) {
  // This array and the three after it list their panels in one shared order, because position i of
  // the expected string is compared with entry i. A panel moved in one array would silently be
  // checked against another column's digit.
  const char* const bb[] = {"pnlFGTSBB", "pnlDataExercicioBB", "pnlParcelaTributoBB", "pnlReceitaTributoBB",
                            "pnlValorOutrasEntidadesBB", "pnlIeTributoBB", "pnlDividaAtivaTributoBB",
                            "pnlTipoServicoTributoBB"};
  const char* const santander[] = {"pnlFGTSSantander", "pnlDataExercicioSantander", "pnlParcelaTributoSantander",
                                   "pnlReceitaTributoSantander", "pnlValorOutrasEntidadesSantander",
                                   "pnlIeTributoSantander", "pnlDividaAtivaTributoSantander",
                                   "pnlTipoServicoTributoSantander"};
  // Names are written out in full because they do not follow one pattern: the exercise panel here
  // is pnlDataExercicio, without the suffix the other entries of this bank carry.
  const char* const real[] = {"pnlFGTSReal", "pnlDataExercicio", "pnlParcelaTributoReal", "pnlReceitaTributoReal",
                              "pnlValorOutrasEntidadesReal", "pnlIeTributoReal", "pnlDividaAtivaTributoReal",
                              "pnlTipoServicoTributoReal"};
  const char* const unb[] = {"pnlFGTSUnb", "pnlDataExercicioUnb", "pnlParcelaTributoUnb", "pnlReceitaTributoUnb",
                             "pnlValorOutrasEntidadesUnb", "pnlIeTributoUnb", "pnlDividaAtivaTributoUnb",
                             "pnlTipoServicoTributoUnb"};
  // To read a row, take bank 33 with code 18, "01011001": exercise, gross revenue, other entities
  // and service type are shown, and the other four are hidden. Bank 356 with code 03, "00------",
  // hides the first two panels and does not touch the rest.
  const struct {
    double banco;
    const char* codigo;
    const char* const* paineis;
    const char* esperado;
    const char* rotulo;
    const char* legenda;  // nullptr: kept
    // Sometimes the edit and sometimes its label, so that both get checked across the rows.
    // nullptr skips the check, while a name with -1 demands that the layout leave its enabled
    // state alone, as bank 33 does for code 18.
    const char* referencia;
    int referenciaHabilitada;
  } casos[] = {
      {1, "16", bb, "01001000", "lblExercicioBB", "Exercício (DDMMAAAA)", nullptr, -1},
      {1, "18", bb, "01011000", "lblExercicioBB", "Exercício (MMAAAA)", nullptr, -1},
      {1, "21", bb, "01000100", "lblExercicioBB", "Exercício (MMAAAA) / N° Parcela", nullptr, -1},
      {1, "23", bb, "01101110", "lblExercicioBB", "Exercício (MMAAAA)", nullptr, -1},
      {1, "11", bb, "00000000", "lblExercicioBB", nullptr, nullptr, -1},
      {1, "01", bb, "--------", "lblExercicioBB", nullptr, nullptr, -1},
      {33, "16", santander, "01001001", "lblExercicioSantander", "Exercício (\"DDMMAAAA\")",
       "dbeReferenciaTributoSantander", 1},
      {33, "17", santander, "01001001", "lblExercicioSantander", "Exercício (\"MMAAAA\")",
       "dbeReferenciaTributoSantander", 0},
      {33, "18", santander, "01011001", "lblExercicioSantander", "Exercício (\"DDMMAAAA\")",
       "dbeReferenciaTributoSantander", -1},
      {33, "24", santander, "01100111", "lblExercicioSantander", "Exercício (\"MMAAAA\")",
       "dbeReferenciaTributoSantander", -1},
      {356, "16", real, "01001001", "lblExercicio", "Exercício (\"DDMMAAAA\")", "dbeReferenciaTributo", 1},
      {356, "17", real, "01001001", "lblExercicio", "Exercício (\"MMAAAA\")", "lblReferenciaTributo", 0},
      {356, "19", real, "00000001", "lblExercicio", nullptr, "dbeReferenciaTributo", -1},
      {356, "22", real, "01100111", "lblExercicio", "Exercício (\"MMAAAA\")", nullptr, -1},
      {356, "03", real, "00------", "lblExercicio", nullptr, nullptr, -1},
      {356, "20", real, "--------", "lblExercicio", nullptr, nullptr, -1},
      {409, "05", unb, "01011001", "lblExercicioUnb", "Exercício (AAAAMMDD)", "dbeReferenciaTributoUnb", 0},
      {409, "06", unb, "01001001", "lblExercicioUnb", "Exercício (AAAAMMDD)", "lblReferenciaTributoUnb", 1},
      {409, "07", unb, "01001001", "lblExercicioUnb", "Exercício (AAAAMM)", "dbeReferenciaTributoUnb", 1},
  };
  for (const auto& c : casos) {
    // The bank is part of the trace because the same code appears under several banks with
    // different results; 16 is listed for 1, 33 and 356.
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.banco).arg(QString::fromLatin1(c.codigo)).toStdString());
    const Leiaute l = ConfiguraTela(ent(c.banco, c.codigo));
    QString visto;
    // The arrays reach this loop as plain pointers and carry no length, so the 8 must match both
    // the four arrays and the expected strings. A ninth panel means changing all of them together.
    for (int i = 0; i < 8; ++i) {
      const int v = estado(l, Ajuste::Visivel, c.paineis[i]);
      visto += v < 0 ? QLatin1Char('-') : QChar(QLatin1Char('0' + v));
    }
    EXPECT_EQ(visto, QString::fromLatin1(c.esperado));
    // The comparison is between variants, so a null caption in the table demands that no caption
    // step exists at all; an empty text would fail. The expected text goes through fromUtf8
    // because of its accents, which a Latin-1 conversion would garble.
    EXPECT_EQ(l.Final(Ajuste::Legenda, QString::fromLatin1(c.rotulo)),
              c.legenda ? QVariant(QString::fromUtf8(c.legenda)) : QVariant());
    if (c.referencia) {
      EXPECT_EQ(estado(l, Ajuste::Habilitado, c.referencia), c.referenciaHabilitada);
    }
  }
  // Unibanco: the document type only for GPS, whose code search only then shows.
  EXPECT_EQ(estado(ConfiguraTela(ent(409, "07")), Ajuste::Visivel, "pnlTipoDocumentoTribUnb"), 1);
  // The document-type panel and the GPS code search are both checked from each side, shown for
  // code 07 and hidden for another. A layout that merely left them alone would keep them on screen
  // after the user moved away from GPS.
  EXPECT_EQ(estado(ConfiguraTela(ent(409, "06")), Ajuste::Visivel, "pnlTipoDocumentoTribUnb"), 0);
  EXPECT_EQ(estado(ConfiguraTela(ent(409, "07")), Ajuste::Visivel, "psqCodPagGPSUnb"), 1);
  EXPECT_EQ(estado(ConfiguraTela(ent(409, "01")), Ajuste::Visivel, "psqCodPagGPSUnb"), 0);
}

// The CNAB 240 Bradesco and Itaú tax sub-pages: each panel by code, with the exercise caption.
TEST(ModalidadeLeiauteTest, TaxPanelMatrixOfBradescoAndItau) {
  // The two banks share one expectation per row, since their tax sub-pages must follow the same
  // rules under different control names. A rule that changes for just one of them needs its own
  // column here.
  const struct {
    const char* bradesco;
    const char* itau;
    const char* codigos;  // shown for 16, 17, 18, 22
  } paineis[] = {
      {"pnlDataExercicioBradesco", "pnlDataExercicioItau", "1111"},
      {"pnlParcelaTributoBradesco", "pnlParcelaTributoItau", "0001"},
      {"pnlReceitaTributoBradesco", "pnlReceitaTributoItau", "0010"},
      {"pnlValorOutrasEntidadesBradesco", "pnlValorOutrasEntidadesItau", "1110"},
      {"pnlIeTributoBradesco", "pnlIeTributoItau", "0001"},
      {"pnlDividaAtivaTributoBradesco", "pnlDividaAtivaTributoItau", "0001"},
      {"pnlHonorarioBradesco", "pnlHonorarioItau", "0001"},
      {"pnlCodigoPagamentoBradesco", "pnlCodigoPagamento", "1000"},
      {"pnlTipoServicoTributoBradesco", "pnlTipoServicoTributoItau", "1111"},
      {"pnlNumReferenciaBradesco", "pnlNumReferenciaItau", "1000"},
  };
  // The order ties three things together: the digits in the table above, the captions below and
  // the index k. "0001" for the instalment panel therefore means shown for 22 and hidden for 16,
  // 17 and 18.
  const char* const codigos[] = {"16", "17", "18", "22"};
  const char* const legendas[] = {"Exercício (DDMMAAAA)", "Exercício (MMAAAA)", "Exercício (DDMMAAAA)",
                                  "Exercício (MMAAAA)"};
  for (int k = 0; k < 4; ++k) {
    const Leiaute bradesco = ConfiguraTela(ent(237, codigos[k]));
    const Leiaute itau = ConfiguraTela(ent(341, codigos[k]));
    for (const auto& p : paineis) {
      SCOPED_TRACE(std::string(codigos[k]) + " " + p.bradesco);
      // The expected value is 1 or 0 and not -1, so a panel that a code does not use must be
      // hidden explicitly. Otherwise going from 22 to 16 would leave the instalment panel of the
      // earlier form on the page.
      const int esperado = p.codigos[k] == '1';
      EXPECT_EQ(estado(bradesco, Ajuste::Visivel, p.bradesco), esperado);
      EXPECT_EQ(estado(itau, Ajuste::Visivel, p.itau), esperado);
    }
    EXPECT_EQ(texto(bradesco, Ajuste::Legenda, "lblExercicioBradesco"), QString::fromUtf8(legendas[k]));
    EXPECT_EQ(texto(itau, Ajuste::Legenda, "lblExercicioItau"), QString::fromUtf8(legendas[k]));
  }
  // Another code leaves the tax panels as they were.
  EXPECT_FALSE(ConfiguraTela(ent(237, "01")).Toca(Ajuste::Visivel, QStringLiteral("pnlCodigoPagamentoBradesco")));
}

// Service-type items enabled by code, the groups repainted after; the ninth item keeps the
// second of its two rules.
TEST(ModalidadeLeiauteTest, ServiceTypeItemsFollowTheCode) {
  // Builds one character per radio item, from item 0 on: 1 enabled, 0 disabled, - untouched.
  // "101001001-" for code 05 thus enables items 0, 2, 5 and 8.
  auto itens = [](const Leiaute& l, const char* grupo, int n) {
    QString r;
    for (int i = 0; i < n; ++i) {
      const int v = estado(l, Ajuste::ItemHabilitado, grupo, i);
      r += v < 0 ? QLatin1Char('-') : QChar(QLatin1Char('0' + v));
    }
    return r;
  };
  const struct {
    double banco;
    const char* codigo;
    const char* grupo;
    // How many items to ask about, which may run past the ones the layout sets. Ten are asked for
    // in rgTipoServicoBradesco, and the closing - in each of its rows shows that the tenth is not
    // touched.
    int n;
    const char* itens;
  } casos[] = {
      {237, "01", "rgTipoServicoBradesco", 10, "111011111-"},
      {237, "05", "rgTipoServicoBradesco", 10, "101001001-"},
      {237, "06", "rgTipoServicoBradesco", 10, "000000001-"},
      {237, "30", "rgTipoServicoBradesco", 10, "001000001-"},
      {237, "16", "rgTipoServicoBradesco", 10, "000100000-"},
      {237, "30", "rgTipoServicoDupBradesco", 3, "110"},
      {237, "13", "rgTipoServicoDupBradesco", 3, "010"},
      {237, "19", "rgTipoServicoDupBradesco", 3, "001"},
      {341, "60", "rgTipoServicoItau", 9, "000010000"},
      {341, "07", "rgTipoServicoItau", 9, "001000001"},
      {341, "29", "rgTipoServicoItau", 9, "000100000"},
      {341, "13", "rgTipoServicoDupItau", 3, "110"},
      {341, "28", "rgTipoServicoDupItau", 3, "001"},
      {409, "01", "rgTipoServicoUnb", 6, "111100"},
      {409, "04", "rgTipoServicoUnb", 6, "000011"},
      {409, "", "rgTipoServicoUnb", 6, "000011"},
      {409, "01", "rgCamaraCompensacaoUnb", 3, "--1"},
      {409, "02", "rgCamaraCompensacaoUnb", 3, "--0"},
      {1, "05", "rgTipoServicoBB", 1, "0"},
      {1, "30", "rgTipoServicoBB", 1, "1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.grupo) + " " + c.codigo);
    EXPECT_EQ(itens(ConfiguraTela(ent(c.banco, c.codigo)), c.grupo, c.n), QString::fromLatin1(c.itens));
  }
  // Each item carries its value, and the groups are repainted after their items.
  const Leiaute l = ConfiguraTela(ent(237, "01"));
  // Both start at -1 so that a layout with no repaint fails the final comparison: repinta would
  // still be -1, which is not greater than any item's index. Each keeps the last position seen, so
  // the final repaint is compared with the final item step.
  int ultimoItem = -1, repinta = -1;
  for (int i = 0; i < int(l.passos.size()); ++i) {
    const Passo& p = l.passos[i];
    if (p.alvo != QLatin1String("rgTipoServicoBradesco")) continue;
    if (p.ajuste == Ajuste::ItemHabilitado) {
      ultimoItem = i;
      // Items count from zero, so 8 is the ninth, the one that two rules set. The check runs on
      // every step for it, so both rules must carry the value "09".
      if (p.item == 8) {
        EXPECT_EQ(p.valorItem, QStringLiteral("09"));
      }
    }
    if (p.ajuste == Ajuste::Repinta) repinta = i;
  }
  EXPECT_GT(repinta, ultimoItem);
  // The loop runs over a data member of a temporary, which keeps the whole temporary alive until
  // the loop ends. If passos became a function returning a reference, the layout would be gone
  // before the first pass under standards older than C++23; store it in a variable first in that
  // case.
  for (const Passo& p : ConfiguraTela(ent(409, "01")).passos)
    if (p.alvo == QLatin1String("rgCamaraCompensacaoUnb")) {
      // Every step aimed at this group is checked, not just item steps, so adding a step there
      // without the item value "8" fails here. The "--1" row above already proves that at least
      // one such step exists.
      EXPECT_EQ(p.valorItem, QStringLiteral("8"));
    }
}

// The fields each form enables, and the PIX controls of CNAB 240 Bradesco and Itaú.
TEST(ModalidadeLeiauteTest, FieldsEnabledByForm) {
  // Each row names the kind of step as well as the control, since one control can be shown,
  // captioned or enabled by separate steps. PIX by key and by QR code are listed as opposites:
  // DBM_pix_qrcode is disabled for 45 and enabled for 47.
  const struct {
    const char* caso;
    Entrada entrada;
    const char* controle;
    Ajuste ajuste;
    QVariant valor;
  } casos[] = {
      {"BB OP: no payee bank", ent(1, "10"), "dbeCodBancoForn", Ajuste::Habilitado, false},
      {"BB admin credit: no account", ent(1, "02"), "dbCcFornBB", Ajuste::Habilitado, false},
      {"BB salary card hides the payment service", ent(1, "04"), "pnlTipoServPagBB", Ajuste::Visivel, false},
      {"BB FGTS box only for bills", ent(1, "11"), "ckPagFGTSBB", Ajuste::Visivel, true},
      {"BB FGTS box", ent(1, "01"), "ckPagFGTSBB", Ajuste::Visivel, false},
      {"BB slip service locked", ent(1, "30"), "rgTipoServicoDupBB", Ajuste::Habilitado, false},
      {"Real own bank", ent(356, "01"), "psqBancoReal1", Ajuste::Habilitado, false},
      {"Real DPVAT: no instalment", ent(356, "27"), "pnlParcelaIpvaReal", Ajuste::Visivel, false},
      {"Real slip service", ent(356, "31"), "rgTipoServicoDupReal", Ajuste::Habilitado, false},
      {"Unibanco DARF Simples revenue", ent(409, "05"), "pnlReceitaTributoUnb", Ajuste::Visivel, true},
      {"Citibank branch of a cheque", ent(745, "073"), "pnlFilialCCCtb", Ajuste::Visivel, true},
      {"Citibank branch", ent(745, "071"), "pnlFilialCCCtb", Ajuste::Visivel, false},
      {"CNAB 240 key", ent(237, "45"), "DBM_chave_pix", Ajuste::Habilitado, true},
      {"CNAB 240 QR code", ent(237, "45"), "DBM_pix_qrcode", Ajuste::Habilitado, false},
      {"CNAB 240 key type", ent(237, "47"), "cxDBRG_tipo_chave_pix", Ajuste::Habilitado, false},
      {"CNAB 240 QR code", ent(237, "47"), "DBM_pix_qrcode", Ajuste::Habilitado, true},
      {"CNAB 240 payment type", ent(237, "47"), "cxDBRG_tipo_do_pagamento", Ajuste::Escolha, "01"},
      {"CNAB 240 account label", ent(237, "10"), "lblContaFornBradesco", Ajuste::Habilitado, false},
      {"Itau key", ent(341, "45"), "memoChave", Ajuste::Habilitado, true},
      {"Itau QR code", ent(341, "47"), "memoQRCode", Ajuste::Habilitado, true},
      {"Itau PIX purpose", ent(341, "47"), "cxDBRG_itau_pix", Ajuste::Escolha, "20"},
      {"Itau payer of a slip", ent(341, "30"), "pnlPagadorItau", Ajuste::Visivel, true},
      {"Itau payer of a tax slip", ent(341, "19"), "pnlPagadorItau", Ajuste::Visivel, false},
      {"Itau account digit", ent(341, "02"), "lblDigContaFornItau", Ajuste::Habilitado, false},
      {"old Bradesco slip of another bank", pagfor("30", 341), "Panel14", Ajuste::Visivel, true},
      {"old Bradesco slip of its own", pagfor("30", 237), "Panel14", Ajuste::Visivel, false},
      {"old Bradesco slip, no bank", pagfor("30"), "Panel14", Ajuste::Visivel, false},
      {"old Bradesco DDA caption", pagfor("30"), "TabDDA", Ajuste::Legenda, "Rastreamento de Titulos (DDA)"},
      {"old Bradesco shows its control", pagfor("02"), "PageControl2", Ajuste::Visivel, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The variant is compared directly, so a row expecting false requires a step that says false.
    // A control the layout does not touch gives an invalid value and fails.
    EXPECT_EQ(ConfiguraTela(c.entrada).Final(c.ajuste, QString::fromLatin1(c.controle)), c.valor);
  }
  // The old Bradesco credit page leaves its control's visibility alone; saved rows get no
  // document type.
  EXPECT_FALSE(ConfiguraTela(pagfor("01")).Toca(Ajuste::Visivel, QStringLiteral("PageControl2")));
  // The same form on a new row writes TIPO_DOCUMENTO as 05, which the sub-page table checks. On a
  // saved row the list of writes must be empty, so that opening it does not overwrite what was
  // stored.
  Entrada salvo = pagfor("01");
  salvo.insercao = false;
  EXPECT_TRUE(ConfiguraTela(salvo).Escritas().empty());
}

// The enabling rules of the banks whose forms come from the database: the sub-page of the
// form's group, what they leave of the clearing-house code and key type of a row holding "x"
// in both (absent: cleared), the routines they ask for (the bank's clearing rule always last).
TEST(ModalidadeLeiauteTest, EnablingRulesOfTheListedBanks) {
  // Turns an input into one for a saved row. Several rules here differ by this alone: Sofisa 03
  // sets the clearing code to 700 on a saved row but leaves it as it was on a new one, whereas
  // Banrisul 03 sets it on a new row too.
  auto salvo = [](Entrada e) {
    e.insercao = false;
    return e;
  };
  using M = QVariantMap;
  // The starting row for every case, with a recognisable value in both fields. After the writes,
  // "x" means kept, another value means replaced and a missing key means cleared, three outcomes
  // that an empty starting row could not tell apart.
  const M x = {{"CODIGO_COMPENSACAO", "x"}, {"TIPO_CHAVE", "x"}};
  const M soChave = {{"TIPO_CHAVE", "x"}};
  // Builds the expected row for forms that set a clearing code: v replaces the "x", and chave says
  // whether the key type survives. Banrisul 03 on a new row is camara("700", false), with the key
  // type cleared; Banrisul 05 on a saved row is camara("700", true).
  auto camara = [](const char* v, bool chave) {
    M m = {{"CODIGO_COMPENSACAO", v}};
    if (chave) m.insert("TIPO_CHAVE", "x");
    return m;
  };
  const struct {
    const char* caso;
    Entrada entrada;
    const char* controle;
    const char* abas;  // "" the control stays hidden
    QVariantMap linha;
    QStringList chamadas;
    // The clearing-house group to check, or nullptr where the form's sub-page is not the account
    // one. With a name given, -1 in the next column still demands something: Safra CHQ must leave
    // the group's enabled state alone.
    const char* camara;
    int camaraHabilitada;
  } casos[] = {
      {"Banrisul 01 new", ent(41, "01"), "pgcBanrisulTipoDocumentos", "*tabBanrisulContaCorrente", {},
       {"ckb_Banrisul_tipo_chave_pixClick", "LimpaCampos:41"}, "rgpBanrisulCamaraCompensacao", 1},
      {"Banrisul 01 saved", salvo(ent(41, "01")), "pgcBanrisulTipoDocumentos", "*tabBanrisulContaCorrente", x,
       {"ckb_Banrisul_tipo_chave_pixClick", "LimpaCampos:41"}, "rgpBanrisulCamaraCompensacao", 1},
      {"Banrisul 10", ent(41, "10"), "pgcBanrisulTipoDocumentos", "*tabBanrisulContaCorrente", {},
       {"ckb_Banrisul_tipo_chave_pixClick", "LimpaCampos:41"}, "rgpBanrisulCamaraCompensacao", 1},
      {"Banrisul 03", ent(41, "03"), "pgcBanrisulTipoDocumentos", "*tabBanrisulContaCorrente", camara("700", false),
       {"ckb_Banrisul_tipo_chave_pixClick", "LimpaCampos:41"}, "rgpBanrisulCamaraCompensacao", 0},
      {"Banrisul 05 saved", salvo(ent(41, "05")), "pgcBanrisulTipoDocumentos", "*tabBanrisulContaCorrente",
       camara("700", true), {"ckb_Banrisul_tipo_chave_pixClick", "LimpaCampos:41"}, "rgpBanrisulCamaraCompensacao",
       0},
      {"Banrisul 43", ent(41, "43"), "pgcBanrisulTipoDocumentos", "*tabBanrisulContaCorrente", camara("018", false),
       {"ckb_Banrisul_tipo_chave_pixClick", "LimpaCampos:41"}, "rgpBanrisulCamaraCompensacao", 0},
      {"Banrisul 45 with a payee bank", comBanco(ent(41, "45"), 341), "pgcBanrisulTipoDocumentos",
       "*tabBanrisulContaCorrente", camara("009", false),
       {"SaidaBanco:edtBanrisulBancoFornecedor", "ckb_Banrisul_tipo_chave_pixClick", "LimpaCampos:41"},
       "rgpBanrisulCamaraCompensacao", 0},
      {"Banrisul slip with its bank", comBanco(ent(41, "20"), 1), "pgcBanrisulTipoDocumentos", "*tabBanrisulTT", {},
       {"MontaGridCamposBoleto", "SaidaBanco:edtBanrisulBancoFornecedorTT", "LimpaCampos:41"}, nullptr, -1},
      {"Banrisul bill", ent(41, "11"), "pgcBanrisulTipoDocumentos", "*tabBanrisulContasTributosComCodigoBarras", {},
       {"ConfiguraLayoutContasTributos:RdGTipoLayoutTributosBanrisul", "LimpaCampos:41"}, nullptr, -1},
      {"Banrisul code 1 is in no group", ent(41, "1"), "pgcBanrisulTipoDocumentos", "", {}, {"LimpaCampos:41"},
       nullptr, -1},
      {"Banrisul empty code", salvo(ent(41, "")), "pgcBanrisulTipoDocumentos", "", x, {"LimpaCampos:41"}, nullptr,
       -1},
      {"Safra TED", comBanco(ent(422, "TED"), 1), "pgcSafraTipoDocumentos", "*tabSafraContaCorrente", {},
       {"SaidaBanco:edtSafraBancoFornecedor", "LimpaCampos:422"}, "rgpSafraCamaraCompensacao", 0},
      {"Safra CHQ", ent(422, "CHQ"), "pgcSafraTipoDocumentos", "*tabSafraContaCorrente", {}, {"LimpaCampos:422"},
       "rgpSafraCamaraCompensacao", -1},
      {"Safra slip", ent(422, "COB"), "pgcSafraTipoDocumentos", "*tabSafraTitulo", {},
       {"MontaGridCamposBoleto", "LimpaCampos:422"}, nullptr, -1},
      {"Sofisa 03 saved", salvo(ent(637, "03")), "pgcSofisaTipoDocumentos", "*tabSofisaContaCorrente",
       camara("700", true), {"LimpaCampos:637"}, "rgpSofisaCamaraCompensacao", 0},
      {"Sofisa 03 new", ent(637, "03"), "pgcSofisaTipoDocumentos", "*tabSofisaContaCorrente", x, {"LimpaCampos:637"},
       "rgpSofisaCamaraCompensacao", 0},
      {"Sofisa 44 saved", salvo(ent(637, "44")), "pgcSofisaTipoDocumentos", "*tabSofisaContaCorrente",
       camara("018", true), {"LimpaCampos:637"}, "rgpSofisaCamaraCompensacao", 0},
      {"Sofisa 50 saved", salvo(ent(637, "50")), "pgcSofisaTipoDocumentos", "*tabSofisaContaCorrente", soChave,
       {"LimpaCampos:637"}, "rgpSofisaCamaraCompensacao", 1},
      {"Sofisa 47", ent(637, "47"), "pgcSofisaTipoDocumentos", "*tabSofisaPIX", x, {"LimpaCampos:637"}, nullptr, -1},
      {"Sofisa tax 25", ent(637, "25"), "pgcSofisaTipoDocumentos", "*tabSofisaTributo", x, {"LimpaCampos:637"},
       nullptr, -1},
      {"Sicoob 03 saved", salvo(ent(756, "03")), "PgCSicoob", "*TbSCreditoCCSicoob", camara("700", true),
       {"LimpaCampos:756"}, "cxDBRadioGroup28", 0},
      {"Sicoob 41 saved", salvo(ent(756, "41")), "PgCSicoob", "*TbSCreditoCCSicoob", camara("018", true),
       {"LimpaCampos:756"}, "cxDBRadioGroup28", 0},
      {"Sicoob 05", ent(756, "05"), "PgCSicoob", "*TbSCreditoCCSicoob", soChave, {"LimpaCampos:756"},
       "cxDBRadioGroup28", 1},
      {"Sicoob 03 new with a bank", comBanco(ent(756, "03"), 1), "PgCSicoob", "*TbSCreditoCCSicoob", x,
       {"SaidaBanco:DBEdit156", "LimpaCampos:756"}, "cxDBRadioGroup28", 0},
      {"Sicoob bill", ent(756, "11"), "PgCSicoob", "*TbSContasTributosComCodigoBarrasSicoob", x,
       {"ConfiguraLayoutContasTributos:RdGTipoLayoutTributosSicoob", "LimpaCampos:756"}, nullptr, -1},
      {"Sicoob 20 is no tax form here", ent(756, "20"), "PgCSicoob", "", x, {"LimpaCampos:756"}, nullptr, -1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const Leiaute l = ConfiguraTela(c.entrada);
    // An empty string in the table means that the form belongs to no group of the bank, so the
    // whole sub-page control must be hidden. The comparison below then expects 0, and a layout
    // that did not touch the control would fail with -1.
    const bool mostra = *c.abas;
    EXPECT_EQ(estado(l, Ajuste::Visivel, c.controle), int(mostra));
    if (mostra) {
      EXPECT_EQ(abas(l, QString::fromLatin1(c.controle)), QString::fromLatin1(c.abas));
    }
    // The writes are applied to the prepared row and the complete result is compared, so this also
    // catches a field that should have been kept but was cleared.
    EXPECT_EQ(aplica(l.Escritas(), x), c.linha);
    // The order counts: the clearing routine has to come last, after the payee bank's exit routine
    // and the key-type click, as in the Banrisul 45 row with payee bank 341.
    EXPECT_EQ(l.Chamadas(), c.chamadas);
    if (c.camara) {
      EXPECT_EQ(estado(l, Ajuste::Habilitado, c.camara), c.camaraHabilitada);
    }
  }
}

// Details of the listed banks' sub-pages: Banrisul's PIX controls, the Safra choices, the
// Sofisa PIX fields, and the tax sub-pages' exercise by code.
TEST(ModalidadeLeiauteTest, ListedBanksSubPageDetails) {
  const Leiaute pix = ConfiguraTela(ent(41, "45"));
  EXPECT_EQ(estado(pix, Ajuste::Habilitado, "pnlBanrisulPix"), 1);
  EXPECT_EQ(estado(pix, Ajuste::Editavel, "edt_Banrisul_chave_pix"), 1);
  // The credit form must switch the key controls off explicitly, not just leave them out. An
  // untouched control keeps its state, so after PIX by key the key edit would otherwise remain
  // open on a credit form.
  const Leiaute credito = ConfiguraTela(ent(41, "01"));
  EXPECT_EQ(estado(credito, Ajuste::Habilitado, "ckb_Banrisul_tipo_chave_pix"), 0);
  EXPECT_EQ(estado(credito, Ajuste::Editavel, "edt_Banrisul_chave_pix"), 0);
  EXPECT_EQ(estado(credito, Ajuste::Editavel, "edtBanrisulContaCorrenteFornecedor"), 1);
  EXPECT_EQ(estado(credito, Ajuste::Visivel, "PnlBanrisulFavorecido"), 1);

  // DOC, TED and CC share one sub-page and one caption and differ in the clearing choice, 01, 02
  // and 03. CHQ uses the same sub-page with its own caption, hides the clearing panel and must
  // make no choice in it.
  const struct {
    const char* codigo;
    const char* camara;  // the clearing-house choice; nullptr none
    const char* legenda;
    int painelCamara;
  } safra[] = {{"DOC", "01", "DOC / TED / Crédito em Conta", 1},
               {"TED", "02", "DOC / TED / Crédito em Conta", 1},
               {"CC", "03", "DOC / TED / Crédito em Conta", 1},
               {"CHQ", nullptr, "Cheque Administrativo", 0}};
  for (const auto& s : safra) {
    SCOPED_TRACE(s.codigo);
    const Leiaute l = ConfiguraTela(ent(422, s.codigo));
    // An invalid variant is expected for CHQ, so even a step that chose an empty value would fail.
    EXPECT_EQ(l.Final(Ajuste::Escolha, QStringLiteral("rgpSafraCamaraCompensacao")),
              s.camara ? QVariant(QString::fromLatin1(s.camara)) : QVariant());
    EXPECT_EQ(texto(l, Ajuste::Legenda, "tabSafraContaCorrente"), QString::fromUtf8(s.legenda));
    EXPECT_EQ(estado(l, Ajuste::Visivel, "pnlSafraCamaraCompensacao"), s.painelCamara);
    EXPECT_EQ(texto(l, Ajuste::Escolha, "rgSafraTipoDocumento"), QStringLiteral("OUT"));
    EXPECT_EQ(texto(l, Ajuste::Escolha, "rgSafraCodigoOcorrencia"), QStringLiteral("01"));
  }
  const Leiaute cobranca = ConfiguraTela(ent(422, "CAB"));
  EXPECT_EQ(texto(cobranca, Ajuste::Legenda, "tabSafraTitulo"), QStringLiteral("Liquidação de cobrança"));
  // The slip page uses a different kind of step from the plain Escolha checked for the account
  // page above. Final looks steps up by kind, so replacing one with the other fails here even if
  // the value stays the same.
  EXPECT_EQ(texto(cobranca, Ajuste::EscolhaSeNenhuma, "rgSafraTipoDocumentoTT"), QStringLiteral("OUT"));
  EXPECT_EQ(texto(cobranca, Ajuste::EscolhaSeNenhuma, "rgSafraCodigoOcorrenciaTT"), QStringLiteral("01"));

  // Code 47 pays by QR code: the key edit is disabled, the QR field enabled and the payment type
  // set to 01. Code 45, checked last, enables the key type instead.
  const Leiaute sofisa = ConfiguraTela(ent(637, "47"));
  EXPECT_EQ(estado(sofisa, Ajuste::Habilitado, "edt_Sofisa_chave_pix"), 0);
  EXPECT_EQ(estado(sofisa, Ajuste::Habilitado, "edt_sofisa_pix_qrcode"), 1);
  EXPECT_EQ(texto(sofisa, Ajuste::Escolha, "ckb_sofisa_tipo_do_pagamento"), QStringLiteral("01"));
  EXPECT_EQ(estado(ConfiguraTela(ent(637, "45")), Ajuste::Habilitado, "ckb_Sofisa_tipo_chave_pix"), 1);

  // The three banks follow the same pattern under different control names, which are given exactly
  // as the form has them, irregular ones such as ettBanrisulTributoCodPagamento included.
  const struct {
    double banco;
    const char* codigo;
    const char* rotulo;
    const char* edit;
    const char* referencia;
    const char* favorecido;
    const char* legenda;
    // The length must fit the date mask in the caption: DDMMAAAA takes 8 characters and MMAAAA
    // takes 6. The second number is the expected visibility of the control in the referencia
    // column, shown for code 16 and hidden for the other codes listed.
    int tamanho, grupo;
  } tributos[] = {
      {41, "16", "LblExercicioBanrisul", "edtExercicioBanrisul", "edtBanrisulTributoCodPagamento",
       "PnlBanrisulFavorecido", "Exercício (DDMMAAAA)", 8, 1},
      {41, "17", "LblExercicioBanrisul", "edtExercicioBanrisul", "lblBanrisulTributoNumeroReferencia",
       "PnlBanrisulFavorecido", "Exercício (MMAAAA)", 6, 0},
      {41, "18", "LblExercicioBanrisul", "edtExercicioBanrisul", "ettBanrisulTributoCodPagamento",
       "PnlBanrisulFavorecido", "Exercício (DDMMAAAA)", 8, 0},
      {637, "16", "LblExercicioSofisa", "edtExercicioSofisa", "btnSofisaTributoCodPagamento", "pnlSofisaFavorecido",
       "Exercício (DDMMAAAA)", 8, 1},
      {637, "27", "LblExercicioSofisa", "edtExercicioSofisa", "edtSofisaTributoNumeroReferencia",
       "pnlSofisaFavorecido", "Exercício (MMAAAA)", 6, 0},
      {756, "16", "LblExercicioSicoob", "DBEditExercicioSicoob", "DBEdit189", "PnlFavorecidoCPF_CNPJSicoob",
       "Exercício (DDMMAAAA)", 8, 1},
      {756, "17", "LblExercicioSicoob", "DBEditExercicioSicoob", "SpBCodigoPagamentoSicoob",
       "PnlFavorecidoCPF_CNPJSicoob", "Exercício (MMAAAA)", 6, 0},
  };
  for (const auto& t : tributos) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(t.banco).arg(QString::fromLatin1(t.codigo)).toStdString());
    const Leiaute l = ConfiguraTela(ent(t.banco, t.codigo));
    EXPECT_EQ(texto(l, Ajuste::Legenda, t.rotulo), QString::fromUtf8(t.legenda));
    EXPECT_EQ(l.Final(Ajuste::TamanhoMaximo, QString::fromLatin1(t.edit)), QVariant(t.tamanho));
    EXPECT_EQ(estado(l, Ajuste::Visivel, t.referencia), t.grupo);
    EXPECT_EQ(estado(l, Ajuste::Visivel, t.favorecido), 0);
  }
}

// The payee and payer defaults, each rule reading what the ones before it wrote.
TEST(ModalidadeLeiauteTest, PayeeDefaults) {
  // A payee code of 0 stands for a title without a payee of its own, so the row takes the
  // supplier's data. All values differ from those of the payee below, which lets a result show
  // where it came from.
  const QVariantMap fornecedor = {{"CODIGO_FAVORECIDO", 0},
                                  {"RAZAO_SOCIAL_FORNECEDOR", "Frigo SA"},
                                  {"TIPO_PESSOA_FORNECEDOR", "J"},
                                  {"CGC_FORNECEDOR", "12345678000199"}};
  // Inserting a map into a copy replaces the keys they share, so the payee code becomes 77 while
  // the supplier's fields stay. Keeping both sets in the title is what makes the cases prove that
  // the payee is preferred.
  QVariantMap comFavorecido = fornecedor;
  comFavorecido.insert({{"CODIGO_FAVORECIDO", 77},
                        {"RAZAO_FAVORECIDO", "Zé Boiadeiro"},
                        {"CGC_FAVORECIDO", "12345678909"},
                        {"TIPO_PESSOA_FAVORECIDO_CCE", "F"},
                        {"CODIGO_BANCO_FAVORECIDO_CCE", 104},
                        {"AGENCIA_FAVORECIDO_CCE", "55"},
                        {"DIGITO_AGENCIA_CCE", "1"},
                        {"CONTA_FAVORECIDO_CCE", "999"},
                        {"DIGITO_CONTA_FAVORECIDO_CCE", "2"}});
  // Takes away both the account's person type and the payee's document, which behave differently:
  // the type falls back to the supplier's "J", while the document is written as an empty string
  // and does not borrow the supplier's number. Borrowing it would pair one party's name with
  // another's document.
  QVariantMap semTipoConta = comFavorecido;
  semTipoConta.remove("TIPO_PESSOA_FAVORECIDO_CCE");
  semTipoConta.remove("CGC_FAVORECIDO");
  const QVariantMap empresa = {{"RAZAO_SOCIAL", "Korva Carnes"}, {"TIPO_PESSOA", "J"}, {"CGC", "999"}};

  // Both rules are switched on and no panel is hidden by default; the cases below turn off what
  // they need. linha is the row before the rules run, and leaving it out means that no payee field
  // is filled yet.
  auto caso = [](bool insercao, const QVariantMap& titulo, const QVariantMap& linha = {}) {
    Favorecido f;
    f.insercao = insercao;
    f.regraNome = f.regraDocumento = true;
    f.titulo = titulo;
    f.linha = linha;
    return f;
  };
  // A saved Itaú row whose payer name is already set. The drawer is still filled from the payee,
  // "Ana", but the payer's person type and document stay absent although the company has both: a
  // payer name already present stops the whole payer block.
  Favorecido itau = caso(false, fornecedor, {{"RAZAO_SOCIAL_FAVORECIDO", "Ana"}, {"TIPO_PESSOA_FAVORECIDO", "F"},
                                             {"CNPJ_CPF_FAVORECIDO", "111"}, {"RAZAO_SOCIAL_PAGADOR", "já"}});
  itau.itauVisivel = true;
  itau.empresa = empresa;
  // Shows the rules chained on a new row: the supplier's name goes into the payee first, and the
  // drawer then copies it from there. Run the other way round, the drawer would find an empty
  // payee.
  Favorecido itauNovo = caso(true, fornecedor);
  itauNovo.itauVisivel = true;
  itauNovo.empresa = empresa;
  // With both panels hidden on a new row, name, person type and document are written as empty
  // strings. A form without a payee thus clears what an earlier form of the same new row had
  // filled in.
  Favorecido tributo = caso(true, fornecedor);
  tributo.nomeOculto = tributo.dadosOculto = true;
  // With the document rule off, just the name is written. The expected row has neither person type
  // nor document, which shows that both belong to the document rule.
  Favorecido soNome = caso(true, fornecedor);
  soNome.regraDocumento = false;
  // The saved counterpart of the hidden-panel case: the name panel is hidden too, yet "X" must
  // survive. Clearing depends on the row being new as well as on the panel being hidden.
  Favorecido hsbcSalvo = caso(false, fornecedor, {{"RAZAO_SOCIAL_FAVORECIDO", "X"}});
  hsbcSalvo.nomeOculto = true;

  const struct {
    const char* caso;
    Favorecido f;
    // A field written as empty appears as "", while one that no rule wrote is missing from the
    // map. The case with a typed payee relies on this: its person type stays missing, since a
    // document already present keeps the document rule from filling it.
    QVariantMap espera;  // the row after the writes
  } casos[] = {
      {"new row: the supplier", caso(true, fornecedor),
       {{"RAZAO_SOCIAL_FAVORECIDO", "Frigo SA"}, {"TIPO_PESSOA_FAVORECIDO", "J"},
        {"CNPJ_CPF_FAVORECIDO", "12345678000199"}}},
      {"new row keeps a typed payee", caso(true, fornecedor, {{"RAZAO_SOCIAL_FAVORECIDO", "Ana"},
                                                              {"CNPJ_CPF_FAVORECIDO", "111"}}),
       {{"RAZAO_SOCIAL_FAVORECIDO", "Ana"}, {"CNPJ_CPF_FAVORECIDO", "111"}}},
      {"new row, only the name control visible", soNome, {{"RAZAO_SOCIAL_FAVORECIDO", "Frigo SA"}}},
      {"saved row: nothing", caso(false, fornecedor), {}},
      {"payee of the title: its account and its own person type", caso(true, comFavorecido),
       {{"RAZAO_SOCIAL_FAVORECIDO", "Zé Boiadeiro"},
        {"TIPO_PESSOA_FAVORECIDO", "F"},
        {"CNPJ_CPF_FAVORECIDO", "12345678909"},
        {"CODIGO_BANCO_FORNECEDOR", 104},
        {"CODIGO_AGENCIA_FORNECEDOR", "55"},
        {"DIGITO_AGENCIA_FORNECEDOR", "1"},
        {"CONTA_CORRENTE_FORNECEDOR", "999"},
        {"DIGITO_CONTA_FORNECEDOR", "2"}}},
      {"payee account without a person type: the supplier's", caso(true, semTipoConta),
       {{"RAZAO_SOCIAL_FAVORECIDO", "Zé Boiadeiro"},
        {"TIPO_PESSOA_FAVORECIDO", "J"},
        {"CNPJ_CPF_FAVORECIDO", ""},
        {"CODIGO_BANCO_FORNECEDOR", 104},
        {"CODIGO_AGENCIA_FORNECEDOR", "55"},
        {"DIGITO_AGENCIA_FORNECEDOR", "1"},
        {"CONTA_CORRENTE_FORNECEDOR", "999"},
        {"DIGITO_CONTA_FORNECEDOR", "2"}}},
      {"new tax row: the page shows no payee", tributo,
       {{"RAZAO_SOCIAL_FAVORECIDO", ""}, {"TIPO_PESSOA_FAVORECIDO", ""}, {"CNPJ_CPF_FAVORECIDO", ""}}},
      {"saved row keeps what the page hides", hsbcSalvo, {{"RAZAO_SOCIAL_FAVORECIDO", "X"}}},
      {"Itau saved row: drawer from the payee, payer already set", itau,
       {{"RAZAO_SOCIAL_FAVORECIDO", "Ana"}, {"TIPO_PESSOA_FAVORECIDO", "F"}, {"CNPJ_CPF_FAVORECIDO", "111"},
        {"RAZAO_SOCIAL_PAGADOR", "já"}, {"RAZAO_SOCIAL_SACADOR", "Ana"}, {"TIPO_PESSOA_SACADOR", "F"},
        {"CNPJ_CPF_SACADOR", "111"}}},
      {"Itau new row: drawer after the supplier, payer the local company", itauNovo,
       {{"RAZAO_SOCIAL_FAVORECIDO", "Frigo SA"}, {"TIPO_PESSOA_FAVORECIDO", "J"},
        {"CNPJ_CPF_FAVORECIDO", "12345678000199"}, {"RAZAO_SOCIAL_SACADOR", "Frigo SA"},
        {"RAZAO_SOCIAL_PAGADOR", "Korva Carnes"}, {"TIPO_PESSOA_PAGADOR", "J"}, {"CNPJ_CPF_PAGADOR", "999"},
        {"TIPO_PESSOA_SACADOR", "J"}, {"CNPJ_CPF_SACADOR", "12345678000199"}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The starting row is passed twice, inside the input for the rules to read and again as the
    // base for their writes. The two must be the same row, or the result would mix decisions made
    // on one with the contents of another.
    EXPECT_EQ(aplica(RegrasFavorecido(c.f), c.f.linha), c.espera);
  }
}

// The controls the payee rules read for each bank: HSBC's and the old Bradesco's page tabs,
// the CNAB 240 data panel for both rules; none for a bank without a page.
TEST(ModalidadeLeiauteTest, PayeeControlsByBank) {
  // The layout name is part of the key because bank 237 answers differently under each: a page tab
  // for PAGFOR, a panel for CNAB 240. Empty names for bank 104 mean that the payee rules have no
  // control to look at.
  const struct {
    double banco;
    const char* leiaute;
    const char* nome;
    const char* dados;
  } casos[] = {
      {399, "CNAB 240", "tab:TabHSBC", "tab:TabHSBC"},
      {237, "PAGFOR", "tab:TabBradesco", "tab:TabBradesco"},
      {237, "CNAB 240", "pnlDadosFavorecidoBradesco", "pnlDadosFavorecidoBradesco"},
      {341, "CNAB 240", "pnlFavorecidoItau", "pnlDadosFavorecidoItau"},
      {756, "CNAB 240", "PnlFavorecidoCPF_CNPJSicoob", "PnlFavorecidoCPF_CNPJSicoob"},
      {104, "CNAB 240", "", ""},
  };
  for (const auto& c : casos) {
    const ControlesFavorecido f = ControlesDoBanco(c.banco, QString::fromLatin1(c.leiaute));
    EXPECT_EQ(f.nome, QString::fromLatin1(c.nome)) << c.banco;
    EXPECT_EQ(f.dados, QString::fromLatin1(c.dados)) << c.banco;
  }
  // The full lists must include the tab names, prefix and all, since the window test walks them
  // and looks up "tab:" entries as pages, after dropping those four characters, and the others as
  // controls.
  EXPECT_TRUE(ControlesRegraNome().contains(QStringLiteral("tab:TabHSBC")));
  EXPECT_TRUE(ControlesRegraDocumento().contains(QStringLiteral("tab:TabHSBC")));
}
