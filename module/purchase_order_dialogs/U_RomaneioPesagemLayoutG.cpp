/*
 * Prints one lot's weighing list by running three queries and placing their rows at explicit line
 * and column positions on a document the caller has opened. The header query is opened first and
 * stays open, because the page header is drawn from it at the start and again at each page break.
 * Carcass rows fill a left and a right column, and the summary follows below them. All steps share
 * one line counter; the two-column part adds an offset, a row count and a side flag, which a page
 * break resets. List and summary are built from the same SQL fragments, so both recognise
 * condemnations by the same test.
 */
#include "module/purchase_order_dialogs/U_RomaneioPesagemLayoutG.h"

#include <QDate>
#include <QTime>

#include "module/core/Rotinas.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagem.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/textprint/TextPrinter.h"

using korva::db::Field;
using korva::db::Query;
using korva::textprint::comp17;
using korva::textprint::expandido;

namespace romaneio {

namespace {

// A weighing that is a condemnation with a discount.
const char* const kCondenado = "(NVL(T.CONDENACAO, 0) = 1 AND NVL(T.DESCONTO, 0) <> 0)";
// Quality, or the weight band when the quality is "NORMAL".
const char* const kQualidadeOuFaixa = "CASE WHEN Q.DESCRICAO = 'NORMAL' THEN C.DESCRICAO ELSE Q.DESCRICAO END";
// 0 NORMAL, 1 REGULAR, 2 FRACO; discounted condemnations 3 "TF", 4 "CONSERVA"; 5 otherwise.
const char* const kOrdem =
    "CASE WHEN NVL(T.CONDENACAO, 0) = 0 OR NVL(T.DESCONTO, 0) = 0 THEN\n"
    "            CASE Q.DESCRICAO WHEN 'NORMAL' THEN 0 WHEN 'REGULAR' THEN 1 WHEN 'FRACO' THEN 2 ELSE 5 END\n"
    "          WHEN T.DESCONTO > 0 THEN CASE T.DESCRICAO WHEN 'TF' THEN 3 WHEN 'CONSERVA' THEN 4 ELSE 5 END\n"
    "          ELSE 5 END";
// The species join is an inner one, so a weighing without a species row drops out of both the list
// and the summary. The left joins keep weighings that have no quality, weight band or
// typification. The fragments above rely on the aliases E, Q, C and T set here.
const char* const kJuncoes =
    "  FROM KORVA_PEC.CARCACA_PESAGEM CP\n"
    "  JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO\n"
    "  LEFT JOIN KORVA_PEC.QUALIDADE_CARCACA Q ON Q.ID_QUALIDADE_CARCACA = CP.ID_QUALIDADE_CARCACA\n"
    "  LEFT JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = CP.ID_CLASSIFICACAO_PESAGEM\n"
    "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = CP.ID_TIPIFICACAO_GADO\n"
    " WHERE CP.ID_LOTE_ABATE = :ID_LOTE_ABATE\n";



class LayoutG {
public:
  // The mask applies to head counts only; weights and averages keep one decimal. Twelve animals
  // print as 0012 with inteiros and as 0012,0 without.
  LayoutG(korva::textprint::TextPrinter& p, double lote, bool inteiros)
      : p_(p), lote_(lote), qtd_(inteiros ? "0000" : "0000.0") {}

  void compoe() {
    AbreDoLote(cabecalho_,
         QStringLiteral("SELECT /*PRG# 3362*/ L.NUMERO_LOTE LOTE, O.DATA_ABATE, A.NOME ASSESSOR, P.NOME PECUARISTA,\n"
                        "       TO_CHAR(L.DATA_INICIO, 'HH24:MI') HORA_INICIO, TO_CHAR(L.DATA_FIM, 'HH24:MI') HORA_FIM\n"
                        "  FROM KORVA_PEC.LOTE_ABATE L\n"
                        "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
                        "  LEFT JOIN KORVA_VEN.ENTIDADE A ON A.ID_ENTIDADE = O.ID_ENTIDADE_ACESSOR\n"
                        "  LEFT JOIN KORVA_VEN.ENTIDADE P ON P.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO\n"
                        " WHERE L.ID_LOTE_ABATE = :ID_LOTE_ABATE"),
         lote_);
    cabecalho();
    carcacas();
    resumo();
  }

private:
  void regua(QChar c, int coluna = 1, int n = 80) { p_.Imp(linha_, coluna, RepeteCaractere(c, n)); }

  // Lines 1 to 5; the line counter is then 6. A lot not started prints no start time.
  void cabecalho() {
    linha_ = 1;
    p_.ImpF(1, 20, QStringLiteral("RELATORIO DE PESAGENS"), expandido);
    // Without a header row the counter still moves to 6, the same line as after a full header.
    if (cabecalho_.IsEmpty()) {
      linha_ = 6;
      return;
    }
    const Field& data = cabecalho_.FieldByName(QStringLiteral("DATA_ABATE"));
    p_.Imp(3, 1, QStringLiteral("DATA......:"));
    p_.Imp(3, 14, data.IsNull() ? QString() : data.AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
    p_.Imp(3, 60, QStringLiteral("LOTE...:"));
    p_.Imp(3, 70, Formata("0000", Numero(cabecalho_, "LOTE")));
    p_.Imp(4, 1, QStringLiteral("FORNECEDOR:"));
    p_.Imp(4, 14, Texto(cabecalho_, "ASSESSOR"));
    p_.Imp(4, 60, QStringLiteral("INICIO.:"));
    p_.Imp(4, 70, hora(Texto(cabecalho_, "HORA_INICIO")));
    p_.Imp(5, 1, QStringLiteral("PECUARISTA:"));
    p_.Imp(5, 14, Texto(cabecalho_, "PECUARISTA"));
    const QString fim = Texto(cabecalho_, "HORA_FIM");
    if (!fim.trimmed().isEmpty()) {
      p_.Imp(5, 60, QStringLiteral("TERMINO:"));
      p_.Imp(5, 70, hora(fim));
    }
    linha_ = 6;
  }
  // Text that does not parse as HH:mm gives an invalid QTime, which formats to an empty string, so
  // the time prints blank.
  static QString hora(const QString& t) {
    return t.trimmed().isEmpty() ? QString() : QTime::fromString(t.trimmed(), QStringLiteral("HH:mm")).toString(QStringLiteral("HH:mm"));
  }

  // G's page break: the header again, the left column next.
  void novaPagina() {
    p_.Novapagina();
    p_.Imp(1, 1, QString());
    // The zero is what makes carcacas() draw the column headings again, now on the left side of
    // the new page.
    naColuna_ = 0;
    deslocamento_ = 0;
    direita_ = false;
    cabecalho();
  }

  void carcacas() {
    Query q(QStringLiteral("Data_Base"));
    // The label is cut at 18 characters, then takes the condemnation if there is one, and is
    // padded and cut to 20 so that the weights line up under PESO KGS. A 12-character label
    // followed by a space and CONSERVA makes 21 and loses its last letter. The carcass id breaks
    // ties between equal weights, which keeps the numbering stable.
    AbreDoLote(q,
         QStringLiteral("SELECT /*PRG# 3362*/ X.*, ROW_NUMBER() OVER (ORDER BY X.ORDEM, X.\"Espécie\", X.total DESC,\n"
                        "       X.ID_CARCACA_PESAGEM) numero_carcaca, COUNT(1) OVER () maior_carcaca\n"
                        "  FROM (SELECT CP.ID_CARCACA_PESAGEM,\n"
                        "               SUBSTR(RPAD(SUBSTR(E.DESCRICAO || ' ' || %1, 1, 18)\n"
                        "                           || CASE WHEN %2 THEN ' ' || T.DESCRICAO END, 20), 1, 20) \"Espécie\",\n"
                        "               CP.PESO1 \"Peso\", CP.PESO2 \"Peso2\", CP.PESO1 + NVL(CP.PESO2, 0) total,\n"
                        "               %3 ORDEM\n%4"
                        "       ) X\n"
                        " ORDER BY numero_carcaca")
             .arg(QLatin1String(kQualidadeOuFaixa), QLatin1String(kCondenado), QLatin1String(kOrdem), QLatin1String(kJuncoes)),
         lote_);
    if (q.IsEmpty()) return;  // no carcass, no closing rule
    const int n = static_cast<int>(Numero(q, "maior_carcaca"));
    const int metade = n / 2 + n % 2;
    const int ultimaPagina = n - 112 * ((n + 111) / 112 - 1);
    const int divisao = n - ultimaPagina / 2;
    int fechamento = linha_;
    naColuna_ = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      // Zero means a column is starting, so the line returns to 6 whatever the previous pass left
      // in the counter.
      if (naColuna_ == 0) {
        linha_ = 6;
        regua(QLatin1Char('='), deslocamento_ + 1, 40);
        ++linha_;
        p_.ImpF(linha_, deslocamento_ + 1, QStringLiteral("SEQ  PRODUTO             PESO KGS"), comp17);
        ++linha_;
        regua(QLatin1Char('='), deslocamento_ + 1, 40);
        ++linha_;
      }
      const int numeroCarcaca = static_cast<int>(Numero(q, "numero_carcaca"));
      p_.ImpF(linha_, deslocamento_ + 1,
              Formata("000", numeroCarcaca) + QStringLiteral("  ") + Texto(q, "Espécie").left(20) + Formata("000.0", Numero(q, "Peso")) +
                  QStringLiteral(" + ") + Formata("000.0", Numero(q, "Peso2")) + QStringLiteral(" = ") + Formata("000.0", Numero(q, "total")),
              comp17);
      ++naColuna_;
      const bool ultima = numeroCarcaca == n;
      if (!direita_ && (naColuna_ == metade || linha_ >= 64 || numeroCarcaca == divisao)) {
        // The right column; a full left column never breaks the page before it.
        deslocamento_ = 40;
        naColuna_ = 0;
        direita_ = true;
        // On the last page the left column is never shorter than the right, so the line after its
        // last row is below both and can take the closing rule.
        fechamento = linha_ + 1;
      } else if (linha_ >= 64 && !ultima) {
        // Not reached for the last carcass: a lot of exactly 112 ends without a break here, and
        // the check at the start of the summary makes it.
        novaPagina();
      }
      ++linha_;
    }
    linha_ = fechamento;
    regua(QLatin1Char('='));
  }

  void quebra() {
    if (linha_ >= 64) novaPagina();
  }

  void resumo() {
    Query q(QStringLiteral("Data_Base"));
    const QString grupo = QStringLiteral(
        "CASE WHEN %1 THEN SUBSTR(E.DESCRICAO || ' ' || %2 || '-' || T.DESCRICAO, 1, 18)\n"
        "                 ELSE SUBSTR(E.DESCRICAO || ' ' || %2, 1, 18) END")
                              .arg(QLatin1String(kCondenado), QLatin1String(kQualidadeOuFaixa));
    // Each row's weight is rounded to one decimal before the totals add it up, so they agree with
    // the printed rows. Averages divide total weight by total heads: 2 animals with 500.0 and 3
    // with 600.0 give 1100.0 / 5 = 220.0, not the 225.0 of averaging the two averages.
    AbreDoLote(q,
         QStringLiteral("SELECT /*PRG# 3362*/ X.*, COUNT(1) OVER (PARTITION BY X.CONDENADO) TOTAL_LINHA,\n"
                        "       SUM(X.PESO) OVER (PARTITION BY X.CONDENADO) PESO_GRUPO,\n"
                        "       SUM(X.QUANTIDADE) OVER (PARTITION BY X.CONDENADO) QUANTIDADE_GRUPO,\n"
                        "       ROUND(SUM(X.PESO) OVER (PARTITION BY X.CONDENADO)\n"
                        "             / SUM(X.QUANTIDADE) OVER (PARTITION BY X.CONDENADO), 1) MEDIA_GRUPO,\n"
                        "       SUM(X.PESO) OVER () PESO_TOTAL, SUM(X.QUANTIDADE) OVER () QUANTIDADE_TOTAL,\n"
                        "       ROUND(SUM(X.PESO) OVER () / SUM(X.QUANTIDADE) OVER (), 1) MEDIA_TOTAL,\n"
                        "       COUNT(1) OVER () ultima_linha\n"
                        "  FROM (SELECT Y.ESPECIE, Y.TIPIFICACAO, Y.CONDENADO, Y.ORDEM, ROUND(SUM(Y.PESO), 1) PESO,\n"
                        "               COUNT(1) QUANTIDADE, ROUND(SUM(Y.PESO) / COUNT(1), 1) MEDIA\n"
                        "          FROM (SELECT %1 ESPECIE, T.DESCRICAO TIPIFICACAO,\n"
                        "                       CASE WHEN %2 THEN 1 ELSE 0 END CONDENADO, %3 ORDEM,\n"
                        "                       CP.PESO1 + NVL(CP.PESO2, 0) PESO\n%4"
                        "               ) Y\n"
                        "         GROUP BY Y.ESPECIE, Y.TIPIFICACAO, Y.CONDENADO, Y.ORDEM) X\n"
                        " ORDER BY X.CONDENADO, X.ORDEM, X.ESPECIE")
             .arg(grupo, QLatin1String(kCondenado), QLatin1String(kOrdem), QLatin1String(kJuncoes)),
         lote_);
    quebra();
    ++linha_;
    deslocamento_ = 0;
    // -1 matches neither value of CONDENADO, so the first row prints a heading whichever set it
    // belongs to.
    int conjunto = -1, noConjunto = 0, linhaAtual = 0;
    const int total = q.IsEmpty() ? 0 : static_cast<int>(Numero(q, "ultima_linha"));
    for (q.First(); !q.Eof(); q.Next()) {
      ++linhaAtual;
      const int deste = static_cast<int>(Numero(q, "CONDENADO"));
      // This relies on the query sorting by CONDENADO first: a set arrives in one run, gets one
      // heading, and closes when noConjunto reaches TOTAL_LINHA.
      if (deste != conjunto) {
        conjunto = deste;
        noConjunto = 0;
        if (deste == 0) p_.ImpF(linha_, 20, QStringLiteral("RESUMO DE PESAGENS"), expandido);
        else p_.ImpF(linha_, 10, QStringLiteral("RESUMO DE ANIMAIS SEQUESTRADOS"), expandido);
        ++linha_;
        regua(QLatin1Char('='));
        ++linha_;
        p_.Imp(linha_, 1, QStringLiteral("TIPO"));
        p_.Imp(linha_, 21, QStringLiteral("QTD.ANIMAIS"));
        p_.Imp(linha_, 41, QStringLiteral("PESO KGS"));
        p_.Imp(linha_, 60, QStringLiteral(" MEDIA"));
        ++linha_;
        regua(QLatin1Char('='));
        ++linha_;
      }
      ++noConjunto;
      quebra();
      valores(Texto(q, "ESPECIE"), Numero(q, "QUANTIDADE"), Numero(q, "PESO"), Numero(q, "MEDIA"));
      if (noConjunto == static_cast<int>(Numero(q, "TOTAL_LINHA"))) {
        ++linha_;
        regua(QLatin1Char('-'));
        ++linha_;
        p_.Imp(linha_, 1, QStringLiteral("TOTAIS:"));
        valores(QString(), Numero(q, "QUANTIDADE_GRUPO"), Numero(q, "PESO_GRUPO"), Numero(q, "MEDIA_GRUPO"));
        ++linha_;
        regua(QLatin1Char('='));
        ++linha_;
        if (linha_ >= 64) novaPagina();
        else --linha_;
      }
      // Printed inside the loop because the overall totals are read from the current row. A lot
      // without carcasses gets no total line.
      if (linhaAtual == total) {
        ++linha_;
        p_.Imp(linha_, 1, QStringLiteral("TOTAL GERAL:"));
        valores(QString(), Numero(q, "QUANTIDADE_TOTAL"), Numero(q, "PESO_TOTAL"), Numero(q, "MEDIA_TOTAL"));
        ++linha_;
        regua(QLatin1Char('*'));
      }
      ++linha_;
    }
  }

  // An empty tipo leaves column 1 alone, where the caller has just printed a totals label.
  void valores(const QString& tipo, double quantidade, double peso, double media) {
    if (!tipo.isEmpty()) p_.ImpF(linha_, 1, tipo, comp17);
    p_.ImpF(linha_, 25, Formata(qtd_, quantidade), comp17);
    p_.ImpF(linha_, 41, Formata("00000.0", peso), comp17);
    p_.ImpF(linha_, 60, Formata("0000.0", media), comp17);
  }

  korva::textprint::TextPrinter& p_;
  double lote_;
  const char* qtd_;
  Query cabecalho_{QStringLiteral("Data_Base")};
  // The list's own state.
  int linha_ = 1;
  // 0 for the left column and 40 for the right, added to the print positions of the carcass table.
  int deslocamento_ = 0;
  // Rows printed so far in the current column; 0 means its headings are still due.
  int naColuna_ = 0;
  bool direita_ = false;
};

}  // namespace

void ComporLayoutG(korva::textprint::TextPrinter& impressora, double idLoteAbate, bool quantidadesInteiras) {
  LayoutG(impressora, idLoteAbate, quantidadesInteiras).compoe();
}

}  // namespace romaneio

// The detail window must exist and have the document open. Head counts print with one decimal on
// this path.
void ImprimeRomaneioLayoutG(double idLoteAbate) {
  romaneio::ComporLayoutG(*F_OrdemCompraDetalhe->RDprint1, idLoteAbate, false);
}
