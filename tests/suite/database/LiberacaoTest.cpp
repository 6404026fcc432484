// The database side of a lot's billing release and of an order's settlement release, and the
// producer invoice numbers of a lot.
#include <gtest/gtest.h>

#include "fixtures/TestDatabase.h"
#include "platform/db/Session.h"

using namespace korva::db;
using korva::test::TestDatabase;
using korva::test::errorText;

namespace {

// Google Test constructs a new fixture, and so a new db, for each test. That lets SetUp insert the
// same fixed ids, order 10 and its lot 100, each time.
class Liberacao : public ::testing::Test {
protected:
  void SetUp() override {
    run("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, SITUACAO, PESO_MORTO)"
        " VALUES (10, 1, 'AP', 1)");
    run("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA) VALUES (100, 10, 1)");
  }
  void run(const char* sql) { db.session().execute(QString::fromUtf8(sql)); }
  QVariant one(const char* sql) { return db.session().scalar(QString::fromUtf8(sql)); }
  // Turns the outcome of a PL/SQL block into text, "<no error>" or the message, so a test checks a
  // success and a refusal in the same way.
  QString call(const char* block) {
    return errorText([&] { run(block); });
  }
  // Looks at DATA_LIBERACAO_FAT alone: a lot that has only DATA_LIBERACAO_FAT_WF filled reads as
  // false here.
  bool liberado() { return !one("SELECT DATA_LIBERACAO_FAT FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 100").isNull(); }

  TestDatabase db;
};

}  // namespace

TEST_F(Liberacao, ReleaseOnceAndUndoWhileNoOpenSettlementHoldsTheLot) {
  const char* libera = "BEGIN KORVA_PEC.pkg_lote_abate.liberar_faturamento(100); END;";
  const char* desfaz = "BEGIN KORVA_PEC.pkg_lote_abate.desfazer_liberacao_faturamento(100); END;";
  EXPECT_EQ(call(libera), QStringLiteral("<no error>"));
  EXPECT_TRUE(liberado());
  EXPECT_TRUE(call(libera).startsWith(QStringLiteral("ORA-20001")));
  // No lot 999 exists. It fails with the same code as the second release of lot 100.
  EXPECT_TRUE(call("BEGIN KORVA_PEC.pkg_lote_abate.liberar_faturamento(999); END;").startsWith(QStringLiteral("ORA-20001")));

  // A settlement holds the lot: the undo is refused until it is cancelled.
  run("INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO) VALUES (1, 10, 0)");
  run("INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (1, 100)");
  EXPECT_TRUE(call(desfaz).startsWith(QStringLiteral("ORA-20001")));
  EXPECT_TRUE(liberado());
  // Only the flag changes and the ACERTO_LOTE row stays, so it is the cancelling that frees the
  // lot, not a missing link.
  run("UPDATE KORVA_PEC.ACERTO SET CANCELADO = 1");
  // Fills the second date as well, so that the undo has both to clear.
  run("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT_WF = SYSDATE");
  EXPECT_EQ(call(desfaz), QStringLiteral("<no error>"));
  EXPECT_EQ(one("SELECT COUNT(*) FROM KORVA_PEC.LOTE_ABATE WHERE DATA_LIBERACAO_FAT IS NULL"
                " AND DATA_LIBERACAO_FAT_WF IS NULL").toInt(),
            1);

  // Released through the other path only: still released.
  run("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT_WF = SYSDATE");
  EXPECT_TRUE(call(libera).startsWith(QStringLiteral("ORA-20001")));
}

TEST_F(Liberacao, SettlementReleaseNeedsTheOrdersIndicators) {
  const char* libera = "BEGIN KORVA_PEC.PKG_ORDEM_COMPRA_GADO.liberar_acerto(10); END;";
  // Order 10 has no indicator row yet. A row holding nothing but the two ids is enough to let the
  // release through.
  EXPECT_TRUE(call(libera).startsWith(QStringLiteral("ORA-20001")));
  run("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO_INDICADOR (ID_ORDEM_COMPRA_GADO_INDICADOR, ID_ORDEM_COMPRA_GADO)"
      " VALUES (1, 10)");
  EXPECT_EQ(call(libera), QStringLiteral("<no error>"));
}

TEST_F(Liberacao, ALotsProducerInvoicesAreThoseOfItsOrderByNumber) {
  const char* notas = "SELECT KORVA_PEC.PKG_LOTE_ABATE.NOTAS_FISCAIS(100) FROM DUAL";
  EXPECT_TRUE(one(notas).isNull());
  // The higher number goes in first, so "318, 4521" can't come from the order of insertion.
  // Invoice 7 belongs to order 11 and must not appear.
  run("INSERT INTO KORVA_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO, NUMERO_NOTA)"
      " VALUES (1, 10, 4521)");
  run("INSERT INTO KORVA_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO, NUMERO_NOTA)"
      " VALUES (2, 10, 318)");
  run("INSERT INTO KORVA_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO, NUMERO_NOTA)"
      " VALUES (3, 11, 7)");
  EXPECT_EQ(one(notas).toString(), QStringLiteral("318, 4521"));
}
