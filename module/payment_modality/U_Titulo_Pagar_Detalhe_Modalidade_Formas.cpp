/*
 * Turns the choice of a payment form into a MudancaForma: a list of column writes plus control
 * settings that the caller applies, so nothing here touches a row or a window. MudaForma picks the
 * path by list name: two older pages have their own functions, one list is delegated to
 * FormaLancamentoBrasil, and the others run through the table in Regras. On the table and
 * older-page paths, an Escritor appends the writes to the one result. A column may be written
 * several times in one answer, so the order of the writes decides its final value and must be
 * kept.
 */
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Formas.h"

#include <QStringList>
#include <cmath>

namespace modalidade_regras {

// These constants get external linkage from the extern declarations in the included header.
// Without that earlier declaration, a const at namespace scope would be private to this
// translation unit and other users would fail to link.
const QString kCaixaSomenteTransferencia = QStringLiteral(".:: Somente Transferência Bancária ::.");
const QString kTextoSomenteTransferencia = QStringLiteral(
    "Atenção !\r\n\r\nÉ necessário que o fornecedor, possua uma conta no Banco Santander para efetuar o pagamento!!");
const QString kAvisoObservacaoPagFor = QStringLiteral(
    "Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade selecionada não permite o envio.\r\n"
    "Por Favor verificar.");
const QString kTextoSomentePix =
    QStringLiteral("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"");

namespace {

// A write of a rule's table: a text, a number, or (neither) a clearing.
struct Valor {
  enum Tipo { Limpa, Texto, Numero } tipo;
  const char* texto;
  double numero;
  // The empty text and the clearing stay distinct: txt("") gives a variant holding an empty
  // string, while limpa gives an invalid variant, which stands for null.
  QVariant variante() const {
    if (tipo == Texto) return QString::fromUtf8(texto);
    if (tipo == Numero) return numero;
    return {};
  }
};
constexpr Valor limpa{Valor::Limpa, nullptr, 0};
// Only the pointer is stored, so the argument must outlive the table; string literals do.
constexpr Valor txt(const char* t) { return {Valor::Texto, t, 0}; }
constexpr Valor num(double n) { return {Valor::Numero, nullptr, n}; }

struct Passo {
  const char* coluna;
  Valor valor;
  // When true, the step runs only on a row being inserted. It marks defaults that must not
  // overwrite what an existing row already holds.
  bool soInsercao = false;
};

// Column groups the rules write together.
const char* const kInss[] = {"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"};
const char* const kContribuinte[] = {"TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE"};
const char* const kConta[] = {"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR",
                              "DIGITO_CONTA_FORNECEDOR"};

// One form of a bank's list: its code, the writes after the code, and the flags the bank's
// rule reads.
struct Forma {
  // The table fills these fields by position, so a flag inserted in the middle would silently
  // shift the meaning of existing rows. In the entry for "16", the four values after the steps are
  // false, false, false, true, which sets guia; add new flags at the end.
  const char* codigo;
  std::vector<Passo> passos;
  bool semContribuinte = false;   // TIPO_CONTRIBUINTE and ID_CONTRIBUINTE cleared
  bool contaEsvaziada = false;    // account and its digit emptied
  bool contaLimpa = false;        // agency, account and their digits cleared
  bool guia = false;              // Banco Real: a tax guide (payee name and type emptied)
  bool transferencia = false;     // Santander: a transfer form
  bool fgts98 = false;            // Banco Real 11: "98" on a new row without FGTS
};

// A bank's rule: its start writes, its forms, and whether the social-security code goes with
// any form but DARF Normal (Itaú, CNAB 240 Bradesco) or with every form (the others).
struct RegraBanco {
  const char* lista;
  std::vector<Passo> inicio;
  std::vector<Forma> formas;
  // The two flags work as a pair. By default the INSS columns are cleared before the other writes;
  // the two lists that set true, false skip that and clear them at the end instead, unless the
  // form is "16".
  bool inssSoNoDarf = false;
  bool inssNoInicio = true;
};

// The table is built on the first call and never changed afterwards, so the pointers that regraDe
// and formaDe return into it stay valid for later use.
const std::vector<RegraBanco>& Regras() {
  // On a new row this comes after the list's starting "20", so FINALIDADE_DOC receives "20" and
  // then "22", and the later write wins. On an existing row neither is written, whereas forms "26"
  // and "27" write "22" in both cases.
  const Passo ins22{"FINALIDADE_DOC", txt("22"), true};
  static const std::vector<RegraBanco> regras = {
      {"dbFormaLancamentoReal",
       {{"TIPO_PESSOA_FAVORECIDO", txt("F"), true},
        {"TIPO_CONTRIBUINTE", num(2), true},
        {"FINALIDADE_DOC", txt("20"), true}},
       {
           {"01", {{"CODIGO_BANCO_FORNECEDOR", num(356)}}, true},
           {"02", {}, true, true},
           {"03", {}, true},
           {"10", {{"CODIGO_BANCO_FORNECEDOR", num(356)}}, true, true},
           {"11", {ins22}, false, false, false, false, false, true},
           {"16", {ins22}, false, false, false, true},
           {"17", {ins22}, false, false, false, true},
           {"18",
            {ins22, {"CODIGO_RECEITA_TRIBUTO", txt("6106"), true}, {"VALOR_RECEITA_BRUTA_ACUMULADA", num(0), true}},
            false, false, false, true},
           {"20", {}, false, false, false, true},
           {"22", {ins22}, false, false, false, true},
           {"23", {ins22}, false, false, false, true},
           {"24", {ins22}, false, false, false, true},
           {"25", {ins22}, false, false, false, true},
           {"26", {{"FINALIDADE_DOC", txt("22")}}, false, false, false, true},
           {"27", {{"FINALIDADE_DOC", txt("22")}, {"NUMERO_PARCELA_NOTIFICACAO", txt("5")}}, false, false, false, true},
           {"30", {{"FINALIDADE_DOC", txt("98")}}},
           {"31", {{"FINALIDADE_DOC", txt("98")}}, true},
           {"41", {}, true},
           {"43", {}, true},
       }},
      {"dbFormaLancamentoUnb",
       {{"TIPO_PESSOA_FAVORECIDO", txt("F"), true}, {"CODIGO_COMPENSACAO", txt("5"), true}},
       {
           {"01", {{"FINALIDADE_DOC", txt("2"), true}}, true},
           {"02",
            {{"FINALIDADE_DOC", txt("2"), true},
             {"CODIGO_COMPENSACAO", txt("5"), true},
             {"CODIGO_BANCO_FORNECEDOR", num(409)}},
            true},
           {"03", {{"FINALIDADE_DOC", txt("")}, {"CODIGO_BANCO_FORNECEDOR", num(409)}}, true},
           {"04", {{"CODIGO_BANCO_FORNECEDOR", num(409)}, {"FINALIDADE_DOC", txt("7"), true}}, true},
           {"30", {}, true},
           {"31", {{"FINALIDADE_DOC", txt("9")}}, true},
           {"05",
            {{"TIPO_CONTRIBUINTE", txt("1")}, {"FINALIDADE_DOC", txt("6")}, {"CODIGO_RECEITA_TRIBUTO", txt("6106"), true}}},
           {"06", {{"TIPO_CONTRIBUINTE", txt("1")}, {"FINALIDADE_DOC", txt("6")}}},
           {"07", {{"TIPO_CONTRIBUINTE", txt("1")}, {"FINALIDADE_DOC", txt("6")}}},
       }},
      {"dbFormaLancamentoCtb",
       {{"FINALIDADE_DOC", limpa}, {"CODIGO_COMPENSACAO", limpa}, {"TIPO_PESSOA_FAVORECIDO", txt("F"), true}},
       {
           {"071", {{"CODIGO_FILIAL", limpa}}},
           {"072", {{"CODIGO_FILIAL", limpa}}},
           {"073", {}},  // the administrative cheque keeps its branch
           {"081", {{"CODIGO_FILIAL", limpa}}},
           {"083", {{"CODIGO_FILIAL", limpa}}},
       }},
      {"dbFormaLancamentoItau",
       {{"TIPO_PESSOA_FAVORECIDO", txt("F"), true},
        {"TIPO_CONTRIBUINTE", num(2), true},
        {"FINALIDADE_DOC", txt("20"), true}},
       {
           {"02", {}, false, false, true},
           {"10", {}, false, false, true},
           {"45",
            {{"CODIGO_BANCO_FORNECEDOR", limpa},
             {"BANCO_CREDITO", limpa},
             {"PIX_QRCODE", limpa},
             {"FINALIDADE_DOC", txt("20")}},
            false, false, true},
           {"47",
            {{"CODIGO_BANCO_FORNECEDOR", limpa},
             {"BANCO_CREDITO", limpa},
             {"TIPO_CHAVE", limpa},
             {"CHAVE_PIX", limpa},
             {"FINALIDADE_DOC", txt("20")}},
            false, false, true},
       },
       true, false},
      {"dbFormaLancamentoSantander",
       {{"FINALIDADE_DOC", txt("20"), true}},
       {
           {"01", {{"CODIGO_COMPENSACAO", txt("000")}}, false, false, false, false, true},
           {"03", {{"CODIGO_COMPENSACAO", txt("700")}}, false, false, false, false, true},
           {"05", {}, false, false, false, false, true},
           {"10", {}, false, false, true, false, true},
           {"20", {}, false, false, false, false, true},
       }},
      {"DBCBFormaLancamentoBradesco",
       {{"TIPO_PESSOA_FAVORECIDO", txt("F"), true},
        {"TIPO_CONTRIBUINTE", num(2), true},
        {"FINALIDADE_DOC", txt("01"), true}},
       {
           {"02", {}, false, false, true},
           {"47",
            {{"CODIGO_BANCO_FORNECEDOR", limpa}, {"BANCO_CREDITO", limpa}, {"TIPO_CHAVE", limpa}, {"CHAVE_PIX", limpa}},
            false, false, true},
           {"45", {{"CODIGO_BANCO_FORNECEDOR", limpa}, {"BANCO_CREDITO", limpa}, {"PIX_QRCODE", limpa}}, false, false, true},
       },
       true, false},
  };
  return regras;
}

// Returns null for a list without a table entry, which MudaForma answers with an empty result.
const RegraBanco* regraDe(const QString& lista) {
  for (const RegraBanco& r : Regras())
    if (lista == QLatin1String(r.lista)) return &r;
  return nullptr;
}

// Returns null for an empty code or one without an entry. That is not an error: the caller still
// writes a non-empty code and merely skips the form's own steps and flags.
const Forma* formaDe(const RegraBanco& r, const QString& codigo) {
  for (const Forma& f : r.formas)
    if (codigo == QLatin1String(f.codigo)) return &f;
  return nullptr;
}

// Null or non-numeric content counts as 0, so callers can compare without checking the conversion
// first.
double numero(const QVariant& v) {
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok ? d : 0;
}
// The emptiness test comes first because numero would turn an empty field into 0 and make it equal
// to 0. Callers that accept both empty and 0 must therefore test both. The 0.5 margin compares
// whole codes without relying on exact floating-point equality.
bool eh(const QVariant& v, int n) { return !vazio(v) && std::fabs(numero(v) - n) < 0.5; }

// Holds references only, so it must not outlive the result and the row it was built with;
// MudaForma keeps all three within one call.
struct Escritor {
  MudancaForma& m;
  const LinhaModalidade& linha;
  // Appends and never replaces an earlier write of the same column. Indexes already recorded in
  // posicaoPix or posicaoCaixa therefore stay correct.
  void escreve(const char* coluna, const QVariant& v) { m.escritas.push_back({QString::fromLatin1(coluna), v}); }
  void passos(const std::vector<Passo>& ps) {
    for (const Passo& p : ps)
      if (!p.soInsercao || linha.insercao) escreve(p.coluna, p.valor.variante());
  }
  // The array size is deduced from the argument, so a column group can grow without touching the
  // callers. With no second argument each column is set to null.
  template <size_t N>
  void limpaTodas(const char* const (&colunas)[N], const QVariant& v = {}) {
    for (const char* c : colunas) escreve(c, v);
  }
};

// ---- the old Bradesco and HSBC pages: their sub-pages are laid out by the rule itself

void mudaBradescoAntigo(Escritor& e, const QString& codigo) {
  MudancaForma& m = e.m;
  // An empty code leaves the result at its defaults: no write, no setting and no layout request.
  // Any other code, even one matched by no branch below, still shows PageControl2 and is written
  // to the row.
  if (codigo.isEmpty()) return;
  m.controleSubPaginas = QStringLiteral("PageControl2");
  m.visiveis.push_back({QStringLiteral("PageControl2"), true});
  auto documento = [&](bool ligado) {
    m.visiveis.push_back({QStringLiteral("Label45"), ligado});
    m.visiveis.push_back({QStringLiteral("AdrockRadioGroup5"), ligado});
  };
  auto horaCredito = [&](bool ligado) {
    m.visiveis.push_back({QStringLiteral("Label3"), ligado});
    m.visiveis.push_back({QStringLiteral("AdrockDBDateTimeEdit1"), ligado});
  };
  // Forms "03", "07" and "08" share TabSheet_doc, so each sets the hour controls explicitly;
  // otherwise the state left by the previous form would remain.
  auto transferencia = [&](bool horaVisivel) {
    m.habilitados.push_back({QStringLiteral("AdrockRadioGroup2"), true});
    m.habilitados.push_back({QStringLiteral("AdrockRadioGroup3"), true});
    m.habilitados.push_back({QStringLiteral("AdrockRadioGroup4"), true});
    m.visiveis.push_back({QStringLiteral("Label2"), horaVisivel});
    m.visiveis.push_back({QStringLiteral("AdrockDBDateTimeEdit4"), horaVisivel});
    m.regras.push_back(QStringLiteral("AdrockRadioGroup2Click"));
  };
  auto valor = [&](bool somenteLeitura) { m.somenteLeitura.push_back({QStringLiteral("DBEdit1"), somenteLeitura}); };
  // A null legenda becomes a null QString, the signal to keep the present caption. An empty string
  // would not carry that meaning.
  auto pagina = [&](const char* p, const char* legenda) {
    m.subPagina = QString::fromLatin1(p);
    m.legendaSubPagina = legenda ? QString::fromUtf8(legenda) : QString();
  };
  e.escreve("MODALIDADE_PAGAMENTO", codigo);
  if (codigo == QLatin1String("01")) {
    pagina("TabSheet_cc", "Crédito em Conta Corrente");
    valor(false);
    e.escreve("INSTRUCAO", QString(""));
    documento(true);
    horaCredito(false);
    if (e.linha.insercao) e.escreve("TIPO_DOCUMENTO", QStringLiteral("05"));
  } else if (codigo == QLatin1String("02")) {
    pagina("TabSheet_ChequeOp", nullptr);
    valor(true);
  } else if (codigo == QLatin1String("03")) {
    pagina("TabSheet_doc", "DOC - Documento de Ordem de Crédito");
    valor(false);
    transferencia(false);
  } else if (codigo == QLatin1String("05")) {
    pagina("TabSheet_cc", "Crédito em Conta Corrente Real Time");
    valor(false);
    documento(false);
    horaCredito(true);
  } else if (codigo == QLatin1String("07") || codigo == QLatin1String("08")) {
    // "07" and "08" differ in three ways: "07" has its own caption, makes DBEdit1 read-only and,
    // on a new row, writes "C" to CAMPO_LIVRE. "08" leaves DBEdit1 editable and writes no
    // CAMPO_LIVRE.
    const bool cip = codigo == QLatin1String("07");
    pagina("TabSheet_doc", cip ? "TED CIP" : "TED STR");
    valor(cip);
    if (cip && e.linha.insercao) e.escreve("CAMPO_LIVRE", QStringLiteral("C"));
    transferencia(true);
  } else if (codigo == QLatin1String("31")) {
    pagina("TabSheet_terceiro", nullptr);
    valor(true);
    // A missing or non-numeric bank counts as 0, so the exit rule is requested only when there is
    // a positive bank code to work on.
    if (numero(e.linha.bancoFornecedor) > 0) m.regras.push_back(QStringLiteral("edBancoExit"));
  } else if (codigo == QLatin1String("30")) {
    pagina("TabDDA", "Rastreamento de Titulos (DDA)");
    // The panel is set either way: shown for a filled bank other than 237, hidden for 237 or an
    // empty field.
    m.visiveis.push_back({QStringLiteral("Panel14"), !vazio(e.linha.bancoFornecedor) && !eh(e.linha.bancoFornecedor, 237)});
  }
}

// An HSBC form: sub-page, caption, and the states of its controls (0 read-only, 1 editable,
// -1 unchanged); banco: 0 no, 1 the credit bank 399, 2 the slip bank 399; inss: -1 unchanged,
// 0 hidden and cleared, 1 shown and kept.
struct FormaHsbc {
  const char* codigo;
  const char* subPagina;
  const char* legenda;
  int servico, banco, agencia, conta, valor, inss;
};
// Reading "34" as an example: servico, agencia and conta are 0, so those controls become
// read-only; banco 1 fills in 399 if the row has no bank; valor -1 leaves DBEdit3 alone; inss 1
// shows the INSS controls and keeps their columns.
const FormaHsbc kHsbc[] = {
    {"01", "TabSheet1", "Crédito em Conta Corrente", 1, 1, 1, 1, 1, 0},
    {"02", "TabSheet1", "Crédito Administrativo", 1, 1, 1, 0, -1, 0},
    {"03", "TabSheet1", "DOC - Documento de Ordem de Crédito", 1, 0, 1, 1, 1, 0},
    {"05", "TabSheet1", "Crédito em Conta Poupança", 1, 1, 0, 1, 1, 0},
    {"07", "TabSheet1", "Emissão de Cheque Salário", 1, 1, 0, 0, -1, 0},
    // The sub-page's caption as the bank's form names it ("Federeais").
    {"34", "TabSheet1", "Arrecadação de Tributos Federeais", 0, 1, 0, 0, -1, 1},
    {"30", "TabSheet2", "Liquidação de Títulos em Carteira de Cobrança no HSBC", -1, 2, -1, -1, -1, -1},
    {"31", "TabSheet2", "Liquidação de Títulos em Carteira de Cobrança em outros Bancos", -1, 0, -1, -1, -1, -1},
};

void mudaHsbc(Escritor& e, const QString& codigo) {
  MudancaForma& m = e.m;
  const FormaHsbc* f = nullptr;
  for (const FormaHsbc& h : kHsbc)
    if (codigo == QLatin1String(h.codigo)) f = &h;
  // A code absent from kHsbc also ends here, before the modality is written, unlike in
  // mudaBradescoAntigo.
  if (!f) return;  // the blank item does nothing
  e.escreve("MODALIDADE_PAGAMENTO", codigo);
  m.controleSubPaginas = QStringLiteral("PageControl3");
  m.visiveis.push_back({QStringLiteral("PageControl3"), true});
  m.subPagina = QString::fromLatin1(f->subPagina);
  m.legendaSubPagina = QString::fromUtf8(f->legenda);
  // The table says whether a control is editable but the result says whether it is read-only, so
  // the value is inverted: 0 gives true, 1 gives false, and a negative state adds no setting.
  auto estado = [&](std::initializer_list<const char*> controles, int s) {
    if (s < 0) return;
    for (const char* c : controles) m.somenteLeitura.push_back({QString::fromLatin1(c), s == 0});
  };
  estado({"AdrockDBRadioGroup12"}, f->servico);
  if (f->banco == 1 || f->banco == 2) {
    // An existing bank is respected and 399 only fills a gap. The exit rule is requested in both
    // cases and, as writes are applied before rules, it runs with the bank already in place.
    if (vazio(e.linha.bancoFornecedor)) e.escreve("CODIGO_BANCO_FORNECEDOR", 399.0);
    m.regras.push_back(f->banco == 1 ? QStringLiteral("DBEdit6Exit") : QStringLiteral("DBEdit13Exit"));
  }
  estado({"DBEdit7", "DBEdit9"}, f->agencia);
  estado({"DBEdit8", "DBEdit10"}, f->conta);
  estado({"DBEdit3"}, f->valor);
  if (f->inss >= 0)
    for (const char* c : {"Label17", "DBEdit11", "DBText4", "SpeedButton9"})
      m.visiveis.push_back({QString::fromLatin1(c), f->inss == 1});
  // Hiding the controls also clears their columns, so no value stays in the row where the user
  // cannot see it.
  if (f->inss == 0) e.limpaTodas(kInss);
  if (codigo == QLatin1String("01") && e.linha.insercao) e.escreve("TIPO_CONTA", 1.0);
  if (codigo == QLatin1String("05")) e.escreve("TIPO_CONTA", 2.0);
  if (codigo == QLatin1String("34")) e.escreve("FINALIDADE_DOC", 95.0);
  // This form is for slips of other banks, so 399 is removed while another bank is kept. The test
  // reads the row as it stood before the choice, which is enough because banco is 0 here and
  // nothing above wrote the column.
  if (codigo == QLatin1String("31") && eh(e.linha.bancoFornecedor, 399)) e.escreve("CODIGO_BANCO_FORNECEDOR", QVariant());
  if (codigo == QLatin1String("30") || codigo == QLatin1String("31")) {
    e.escreve("TIPO_CONTA", 1.0);
    e.escreve("FINALIDADE_DOC", 1.0);
  }
}

}  // namespace

MudancaForma MudaForma(const QString& lista, const QString& codigo, const LinhaModalidade& linha) {
  MudancaForma m;
  Escritor e{m, linha};
  if (lista == QLatin1String("DBComboBox1")) {
    mudaBradescoAntigo(e, codigo);
    return m;
  }
  if (lista == QLatin1String("DBComboBox2")) {
    mudaHsbc(e, codigo);
    return m;
  }
  // Set only after the two older pages have returned, so their results never request the layout
  // step.
  m.configuraTela = true;
  if (lista == QLatin1String("dbFormaLancamento")) {
    const ListaFormas* l = ListaDeFormas(lista);
    // FormaLancamentoBrasil takes a position, not a code, so the code is looked up in the list. An
    // empty code, an unknown code or a missing list leaves -1.
    int item = -1;
    for (int i = 0; l && i < int(l->itens.size()); ++i)
      if (!codigo.isEmpty() && l->itens[i].codigo == codigo) item = i;
    m.escritas = FormaLancamentoBrasil(1, item, linha.insercao);
    return m;
  }
  const RegraBanco* r = regraDe(lista);
  if (!r) {
    m.configuraTela = false;
    return m;
  }
  const bool santander = lista == QLatin1String("dbFormaLancamentoSantander");
  if (r->inssNoInicio) e.limpaTodas(kInss);
  if (santander && linha.edicao && eh(linha.bancoModalidade, 33) && codigo != QLatin1String("01"))
    m.restauraBancoFavorecido = true;
  // The starting steps run even when no form is chosen, and before the form's own so that these
  // can override them. For a new row in dbFormaLancamentoReal with "01", TIPO_CONTRIBUINTE is
  // first set to 2 and then cleared by semContribuinte, ending null.
  e.passos(r->inicio);
  const Forma* f = formaDe(*r, codigo);
  if (!codigo.isEmpty()) {
    e.escreve("MODALIDADE_PAGAMENTO", codigo);
    if (f && f->semContribuinte) e.limpaTodas(kContribuinte);
    if (f && f->contaEsvaziada) {
      e.escreve("CONTA_CORRENTE_FORNECEDOR", QString(""));
      e.escreve("DIGITO_CONTA_FORNECEDOR", QString(""));
    }
    if (codigo == QLatin1String("45")) {
      m.pixDoFornecedor = true;
      // The size at this moment is the index of the next write, so the position must be taken
      // before the form's steps are added. For dbFormaLancamentoItau it is 1 on an existing row,
      // after the modality alone, and 4 on a new row, after three defaults and the modality.
      m.posicaoPix = int(m.escritas.size());
    }
    if (f) e.passos(f->passos);
    if (f && f->contaLimpa) e.limpaTodas(kConta);
    // Must follow the form's steps. On a new row with PAGAMENTO_FGTS empty or 0, FINALIDADE_DOC
    // receives "20", "22" and finally "98"; with PAGAMENTO_FGTS at 1 it stays at "22".
    if (f && f->fgts98 && linha.insercao && (vazio(linha.pagamentoFgts) || eh(linha.pagamentoFgts, 0)))
      e.escreve("FINALIDADE_DOC", QStringLiteral("98"));
    if (santander && codigo == QLatin1String("01") && !eh(linha.bancoFornecedor, 33)) {
      m.caixaSomenteTransferencia = true;
      // Taken just before the bank is appended, so it is the index of that very write. On a new
      // row it is 5: two INSS clearings, "20", the modality and "000" occupy 0 to 4. An empty bank
      // also counts as different from 33.
      m.posicaoCaixa = int(m.escritas.size());
      e.escreve("CODIGO_BANCO_FORNECEDOR", 33.0);
    }
  }
  // The end steps.
  if (r->inssSoNoDarf && (codigo.isEmpty() ? linha.modalidade : codigo) != QLatin1String("16")) e.limpaTodas(kInss);
  // Has to come last: on a new row the starting steps put "F" in TIPO_PESSOA_FAVORECIDO, and this
  // empties it again. Choosing no form has the same effect as choosing a guide.
  if (lista == QLatin1String("dbFormaLancamentoReal") && (codigo.isEmpty() || (f && f->guia))) {
    e.escreve("RAZAO_SOCIAL_FAVORECIDO", QString(""));
    e.escreve("TIPO_PESSOA_FAVORECIDO", QString(""));
  }
  // Each Santander form in the table is a transfer, so this is raised for an empty code or one
  // without an entry. The flag only asks for the check; whether the title has a remark is not
  // known here.
  if (santander && !(f && f->transferencia)) m.avisoObservacao = true;
  if (codigo == QLatin1String("45") || codigo == QLatin1String("47")) {
    const bool itau = lista == QLatin1String("dbFormaLancamentoItau");
    m.controleSubPaginas = itau ? QStringLiteral("pgFormaLancItau") : QStringLiteral("pgFormaLancBradesco");
    m.subPagina = itau ? QStringLiteral("tbPIX") : QStringLiteral("TabPix");
  }
  if (lista == QLatin1String("dbFormaLancamentoItau")) m.visiveis.push_back({QStringLiteral("TabCreditoCCItau"), false});
  return m;
}

MudancaForma MudaFgts(const LinhaModalidade& linha) {
  MudancaForma m;
  if (!linha.edicao) return m;
  // The contributor type is preset only on a new row whose box is now ticked. Unticking the box
  // writes nothing, but the layout is still requested.
  if (linha.insercao && eh(linha.pagamentoFgts, 1)) m.escritas.push_back({QStringLiteral("TIPO_CONTRIBUINTE"), 2.0});
  m.configuraTela = true;
  return m;
}

CliqueCamara CliqueCamaraCompensacao(bool grupoHabilitado, int camaraBanrisul, const LinhaModalidade& linha) {
  CliqueCamara c;
  constexpr int kPix = 2;  // "PIX" (009), the third item
  // With the group disabled, ajustaPix stays false and the PIX controls keep their state, whatever
  // camaraBanrisul holds.
  if (grupoHabilitado) {
    c.ajustaPix = true;
    c.pixHabilitado = camaraBanrisul == kPix;
  }
  const bool formaPix = linha.modalidade == QLatin1String("45");
  // Outside form "45" the PIX key and its type are cleared for any chamber clicked, but only while
  // the row can be written.
  if (!formaPix && linha.edicao) {
    c.escritas.push_back({QStringLiteral("CHAVE_PIX"), QVariant()});
    c.escritas.push_back({QStringLiteral("TIPO_CHAVE"), QVariant()});
  }
  // The refusal does not depend on the group being enabled or the row being edited. Choosing item
  // 2 with modality "03" on an editable row returns both the two clearings and the message; with
  // "45" it returns neither.
  if (camaraBanrisul == kPix && !formaPix) c.recusa = kTextoSomentePix;
  return c;
}

}  // namespace modalidade_regras
