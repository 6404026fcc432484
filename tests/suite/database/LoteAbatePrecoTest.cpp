// The database side of the slaughter lots: price rows made from weighings and pens, the
// session switches of the weighing trigger, lot numbering, moves in the day's order, and the
// release and closing of a lot's weighing.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "fixtures/TestDatabase.h"
#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "suite/database/SuiteDatabase.h"

using namespace korva;
using namespace korva::db;
using korva::test::TestDatabase;

namespace {

// Package variable that the weighing trigger consults. It belongs to a session: a test that wants
// price rows from its weighings sets it to 1 on its own session first.
const QString kGerar = QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE_PRECO.G_GERAR_REGISTROS");

class LoteAbatePreco : public ::testing::Test {
protected:
  void SetUp() override {
    run("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, SITUACAO, PESO_MORTO,"
        " ID_LINHA_PRODUCAO) VALUES (10, 1, 'AP', 1, 1)");
    run("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, SITUACAO, PESO_MORTO,"
        " ID_LINHA_PRODUCAO) VALUES (20, 1, 'AP', 0, 2)");
    run("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, SITUACAO, PESO_MORTO,"
        " ID_LINHA_PRODUCAO) VALUES (30, 2, 'AP', 1, 1)");
    // Values are item id, order, species and price per arroba. The four prices differ, so a price
    // in a result tells which order and species it came from: 280 can only be species 2 of order
    // 10.
    for (const char* item : {"(1, 10, 1, 300)", "(2, 10, 2, 280)", "(3, 20, 1, 310)", "(4, 20, 2, 290)"})
      run(QStringLiteral("INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO,"
                         " ID_ESPECIE_GADO, VALOR_ARROBA) VALUES %1")
              .arg(QLatin1String(item)));
    run("INSERT INTO KORVA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, DESCONTO) VALUES (54, 'NORMAL', 0)");
    // The discount is a percentage of the gross weight: 200 kg under typification 55 leave 200 - 5
    // = 195 kg net.
    run("INSERT INTO KORVA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, DESCONTO) VALUES (55, 'CONTUSO', 2.5)");
    lote(100, 10, 1, 1);
  }

  void run(const QString& sql) { s().execute(sql); }
  void run(const char* sql) { s().execute(QString::fromUtf8(sql)); }
  QVariant one(const QString& sql) { return s().scalar(sql); }
  QVariant one(const char* sql) { return s().scalar(QString::fromUtf8(sql)); }
  Session& s() { return db.session(); }

  // An omitted numero is an invalid QVariant and is bound as NULL, which leaves the numbering to
  // the database. The date has no time part, so lots of one day share the same DATA value.
  void lote(int id, int ordem, int sequencia, QVariant numero = {}, const char* data = "2026-12-10") {
    ParamMap p{{QStringLiteral("id"), id}, {QStringLiteral("o"), ordem}, {QStringLiteral("s"), sequencia},
               {QStringLiteral("n"), numero}, {QStringLiteral("d"), QString::fromLatin1(data)}};
    s().execute(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, SEQUENCIA,"
                               " NUMERO_LOTE, DATA) VALUES (:id, :o, :s, :n, TO_DATE(:d, 'YYYY-MM-DD'))"),
                &p);
  }
  // Quality is always 24, so the groups made from these weighings differ only by species, class
  // and typification. A carcass's gross weight is p1 + p2.
  void pesagem(int id, int lote, int especie, int classe, int tipificacao, double p1, double p2) {
    ParamMap p{{QStringLiteral("id"), id},         {QStringLiteral("l"), lote},  {QStringLiteral("e"), especie},
               {QStringLiteral("c"), classe},      {QStringLiteral("t"), tipificacao},
               {QStringLiteral("p1"), p1},         {QStringLiteral("p2"), p2}};
    s().execute(QStringLiteral("INSERT INTO KORVA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE,"
                               " ID_ESPECIE_GADO, ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA,"
                               " PESO1, PESO2) VALUES (:id, :l, :e, :c, :t, 24, :p1, :p2)"),
                &p);
  }
  // The lot's 'M' rows as "species/class/typification: heads, gross, net, unit price".
  QStringList precos(int lote, const char* tipo = "M") {
    QStringList out;
    // A local struct can't reach the enclosing function's variables, so the list is handed over
    // through a pointer member.
    struct Sink : ResultSink {
      QStringList* out;
      void columns(const std::vector<ColumnInfo>&) override {}
      void row(const RowReader& r) override {
        *out << QStringLiteral("%1/%2/%3: %4 %5 %6 %7")
                    .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                         r.value(4).toString(), r.value(5).toString(), r.value(6).toString());
      }
    } sink;
    // Must be set before execute, because row() writes through this pointer.
    sink.out = &out;
    ParamMap p{{QStringLiteral("l"), lote}, {QStringLiteral("t"), QString::fromLatin1(tipo)}};
    s().execute(QStringLiteral("SELECT ID_ESPECIE_GADO, ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, QUANTIDADE, PESO,"
                               " PESO_LIQUIDO, VALOR_UNITARIO FROM KORVA_PEC.LOTE_ABATE_PRECO"
                               " WHERE ID_LOTE_ABATE = :l AND TIPO_PESO = :t"
                               " ORDER BY ID_ESPECIE_GADO, ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO"),
                &p, &sink);
    return out;
  }

  TestDatabase db;
};

TEST_F(LoteAbatePreco, WeighingsMakeTheLotsCarcassPricesOnlyWhileTheSessionAsksAndNotInReplication) {
  // Flag 0 (the default): nothing is made.
  pesagem(1, 100, 1, 7, 54, 150, 151);
  EXPECT_TRUE(precos(100).isEmpty());

  // Setting the flag makes nothing by itself. Weighing 1 gets its price row when the next weighing
  // has the lot's groups worked out: 150 + 151 plus 140 + 140.5 gives 581.5 kg for 2 heads.
  s().setPackageVariable(kGerar, 1);
  pesagem(2, 100, 1, 7, 54, 140, 140.5);
  pesagem(3, 100, 1, 7, 55, 100, 100);
  pesagem(4, 100, 2, 8, 54, 120, 120);
  // One row per species, class and typification of all the lot's weighings (the first one
  // included), the typification's discount taken off the net weight, the item's price.
  EXPECT_EQ(precos(100), (QStringList{"1/7/54: 2 581.5 581.5 300", "1/7/55: 1 200 195 300", "2/8/54: 1 240 240 280"}));
  // On a newly made row the invoice species, the tariff species, the original price and the
  // settled heads start out equal to the row's own species, price and heads. This counts the rows
  // where one of them differs.
  EXPECT_EQ(one("SELECT COUNT(*) FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = 100 AND (ID_ESPECIE_GADO_NOTA <> "
                "ID_ESPECIE_GADO OR ESPECIE_PAUTA <> ID_ESPECIE_GADO OR VALOR_UNITARIO_ORIGINAL <> VALOR_UNITARIO"
                " OR QUANTIDADE_ACERTO <> QUANTIDADE)")
                .toInt(),
            0);

  // A weighing moved to another typification, and one deleted: the groups follow.
  run("UPDATE KORVA_PEC.CARCACA_PESAGEM SET ID_TIPIFICACAO_GADO = 55 WHERE ID_CARCACA_PESAGEM = 2");
  // Weighing 4 was the only one of species 2, so its row goes with it. Weighing 2 now adds its
  // 280.5 kg to the 200 kg of typification 55: 480.5 less 2.5 % (12.0125) is 468.4875 net.
  run("DELETE FROM KORVA_PEC.CARCACA_PESAGEM WHERE ID_CARCACA_PESAGEM = 4");
  EXPECT_EQ(precos(100), (QStringList{"1/7/54: 1 301 301 300", "1/7/55: 2 480.5 468.4875 300"}));

  // In replication mode (the re-classification's updates) nothing follows.
  run("BEGIN KORVA.PKG_RPL.ENABLE_REPLICATION_MODE; END;");
  // Puts every weighing under typification 54. Outside replication mode this would merge the two
  // rows into one.
  run("UPDATE KORVA_PEC.CARCACA_PESAGEM SET ID_TIPIFICACAO_GADO = 54");
  EXPECT_EQ(precos(100), (QStringList{"1/7/54: 1 301 301 300", "1/7/55: 2 480.5 468.4875 300"}));
  // The mode is ended here so that the next check rests on the other session's flag.
  run("BEGIN KORVA.PKG_RPL.DISABLE_REPLICATION_MODE; END;");

  // Another session with its flag at 0 changes weighings without making prices.
  Session& outra = db.openSession();
  // The weighings left, 1 and 2, are both of typification 54 by now, so making the prices again
  // would leave a single row. Two rows show that this delete made none.
  outra.execute(QStringLiteral("DELETE FROM KORVA_PEC.CARCACA_PESAGEM WHERE ID_CARCACA_PESAGEM = 3"));
  EXPECT_EQ(precos(100).size(), 2);
}

// Making the prices again updates the row of a group that still exists instead of replacing it.
// Heads and weights are worked out afresh, while the price, tariff species, discount, FUNRURAL
// value and justification edited on the row are kept.
TEST_F(LoteAbatePreco, AGroupThatStaysKeepsItsRowAndWhatTheWindowEdited) {
  s().setPackageVariable(kGerar, 1);
  pesagem(1, 100, 1, 7, 55, 100, 100);
  // Remembered to show below that the row is the same one, and not a new row with equal contents.
  const QVariant id = one("SELECT ID_LOTE_ABATE_PRECO FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = 100");
  run("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET VALOR_UNITARIO = 333, ESPECIE_PAUTA = 2, DESCONTO = 10,"
      " VALOR_DESCONTO_FUNRURAL = 7, JUSTIFICATIVA_ALTERACAO_VALOR = 'acordo'");
  pesagem(2, 100, 1, 7, 55, 100, 100);
  EXPECT_EQ(one("SELECT ID_LOTE_ABATE_PRECO FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = 100"), id);
  // The net weight uses the row's edited discount, not the typification's: 400 less 10 % is 360,
  // where 2.5 % would give 390. The settled heads go from 1 to 2 with the heads, since the two
  // were equal before.
  EXPECT_EQ(one("SELECT QUANTIDADE || ' ' || QUANTIDADE_ACERTO || ' ' || PESO || ' ' || PESO_LIQUIDO || ' ' ||"
                " VALOR_UNITARIO || ' ' || ESPECIE_PAUTA || ' ' || DESCONTO || ' ' || VALOR_DESCONTO_FUNRURAL || ' ' ||"
                " JUSTIFICATIVA_ALTERACAO_VALOR FROM KORVA_PEC.LOTE_ABATE_PRECO")
                .toString(),
            QStringLiteral("2 2 400 360 333 2 10 7 acordo"));

  // Settled heads set apart from the heads stay as they were set.
  run("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET QUANTIDADE_ACERTO = 1");
  // Settled heads now differ from the heads (1 against 2), so the third weighing raises only the
  // heads, to 3.
  pesagem(3, 100, 1, 7, 55, 100, 100);
  EXPECT_EQ(one("SELECT QUANTIDADE || '/' || QUANTIDADE_ACERTO FROM KORVA_PEC.LOTE_ABATE_PRECO").toString(),
            QStringLiteral("3/1"));
}

TEST_F(LoteAbatePreco, ARollbackUndoesThePricesAndAReleasedLotIsNeverTouched) {
  s().setPackageVariable(kGerar, 1);
  // The price rows are written in the transaction of the weighing that causes them, so they must
  // vanish together with it.
  s().startTransaction();
  pesagem(1, 100, 1, 7, 54, 100, 100);
  EXPECT_EQ(precos(100).size(), 1);
  s().rollback();
  EXPECT_TRUE(precos(100).isEmpty());

  // Either release date alone has to protect the lot, so each column is tried by itself from a
  // clean start.
  for (const char* coluna : {"DATA_LIBERACAO_FAT", "DATA_LIBERACAO_FAT_WF"}) {
    SCOPED_TRACE(coluna);
    // In the second round the lot is still released from the first one, so deleting its weighings
    // doesn't remove its price row. The prices are therefore deleted separately, and both dates
    // cleared before a new weighing is added.
    run("DELETE FROM KORVA_PEC.CARCACA_PESAGEM");
    run("DELETE FROM KORVA_PEC.LOTE_ABATE_PRECO");
    run("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT = NULL, DATA_LIBERACAO_FAT_WF = NULL");
    pesagem(1, 100, 1, 7, 54, 100, 100);
    // A column name can't be a bind variable, so it is put into the text.
    run(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE SET %1 = SYSDATE").arg(QLatin1String(coluna)));
    // Four attempts on the released lot: a new weighing, a deleted one, the prices made again by
    // call, and the closing. Only weighing 2 is left afterwards, which would give a species 2 row
    // at 280; the row from before the release must still stand instead.
    pesagem(2, 100, 2, 8, 54, 100, 100);
    run("DELETE FROM KORVA_PEC.CARCACA_PESAGEM WHERE ID_CARCACA_PESAGEM = 1");
    run("BEGIN KORVA_PEC.PKG_ORDEM_COMPRA_GADO.GERAR_LOTE_ABATE_PRECO_LOTE(100); END;");
    run("BEGIN KORVA_PEC.PKG_LOTE_ABATE.ENCERRAR_PESAGEM(100, 1); END;");
    EXPECT_EQ(precos(100), QStringList{"1/7/54: 1 200 200 300"});
  }
}

TEST_F(LoteAbatePreco, ALotsPricesMadeAgainFromItsPensAndItsWeighings) {
  // A live-weight order: 'V' rows per species of the pens, the farm weight shared by heads.
  lote(200, 20, 2);
  run("UPDATE KORVA_PEC.LOTE_ABATE SET PESO_FAZENDA = 4000, RENDIMENTO_NEGOCIADO = 52 WHERE ID_LOTE_ABATE = 200");
  run("INSERT INTO KORVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (1, 20)");
  run("INSERT INTO KORVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO,"
      " QUANTIDADE) VALUES (1, 1, 1, 6)");
  run("INSERT INTO KORVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO,"
      " QUANTIDADE) VALUES (2, 1, 2, 2)");
  // The pens say how many heads of each received item go into the lot: 6 of species 1 and 2 of
  // species 2. The species comes from the received item, as the pen row has none.
  run("INSERT INTO KORVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO,"
      " QUANTIDADE) VALUES (1, 200, 1, 6)");
  run("INSERT INTO KORVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO,"
      " QUANTIDADE) VALUES (2, 200, 2, 2)");
  // The flag has not been set in this test, so the 'M' row checked below comes from the procedure
  // call and not from the trigger.
  pesagem(1, 200, 1, 7, 54, 130, 131);
  const char* gera = "BEGIN KORVA_PEC.PKG_ORDEM_COMPRA_GADO.GERAR_LOTE_ABATE_PRECO_LOTE(:l); END;";
  ParamMap p{{QStringLiteral("l"), 200}};
  s().execute(QString::fromLatin1(gera), &p);
  // Species 1 has 6 of the 8 heads: 4000 x 6 / 8 = 3000 kg, and at a yield of 52 % that is 1560
  // net. Species 2 gets the other 1000 kg, 520 net. The prices 310 and 290 are those of order 20.
  EXPECT_EQ(precos(200, "V"), (QStringList{"1//: 6 3000 1560 310", "2//: 2 1000 520 290"}));
  EXPECT_EQ(precos(200, "M"), QStringList{"1/7/54: 1 261 261 310"});

  // A new negotiation: the same rows, the new weights; a dead-weight order gets no 'V' rows.
  const QVariant v = one("SELECT MIN(ID_LOTE_ABATE_PRECO) FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE TIPO_PESO = 'V'");
  run("UPDATE KORVA_PEC.LOTE_ABATE SET PESO_FAZENDA = 4400, RENDIMENTO_NEGOCIADO = 50 WHERE ID_LOTE_ABATE = 200");
  s().execute(QString::fromLatin1(gera), &p);
  // The same shares of the new figures: 4400 x 6 / 8 = 3300 at 50 % is 1650, and 1100 gives 550.
  EXPECT_EQ(precos(200, "V"), (QStringList{"1//: 6 3300 1650 310", "2//: 2 1100 550 290"}));
  // The lowest id is unchanged, so the row was updated and not deleted and inserted again.
  EXPECT_EQ(one("SELECT MIN(ID_LOTE_ABATE_PRECO) FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE TIPO_PESO = 'V'"), v);
  // Lot 100 gets the pens first, so that it isn't for want of pens that it has no 'V' rows.
  run("UPDATE KORVA_PEC.LOTE_ABATE_CURRAL SET ID_LOTE_ABATE = 100");
  p.setValue(QStringLiteral("l"), 100);
  s().execute(QString::fromLatin1(gera), &p);
  EXPECT_TRUE(precos(100, "V").isEmpty());

  p.setValue(QStringLiteral("l"), 999);
  try {
    s().execute(QString::fromLatin1(gera), &p);
    // Reached only if the call raises nothing. Without it the test would pass when the unknown lot
    // is silently accepted.
    ADD_FAILURE() << "a lot that does not exist";
  } catch (const DatabaseError& e) {
    EXPECT_EQ(e.code(), 20001);
  }
}

TEST_F(LoteAbatePreco, ANewLotWithoutNumberTakesTheNextOfItsDayAndCompany) {
  lote(101, 10, 2);                          // same day and company as lot 100 (number 1)
  lote(102, 30, 1);                          // another company
  lote(103, 10, 1, {}, "2026-12-11");        // another day
  lote(104, 20, 3, 7);                       // a number given stays
  lote(105, 20, 4);
  EXPECT_EQ(one("SELECT LISTAGG(ID_LOTE_ABATE || ':' || NUMERO_LOTE, ' ') WITHIN GROUP (ORDER BY ID_LOTE_ABATE)"
                " FROM KORVA_PEC.LOTE_ABATE")
                .toString(),
            QStringLiteral("100:1 101:2 102:1 103:1 104:7 105:8"));
}

// Lots 100, 101 and 102 of company 1 start at sequences 1, 2 and 3. Lot 103 has the same day and
// also sequence 2 but belongs to company 2, so a move that ignored the company could pick it as
// the neighbour.
TEST_F(LoteAbatePreco, MovesSwapTheSequenceWithTheNeighbourOfTheDayCompanyAndLine) {
  lote(101, 20, 2, 2);  // line 2
  lote(102, 10, 3, 3);
  lote(103, 30, 2, 1);  // another company
  // Gives company 1's slaughter order as one string of lot ids. Lot 103 is left out because its
  // sequence 2 would mix it in with the others.
  auto ordem = [&] {
    return one("SELECT LISTAGG(ID_LOTE_ABATE, ' ') WITHIN GROUP (ORDER BY SEQUENCIA, NUMERO_LOTE)"
               "  FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE <> 103")
        .toString();
  };
  auto move = [&](const char* proc, int lote, int linha) {
    ParamMap p{{QStringLiteral("l"), lote}, {QStringLiteral("d"), QDateTime(QDate(2026, 12, 10), QTime(15, 0))},
               {QStringLiteral("e"), 1}, {QStringLiteral("lin"), linha}};
    s().execute(QStringLiteral("BEGIN KORVA_PEC.PKG_LOTE_ABATE.%1(:l, :d, :e, :lin); COMMIT; END;").arg(QLatin1String(proc)),
                &p);
  };
  move("RETARDA_ABATE", 100, 0);
  EXPECT_EQ(ordem(), QStringLiteral("101 100 102"));
  move("RETARDA_ABATE", 102, 0);  // the last stays
  EXPECT_EQ(ordem(), QStringLiteral("101 100 102"));
  move("ADIANTA_ABATE", 102, 1);  // on line 1 the neighbour is lot 100
  EXPECT_EQ(ordem(), QStringLiteral("101 102 100"));
  move("ADIANTA_ABATE", 101, 0);  // the first stays
  EXPECT_EQ(ordem(), QStringLiteral("101 102 100"));
  // The moves of company 1 left the other company's lot where it was.
  EXPECT_EQ(one("SELECT SEQUENCIA FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 103").toInt(), 2);
}

// Releasing a weighing clears the lot's closing date and user. A closing later in the same
// transaction puts back what the release found, be it a closing or none; once that transaction has
// ended, by commit or by rollback, a closing sets the current date and user.
TEST_F(LoteAbatePreco, ClosingAfterAReleaseInTheSameTransactionRestoresTheClosingItFound) {
  s().setPackageVariable(kGerar, 1);
  // Replication mode keeps the trigger from making prices although the flag is 1. The lot is left
  // weighed but unpriced, so the price row seen later must come from the confirmation block.
  run("BEGIN KORVA.PKG_RPL.ENABLE_REPLICATION_MODE; END;");
  pesagem(1, 100, 1, 7, 54, 100, 100);
  run("BEGIN KORVA.PKG_RPL.DISABLE_REPLICATION_MODE; END;");
  // An ASSERT and not an EXPECT: with prices already there, the rest of the test would prove
  // nothing about who made them.
  ASSERT_TRUE(precos(100).isEmpty());
  // The release must come before the closing, because it is the release that notes the closing to
  // be restored. Each parameter name occurs three times in the block but is supplied once in the
  // map.
  const char* confirma =
      "BEGIN KORVA_PEC.PKG_CARCACA_PESAGEM.ATUALIZA_BONUS_TIPIFICACAO(:p_id_lote_abate, :p_codigo_empresa);"
      " KORVA_PEC.PKG_LOTE_ABATE.LIBERAR_PESAGEM(:p_id_lote_abate, :p_codigo_empresa);"
      " KORVA_PEC.PKG_LOTE_ABATE.ENCERRAR_PESAGEM(:p_id_lote_abate, :p_codigo_empresa); END;";
  ParamMap p{{QStringLiteral("p_id_lote_abate"), 100}, {QStringLiteral("p_codigo_empresa"), 1}};
  auto fechamento = [&] {
    // Shows the closing as "date user" with a dash for each NULL, so an open lot reads "- -" and a
    // closing with only one of the two filled would be noticed.
    return one("SELECT NVL(TO_CHAR(DATA_ENCERRAMENTO, 'YYYY-MM-DD'), '-') || ' ' || NVL(USUARIO_ENCERRAMENTO, '-')"
               "  FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 100")
        .toString();
  };

  // An open lot: priced, and still open.
  s().startTransaction();
  s().execute(QString::fromLatin1(confirma), &p);
  s().commit();
  EXPECT_EQ(precos(100), QStringList{"1/7/54: 1 200 200 300"});
  // The release found no closing, so the closing call restores none. The lot stays open even
  // though ENCERRAR_PESAGEM ran.
  EXPECT_EQ(fechamento(), QStringLiteral("- -"));

  // A closed lot keeps the closing it had.
  run("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_ENCERRAMENTO = TO_DATE('2026-12-01', 'YYYY-MM-DD'),"
      " USUARIO_ENCERRAMENTO = 'FULANO'");
  // The closing set above has a past date and a user other than the session's, so a closing made
  // anew would show up as a different text.
  s().startTransaction();
  s().execute(QString::fromLatin1(confirma), &p);
  s().commit();
  EXPECT_EQ(fechamento(), QStringLiteral("2026-12-01 FULANO"));

  // A release committed on its own is forgotten: a later closing closes.
  s().execute(QStringLiteral("BEGIN KORVA_PEC.PKG_LOTE_ABATE.LIBERAR_PESAGEM(:p_id_lote_abate, :p_codigo_empresa); END;"),
              &p);
  // With no closing call after it in the transaction, the release leaves the lot open.
  EXPECT_EQ(fechamento(), QStringLiteral("- -"));
  // No release in this block, so there is nothing to restore and the lot is really closed. Had the
  // earlier release still been remembered, its 2026-12-01 and FULANO would come back.
  s().execute(QStringLiteral("BEGIN KORVA_PEC.PKG_CARCACA_PESAGEM.ATUALIZA_BONUS_TIPIFICACAO(:p_id_lote_abate, "
                             ":p_codigo_empresa); KORVA_PEC.PKG_LOTE_ABATE.ENCERRAR_PESAGEM(:p_id_lote_abate, "
                             ":p_codigo_empresa); COMMIT; END;"),
              &p);
  // The expected day is asked of the session, as the closing date is set by the database and not
  // by the test's own clock.
  EXPECT_EQ(fechamento(), QStringLiteral("%1 %2").arg(s().serverNow().date().toString(Qt::ISODate), QLatin1String(TestDatabase::kUser)));

  // So is one undone by a rollback.
  run("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_ENCERRAMENTO = NULL, USUARIO_ENCERRAMENTO = NULL");
  s().startTransaction();
  s().execute(QStringLiteral("BEGIN KORVA_PEC.PKG_LOTE_ABATE.LIBERAR_PESAGEM(:p_id_lote_abate, :p_codigo_empresa); END;"),
              &p);
  s().rollback();
  // If the rolled back release were still remembered, this call would restore "no closing" and
  // leave "- -". Any other text means that it closed the lot.
  s().execute(QStringLiteral("BEGIN KORVA_PEC.PKG_LOTE_ABATE.ENCERRAR_PESAGEM(:p_id_lote_abate, :p_codigo_empresa); END;"),
              &p);
  EXPECT_NE(fechamento(), QStringLiteral("- -"));

  p.setValue(QStringLiteral("p_id_lote_abate"), 999);
  // Each procedure is called alone, so that a refusal by one can't hide another that accepts an
  // unknown lot.
  for (const char* proc : {"KORVA_PEC.PKG_CARCACA_PESAGEM.ATUALIZA_BONUS_TIPIFICACAO", "KORVA_PEC.PKG_LOTE_ABATE.LIBERAR_PESAGEM",
                           "KORVA_PEC.PKG_LOTE_ABATE.ENCERRAR_PESAGEM"}) {
    SCOPED_TRACE(proc);
    try {
      s().execute(QStringLiteral("BEGIN %1(:p_id_lote_abate, :p_codigo_empresa); END;").arg(QLatin1String(proc)), &p);
      ADD_FAILURE() << "a lot that does not exist";
    } catch (const DatabaseError& e) {
      EXPECT_EQ(e.code(), 20001);
    }
  }
}

// The demo shows the lots of the last ten days in every state, the owner of the export schema
// and an exported day; the slaughtered lot's carcass rows are those its weighings give.
TEST(LoteAbateDemo, LotsOfTheLastTenDaysInEveryState) {
  // Deletes the directory and the database in it when the test ends, so the session has to be
  // closed before that.
  QTemporaryDir dir;
  const auto location = DatabaseLocation::onDisk(dir.path());
  const auto c = suite::createDemoDatabase(location, TestDatabase::kPasswordIterations);
  // The user and password come from the creation of the demo database, so the test holds no
  // credentials of its own.
  Session* s = Session::open(location, {c.user, c.password});
  // Counts the lots from ten days ago up to today that meet a condition. The condition is pasted
  // in as SQL and has to call the lot L.
  auto n = [&](const char* where) {
    return s->scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.LOTE_ABATE L WHERE L.DATA BETWEEN TRUNC(SYSDATE) - 10"
                                    " AND TRUNC(SYSDATE) AND %1")
                         .arg(QLatin1String(where)))
        .toInt();
  };
  // Conditions and not exclusive states: one lot may meet several, such as a release and a bonus.
  // In order they cover unweighed, weighed but open, closed but unreleased, released by either
  // date, situation 'C', with a bonus, and with live-weight prices.
  const char* const estados[] = {
      "NOT EXISTS (SELECT 1 FROM KORVA_PEC.CARCACA_PESAGEM C WHERE C.ID_LOTE_ABATE = L.ID_LOTE_ABATE)",
      "L.DATA_ENCERRAMENTO IS NULL AND EXISTS (SELECT 1 FROM KORVA_PEC.CARCACA_PESAGEM C"
      " WHERE C.ID_LOTE_ABATE = L.ID_LOTE_ABATE)",
      "L.DATA_ENCERRAMENTO IS NOT NULL AND NVL(L.DATA_LIBERACAO_FAT, L.DATA_LIBERACAO_FAT_WF) IS NULL",
      "L.DATA_LIBERACAO_FAT IS NOT NULL", "L.DATA_LIBERACAO_FAT_WF IS NOT NULL", "L.SITUACAO = 'C'",
      "EXISTS (SELECT 1 FROM KORVA_PEC.BONUS_PECUARISTA_LOTE B WHERE B.ID_LOTE_ABATE = L.ID_LOTE_ABATE)",
      "EXISTS (SELECT 1 FROM KORVA_PEC.LOTE_ABATE_PRECO P WHERE P.ID_LOTE_ABATE = L.ID_LOTE_ABATE AND P.TIPO_PESO = 'V')"};
  for (const char* estado : estados) EXPECT_GE(n(estado), 1) << estado;
  EXPECT_EQ(s->scalar(QStringLiteral("SELECT COUNT(*) FROM ALL_USERS WHERE USERNAME = 'INAC'")).toInt(), 1);
  EXPECT_EQ(s->scalar(QStringLiteral("SELECT COUNT(*) FROM INAC.HISTORICO_EXPORTACAO_ESCALA H"
                                     " WHERE H.DATA_ABATE BETWEEN TRUNC(SYSDATE) - 10 AND TRUNC(SYSDATE)"))
                .toInt(),
            1);
  // Joins heads and gross weight into one text on each side, so a single comparison covers both:
  // the price rows' totals against the number of weighings and the sum of their two weights.
  EXPECT_EQ(s->scalar(QStringLiteral("SELECT SUM(QUANTIDADE) || ' ' || SUM(PESO) FROM KORVA_PEC.LOTE_ABATE_PRECO"
                                     " WHERE ID_LOTE_ABATE = 1114 AND TIPO_PESO = 'M'"))
                .toString(),
            s->scalar(QStringLiteral("SELECT COUNT(*) || ' ' || SUM(PESO1 + PESO2) FROM KORVA_PEC.CARCACA_PESAGEM"
                                     " WHERE ID_LOTE_ABATE = 1114"))
                .toString());
  Session::close(s);
}

// Demo lot 1102 (order 102: 38 heads in its pens, 295 per arroba, one condemned carcass) has
// the carcass rows its weighings give. Head n weighs 131 + (7n mod 20) and 131 + (11n mod 20)
// kg, class 1 up to 270 kg and class 2 above, quality 1 for even n and 2 for odd n, head 5
// condemned (typification 3, discount 100 %). Class 1 holds heads 6, 20 and 26 (270 + 262 + 270
// = 802 kg); class 2 the other 35: the 16 even ones weigh 4536 kg, the 18 odd ones besides head 5
// 5064 kg, head 5 itself 146 + 146 = 292 kg, all of it discounted.
TEST(LoteAbateDemo, WeighedLotsCarcassRowsAreTheirWeighingsGroups) {
  TestDatabase db;
  db.loadDemoData();
  Session& s = db.session();
  QStringList linhas;
  struct Sink : ResultSink {
    QStringList* out;
    void columns(const std::vector<ColumnInfo>&) override {}
    void row(const RowReader& r) override {
      QStringList campos;
      // Reads as many columns as the query returns and joins them with spaces, so adding a column
      // to the SELECT changes each expected line as well.
      for (int i = 0; i < r.columnCount(); ++i) campos << r.value(i).toString();
      *out << campos.join(QLatin1Char(' '));
    }
  } sink;
  sink.out = &linhas;
  // The first column already joins class, typification and quality with slashes. NVL turns an
  // empty weight discount into 0, so that no field of the line is blank.
  s.execute(QStringLiteral("SELECT ID_CLASSIFICACAO_PESAGEM || '/' || ID_TIPIFICACAO_GADO || '/' || ID_QUALIDADE_CARCACA,"
                           " QUANTIDADE, QUANTIDADE_ACERTO, PESO, DESCONTO, NVL(DESCONTO_PESO, 0), PESO_LIQUIDO,"
                           " VALOR_UNITARIO_ORIGINAL, VALOR_UNITARIO, ID_ESPECIE_GADO_NOTA, ESPECIE_PAUTA"
                           " FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = 1102 AND TIPO_PESO = 'M'"
                           " ORDER BY ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA"),
            nullptr, &sink);
  // Head 6, for example, weighs 131 + 2 = 133 and 131 + 6 = 137 kg, together 270, which is still
  // class 1. The heads of the four rows, 3 + 16 + 18 + 1, make up the 38 of the pens checked next.
  EXPECT_EQ(linhas, (QStringList{"1/1/1 3 3 802 0 0 802 295 295 1 1", "2/1/1 16 16 4536 0 0 4536 295 295 1 1",
                                 "2/1/2 18 18 5064 0 0 5064 295 295 1 1", "2/3/2 1 1 292 100 0 0 295 295 1 1"}));
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT SUM(QUANTIDADE) FROM KORVA_PEC.LOTE_ABATE_CURRAL WHERE ID_LOTE_ABATE = 1102"))
                .toInt(),
            38);

  // Every lot the demo weighed for its lot prices (those two, the open live-weight lots of orders
  // 114 and 1700 and the settled lots of order 1200) agrees with its weighings group by group:
  // heads, gross weight, the typification's discount and the net weight it leaves.
  const QString grupos = QStringLiteral(
      "SELECT CP.ID_LOTE_ABATE L, CP.ID_ESPECIE_GADO E, CP.ID_CLASSIFICACAO_PESAGEM C, CP.ID_TIPIFICACAO_GADO T,"
      "       CP.ID_QUALIDADE_CARCACA Q, COUNT(*) N, SUM(CP.PESO1 + CP.PESO2) P, MAX(NVL(TG.DESCONTO, 0)) D"
      "  FROM KORVA_PEC.CARCACA_PESAGEM CP"
      "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO TG ON TG.ID_TIPIFICACAO_GADO = CP.ID_TIPIFICACAO_GADO"
      " WHERE CP.ID_LOTE_ABATE IN (1102, 1103, 1114, 1200000, 1200001, 1700000)"
      " GROUP BY CP.ID_LOTE_ABATE, CP.ID_ESPECIE_GADO, CP.ID_CLASSIFICACAO_PESAGEM, CP.ID_TIPIFICACAO_GADO,"
      "          CP.ID_QUALIDADE_CARCACA");
  // The price rows in the same shape and with the same column aliases as the groups above. Rows
  // with ID_LOTE_ABATE_PRECO_CONDENACAO filled are left out, so they are neither matched nor
  // counted.
  const QString linhasM = QStringLiteral(
      "SELECT ID_LOTE_ABATE L, ID_ESPECIE_GADO E, ID_CLASSIFICACAO_PESAGEM C, ID_TIPIFICACAO_GADO T,"
      "       ID_QUALIDADE_CARCACA Q, QUANTIDADE N, PESO P, DESCONTO D, PESO_LIQUIDO PL"
      "  FROM KORVA_PEC.LOTE_ABATE_PRECO"
      " WHERE ID_LOTE_ABATE IN (1102, 1103, 1114, 1200000, 1200001, 1700000) AND TIPO_PESO = 'M' AND ID_LOTE_ABATE_PRECO_CONDENACAO IS NULL");
  // Guards the next check: with few or no groups, "no group without its row" would hold without
  // showing anything.
  EXPECT_GT(s.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(grupos)).toInt(), 8);
  // Counts the groups that have no price row with the same key, heads, weight and discount. The
  // net weight is worked out again from the group: 292 kg at 100 % must leave 0. Weights are
  // rounded to two decimals on both sides, so finer differences don't count.
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) G WHERE NOT EXISTS (SELECT 1 FROM (%2) M WHERE M.L = G.L"
                                    " AND M.E = G.E AND M.C = G.C AND M.T = G.T AND M.Q = G.Q AND M.N = G.N"
                                    " AND ROUND(M.P, 2) = ROUND(G.P, 2) AND M.D = G.D"
                                    " AND ROUND(M.PL, 2) = ROUND(G.P - G.P * G.D / 100, 2))")
                         .arg(grupos, linhasM))
                .toInt(),
            0);
  // The check above goes only from groups to rows. Equal counts complete it, by showing that there
  // is no price row without weighings behind it.
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(linhasM)).toInt(),
            s.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(grupos)).toInt());
}

// Company 1 buys by the arroba, so the demo's lot rows are priced per arroba at their item's
// price (a row's total is its net kg / 15 x the price). Order 120 (38 heads at 295): its lighter
// half, 19 heads of 255 kg, is 4845 / 15 x 295 = 95,285.00.
TEST(LoteAbateDemo, LotRowsArePricedPerArrobaAsTheCompanyBuys) {
  TestDatabase db;
  db.loadDemoData();
  Session& s = db.session();
  // The unit of purchase is read first, because the prices per arroba below make sense only if
  // company 1 really buys in "@".
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT KORVA_PEC.PKG_PARAM_ORDEM_COMPRA_GADO.UNIDADE_COMPRA(1) FROM DUAL")).toString(),
            QStringLiteral("@"));
  // Finds each row's order item through the lot's order and the row's species, and counts the rows
  // whose price differs. It compares the original price, as VALOR_UNITARIO may be edited
  // afterwards.
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.LOTE_ABATE_PRECO P"
                                    " JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = P.ID_LOTE_ABATE"
                                    " JOIN KORVA_PEC.ITEM_ORDEM_COMPRA_GADO I ON I.ID_ORDEM_COMPRA_GADO ="
                                    " L.ID_ORDEM_COMPRA_GADO AND I.ID_ESPECIE_GADO = P.ID_ESPECIE_GADO"
                                    " WHERE L.ID_LOTE_ABATE BETWEEN 1000 AND 1399 AND P.VALOR_UNITARIO_ORIGINAL <> I.VALOR_ARROBA"))
                .toInt(),
            0);
  // 19 x 255 = 4845 kg net, which is 323 arrobas of 15 kg, and 323 x 295 = 95285. The total is a
  // whole number, so its text has no decimals.
  EXPECT_EQ(s.scalar(QStringLiteral("SELECT QUANTIDADE || ' ' || PESO_LIQUIDO || ' ' || VALOR_UNITARIO || ' ' ||"
                                    " ROUND(PESO_LIQUIDO / 15 * VALOR_UNITARIO, 2) FROM KORVA_PEC.LOTE_ABATE_PRECO"
                                    " WHERE ID_LOTE_ABATE_PRECO = 2240"))
                .toString(),
            QStringLiteral("19 4845 295 95285"));
}

}  // namespace
