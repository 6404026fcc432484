// What choosing a payment form writes into a modality row and asks of the window, without a
// window: each bank's change rule, the FGTS boxes and the Banrisul clearing-chamber choice.
#include <gtest/gtest.h>

#include <QVariantMap>

#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Bancos.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Formas.h"
#include "tests/module/payment_modality/EscritasLinha.h"

using namespace modalidade_regras;

// Checks the rules that turn a chosen payment form into data, with no window and no database open.
// MudaForma, MudaFgts, CliqueCamaraCompensacao and LimpaCampos take a snapshot of the row and
// return a list of column writes plus requests for the window, such as controls to show, rules to
// run and boxes to raise. The table tests play those writes over a starting row with aplica and
// compare the columns a case lists. The other tests read the returned requests directly, including
// the positions that say between which writes the window must act. The starting rows are shared
// constants and each case works on its own copy, so cases do not depend on their order.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {


// A row being inserted. A bank or FGTS value left out stays an invalid QVariant, which the cases
// use for an empty column, so "no FGTS" and "FGTS 0" are separate inputs.
LinhaModalidade nova(QVariant banco = {}, QVariant fgts = {}) {
  LinhaModalidade l;
  l.insercao = true;
  l.bancoFornecedor = banco;
  l.pagamentoFgts = fgts;
  return l;
}
// A row already stored: insercao is left at its default, which the tests rely on being false.
// modalidade is the form the row holds before the call, so salva({}, "16") with code "17" is a
// change from 16 to 17.
LinhaModalidade salva(QVariant banco = {}, const QString& modalidade = {}) {
  LinhaModalidade l;
  l.bancoFornecedor = banco;
  l.modalidade = modalidade;
  return l;
}

// The row before the change. Its values are filled in so that a kept column can be told from a
// rewritten one: FINALIDADE_DOC still "07" means the rule left it alone, "22" or empty means it
// did not. The bank given here is replaced by each case's own in the loop below.
const QVariantMap kLinha = {
    {"FINALIDADE_DOC", "07"},          {"CODIGO_PARAMETRO_PAG_INSS", "2100"}, {"ID_PARAMETRO_PAGAMENTO_INSS", 7},
    {"RAZAO_SOCIAL_FAVORECIDO", "Zé"}, {"TIPO_PESSOA_FAVORECIDO", "J"},       {"CODIGO_FILIAL", 12},
    {"CODIGO_RECEITA_TRIBUTO", "0190"}, {"CHAVE_PIX", "ZE@BOI.COM"},           {"TIPO_CHAVE", "02"},
    {"CODIGO_BANCO_FORNECEDOR", 341},  {"CONTA_CORRENTE_FORNECEDOR", "123"},  {"MODALIDADE_PAGAMENTO", "16"},
};

// An invalid QVariant is also what QVariantMap::value returns for a key that is absent. An
// expectation of kLimpo therefore shows a clearing when the starting row holds the column; add the
// column to the row before relying on it in a new case.
const QVariant kLimpo;  // the column was cleared

// Runs each form over kLinha and compares the final row, not the list of writes, so a column
// written twice counts with its last value. Several cases come in pairs that differ in one input.
// Code "05" of Unibanco writes revenue code "6106" on a new row but leaves "0190" on a saved one,
// and Real's "11" gives purpose "98" with FGTS empty or 0 and "22" with FGTS 1.
TEST(ModalidadeFormasTest, EachBanksFormWritesItsCodeAndDefaults) {
  // lista is the name of the combo box that was changed, and it selects the bank's rule: the same
  // code "01" gives bank 356 through Real's list and 33 through Santander's.
  const struct {
    const char* caso;
    const char* lista;
    const char* codigo;
    LinhaModalidade linha;
    QVariantMap espera;  // columns and the values they end with
  } casos[] = {
      {"Real tax guide on a saved row", "dbFormaLancamentoReal", "16", salva(),
       {{"MODALIDADE_PAGAMENTO", "16"}, {"RAZAO_SOCIAL_FAVORECIDO", ""}, {"TIPO_PESSOA_FAVORECIDO", ""},
        {"FINALIDADE_DOC", "07"}, {"CODIGO_PARAMETRO_PAG_INSS", kLimpo}, {"ID_PARAMETRO_PAGAMENTO_INSS", kLimpo}}},
      {"Real DPVAT on a saved row", "dbFormaLancamentoReal", "27", salva(),
       {{"FINALIDADE_DOC", "22"}, {"NUMERO_PARCELA_NOTIFICACAO", "5"}}},
      {"Real GARE ICMS on a saved row", "dbFormaLancamentoReal", "22", salva(), {{"FINALIDADE_DOC", "07"}}},
      {"Real slips by bar code, new, no FGTS", "dbFormaLancamentoReal", "11", nova(),
       {{"FINALIDADE_DOC", "98"}, {"TIPO_CONTRIBUINTE", 2.0}, {"TIPO_PESSOA_FAVORECIDO", "F"},
        {"RAZAO_SOCIAL_FAVORECIDO", "Zé"}}},
      {"Real slips by bar code, new, FGTS 0", "dbFormaLancamentoReal", "11", nova({}, 0), {{"FINALIDADE_DOC", "98"}}},
      {"Real slips by bar code, new, FGTS", "dbFormaLancamentoReal", "11", nova({}, 1), {{"FINALIDADE_DOC", "22"}}},
      {"Real credit", "dbFormaLancamentoReal", "01", salva(),
       {{"CODIGO_BANCO_FORNECEDOR", 356.0}, {"TIPO_CONTRIBUINTE", kLimpo}}},
      {"Real cheque", "dbFormaLancamentoReal", "02", salva(),
       {{"CONTA_CORRENTE_FORNECEDOR", ""}, {"DIGITO_CONTA_FORNECEDOR", ""}}},
      {"Real with no form", "dbFormaLancamentoReal", "", salva(),
       {{"MODALIDADE_PAGAMENTO", "16"}, {"RAZAO_SOCIAL_FAVORECIDO", ""}, {"TIPO_PESSOA_FAVORECIDO", ""}}},
      {"Unibanco DARF Simples, new", "dbFormaLancamentoUnb", "05", nova(),
       {{"CODIGO_RECEITA_TRIBUTO", "6106"}, {"TIPO_CONTRIBUINTE", "1"}, {"FINALIDADE_DOC", "6"},
        {"CODIGO_COMPENSACAO", "5"}}},
      {"Unibanco DARF Simples, saved", "dbFormaLancamentoUnb", "05", salva(), {{"CODIGO_RECEITA_TRIBUTO", "0190"}}},
      {"Unibanco OCT", "dbFormaLancamentoUnb", "03", salva(),
       {{"FINALIDADE_DOC", ""}, {"CODIGO_BANCO_FORNECEDOR", 409.0}}},
      {"Citibank administrative cheque", "dbFormaLancamentoCtb", "073", salva(),
       {{"MODALIDADE_PAGAMENTO", "073"}, {"CODIGO_FILIAL", 12}, {"FINALIDADE_DOC", kLimpo}}},
      {"Citibank DOC", "dbFormaLancamentoCtb", "071", salva(), {{"CODIGO_FILIAL", kLimpo}}},
      {"Itaú from DARF Normal to GPS", "dbFormaLancamentoItau", "17", salva({}, "16"),
       {{"CODIGO_PARAMETRO_PAG_INSS", kLimpo}, {"ID_PARAMETRO_PAGAMENTO_INSS", kLimpo}}},
      {"Itaú DARF Normal", "dbFormaLancamentoItau", "16", salva({}, "17"), {{"CODIGO_PARAMETRO_PAG_INSS", "2100"}}},
      {"Itaú PIX transfer", "dbFormaLancamentoItau", "45", salva(341),
       {{"CODIGO_BANCO_FORNECEDOR", kLimpo}, {"CONTA_CORRENTE_FORNECEDOR", kLimpo}, {"FINALIDADE_DOC", "20"},
        {"CHAVE_PIX", "ZE@BOI.COM"}}},
      {"Itaú PIX QR code", "dbFormaLancamentoItau", "47", salva(341), {{"CHAVE_PIX", kLimpo}, {"TIPO_CHAVE", kLimpo}}},
      {"CNAB 240 IPVA", "DBCBFormaLancamentoBradesco", "25", nova(),
       {{"MODALIDADE_PAGAMENTO", "25"}, {"FINALIDADE_DOC", "01"}, {"CODIGO_PARAMETRO_PAG_INSS", kLimpo}}},
      {"CNAB 240 DARF Normal keeps the social-security code", "DBCBFormaLancamentoBradesco", "16", salva(),
       {{"CODIGO_PARAMETRO_PAG_INSS", "2100"}}},
      {"Santander transfers to other banks", "dbFormaLancamentoSantander", "03", salva(),
       {{"CODIGO_COMPENSACAO", "700"}, {"CODIGO_PARAMETRO_PAG_INSS", kLimpo}}},
      {"Santander credit to a 341 supplier", "dbFormaLancamentoSantander", "01", salva(341),
       {{"CODIGO_BANCO_FORNECEDOR", 33.0}, {"CODIGO_COMPENSACAO", "000"}}},
      {"Old Bradesco TED CIP, new", "DBComboBox1", "07", nova(), {{"CAMPO_LIVRE", "C"}}},
      {"Old Bradesco TED STR, new", "DBComboBox1", "08", nova(), {{"CAMPO_LIVRE", kLimpo}}},
      {"Old Bradesco credit, new", "DBComboBox1", "01", nova(), {{"TIPO_DOCUMENTO", "05"}, {"INSTRUCAO", ""}}},
      {"HSBC credit without a bank", "DBComboBox2", "01", nova(), {{"CODIGO_BANCO_FORNECEDOR", 399.0}, {"TIPO_CONTA", 1.0}}},
      {"HSBC other banks' slips, bank 399", "DBComboBox2", "31", salva(399), {{"CODIGO_BANCO_FORNECEDOR", kLimpo}}},
      {"HSBC other banks' slips, bank 1", "DBComboBox2", "31", salva(1),
       {{"CODIGO_BANCO_FORNECEDOR", 1}, {"FINALIDADE_DOC", 1.0}}},
      {"HSBC federal taxes", "DBComboBox2", "34", salva(),
       {{"FINALIDADE_DOC", 95.0}, {"CODIGO_PARAMETRO_PAG_INSS", "2100"}}},
      {"HSBC DOC", "DBComboBox2", "03", salva(), {{"CODIGO_PARAMETRO_PAG_INSS", kLimpo}}},
      {"HSBC blank item", "DBComboBox2", "", salva(), {{"MODALIDADE_PAGAMENTO", "16"}, {"FINALIDADE_DOC", "07"}}},
  };
  for (const auto& c : casos) {
    QVariantMap antes = kLinha;
    // The rule reads the bank from linha while the writes land on the map, so both must start with
    // the same bank. For the 341 Itaú PIX case the map starts at 341 and must end cleared.
    antes["CODIGO_BANCO_FORNECEDOR"] = c.linha.bancoFornecedor;
    // An invalid bank is taken out of the map, so that an empty column looks the same whether it
    // was never filled or is absent.
    if (!c.linha.bancoFornecedor.isValid()) antes.remove("CODIGO_BANCO_FORNECEDOR");
    const QVariantMap depois = aplica(MudaForma(c.lista, c.codigo, c.linha).escritas, antes);
    // The first character of an empty code is the terminator, so a blank form skips this check;
    // its row must keep the earlier "16", as the cases list. DBComboBox2 is left out too, and its
    // cases check what they list themselves.
    if (*c.codigo && QString(c.lista) != "DBComboBox2") {
      EXPECT_EQ(depois.value("MODALIDADE_PAGAMENTO"), QVariant(c.codigo)) << c.caso;
    }
    // Columns a case does not list are not compared. To pin down that a rule leaves a column
    // alone, list it with its starting value, as the CNAB 240 DARF Normal case does with "2100".
    for (auto it = c.espera.begin(); it != c.espera.end(); ++it) {
      EXPECT_EQ(depois.value(it.key()), it.value()) << c.caso << ": " << it.key().toStdString();
    }
  }
}

TEST(ModalidadeFormasTest, WhatTheWindowDoesAroundTheWrites) {
  {  // the supplier's PIX key is asked for before the bank and account are cleared
    const MudancaForma m = MudaForma("DBCBFormaLancamentoBradesco", "45", salva(237));
    EXPECT_TRUE(m.pixDoFornecedor);
    // posicaoPix counts the writes to make before the key is fetched. It must be at least 1 here,
    // because the next line indexes the write just before it; the ASSERT stops the test before an
    // index of -1 is used.
    ASSERT_GE(m.posicaoPix, 1);
    EXPECT_EQ(m.escritas[m.posicaoPix - 1].coluna, "MODALIDADE_PAGAMENTO");
    EXPECT_EQ(m.controleSubPaginas, "pgFormaLancBradesco");
    EXPECT_EQ(m.subPagina, "TabPix");
    EXPECT_TRUE(m.configuraTela);
    // Code 47 is a PIX form as well, but it pays by QR code and does not ask for the supplier's
    // key.
    EXPECT_FALSE(MudaForma("DBCBFormaLancamentoBradesco", "47", salva(237)).pixDoFornecedor);
  }
  {  // Itaú hides its credit tab and lets the layout show it again
    const MudancaForma m = MudaForma("dbFormaLancamentoItau", "01", salva());
    EXPECT_EQ(m.visiveis, (std::vector<Ajuste>{{"TabCreditoCCItau", false}}));
    EXPECT_TRUE(m.configuraTela);
  }
  {  // Santander: the box, then bank 33; another form restores the payee's own bank
    LinhaModalidade l = salva(341);
    // The payee's bank is 341 and the paying bank 33, so form 01 has a bank to change and the box
    // is asked for. Once the payee's bank is 33 too, the same form raises no box.
    l.bancoModalidade = 33;
    MudancaForma m = MudaForma("dbFormaLancamentoSantander", "01", l);
    EXPECT_TRUE(m.caixaSomenteTransferencia);
    EXPECT_FALSE(m.restauraBancoFavorecido);
    // posicaoCaixa is the index of the first write to make after the box, so the write found there
    // must be the one that replaces the payee's bank.
    EXPECT_EQ(m.escritas[m.posicaoCaixa].coluna, "CODIGO_BANCO_FORNECEDOR");
    EXPECT_FALSE(m.avisoObservacao);
    l.bancoFornecedor = 33;
    EXPECT_FALSE(MudaForma("dbFormaLancamentoSantander", "01", l).caixaSomenteTransferencia);
    // The same row with form 05 asks for the payee's own bank back, since 33 may have been put
    // there by form 01.
    m = MudaForma("dbFormaLancamentoSantander", "05", l);
    EXPECT_TRUE(m.restauraBancoFavorecido);
    EXPECT_FALSE(m.avisoObservacao);
    EXPECT_TRUE(MudaForma("dbFormaLancamentoSantander", "11", l).avisoObservacao);
    EXPECT_TRUE(MudaForma("dbFormaLancamentoSantander", "", l).avisoObservacao);
    // With editing off the restoration is not asked for, although the form and banks are the same
    // as above.
    l.edicao = false;
    EXPECT_FALSE(MudaForma("dbFormaLancamentoSantander", "05", l).restauraBancoFavorecido);
  }
  {  // the old Bradesco page: the tracked-slip panel follows the payee bank
    // An empty bank and 237 hide the panel, while 341 shows it, so an empty bank is not treated as
    // another bank.
    for (const auto& [banco, mostra] : std::vector<std::pair<QVariant, bool>>{{QVariant(), false}, {237, false}, {341, true}}) {
      const MudancaForma m = MudaForma("DBComboBox1", "30", salva(banco));
      EXPECT_EQ(m.subPagina, "TabDDA");
      EXPECT_EQ(m.legendaSubPagina, "Rastreamento de Titulos (DDA)");
      EXPECT_EQ(m.visiveis.back(), (Ajuste{"Panel14", mostra})) << banco.toString().toStdString();
      EXPECT_FALSE(m.configuraTela);
    }
    const MudancaForma cip = MudaForma("DBComboBox1", "07", nova());
    EXPECT_EQ(cip.somenteLeitura, (std::vector<Ajuste>{{"DBEdit1", true}}));
    EXPECT_EQ(cip.regras, std::vector<QString>{"AdrockRadioGroup2Click"});
    EXPECT_EQ(MudaForma("DBComboBox1", "08", nova()).somenteLeitura, (std::vector<Ajuste>{{"DBEdit1", false}}));
    // A null string means the caption is not to be touched, which differs from an empty one; hence
    // isNull and not isEmpty.
    EXPECT_TRUE(MudaForma("DBComboBox1", "02", nova()).legendaSubPagina.isNull());  // the caption is kept
    // regras names the exit rules the window has to run after the writes. With bank 1 filled in
    // the bank edit's rule is due; with no bank there is nothing for it to look at and the list is
    // empty.
    EXPECT_EQ(MudaForma("DBComboBox1", "31", salva(1)).regras, std::vector<QString>{"edBancoExit"});
    EXPECT_TRUE(MudaForma("DBComboBox1", "31", salva()).regras.empty());
  }
  {  // HSBC: the social-security block and the exit rules of the bank edits
    MudancaForma m = MudaForma("DBComboBox2", "34", salva());
    EXPECT_EQ(m.subPagina, "TabSheet1");
    EXPECT_EQ(m.legendaSubPagina, "Arrecadação de Tributos Federeais");
    // The list may hold other controls, so each of these is searched for instead of comparing the
    // whole vector.
    for (const char* c : {"Label17", "DBEdit11", "DBText4", "SpeedButton9"})
      EXPECT_NE(std::find(m.visiveis.begin(), m.visiveis.end(), Ajuste{c, true}), m.visiveis.end()) << c;
    m = MudaForma("DBComboBox2", "02", salva());
    EXPECT_NE(std::find(m.visiveis.begin(), m.visiveis.end(), Ajuste{"DBEdit11", false}), m.visiveis.end());
    EXPECT_NE(std::find(m.somenteLeitura.begin(), m.somenteLeitura.end(), Ajuste{"DBEdit8", true}), m.somenteLeitura.end());
    EXPECT_EQ(MudaForma("DBComboBox2", "30", salva()).regras, std::vector<QString>{"DBEdit13Exit"});
    EXPECT_TRUE(MudaForma("DBComboBox2", "03", salva()).regras.empty());
    // The blank item changes nothing: no write and no page to switch to, which is why the HSBC
    // blank case in the table keeps "16" and "07".
    m = MudaForma("DBComboBox2", "", salva());
    EXPECT_TRUE(m.escritas.empty());
    EXPECT_TRUE(m.subPagina.isEmpty());
  }
}

// A ticked FGTS box writes the contributor type on a new row alone. A saved row in edit gets no
// write but still has its layout redone, and with editing off neither happens.
TEST(ModalidadeFormasTest, FgtsBoxesAndTheBanrisulClearingChamber) {
  LinhaModalidade l = nova({}, 1);
  MudancaForma m = MudaFgts(l);
  EXPECT_EQ(m.escritas, (std::vector<Escrita>{{"TIPO_CONTRIBUINTE", 2.0}}));
  EXPECT_TRUE(m.configuraTela);
  l.insercao = false;
  m = MudaFgts(l);
  EXPECT_TRUE(m.escritas.empty());
  EXPECT_TRUE(m.configuraTela);
  l.edicao = false;
  EXPECT_FALSE(MudaFgts(l).configuraTela);

  // Item positions in the clearing-chamber radio group. PIX is accepted with form 45 and refused
  // with form 01, where the key is cleared as well; DOC with form 01 is accepted, but disables the
  // PIX controls and clears the key type.
  constexpr int kDoc = 0, kPix = 2;
  CliqueCamara c = CliqueCamaraCompensacao(true, kPix, salva({}, "45"));
  EXPECT_TRUE(c.ajustaPix);
  EXPECT_TRUE(c.pixHabilitado);
  EXPECT_TRUE(c.escritas.empty());
  EXPECT_TRUE(c.recusa.isEmpty());
  c = CliqueCamaraCompensacao(true, kPix, salva({}, "01"));
  EXPECT_EQ(c.recusa, kTextoSomentePix);
  EXPECT_EQ(aplica(c.escritas, kLinha).value("CHAVE_PIX"), kLimpo);
  c = CliqueCamaraCompensacao(true, kDoc, salva({}, "01"));
  EXPECT_FALSE(c.pixHabilitado);
  EXPECT_TRUE(c.recusa.isEmpty());
  EXPECT_EQ(aplica(c.escritas, kLinha).value("TIPO_CHAVE"), kLimpo);
  c = CliqueCamaraCompensacao(false, kDoc, salva({}, "01"));  // the Safra group: the Banrisul panel is left alone
  EXPECT_FALSE(c.ajustaPix);
}

}  // namespace

// ---- the banks whose forms come from the database: a new row's clearing rule

namespace {

// The starting row for the clearing rule, with a value in the columns that a form may clear or
// keep. For example ID_TIPO_CODBAR must still be 4 after a Banrisul slip and be empty after
// Banrisul tax 17.
const QVariantMap kNova = {
    {"CODIGO_BANCO_FORNECEDOR", 0},  {"CONTA_CORRENTE_FORNECEDOR", "123"}, {"FINALIDADE_DOC", "07"},
    {"ID_TIPO_CODBAR", 4},           {"CHAVE_PIX", "ZE@BOI.COM"},          {"TIPO_CHAVE", "02"},
    {"CODIGO_BARRA_BOLETO", "2379"}, {"CODIGO_COMPENSACAO", "700"},         {"NUMERO_REFERENCIA_TRIBUTO", "9"},
    {"CODIGO_PARAMETRO_PAG_INSS", "2100"},
};

// anterior is the code last handled and tipoChave the selected key type, -1 standing for none. The
// insertion flag is left at its default, which the tests need to be true; the saved-row check
// switches it off.
EstadoLimpeza novaLinha(const QString& anterior = {}, int tipoChave = -1, QVariantMap linha = kNova) {
  EstadoLimpeza e;
  e.linha = linha;
  e.vModalidade = anterior;
  e.tipoChaveBanrisul = tipoChave;
  return e;
}

TEST(ModalidadeBancosTest, GroupsHoldWholeCodesOnly) {
  EXPECT_TRUE(NoGrupo("03", "01, 03, 05"));
  EXPECT_TRUE(NoGrupo(" CHQ", "CC, DOC, TED, CHQ"));
  // A plain substring search would accept "1", "C" and "01, 03", since all of them occur in the
  // list text. The empty code must fail too, so that a row without a form belongs to no group.
  for (const char* fora : {"1", "0", "", "C", "DO", "01, 03"}) EXPECT_FALSE(NoGrupo(fora, "01, 03, 05, CC, DOC")) << fora;
}

// Follows three inputs besides the bank and code. The row matters, as Banrisul 01 keeps purpose
// "07" but fills in "20" when there is none. The key type matters, as form 45 keeps the account
// with type 4 and clears it with type 1. The previous code matters, as Sofisa 01 clears the
// bar-code type after "30" or "50" and keeps 4 after "03".
TEST(ModalidadeBancosTest, ANewRowsClearingRuleByBankAndForm) {
  const struct {
    const char* caso;
    int banco;
    const char* codigo;
    EstadoLimpeza estado;
    QVariantMap espera;
    int camara;  // -1 untouched, 0 disabled, 1 enabled
  } casos[] = {
      {"Banrisul 01", 41, "01", novaLinha(),
       {{"CODIGO_COMPENSACAO", kLimpo}, {"FINALIDADE_DOC", "07"}, {"FINALIDADE_TED", "5"}, {"COMP_TIPO_SERVICO", "01"},
        {"INDICATIVO_FORMA_PAGAMENTO", "01"}, {"CODIGO_BARRA_BOLETO", kLimpo}, {"CODIGO_BANCO_FORNECEDOR", kLimpo},
        {"TIPO_PESSOA_FAVORECIDO", "F"}, {"TIPO_CONTRIBUINTE", kLimpo}},  // a tax column: a credit form clears it
       1},
      {"Banrisul 01 without a purpose", 41, "01", novaLinha({}, -1, {}), {{"FINALIDADE_DOC", "20"}}, 1},
      {"Banrisul 03", 41, "03", novaLinha(), {{"CODIGO_COMPENSACAO", "700"}}, 0},
      {"Banrisul 43", 41, "43", novaLinha(), {{"CODIGO_COMPENSACAO", "018"}}, 0},
      {"Banrisul 10", 41, "10", novaLinha(), {{"CODIGO_COMPENSACAO", "018"}}, 0},
      {"Banrisul 45 by bank data", 41, "45", novaLinha({}, 4),
       {{"CODIGO_COMPENSACAO", "009"}, {"CONTA_CORRENTE_FORNECEDOR", "123"}, {"CHAVE_PIX", "ZE@BOI.COM"}}, 1},
      {"Banrisul 45 by e-mail", 41, "45", novaLinha({}, 1),
       {{"CONTA_CORRENTE_FORNECEDOR", kLimpo}, {"CHAVE_PIX", kLimpo}, {"TIPO_CHAVE", kLimpo}}, 1},
      {"Banrisul 05: nothing after the start", 41, "05", novaLinha(),
       {{"CODIGO_COMPENSACAO", "700"}, {"CODIGO_BARRA_BOLETO", "2379"}, {"TIPO_PESSOA_FAVORECIDO", "F"},
        {"TIPO_CONTRIBUINTE", 2.0}},
       -1},
      {"Banrisul slip", 41, "30", novaLinha(),
       {{"FINALIDADE_DOC", "3"}, {"CODIGO_COMPENSACAO", kLimpo}, {"CODIGO_BARRA_BOLETO", kLimpo}, {"ID_TIPO_CODBAR", 4}},
       -1},
      {"Banrisul tax 17", 41, "17", novaLinha(),
       {{"ID_TIPO_CODBAR", kLimpo}, {"NUMERO_REFERENCIA_TRIBUTO", kLimpo}, {"CODIGO_PARAMETRO_PAG_INSS", kLimpo},
        {"FINALIDADE_DOC", "3"}},
       -1},
      {"Banrisul tax 16", 41, "16", novaLinha(),
       {{"NUMERO_REFERENCIA_TRIBUTO", "9"}, {"CODIGO_PARAMETRO_PAG_INSS", "2100"}}, -1},
      {"Banrisul code 1 (no group)", 41, "1", novaLinha(), {{"CODIGO_COMPENSACAO", "700"}}, -1},
      {"Safra TED", 422, "TED", novaLinha("CAB"),
       {{"INDICATIVO_FORMA_PAGAMENTO", "01"}, {"TIPO_DOCUMENTO", "OUT"}, {"FINALIDADE_DOC", kLimpo},
        {"ID_TIPO_CODBAR", 4}, {"CODIGO_COMPENSACAO", "700"}},
       -1},
      {"Safra slip", 422, "COB", novaLinha(),
       {{"CODIGO_COMPENSACAO", kLimpo}, {"INDICATIVO_FORMA_PAGAMENTO", "01"}, {"ID_TIPO_CODBAR", kLimpo}}, -1},
      {"Sofisa 03", 637, "03", novaLinha(), {{"CODIGO_COMPENSACAO", "700"}, {"FINALIDADE_DOC", "20"}}, 0},
      {"Sofisa 01 after a slip", 637, "01", novaLinha("30"), {{"ID_TIPO_CODBAR", kLimpo}}, 1},
      {"Sofisa 01 after 03", 637, "01", novaLinha("03"), {{"ID_TIPO_CODBAR", 4}}, 1},
      {"Sofisa 01 after 50", 637, "01", novaLinha("50"), {{"ID_TIPO_CODBAR", kLimpo}}, 1},
      {"Sofisa 47", 637, "47", novaLinha(),
       {{"CONTA_CORRENTE_FORNECEDOR", kLimpo}, {"CHAVE_PIX", kLimpo}, {"PIX_QRCODE", kLimpo}, {"FINALIDADE_DOC", "07"}},
       -1},
      {"Sicoob 41", 756, "41", novaLinha(), {{"CODIGO_COMPENSACAO", "018"}}, 0},
      {"Sicoob 05", 756, "05", novaLinha(), {{"CODIGO_COMPENSACAO", kLimpo}}, 1},
  };
  for (const auto& c : casos) {
    const LimpezaCampos r = LimpaCampos(c.banco, c.codigo, c.estado);
    // The writes go over the case's own row, because one case starts from an empty map and not
    // from kNova.
    const QVariantMap depois = aplica(r.escritas, c.estado.linha);
    for (auto it = c.espera.begin(); it != c.espera.end(); ++it) {
      EXPECT_EQ(depois.value(it.key()), it.value()) << c.caso << ": " << it.key().toStdString();
    }
    // Compared in every case, so -1 also proves that the form leaves the chamber group as it was.
    // Banrisul 03 fixes "700" and disables the group, while 01 clears the code and enables it.
    EXPECT_EQ(r.habilitaCamara, c.camara) << c.caso;
  }
}

TEST(ModalidadeBancosTest, TheCodeLastHandledTheWindowsControlsAndASavedRow) {
  // The returned vModalidade has to be stored by the caller and passed in as the previous code
  // next time, since the bar-code clearing depends on it.
  LimpezaCampos r = LimpaCampos(637, "30", novaLinha("01"));
  EXPECT_TRUE(r.mudaVModalidade);
  EXPECT_EQ(r.vModalidade, "30");
  EXPECT_FALSE(r.fechaGrid);
  r = LimpaCampos(637, "47", novaLinha("01"));
  EXPECT_FALSE(r.mudaVModalidade);  // the PIX forms leave the code last handled
  r = LimpaCampos(756, "16", novaLinha());
  EXPECT_TRUE(r.fechaGrid);
  EXPECT_EQ(r.esvazia, (QStringList{"EdtCodBarraSicoob", "LblBancoFornSicoob", "LblTipoCodigoBarraSicoob"}));
  EXPECT_EQ(r.grupoCamara, "cxDBRadioGroup28");
  r = LimpaCampos(41, "01", novaLinha("01"));
  EXPECT_EQ(r.esvazia, QStringList{"edtBanrisulCodBarraTT"});  // a kept type keeps the slip labels
  r = LimpaCampos(41, "45", novaLinha({}, -1));
  EXPECT_TRUE(r.pixDoFornecedor);
  EXPECT_EQ(r.posicaoPix, int(r.escritas.size()));  // after every clearing
  EXPECT_TRUE(r.cliqueTipoChave);

  // The same bank and form on a row that is not being inserted must give no writes and leave the
  // code last handled alone, so that stored data survives.
  EstadoLimpeza salvo = novaLinha();
  salvo.insercao = false;
  r = LimpaCampos(41, "03", salvo);
  EXPECT_TRUE(r.escritas.empty());
  EXPECT_FALSE(r.mudaVModalidade);
  // Bank 341 gets no writes from this rule even on a new row; its forms go through MudaForma.
  EXPECT_TRUE(LimpaCampos(341, "01", novaLinha()).escritas.empty());
}

}  // namespace
