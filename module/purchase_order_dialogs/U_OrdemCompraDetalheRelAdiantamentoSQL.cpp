/*
 * Builds the text of the settlement queries; nothing here opens or runs one. Small helpers each
 * return a fragment, mostly a bracketed scalar subquery, and the two statement builders paste them
 * into a chain of WITH blocks that goes from price lines to lots, to totals, to the net value. The
 * fragments read shared bind names such as :ID_ORDEM_COMPRA_GADO, so whoever runs a text must set
 * each bind it contains. Unless :FILTRA_LOTE_ABATE is 0, the chosen lot numbers must already be in
 * KORVA.CLAUSULA_IN under key 1.
 */
#include "module/purchase_order_dialogs/U_OrdemCompraDetalheRelAdiantamentoSQL.h"

#include "module/core/Rotinas.h"

namespace acerto {

namespace {

// Decoding as UTF-8 keeps the accent of ' até ' in statement A. Turning the first literal into a
// QString is also what lets the pieces be joined with +, as two plain literals can't be added.
QString s(const char* t) { return QString::fromUtf8(t); }

// The order's weight type: 'M' dead, 'V' live.
const char* const kTipoPeso =
    "(SELECT CASE WHEN NVL(O9.PESO_MORTO, 0) = 1 THEN 'M' ELSE 'V' END FROM KORVA_PEC.ORDEM_COMPRA_GADO O9"
    " WHERE O9.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO)";

// What a line's net weight is divided by: 15 when the company buys by arroba.
const char* const kDivisor =
    "(SELECT " SQL_DIVISOR_UNIDADE_COMPRA("O8.CODIGO_EMPRESA")
    "   FROM KORVA_PEC.ORDEM_COMPRA_GADO O8 WHERE O8.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO)";

// The order's Funrural is free (1) or not.
const char* const kFunruralLivre =
    "(SELECT NVL(O7.FUNRURAL_LIVRE, 0) FROM KORVA_PEC.ORDEM_COMPRA_GADO O7"
    " WHERE O7.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO)";

// The state of the order's farm.
const char* const kUfPropriedade =
    "(SELECT CI6.UF FROM KORVA_PEC.ORDEM_COMPRA_GADO O6"
    "   JOIN KORVA_PEC.PROPRIEDADE_RURAL PR6 ON PR6.ID_PROPRIEDADE_RURAL = O6.ID_PROPRIEDADE_RURAL"
    "   JOIN KORVA_FIN.CEP CE6 ON CE6.ID_CEP = PR6.ID_CEP"
    "   JOIN KORVA_FIN.CIDADE CI6 ON CI6.ID_CIDADE = CE6.ID_CIDADE"
    "  WHERE O6.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO)";

// A company parameter of the order (KORVA_PEC.PARAMETROS).
QString parametro(const char* coluna) {
  // The column name is pasted into the text, so pass a fixed name, never input. The NVL covers
  // only an empty column: a company with no PARAMETROS row makes the whole subquery NULL, which
  // fails an "= 1" test and makes a rate product NULL, turned into 0 by the NVL around the sum in
  // fundo().
  return s("(SELECT NVL(PA5.") + s(coluna) +
         s(", 0) FROM KORVA_PEC.PARAMETROS PA5 JOIN KORVA_PEC.ORDEM_COMPRA_GADO O5"
           " ON O5.CODIGO_EMPRESA = PA5.CODIGO_EMPRESA WHERE O5.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO)");
}

// The amount of a price line.
QString valor(const QString& p) {
  // p is the alias of a LOTE_ABATE_PRECO row in the enclosing query. With a divisor of 15, 450 kg
  // at 300.00 gives 450 * 300 / 15 = 9000. The result isn't rounded here; each caller rounds at
  // its own level, so adding a ROUND would shift the totals.
  return QStringLiteral("(NVL(%1.PESO_LIQUIDO, 0) * NVL(%1.VALOR_UNITARIO, 0) / ").arg(p) + s(kDivisor) + ')';
}

// The lots of the order the statement covers.
QString lotesEscolhidos(const QString& la) {
  // With :FILTRA_LOTE_ABATE at 0 the list is ignored and every lot of the order passes. With any
  // other value an empty list yields no lot at all. The order test applies in both cases, so a
  // number left in the list from another order brings in nothing.
  return QStringLiteral(
             "%1.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"
             " AND (:FILTRA_LOTE_ABATE = 0 OR %1.ID_LOTE_ABATE IN (SELECT CI.NUMERO FROM KORVA.CLAUSULA_IN CI WHERE CI.CHAVE = 1))")
      .arg(la);
}

// The lines a statement lists: the order's weight type, with heads, rendering only when asked.
QString linhaDoExtrato(const QString& p) {
  // The rendering test applies to dead weight lines alone; a live weight line passes whatever
  // :GRAXARIA holds. A line with no typification finds no TIPIFICACAO_GADO row, so NOT EXISTS
  // holds and the line is kept. A NULL quantity counts as 0 and drops the line.
  return QStringLiteral(
             "%1.TIPO_PESO = ").arg(p) + s(kTipoPeso) +
         QStringLiteral(
             " AND NVL(%1.QUANTIDADE, 0) > 0"
             " AND (%1.TIPO_PESO <> 'M' OR :GRAXARIA = 1 OR NOT EXISTS (SELECT 1 FROM KORVA_PEC.TIPIFICACAO_GADO TG4"
             " WHERE TG4.ID_TIPIFICACAO_GADO = %1.ID_TIPIFICACAO_GADO AND NVL(TG4.GRAXARIA, 0) = 1))")
             .arg(p);
}

// Sum of the amounts of every line of a lot of the order's weight type.
QString valorDoLote(const QString& lote) {
  // lote is an SQL expression, usually a column of the enclosing query, which ties the subquery to
  // that row; it must not use the alias PL3. Unlike linhaDoExtrato() this keeps rendering lines
  // and lines without heads, so the lot's amount doesn't change with :GRAXARIA. A lot without
  // lines gives 0.
  return s("(SELECT NVL(SUM(") + valor(QStringLiteral("PL3")) +
         s("), 0) FROM KORVA_PEC.LOTE_ABATE_PRECO PL3 WHERE PL3.ID_LOTE_ABATE = ") + lote + s(" AND PL3.TIPO_PESO = ") +
         s(kTipoPeso) + ')';
}

// The Funrural of the lot's settlements not cancelled that carry Funrural (order not free of it):
// the lot's amount at each settlement's rate; with the difference, the lowest lot of a settlement
// also takes what its lots' shares leave of the settlement's Funrural. 0 without such settlements.
QString funruralDosAcertos(const QString& lote, bool comDiferenca) {
  // Each lot's share is rounded to cents on its own, so the shares may not add up to the
  // settlement's figure. At 1.5%, lots of 1000.33 and 2000.33 give 15.00 and 30.00, together
  // 45.00, while the rate over both amounts gives 45.01.
  QString parcela = s("ROUND(") + valorDoLote(QStringLiteral("AL2.ID_LOTE_ABATE")) + s(" * NVL(A2.ALIQUOTA_FUNRURAL, 0) / 100, 2)");
  QString diferenca;
  // Statement A asks for the difference and statement B doesn't. In the example above, a
  // settlement Funrural of 45.01 leaves 0.01, so the lowest lot shows 15.01 and the two lots again
  // sum to 45.01. The lowest lot is sought among all lots of the settlement, not only the chosen
  // ones, so a statement without that lot doesn't carry the difference.
  if (comDiferenca) {
    diferenca = s(" + CASE WHEN AL2.ID_LOTE_ABATE = (SELECT MIN(X2.ID_LOTE_ABATE) FROM KORVA_PEC.ACERTO_LOTE X2"
                  " WHERE X2.ID_ACERTO = A2.ID_ACERTO) THEN NVL(A2.VALOR_FUNRURAL, 0) - (SELECT NVL(SUM(ROUND(") +
                valorDoLote(QStringLiteral("Y2.ID_LOTE_ABATE")) +
                s(" * NVL(A2.ALIQUOTA_FUNRURAL, 0) / 100, 2)), 0) FROM KORVA_PEC.ACERTO_LOTE Y2 WHERE Y2.ID_ACERTO = A2.ID_ACERTO)"
                  " ELSE 0 END");
  }
  // A lot held by several settlements gets the sum of their shares. Callers read a result of 0 as
  // "no settlement Funrural" and fall back to :ALIQUOTA_FUNRURAL, so the NVL around the sum must
  // stay: a NULL would spread into the sums and the net value.
  return s("(SELECT NVL(SUM(") + parcela + diferenca +
         s("), 0) FROM KORVA_PEC.ACERTO A2 JOIN KORVA_PEC.ACERTO_LOTE AL2 ON AL2.ID_ACERTO = A2.ID_ACERTO"
           " WHERE AL2.ID_LOTE_ABATE = ") +
         lote + s(" AND NVL(A2.CANCELADO, 0) = 0 AND NVL(A2.VALOR_FUNRURAL, 0) > 0 AND ") + s(kFunruralLivre) + s(" <> 1)");
}

// The rate a line's Funrural is taken at: its lot's settlement rate when the lot has settlement
// Funrural, else the statement's rate; 0 for an order free of Funrural.
QString aliquotaFunruralDaLinha(const QString& p) {
  // MAX keeps the subquery to one value when a lot has several settlements, and gives NULL when
  // none qualifies, which lets the NVL take the bound rate. Statement A uses this rate only to
  // find the Funrural taken off a line before its bonuses are worked out.
  return s("CASE WHEN ") + s(kFunruralLivre) +
         s(" = 1 THEN 0 ELSE NVL((SELECT MAX(A1.ALIQUOTA_FUNRURAL) FROM KORVA_PEC.ACERTO A1"
           " JOIN KORVA_PEC.ACERTO_LOTE AL1 ON AL1.ID_ACERTO = A1.ID_ACERTO WHERE AL1.ID_LOTE_ABATE = ") +
         p + s(".ID_LOTE_ABATE AND NVL(A1.CANCELADO, 0) = 0 AND NVL(A1.VALOR_FUNRURAL, 0) > 0), :ALIQUOTA_FUNRURAL) END");
}

// The settlements not cancelled that hold a lot satisfying the condition on AL0.ID_LOTE_ABATE.
QString acertosDosLotes(const QString& condicao) {
  // Returns a bare SELECT, so callers put it inside IN (...). A settlement with two matching lots
  // comes back twice; inside IN that changes nothing, while joining to this list would count its
  // advance or expenses twice. The condition must name the lot exactly as AL0.ID_LOTE_ABATE.
  return s("SELECT AL0.ID_ACERTO FROM KORVA_PEC.ACERTO_LOTE AL0 JOIN KORVA_PEC.ACERTO A0 ON A0.ID_ACERTO = AL0.ID_ACERTO"
           " WHERE NVL(A0.CANCELADO, 0) = 0 AND ") +
         condicao;
}

// The entry invoices of those settlements: each one's own and its invoice links not 'C'.
QString notasDosAcertos(const QString& condicao) {
  // The condition is handed on to acertosDosLotes(), so it too is written on AL0. A link with no
  // TIPO_NOTA is treated as 'N' and kept. An invoice reached both ways, or through two
  // settlements, may repeat here, so this list also belongs inside IN.
  return s("SELECT NE0.ID_NOTA_ENTRADA FROM KORVA_MAT.NOTA_ENTRADA NE0 JOIN KORVA_PEC.ACERTO A9"
           " ON (NE0.SEQUENCIAL_NOTA_ENTRADA = A9.SEQUENCIAL_NOTA_ENTRADA OR NE0.ID_NOTA_ENTRADA IN (SELECT ANF9.ID_NOTA_ENTRADA"
           " FROM KORVA_PEC.ACERTO_NOTA_FISCAL ANF9 WHERE ANF9.ID_ACERTO = A9.ID_ACERTO AND NVL(ANF9.TIPO_NOTA, 'N') <> 'C'))"
           " WHERE A9.ID_ACERTO IN (") +
         acertosDosLotes(condicao) + ')';
}

// Fundepec or Fundeinfra (fundo "FUNDEPEC" / "FUNDEINFRA") of the settlements chosen by the
// condition (on AL0) or, without settlements, of the lines of the lots the line condition chooses:
// for an order without settlements, the state price list over the lines at the company's rate
// (statement A) or nothing (statement B, which deducts only what the settlements' invoices carry);
// else per settlement its invoices' items (an individual's own entry invoice, a legal entity's
// linked invoices, invoices 'C' or 'R' left out) at their price-list value and the settlement's
// rate, or, when that is 0, at the state price list and the company's rate.
QString fundo(const char* fundo, const QString& condicao, const QString& condicaoLinha, bool semAcertoPelaPauta = true) {
  // The name is used to form column names in three tables: VALOR_UNIT_PAUTA_ on the invoice items
  // and ALIQUOTA_ on both the settlement and the company parameters. A further fund would need all
  // of those columns.
  const QString f = s(fundo);
  // This condition ties an invoice item I8 to the settlement A8 of the enclosing query, so it
  // works only where both aliases are in scope. An empty ACERTO_PESSOA_JURIDICA counts as an
  // individual. Both ways of valuing the items share it, so they look at the same invoices.
  const QString notaDoAcerto =
      s("((NVL(A8.ACERTO_PESSOA_JURIDICA, 0) = 0 AND I8.SEQUENCIAL_NOTA_ENTRADA = A8.SEQUENCIAL_NOTA_ENTRADA)"
        " OR (A8.ACERTO_PESSOA_JURIDICA = 1 AND I8.SEQUENCIAL_NOTA_ENTRADA IN (SELECT ANF8.SEQUENCIAL_NOTA_ENTRADA"
        " FROM KORVA_PEC.ACERTO_NOTA_FISCAL ANF8 WHERE ANF8.ID_ACERTO = A8.ID_ACERTO)))"
        " AND NOT EXISTS (SELECT 1 FROM KORVA_MAT.NOTA_ENTRADA NE8 WHERE NE8.SEQUENCIAL_NOTA_ENTRADA = I8.SEQUENCIAL_NOTA_ENTRADA"
        " AND NE8.SITUACAO IN ('C', 'R'))");
  // Rounded once, after adding the items: 20 heads at a list value of 3000 and a rate of 0.5 give
  // 20 * 3000 * 0.5 / 100 = 300.00. A missing value, quantity or rate counts as 0, and a total of
  // 0 is what sends the settlement to the state price list.
  const QString pelaNota = s("(SELECT NVL(ROUND(SUM(NVL(I8.VALOR_UNIT_PAUTA_") + f +
                           s(", 0) * NVL(I8.QUANTIDADE, 0) * NVL(A8.ALIQUOTA_") + f +
                           s(", 0) / 100), 2), 0) FROM KORVA_PEC.ITEM_ESPECIE_NOTA I8 WHERE ") + notaDoAcerto + ')';
  // The join to PAUTA_COMPRA_GADO is an inner one, so an item whose species has no price in the
  // farm's state adds nothing. The same holds for the whole sum when the farm's state can't be
  // found, since no row then matches.
  const QString pelaPauta = s("(SELECT NVL(ROUND(SUM(PA8.VALOR * NVL(I8.QUANTIDADE, 0) * ") + parametro(("ALIQUOTA_" + f).toUtf8().constData()) +
                            s(" / 100), 2), 0) FROM KORVA_PEC.ITEM_ESPECIE_NOTA I8 JOIN KORVA_PEC.PAUTA_COMPRA_GADO PA8"
                              " ON PA8.ID_ESPECIE_GADO = I8.ID_ESPECIE_GADO AND PA8.UF = ") +
                            s(kUfPropriedade) + s(" WHERE ") + notaDoAcerto + ')';
  // Works from price lines, since there are no invoices to read yet. The condition arrives written
  // on AL0 and is moved to P7 by plain text replacement, so it must spell AL0.ID_LOTE_ABATE
  // exactly; any other spelling would leave an alias the subquery doesn't know. The species is the
  // line's ESPECIE_PAUTA or, when that is empty, its ID_ESPECIE_GADO_NOTA.
  const QString semAcerto = !semAcertoPelaPauta ? s("0") :
      s("(SELECT NVL(ROUND(SUM(PA7.VALOR * NVL(P7.QUANTIDADE, 0) * ") + parametro(("ALIQUOTA_" + f).toUtf8().constData()) +
      s(" / 100), 2), 0) FROM KORVA_PEC.LOTE_ABATE_PRECO P7 JOIN KORVA_PEC.PAUTA_COMPRA_GADO PA7"
        " ON PA7.ID_ESPECIE_GADO = NVL(P7.ESPECIE_PAUTA, P7.ID_ESPECIE_GADO_NOTA) AND PA7.UF = ") +
      s(kUfPropriedade) + s(" WHERE P7.TIPO_PESO = ") + s(kTipoPeso) + s(" AND ") +
      QString(condicaoLinha).replace(QStringLiteral("AL0.ID_LOTE_ABATE"), QStringLiteral("P7.ID_LOTE_ABATE")) + ')';
  // The first test looks at the whole order: one settlement not cancelled, even for a lot outside
  // the statement, turns off the estimate from the price lines. After that each settlement chooses
  // for itself between its invoices' values and the price list, so one statement can mix both.
  // pelaNota appears twice because the CASE has to test the amount and then return it.
  return s("(CASE WHEN NOT EXISTS (SELECT 1 FROM KORVA_PEC.ACERTO A7 WHERE A7.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"
           " AND NVL(A7.CANCELADO, 0) = 0) THEN ") +
         semAcerto + s(" ELSE (SELECT NVL(SUM(CASE WHEN ") + pelaNota + s(" <> 0 THEN ") + pelaNota + s(" ELSE ") + pelaPauta +
         s(" END), 0) FROM KORVA_PEC.ACERTO A8 WHERE A8.ID_ACERTO IN (") + acertosDosLotes(condicao) + s(")) END)");
}

// Fundesa of one lot: its heads of the order's weight type at each settlement's value per head.
QString fundesaDoLote(const QString& lote) {
  // Rounded per settlement before adding: 30 heads at 1.35 give 40.50, and a lot in two
  // settlements takes both amounts. Heads are counted over every line of the order's weight type,
  // rendering included, so the amount doesn't follow :GRAXARIA.
  return s("(SELECT NVL(SUM(ROUND((SELECT NVL(SUM(PL4.QUANTIDADE), 0) FROM KORVA_PEC.LOTE_ABATE_PRECO PL4"
           " WHERE PL4.ID_LOTE_ABATE = AL4.ID_LOTE_ABATE AND PL4.TIPO_PESO = ") +
         s(kTipoPeso) +
         s(") * NVL(A4.VALOR_FUNDESA_CABECA, 0), 2)), 0) FROM KORVA_PEC.ACERTO A4 JOIN KORVA_PEC.ACERTO_LOTE AL4"
           " ON AL4.ID_ACERTO = A4.ID_ACERTO WHERE AL4.ID_LOTE_ABATE = ") +
         lote + s(" AND NVL(A4.CANCELADO, 0) = 0)");
}

// A tax withheld (5 IRRF, 11 CSLL) on the invoices of the settlements the condition chooses, each
// invoice once (a settlement of two lots has its invoice's tax once).
QString imposto(const QString& condicao, int imposto) {
  // The invoices are tested with IN and not joined, which is what keeps an invoice's tax from
  // being multiplied by the settlements or lots that lead to it. The tax code is written into the
  // text as a number, so it needs no bind.
  return s("(SELECT NVL(SUM(T3.IMPOSTO_CREDITADO), 0) FROM KORVA_MAT.TRIBUTACAO_ENTRADA T3 WHERE T3.TIPO_TRIBUTACAO = 1"
           " AND T3.TIPO_IMPOSTO = ") +
         QString::number(imposto) + s(" AND T3.ID_NOTA_ENTRADA IN (") +
         notasDosAcertos(condicao) + s("))");
}

// The advances: the typed one when the box is ticked (as the given expression yields it), else
// those of the settlements (not cancelled) of the lots satisfying the condition.
QString adiantamento(const QString& condicao, const QString& digitado = QStringLiteral("NVL(:ADIANTAMENTO, 0)")) {
  // With the box ticked the settlements are not read at all, so a typed 0 or an empty value
  // deducts nothing and doesn't fall back to them. Otherwise a settlement's advance counts in
  // full, even when only one of its lots meets the condition; statement B narrows the condition so
  // that the amount lands in a single group.
  return s("(CASE WHEN :INFORMA_ADTO = 1 THEN ") + digitado +
         s(" ELSE (SELECT NVL(SUM(A6.VALOR_ADIANTAMENTO), 0) FROM KORVA_PEC.ACERTO A6 WHERE A6.ID_ACERTO IN (") +
         acertosDosLotes(condicao) + s(")) END)");
}

// The expenses of the settlements (not cancelled) of the lots satisfying the condition.
QString despesas(const QString& condicao) {
  // Takes each settlement's expenses whole, without splitting them by lot. Only statement A
  // deducts them.
  return s("(SELECT NVL(SUM(A5.VALOR_DESPESAS), 0) FROM KORVA_PEC.ACERTO A5 WHERE A5.ID_ACERTO IN (") +
         acertosDosLotes(condicao) + s("))");
}

// The e-mails of the order's owner: the entity's own, then its personal ('PE') ones, by ";".
const char* const kEmailPecuarista =
    "(SELECT CASE WHEN TRIM(E3.E_MAIL) IS NULL THEN X3.LISTA"
    "             WHEN X3.LISTA IS NULL THEN TRIM(E3.E_MAIL) ELSE TRIM(E3.E_MAIL) || ';' || X3.LISTA END"
    "   FROM KORVA_PEC.ORDEM_COMPRA_GADO O3 JOIN KORVA_VEN.ENTIDADE E3 ON E3.ID_ENTIDADE = O3.ID_ENTIDADE_PROPRIETARIO"
    "   LEFT JOIN (SELECT EE3.ID_ENTIDADE, LISTAGG(TRIM(EE3.E_MAIL), ';') WITHIN GROUP (ORDER BY EE3.ID_ENTIDADE_EMAIL) LISTA"
    "                FROM KORVA_VEN.ENTIDADE_EMAIL EE3 WHERE EE3.TIPO = 'PE' AND TRIM(EE3.E_MAIL) IS NOT NULL"
    "               GROUP BY EE3.ID_ENTIDADE) X3 ON X3.ID_ENTIDADE = E3.ID_ENTIDADE"
    "  WHERE O3.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO)";

// Commission, freight and GTA, when the company prints them.
QString comissao() {
  // Signed sum that statement A adds to the net value: a 'C' entry of 500 and a 'D' entry of 120
  // give +380, and any other operation counts 0. It covers the settlements of the whole order,
  // whatever lots are chosen, and skips entries already tied to an outgoing invoice.
  return s("(CASE WHEN ") + parametro("IMPR_FRETE_COMISS_DESPESA_GTA") +
         s(" = 1 THEN (SELECT NVL(SUM(CASE EC2.OPERACAO WHEN 'C' THEN CC2.VALOR WHEN 'D' THEN -CC2.VALOR ELSE 0 END), 0)"
           " FROM KORVA_VEN.CONTA_CORRENTE_ENTIDADE CC2 JOIN KORVA_FIN.ESPECIE_COMISSAO EC2"
           " ON EC2.ID_ESPECIE_COMISSAO = CC2.ID_ESPECIE_COMISSAO WHERE CC2.ID_TIPO_ENTIDADE = 10 AND CC2.TIPO = 'CG'"
           " AND CC2.ID_NOTA_SAIDA IS NULL AND CC2.ID_ACERTO IN (SELECT A2C.ID_ACERTO FROM KORVA_PEC.ACERTO A2C"
           " WHERE A2C.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO)) ELSE 0 END)");
}
// Same signs as comissao(), but the ledger has no settlement to go by here: an entry is found by
// its DOCUMENTO, which holds either the number of a cattle receipt of the order or the number of
// an entry invoice of its settlements. Both are turned into text for the comparison. The OR counts
// an entry once even when it matches both. The lots come from the whole order, not from the chosen
// ones.
QString frete() {
  return s("(CASE WHEN ") + parametro("IMPR_FRETE_COMISS_DESPESA_GTA") +
         s(" = 1 THEN (SELECT NVL(SUM(CASE EC3.OPERACAO WHEN 'C' THEN CC3.VALOR WHEN 'D' THEN -CC3.VALOR ELSE 0 END), 0)"
           " FROM KORVA_VEN.CONTA_CORRENTE_ENTIDADE CC3 JOIN KORVA_FIN.ESPECIE_COMISSAO EC3"
           " ON EC3.ID_ESPECIE_COMISSAO = CC3.ID_ESPECIE_COMISSAO WHERE CC3.ID_TIPO_ENTIDADE = 7 AND CC3.TIPO = 'FG'"
           " AND CC3.ID_NOTA_SAIDA IS NULL AND (CC3.DOCUMENTO IN (SELECT TO_CHAR(R3.ID_RECEBIMENTO_GADO)"
           " FROM KORVA_PEC.RECEBIMENTO_GADO R3 WHERE R3.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO)"
           " OR CC3.DOCUMENTO IN (SELECT TO_CHAR(NE3.NUMERO_NOTA) FROM KORVA_MAT.NOTA_ENTRADA NE3 WHERE NE3.ID_NOTA_ENTRADA IN (") +
         notasDosAcertos(QStringLiteral("AL0.ID_LOTE_ABATE IN (SELECT LAF.ID_LOTE_ABATE FROM KORVA_PEC.LOTE_ABATE LAF"
                                        " WHERE LAF.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO)")) +
         s(")))) ELSE 0 END)");
}
// Adds up the GTA values of all receipts of the order, independent of the chosen lots. The sum has
// no debit side, and statement A adds it to the net value.
QString gta() {
  return s("(CASE WHEN ") + parametro("IMPR_FRETE_COMISS_DESPESA_GTA") +
         s(" = 1 THEN (SELECT NVL(SUM(G3.VALOR_GTA), 0) FROM KORVA_PEC.GTA G3 JOIN KORVA_PEC.RECEBIMENTO_GADO R4"
           " ON R4.ID_RECEBIMENTO_GADO = G3.ID_RECEBIMENTO_GADO WHERE R4.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO) ELSE 0 END)");
}

// The company and rancher columns every statement carries.
const char* const kEmpresa =
    "EMP.E_MAIL_COMPRADOR, NVL(EMP.NOME_FANTASIA, EMP.RAZAO_SOCIAL) NOME_FANTASIA_EMPRESA, EMP.CIDADE CIDADE_EMPRESA,"
    " EMP.UF UF_EMPRESA";

}  // namespace

// LN holds the price lines, and the rest is summed from it at separate levels: LT per lot, FG and
// FL as one row each, FO for deductions taken over whole settlements. They are kept apart because
// joining lot or settlement amounts to the lines would count them once per line. FT puts the
// single rows side by side, and GR groups the lines for printing. The last step repeats FT on
// every GR row, so a report must read the totals from one row and not add them up. Without lines
// GR is empty and no row comes back.
QString sqlRelatorioA() {
  // Takes the lots from LN, not from the user's selection, so a chosen lot with no printable line
  // brings in no settlement, invoice or advance. The text can be used only after LN in the WITH
  // chain.
  const QString escolhidos = QStringLiteral("AL0.ID_LOTE_ABATE IN (SELECT LN.ID_LOTE_ABATE FROM LN)");
  // For a dead weight order, leaves out a lot whose slaughter has begun but which has no pen with
  // heads. A lot not yet begun stays, and a live weight order isn't affected. The test reads OC,
  // so it fits only where the order is joined under that alias.
  const QString lotes = lotesEscolhidos(QStringLiteral("LA")) +
                        s(" AND NOT (NVL(OC.PESO_MORTO, 0) = 1 AND LA.DATA_INICIO IS NOT NULL AND NOT EXISTS (SELECT 1"
                          " FROM KORVA_PEC.LOTE_ABATE_CURRAL LC WHERE LC.ID_LOTE_ABATE = LA.ID_LOTE_ABATE AND NVL(LC.QUANTIDADE, 0) > 0))");
  // The net value takes Funrural off only when IMPRIME_INSS is 1, but takes TFSA off in both
  // cases. With a total of 100000, advance 10000, Funrural 1500 and TFSA 50 it is 88450, or 89950
  // with the parameter off; the Funrural column shows 1550 either way. Bonuses follow the same
  // parameter: a line of 10000 with 150 of Funrural and a 2% bonus gives 197.00, or 200.00 with it
  // off. The bonus joins need at most one bonus row per lot, as a second would repeat the lot's
  // lines in every total.
  return s("WITH LN AS (\n"
           "SELECT /*PRG# 3362*/ P.ID_LOTE_ABATE, LA.NUMERO_LOTE, LA.DATA_INICIO, LA.OBSERVACOES_ACERTO,\n"
           "       NVL(EGC.DESCRICAO, EGL.DESCRICAO) ESPECIE, CP.DESCRICAO CLASSIFICACAO, CP.PESO_INICIAL, CP.PESO_FINAL,\n"
           "       TG.DESCRICAO TIPIFICACAO_NORMAL, TG.SIGLA, QC.DESCRICAO QUALIDADE, IG.DESCRICAO IDADE,\n"
           "       NVL(P.DESCONTO, TG.DESCONTO) DESCONTO, P.QUANTIDADE, P.PESO, P.PESO_LIQUIDO, P.VALOR_UNITARIO,\n       ") +
         valor(QStringLiteral("P")) + s(" VALOR,\n       CASE WHEN ") + s(kFunruralLivre) + s(" = 1 THEN 0 ELSE ROUND(") +
         valor(QStringLiteral("P")) + s(" * :ALIQUOTA_FUNRURAL / 100, 2) END VALOR_DESCONTO_FUNRURAL,\n       ROUND(") +
         valor(QStringLiteral("P")) + s(" * (") + aliquotaFunruralDaLinha(QStringLiteral("P")) +
         s(") / 100, 2) FUNRURAL_BONUS,\n"
           "       CASE WHEN NVL(POC.PROGRAMA_BONUS, 0) = 1 AND NVL(OC.PARTICIPA_PROGRAMA_BONUS, 0) = 1 THEN 1 ELSE 0 END BONUS,\n"
           "       NVL(BP.PERC_BONUS_FIDELIDADE, 0) PERC_FIDELIDADE,\n"
           "       CASE WHEN NVL(LA.HABILITADO_UE, 0) = 1 THEN NVL(BP.PERC_BONUS_UE, 0) ELSE 0 END PERC_UE,\n"
           "       NVL(BPL.PERC_BONUS_PESO, 0) + NVL(BPL.PERC_BONUS_ACABAMENTO, 0) + NVL(BPL.PERC_BONUS_IDADE, 0) PERC_QUALIDADE\n"
           "  FROM KORVA_PEC.LOTE_ABATE_PRECO P\n"
           "  JOIN KORVA_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = P.ID_LOTE_ABATE\n"
           "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO\n"
           "  LEFT JOIN KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO POC ON POC.CODIGO_EMPRESA = OC.CODIGO_EMPRESA\n"
           "  LEFT JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM CP ON CP.ID_CLASSIFICACAO_PESAGEM = P.ID_CLASSIFICACAO_PESAGEM\n"
           "  LEFT JOIN KORVA_PEC.ESPECIE_GADO EGC ON EGC.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO\n"
           "  LEFT JOIN KORVA_PEC.ESPECIE_GADO EGL ON EGL.ID_ESPECIE_GADO = P.ID_ESPECIE_GADO\n"
           "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO TG ON TG.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO\n"
           "  LEFT JOIN KORVA_PEC.QUALIDADE_CARCACA QC ON QC.ID_QUALIDADE_CARCACA = P.ID_QUALIDADE_CARCACA\n"
           "  LEFT JOIN KORVA_PEC.IDADE_GADO IG ON IG.ID_IDADE = P.ID_IDADE\n"
           "  LEFT JOIN KORVA_PEC.BONUS_PECUARISTA_LOTE BPL ON BPL.ID_LOTE_ABATE = LA.ID_LOTE_ABATE\n"
           "  LEFT JOIN KORVA_PEC.BONUS_PECUARISTA BP ON BP.ID_BONUS_PECUARISTA = BPL.ID_BONUS_PECUARISTA\n"
           " WHERE ") +
         lotes + s(" AND ") + linhaDoExtrato(QStringLiteral("P")) +
         s("),\n"
           "LT AS (\n"
           "SELECT X.ID_LOTE_ABATE, ") +
         funruralDosAcertos(QStringLiteral("X.ID_LOTE_ABATE"), true) + s(" FUNRURAL_ACERTO, ") +
         fundesaDoLote(QStringLiteral("X.ID_LOTE_ABATE")) +
         s(" FUNDESA\n"
           "  FROM (SELECT DISTINCT ID_LOTE_ABATE FROM LN) X),\n"
           "FG AS (\n"
           "SELECT ROUND(SUM(LN.VALOR), 4) TOTAL_GERAL, SUM(LN.QUANTIDADE) QUANTIDADE_TOTAL,\n"
           "       SUM(LN.PESO_LIQUIDO) PESO_LIQUIDO_TOTAL, SUM(LN.VALOR_DESCONTO_FUNRURAL) FUNRURAL_LINHAS,\n"
           "       SUM(CASE WHEN LN.BONUS = 1 THEN ROUND((LN.VALOR - CASE WHEN ") +
         parametro("IMPRIME_INSS") +
         s(" = 1 THEN LN.FUNRURAL_BONUS ELSE 0 END) * LN.PERC_FIDELIDADE / 100, 2) ELSE 0 END) BONUS_FIDELIDADE,\n"
           "       SUM(CASE WHEN LN.BONUS = 1 THEN ROUND((LN.VALOR - CASE WHEN ") +
         parametro("IMPRIME_INSS") +
         s(" = 1 THEN LN.FUNRURAL_BONUS ELSE 0 END) * LN.PERC_UE / 100, 2) ELSE 0 END) BONUS_UE,\n"
           "       SUM(CASE WHEN LN.BONUS = 1 THEN ROUND((LN.VALOR - CASE WHEN ") +
         parametro("IMPRIME_INSS") +
         s(" = 1 THEN LN.FUNRURAL_BONUS ELSE 0 END) * LN.PERC_QUALIDADE / 100, 2) ELSE 0 END) BONUS_QUALIDADE,\n"
           "       MAX(LN.PERC_FIDELIDADE) PERC_BONUS_FIDELIDADE, MAX(LN.PERC_UE) PERC_BONUS_UE,\n"
           "       MAX(LN.PERC_QUALIDADE) PERC_BONUS_QUALIDADE,\n"
           "       MIN(LN.ID_LOTE_ABATE) ID_LOTE_ABATE, MIN(LN.DATA_INICIO) DATA_INICIO\n"
           "  FROM LN),\n"
           "FL AS (\n"
           "SELECT SUM(LT.FUNRURAL_ACERTO) FUNRURAL_ACERTO, SUM(LT.FUNDESA) VALOR_FUNDESA\n"
           "  FROM LT),\n"
           "FO AS (\n"
           "SELECT ") +
         despesas(escolhidos) + s(" DESPESAS, ") + imposto(escolhidos, 5) + s(" VALOR_IRRF, ") + imposto(escolhidos, 11) +
         s(" VALOR_CSLL, ") + adiantamento(escolhidos) + s(" VALOR_ADIANTAMENTO, ") +
         s("(SELECT NVL(MAX(NE2.DESCONTO_TFSA), 0) FROM KORVA_MAT.NOTA_ENTRADA NE2 WHERE NE2.ID_NOTA_ENTRADA IN (") +
         notasDosAcertos(escolhidos) + s(")) DESCONTO_TFSA, ") + fundo("FUNDEPEC", escolhidos, escolhidos) + s(" VALOR_FUNDEPEC, ") +
         fundo("FUNDEINFRA", escolhidos, escolhidos) + s(" VALOR_FUNDEINFRA, ") + comissao() + s(" VALOR_COMISSAO, ") + frete() +
         s(" VALOR_FRETE, ") + gta() + s(" VALOR_GTA, ") + parametro("IMPRIME_INSS") +
         s(" IMPRIME_INSS,\n       (SELECT LISTAGG(Y.NUMERO_LOTE, ',') WITHIN GROUP (ORDER BY Y.NUMERO_LOTE)"
           " FROM (SELECT DISTINCT NUMERO_LOTE FROM LN) Y) NUMERO_LOTE,\n       ") +
         s(kEmailPecuarista) +
         s(" E_MAIL_PECUARISTA\n"
           "  FROM DUAL),\n"
           "FT AS (\n"
           "SELECT FG.*, FL.FUNRURAL_ACERTO, FL.VALOR_FUNDESA, FO.*,\n"
           "       CASE WHEN FL.FUNRURAL_ACERTO <> 0 THEN FL.FUNRURAL_ACERTO ELSE FG.FUNRURAL_LINHAS END VALOR_FUNRURAL\n"
           "  FROM FG CROSS JOIN FL CROSS JOIN FO),\n"
           "GR AS (\n"
           "SELECT LN.ESPECIE, LN.CLASSIFICACAO, LN.TIPIFICACAO_NORMAL, LN.SIGLA,\n"
           "       TO_CHAR(LN.PESO_INICIAL) || ' até ' || TO_CHAR(LN.PESO_FINAL) DESDE_ATE, LN.QUALIDADE, LN.IDADE,\n"
           "       LN.DESCONTO, SUM(LN.QUANTIDADE) QUANTIDADE, SUM(LN.PESO) PESO, SUM(LN.PESO_LIQUIDO) PESO_LIQUIDO,\n"
           "       LN.VALOR_UNITARIO, ROUND(SUM(LN.VALOR), 4) TOTAL, MAX(LN.OBSERVACOES_ACERTO) OBSERVACOES_ACERTO\n"
           "  FROM LN\n"
           " GROUP BY LN.ESPECIE, LN.CLASSIFICACAO, LN.TIPIFICACAO_NORMAL, LN.SIGLA, LN.PESO_INICIAL, LN.PESO_FINAL,\n"
           "          LN.QUALIDADE, LN.IDADE, LN.DESCONTO, LN.VALOR_UNITARIO)\n"
           "SELECT GR.ESPECIE \"ESPECIE PESAGEM\", GR.CLASSIFICACAO, GR.TIPIFICACAO_NORMAL, GR.SIGLA, GR.DESDE_ATE,\n"
           "       GR.QUALIDADE DESCRICAO, GR.IDADE ID_IDADE, GR.DESCONTO \"DESCONTO EFETUADO\", GR.QUANTIDADE, GR.PESO,\n"
           "       GR.PESO_LIQUIDO, GR.VALOR_UNITARIO, GR.TOTAL, GR.OBSERVACOES_ACERTO,\n"
           "       FT.TOTAL_GERAL, FT.QUANTIDADE_TOTAL, FT.VALOR_FUNRURAL + FT.DESCONTO_TFSA VALOR_FUNRURAL,\n"
           "       FT.DESCONTO_TFSA, FT.DESPESAS, FT.VALOR_ADIANTAMENTO, FT.VALOR_FUNDEPEC, FT.VALOR_FUNDEINFRA,\n"
           "       FT.VALOR_FUNDESA, FT.VALOR_IRRF, FT.VALOR_CSLL, FT.VALOR_COMISSAO, FT.VALOR_FRETE, FT.VALOR_GTA,\n"
           "       FT.PERC_BONUS_FIDELIDADE, FT.PERC_BONUS_UE, FT.PERC_BONUS_QUALIDADE,\n"
           "       FT.BONUS_FIDELIDADE, FT.BONUS_UE, FT.BONUS_QUALIDADE,\n"
           "       ROUND(FT.TOTAL_GERAL - FT.DESPESAS - FT.VALOR_ADIANTAMENTO\n"
           "             - CASE WHEN FT.IMPRIME_INSS = 1 THEN FT.VALOR_FUNRURAL ELSE 0 END - FT.VALOR_IRRF - FT.VALOR_CSLL\n"
           "             + FT.BONUS_FIDELIDADE + FT.BONUS_UE + FT.BONUS_QUALIDADE + FT.VALOR_COMISSAO + FT.VALOR_FRETE\n"
           "             + FT.VALOR_GTA - FT.DESCONTO_TFSA, 2)\n"
           "         - FT.VALOR_FUNDEPEC - FT.VALOR_FUNDESA - FT.VALOR_FUNDEINFRA VALOR_TOTAL_GERAL,\n"
           "       CASE WHEN FT.PESO_LIQUIDO_TOTAL > 0 THEN ROUND(FT.TOTAL_GERAL / FT.PESO_LIQUIDO_TOTAL * ") +
         s(kDivisor) +
         s(", 4) ELSE 0 END VALOR_UNITARIO_MEDIO,\n"
           "       OC.ID_ORDEM_COMPRA_GADO, AC.NOME ASSESSOR,\n"
           "       NVL(KORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(FT.ID_LOTE_ABATE), NVL(OC.NOME_PECUARISTA, EP.NOME)) PECUARISTA,\n"
           "       PR.DESCRICAO PROPRIEDADE_RURAL, CI.NOME CIDADE, CI.UF NOMEUF,\n"
           "       TO_CHAR(FT.DATA_INICIO, 'DD/MM/YYYY HH24:MI:SS') DATA_INICIO, FT.ID_LOTE_ABATE, FT.NUMERO_LOTE,\n"
           "       IX.DESCRICAO DESCRICAO_MOEDA, OC.ID_ENTIDADE_PROPRIETARIO ID_PECUARISTA, OC.DATA_ABATE,\n"
           "       FT.E_MAIL_PECUARISTA, ") +
         s(kEmpresa) +
         s(", OC.CODIGO_EMPRESA\n"
           "  FROM GR CROSS JOIN FT\n"
           "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
           "  JOIN KORVA_VEN.ENTIDADE EP ON EP.ID_ENTIDADE = OC.ID_ENTIDADE_PROPRIETARIO\n"
           "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = OC.CODIGO_EMPRESA\n"
           "  LEFT JOIN KORVA_FIN.INDICE IX ON IX.CODIGO_INDICE = OC.CODIGO_INDICE\n"
           "  LEFT JOIN KORVA_VEN.ENTIDADE AC ON AC.ID_ENTIDADE = OC.ID_ENTIDADE_ACESSOR\n"
           "  LEFT JOIN KORVA_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = OC.ID_PROPRIEDADE_RURAL\n"
           "  LEFT JOIN KORVA_FIN.CEP CE ON CE.ID_CEP = PR.ID_CEP\n"
           "  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.ID_CIDADE = CE.ID_CIDADE\n"
           " ORDER BY GR.SIGLA, GR.TIPIFICACAO_NORMAL, GR.ESPECIE DESC");
}

// Serves statements B and C and, with contrato set, the contract statement. LN gives each line its
// group, LG pairs groups with lots, LT works out Funrural and Fundesa per lot, and GF gathers one
// row of deductions per group. The last SELECT joins GF back to the lines and sums over each
// group, so every line carries its group's totals. LT chooses between settlement Funrural and the
// bound rate lot by lot. The LOTE column reads :IMPRIME_RECIBO_UNICO in the contract text too, so
// that bind is needed in both forms.
QString sqlRelatorioB(bool contrato) {
  // The group of a line (GRUPO): 0 for a single receipt, else its lot, so two lots of the same
  // slaughter sequence on different days net apart; SEQUENCIA shows the lot's sequence (0 for a
  // single receipt). The contract statement nets every lot together whatever the choice.
  const QString grupo = contrato ? QStringLiteral("0")
                                 : QStringLiteral("CASE WHEN :IMPRIME_RECIBO_UNICO = 1 THEN 0 ELSE LA.ID_LOTE_ABATE END");
  // For display only: no sum is partitioned by it. A lot without a sequence shows its lot number
  // instead.
  const QString sequencia =
      contrato ? QStringLiteral("0")
               : QStringLiteral("CASE WHEN :IMPRIME_RECIBO_UNICO = 1 THEN 0 ELSE NVL(LA.SEQUENCIA, LA.NUMERO_LOTE) END");
  // Reads GQ.GRUPO from the enclosing row, so it works only inside GF. The narrower condition
  // built on it below settles where whole amounts go: if lots 11 and 12 share a settlement with an
  // advance of 5000, group 11 deducts 5000 and group 12 deducts 0. If only lot 12 is on the
  // statement, it becomes the lowest and takes the 5000.
  const QString doGrupo = QStringLiteral("AL0.ID_LOTE_ABATE IN (SELECT LG2.ID_LOTE_ABATE FROM LG LG2 WHERE LG2.GRUPO = GQ.GRUPO)");
  // What a settlement carries as a whole (its advance, its invoices' funds) goes to the group of
  // its lowest statement lot, so a settlement of two lots is deducted once.
  const QString acertoDoGrupo =
      doGrupo + QStringLiteral(" AND AL0.ID_LOTE_ABATE = (SELECT MIN(AL9.ID_LOTE_ABATE) FROM KORVA_PEC.ACERTO_LOTE AL9"
                               " WHERE AL9.ID_ACERTO = AL0.ID_ACERTO AND AL9.ID_LOTE_ABATE IN (SELECT LG4.ID_LOTE_ABATE FROM LG LG4))");
  // A typed advance is deducted once, in the first group.
  const QString digitado =
      QStringLiteral("CASE WHEN GQ.GRUPO = (SELECT MIN(LG3.GRUPO) FROM LG LG3) THEN NVL(:ADIANTAMENTO, 0) ELSE 0 END");
  // The contract's base value of the order and a line's negotiated and settled value.
  const QString base =
      s("NVL(OC.VALOR_BASE_MACHO, 0) + NVL(OC.VALOR_BASE_MACHO, 0) * NVL(OC.PERCENTUAL_ACRESCIMO_FUNRURAL, 0) / 100"
        " + CASE WHEN OC.TIPO_AJUSTE_MACHO_PRAZO = 'V' THEN NVL(OC.AJUSTE_MACHO_PRAZO, 0)"
        " ELSE NVL(OC.VALOR_BASE_MACHO, 0) * NVL(OC.AJUSTE_MACHO_PRAZO, 0) / 100 END");
  // Both stay empty for statements B and C. They must be filled together, as the contract columns
  // use the aliases LAB and DA that only these joins bring in.
  QString colunasContrato;
  QString juncoesContrato;
  // A line's amount by the purchase unit, the basis its Funrural and the statement's other
  // deductions are taken from.
  QString valorLinha = s("ROUND(") + valor(QStringLiteral("P")) + s(", 4)");
  if (contrato) {
    // Each addition is an amount when its type is 'V' and a percentage of the base otherwise. A
    // VALOR_BASE_MACHO of 300 with a 1.5% Funrural increase and a term adjustment of 2 by value
    // makes a base of 306.50; a 2% bonus adds 6.13 and a qualification of 3 by value adds 3,
    // giving 315.63. base is an open sum, so it needs brackets wherever it is multiplied.
    const QString negociado =
        s("ROUND((") + base + s(") + CASE WHEN P.TIPO_VALOR = 'V' THEN NVL(P.VALOR_BONUS_DESCONTO, 0)"
                               " ELSE (") + base + s(") * NVL(P.VALOR_BONUS_DESCONTO, 0) / 100 END"
                               " + CASE WHEN P.TP_ACRESCIMO_HABILITACAO = 'V' THEN NVL(P.ACRESCIMO_HABILITACAO, 0)"
                               " ELSE (") + base + s(") * NVL(P.ACRESCIMO_HABILITACAO, 0) / 100 END, 2)");
    // An order linked to a contract through ID_CONTRATO_MP takes no classification discount.
    // Otherwise type 'P' gives a percentage, and for the rest the package returns the discount for
    // the order's currency index. The settled value below has to read TIPO_DESCONTO again to know
    // whether to subtract the figure or apply it as a rate.
    const QString descontoClassificacao =
        s("CASE WHEN NVL(OC.ID_CONTRATO_MP, 0) > 0 THEN 0 WHEN CP.TIPO_DESCONTO = 'P' THEN NVL(CP.PERCENTUAL_DESCONTO, 0)"
          " ELSE KORVA_PEC.PKG_CLASSIFICACAO_PESAGEM.VALOR_DESCONTO_POR_INDICE(CP.ID_CLASSIFICACAO_PESAGEM, OC.CODIGO_INDICE) END");
    // Both discounts are taken from the negotiated value, not one from what the other leaves. From
    // 315.63, a 2% classification discount (6.3126) and a 1% typification discount (3.1563) leave
    // 306.16 after rounding.
    const QString acerto = s("ROUND(") + negociado + s(" - CASE WHEN CP.TIPO_DESCONTO = 'V' THEN ") + descontoClassificacao +
                           s(" ELSE ") + negociado + s(" * (") + descontoClassificacao + s(") / 100 END - ") + negociado +
                           s(" * NVL(TG.DESCONTO, 0) / 100, 2)");
    // The bonus and qualification columns carry amounts even when they were entered as
    // percentages, which lets them be averaged below. The names VALOR_BASE, VALOR_BONUS_DESCONTO,
    // ACRESCIMO_HABILITACAO and VALOR_NEGOCIADO are repeated in the list of means, so rename them
    // in both places.
    colunasContrato = s(",\n       CP.DESCRICAO FAIXA_PESAGEM, LAB.DESCRICAO CLASSIFICACAO_LINHA, DA.SIGLA HABILITACAO,\n       ") +
                      base + s(" VALOR_BASE, ") +
                      s("CASE WHEN P.TIPO_VALOR = 'V' THEN NVL(P.VALOR_BONUS_DESCONTO, 0) ELSE (") + base +
                      s(") * NVL(P.VALOR_BONUS_DESCONTO, 0) / 100 END VALOR_BONUS_DESCONTO,\n       ") +
                      s("CASE WHEN P.TP_ACRESCIMO_HABILITACAO = 'V' THEN NVL(P.ACRESCIMO_HABILITACAO, 0) ELSE (") + base +
                      s(") * NVL(P.ACRESCIMO_HABILITACAO, 0) / 100 END ACRESCIMO_HABILITACAO,\n       ") +
                      s("CASE WHEN P.TIPO_VALOR = 'V' THEN KORVA_FIN.PKG_INDICE.CIFRA_MOEDA(OC.CODIGO_INDICE) ELSE '%' END"
                        " UNIDADE_BONUS_DESCONTO,\n       CASE WHEN P.TP_ACRESCIMO_HABILITACAO = 'V'"
                        " THEN KORVA_FIN.PKG_INDICE.CIFRA_MOEDA(OC.CODIGO_INDICE) ELSE '%' END UNIDADE_ACRESCIMO,\n       ") +
                      negociado + s(" VALOR_NEGOCIADO, ") + descontoClassificacao + s(" DESCONTO_CLASSIFICACAO, ") +
                      s("NVL(TG.DESCONTO, 0) DESCONTO_TIPIFICACAO, ") + acerto + s(" VALOR_ACERTO");
    // Left joins, so a price line without a slaughter line or destination stays on the statement
    // and in its totals.
    juncoesContrato = s("  LEFT JOIN KORVA_PEC.LINHA_ABATE LAB ON LAB.ID_LINHA_ABATE = P.ID_LINHA_ABATE\n"
                        "  LEFT JOIN KORVA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = P.ID_DESTINO_ABATE\n");
    // The contract pays by arrobas rounded to two places at the settled value, not at the line's
    // stored unit price: 452 kg are 30.13 arrobas, and at 306.16 they come to 9224.6008. The
    // divisor is a fixed 15, which is why the mean unit value in the final SELECT also uses 15 for
    // a contract. The lots' Funrural still comes from valorDoLote(), that is, from the stored
    // prices.
    valorLinha = s("ROUND(ROUND(NVL(P.PESO_LIQUIDO, 0) / 15, 2) * ") + acerto + s(", 4)");
  }
  // Reached only by a lot without settlement Funrural in an order that isn't free of it.
  const QString taxa = QStringLiteral(":ALIQUOTA_FUNRURAL");
  // Weighting matters when lines differ in size: 10 arrobas at 300 and 30 at 310 give 12300 / 40 =
  // 307.50, where a plain mean would give 305. A group with no arrobas yields 0 and avoids a
  // division by zero. The expressions are appended to the final SELECT, where LN already carries
  // the columns they average.
  QString mediasContrato;
  if (contrato) {
    // Arroba-weighted means of the group.
    for (const char* c : {"VALOR_BASE", "VALOR_BONUS_DESCONTO", "ACRESCIMO_HABILITACAO", "VALOR_NEGOCIADO"})
      mediasContrato += QStringLiteral(",\n       CASE WHEN SUM(LN.ARROBA) OVER (PARTITION BY LN.GRUPO) = 0 THEN 0"
                                       " ELSE ROUND(SUM(LN.ARROBA * LN.%1) OVER (PARTITION BY LN.GRUPO)"
                                       " / SUM(LN.ARROBA) OVER (PARTITION BY LN.GRUPO), 2) END MEDIA_%1")
                            .arg(QString::fromLatin1(c));
  }
  // The net value is the group's gross less its Funrural, Fundepec, Fundesa, advance and
  // Fundeinfra: 60000 less 900, 100 and 5000 leaves 54000. Because each line repeats these group
  // figures, a report must print them once per group and never sum them. The query sorts by lot
  // number and then by group, which keeps a group's rows together even when two lots share a
  // number. Zero heads or zero weight in a group gives a mean of 0 in place of a division error.
  return s("WITH LN AS (\n"
           "SELECT /*PRG# 3362*/ OC.ID_ORDEM_COMPRA_GADO, ") +
         grupo + s(" GRUPO, ") + sequencia + s(" SEQUENCIA,\n       CASE WHEN :IMPRIME_RECIBO_UNICO = 1 THEN TO_CHAR(LA.NUMERO_LOTE)"
                   " ELSE TO_CHAR(LA.NUMERO_LOTE) || ' / ' || TO_CHAR(NVL(LA.SEQUENCIA, LA.NUMERO_LOTE)) END LOTE,\n"
                   "       LA.ID_LOTE_ABATE, LA.NUMERO_LOTE, NVL(EGP.DESCRICAO, EGL.DESCRICAO) ESPECIE, CP.DESCRICAO CLASSIFICACAO,\n"
                   "       CP.PESO_INICIAL, TG.DESCRICAO TIPIFICACAO, QC.DESCRICAO QUALIDADE, IG.DESCRICAO ID_IDADE,\n"
                   "       NVL(P.DESCONTO_PESO, CP.PERCENTUAL_DESCONTO) PERCENTUAL_DESCONTO,\n"
                   "       NVL(P.DESCONTO, TG.DESCONTO) PERC_DESCONTO_DESTINO,\n"
                   "       (SELECT MAX(GD.PERCENTUAL_DESCONTO) FROM KORVA_PEC.ESPECIE_GADO_DESCONTO GD"
                   " WHERE GD.CODIGO_EMPRESA = OC.CODIGO_EMPRESA AND GD.ID_ESPECIE_GADO = NVL(P.ESPECIE_PAUTA, P.ID_ESPECIE_GADO)"
                   " AND GD.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO AND GD.ID_QUALIDADE_CARCACA = P.ID_QUALIDADE_CARCACA)"
                   " PERC_DESCONTO_QUALIDADE_DEST,\n"
                   "       P.QUANTIDADE, P.PESO_LIQUIDO, ROUND(NVL(P.PESO_LIQUIDO, 0) / 15, 2) ARROBA,\n"
                   "       CASE WHEN NVL(P.QUANTIDADE, 0) = 0 THEN 0 ELSE ROUND(NVL(P.PESO_LIQUIDO, 0) / 15 / P.QUANTIDADE, 2) END"
                   " ARROBA_MEDIA,\n"
                   "       P.VALOR_UNITARIO, ") +
         valorLinha + s(" VALOR_TOTAL, LA.OBSERVACOES_ACERTO OBSERVACAO") + colunasContrato +
         s("\n  FROM KORVA_PEC.LOTE_ABATE_PRECO P\n"
           "  JOIN KORVA_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = P.ID_LOTE_ABATE\n"
           "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO\n"
           "  LEFT JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM CP ON CP.ID_CLASSIFICACAO_PESAGEM = P.ID_CLASSIFICACAO_PESAGEM\n"
           "  LEFT JOIN KORVA_PEC.ESPECIE_GADO EGP ON EGP.ID_ESPECIE_GADO = P.ESPECIE_PAUTA\n"
           "  LEFT JOIN KORVA_PEC.ESPECIE_GADO EGL ON EGL.ID_ESPECIE_GADO = P.ID_ESPECIE_GADO\n"
           "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO TG ON TG.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO\n"
           "  LEFT JOIN KORVA_PEC.QUALIDADE_CARCACA QC ON QC.ID_QUALIDADE_CARCACA = P.ID_QUALIDADE_CARCACA\n"
           "  LEFT JOIN KORVA_PEC.IDADE_GADO IG ON IG.ID_IDADE = P.ID_IDADE\n") +
         juncoesContrato + s(" WHERE ") + lotesEscolhidos(QStringLiteral("LA")) + s(" AND ") + linhaDoExtrato(QStringLiteral("P")) +
         s("),\n"
           "LG AS (SELECT DISTINCT LN.GRUPO, LN.ID_LOTE_ABATE FROM LN),\n"
           "LT AS (\n"
           "SELECT LG.GRUPO, LG.ID_LOTE_ABATE,\n"
           "       CASE WHEN ") +
         funruralDosAcertos(QStringLiteral("LG.ID_LOTE_ABATE"), false) + s(" <> 0 THEN ") +
         funruralDosAcertos(QStringLiteral("LG.ID_LOTE_ABATE"), false) + s(" WHEN ") + s(kFunruralLivre) +
         s(" = 1 THEN 0 ELSE ROUND(") + valorDoLote(QStringLiteral("LG.ID_LOTE_ABATE")) + s(" * ") + taxa +
         s(" / 100, 2) END FUNRURAL_LOTE,\n       ") + fundesaDoLote(QStringLiteral("LG.ID_LOTE_ABATE")) +
         s(" FUNDESA_LOTE\n"
           "  FROM LG),\n"
           "GQ AS (SELECT DISTINCT GRUPO FROM LG),\n"
           "GF AS (\n"
           "SELECT GQ.GRUPO,\n"
           "       (SELECT SUM(LT.FUNRURAL_LOTE) FROM LT WHERE LT.GRUPO = GQ.GRUPO) FUNRURAL,\n"
           "       (SELECT SUM(LT.FUNDESA_LOTE) FROM LT WHERE LT.GRUPO = GQ.GRUPO) VALOR_FUNDESA,\n       ") +
         fundo("FUNDEPEC", acertoDoGrupo, doGrupo, false) + s(" VALOR_FUNDEPEC_TMP,\n       ") +
         fundo("FUNDEINFRA", acertoDoGrupo, doGrupo, false) +
         s(" VALOR_FUNDEINFRA,\n       ") + adiantamento(acertoDoGrupo, digitado) +
         s(" ADIANTAMENTO\n"
           "  FROM GQ)\n"
           "SELECT LN.*, AC.NOME ASSESSOR, EP.NOME PECUARISTA, PR.DESCRICAO PROPRIEDADE, CI.NOME CIDADE, CI.UF,\n"
           "       OC.DATA_ABATE, TO_CHAR(SYSDATE, 'HH24:MI:SS') HORA,\n"
           "       (SELECT MAX(FP.DATA) FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA FP"
           " WHERE FP.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO) VENCIMENTO,\n"
           "       GF.FUNRURAL VALOR_FUNRURAL, GF.FUNRURAL, GF.ADIANTAMENTO, GF.VALOR_FUNDESA,\n"
           "       GF.VALOR_FUNDEPEC_TMP, GF.VALOR_FUNDEINFRA,\n"
           "       CASE WHEN GF.VALOR_FUNDESA > 0 THEN GF.VALOR_FUNDESA ELSE GF.VALOR_FUNDEPEC_TMP END VALOR_FUNDEPEC,\n"
           "       CASE WHEN SUM(LN.QUANTIDADE) OVER (PARTITION BY LN.GRUPO) = 0 THEN 0\n"
           "            ELSE ROUND(SUM(LN.PESO_LIQUIDO) OVER (PARTITION BY LN.GRUPO)\n"
           "                       / SUM(LN.QUANTIDADE) OVER (PARTITION BY LN.GRUPO) / 15, 2) END TOTAL_ARROBA,\n"
           "       CASE WHEN SUM(LN.PESO_LIQUIDO) OVER (PARTITION BY LN.GRUPO) = 0 THEN 0\n"
           "            ELSE ROUND(SUM(LN.VALOR_TOTAL) OVER (PARTITION BY LN.GRUPO)\n"
           "                       / (SUM(LN.PESO_LIQUIDO) OVER (PARTITION BY LN.GRUPO) / ") +
         s(contrato ? "15" : kDivisor) +
         s("), 4) END MEDIA_VALOR_UNITARIO,\n"
           "       ROUND(SUM(LN.VALOR_TOTAL) OVER (PARTITION BY LN.GRUPO), 4) VALOR_TOTAL_BRUTO,\n"
           "       ROUND(SUM(LN.VALOR_TOTAL) OVER (PARTITION BY LN.GRUPO), 4) - GF.FUNRURAL - GF.VALOR_FUNDEPEC_TMP\n"
           "         - GF.VALOR_FUNDESA - GF.ADIANTAMENTO - GF.VALOR_FUNDEINFRA VALOR_LIQUIDO") +
         mediasContrato + s(",\n       ") + s(kEmailPecuarista) + s(" E_MAIL_PECUARISTA, ") + s(kEmpresa) +
         s(", OC.CODIGO_EMPRESA, TRIM(USER) \"USER\"\n"
           "  FROM LN\n"
           "  JOIN GF ON GF.GRUPO = LN.GRUPO\n"
           "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = LN.ID_ORDEM_COMPRA_GADO\n"
           "  JOIN KORVA_VEN.ENTIDADE EP ON EP.ID_ENTIDADE = OC.ID_ENTIDADE_PROPRIETARIO\n"
           "  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = OC.CODIGO_EMPRESA\n"
           "  LEFT JOIN KORVA_VEN.ENTIDADE AC ON AC.ID_ENTIDADE = OC.ID_ENTIDADE_ACESSOR\n"
           "  LEFT JOIN KORVA_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = OC.ID_PROPRIEDADE_RURAL\n"
           "  LEFT JOIN KORVA_FIN.CEP CE ON CE.ID_CEP = PR.ID_CEP\n"
           "  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.ID_CIDADE = CE.ID_CIDADE\n"
           " ORDER BY LN.NUMERO_LOTE, LN.GRUPO, LN.LOTE, LN.ESPECIE, LN.PESO_INICIAL DESC, LN.QUALIDADE");
}

// Gives the advance that adiantamento() would find with the box unticked, without running a whole
// statement. It starts from the lot selection and not from the printed lines, so a chosen lot
// without printable lines still counts. Selecting from DUAL returns one row in every case, with 0
// when no settlement exists.
QString sqlAdiantamentoDosLotes() {
  return s("SELECT /*PRG# 3362*/ (SELECT NVL(SUM(A6.VALOR_ADIANTAMENTO), 0) FROM KORVA_PEC.ACERTO A6 WHERE A6.ID_ACERTO IN (") +
         acertosDosLotes(s("AL0.ID_LOTE_ABATE IN (SELECT LA.ID_LOTE_ABATE FROM KORVA_PEC.LOTE_ABATE LA WHERE ") +
                         lotesEscolhidos(QStringLiteral("LA")) + s(")")) +
         s(")) VALOR_ADIANTAMENTO FROM DUAL");
}

// Joins the different due dates of the chosen lots into one text. DISTINCT makes lots that share a
// due date show it once, and the text is cut at 1000 characters. As an aggregate without GROUP BY
// it returns one row even when no lot has a due date, and the column is then NULL.
QString sqlAcertoFormaPagamento() {
  return s("SELECT /*PRG# 3362*/ SUBSTR(LISTAGG(X.VENCIMENTO, ', ') WITHIN GROUP (ORDER BY X.VENCIMENTO), 1, 1000) VENCIMENTOS\n"
           "  FROM (SELECT DISTINCT KORVA_PEC.PKG_LOTE_ABATE.VENCIMENTO_ACERTO(LA.ID_LOTE_ABATE) VENCIMENTO\n"
           "          FROM KORVA_PEC.LOTE_ABATE LA\n"
           "         WHERE ") +
         lotesEscolhidos(QStringLiteral("LA")) +
         s(") X\n"
           " WHERE X.VENCIMENTO IS NOT NULL");
}

namespace {
// Common head of the three account queries, so their results have the same columns and can feed
// the same printing code. It stops before any WHERE so that a caller can add a join first. The
// dash appears only with a check digit: account 1234 with digit 5 reads 1234-5, and without one
// just 1234. An account whose bank isn't registered is kept, with no bank name.
const char* const kContaColunas =
    "SELECT /*PRG# 3362*/ C.ID_CONTA_CORRENTE_ENTIDADE, C.CODIGO_BANCO, B.NOME NOME_BANCO,\n"
    "       C.AGENCIA || NVL2(C.DIGITO_AGENCIA, '-' || C.DIGITO_AGENCIA, '') AGENCIA,\n"
    "       C.CONTA || NVL2(C.DIGITO_CONTA, '-' || C.DIGITO_CONTA, '') CONTA, C.NOME FAVORECIDO, C.CHAVE_PIX\n"
    "  FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE C\n"
    "  LEFT JOIN KORVA_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO\n";
}

// Finds accounts by the rancher's ID, which statement A returns as ID_PECUARISTA. An account with
// ATIVA empty counts as active; only 0 leaves it out.
QString sqlContasBancariasEntidade() {
  return s(kContaColunas) + s(" WHERE C.ID_ENTIDADE = :ID_PECUARISTA AND NVL(C.ATIVA, 1) <> 0\n ORDER BY C.ID_CONTA_CORRENTE_ENTIDADE");
}
// Returns the accounts linked to this order. ATIVA isn't tested, so an account made inactive after
// it was linked still appears.
QString sqlAcertoContasBancarias() {
  return s(kContaColunas) +
         s("  JOIN KORVA_PEC.ACERTO_CONTA_BANCARIA ACB ON ACB.ID_CONTA_CORRENTE_ENTIDADE = C.ID_CONTA_CORRENTE_ENTIDADE\n"
           " WHERE ACB.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n ORDER BY C.ID_CONTA_CORRENTE_ENTIDADE");
}
// Applies the same rule as sqlContasBancariasEntidade() but reaches the owner through the order,
// so it can run when only the order's ID is at hand.
QString sqlAllContasBancarias2() {
  return s(kContaColunas) +
         s(" WHERE C.ID_ENTIDADE = (SELECT O.ID_ENTIDADE_PROPRIETARIO FROM KORVA_PEC.ORDEM_COMPRA_GADO O"
           " WHERE O.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO) AND NVL(C.ATIVA, 1) <> 0\n ORDER BY C.ID_CONTA_CORRENTE_ENTIDADE");
}
// Works on a single lot, not on the chosen list, so it has to be run once per lot. PESO is the net
// weight and the gross is rebuilt from it: 12.5 plus a tare of 1.5 gives 14. The totals are window
// sums repeated on every row, and reversed weighings are in neither the rows nor the totals.
QString sqlPesagemFeto() {
  return s("SELECT /*PRG# 3362*/ F.SEQUENCIA_CARCACA, F.PESO, F.TARA, NVL(F.PESO, 0) + NVL(F.TARA, 0) PESO_BRUTO,\n"
           "       SUM(NVL(F.PESO, 0)) OVER () TOTAL_PESO, SUM(NVL(F.PESO, 0) + NVL(F.TARA, 0)) OVER () TOTAL_PESO_BRUTO\n"
           "  FROM KORVA_PEC.PESAGEM_FETO F\n"
           " WHERE F.ID_LOTE_ABATE = :ID_LOTE_ABATE AND F.DATA_ESTORNO IS NULL\n"
           " ORDER BY F.SEQUENCIA_CARCACA");
}

namespace {

// The mean kilograms and arrobas per head of a summary row, rounded alike in both summaries.
QString medias(const char* x, const char* peso) {
  // For 20 heads and 5400 kg this gives 270.00 kg and 18.00 arrobas. The arrobas are worked out
  // from the full weight, not from the rounded kilograms, so the two means don't share a rounding
  // error. x and peso are pasted in as alias and column names, and the row must also have a
  // QUANTIDADE column.
  return QStringLiteral("CASE WHEN %1.QUANTIDADE = 0 THEN 0 ELSE ROUND(%1.%2 / %1.QUANTIDADE, 2) END MEDIA_KG,\n"
                        "       CASE WHEN %1.QUANTIDADE = 0 THEN 0 ELSE ROUND(%1.%2 / %1.QUANTIDADE / 15, 2) END MEDIA_ARROBA")
      .arg(QLatin1String(x), QLatin1String(peso));
}

}  // namespace

// :GRUPO takes the GRUPO value of sqlRelatorioB(): a lot's ID narrows the summary to that lot, and
// 0, used for a single receipt or a contract, covers all the chosen lots. Rendering lines are left
// out here even when :GRAXARIA is 1, but the bind is still in the text and must be set.
QString sqlResumoQualidade() {
  // The percentages are of heads, not weight, and are rounded to whole numbers, so they may not
  // add up to 100: three qualities with equal heads show 33 each. Lines without a quality form a
  // row of their own with an empty name.
  return s("WITH Q AS (\n"
           "SELECT /*PRG# 3362*/ P.ID_QUALIDADE_CARCACA, QC.DESCRICAO QUALIDADE, SUM(NVL(P.QUANTIDADE, 0)) QUANTIDADE,\n"
           "       SUM(NVL(P.PESO_LIQUIDO, 0)) PESO_LIQUIDO\n"
           "  FROM KORVA_PEC.LOTE_ABATE_PRECO P\n"
           "  JOIN KORVA_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = P.ID_LOTE_ABATE\n"
           "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO\n"
           "  LEFT JOIN KORVA_PEC.QUALIDADE_CARCACA QC ON QC.ID_QUALIDADE_CARCACA = P.ID_QUALIDADE_CARCACA\n"
           " WHERE ") +
         lotesEscolhidos(QStringLiteral("LA")) + s(" AND ") + linhaDoExtrato(QStringLiteral("P")) +
         s("\n   AND (:GRUPO = 0 OR LA.ID_LOTE_ABATE = :GRUPO)\n"
           "   AND NOT EXISTS (SELECT 1 FROM KORVA_PEC.TIPIFICACAO_GADO TG WHERE TG.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO\n"
           "                   AND NVL(TG.GRAXARIA, 0) = 1)\n"
           " GROUP BY P.ID_QUALIDADE_CARCACA, QC.DESCRICAO)\n"
           "SELECT Q.QUALIDADE, Q.QUANTIDADE, Q.PESO_LIQUIDO,\n"
           "       CASE WHEN SUM(Q.QUANTIDADE) OVER () = 0 THEN 0\n"
           "            ELSE ROUND(100 * Q.QUANTIDADE / SUM(Q.QUANTIDADE) OVER ()) END PERCENTUAL,\n"
           "       ") +
         medias("Q", "PESO_LIQUIDO") +
         s("\n  FROM Q\n"
           " ORDER BY Q.QUALIDADE, Q.ID_QUALIDADE_CARCACA");
}

// Counts weighed carcasses and not price lines, so its heads and weight can differ from the
// quality summary's. A slaughter record without a weighing isn't counted, and neither the weight
// type nor :GRAXARIA plays a part. MES_INICIAL is carried along only to sort the ages from
// youngest to oldest, which their descriptions wouldn't do; MIN lets it pass the GROUP BY.
QString sqlResumoIdade() {
  return s("WITH I AS (\n"
           "SELECT /*PRG# 3362*/ RA.ID_IDADE, IG.DESCRICAO IDADE, MIN(IG.MES_INICIAL) MES_INICIAL, COUNT(1) QUANTIDADE,\n"
           "       SUM(NVL(CP.PESO1, 0) + NVL(CP.PESO2, 0)) PESO\n"
           "  FROM KORVA_PEC.REGISTRO_ABATE RA\n"
           "  JOIN KORVA_PEC.CARCACA_PESAGEM CP ON CP.ID_REGISTRO_ABATE = RA.ID_REGISTRO_ABATE\n"
           "  JOIN KORVA_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = RA.ID_LOTE_ABATE\n"
           "  LEFT JOIN KORVA_PEC.IDADE_GADO IG ON IG.ID_IDADE = RA.ID_IDADE\n"
           " WHERE ") +
         lotesEscolhidos(QStringLiteral("LA")) +
         s("\n GROUP BY RA.ID_IDADE, IG.DESCRICAO)\n"
           "SELECT I.IDADE, I.QUANTIDADE, I.PESO,\n"
           "       ") +
         medias("I", "PESO") +
         s("\n  FROM I\n"
           " ORDER BY I.MES_INICIAL, I.ID_IDADE");
}
// Reaches the company through the order, so it needs no company code. The defaults fill empty
// columns only: a company without a PARAMETROS row returns no row, not a row of defaults. An empty
// layout is read as 'A', and the three descriptions fall back to the usual names of the
// deductions.
QString sqlParametros() {
  return s("SELECT /*PRG# 3362*/ P.CODIGO_EMPRESA, NVL(P.LAYOUT_ACERTO, 'A') LAYOUT_ACERTO, NVL(P.IMPRIME_INSS, 0) IMPRIME_INSS,\n"
           "       NVL(P.IMPR_FRETE_COMISS_DESPESA_GTA, 0) IMPR_FRETE_COMISS_DESPESA_GTA,\n"
           "       NVL(P.DIGITA_FUNRURAL_ORDEM_COMPRA, 0) DIGITA_FUNRURAL_ORDEM_COMPRA,\n"
           "       NVL(P.DESCRICAO_FUNRURAL, 'Funrural') DESCRICAO_FUNRURAL,\n"
           "       NVL(P.DESCRICAO_CAMPO_FUNDEPEC, 'Fundepec') DESCRICAO_CAMPO_FUNDEPEC,\n"
           "       NVL(P.DESCRICAO_CAMPO_FUNDEINFRA, 'Fundeinfra') DESCRICAO_CAMPO_FUNDEINFRA\n"
           "  FROM KORVA_PEC.PARAMETROS P\n"
           "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
           " WHERE O.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO");
}
// Keyed by company code and not by the order, so the code must be known first; sqlParametros()
// returns it.
QString sqlParametroCompra() {
  return s("SELECT /*PRG# 3362*/ P.CODIGO_EMPRESA, NVL(P.CONTA_BANCARIA_FAVORECIDO, 0) CONTA_BANCARIA_FAVORECIDO,\n"
           "       NVL(P.PROGRAMA_BONUS, 0) PROGRAMA_BONUS\n"
           "  FROM KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO P\n"
           " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
}
// Reads the one notification process this window uses, number 8. The left join keeps the process
// and its default sender when no text is attached to it; subject, name and message are then NULL.
QString sqlModeloEmail() {
  return s("SELECT /*PRG# 3362*/ PN.ID_PROCESSO_NOTIFICACAO, PN.REMETENTE_DEFAULT, T.ASSUNTO, T.NOME, T.MENSAGEM\n"
           "  FROM KORVA.PROCESSO_NOTIFICACAO PN\n"
           "  LEFT JOIN KORVA.AUTO_TEXTO T ON T.ID_AUTO_TEXTO = PN.ID_AUTO_TEXTO\n"
           " WHERE PN.ID_PROCESSO_NOTIFICACAO = 8");
}

}  // namespace acerto
