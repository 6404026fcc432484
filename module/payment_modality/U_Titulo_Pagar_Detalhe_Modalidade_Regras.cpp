/*
 * Holds the tables of bank pages, payment forms and PIX editors, with rules that work on plain
 * values and touch neither controls nor datasets. PaginaDoBanco picks a page from the bank number
 * and layout; ListasFormas ties each caption to its code, which CodigoDoItem reads by position and
 * FormaLancamentoBrasil turns into an ordered list of column writes for the caller to apply. The
 * PIX rules share one key-type number, the position in TiposChavePix, from typing through leaving
 * the field to the check before saving. Refusals are returned as message texts, so showing them is
 * the caller's task. The tables are built on first use and handed out by reference.
 */
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Regras.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "module/core/TextoOculto.h"

namespace modalidade_regras {

// Compared exactly, so a layout stored with other case or spacing counts as a different layout.
const QString kLeiauteCnab240 = QStringLiteral("CNAB 240");
const QString kCaixaOpcaoNaoDisponivel = QStringLiteral(".:: Opção Não Disponível ::.");

namespace {
// Bank numbers come from the row as floating point, so they are compared within half a unit and
// not for equality; 237.0 matches 237, while 236 and 238 do not.
bool mesmoBanco(double banco, int codigo) { return std::fabs(banco - codigo) < 0.5; }
}  // namespace

// One row per page: the page, its title, the bank number, the control that lists its payment
// forms, the inner page control and that control's pages. The strings are control names that are
// looked up at run time, so a spelling here must stay as it is on the form.
const std::vector<PaginaBanco>& PaginasBanco() {
  // Bradesco's 237 stands on two rows, one for each layout, so the bank number alone does not
  // identify a row.
  static const std::vector<PaginaBanco> paginas = {
      {"TabBradesco", "Bradesco", 237, "DBComboBox1", "PageControl2",
       {"TabSheet_cc", "TabSheet_doc", "TabSheet_terceiro", "TabSheet_ChequeOp", "TabDDA"}},
      {"TabHSBC", "HSBC", 399, "DBComboBox2", "PageControl3", {"TabSheet1", "TabSheet2"}},
      {"TabBrasil", "Banco do Brasil", 1, "dbFormaLancamento", "pgFormaLancBB",
       {"TabCreditoCCBB", "TabDupBancariaBB", "TabTributoBB"}},
      {"TabReal", "Banco Real", 356, "dbFormaLancamentoReal", "pgFormaLancReal",
       {"TabCreditoCCReal", "TabDupBancariaReal", "TabTributoReal", "TabIpvaReal"}},
      {"TabUnibanco", "Unibanco", 409, "dbFormaLancamentoUnb", "pgFormaLancUnb",
       {"TabCreditoCCUnb", "TabDupBancariaUnb", "TabTributoUnb"}},
      {"TabCitibank", "CitiBank", 745, "dbFormaLancamentoCtb", "pgFormaLancCtb", {"TabCreditoCCCtb", "TabDupBancariaCtb"}},
      {"TabItau", "Itaú", 341, "dbFormaLancamentoItau", "pgFormaLancItau",
       {"TabCreditoCCItau", "TabDupBancariaItau", "TabTributoItau", "TabIpvaItau", "tbPIX"}},
      {"TabSantander", "Santander", 33, "dbFormaLancamentoSantander", "pgFormaLancSantander",
       {"TabCreditoCCSantander", "TabDupBancariaSantander", "TabTributoSantander", "TabIpvaSantander",
        "TabContasTributosComCodigoBarrasSantander"}},
      {"TabBradescoCNAB240", "Bradesco", 237, "DBCBFormaLancamentoBradesco", "pgFormaLancBradesco",
       {"TabCreditoCCBradesco", "TabDupBancariaBradesco", "TabTributoBradesco", "TabIpvaBradeco",
        "TabContasTributosComCodigoBarras", "TabPix"}},
      {"TbSSicoob", "SICOOB", 756, "DBLkC_ModalidadeSicoob", "PgCSicoob",
       {"TbSCreditoCCSicoob", "TbSDupBancariaSicoob", "TbSContasTributosComCodigoBarrasSicoob", "TbSTributoSicoob"}},
      {"tabSofisa", "Sofisa", 637, "cmbSofisaModalidade", "pgcSofisaTipoDocumentos",
       {"tabSofisaContaCorrente", "tabSofisaTT", "tabSofisaContasTributosComCodigoBarras", "tabSofisaTributo",
        "tabSofisaPIX"}},
      {"tabBanrisul", "Banrisul", 41, "cmbBanrisulModalidade", "pgcBanrisulTipoDocumentos",
       {"tabBanrisulContaCorrente", "tabBanrisulTT", "tabBanrisulContasTributosComCodigoBarras", "tabBanrisulTributo"}},
      {"tabSafra", "Safra", 422, "cmbSafraModalidade", "pgcSafraTipoDocumentos", {"tabSafraContaCorrente", "tabSafraTitulo"}},
  };
  return paginas;
}

// Gives the page for a bank, or an empty string when the bank has none. For example, 341 gives
// "TabItau", and 237 gives "TabBradescoCNAB240" with the layout "CNAB 240" and "TabBradesco" with
// any other.
QString PaginaDoBanco(double banco, const QString& leiaute_pagfor) {
  // Bradesco is settled before the search, since the loop would stop at the first row with 237
  // whatever the layout.
  if (mesmoBanco(banco, 237))
    return leiaute_pagfor == kLeiauteCnab240 ? QStringLiteral("TabBradescoCNAB240") : QStringLiteral("TabBradesco");
  for (const PaginaBanco& p : PaginasBanco())
    if (mesmoBanco(banco, p.banco)) return p.pagina;
  return {};
}

// The payment forms of each fixed list, as caption and code. Codes are text because their leading
// zeros count, and they mean something only within their own list: "07" is TED CIP in DBComboBox1,
// DOC "D" at Itaú and the GPS tax at Unibanco. Captions are matched in full against the text of
// the control, so changing one here also changes what is recognised.
const std::vector<ListaFormas>& ListasFormas() {
  // The order of the items is part of the contract: CodigoDoItem takes a position, and
  // FormaLancamentoBrasil has a case for each special position of dbFormaLancamento. An item
  // inserted in the middle of that list would shift those cases.
  static const std::vector<ListaFormas> listas = {
      {"dbFormaLancamento",
       "TabBrasil",
       {{"Crédito em Conta Corrente", "01"},
        {"Crédito Administrativo", "02"},
        {"DOC/TED - Documento de Crédito", "03"},
        {"Cartão Salário", "04"},
        {"Crédito em Conta Poupança", "05"},
        {"OP à disposição", "10"},
        {"Liquidação de Títulos do próprio Banco", "30"},
        {"Pagamento de Títulos de outros Bancos", "31"},
        {"Pagamento de Contas e Tributos com Código de Barras", "11"},
        {"Tributo - DARF Normal", "16"},
        {"Tributo - GPS (Guia da Previdência Social)", "17"},
        {"Tributo - DARF Simples", "18"},
        {"Tributo - DARJ", "21"},
        {"Tributo - GARE-SP ICMS", "22"},
        {"Tributo - GARE-SP DR", "23"},
        {"Tributo - GARE-SP ITCMD", "24"}}},
      {"DBComboBox1",
       "TabBradesco",
       {{"Crédito Conta Corrente", "01"},
        {"Cheque OP - Ordem Pagamento", "02"},
        {"DOC - Documento Ordem de Crédito", "03"},
        {"Crédito Conta Corrente Real Time", "05"},
        {"TED CIP", "07"},
        {"TED STR", "08"},
        {"Título de Terceiro (Boleto Bancário)", "31"},
        {"Rastreamento de Titulo (DDA)", "30"}}},
      {"DBComboBox2",
       "TabHSBC",
       {{"Crédito Conta Corrente", "01"},
        {"Crédito Administrativo", "02"},
        {"DOC - Documento de Crédito", "03"},
        {"Crédito em Conta Poupança", "05"},
        {"Emissão de Cheque Salário", "07"},
        {"Arrecadação de Tributos Federais", "34"},
        {"Liquidação de Títulos em Carteira de Cobrança no HSBC", "30"},
        {"Liquidação de Títulos em Carteira em outros Bancos", "31"},
        {" ", ""}}},
      {"dbFormaLancamentoReal",
       "TabReal",
       {{"Crédito em Conta Corrente", "01"},
        {"Cheque Pagamento / Administrativo", "02"},
        {"DOC / TED", "03"},
        {"Recibo (OP à Disposição)", "10"},
        {"Pagamento de Contas e Tributos com Código de Barras", "11"},
        {"Tributo - DARF Normal", "16"},
        {"Tributo - GPS (Guia da Previdência Social)", "17"},
        {"Tributo - DARF Simples", "18"},
        {"Pagamento com Autenticação", "20"},
        {"Tributo - GARE SP ICMS", "22"},
        {"Tributo - GARE SP DR", "23"},
        {"Tributo - GARE SP ITCMD", "24"},
        {"Tributo - IPVA SP", "25"},
        {"Tributo - Licenciamento SP", "26"},
        {"Tributo - DPVAT SP", "27"},
        {"Liquidação de Títulos do Próprio Banco", "30"},
        {"Pagamento de Títulos de Outros Bancos", "31"},
        {"TED - Outra Titularidade", "41"},
        {"TED - Mesma Titularidade", "43"}}},
      {"dbFormaLancamentoUnb",
       "TabUnibanco",
       {{"Crédito em Conta Corrente de Outros Bancos (DOC / TED)", "01"},
        {"Crédito em Conta Corrente do Unibanco", "02"},
        {"OCT (Ordem de Créd. por Teleprocessamento)/Cobrança Especial", "03"},
        {"Ordem Pagamento/Cheque Administrativo", "04"},
        {"Liquidação de Títulos do Próprio Banco", "30"},
        {"Pagamento de Títulos de Outros Bancos", "31"},
        {"Tributo - DARF Simples", "05"},
        {"Tributo - DARF Normal", "06"},
        {"Tributo - GPS (Guia da Previdência Social)", "07"}}},
      {"dbFormaLancamentoCtb",
       "TabCitibank",
       {{"DOC COMPE", "071"},
        {"Transf. de fundos de uma conta Citibank para outra conta Citibank", "072"},
        {"Cheque administrativo", "073"},
        {"Pagamento de título bancário (Ficha de Compensação)", "081"},
        {"TED (novo)", "083"}}},
      {"dbFormaLancamentoItau",
       "TabItau",
       {{"CRÉDITO EM CONTA CORRENTE NO ITAÚ", "01"},
        {"CHEQUE PAGAMENTO/ADMINISTRATIVO", "02"},
        {"DOC \"C\"", "03"},
        {"CRÉDITO EM CONTA POUPANÇA NO ITAÚ", "05"},
        {"CRÉDITO EM CONTA CORRENTE DE MESMA TITULARIDADE", "06"},
        {"DOC \"D\"", "07"},
        {"ORDEM DE PAGAMENTO À DISPOSIÇÃO", "10"},
        {"PAGAMENTO DE CONCESSIONÁRIAS", "13"},
        {"DARF NORMAL", "16"},
        {"GPS - GUIA DA PREVIDÊNCIA SOCIAL", "17"},
        {"DARF SIMPLES", "18"},
        {"IPTU", "19"},
        {"GARE - SP ICMS", "22"},
        {"IPVA", "25"},
        {"DPVAT", "27"},
        {"GR-PR - COM CÓDIGO DE BARRAS", "28"},
        {"PAGAMENTO DE TÍTULOS EM COBRANÇA NO ITAÚ", "30"},
        {"PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS", "31"},
        {"TED - OUTRO TITULAR", "41"},
        {"TED - MESMO TITULAR", "43"},
        {"CARTÃO SALÁRIO", "60"},
        {"PIX TRANSFERÊNCIA", "45"},
        {"PIX QR-CODE", "47"}}},
      {"dbFormaLancamentoSantander",
       "TabSantander",
       {{"Crédito em Conta Corrente", "01"},
        {"Transferências para outros bancos (DOC, TED CIP e TED STR)", "03"},
        {"Crédito em Conta Poupança", "05"},
        {"Ordem de Pagamento/Recibo", "10"},
        {"Pagamento de Contas e Tributos com Código de Barras", "11"},
        {"Tributo - DARF Normal", "16"},
        {"Tributo - GPS (Guia da Previdência Social)", "17"},
        {"Tributo - DARF Simples", "18"},
        {"Caixa \"Autenticação\"", "20"},
        {"Tributo - GARE SP ICMS", "22"},
        {"Tributo - GARE SP DR", "23"},
        {"Tributo - GARE SP ITCMD", "24"},
        {"Tributo - IPVA SP, RS e MG", "25"},
        {"Tributo - LICENCIAMENTO SP, RS e MG", "26"},
        {"Tributo - DPVAT SP, RS e MG", "27"},
        {"Liquidação de Títulos do Próprio Banco", "30"},
        {"Liquidação de Títulos outros Bancos", "31"},
        {"Ordem de Crédito por Teleprocessamento - OCT", "35"}}},
      {"DBCBFormaLancamentoBradesco",
       "TabBradescoCNAB240",
       {{"Cadastro de favorecidos", "99"},
        {"Cartão Salário", "04"},
        {"Cheque Pagamento / Administrativo", "02"},
        {"Crédito em Conta Corrente", "01"},
        {"Crédito em Conta Poupança", "05"},
        {"Débito em Conta Corrente", "50"},
        {"Depósito Judicial em Conta Corrente", "71"},
        {"Depósito Judicial em Poupança", "72"},
        {"DOC/TED", "03"},
        {"Extrato de Conta Corrente", "40"},
        {"Extrato de Conta Investimento", "73"},
        {"Extrato para Gestão de Caixa", "70"},
        {"Liquidação de Títulos do Próprio Banco", "30"},
        {"OP à Disposição", "10"},
        {"Pagamento com Autenticação", "20"},
        {"Pagamento de Contas e Tributos com Código de Barras", "11"},
        {"Pagamento de Títulos de Outros Bancos", "31"},
        {"Pix QR-CODE", "47"},
        {"Pix Transferência", "45"},
        {"TED - Mesma Titularidade", "43"},
        {"TED - Outra Titularidade", "41"},
        {"TED para Transferência de Conta Investimento", "44"},
        {"Tributo - DARF Normal", "16"},
        {"Tributo - DARF Simples", "18"},
        {"Tributo - DARJ", "21"},
        {"Tributo - DPVAT", "27"},
        {"Tributo - GARE-SP DR", "23"},
        {"Tributo - GARE-SP ICMS", "22"},
        {"Tributo - GARE-SP ITCMD", "24"},
        {"Tributo - GPS (Guia da Previdência Social)", "17"},
        {"Tributo - IPTU - Prefeituras", "19"},
        {"Tributo - IPVA", "25"},
        {"Tributo - Licenciamento", "26"}}},
  };
  return listas;
}

// Returns nullptr for a name outside the table. That includes real list controls: the Sicoob,
// Sofisa, Banrisul and Safra lists named in PaginasBanco have no entry here. The pointer leads
// into the static table, so it stays valid and must not be deleted.
const ListaFormas* ListaDeFormas(const QString& lista) {
  for (const ListaFormas& l : ListasFormas())
    if (l.lista == lista) return &l;
  return nullptr;
}

// The position is the one in the table, not the one in a list that shows its items sorted. Item 5
// of dbFormaLancamento gives "10".
QString CodigoDoItem(const QString& lista, int item) {
  const ListaFormas* l = ListaDeFormas(lista);
  // Covers an unknown list, -1 for no choice, and a position past the end. The result is empty,
  // just as for the blank item of the HSBC list, so callers cannot tell these cases apart.
  if (!l || item < 0 || item >= int(l->itens.size())) return {};
  return l->itens[item].codigo;
}

QStringList OrdemDaListaOrdenada(QStringList legendas) {
  // A sorted list compares as the user reads: case aside, accents after their letter.
  QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // The sort is stable, so captions the collator holds equal, such as two that differ only in
  // case, keep the order they came in. The list was passed by value, and the caller's own stays as
  // it was.
  std::stable_sort(legendas.begin(), legendas.end(),
                   [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
  return legendas;
}

// Returns the column writes for a choice in the Banco do Brasil list, to be applied in order. A
// column may occur twice, and then the later write wins. An insert with item 11 clears both
// payment-code columns, writes "F" and "20", sets the modality to "18", and then puts "98" over
// the "20" and adds receipt code "6106" and a gross revenue of 0. The same choice outside an
// insert gives only the two clears and the modality.
std::vector<Escrita> FormaLancamentoBrasil(double banco, int item, bool insercao) {
  std::vector<Escrita> e;
  // Another bank's row gets no writes at all.
  if (!mesmoBanco(banco, 1)) return e;
  // A default variant is invalid, which the applying side takes as "set to null".
  const QVariant limpa;
  const auto texto = [](const char* t) { return QVariant(QString::fromUtf8(t)); };
  // The tax payment code belongs to the previous form, so it is dropped on each change, even when
  // no item is chosen.
  e.push_back({"CODIGO_PARAMETRO_PAG_INSS", limpa});
  e.push_back({"ID_PARAMETRO_PAGAMENTO_INSS", limpa});
  // Starting values for a new row only; on an existing row they would overwrite what the user had
  // stored.
  if (insercao) {
    e.push_back({"TIPO_PESSOA_FAVORECIDO", texto("F")});
    e.push_back({"FINALIDADE_DOC", texto("20")});
  }
  const QString codigo = CodigoDoItem(QStringLiteral("dbFormaLancamento"), item);
  // Without a valid item, the clears and starting values above still stand, but the modality is
  // left alone.
  if (codigo.isEmpty()) return e;
  e.push_back({"MODALIDADE_PAGAMENTO", codigo});
  const auto semContribuinte = [&] {
    e.push_back({"TIPO_CONTRIBUINTE", limpa});
    e.push_back({"ID_CONTRIBUINTE", limpa});
  };
  // The cases are positions in dbFormaLancamento and not payment codes: case 0 is code "01", case
  // 5 is "10" and case 11 is "18".
  switch (item) {
    case 0:
      // A credit in a current account of this bank fixes the payee's bank to 1.
      e.push_back({"CODIGO_BANCO_FORNECEDOR", QVariant(1.0)});
      semContribuinte();
      break;
    case 1:
      // These are valid empty strings and not the null variant, so they are stored as empty text
      // where the neighbouring columns are cleared.
      e.push_back({"CONTA_CORRENTE_FORNECEDOR", QVariant(QString(""))});
      e.push_back({"DIGITO_CONTA_FORNECEDOR", QVariant(QString(""))});
      semContribuinte();
      break;
    case 2:
      semContribuinte();
      break;
    case 3:
      // Not tied to insertion as the other purposes are: choosing the salary card sets "30" on an
      // existing row too, and on a new one it replaces the "20" written above.
      e.push_back({"FINALIDADE_DOC", texto("30")});
      semContribuinte();
      break;
    case 4:
      // Savings credit keeps the contributor columns, unlike the forms before it.
      if (insercao) e.push_back({"FINALIDADE_DOC", texto("20")});
      break;
    case 5:
      // An order held for collection is not paid into an account, so bank, branch and account are
      // all cleared with their check digits and the bank's name.
      for (const char* c : {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
                            "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
        e.push_back({c, limpa});
      break;
    case 11:
      if (insercao) {
        e.push_back({"FINALIDADE_DOC", texto("98")});
        e.push_back({"CODIGO_RECEITA_TRIBUTO", texto("6106")});
        e.push_back({"VALOR_RECEITA_BRUTA_ACUMULADA", QVariant(0.0)});
      }
      break;
    default:  // slips, bills and the other taxes
      // Reached by positions 6 to 10 and 12 to 15; here too the starting "20" gives way to "98",
      // and an existing row keeps its purpose.
      if (insercao) e.push_back({"FINALIDADE_DOC", texto("98")});
      break;
  }
  return e;
}

// Caption, code and greatest length of each key type. The position, and not the code, is what the
// other PIX rules take as tipo: position 0 is the telephone with code "01". The telephone's 14
// places hold "+55" and eleven national digits, and the 14 of CPF/CNPJ are the digits of a CNPJ.
const std::vector<TipoChavePix>& TiposChavePix() {
  static const std::vector<TipoChavePix> tipos = {
      {"Telefone", "01", 14},
      {"E-mail", "02", 77},
      {"CPF/CNPJ", "03", 14},
      {"Chave Aleatória", "04", 40},
      {"Dados Bancários", "05", 40},
  };
  return tipos;
}

// Type 1, the e-mail, gives 77; no choice (-1) or a number past the table gives 40.
int TamanhoChave(int tipo) {
  const auto& tipos = TiposChavePix();
  return tipo >= 0 && tipo < int(tipos.size()) ? tipos[tipo].tamanho : 40;
}

// One row per PIX editor: where it sits, its key-type, key, QR code and account-type controls,
// then the names of its handlers. An empty string marks a control the editor does not have: Sofisa
// has no account type and the Banrisul panel no QR code.
const std::vector<EditorChavePix>& EditoresChavePix() {
  static const std::vector<EditorChavePix> editores = {
      {"tbPIX", "cxTipoChave", "memoChave", "memoQRCode", "rgTipoConta", "cxTipoChavePropertiesChange",
       "memoChaveKeyPress", "memoChaveExit", true},
      {"TabPix", "cxDBRG_tipo_chave_pix", "DBM_chave_pix", "DBM_pix_qrcode", "cxDBRG_tipo_conta",
       "cxDBRG_tipo_chave_pixPropertiesChange", "DBM_chave_pixKeyPress", "DBM_chave_pixExit", false},
      {"tabSofisaPIX", "ckb_Sofisa_tipo_chave_pix", "edt_Sofisa_chave_pix", "edt_sofisa_pix_qrcode", "",
       "ckb_Sofisa_tipo_chave_pixPropertiesChange", "edt_Sofisa_chave_pixKeyPress", "edt_Sofisa_chave_pixExit", false},
      {"pnlBanrisulPix", "ckb_Banrisul_tipo_chave_pix", "edt_Banrisul_chave_pix", "", "ckb_Banrisul_tipo_conta_pix",
       "ckb_Barisul_tipo_chave_pixPropertiesChange", "edt_Banrisul_chave_pixKeyPress", "edt_Banrisul_chave_pixExit",
       false},
  };
  return editores;
}

// Decides on one keystroke from the key type, the text already in the field and the character
// typed. A null character in the result means the key is refused; reescreve tells the caller to
// replace the text with novoTexto.
TeclaChave FiltraTeclaChave(int tipo, const QString& texto, QChar tecla) {
  TeclaChave r{tecla, {}, false};
  const bool soDigitos = tipo == kChaveTelefone || tipo == kChaveCpfCnpj;
  // Telephone and CPF/CNPJ keys take digits only; character 8 is the backspace and has to pass, or
  // a mistake could not be deleted.
  if (soDigitos && !(tecla >= QLatin1Char('0') && tecla <= QLatin1Char('9')) && tecla != QChar(8)) r.tecla = QChar();
  // A telephone key is typed as its national digits: the first one gets the country prefix.
  if (tipo == kChaveTelefone && texto.size() == 1 && texto[0] >= QLatin1Char('0') && texto[0] <= QLatin1Char('9')) {
    // This happens at the keystroke after the first digit: with "1" in the field, the text becomes
    // "+551" and the new key is still returned. The test for a length of one keeps the prefix from
    // being added a second time.
    r.novoTexto = QStringLiteral("+55") + texto;
    r.reescreve = true;
  }
  return r;
}

// Checks a key as the user leaves the field. A refusal carries the message and the text just as
// typed, so nothing is lost; success carries the cleaned key in upper case. An empty key passes
// here for every type; whether one is required is decided at saving time.
SaidaChave VerificaSaidaChave(int tipo, const QString& texto) {
  QString chave = texto;
  // This has to come first: picking out the digits further down would drop a hidden line break
  // without the user hearing of it.
  if (TemCaractereOculto(chave))
    return {false, QStringLiteral("A chave pix contém quebra de linha ou caractere de controle!\r\nFavor verificar."), texto};
  if (tipo == kChaveEmail && !chave.trimmed().isEmpty() && !chave.contains(QLatin1Char('@')))
    return {false, QStringLiteral("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar."), texto};
  if (tipo == kChaveCpfCnpj) {
    // Typing admits digits only; a pasted formatted number keeps its digits, and pasted text
    // without the 11 or 14 digits (none at all included) is refused, not emptied.
    QString digitos;
    for (QChar c : chave)
      if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digitos += c;
    // "111.222.333-44" leaves 11 digits and becomes "11122233344"; "1234" is refused. The length
    // is tested only if something other than blanks was typed, so a blank field becomes an empty
    // key.
    if (!chave.trimmed().isEmpty() && digitos.size() != 11 && digitos.size() != 14)
      return {false, QStringLiteral("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar."), texto};
    chave = digitos;
  }
  // Upper case applies to e-mail and random keys as well, so a stored key may differ in case from
  // what was typed.
  return {true, {}, chave.toUpper()};
}

// Returns the first reason not to save a Banrisul row, or an empty string when there is none. Rows
// of other banks pass at once.
QString VerificaGravaBanrisul(double banco, int camara, const QString& modalidade, int tipo, const QString& chave) {
  if (!mesmoBanco(banco, 41)) return {};
  const bool pix = modalidade == QLatin1String("45");
  // Chamber 2 goes only with modality "45", the PIX transfer; any other modality is refused with
  // it.
  if (camara == 2 && !pix)
    return QStringLiteral("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"");
  if (!pix) return {};
  // A negative type means nothing is chosen. It must be tested before the key, since -1 would also
  // meet the condition below and give the wrong message.
  if (tipo < 0)
    return QStringLiteral("Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo "
                          "\"Tipo PIX\" prenchido! Por favor verifique");
  // Types up to kChaveAleatoria need a key that is not blank. The last entry of TiposChavePix, the
  // bank data, identifies an account and not a key, so it passes without one.
  if (tipo <= kChaveAleatoria && chave.trimmed().isEmpty())
    return QStringLiteral("Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo "
                          "\"CHAVE PIX\" prenchido! Por favor verifique");
  return {};
}

}  // namespace modalidade_regras
