/*
 * Lays out the carcass weighing list of a slaughter lot as fixed-column text, for the printer or a
 * text file. A Variante holds what differs between the lists, a Fontes holds the printer, the open
 * queries and the range of weighings, and Composicao walks the page from heading to summary with
 * one shared line counter. The carcass pass comes before the totals because it settles the first
 * and last weighing ids, which are then bound to each total query. Documento wraps a composition
 * in the printer's open and close, while ImprimeDaJanela takes its sources from the purchase-order
 * detail window and hands the range back to it.
 */
#include "module/purchase_order_dialogs/U_RomaneioPesagem.h"

#include <QDate>
#include <QTime>
#include <initializer_list>

#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/textprint/TextPrinter.h"

using korva::db::Field;
using korva::db::Query;

namespace romaneio {

Variante VariantePadrao() { return {}; }

Variante VarianteK() {
  Variante v;
  v.cabecalho = Variante::Cabecalho::SemDestino;
  // The typification code can start at 69 because the sequence number, printed at column 71, is
  // switched off on the next line; with both on, a code longer than two characters would run into
  // it.
  v.colunaSigla = 69;
  v.colunaSequencia = false;
  // A lot without a start date or time leaves those fields blank, where the other lists fall back
  // to the slaughter date and to 00:00.
  v.dataSemSubstituicao = true;
  v.mascaraPeso = QStringLiteral("########0.00");
  v.mascaraQtdClassificacaoB = QStringLiteral("0000");
  return v;
}

Variante VarianteL() {
  Variante v;
  v.cabecalho = Variante::Cabecalho::ComDestino;
  // Switches off the configured sub-layout altogether: subLayout() then answers empty, so the
  // carcass lines, the price table and the 74-column rules no longer depend on the setting.
  v.listaL = true;
  v.mascaraPeso = QStringLiteral("########0.00");
  return v;
}

// K's columns and masks with L's header and whole counts.
Variante VarianteEmail() {
  // Starts from K and overrides, so a later change to K's columns or masks reaches the e-mail list
  // as well.
  Variante v = VarianteK();
  v.cabecalho = Variante::Cabecalho::ComDestino;
  v.dataSemSubstituicao = false;
  v.quantidadesInteiras = true;
  return v;
}

QString Formata(const QString& mascara, double valor) { return Field::formatFloat(mascara, valor); }
QString Texto(const Query& q, const char* campo) { return q.FieldByName(QString::fromUtf8(campo)).AsString(); }
double Numero(const Query& q, const char* campo) { return q.FieldByName(QString::fromUtf8(campo)).AsFloat(); }
QString Data(const Query& q, const char* campo) {
  const Field& f = q.FieldByName(QString::fromUtf8(campo));
  // A null date gives an empty text, so the cell prints blank.
  return f.IsNull() ? QString() : f.AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}
void AbreDoLote(Query& q, const QString& sql, double idLoteAbate) {
  // Closed first, since the text and the parameter of the statement are replaced before it runs
  // again. The statement must name its lot parameter ID_LOTE_ABATE.
  q.Close();
  q.SQL().SetText(sql);
  q.ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetAsFloat(idLoteAbate);
  q.Open();
}

QString NomeEmpresaRomaneio(const QVariant& codigoEmpresa) {
  Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(QStringLiteral("SELECT SUBSTR(RAZAO_SOCIAL, 1, 30) RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA "
                                 "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
  q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(codigoEmpresa);
  q.Open();
  // A code that matches no company gives an empty name, and the list is still printed with a blank
  // company line. The SUBSTR keeps the name to 30 characters.
  return q.IsEmpty() ? QString() : q.FieldAt(0).AsString();
}

namespace {

// For figures whose format no variant changes, such as averages and prices; weights that may
// differ go through mascaraPeso instead.
const QString kMascaraValor = QStringLiteral("########0.00");

QString fmt(const QString& mascara, double v) { return Formata(mascara, v); }
QString texto(const Query& q, const char* campo) { return Texto(q, campo); }
double numero(const Query& q, const char* campo) { return Numero(q, campo); }

// Binds the parameters the query has.
void liga(Query& q, const char* nome, const QVariant& valor) {
  // A name the statement lacks is skipped without an error, which lets abre offer the same four
  // values to queries that use only some of them. A misspelt name is therefore silent too.
  if (korva::db::Param* p = q.FindParam(QString::fromLatin1(nome))) p->SetValue(valor);
}

// A table's column title: text left-aligned and cut, numbers right-aligned.
struct Titulo {
  // Read as Latin-1 by tabela, so keep titles in plain ASCII: an accented letter stored as UTF-8
  // would come out as two characters and shift the columns after it.
  const char* texto;
  // Width in characters. The widths before a column add up to its start, which the row's celula
  // calls must repeat: 15 and 8 put the third column at 1 + 15 + 8 = 24.
  int largura;
  bool numerico;
};

// Composes one list, from the company line to the final summary. linha_ is the line being written,
// and most helpers leave it there for the caller to advance. The object keeps references to the
// variant and the sources, so both must outlive it, and the sources must already have a printer
// when it is built.
class Composicao {
public:
  Composicao(const Variante& v, Fontes& f) : v_(v), f_(f), p_(*f.impressora) {}

  void compoe() {
    // 1. Company line.
    linha_ = 1;
    contadorUnica_ = 0;
    if (v_.listaL || subLayout() == QLatin1String("LAYOUT_A")) {
      p_.Imp(1, 1, Centraliza(f_.empresa, 80));
      ++linha_;
    }
    cabecalho();
    // Must run before the carcasses and totals: it opens the carcass query if needed, sets the
    // range the totals are bound to and resets the two-per-line state.
    faixa();
    carcacas();
    // 5. The rule under the carcasses.
    if (metadeDireita_) ++linha_;
    quebra();
    regua(largura());
    quebra();
    // 6. Piece totals.
    const QString sub = subLayout();
    if (!v_.listaL && (sub == u"LAYOUT_B" || sub == u"LAYOUT_C" || sub == u"LAYOUT_D")) totaisPecas();
    // 7.
    ++linha_;
    quebra();
    ++linha_;
    p_.Imp(linha_, 1, Centraliza(QStringLiteral("TOTAL GERAL"), 80));
    ++linha_;
    quebra();
    // 8. Summaries.
    const QString resumo = subLayout();
    // Only LAYOUT_D has the combined table. Any other setting, and layout L with its empty
    // sub-layout, gets the species blocks.
    if (resumo == u"LAYOUT_D") tabelaCombinada();
    else porEspecie(resumo == u"LAYOUT_B");
    // 9.
    resumoGeral();
  }

private:
  // The sub-layout, read at each decision; layout L has none.
  QString subLayout() const {
    if (v_.listaL) return QString();
    return LeValorConfig(QStringLiteral("layout_pesagem_carcaca")).toString();
  }
  // The combined table of LAYOUT_D is 78 characters wide (15+15+12+10+6+10+10), so its rules need
  // 80; the other tables fit in 74.
  int largura() const { return subLayout() == u"LAYOUT_D" ? 80 : 74; }

  void quebra() {
    if (linha_ < 64) return;
    p_.Novapagina();
    p_.Imp(1, 1, QString());
    linha_ = 2;
  }
  void regua(int n) { p_.Imp(linha_, 1, RepeteCaractere(QLatin1Char('-'), n)); }
  QString quantidade(double v, const char* mascara) const {
    QString m = QString::fromLatin1(mascara);
    // Cuts the last two characters whatever they are, so each mask passed in must end in a point
    // and one decimal.
    if (v_.quantidadesInteiras) m.chop(2);  // "00000.0" -> "00000"
    return fmt(m, v);
  }

  void cabecalho() {
    Query& c = *f_.cabecalho;
    // Advances first and then prints, so linha_ stays on the line just written and direita can add
    // its right-hand field to it. Each direita must follow the linha it shares.
    auto linha = [this](const char* rotulo, const QString& valor) {
      ++linha_;
      p_.Imp(linha_, 1, QString::fromUtf8(rotulo));
      p_.Imp(linha_, 14, valor);
    };
    auto direita = [this](int coluna, const char* rotulo, const QString& valor) {
      p_.Imp(linha_, coluna, QString::fromUtf8(rotulo));
      p_.Imp(linha_, 70, valor);
    };
    const QString data = dataInicio(), hora = horaInicio();
    if (v_.cabecalho == Variante::Cabecalho::Padrao) {
      linha("PECUARISTA:", texto(c, "Pecuarista"));
      direita(65, "LOTE:", texto(c, "NUMERO_LOTE"));
      linha("PROPRIEDADE:", texto(c, "Propriedade Rural"));
      direita(60, "SEQUENCIA:", texto(c, "SEQUENCIA"));
      linha("CIDADE:", texto(c, "Cidade"));
      direita(65, "OC:", texto(c, "Ordem Compra"));
      linha("QUANTIDADE:", texto(c, "Cabeças"));
      direita(65, "UF:", texto(c, "UF"));
      linha("ESPECIE:", texto(c, "Espécie"));
      direita(65, "DATA:", data);
      linha("DESTINO:", texto(c, "DESCRICAO_DESTINO"));
      direita(65, "HORA:", hora);
    } else {
      linha("PECUARISTA:", texto(c, "Pecuarista"));
      direita(65, "LOTE:", texto(c, "NUMERO_LOTE"));
      linha("PROPRIEDADE:", texto(c, "Propriedade Rural"));
      direita(65, "OC:", texto(c, "Ordem Compra"));
      linha("CIDADE:", texto(c, "Cidade"));
      direita(65, "UF:", texto(c, "UF"));
      linha("QUANTIDADE:", texto(c, "Cabeças"));
      p_.Imp(linha_, 35, QStringLiteral("DATA:"));
      p_.Imp(linha_, 41, data);
      direita(65, "HORA:", hora);
      linha("ESPECIE:", texto(c, "Espécie"));
      if (v_.cabecalho == Variante::Cabecalho::ComDestino) linha("DESTINO:", texto(c, "DESCRICAO_DESTINO"));
    }
    const QString obs = texto(c, "OBSERVACOES");
    // The note takes up to two lines: the first 75 characters, then up to 150 more. A note of 100
    // characters prints 75 and 25; anything past 225 is left out.
    linha("OBS:", obs.left(75));
    if (obs.size() > 75) {
      ++linha_;
      p_.Imp(linha_, 14, obs.mid(75, 150));
    }
    ++linha_;
    regua(largura());
    // Leaves linha_ on the first free line under the rule, where the carcass pass starts.
    ++linha_;
  }

  QString dataInicio() const {
    const QString inicio = texto(*f_.cabecalho, "DATA_INICIO").trimmed();
    // The text is parsed and written again, so one that is not a valid dd/MM/yyyy date prints
    // blank rather than as typed. Only an empty start date falls back to the slaughter date.
    if (!inicio.isEmpty()) return QDate::fromString(inicio, QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("dd/MM/yyyy"));
    if (v_.dataSemSubstituicao) return QString();
    return Data(*f_.cabecalho, "DATA_ABATE");
  }
  QString horaInicio() const {
    const QString inicio = texto(*f_.cabecalho, "HORA_INICIO").trimmed();
    // As with the date, a text that is not a valid HH:mm time prints blank; 00:00 stands in only
    // for an empty one.
    if (!inicio.isEmpty()) return QTime::fromString(inicio, QStringLiteral("HH:mm")).toString(QStringLiteral("HH:mm"));
    return v_.dataSemSubstituicao ? QString() : QStringLiteral("00:00");
  }

  // 3. The range of weighings the totals count.
  void faixa() {
    Query& q = *f_.carcacas;
    if (!q.Active()) q.Open();
    // Zero means the caller set no upper end, so the last row supplies it; a value already set is
    // kept. The lower end is taken from the first row whenever there is one. The totals use
    // BETWEEN on these ids, so the carcass query must deliver the lowest id first and, when the
    // end is taken from it, the highest last.
    if (f_.ultima == 0 && !q.IsEmpty()) {
      q.Last();
      f_.ultima = numero(q, "ID_CARCACA_PESAGEM");
    }
    q.First();
    if (!q.IsEmpty()) f_.primeira = numero(q, "ID_CARCACA_PESAGEM");
    metadeDireita_ = false;
    deslocamento_ = 0;
  }

  QString sigla(const QVariant& tipificacao) {
    // Runs one query for each carcass printed. An unknown typification and the code "N" both leave
    // the column blank.
    Query q(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral("SELECT SIGLA FROM KORVA_PEC.TIPIFICACAO_GADO WHERE ID_TIPIFICACAO_GADO = :ID"));
    q.ParamByName(QStringLiteral("ID")).SetValue(tipificacao);
    q.Open();
    if (q.IsEmpty()) return QString();
    const QString s = q.FieldAt(0).AsString();
    return s == u"N" ? QString() : s;
  }

  // 4. One line per carcass (two per line in "LAYOUT_A").
  void carcacas() {
    Query& q = *f_.carcacas;
    // Layout L prints its column titles once, above the first carcass; the other forms go straight
    // to the rows.
    if (v_.listaL) {
      p_.Imp(linha_, 1, QStringLiteral("Seq."));
      p_.Imp(linha_, 7, QStringLiteral("Especie"));
      p_.Imp(linha_, 20, QStringLiteral("Banda A"));
      p_.Imp(linha_, 29, QStringLiteral("Peso A"));
      p_.Imp(linha_, 38, QStringLiteral("Banda B"));
      p_.Imp(linha_, 46, QStringLiteral("Peso B"));
      p_.Imp(linha_, 53, QStringLiteral("="));
      p_.Imp(linha_, 56, QStringLiteral("Total(KG)"));
      p_.Imp(linha_, 68, QStringLiteral("Peso @"));
      ++linha_;
      regua(74);
      ++linha_;
    }
    for (q.First(); !q.Eof(); q.Next()) {
      // Checked before each carcass, yet a pair in LAYOUT_A is never split: the right half uses
      // the line that has already passed the check for the left half.
      quebra();
      const bool unica = texto(q, "PESAGEM_UNICA") == u"U";
      // Raised before printing, so the first single weighing is number 1. Only rows marked "U"
      // count: in the order U, normal, U the single ones print as 0001 and 0002.
      if (unica) ++contadorUnica_;
      if (v_.listaL) carcacaL(q, unica);
      else if (subLayout() == u"LAYOUT_A") carcacaDuas(q, unica);
      else carcacaUma(q, unica);
    }
  }

  void carcacaDuas(const Query& q, bool unica) {
    // Shift of the whole carcass: 0 for the left half and 39 for the right, which puts its number
    // at column 40, its total at 66 and its typification code at 76.
    const int c = deslocamento_;
    const QString especie = texto(q, "Espécie");
    p_.Imp(linha_, c + 1, fmt(QStringLiteral("0000"), unica ? contadorUnica_ : numero(q, "Número Carcaça1")));
    p_.Imp(linha_, c + 6, fmt(QStringLiteral("000.00"), numero(q, "Peso")));
    if (!unica) {
      p_.Imp(linha_, c + 13, fmt(QStringLiteral("0000"), numero(q, "Número Carcaça2")));
      p_.Imp(linha_, c + 18, fmt(QStringLiteral("000.00"), numero(q, "Peso2")));
    }
    p_.Imp(linha_, c + 25, QStringLiteral("="));
    p_.Imp(linha_, c + 27, fmt(QStringLiteral("000.00"), numero(q, "Total")));
    p_.Imp(linha_, c + 34, especie.left(2));
    p_.Imp(linha_, c + 37, sigla(q.FieldByName(QStringLiteral("ID_TIPIFICACAO_GADO")).AsVariant()));
    // The line advances only after the right half. With an odd number of carcasses metadeDireita_
    // stays true, and compoe uses that to step below the half-filled line before drawing the rule.
    if (!metadeDireita_) {
      metadeDireita_ = true;
      deslocamento_ = 39;
    } else {
      metadeDireita_ = false;
      deslocamento_ = 0;
      ++linha_;
    }
  }

  void carcacaUma(const Query& q, bool unica) {
    // A single weighing has no piece number of its own here and prints the running count; its
    // second number and weight are left blank, but the total still appears in its usual column.
    p_.Imp(linha_, 1, fmt(QStringLiteral("0000"), unica ? contadorUnica_ : numero(q, "Número Carcaça1")));
    p_.Imp(linha_, 9, fmt(QStringLiteral("000.00"), numero(q, "Peso")));
    if (!unica) {
      p_.Imp(linha_, 32, fmt(QStringLiteral("0000"), numero(q, "Número Carcaça2")));
      p_.Imp(linha_, 40, fmt(QStringLiteral("000.00"), numero(q, "Peso2")));
    }
    p_.Imp(linha_, 47, QStringLiteral("="));
    p_.Imp(linha_, 49, fmt(QStringLiteral("000.00"), numero(q, "Total")));
    p_.Imp(linha_, 58, texto(q, "Espécie").left(10));
    p_.Imp(linha_, v_.colunaSigla, sigla(q.FieldByName(QStringLiteral("ID_TIPIFICACAO_GADO")).AsVariant()).left(10));
    if (v_.colunaSequencia) p_.Imp(linha_, 71, fmt(QStringLiteral("0000"), numero(q, "SEQUENCIA_ABATE_REGISTRO")));
    // This form fills a whole line, so the two-per-line state is cleared; otherwise compoe would
    // add an extra line before the rule.
    metadeDireita_ = false;
    deslocamento_ = 0;
    ++linha_;
  }

  void carcacaL(const Query& q, bool unica) {
    // A single weighing shows only its running number and weight on the left, without item or
    // species. The totals after the equals sign are common to both kinds.
    if (unica) {
      p_.Imp(linha_, 1, fmt(QStringLiteral("0000"), contadorUnica_));
      p_.Imp(linha_, 6, fmt(QStringLiteral("000.00"), numero(q, "Peso")));
    } else {
      p_.Imp(linha_, 1, AlinhaEsquerda(fmt(QStringLiteral("0"), numero(q, "Item")), 5));
      p_.Imp(linha_, 7, texto(q, "Espécie").left(10));
      p_.Imp(linha_, 20, fmt(QStringLiteral("0000"), numero(q, "Número Carcaça1")));
      p_.Imp(linha_, 29, fmt(QStringLiteral("000.00"), numero(q, "Peso")));
      p_.Imp(linha_, 38, fmt(QStringLiteral("0000"), numero(q, "Número Carcaça2")));
      p_.Imp(linha_, 46, fmt(QStringLiteral("000.00"), numero(q, "Peso2")));
    }
    p_.Imp(linha_, 53, QStringLiteral("="));
    p_.Imp(linha_, 56, fmt(QStringLiteral("000.00"), numero(q, "Total")));
    p_.Imp(linha_, 68, fmt(QStringLiteral("00.00"), numero(q, "Peso@")) + QStringLiteral(" @"));
    ++linha_;
  }

  // Reopens a total query for the lot, a species (0: all) and the range.
  void abre(Query& q, double especie) {
    // The new values take effect only when the query is opened again. The lot comes from the
    // heading query, which must be open and on its row, and the range must already be set by
    // faixa.
    q.Close();
    const QVariant lote = f_.cabecalho->FieldByName(QStringLiteral("Lote")).AsVariant();
    liga(q, "LOTE_ABATE", lote);
    liga(q, "ID_ESPECIE_GADO", especie);
    liga(q, "PRIMEIRA_CABECA", f_.primeira);
    liga(q, "ULTIMA_CABECA", f_.ultima);
    q.Open();
  }

  // 6.
  void totaisPecas() {
    ++linha_;
    Query& t = *f_.totalizacao;
    abre(t, 0);
    // Each head counts as two pieces, so 21 head print as 42. The line is not advanced here;
    // compoe does that next.
    p_.Imp(linha_, 1, QStringLiteral("Total Pecas: ") + quantidade(2 * numero(t, "QTDE_CABECAS_ITENS"), "00000.0"));
    p_.Imp(linha_, 20, AlinhaDireita(fmt(kMascaraValor, numero(t, "TOTAL_FINAL_ITENS")), 15) + QStringLiteral("  Kg"));
    p_.Imp(linha_, 42, QStringLiteral("Media Arroba: ") + AlinhaDireita(fmt(kMascaraValor, numero(t, "MEDIA_ARROBA_ITEM")), 8));
  }

  // The quantity line of a species block and of the RESUMO.
  void linhaQuantidade(const QString& mascaraTotal) {
    // Prints whatever totalizacao was last opened for: one species inside porEspecie, the whole
    // range in resumoGeral. Open it with abre first, and advance the line afterwards.
    const Query& t = *f_.totalizacao;
    p_.Imp(linha_, 1, QStringLiteral("QUANT. DE ANIMAIS:"));
    p_.Imp(linha_, 20, AlinhaDireita(quantidade(numero(t, "Qtde Cabeças"), "00000.0"), 7));
    p_.Imp(linha_, 29, QStringLiteral("TOTAL:"));
    p_.Imp(linha_, 35, AlinhaDireita(fmt(mascaraTotal, numero(t, "Total Final")), 10));
    p_.Imp(linha_, 47, QStringLiteral("Kg"));
    p_.Imp(linha_, 51, QStringLiteral("MEDIA:"));
    p_.Imp(linha_, 57, AlinhaDireita(fmt(kMascaraValor, numero(t, "Média")), 10));
    p_.Imp(linha_, 69, QStringLiteral("Kg"));
  }

  // A table: its heading and rule (always, or only when it has rows), then one line per row.
  template <class Linha>
  void tabela(Query& q, std::initializer_list<Titulo> titulos, bool tituloSempre, Linha linha) {
    // With tituloSempre false an empty result prints nothing at all; with true its title and rule
    // still appear.
    if (tituloSempre || !q.IsEmpty()) {
      QString cabeca;
      for (const Titulo& t : titulos)
        cabeca += t.numerico ? AlinhaDireita(QString::fromLatin1(t.texto), t.largura)
                             : AlinhaEsquerdaCorta(QString::fromLatin1(t.texto), t.largura);
      p_.Imp(linha_, 1, cabeca);
      ++linha_;
      quebra();
      regua(74);
      ++linha_;
      quebra();
    }
    for (q.First(); !q.Eof(); q.Next()) {
      // The callback prints the cells on the current line and must not advance it, as the loop
      // does so and checks the page after each row.
      linha(q);
      ++linha_;
      quebra();
    }
  }
  void entreTabelas() {
    ++linha_;
    quebra();
  }
  // Right-aligned from coluna over largura characters, so celula(16, v, 8) ends at column 23,
  // under the last letter of its title.
  void celula(int coluna, const QString& valor, int largura) { p_.Imp(linha_, coluna, AlinhaDireita(valor, largura)); }
  void descricao(const Query& q, const char* campo, int largura, int coluna = 1) {
    p_.Imp(linha_, coluna, AlinhaEsquerdaCorta(texto(q, campo), largura));
  }

  // 8a and 8c (and layout L): the species blocks with their tables.
  void porEspecie(bool layoutB) {
    Query& especies = *f_.especies;
    // This query drives the loop below, so nothing inside may reopen it; the totals and tables of
    // each species need query objects of their own.
    abre(especies, 0);
    const QString qtd = v_.quantidadesInteiras ? QStringLiteral("0000") : QStringLiteral("0000.0");
    for (especies.First(); !especies.Eof(); especies.Next()) {
      const double especie = numero(especies, "ID_ESPECIE_GADO");
      abre(*f_.totalizacao, especie);
      linha_ += 2;
      quebra();
      p_.Imp(linha_, 1, texto(especies, "DESCRICAO"));
      quebra();
      ++linha_;
      regua(74);
      ++linha_;
      quebra();
      // Layout B keeps two decimals whatever the variant's weight mask, to match the weights in
      // its tables.
      linhaQuantidade(layoutB ? kMascaraValor : v_.mascaraPeso);
      if (v_.listaL) {
        const Query& t = *f_.totalizacao;
        ++linha_;
        p_.Imp(linha_, 29, QStringLiteral("TOTAL@:"));
        p_.Imp(linha_, 35, AlinhaDireita(fmt(kMascaraValor, numero(t, "TOTAL@")), 10));
        p_.Imp(linha_, 47, QStringLiteral("@"));
        p_.Imp(linha_, 51, QStringLiteral("MÉDIA POR CAB.:"));
        p_.Imp(linha_, 63, AlinhaDireita(fmt(kMascaraValor, numero(t, "Média Arroba")) + QStringLiteral("@"), 10));
      }
      linha_ += 2;
      quebra();

      // Layout B has wider columns and only the classification and typification tables. The
      // continue skips the narrower tables and the quality table below.
      if (layoutB) {
        abre(*f_.classificacao, especie);
        tabela(*f_.classificacao, {{"CLASSIFICACAO", 15, false}, {"QTD.", 12, true}, {"PESO", 18, true}, {"MEDIA", 21, true}},
               false, [&](const Query& r) {
                 descricao(r, "DESCRICAO", 15);
                 // The count here has its own mask in the variant, so quantidadesInteiras does not
                 // affect it, unlike the typification table that follows.
                 celula(16, fmt(v_.mascaraQtdClassificacaoB, numero(r, "Quantidade")), 12);
                 celula(28, fmt(kMascaraValor, numero(r, "Peso")), 18);
                 celula(46, fmt(kMascaraValor, numero(r, "Média")), 21);
               });
        entreTabelas();
        abre(*f_.tipificacao, especie);
        tabela(*f_.tipificacao, {{"TIPIFICACAO", 15, false}, {"QTD.", 12, true}, {"PESO", 18, true}}, true,
               [&](const Query& r) {
                 descricao(r, "DESCRICAO", 15);
                 celula(16, fmt(qtd, numero(r, "Quantidade")), 12);
                 celula(28, fmt(kMascaraValor, numero(r, "Peso")), 18);
               });
        continue;
      }

      if (v_.listaL) classificacaoComPreco(especie);
      else {
        abre(*f_.classificacao, especie);
        tabela(*f_.classificacao, {{"CLASSIFICACAO", 15, false}, {"QTD.", 8, true}, {"PESO", 15, true}, {"MEDIA", 15, true}},
               false, [&](const Query& r) {
                 descricao(r, "DESCRICAO", 15);
                 celula(16, fmt(qtd, numero(r, "Quantidade")), 8);
                 celula(24, fmt(v_.mascaraPeso, numero(r, "Peso")), 15);
                 celula(39, fmt(kMascaraValor, numero(r, "Média")), 15);
               });
      }
      entreTabelas();
      abre(*f_.tipificacao, especie);
      tabela(*f_.tipificacao, {{"TIPIFICACAO", 15, false}, {"QTD.", 8, true}, {"PESO", 15, true}}, true,
             [&](const Query& r) {
               descricao(r, "DESCRICAO", 15);
               celula(16, fmt(qtd, numero(r, "Quantidade")), 8);
               celula(24, fmt(v_.mascaraPeso, numero(r, "Peso")), 15);
             });
      entreTabelas();
      // Reopened for each species like the tables before it; without this the rows of the previous
      // species would be printed again.
      abre(*f_.qualidade, especie);
      tabela(*f_.qualidade, {{"QUALIDADE", 15, false}, {"QTD.", 8, true}, {"PESO", 15, true}, {"MEDIA", 15, true}}, true,
             [&](const Query& r) {
               descricao(r, "DESCRICAO", 15);
               celula(16, fmt(qtd, numero(r, "Quantidade")), 8);
               celula(24, fmt(v_.mascaraPeso, numero(r, "Peso")), 15);
               celula(39, fmt(kMascaraValor, numero(r, "Média")), 15);
             });
    }
  }

  // Layout L: the weight classes that have a price row of the lot (of the order's weight type, so a
  // class priced dead and live lists its weighings once), with their unit price.
  void classificacaoComPreco(double especie) {
    Query q(QStringLiteral("Data_Base"));
    // The inner join drops classes without a price row. DISTINCT merges repeated price rows, which
    // would otherwise multiply the weighings; a class with two different prices still gives one
    // line per price. The order's PESO_MORTO picks the price type: 1 takes 'M', anything else,
    // null included, takes 'V'. A missing second weight counts as zero. "Média@" is the average
    // divided by 15 and cut to three decimals: two weighings totalling 500 average 250 and give
    // 16.666.
    q.SQL().SetText(QStringLiteral(
        "SELECT /*PRG# 3362*/ C.DESCRICAO, COUNT(1) \"Quantidade\", SUM(CP.PESO1 + NVL(CP.PESO2, 0)) \"Peso\",\n"
        "       ROUND(SUM(CP.PESO1 + NVL(CP.PESO2, 0)) / COUNT(1), 2) \"Média\",\n"
        "       TRUNC(SUM(CP.PESO1 + NVL(CP.PESO2, 0)) / COUNT(1) / 15, 3) \"Média@\", P.VALOR_UNITARIO \"Valor@\"\n"
        "  FROM KORVA_PEC.CARCACA_PESAGEM CP\n"
        "  JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = CP.ID_CLASSIFICACAO_PESAGEM\n"
        "  JOIN (SELECT DISTINCT PR.ID_CLASSIFICACAO_PESAGEM, PR.ID_ESPECIE_GADO, PR.VALOR_UNITARIO\n"
        "          FROM KORVA_PEC.LOTE_ABATE_PRECO PR\n"
        "          JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = PR.ID_LOTE_ABATE\n"
        "          JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
        "         WHERE PR.ID_LOTE_ABATE = :LOTE_ABATE\n"
        "           AND PR.TIPO_PESO = DECODE(NVL(O.PESO_MORTO, 0), 1, 'M', 'V')) P\n"
        "    ON P.ID_CLASSIFICACAO_PESAGEM = CP.ID_CLASSIFICACAO_PESAGEM AND P.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO\n"
        " WHERE CP.ID_LOTE_ABATE = :LOTE_ABATE\n"
        "   AND NVL(:ID_ESPECIE_GADO, 0) IN (0, CP.ID_ESPECIE_GADO)\n"
        "   AND CP.ID_CARCACA_PESAGEM BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA\n"
        " GROUP BY C.DESCRICAO, P.VALOR_UNITARIO\n"
        " ORDER BY C.DESCRICAO"));
    // Binds the same lot, species and range as the other totals, so this table covers the same
    // carcasses as the quantity line above it.
    abre(q, especie);
    tabela(q,
           {{"CLASSIFICACAO", 15, false}, {"QTD.", 8, true}, {"PESO", 12, true}, {"MEDIA", 12, true}, {"MEDIA@", 12, true},
            {"VALOR@", 12, true}},
           false, [&](const Query& r) {
             descricao(r, "DESCRICAO", 15);
             celula(16, fmt(QStringLiteral("0000"), numero(r, "Quantidade")), 8);
             celula(24, fmt(kMascaraValor, numero(r, "Peso")), 12);
             celula(36, fmt(kMascaraValor, numero(r, "Média")), 12);
             celula(48, fmt(kMascaraValor, numero(r, "Média@")), 12);
             celula(60, fmt(kMascaraValor, numero(r, "Valor@")), 12);
           });
  }

  // 8b: one table of species, class, typification and quality.
  void tabelaCombinada() {
    ++linha_;
    // The widths fix the columns used in the rows below: 1, 16, 31, 43, 53, 59 and 69. Change a
    // width and each later column must move with it.
    QString cabeca = AlinhaEsquerdaCorta(QStringLiteral("ESPECIE"), 15) + AlinhaEsquerdaCorta(QStringLiteral("CLASSIFICACAO"), 15) +
                     AlinhaEsquerdaCorta(QStringLiteral("TIPIFICACAO"), 12) + AlinhaEsquerdaCorta(QStringLiteral("QUALIDADE"), 10) +
                     AlinhaDireita(QStringLiteral("QTD."), 6) + AlinhaDireita(QStringLiteral("PESO"), 10) +
                     AlinhaDireita(QStringLiteral("MEDIA"), 10);
    p_.Imp(linha_, 1, cabeca);
    ++linha_;
    quebra();
    regua(80);
    ++linha_;
    quebra();
    Query& q = *f_.layoutD;
    // Species 0 takes them all in one pass, since the species is a column here and not a block.
    abre(q, 0);
    const QString qtd = v_.quantidadesInteiras ? QStringLiteral("0000") : QStringLiteral("0000.0");
    for (q.First(); !q.Eof(); q.Next()) {
      descricao(q, "Espécie", 15);
      descricao(q, "Classificação", 15, 16);
      descricao(q, "Tipificação", 12, 31);
      descricao(q, "Qualidade", 10, 43);
      celula(53, fmt(qtd, numero(q, "Quantidade")), 6);
      celula(59, fmt(kMascaraValor, numero(q, "Peso")), 10);
      celula(69, fmt(kMascaraValor, numero(q, "Média")), 10);
      ++linha_;
      quebra();
    }
  }

  // 9. The whole lot, when some carcass of the range was weighed.
  void resumoGeral() {
    linha_ += 2;
    quebra();
    Query conta(QStringLiteral("Data_Base"));
    conta.SQL().SetText(QStringLiteral(
        "SELECT COUNT(DISTINCT ID_ESPECIE_GADO) QTDE FROM KORVA_PEC.CARCACA_PESAGEM\n"
        " WHERE ID_LOTE_ABATE = :LOTE_ABATE AND ID_CARCACA_PESAGEM BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA"));
    // The count has no species parameter, so the 0 is skipped by liga. COUNT returns a row even
    // when nothing matches, so QTDE can be read without testing for an empty result.
    abre(conta, 0);
    if (numero(conta, "QTDE") <= 0) return;
    // Needed because the species blocks leave this query on the last species; without it the
    // RESUMO would show that species' totals as those of the lot.
    abre(*f_.totalizacao, 0);
    p_.Imp(linha_, 1, QStringLiteral("RESUMO"));
    ++linha_;
    quebra();
    regua(largura());
    quebra();
    ++linha_;
    quebra();
    linhaQuantidade(v_.mascaraPeso);
  }

  const Variante& v_;
  Fontes& f_;
  korva::textprint::TextPrinter& p_;
  // The list's own state.
  int linha_ = 1;
  // Column shift of the next carcass in LAYOUT_A, changed together with metadeDireita_: 0 with
  // false, 39 with true.
  int deslocamento_ = 0;
  bool metadeDireita_ = false;
  int contadorUnica_ = 0;
};

}  // namespace

// Writes on the printer without opening or closing it. The range it settles stays in fontes, where
// the caller can read it afterwards.
void ComporRomaneio(const Variante& variante, Fontes& fontes) { Composicao(variante, fontes).compoe(); }

void Documento(korva::textprint::TextPrinter& impressora, int colunas, bool dozeCpp, bool imprime, const QString& arquivo,
               const std::function<void()>& compoe) {
  impressora.TamanhoQteLinhas = 66;
  impressora.TamanhoQteColunas = colunas;
  impressora.TamanhoQteLPP = korva::textprint::Seis;
  impressora.UsaGerenciadorImpr = true;
  // When false, the printer's default font size is left as it was.
  if (dozeCpp) impressora.FonteTamanhoPadrao = korva::textprint::S12cpp;
  impressora.Abrir();
  try {
    compoe();
    // Runs only once the whole list is composed, so a failure in compoe neither prints nor writes
    // a file. arquivo is used only when imprime is false.
    if (imprime) impressora.Setup();
    else impressora.gerarTXT(arquivo);
  } catch (...) {
    // Closes the printer on failure too, then passes the exception on to the caller.
    impressora.Fechar();
    throw;
  }
  impressora.Fechar();
}

}  // namespace romaneio

void romaneio::ImprimeDaJanela(const Variante& variante) {
  // The detail window must exist, as its queries and printer are used directly and stay its
  // property; Fontes only points to them.
  TF_OrdemCompraDetalhe& j = *F_OrdemCompraDetalhe;
  romaneio::Fontes f;
  f.impressora = j.RDprint1;
  f.cabecalho = j.Q_PesagemCarcaca;
  f.carcacas = j.Q_Principal;
  f.especies = j.Q_TotalEspecie;
  f.totalizacao = j.Q_Totalizacao;
  f.classificacao = j.Q_CalcTotalClassif;
  f.tipificacao = j.Q_TotalTipificacao;
  f.qualidade = j.Q_TotalQualidade;
  f.layoutD = j.Q_TotalLayout_D;
  // The company is optional: without the order window, or with its company query closed or empty,
  // a null code goes to the lookup.
  const QVariant empresa = F_OrdemCompra && F_OrdemCompra->Q_Empresa->Active() && !F_OrdemCompra->Q_Empresa->IsEmpty()
                               ? F_OrdemCompra->Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsVariant()
                               : QVariant();
  f.empresa = romaneio::NomeEmpresaRomaneio(empresa);
  // Zero here asks faixa to take the end of the range from the last carcass row.
  f.ultima = j.ultima_cabeca;
  f.primeira = j.primeira_cabeca;
  // The range stays with the window also when the list fails half-way.
  struct Devolve {
    TF_OrdemCompraDetalhe& j;
    romaneio::Fontes& f;
    // Runs on normal return and on an exception alike. It reads f, so devolve must be declared
    // after f in order to be destroyed before it.
    ~Devolve() {
      j.primeira_cabeca = f.primeira;
      j.ultima_cabeca = f.ultima;
    }
  } devolve{j, f};
  romaneio::ComporRomaneio(variante, f);
}

void ImprimeRomaneioPesagem() { romaneio::ImprimeDaJanela(romaneio::VariantePadrao()); }
void ImprimeRomaneioLayoutL() { romaneio::ImprimeDaJanela(romaneio::VarianteL()); }
