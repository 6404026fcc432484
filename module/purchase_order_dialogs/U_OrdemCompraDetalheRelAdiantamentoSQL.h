#pragma once
// The queries of the settlement statement. Every amount is computed by the database in its
// decimal NUMBER arithmetic; the rules that recur in the statements (the chosen lots, a price
// line's amount, the Funrural of a lot's settlements, Fundepec and Fundeinfra, Fundesa, taxes
// withheld, expenses and advances) are written once here and placed into each statement.
//
// Binds: ID_ORDEM_COMPRA_GADO, FILTRA_LOTE_ABATE (1: the lots of the session IN-list key 1),
// GRAXARIA (1: rendering lines listed), INFORMA_ADTO and ADIANTAMENTO (the typed advance),
// ALIQUOTA_FUNRURAL (percent) and, for B and the contract statement, IMPRIME_RECIBO_UNICO.
#include <QString>

namespace acerto {

// Statement A: one row per group of price lines, each row carrying the figures of the whole
// statement and its header.
QString sqlRelatorioA();
// Statements B and C (contrato false) and the contract statement (true): one row per price line,
// with the figures of its group (the lot, or every chosen lot for a single receipt).
QString sqlRelatorioB(bool contrato);
// The due dates of the chosen lots' settlements, joined (at most 1000 characters).
QString sqlAcertoFormaPagamento();
// The advances of the settlements (not cancelled) of the statement's lots, as the statements
// deduct them when no advance is typed (parameters ID_ORDEM_COMPRA_GADO, FILTRA_LOTE_ABATE).
QString sqlAdiantamentoDosLotes();
// The rancher's registered accounts (ID_PECUARISTA), the order's payee accounts and all the
// rancher's accounts by order (ID_ORDEM_COMPRA_GADO).
QString sqlContasBancariasEntidade();
QString sqlAcertoContasBancarias();
QString sqlAllContasBancarias2();
// The fetus weighings of a lot (ID_LOTE_ABATE) not reversed, with the totals of their weights
// and gross weights.
QString sqlPesagemFeto();
// The heads of each carcass finish of a statement group (SEQUENCIA, 0 = every chosen lot),
// rendering left out: heads, net weight, percent of heads, mean kilograms and arrobas.
QString sqlResumoQualidade();
// The slaughtered animals of the chosen lots by age, from the youngest: heads, both sides'
// weights, mean kilograms and arrobas.
QString sqlResumoIdade();
// The company's statement parameters of an order (ID_ORDEM_COMPRA_GADO).
QString sqlParametros();
QString sqlParametroCompra();
// The e-mail template of process 8.
QString sqlModeloEmail();

}  // namespace acerto
