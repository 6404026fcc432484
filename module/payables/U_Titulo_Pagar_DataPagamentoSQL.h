#pragma once
// The statements of the payment receipts. Every one reads the titles listed in the session's
// IN-list key 0, limited to the user's companies; a payee is the title's customer when it has
// one, else its supplier (parameter CODIGO_FORNECEDOR), and DATA is the payment date or Null.
#include <QString>

namespace ReciboSQL {

// One row per payee, company and settlement state; with FILTRA_DATA = 1 only titles paid on DATA.
QString Recibo();
// One row per listed title.
QString ReciboLayoutA();
// VALOR_PAGO: the net money the payee's listed titles received, with their deductions.
QString Pagamento();
// One line per payment, invoice payment, reversal movement and deduction of the payee, by date.
QString FormaPagamento();
// The payee's payments of DATA whose settlement type pays with a bank ("B", "C", "D").
QString HistoricoPagamento();
// ULTIMA_DATA: the latest such payment of one title (parameter CHAVE).
QString UltimoPagamento();
// The company of a title (parameter CODIGO_EMPRESA) as the receipt's header shows it.
QString EmpresaReport();
QString Firma();

}  // namespace ReciboSQL
