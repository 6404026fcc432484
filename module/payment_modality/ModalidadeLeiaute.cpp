/*
 * Builds, for one payment-modality row, the ordered list of steps that sets up its bank's page,
 * without touching a control itself. ConfiguraTela picks the bank's function, which reads the form
 * code in Entrada and appends steps to a Leiaute through a Montador. Order carries meaning: a
 * general step comes first and a later one on the same target replaces it, which is how
 * Leiaute::Final reads the list. Escritas, Chamadas and Controles extract the column writes, the
 * routine calls and the controls touched. RegrasFavorecido works apart from the screen steps and
 * returns the column writes that fill in payee, drawer and payer.
 */
#include "module/payment_modality/ModalidadeLeiaute.h"

#include <cmath>

#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Bancos.h"

namespace modalidade_leiaute {

using modalidade_regras::Escrita;
using modalidade_regras::NoGrupo;

// These names are the targets of the Chama steps. They identify a routine for whoever carries out
// the steps and nothing is called from here, so a changed text also changes what Chamadas returns.
const QString kMontaGridCamposBoleto = QStringLiteral("MontaGridCamposBoleto");
const QString kConfiguraLayoutContasTributos = QStringLiteral("ConfiguraLayoutContasTributos");
const QString kSaidaBanco = QStringLiteral("SaidaBanco");
const QString kFilialCitiBank = QStringLiteral("dbeFilialCitiBankExit");
const QString kCliqueTipoChaveBanrisul = QStringLiteral("ckb_Banrisul_tipo_chave_pixClick");
const QString kLimpaCampos = QStringLiteral("LimpaCampos");
const QString kPainelFavorecidoItau = QStringLiteral("pnlFavorecidoItau");

namespace {

// Captions with accents must be decoded as UTF-8: read as Latin-1, the two bytes of "í" would
// become two characters. The control and column names are plain ASCII, so fromLatin1 is enough for
// them.
QString u(const char* t) { return QString::fromUtf8(t); }

// The bank number arrives as a double, so it is matched by distance instead of equality: 237.0 and
// 236.8 match 237, while 237.5 is exactly 0.5 away and does not.
bool mesmoBanco(double banco, int codigo) { return std::fabs(banco - codigo) < 0.5; }

// Invalid, null and empty text all count as nothing. A zero is not empty, since its text is "0",
// and neither is a text of blanks, so callers that care about those test for them as well.
bool vazio(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().isEmpty(); }

// PAGAMENTO_FGTS as the layout reads it: 1 pays the fund; 0 or nothing does not.
bool fgts(const Entrada& e) {
  // The comparison is made on trimmed text, so a number 1 and the text " 1 " both pay the fund,
  // and any other value counts as not paying.
  return !vazio(e.pagamentoFgts) && e.pagamentoFgts.toString().trimmed() == QLatin1String("1");
}

// Text that is not a number converts to 0 and so fails the test, the same as an empty value.
bool bancoMaiorQueZero(const QVariant& v) { return !vazio(v) && v.toDouble() > 0; }

// The steps of one layout, as the rules state them.
class Montador {
public:
  // The builder keeps a reference to the Leiaute it fills, so that object must outlive it;
  // ConfiguraTela declares the two in that order.
  explicit Montador(Leiaute& l) : l_(l) {}
  void ajusta(Ajuste a, const QString& alvo, const QVariant& valor, int item = -1) {
    // The item index stays -1 for a step on a whole control, and the last field, which names an
    // item's value, stays empty. Steps are appended and none is replaced, so repeating a target is
    // allowed and the later step counts.
    l_.passos.push_back({a, alvo, valor, item, QString()});
  }
  void mostra(const QString& c, bool on) { ajusta(Ajuste::Visivel, c, on); }
  void mostra(std::initializer_list<const char*> cs, bool on) {
    for (const char* c : cs) mostra(QString::fromLatin1(c), on);
  }
  void habilita(const QString& c, bool on) { ajusta(Ajuste::Habilitado, c, on); }
  void habilita(std::initializer_list<const char*> cs, bool on) {
    for (const char* c : cs) habilita(QString::fromLatin1(c), on);
  }
  void editavel(std::initializer_list<const char*> cs, bool on) {
    for (const char* c : cs) ajusta(Ajuste::Editavel, QString::fromLatin1(c), on);
  }
  void aba(const QString& p, bool on) { ajusta(Ajuste::AbaVisivel, p, on); }
  void ativa(const QString& p) { ajusta(Ajuste::PaginaAtiva, p, true); }
  void legenda(const QString& c, const QString& t) { ajusta(Ajuste::Legenda, c, t); }
  // The item's value rides along: the window finds the item by it, whatever items come before.
  void item(const QString& grupo, int i, const char* valor, bool on) {
    // Here the on/off state goes in the value field and the item's own value in the last one.
    // Final therefore returns the state for an item step, as it does for Visivel or Habilitado.
    l_.passos.push_back({Ajuste::ItemHabilitado, grupo, on, i, QString::fromLatin1(valor)});
  }
  void repinta(const QString& g) { ajusta(Ajuste::Repinta, g, true); }
  void escolhe(const QString& g, const QString& valor) { ajusta(Ajuste::Escolha, g, valor); }
  // The condition is not tested here, because the layout does not know what is chosen in the
  // group. The step gets a kind of its own so that whoever applies it can leave an existing choice
  // alone.
  void escolheSeNenhum(const QString& g, const QString& valor) { ajusta(Ajuste::EscolhaSeNenhuma, g, valor); }
  void tamanho(const QString& e, int n) { ajusta(Ajuste::TamanhoMaximo, e, n); }
  void escreve(const char* coluna, const QVariant& v) { ajusta(Ajuste::Escreve, QString::fromLatin1(coluna), v); }
  // Clearing is a write of an invalid QVariant, so it shows up in Escritas like any other write
  // and must keep its place among them.
  void limpa(const char* coluna) { escreve(coluna, QVariant()); }
  // Without an argument the value stays invalid, which is how Chamadas knows to give the routine's
  // name alone.
  void chama(const QString& rotina, const QVariant& argumento = {}) { ajusta(Ajuste::Chama, rotina, argumento); }

  // X alone: X is the active page of its control and the only one whose tab shows.
  void sozinha(const QString& controle, const QString& pagina) {
    // Each sub-page listed for the control gets an explicit step, shown or hidden, so nothing
    // remains from the form shown before. The page is activated last, once its tab has been made
    // visible. For a control absent from the table, the activation is the one step recorded.
    for (const modalidade_regras::PaginaBanco& p : modalidade_regras::PaginasBanco()) {
      if (p.controle != controle) continue;
      for (const QString& s : p.subPaginas) aba(s, s == pagina);
    }
    ativa(pagina);
  }
  // The tabs of every page of the control hidden.
  void escondeAbas(const QString& controle) {
    // Used before the form code is examined, so that a code without a sub-page leaves the control
    // with no tab showing.
    for (const modalidade_regras::PaginaBanco& p : modalidade_regras::PaginasBanco())
      if (p.controle == controle)
        for (const QString& s : p.subPaginas) aba(s, false);
  }

private:
  Leiaute& l_;
};

// Compares the whole code exactly, with one literal per code. NoGrupo does the similar job for
// codes kept in a single comma-separated text, the form the tables use.
bool umDe(const QString& c, std::initializer_list<const char*> l) {
  for (const char* x : l)
    if (c == QLatin1String(x)) return true;
  return false;
}

// ---- tax panels of the Banco do Brasil, Santander, Banco Real and Unibanco tax sub-pages

enum Papel : unsigned {
  // Each role is the bit whose position equals the index of its panel in FamiliaTributo::paineis.
  // A new or moved role needs the same change in every family's array, in kTodos and in the loop
  // bound of paineisTributo.
  FGTS = 1u << 0,
  EXERCICIO = 1u << 1,
  PARCELA = 1u << 2,
  RECEITA = 1u << 3,
  OUTRAS = 1u << 4,
  IE = 1u << 5,
  DIVIDA = 1u << 6,
  SERVICO = 1u << 7,
};
constexpr unsigned kTodos = FGTS | EXERCICIO | PARCELA | RECEITA | OUTRAS | IE | DIVIDA | SERVICO;

// The families are initialised by position, so the field order must not change without changing
// all of them. Banco do Brasil has empty reference names, which works because every row of its tax
// table leaves referencia at -1 and the names are not used.
struct FamiliaTributo {
  const char* paineis[8];  // by the order of Papel
  const char* rotuloExercicio;
  const char* rotuloReferencia;  // the reference number's label and edit ("" none)
  const char* editReferencia;
  const char* controle;  // the sub-page control, its tax sub-page, the payee name and data panels
  const char* pagina;
  const char* nome;
  const char* dados;
};

const FamiliaTributo kBB = {{"pnlFGTSBB", "pnlDataExercicioBB", "pnlParcelaTributoBB", "pnlReceitaTributoBB",
                             "pnlValorOutrasEntidadesBB", "pnlIeTributoBB", "pnlDividaAtivaTributoBB",
                             "pnlTipoServicoTributoBB"},
                            "lblExercicioBB", "", "", "pgFormaLancBB", "TabTributoBB", "pnlFavorecidoBB",
                            "pnlDadosFavorecidoBB"};
const FamiliaTributo kSantander = {
    {"pnlFGTSSantander", "pnlDataExercicioSantander", "pnlParcelaTributoSantander", "pnlReceitaTributoSantander",
     "pnlValorOutrasEntidadesSantander", "pnlIeTributoSantander", "pnlDividaAtivaTributoSantander",
     "pnlTipoServicoTributoSantander"},
    "lblExercicioSantander", "lblReferenciaTributoSantander", "dbeReferenciaTributoSantander",
    "pgFormaLancSantander", "TabTributoSantander", "pnlFavorecidoSantander", "pnlDadosFavorecidoSantander"};
const FamiliaTributo kReal = {{"pnlFGTSReal", "pnlDataExercicio", "pnlParcelaTributoReal", "pnlReceitaTributoReal",
                               "pnlValorOutrasEntidadesReal", "pnlIeTributoReal", "pnlDividaAtivaTributoReal",
                               "pnlTipoServicoTributoReal"},
                              "lblExercicio", "lblReferenciaTributo", "dbeReferenciaTributo", "pgFormaLancReal",
                              "TabTributoReal", "pnlFavorecidoReal", "pnlDadosFavorecidoReal"};
const FamiliaTributo kUnb = {{"pnlFGTSUnb", "pnlDataExercicioUnb", "pnlParcelaTributoUnb", "pnlReceitaTributoUnb",
                              "pnlValorOutrasEntidadesUnb", "pnlIeTributoUnb", "pnlDividaAtivaTributoUnb",
                              "pnlTipoServicoTributoUnb"},
                             "lblExercicioUnb", "lblReferenciaTributoUnb", "dbeReferenciaTributoUnb", "pgFormaLancUnb",
                             "TabTributoUnb", "pnlFavorecidoUnb", "pnlDadosFavorecidoUnb"};

QString l1(const char* t) { return QString::fromLatin1(t); }

// The panels of mostrados shown, the others of the family in toca hidden.
void paineisTributo(Montador& m, const FamiliaTributo& f, unsigned mostrados, unsigned toca = kTodos) {
  // Panels inside toca get a step either way; those outside it get none and stay as they are. For
  // EXERCICIO | OUTRAS | SERVICO the mask is 2 + 16 + 128 = 146, so indexes 1, 4 and 7 are shown
  // and the other five hidden.
  for (int i = 0; i < 8; ++i)
    if (toca & (1u << i)) m.mostra(l1(f.paineis[i]), (mostrados & (1u << i)) != 0);
}

// A tax form of the family: its codes, the panels shown, the exercise caption (nullptr: kept)
// and the reference field (1 enabled, 0 disabled, -1 untouched).
struct Tributo {
  const char* codigos;
  unsigned paineis;
  const char* exercicio;
  int referencia;
};

// The tax sub-page alone for a code of the table, with the payee name panel as given and the
// data panel hidden; false for a code the table does not list.
bool paginaTributo(Montador& m, const QString& c, const std::vector<Tributo>& tabela, const FamiliaTributo& f,
                   bool nome) {
  // The first row listing the code is applied and ends the search, so a code should appear in one
  // row of a table. Nothing is recorded when no row matches, which lets callers use the result to
  // decide on further steps.
  for (const Tributo& t : tabela) {
    if (!NoGrupo(c, t.codigos)) continue;
    m.sozinha(l1(f.controle), l1(f.pagina));
    m.mostra(l1(f.nome), nome);
    m.mostra(l1(f.dados), false);
    paineisTributo(m, f, t.paineis);
    if (t.exercicio) m.legenda(l1(f.rotuloExercicio), u(t.exercicio));
    // Label and edit change together. The -1 rows record no step, so the pair keeps the state it
    // already has.
    if (t.referencia >= 0) m.habilita({f.rotuloReferencia, f.editReferencia}, t.referencia == 1);
    return true;
  }
  return false;
}

// A bill with bar code on the Banco do Brasil and Banco Real pages: the slip page, with the tax
// page and its FGTS panel only when the bill pays the fund ("98" as purpose otherwise).
void contaComFgts(Montador& m, const Entrada& e, const FamiliaTributo& f, const char* boleto,
                  std::initializer_list<const char*> escondidas) {
  // The tabs are set one by one instead of through sozinha, because the slip page and the tax page
  // may both have to show. The slip page is the active one in either case.
  m.aba(l1(boleto), true);
  m.ativa(l1(boleto));
  for (const char* p : escondidas) m.aba(l1(p), false);
  m.aba(l1(f.pagina), fgts(e));
  m.mostra(l1(f.nome), true);
  m.mostra(l1(f.dados), false);
  paineisTributo(m, f, fgts(e) ? unsigned(FGTS) : 0u);
  // There is no test for a new row, so a saved row is given "98" as well whenever the fund is not
  // paid. When it is paid, the column gets no write and keeps its content.
  if (!fgts(e)) m.escreve("FINALIDADE_DOC", QStringLiteral("98"));
  m.chama(kMontaGridCamposBoleto);
}

// A row of a bank's code table: the codes, the sub-page shown alone (with the slip grid or the
// bill layout after it) and the payee name and data panels ("" untouched).
struct LinhaCodigos {
  const char* codigos;  // as a group: "01, 02"
  const char* subPagina;
  int nome, dados;  // 1 shown, 0 hidden, -1 untouched
  bool grid, contas;
};

// The pointer refers to an element of the table passed in, so the table must outlive it; the
// callers pass static tables. The first matching row wins, and nullptr means the code has no row.
const LinhaCodigos* linhaDe(const std::vector<LinhaCodigos>& t, const QString& codigo) {
  for (const LinhaCodigos& l : t)
    if (NoGrupo(codigo, l.codigos)) return &l;
  return nullptr;
}

void aplicaLinha(Montador& m, const LinhaCodigos& l, const QString& controle, const QString& nome,
                 const QString& dados) {
  // The page comes first and the routine calls last, so the grid or the bill layout is built with
  // the sub-page already set up. A -1 in nome or dados records no step for that panel.
  m.sozinha(controle, QString::fromLatin1(l.subPagina));
  if (l.nome >= 0) m.mostra(nome, l.nome == 1);
  if (l.dados >= 0) m.mostra(dados, l.dados == 1);
  if (l.contas) m.chama(kConfiguraLayoutContasTributos, QStringLiteral("B"));
  if (l.grid) m.chama(kMontaGridCamposBoleto);
}

// Items of a radio group, each enabled only for the codes listed.
struct ItemServico {
  // The code lists are views of arrays that live until the end of the call they are written in.
  // itensServico must finish with them there and must not store an ItemServico.
  const char* valor;
  std::initializer_list<const char*> codigos;
};
void itensServico(Montador& m, const QString& grupo, std::initializer_list<ItemServico> itens, const QString& codigo) {
  // The position in the list is the item's index in the group, so the order of the entries
  // matters. Items not meant for the code get an explicit disabled step, which undoes what an
  // earlier form had enabled.
  int i = 0;
  for (const ItemServico& it : itens) m.item(grupo, i++, it.valor, umDe(codigo, it.codigos));
}

// ---- Banco do Brasil

void passoBrasil(Montador& m, const Entrada& e) {
  // The page is chosen by an exclusive chain: credit and slip codes from the table, then "11",
  // then the tax table. A code found in none of them leaves the page untouched, yet the field
  // rules at the end still run for it.
  const QString c = e.codigo;
  static const std::vector<LinhaCodigos> linhas = {
      {"01, 02, 03, 04, 05, 10", "TabCreditoCCBB", 1, 1, false, false},
      {"30, 31", "TabDupBancariaBB", 1, 1, true, false},
  };
  // None of these rows carries SERVICO, so the service-type panel is hidden for every tax form of
  // this bank. "21" shares the exercise field with the parcel number, which is why its caption
  // names both and the parcel panel is not shown.
  static const std::vector<Tributo> tributos = {
      {"16", EXERCICIO | OUTRAS, "Exercício (DDMMAAAA)", -1},
      {"17", EXERCICIO | OUTRAS, "Exercício (MMAAAA)", -1},
      {"18", EXERCICIO | RECEITA | OUTRAS, "Exercício (MMAAAA)", -1},
      {"21", EXERCICIO | IE, "Exercício (MMAAAA) / N° Parcela", -1},
      {"22, 23, 24", EXERCICIO | PARCELA | OUTRAS | IE | DIVIDA, "Exercício (MMAAAA)", -1},
  };
  if (const LinhaCodigos* l = linhaDe(linhas, c))
    aplicaLinha(m, *l, l1(kBB.controle), l1(kBB.nome), l1(kBB.dados));
  else if (c == QLatin1String("11"))
    contaComFgts(m, e, kBB, "TabDupBancariaBB", {"TabCreditoCCBB"});
  else
    paginaTributo(m, c, tributos, kBB, false);
  // From here on each rule gives a state for any code, on as well as off, so moving between forms
  // leaves no field locked. With "10" the bank, branch and account fields are all disabled; with
  // "02" the bank field stays enabled.
  m.habilita(QStringLiteral("dbeCodBancoForn"), c != QLatin1String("10"));
  m.habilita({"dbAgFornBB", "dbDigAgFornBB", "dbCcFornBB", "dbDigCcFornBB"}, !umDe(c, {"02", "10"}));
  m.item(QStringLiteral("rgTipoServicoBB"), 0, "20", c != QLatin1String("05"));
  m.habilita(QStringLiteral("rgTipoServicoDupBB"), !umDe(c, {"30", "31"}));
  m.mostra(QStringLiteral("pnlTipoServPagBB"), c != QLatin1String("04"));
  m.mostra(QStringLiteral("ckPagFGTSBB"), c == QLatin1String("11"));
}

// ---- Santander

void passoSantander(Montador& m, const Entrada& e) {
  const QString c = e.codigo;
  const QString pg = QStringLiteral("pgFormaLancSantander");
  const QString nome = QStringLiteral("pnlFavorecidoSantander"), dados = QStringLiteral("pnlDadosFavorecidoSantander");
  m.ativa(QStringLiteral("TabSantander"));
  // The text picked in the list takes precedence over the modality's description, and it ends up
  // in the caption of whichever sub-page is shown.
  const QString forma = e.textoListaSantander.isEmpty() ? e.descricaoModalidade : e.textoListaSantander;
  const QString tributo = QStringLiteral("Tributos e Impostos SEM código de barras - ") + forma;
  // The name and data panels are switched together here. The tax forms do not pass through this
  // helper: paginaTributo hides both panels, and their tab caption is set afterwards.
  auto pagina = [&](const char* p, const QString& legenda, bool favorecido) {
    m.sozinha(pg, QString::fromLatin1(p));
    m.legenda(QString::fromLatin1(p), legenda);
    m.mostra(nome, favorecido);
    m.mostra(dados, favorecido);
  };
  static const std::vector<Tributo> tributos = {
      {"16", EXERCICIO | OUTRAS | SERVICO, "Exercício (\"DDMMAAAA\")", 1},
      {"17", EXERCICIO | OUTRAS | SERVICO, "Exercício (\"MMAAAA\")", 0},
      {"18", EXERCICIO | RECEITA | OUTRAS | SERVICO, "Exercício (\"DDMMAAAA\")", -1},
      {"22, 23, 24", EXERCICIO | PARCELA | IE | DIVIDA | SERVICO, "Exercício (\"MMAAAA\")", -1},
  };
  if (umDe(c, {"01", "03", "05", "10", "20", "35"})) {
    pagina("TabCreditoCCSantander", forma, true);
    // For "20" and "35" the fund panel gets no step and keeps its state; for the other credit
    // codes it is hidden.
    if (!umDe(c, {"20", "35"})) m.mostra(QStringLiteral("pnlFGTSSantander"), false);
    m.mostra({"pnlTipoContaSantander", "pnlCamaraCompensacaoSantander"}, c == QLatin1String("03"));
    m.mostra(QStringLiteral("pnlTipoServicoSantander"), true);
  } else if (c == QLatin1String("11")) {
    pagina("TabContasTributosComCodigoBarrasSantander", forma, true);
    m.chama(kConfiguraLayoutContasTributos, QStringLiteral("B"));
    // Unlike contaComFgts, this branch does not look at the fund flag: "98" is written for each
    // bill with bar code, on new and saved rows. The write precedes the call that builds the grid.
    m.escreve("FINALIDADE_DOC", QStringLiteral("98"));
    m.chama(kMontaGridCamposBoleto);
  } else if (umDe(c, {"30", "31"})) {
    pagina("TabDupBancariaSantander", forma, true);
    m.chama(kMontaGridCamposBoleto);
  } else if (umDe(c, {"25", "26", "27"})) {
    pagina("TabIpvaSantander", tributo, false);
  } else if (paginaTributo(m, c, tributos, kSantander, false)) {
    m.legenda(QStringLiteral("TabTributoSantander"), tributo);
  }
  // The supplier's bank can be edited when the form is not "01" and the title has no payee of its
  // own. For example, "03" with favorecidoTitulo 0 enables the edit and its search button, and
  // with any other payee code both are locked.
  const bool banco = c != QLatin1String("01") && e.favorecidoTitulo == 0;
  m.habilita({"dbeCodBancoFornSantander", "psqBancoSantander1"}, banco);
  // This replaces the hidden state ConfiguraTela records first for the same panel. Of the credit
  // codes, "35" is the one for which the panel stays hidden.
  m.mostra(QStringLiteral("pnlObservacao"), umDe(c, {"01", "03", "05", "10", "20"}));
}

// ---- Bradesco with a file layout other than CNAB 240

void passoBradescoPagfor(Montador& m, const Entrada& e) {
  const QString c = e.codigo;
  const QString pg = QStringLiteral("PageControl2");
  struct Linha {
    const char* codigo;
    const char* pagina;
    const char* legenda;  // nullptr: kept
    bool mostraControle;
  };
  // "05" shares a page with "01", and "07" and "08" share one with "03"; the caption set on the
  // tab tells them apart. The "02" row keeps the caption the tab already has.
  static const Linha linhas[] = {
      {"01", "TabSheet_cc", "Crédito em Conta Corrente", false},
      {"02", "TabSheet_ChequeOp", nullptr, true},
      {"03", "TabSheet_doc", "DOC - Documento de Ordem de Crédito", true},
      {"05", "TabSheet_cc", "Crédito em Conta Corrente Real Time", true},
      {"07", "TabSheet_doc", "TED CIP", true},
      {"08", "TabSheet_doc", "TED STR", true},
      {"30", "TabDDA", "Rastreamento de Titulos (DDA)", true},
  };
  for (const Linha& l : linhas) {
    // The loop does not stop at a match, which is harmless because each code appears once in the
    // table.
    if (c != QLatin1String(l.codigo)) continue;
    if (l.mostraControle) m.mostra(pg, true);
    m.sozinha(pg, QString::fromLatin1(l.pagina));
    if (l.legenda) m.legenda(QString::fromLatin1(l.pagina), u(l.legenda));
  }
  // These defaults are written on a new row alone, so a value already stored in a saved row is not
  // overwritten when its page is shown.
  if (c == QLatin1String("01") && e.insercao) m.escreve("TIPO_DOCUMENTO", QStringLiteral("05"));
  if (c == QLatin1String("07") && e.insercao) m.escreve("CAMPO_LIVRE", QStringLiteral("C"));
  // This form is not in the table above: its tabs are set by hand, and no step makes a page
  // active.
  if (c == QLatin1String("31")) {
    m.mostra(pg, true);
    for (const char* p : {"TabSheet_cc", "TabSheet_doc", "TabSheet_ChequeOp"}) m.aba(QString::fromLatin1(p), false);
    m.aba(QStringLiteral("TabSheet_terceiro"), true);
  }
  // The panel appears for a filled supplier bank other than 237: 341 shows it, while 237 or an
  // empty bank hides it. The empty test comes first because an empty value would convert to 0 and
  // pass as a different bank.
  if (c == QLatin1String("30"))
    m.mostra(QStringLiteral("Panel14"), !vazio(e.bancoFornecedor) && !mesmoBanco(e.bancoFornecedor.toDouble(), 237));
}

// ---- the tax panels of the CNAB 240 Bradesco and Itaú tax sub-pages

void paineisCnab240(Montador& m, const QString& c, bool itau) {
  // The two banks share the rules and differ in the panel names, so one row holds both names and a
  // single list of codes. A change to the codes therefore affects both pages.
  struct Painel {
    const char* bradesco;
    const char* itau;
    const char* codigos;
  };
  static const Painel paineis[] = {
      {"pnlDataExercicioBradesco", "pnlDataExercicioItau", "16, 17, 18, 22"},
      {"pnlParcelaTributoBradesco", "pnlParcelaTributoItau", "22"},
      {"pnlReceitaTributoBradesco", "pnlReceitaTributoItau", "18"},
      {"pnlValorOutrasEntidadesBradesco", "pnlValorOutrasEntidadesItau", "16, 17, 18"},
      {"pnlIeTributoBradesco", "pnlIeTributoItau", "22"},
      {"pnlDividaAtivaTributoBradesco", "pnlDividaAtivaTributoItau", "22"},
      {"pnlHonorarioBradesco", "pnlHonorarioItau", "22"},
      {"pnlCodigoPagamentoBradesco", "pnlCodigoPagamento", "16"},
      {"pnlTipoServicoTributoBradesco", "pnlTipoServicoTributoItau", "16, 17, 18, 22"},
      {"pnlNumReferenciaBradesco", "pnlNumReferenciaItau", "16"},
  };
  // All ten panels get a step for the code. With "16" five are shown (exercise, other entities,
  // payment code, service type and reference number), and with "22" six are, so changing form
  // leaves no panel over from the previous one.
  for (const Painel& p : paineis) m.mostra(QString::fromLatin1(itau ? p.itau : p.bradesco), NoGrupo(c, p.codigos));
  m.legenda(itau ? QStringLiteral("lblExercicioItau") : QStringLiteral("lblExercicioBradesco"),
            umDe(c, {"16", "18"}) ? u("Exercício (DDMMAAAA)") : u("Exercício (MMAAAA)"));
}

// The ninth service-type item gets two rules, the second staying in force.
void nonoItem(Montador& m, const QString& grupo, const char* valor, std::initializer_list<const char*> segunda,
              const QString& c) {
  // Both steps address index 8, and Final returns the last one. For "30" the first step turns the
  // item off and the second turns it on, so it ends up enabled; reversing the two lines would
  // change that result.
  m.item(grupo, 8, valor, umDe(c, {"01", "02", "03", "05", "10", "41"}));
  m.item(grupo, 8, valor, umDe(c, segunda));
}

void passoBradescoCnab240(Montador& m, const Entrada& e) {
  const QString c = e.codigo;
  const QString pg = QStringLiteral("pgFormaLancBradesco");
  const QString nome = QStringLiteral("pnlFavorecidoBradesco"), dados = QStringLiteral("pnlDadosFavorecidoBradesco");
  static const std::vector<LinhaCodigos> linhas = {
      {"01, 02, 03, 04, 05, 10, 41, 43", "TabCreditoCCBradesco", 1, 1, false, false},
      {"11", "TabContasTributosComCodigoBarras", 1, 1, false, true},
      {"19, 30, 31", "TabDupBancariaBradesco", 1, 1, true, false},
      {"16, 17, 18, 22", "TabTributoBradesco", 1, 0, false, false},
      {"25, 27", "TabIpvaBradeco", 1, 0, false, false},
  };
  // The tax case is recognised by the sub-page name in the matched row, so its codes are listed
  // once. Renaming that page in the table requires the same change in the comparison below.
  if (const LinhaCodigos* l = linhaDe(linhas, c)) {
    aplicaLinha(m, *l, pg, nome, dados);
    if (QLatin1String(l->subPagina) == QLatin1String("TabTributoBradesco")) paineisCnab240(m, c, false);
  }
  // Neither PIX code is in the table above, so this block does not compete with it. The TabPix
  // step reverses the one ConfiguraTela records at the start, and the bank's other five sub-pages
  // are hidden.
  if (umDe(c, {"45", "47"})) {
    for (const char* p : {"TabCreditoCCBradesco", "TabDupBancariaBradesco", "TabTributoBradesco", "TabIpvaBradeco",
                          "TabContasTributosComCodigoBarras"})
      m.aba(QString::fromLatin1(p), false);
    m.aba(QStringLiteral("TabPix"), true);
    // "45" pays by key and "47" by QR code: the fields of one are enabled and those of the other
    // disabled, so data can be entered for the form in use alone.
    const bool chave = c == QLatin1String("45");
    m.habilita({"cxDBRG_tipo_chave_pix", "DBM_chave_pix"}, chave);
    m.habilita(QStringLiteral("DBM_pix_qrcode"), !chave);
    m.escolhe(QStringLiteral("cxDBRG_tipo_do_pagamento"), QStringLiteral("01"));
  }
  m.habilita({"dbAgFornBradesco", "dbDigAgFornBradesco", "dbCcFornBradesco", "dbDigCcFornBradesco",
              "lblAgFornBradesco", "lblDigAgFornBradesco", "lblContaFornBradesco", "lblDigContaFornBradesco"},
             !umDe(c, {"02", "10"}));
  const QString servico = QStringLiteral("rgTipoServicoBradesco");
  // Values "01" to "08" take indexes 0 to 7, and nonoItem adds index 8. With "05" the enabled
  // items are "01", "03", "06" and "09". The repaint is recorded after all the items, so that it
  // shows their final state.
  itensServico(m, servico,
               {{"01", {"01", "02", "03", "05", "10", "41"}},
                {"02", {"01", "02", "03", "10", "41"}},
                {"03", {"01", "02", "03", "05", "10", "30", "31", "41", "43"}},
                {"04", {"16", "17", "18", "19", "21", "22", "25", "27"}},
                {"05", {"01", "02", "03", "04", "10", "41"}},
                {"06", {"01", "02", "03", "05", "10", "41"}},
                {"07", {"01", "02", "03", "10", "41"}},
                {"08", {"01", "02", "03", "10", "41"}}},
               c);
  nonoItem(m, servico, "09", {"01", "02", "03", "05", "06", "10", "30", "31", "41", "43"}, c);
  m.repinta(servico);
  const QString dup = QStringLiteral("rgTipoServicoDupBradesco");
  // The slip group has its own rules: "30" and "31" enable "20" and "98", while "19" enables "22"
  // alone.
  itensServico(m, dup, {{"20", {"30", "31"}}, {"98", {"13", "30", "31"}}, {"22", {"19", "28"}}}, c);
  m.repinta(dup);
}

// ---- Itaú

void passoItau(Montador& m, const Entrada& e) {
  const QString c = e.codigo;
  const QString pg = QStringLiteral("pgFormaLancItau");
  const QString nome = QStringLiteral("pnlFavorecidoItau"), dados = QStringLiteral("pnlDadosFavorecidoItau");
  static const std::vector<LinhaCodigos> linhas = {
      {"01, 02, 03, 05, 06, 07, 10, 41, 43, 60", "TabCreditoCCItau", 1, 1, false, false},
      {"13, 19, 28, 30, 31", "TabDupBancariaItau", 1, 1, true, false},
      {"25, 27", "TabIpvaItau", 1, 0, false, false},
  };
  // The row is applied by hand instead of through aplicaLinha, because the payer panel has to be
  // set before the grid is built. That panel is shown for "30" and "31" and hidden for the other
  // slip codes.
  if (const LinhaCodigos* l = linhaDe(linhas, c)) {
    m.sozinha(pg, QString::fromLatin1(l->subPagina));
    m.mostra(nome, true);
    m.mostra(dados, l->dados == 1);
    if (l->grid) {
      m.mostra(QStringLiteral("pnlPagadorItau"), umDe(c, {"30", "31"}));
      m.chama(kMontaGridCamposBoleto);
    }
  } else if (umDe(c, {"16", "17", "18", "22"})) {
    m.aba(QStringLiteral("TabTributoItau"), true);
    m.ativa(QStringLiteral("TabTributoItau"));
    for (const char* p : {"TabDupBancariaItau", "TabIpvaItau", "tbPIX"}) m.aba(QString::fromLatin1(p), false);
    m.mostra(nome, true);
    m.mostra(dados, false);
    // The final true selects the Itaú column of panel names; the codes and captions are those used
    // for Bradesco.
    paineisCnab240(m, c, true);
  } else if (umDe(c, {"45", "47"})) {
    m.aba(QStringLiteral("tbPIX"), true);
    for (const char* p : {"TabDupBancariaItau", "TabTributoItau", "TabIpvaItau"}) m.aba(QString::fromLatin1(p), false);
    // As on the Bradesco page, "45" opens the key fields and "47" the QR code, but the payment
    // type is preset to "20" here instead of "01".
    const bool chave = c == QLatin1String("45");
    m.habilita(QStringLiteral("memoQRCode"), !chave);
    m.habilita({"cxTipoChave", "memoChave"}, chave);
    m.escolhe(QStringLiteral("cxDBRG_itau_pix"), QStringLiteral("20"));
  }
  m.habilita({"dbAgFornItau", "dbDigAgFornItau", "dbCcFornItau", "dbDigCcFornItau", "lblAgFornItau",
              "lblDigAgFornItau", "lblContaFornItau", "lblDigContaFornItau"},
             !umDe(c, {"02", "10"}));
  const QString servico = QStringLiteral("rgTipoServicoItau");
  // The values are not consecutive, so an index says nothing about the value: "30" is at index 4.
  // With form "60" that is the one item left enabled in the group.
  itensServico(m, servico,
               {{"10", {"01", "02", "03", "05", "10", "41"}},
                {"15", {"01", "02", "03", "10", "41"}},
                {"20", {"01", "02", "03", "05", "06", "07", "10", "13", "30", "31", "41", "43"}},
                {"22", {"16", "17", "18", "19", "21", "22", "25", "27", "28", "29"}},
                {"30", {"01", "02", "03", "10", "41", "60"}},
                {"40", {"01", "02", "03", "05", "10", "41"}},
                {"50", {"01", "02", "03", "10", "41"}},
                {"60", {"01", "02", "03", "10", "41"}}},
               c);
  nonoItem(m, servico, "80", {"01", "02", "03", "05", "06", "07", "10", "13", "30", "31", "41", "43"}, c);
  m.repinta(servico);
  const QString dup = QStringLiteral("rgTipoServicoDupItau");
  itensServico(m, dup, {{"20", {"13", "30", "31"}}, {"98", {"13", "30", "31"}}, {"22", {"19", "28"}}}, c);
  m.repinta(dup);
}

// ---- Banco Real

void passoReal(Montador& m, const Entrada& e) {
  const QString c = e.codigo;
  static const std::vector<LinhaCodigos> linhas = {
      {"01, 02, 03, 10, 20, 41, 43", "TabCreditoCCReal", 1, 1, false, false},
      {"25, 26, 27", "TabIpvaReal", 0, 0, false, false},
      {"30, 31", "TabDupBancariaReal", 1, 1, true, false},
  };
  // Under "19" the service type is the one tax panel shown, and the null caption keeps the
  // exercise label as it was. The reference field is enabled for "16", disabled for "17" and
  // untouched for the remaining rows.
  static const std::vector<Tributo> tributos = {
      {"16", EXERCICIO | OUTRAS | SERVICO, "Exercício (\"DDMMAAAA\")", 1},
      {"17", EXERCICIO | OUTRAS | SERVICO, "Exercício (\"MMAAAA\")", 0},
      {"18", EXERCICIO | RECEITA | OUTRAS | SERVICO, "Exercício (\"DDMMAAAA\")", -1},
      {"19", SERVICO, nullptr, -1},
      {"22, 23, 24", EXERCICIO | PARCELA | IE | DIVIDA | SERVICO, "Exercício (\"MMAAAA\")", -1},
  };
  if (const LinhaCodigos* l = linhaDe(linhas, c)) {
    aplicaLinha(m, *l, l1(kReal.controle), l1(kReal.nome), l1(kReal.dados));
    // The mask limits the change to the fund and exercise panels, both hidden; the other six get
    // no step. "20", "41" and "43" share the page but leave all eight as they are.
    if (NoGrupo(c, "01, 02, 03, 10")) paineisTributo(m, kReal, 0, FGTS | EXERCICIO);
  } else if (c == QLatin1String("11")) {
    contaComFgts(m, e, kReal, "TabDupBancariaReal", {"TabCreditoCCReal", "TabIpvaReal"});
  } else {
    paginaTributo(m, c, tributos, kReal, false);
  }
  // These rules run whatever page was chosen above. The IPVA parcel panel is hidden for "27"
  // alone.
  m.mostra(QStringLiteral("pnlParcelaIpvaReal"), c != QLatin1String("27"));
  m.habilita({"dbeCodBancoFornReal", "psqBancoReal1"}, c != QLatin1String("01"));
  m.habilita({"dbCcFornReal", "dbDigCcFornReal"}, !umDe(c, {"02", "10"}));
  m.habilita(QStringLiteral("rgTipoServicoDupReal"), !umDe(c, {"30", "31"}));
  m.mostra(QStringLiteral("ckPagFGTSReal"), c == QLatin1String("11"));
}

// ---- Unibanco

void passoUnibanco(Montador& m, const Entrada& e) {
  const QString c = e.codigo;
  static const std::vector<LinhaCodigos> linhas = {
      {"01, 02, 03, 04", "TabCreditoCCUnb", 1, 1, false, false},
      {"30, 31", "TabDupBancariaUnb", 1, 1, true, false},
  };
  // This bank's tax forms are "05", "06" and "07", codes that are credit forms on other pages, so
  // code lists cannot be carried over from one bank to another.
  static const std::vector<Tributo> tributos = {
      {"05", EXERCICIO | RECEITA | OUTRAS | SERVICO, "Exercício (AAAAMMDD)", 0},
      {"06", EXERCICIO | OUTRAS | SERVICO, "Exercício (AAAAMMDD)", 1},
      {"07", EXERCICIO | OUTRAS | SERVICO, "Exercício (AAAAMM)", 1},
  };
  // Tax forms keep the payee name panel visible here, through the true passed to paginaTributo.
  // The document-type panel gets a step when a tax row matched, and is shown for "07" alone.
  if (const LinhaCodigos* l = linhaDe(linhas, c))
    aplicaLinha(m, *l, l1(kUnb.controle), l1(kUnb.nome), l1(kUnb.dados));
  else if (paginaTributo(m, c, tributos, kUnb, true))
    m.mostra(QStringLiteral("pnlTipoDocumentoTribUnb"), c == QLatin1String("07"));
  m.mostra(QStringLiteral("pnlReceitaTributoUnb"), c == QLatin1String("05"));
  m.mostra(QStringLiteral("psqCodPagGPSUnb"), c == QLatin1String("07"));
  m.item(QStringLiteral("rgCamaraCompensacaoUnb"), 2, "8", c == QLatin1String("01"));
  const QString servico = QStringLiteral("rgTipoServicoUnb");
  const char* const valores[] = {"1", "2", "3", "4", "7", "8"};
  // The first four items belong to "01" and "02", the last two to "04" or to a row with no code
  // yet. With "04" the items "7" and "8", at indexes 4 and 5, are the ones enabled.
  for (int i = 0; i < 6; ++i)
    m.item(servico, i, valores[i], i < 4 ? umDe(c, {"01", "02"}) : (c == QLatin1String("04") || c.isEmpty()));
}

// ---- Citibank

void passoCitibank(Montador& m, const Entrada& e) {
  const QString c = e.codigo;
  static const std::vector<LinhaCodigos> linhas = {
      {"071, 072, 073, 083", "TabCreditoCCCtb", 1, 1, false, false},
      {"081", "TabDupBancariaCtb", 1, 1, true, false},
  };
  if (const LinhaCodigos* l = linhaDe(linhas, c))
    aplicaLinha(m, *l, QStringLiteral("pgFormaLancCtb"), QStringLiteral("pnlFavorecidoCtb"),
                QStringLiteral("pnlDadosFavorecidoCtb"));
  m.mostra(QStringLiteral("pnlFilialCCCtb"), c == QLatin1String("073"));
  // The call is recorded for any code, even one without a row in the table, and comes after the
  // branch panel has been shown or hidden.
  m.chama(kFilialCitiBank, QStringLiteral("TabCreditoCCCtb"));
}

// ---- the banks whose forms come from the database: enabling rules

// A bank's sub-page shown alone by its enabling rule: the control shown too.
void sozinhaComControle(Montador& m, const QString& controle, const char* pagina) {
  // The enabling rules hide the whole control first, so showing the tab would not be enough. A
  // code without a branch in its bank's rule leaves the control hidden.
  m.mostra(controle, true);
  m.sozinha(controle, QString::fromLatin1(pagina));
}

// The tax sub-page of Banrisul, Sofisa and Sicoob: the reference-and-code group only for 16,
// the exercise asked by day (16, 18) or by month.
void tributoBanco(Montador& m, const QString& c, std::initializer_list<const char*> grupo, const char* favorecido,
                  const char* rotulo, const char* edit) {
  // The group is hidden for every code and shown again at the end for "16", so "17" and "18"
  // cannot inherit it. Hiding the payee panel reverses the step by which the bank's rule had just
  // shown it.
  m.mostra(grupo, false);
  m.mostra(QString::fromLatin1(favorecido), false);
  const bool dia = c == QLatin1String("16") || c == QLatin1String("18");
  m.legenda(QString::fromLatin1(rotulo), dia ? u("Exercício (DDMMAAAA)") : u("Exercício (MMAAAA)"));
  // The limit follows the format in the caption: eight characters for DDMMAAAA and six for MMAAAA.
  m.tamanho(QString::fromLatin1(edit), dia ? 8 : 6);
  if (c == QLatin1String("16")) m.mostra(grupo, true);
}

void saidaSeBanco(Montador& m, const Entrada& e, const char* edit) {
  // The bank's exit routine is requested when there is a bank number above zero. A stored "0" does
  // not request it here, whereas saidaSeTexto, which looks for any non-blank text, would.
  if (bancoMaiorQueZero(e.bancoFornecedor)) m.chama(kSaidaBanco, QString::fromLatin1(edit));
}
// The slip bank edit shows the row's CODIGO_BANCO_FORNECEDOR: a text there is a bank there.
void saidaSeTexto(Montador& m, const Entrada& e, const char* edit) {
  if (!vazio(e.bancoFornecedor) && !e.bancoFornecedor.toString().trimmed().isEmpty())
    m.chama(kSaidaBanco, QString::fromLatin1(edit));
}

void HabilitaCamposBanrisul(Montador& m, const Entrada& e) {
  const QString c = e.codigo;
  const QString pg = QStringLiteral("pgcBanrisulTipoDocumentos");
  m.mostra(pg, false);
  m.escondeAbas(pg);
  m.mostra(QStringLiteral("PnlBanrisulFavorecido"), true);
  // Only a new row is cleared, so a saved row keeps its clearing code and key type at this point.
  // The clearing must precede the branches below: a new "03" row gets an empty CODIGO_COMPENSACAO
  // first and "700" afterwards.
  if (e.insercao) {
    m.limpa("CODIGO_COMPENSACAO");
    m.limpa("TIPO_CHAVE");
  }
  const QString camara = QStringLiteral("rgpBanrisulCamaraCompensacao");
  if (NoGrupo(c, "01, 03, 05, 10, 41, 43, 45")) {
    sozinhaComControle(m, pg, "tabBanrisulContaCorrente");
    m.habilita(camara, true);
    // The PIX fields are switched off for the whole group and on again below for "45", relying on
    // the later step to prevail.
    m.habilita({"pnlBanrisulPix", "ckb_Banrisul_tipo_chave_pix", "ckb_Banrisul_tipo_conta_pix"}, false);
    m.editavel({"edt_Banrisul_chave_pix"}, false);
    m.editavel({"edtBanrisulAgenciaFornecedor", "edtBanrisulBancoFornecedor", "edtBanrisulDigitoAgenciaFornecedor",
                "edtBanrisulContaCorrenteFornecedor", "edtBanrisulDigitoContaCorrenteFornecedor"},
               true);
    m.habilita(QStringLiteral("btnBanrisulBancoFornecedor"), true);
    saidaSeBanco(m, e, "edtBanrisulBancoFornecedor");
    // This narrows the enabling recorded above: of the codes in this group, "01" and "10" leave
    // the clearing house open to choice. For the others the code is fixed by the form and written
    // to the row, on saved rows too.
    m.habilita(camara, !NoGrupo(c, "03, 05, 41, 43, 45"));
    if (NoGrupo(c, "03, 05")) m.escreve("CODIGO_COMPENSACAO", QStringLiteral("700"));
    if (NoGrupo(c, "41, 43")) m.escreve("CODIGO_COMPENSACAO", QStringLiteral("018"));
    if (c == QLatin1String("45")) {
      m.habilita({"pnlBanrisulPix", "ckb_Banrisul_tipo_chave_pix", "ckb_Banrisul_tipo_conta_pix"}, true);
      m.editavel({"edt_Banrisul_chave_pix"}, true);
      m.habilita(QStringLiteral("edt_Banrisul_chave_pix"), true);
      m.habilita(camara, false);
      m.escreve("CODIGO_COMPENSACAO", QStringLiteral("009"));
    }
    // Requested last, after the PIX fields have their final state and CODIGO_COMPENSACAO its value
    // for the form.
    m.chama(kCliqueTipoChaveBanrisul);
  } else if (NoGrupo(c, "20, 30, 31")) {
    sozinhaComControle(m, pg, "tabBanrisulTT");
    m.chama(kMontaGridCamposBoleto);
    saidaSeTexto(m, e, "edtBanrisulBancoFornecedorTT");
  } else if (c == QLatin1String("11")) {
    sozinhaComControle(m, pg, "tabBanrisulContasTributosComCodigoBarras");
    // The argument is the name of this bank's layout group, where the Bradesco and Santander pages
    // pass "B".
    m.chama(kConfiguraLayoutContasTributos, QStringLiteral("RdGTipoLayoutTributosBanrisul"));
  } else if (NoGrupo(c, "16, 17, 18")) {
    sozinhaComControle(m, pg, "tabBanrisulTributo");
    tributoBanco(m, c,
                 {"lblBanrisulTributoNumeroReferencia", "edtBanrisulTributoNumeroReferencia",
                  "lblBanrisulTributoCodPagamento", "edtBanrisulTributoCodPagamento", "btnBanrisulTributoCodPagamento",
                  "ettBanrisulTributoCodPagamento"},
                 "PnlBanrisulFavorecido", "LblExercicioBanrisul", "edtExercicioBanrisul");
  }
}

void HabilitaCamposSafra(Montador& m, const Entrada& e) {
  const QString c = e.codigo;
  const QString pg = QStringLiteral("pgcSafraTipoDocumentos");
  m.mostra(pg, false);
  m.escondeAbas(pg);
  m.mostra(QStringLiteral("PnlSafraFavorecido"), true);
  if (e.insercao) {
    m.limpa("CODIGO_COMPENSACAO");
    m.limpa("TIPO_CHAVE");
  }
  // This bank identifies its forms by letters, and the four here share one page. The cheque hides
  // the clearing-house panel and changes the tab's caption; the other three set the choice and
  // lock it.
  if (NoGrupo(c, "CC, DOC, TED, CHQ")) {
    sozinhaComControle(m, pg, "tabSafraContaCorrente");
    const bool cheque = c == QLatin1String("CHQ");
    m.mostra(QStringLiteral("pnlSafraCamaraCompensacao"), !cheque);
    if (!cheque) {
      m.legenda(QStringLiteral("tabSafraContaCorrente"), u("DOC / TED / Crédito em Conta"));
      const QString camara = QStringLiteral("rgpSafraCamaraCompensacao");
      // The form decides the choice: "DOC" gives "01", "TED" gives "02" and what remains, "CC",
      // gives "03". The cheque cannot reach this point.
      m.escolhe(camara, c == QLatin1String("DOC")   ? QStringLiteral("01")
                        : c == QLatin1String("TED") ? QStringLiteral("02")
                                                    : QStringLiteral("03"));
      m.habilita(camara, false);
    } else {
      m.legenda(QStringLiteral("tabSafraContaCorrente"), QStringLiteral("Cheque Administrativo"));
    }
    m.editavel({"edtSafraAgenciaFornecedor", "edtSafraBancoFornecedor", "edtSafraDigitoAgenciaFornecedor",
                "edtSafraContaCorrenteFornecedor", "edtSafraDigitoContaCorrenteFornecedor"},
               true);
    m.habilita(QStringLiteral("btnSafraBancoFornecedor"), true);
    saidaSeBanco(m, e, "edtSafraBancoFornecedor");
    m.escolhe(QStringLiteral("rgSafraTipoDocumento"), QStringLiteral("OUT"));
    m.escolhe(QStringLiteral("rgSafraCodigoOcorrencia"), QStringLiteral("01"));
  } else if (NoGrupo(c, "CAB, COB")) {
    sozinhaComControle(m, pg, "tabSafraTitulo");
    m.legenda(QStringLiteral("tabSafraTitulo"), u("Liquidação de cobrança"));
    m.chama(kMontaGridCamposBoleto);
    saidaSeTexto(m, e, "edtSafraBancoFornecedorTT");
    // On the title page the defaults apply where nothing is chosen yet. The credit page above uses
    // escolhe instead, which sets "OUT" and "01" over an existing choice.
    m.escolheSeNenhum(QStringLiteral("rgSafraTipoDocumentoTT"), QStringLiteral("OUT"));
    m.escolheSeNenhum(QStringLiteral("rgSafraCodigoOcorrenciaTT"), QStringLiteral("01"));
  }
}

// The credit group of Sofisa and Sicoob: the clearing-house group locked with its code for the
// fixed forms (written on a saved row; a new row gets it from the clearing rule), cleared for
// the others.
void creditoSofisaSicoob(Montador& m, const Entrada& e, const QString& camara, const char* edit, const char* fixos) {
  // The group is enabled first and locked again for the fixed forms. On a saved row "03" writes
  // "700" and the other fixed codes "018".
  m.habilita(camara, true);
  saidaSeBanco(m, e, edit);
  if (NoGrupo(e.codigo, fixos)) {
    m.habilita(camara, false);
    if (!e.insercao)
      m.escreve("CODIGO_COMPENSACAO", e.codigo == QLatin1String("03") ? QStringLiteral("700") : QStringLiteral("018"));
  } else {
    // The column is cleared on saved rows as well as new ones, since this branch does not look at
    // insercao.
    m.limpa("CODIGO_COMPENSACAO");
  }
}

void HabilitaCamposSofisa(Montador& m, const Entrada& e) {
  const QString c = e.codigo;
  const QString pg = QStringLiteral("pgcSofisaTipoDocumentos");
  m.mostra(pg, false);
  m.escondeAbas(pg);
  m.mostra(QStringLiteral("pnlSofisaFavorecido"), true);
  // The credit list is wider than Sicoob's, and of its codes "03", "41", "43" and "44" lock the
  // clearing house. The tax branch below also takes "19" to "27", which on this page all get the
  // month caption.
  if (NoGrupo(c, "01, 03, 04, 05, 41, 43, 44, 50, 70")) {
    sozinhaComControle(m, pg, "tabSofisaContaCorrente");
    creditoSofisaSicoob(m, e, QStringLiteral("rgpSofisaCamaraCompensacao"), "edtSofisaBancoFornecedor",
                        "03, 41, 43, 44");
  } else if (NoGrupo(c, "30, 31")) {
    sozinhaComControle(m, pg, "tabSofisaTT");
    m.chama(kMontaGridCamposBoleto);
    saidaSeTexto(m, e, "edtSofisaBancoFornecedorTT");
  } else if (c == QLatin1String("11")) {
    sozinhaComControle(m, pg, "tabSofisaContasTributosComCodigoBarras");
    m.chama(kConfiguraLayoutContasTributos, QStringLiteral("RdGTipoLayoutTributosSofisa"));
  } else if (NoGrupo(c, "16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27")) {
    sozinhaComControle(m, pg, "tabSofisaTributo");
    tributoBanco(m, c,
                 {"lblSofisaTributoNumeroReferencia", "edtSofisaTributoNumeroReferencia",
                  "lblSofisaTributoCodPagamento",
                  "edtSofisaTributoCodPagamento", "btnSofisaTributoCodPagamento", "ettSofisaTributoCodPagamento"},
                 "pnlSofisaFavorecido", "LblExercicioSofisa", "edtExercicioSofisa");
  } else if (NoGrupo(c, "45, 47")) {
    sozinhaComControle(m, pg, "tabSofisaPIX");
    const bool chave = c == QLatin1String("45");
    // The key fields and the QR code field exclude each other: "45" enables the first two, "47"
    // the last.
    m.habilita({"ckb_Sofisa_tipo_chave_pix", "edt_Sofisa_chave_pix"}, chave);
    m.habilita(QStringLiteral("edt_sofisa_pix_qrcode"), !chave);
    m.escolhe(QStringLiteral("ckb_sofisa_tipo_do_pagamento"), QStringLiteral("01"));
  }
}

void HabilitaCamposSicoob(Montador& m, const Entrada& e) {
  const QString c = e.codigo;
  const QString pg = QStringLiteral("PgCSicoob");
  m.mostra(pg, false);
  m.escondeAbas(pg);
  m.mostra(QStringLiteral("PnlFavorecidoCPF_CNPJSicoob"), true);
  // "01" and "05" leave the clearing house open and clear its code; "03", "41" and "43" lock it.
  // This bank has no PIX branch, so "45" and "47" leave its control hidden.
  if (NoGrupo(c, "01, 03, 05, 41, 43")) {
    sozinhaComControle(m, pg, "TbSCreditoCCSicoob");
    creditoSofisaSicoob(m, e, QStringLiteral("cxDBRadioGroup28"), "DBEdit156", "03, 41, 43");
  } else if (NoGrupo(c, "30, 31")) {
    sozinhaComControle(m, pg, "TbSDupBancariaSicoob");
    m.chama(kMontaGridCamposBoleto);
    saidaSeTexto(m, e, "DBEdtCodBancoFornSicoob");
  } else if (c == QLatin1String("11")) {
    sozinhaComControle(m, pg, "TbSContasTributosComCodigoBarrasSicoob");
    m.chama(kConfiguraLayoutContasTributos, QStringLiteral("RdGTipoLayoutTributosSicoob"));
  } else if (NoGrupo(c, "16, 17, 18")) {
    sozinhaComControle(m, pg, "TbSTributoSicoob");
    tributoBanco(m, c,
                 {"Label310", "DBEdit189", "Label320", "Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob",
                  "DBText25"},
                 "PnlFavorecidoCPF_CNPJSicoob", "LblExercicioSicoob", "DBEditExercicioSicoob");
  }
}

// Bradesco by its file layout.
void passoBradesco(Montador& m, const Entrada& e) {
  // The match is exact: any other layout text, an empty one included, takes the second path.
  // ControlesDoBanco makes the same test, and the two must agree for the payee controls to belong
  // to the page shown.
  if (e.leiaute_pagfor == modalidade_regras::kLeiauteCnab240)
    passoBradescoCnab240(m, e);
  else
    passoBradescoPagfor(m, e);
}

}  // namespace

// Scans the whole list and keeps the last match, so the result is the state after all steps. A
// negative item accepts a step on any item. An invalid QVariant means no step touched the target,
// which differs from a step that recorded false.
QVariant Leiaute::Final(Ajuste ajuste, const QString& alvo, int item) const {
  QVariant v;
  for (const Passo& p : passos)
    if (p.ajuste == ajuste && p.alvo == alvo && (item < 0 || p.item == item)) v = p.valor;
  return v;
}

// Writes come out in the order recorded, repeats included. They must be applied in that order,
// because a column may be cleared first and filled later.
std::vector<Escrita> Leiaute::Escritas() const {
  std::vector<Escrita> e;
  for (const Passo& p : passos)
    if (p.ajuste == Ajuste::Escreve) e.push_back({p.alvo, p.valor});
  return e;
}

// A call with an argument becomes "name:argument", for example "LimpaCampos:41"; one without gives
// the name alone. Repeated calls are all kept.
QStringList Leiaute::Chamadas() const {
  QStringList c;
  for (const Passo& p : passos)
    if (p.ajuste == Ajuste::Chama) c << (p.valor.isValid() ? p.alvo + QLatin1Char(':') + p.valor.toString() : p.alvo);
  return c;
}

// Each control is listed once, at the place of its first step. Writes and calls are left out
// because their targets are columns and routines.
QStringList Leiaute::Controles() const {
  QStringList c;
  for (const Passo& p : passos)
    if (p.ajuste != Ajuste::Escreve && p.ajuste != Ajuste::Chama && !c.contains(p.alvo)) c << p.alvo;
  return c;
}

Leiaute ConfiguraTela(const Entrada& e) {
  Leiaute l;
  Montador m(l);
  // These two steps set the starting state for all banks and must precede the bank's own: Bradesco
  // may show TabPix again and Santander the observation panel. For a bank missing from the table
  // below they are the whole layout.
  m.aba(QStringLiteral("TabPix"), false);
  m.mostra(QStringLiteral("pnlObservacao"), false);
  // One bank step, by the row's bank; the banks whose forms come from the database then ask
  // for their clearing rule. HSBC and the banks without a page have none.
  struct PassoBanco {
    int banco;
    void (*passo)(Montador&, const Entrada&);
    bool limpa;
  };
  static const PassoBanco passos[] = {
      {1, passoBrasil, false},    {33, passoSantander, false},        {237, passoBradesco, false},
      {341, passoItau, false},    {356, passoReal, false},            {409, passoUnibanco, false},
      {745, passoCitibank, false}, {41, HabilitaCamposBanrisul, true}, {422, HabilitaCamposSafra, true},
      {637, HabilitaCamposSofisa, true}, {756, HabilitaCamposSicoob, true},
  };
  // The bank codes are distinct, so at most one entry matches even though the loop runs to the
  // end. LimpaCampos is recorded after the bank's steps, with the bank number as its argument.
  for (const PassoBanco& p : passos) {
    if (!mesmoBanco(e.banco, p.banco)) continue;
    p.passo(m, e);
    if (p.limpa) m.chama(kLimpaCampos, p.banco);
  }
  return l;
}

// ---- payee and payer defaults

ControlesFavorecido ControlesDoBanco(double banco, const QString& leiaute_pagfor) {
  struct Linha {
    int banco;
    const char* nome;
    const char* dados;
  };
  static const Linha linhas[] = {
      {1, "pnlFavorecidoBB", "pnlDadosFavorecidoBB"},
      {33, "pnlFavorecidoSantander", "pnlDadosFavorecidoSantander"},
      {41, "PnlBanrisulFavorecido", "PnlBanrisulFavorecido"},
      {341, "pnlFavorecidoItau", "pnlDadosFavorecidoItau"},
      {356, "pnlFavorecidoReal", "pnlDadosFavorecidoReal"},
      {399, "tab:TabHSBC", "tab:TabHSBC"},
      {409, "pnlFavorecidoUnb", "pnlDadosFavorecidoUnb"},
      {422, "PnlSafraFavorecido", "PnlSafraFavorecido"},
      {637, "pnlSofisaFavorecido", "pnlSofisaFavorecido"},
      {745, "pnlFavorecidoCtb", "pnlDadosFavorecidoCtb"},
      {756, "PnlFavorecidoCPF_CNPJSicoob", "PnlFavorecidoCPF_CNPJSicoob"},
  };
  // Bradesco is handled before the table because its controls depend on the file layout as well as
  // the bank. The "tab:" prefix distinguishes the name of a tab page from that of a panel.
  if (mesmoBanco(banco, 237))
    return leiaute_pagfor == modalidade_regras::kLeiauteCnab240
               ? ControlesFavorecido{QStringLiteral("pnlDadosFavorecidoBradesco"),
                                     QStringLiteral("pnlDadosFavorecidoBradesco")}
               : ControlesFavorecido{QStringLiteral("tab:TabBradesco"), QStringLiteral("tab:TabBradesco")};
  for (const Linha& l : linhas)
    if (mesmoBanco(banco, l.banco)) return {QString::fromLatin1(l.nome), QString::fromLatin1(l.dados)};
  // A bank without an entry yields empty names, so callers need to expect them.
  return {};
}

// Every bank page with a payee block defaults it on a new row: the Itaú, Banrisul, Safra and
// Sofisa blocks count as the others do.
const QStringList& ControlesRegraNome() {
  // The list is built on the first call and kept for the rest of the program, so the returned
  // reference stays valid.
  static const QStringList c = {"pnlFavorecidoBradesco",  "pnlFavorecidoBB",       "pnlFavorecidoReal",
                                "pnlFavorecidoSantander", "pnlFavorecidoUnb",      "pnlFavorecidoCtb",
                                "PnlFavorecidoSicoob",    "tab:TabBradesco",       "tab:TabBradescoCNAB240",
                                "tab:TabHSBC",            "pnlFavorecidoItau",     "PnlBanrisulFavorecido",
                                "PnlSafraFavorecido",     "pnlSofisaFavorecido"};
  return c;
}

const QStringList& ControlesRegraDocumento() {
  // Kept apart from the name list because several pages, Banco do Brasil and Itaú among them, have
  // the document on the data panel. Banrisul, Safra and Sofisa have one panel for both, which is
  // therefore in both lists.
  static const QStringList c = {"tab:TabHSBC",            "tab:TabBradesco",        "pnlDadosFavorecidoBB",
                                "pnlDadosFavorecidoReal", "pnlDadosFavorecidoUnb",  "pnlDadosFavorecidoCtb",
                                "pnlFavorecidoSantander", "pnlFavorecidoBradesco",  "PnlFavorecidoSicoob",
                                "pnlDadosFavorecidoItau", "PnlBanrisulFavorecido",  "PnlSafraFavorecido",
                                "pnlSofisaFavorecido"};
  return c;
}

std::vector<Escrita> RegrasFavorecido(const Favorecido& f) {
  std::vector<Escrita> escritas;
  // The rules work on a copy of the row. Each write goes both to the result and to this copy, so a
  // later rule sees what an earlier one filled in while the caller's row stays unchanged.
  QVariantMap linha = f.linha;
  auto escreve = [&](const char* coluna, const QVariant& v) {
    escritas.push_back({QString::fromLatin1(coluna), v});
    linha[QString::fromLatin1(coluna)] = v;
  };
  // A column missing from the map reads as an invalid value, which vazio treats like an empty one.
  auto de = [&](const char* c) { return linha.value(QString::fromLatin1(c)); };
  auto titulo = [&](const char* c) { return f.titulo.value(QString::fromLatin1(c)); };
  // Turns a null into an empty text, so the writes that pass through it store text instead of
  // null.
  auto texto = [](const QVariant& v) { return vazio(v) ? QString() : v.toString(); };

  // A title with a payee of its own gets it from rule 5: the supplier's name and document of
  // rules 1 and 3 would be overwritten there, after the Itaú drawer had copied them.
  const QVariant codigoFavorecido = titulo("CODIGO_FAVORECIDO");
  // Empty, "0" and text that is not a number all mean no payee of its own. This flag makes the
  // supplier rules 1 and 3 and the payee rule 5 exclude each other.
  const bool favorecidoProprio = !vazio(codigoFavorecido) && codigoFavorecido.toDouble() != 0;
  // 1. A new row's payee name is the supplier's.
  if (f.insercao && !favorecidoProprio && vazio(de("RAZAO_SOCIAL_FAVORECIDO")) && f.regraNome)
    escreve("RAZAO_SOCIAL_FAVORECIDO", texto(titulo("RAZAO_SOCIAL_FORNECEDOR")));
  // 2. Itaú: the drawer named after the payee, the payer after the local company.
  if (f.itauVisivel) {
    // Runs on saved rows too, but fills empty columns alone. It must follow rule 1: on a new row
    // that has just received the supplier's name as payee, the same name is copied to the drawer.
    if (vazio(de("RAZAO_SOCIAL_SACADOR"))) escreve("RAZAO_SOCIAL_SACADOR", de("RAZAO_SOCIAL_FAVORECIDO"));
    // The payer's name decides for all three columns: if it is filled, type and document are left
    // as they are, and if it is empty, all three are written. Without company data nothing is
    // written.
    if (!f.empresa.isEmpty() && vazio(de("RAZAO_SOCIAL_PAGADOR"))) {
      escreve("RAZAO_SOCIAL_PAGADOR", f.empresa.value(QStringLiteral("RAZAO_SOCIAL")));
      escreve("TIPO_PESSOA_PAGADOR", f.empresa.value(QStringLiteral("TIPO_PESSOA")));
      escreve("CNPJ_CPF_PAGADOR", f.empresa.value(QStringLiteral("CGC")));
    }
  }
  // 3. A new row's payee document is the supplier's.
  if (f.insercao && !favorecidoProprio && vazio(de("CNPJ_CPF_FAVORECIDO")) && f.regraDocumento) {
    // The person type is written along with the document, replacing any type the row had, so that
    // the two describe the same party.
    escreve("TIPO_PESSOA_FAVORECIDO", texto(titulo("TIPO_PESSOA_FORNECEDOR")));
    escreve("CNPJ_CPF_FAVORECIDO", texto(titulo("CGC_FORNECEDOR")));
  }
  // 4. Itaú: the drawer's document is the payee's.
  if (f.itauVisivel && vazio(de("CNPJ_CPF_SACADOR"))) {
    // Reads the copy, so on a new row it picks up the type and document rule 3 has just written.
    // Placed before rule 3, it would copy empty values.
    escreve("TIPO_PESSOA_SACADOR", de("TIPO_PESSOA_FAVORECIDO"));
    escreve("CNPJ_CPF_SACADOR", de("CNPJ_CPF_FAVORECIDO"));
  }
  // 5. A title with a payee of its own: the payee's account, document and person type.
  if (f.insercao && favorecidoProprio) {
    // The type registered with the payee's account comes first, and the supplier's type is used
    // when that one is empty. The other columns of this rule have no such fallback.
    const QString tipoConta = texto(titulo("TIPO_PESSOA_FAVORECIDO_CCE"));
    escreve("TIPO_PESSOA_FAVORECIDO", tipoConta.isEmpty() ? texto(titulo("TIPO_PESSOA_FORNECEDOR")) : tipoConta);
    escreve("CNPJ_CPF_FAVORECIDO", texto(titulo("CGC_FAVORECIDO")));
    // The bank, branch and account values are passed on as read, without texto, so a null in the
    // title remains a null in the write. Unlike rules 1 and 3, this rule replaces what the row
    // already has.
    escreve("CODIGO_BANCO_FORNECEDOR", titulo("CODIGO_BANCO_FAVORECIDO_CCE"));
    escreve("CODIGO_AGENCIA_FORNECEDOR", titulo("AGENCIA_FAVORECIDO_CCE"));
    escreve("CONTA_CORRENTE_FORNECEDOR", titulo("CONTA_FAVORECIDO_CCE"));
    escreve("DIGITO_AGENCIA_FORNECEDOR", titulo("DIGITO_AGENCIA_CCE"));
    escreve("DIGITO_CONTA_FORNECEDOR", titulo("DIGITO_CONTA_FAVORECIDO_CCE"));
    escreve("RAZAO_SOCIAL_FAVORECIDO", titulo("RAZAO_FAVORECIDO"));
  }
  // 6 and 7. What the bank's page does not show, a new row does not carry.
  if (f.insercao && !vazio(de("RAZAO_SOCIAL_FAVORECIDO")) && f.nomeOculto)
    escreve("RAZAO_SOCIAL_FAVORECIDO", QString());
  // The two blanking rules come last so that they also cover what rules 1, 3 and 5 wrote. The
  // earlier write remains in the list with the empty one after it, so the list has to be applied
  // from start to end.
  if (f.insercao && !vazio(de("CNPJ_CPF_FAVORECIDO")) && f.dadosOculto) {
    escreve("TIPO_PESSOA_FAVORECIDO", QString());
    escreve("CNPJ_CPF_FAVORECIDO", QString());
  }
  return escritas;
}

}  // namespace modalidade_leiaute
