// What the payables pages ask the database about payments: a title's paid amount in its own
// currency, a receivable's open value on a date, the purchase orders an entry note delivered.
#include <gtest/gtest.h>

#include "fixtures/TestDatabase.h"
#include "platform/db/Session.h"

using korva::test::TestDatabase;

namespace {

// GoogleTest builds a new fixture object for each test, so each one starts with a TestDatabase of
// its own and sees no rows left by another.
class PagamentosPkg : public ::testing::Test {
protected:
  void run(const char* sql) { db.session().execute(QString::fromUtf8(sql)); }
  QVariant one(const char* sql) { return db.session().scalar(QString::fromUtf8(sql)); }
  TestDatabase db;
};

}  // namespace

// Payments count in the title's currency only, direct and through invoices, whatever their date.
TEST_F(PagamentosPkg, PaidAmountIsInTheTitlesOwnCurrency) {
  // Title 1 is worth 1000 in currency 2, and the four payments below differ in currency, date and
  // table. Three of them count: 100.1 + 0.2 + 0.1 = 100.4 paid, which leaves 899.6 open.
  run("INSERT INTO KORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, VALOR, CODIGO_INDICE) "
      "VALUES (1, 1, 1000, 2)");
  // Dated five days ahead and still counted, because the paid amount takes no date.
  run("INSERT INTO KORVA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR, MOEDA_PAGAMENTO) "
      "VALUES (1, 1, TRUNC(SYSDATE) + 5, 100.1, 2)");
  // Paid in currency 1, so it stays out; if it were added, the paid amount would be 600.4.
  run("INSERT INTO KORVA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR, MOEDA_PAGAMENTO) "
      "VALUES (2, 1, TRUNC(SYSDATE), 500, 1)");
  // This payment names no currency, and its 0.2 is still part of the expected total.
  run("INSERT INTO KORVA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR) "
      "VALUES (3, 1, TRUNC(SYSDATE), 0.2)");
  run("INSERT INTO KORVA_FIN.PAGAMENTO_FATURA (ID_PAGAMENTO_FATURA, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR) "
      "VALUES (1, 1, TRUNC(SYSDATE), 0.1)");
  // EXPECT_EQ compares the doubles exactly, with no tolerance, so a rounding remainder left by
  // adding the three decimals would fail here.
  EXPECT_EQ(one("SELECT KORVA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(1) FROM DUAL").toDouble(), 100.4);
  EXPECT_EQ(one("SELECT KORVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(1) FROM DUAL").toDouble(), 899.6);
  EXPECT_EQ(one("SELECT KORVA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(99) FROM DUAL").toDouble(), 0);
}

TEST_F(PagamentosPkg, ReceivableOpenValueOnADate) {
  // The abatement comes off first: with no receipts, title 1 has 100 - 10 = 90 open.
  run("INSERT INTO KORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, ABATIMENTO) VALUES (1, 100, 10)");
  // Title 2 has no receipts at all, so its settlement date alone has to bring the open value down
  // to 0.
  run("INSERT INTO KORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR, DATA_BAIXA) VALUES (2, 100, SYSDATE)");
  // The two receipts lie on either side of today. Three days ago neither counts (90), today only
  // the first does (90 - 30.3 = 59.7), and on the second one's own day both do: 90 - 110.3 is
  // negative, so the answer is 0.
  run("INSERT INTO KORVA_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, DATA, VALOR) "
      "VALUES (1, 1, TRUNC(SYSDATE) - 2, 30.3)");
  run("INSERT INTO KORVA_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, SEQUENCIAL_TITULO_RECEBER, DATA, VALOR) "
      "VALUES (2, 1, TRUNC(SYSDATE) + 2, 80)");
  struct Caso {
    const char* sql;
    QVariant esperado;
  };
  const Caso casos[] = {
      {"SELECT KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(1, TRUNC(SYSDATE) - 3) FROM DUAL", 90.0},
      {"SELECT KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(1, SYSDATE) FROM DUAL", 59.7},
      {"SELECT KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(1, TRUNC(SYSDATE) + 2) FROM DUAL", 0.0},  // never below 0
      {"SELECT KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(2, SYSDATE) FROM DUAL", 0.0},             // settled
      {"SELECT KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(3, SYSDATE) FROM DUAL", QVariant()},      // unknown
  };
  for (const Caso& c : casos) {
    const QVariant v = one(c.sql);
    EXPECT_EQ(v.isNull(), c.esperado.isNull()) << c.sql;
    if (!c.esperado.isNull()) {
      EXPECT_EQ(v.toDouble(), c.esperado.toDouble()) << c.sql;
    }
  }
}

TEST_F(PagamentosPkg, PurchaseOrdersOfAnEntryNoteJoinedInOrderOnce) {
  // Order 42 comes first and last with 7 between them, so the expected "7, 42" needs both sorting
  // and removal of the duplicate. The sort must be by number: as text, "42" would come before "7".
  for (auto [id, ordem] : {std::pair{1, 42}, std::pair{2, 7}, std::pair{3, 42}})
    db.session().execute(QStringLiteral("INSERT INTO KORVA_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, "
                                        "SEQUENCIAL_NOTA_ENTRADA, NUMERO_ORDEM_COMPRA) VALUES (%1, 5, %2)")
                             .arg(id)
                             .arg(ordem));
  EXPECT_EQ(one("SELECT KORVA_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA(5) FROM DUAL").toString(), "7, 42");
  // A note without delivered orders gives Null, not a list with nothing in it.
  EXPECT_TRUE(one("SELECT KORVA_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA(6) FROM DUAL").isNull());
}
