// The slaughter schedule of a day: the order's line and day as shown, the exported day locked,
// the moves stopped by a weighed carcass where the company closes the schedule, new lots
// numbered after the day's highest sequence (and none on a sequence that cannot be read),
// deletion refused for a lot with pens, and a moved lot still selected.
#include "module/framework/AcaoPendente.h"
#include "module/purchase_order_dialogs/LotesDialogosFixture.h"
#include "module/purchase_order_dialogs/U_OrdemCompraAlteraEscalaAbate.h"

namespace {

using korva::ui::Form;

class EscalaAbateTest : public LotesDialogosFixture {
protected:
  void TearDown() override {
    if (escala) escala->Free();
    LotesDialogosFixture::TearDown();
  }
  TF_OrdemCompraAlteraEscalaAbate& mostra() {
    escala = Form::Create<TF_OrdemCompraAlteraEscalaAbate>(janela.data());
    F_OrdemCompraAlteraEscalaAbate = escala;
    escala->Show();
    return *escala;
  }
  // The lots listed, in order: "lot:sequence".
  QStringList lista() {
    QStringList l;
    korva::db::Query* t = escala->MainTable;
    for (t->First(); !t->Eof(); t->Next())
      l << texto(t, "ID_LOTE_ABATE") + QLatin1Char(':') + texto(t, "SEQUENCIA");
    return l;
  }
  // New, delete and both moves: 'E' enabled, '-' disabled.
  QString botoes() {
    QString s;
    for (QWidget* w : std::initializer_list<QWidget*>{escala->B_Novo, escala->B_Exclui, escala->SpeedButton3,
                                                      escala->SpeedButton1})
      s += w->isEnabled() ? QLatin1Char('E') : QLatin1Char('-');
    return s;
  }
  QPointer<TF_OrdemCompraAlteraEscalaAbate> escala;
};

// The order's line and day, fixed; the day's lots of the company on the line in slaughter order
// with their pens, and another line's lot left out.
TEST_F(EscalaAbateTest, ShowsTheOrdersLineAndDay) {
  ordem(41, 1);
  ordem(42, 2);
  lote(9002, 2, 41);
  lote(9001, 1);
  lote(9003, 1, 42);
  curral(9001, 12);
  auto& f = mostra();
  EXPECT_EQ(f.Caption(), QStringLiteral("Altera Escala de Abate"));
  EXPECT_EQ(f.DBLookupComboBox1->currentText(), QStringLiteral("Abate Bovinos"));
  EXPECT_FALSE(f.DBLookupComboBox1->isEnabled());
  EXPECT_FALSE(f.AdrockDateTimeEdit1->isEnabled());
  EXPECT_EQ(f.AdrockDateTimeEdit1->Date(), banco(QStringLiteral("SELECT %1 FROM DUAL").arg(QLatin1String(kDia))).toDate());
  EXPECT_EQ(lista(), (QStringList{QStringLiteral("9001:1"), QStringLiteral("9002:2")}));
  f.MainTable->First();
  EXPECT_EQ(texto(f.MainTable, "CURRAL"), QStringLiteral("7"));
  EXPECT_EQ(numero(f.MainTable, "QUANTIDADE"), 12);
  EXPECT_EQ(numero(f.MainTable, "QUANTIDADE_PREVISTA"), 12);
  f.MainTable->Next();
  EXPECT_EQ(numero(f.MainTable, "QUANTIDADE_PREVISTA"), 20);  // no pens: the order's items
  EXPECT_EQ(f.DBText4->Caption(), QStringLiteral("32"));
  EXPECT_EQ(f.DBText3->Caption(), QStringLiteral("12"));
}

// A schedule exported for the day and company locks new, delete and the moves; without the
// user INAC the export history is not looked at.
TEST_F(EscalaAbateTest, AnExportedDayIsLocked) {
  lote(9001, 1);
  sql(QStringLiteral("INSERT INTO INAC.HISTORICO_EXPORTACAO_ESCALA (ID_HISTORICO_EXPORTACAO_ESCALA, CODIGO_EMPRESA, "
                     "DATA_ABATE) VALUES (901, 1, %1)")
          .arg(QLatin1String(kDia)));
  auto& f = mostra();
  EXPECT_EQ(botoes(), QStringLiteral("EEEE"));
  db.createUser(QStringLiteral("INAC"));
  f.B_LocalizaClick(f.B_Localiza);
  EXPECT_EQ(botoes(), QStringLiteral("----"));
  for (auto* m : {f.Novo1, f.Altera1, f.Exclui1})
    EXPECT_FALSE(framework::HabilitadoPelaRegra(m)) << m->objectName().toStdString();
  // Another day's or another company's export does not count.
  sql("UPDATE INAC.HISTORICO_EXPORTACAO_ESCALA SET CODIGO_EMPRESA = 2");
  f.B_LocalizaClick(f.B_Localiza);
  EXPECT_EQ(botoes(), QStringLiteral("EEEE"));
  for (auto* m : {f.Novo1, f.Altera1, f.Exclui1})
    EXPECT_TRUE(framework::HabilitadoPelaRegra(m)) << m->objectName().toStdString();
  // Altering a lot is no action of this list.
  EXPECT_FALSE(f.Altera1->isEnabled());
  EXPECT_FALSE(f.B_Altera->isEnabled());
}

// With the company's schedule closing on, one weighed carcass of the day stops both moves; new
// and delete stay. An empty day has nothing to move.
TEST_F(EscalaAbateTest, AWeighedCarcassStopsTheMoves) {
  struct Caso {
    int fechamento;
    bool pesada;
    const char* botoes;
  };
  const Caso casos[] = {{1, true, "EE--"}, {1, false, "EEEE"}, {0, true, "EEEE"}};
  lote(9001, 1);
  auto& f = mostra();
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.fechamento) + (c.pesada ? " weighed" : ""));
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET FECHAMENTO_ESCALA_ABATE = %1 WHERE CODIGO_EMPRESA = 1")
            .arg(c.fechamento));
    sql("DELETE FROM KORVA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = 9001");
    if (c.pesada) pesagem({1, 9001, 1, 150, 151});
    reabre(f.Q_Parametros);
    f.B_LocalizaClick(f.B_Localiza);
    EXPECT_EQ(botoes(), QString::fromLatin1(c.botoes));
  }
  sql("DELETE FROM KORVA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = 9001");
  sql("DELETE FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 9001");
  f.B_LocalizaClick(f.B_Localiza);
  EXPECT_EQ(botoes().mid(2), QStringLiteral("--"));
}

// The first lot of an empty day gets sequence 1; with another order's lots it follows the
// day's highest. The lot is stored at once, numbered by the database.
TEST_F(EscalaAbateTest, NewLotsFollowTheDaysHighestSequence) {
  auto& f = mostra();
  f.B_NovoClick(f.B_Novo);
  EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(banco(QStringLiteral("SELECT SEQUENCIA || '/' || NUMERO_LOTE || '/' || TO_CHAR(DATA, 'DD/MM/YYYY') "
                                 "FROM KORVA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = %1")
                    .arg(kOrdem))
                .toString(),
            QStringLiteral("1/1/") + f.AdrockDateTimeEdit1->Date().toString(QStringLiteral("dd/MM/yyyy")));
  EXPECT_EQ(f.MainTable->RecordCount(), 1);
  EXPECT_FALSE(f.MainTable->UpdatesPending());

  sql(QStringLiteral("DELETE FROM KORVA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = %1").arg(kOrdem));
  ordem(41, 1);
  lote(9001, 4, 41);
  lote(9002, 7, 41);
  f.B_LocalizaClick(f.B_Localiza);
  f.B_NovoClick(f.B_Novo);
  EXPECT_EQ(banco(QStringLiteral("SELECT SEQUENCIA FROM KORVA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = %1").arg(kOrdem))
                .toInt(),
            8);
  EXPECT_EQ(f.vMaiorSequencia, 7);
}

// A highest sequence that cannot be read stops the new lot: nothing is inserted.
TEST_F(EscalaAbateTest, AnUnreadableSequenceInsertsNothing) {
  ordem(41, 1);
  lote(9001, 4, 41);
  auto& f = mostra();
  f.Q_Sequencia->SQL().SetText(QStringLiteral("SELECT MAX(SEQUENCIA) sequencia FROM KORVA_PEC.TABELA_QUE_NAO_EXISTE"));
  EXPECT_THROW(f.B_NovoClick(f.B_Novo), korva::db::DatabaseError);
  EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(1) FROM KORVA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = %1").arg(kOrdem))
                .toInt(),
            0);
  EXPECT_EQ(f.MainTable->State(), korva::db::DataSetState::Browse);
  EXPECT_FALSE(f.MainTable->UpdatesPending());
}

// A lot with pens stays, with the message; one without is deleted at once and the detail
// window's lots follow.
TEST_F(EscalaAbateTest, DeleteOnlyALotWithoutPens) {
  lote(9001, 1);
  lote(9002, 2);
  curral(9001, 5);
  noLote(9001);
  auto& f = mostra();
  f.MainTable->First();
  f.B_ExcluiClick(f.B_Exclui);
  ASSERT_EQ(prompts->asked().size(), 1);
  EXPECT_EQ(prompts->last().text,
            QString::fromUtf8("O Lote não pode ser excluído.\rVerifique na Escala do Abate a Alocação de Currais"));
  EXPECT_EQ(prompts->last().title, QString::fromUtf8("Atenção"));
  EXPECT_EQ(lista().size(), 2);

  ASSERT_TRUE(f.MainTable->Locate(QStringLiteral("ID_LOTE_ABATE"), 9002));
  f.B_ExcluiClick(f.B_Exclui);
  EXPECT_EQ(prompts->asked().size(), 1);
  EXPECT_EQ(lista(), QStringList{QStringLiteral("9001:1")});
  EXPECT_EQ(banco("SELECT COUNT(1) FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 9002").toInt(), 0);
  EXPECT_EQ(janela->Q_LoteAbate->RecordCount(), 1);
}

// A lot moved earlier or later stays selected; at either end nothing moves.
TEST_F(EscalaAbateTest, AMovedLotStaysSelected) {
  lote(9001, 1);
  lote(9002, 2);
  lote(9003, 3);
  auto& f = mostra();
  ASSERT_TRUE(f.MainTable->Locate(QStringLiteral("ID_LOTE_ABATE"), 9002));
  f.SpeedButton3->Click();
  EXPECT_EQ(lista(), (QStringList{QStringLiteral("9002:1"), QStringLiteral("9001:2"), QStringLiteral("9003:3")}));
  ASSERT_TRUE(f.MainTable->Locate(QStringLiteral("ID_LOTE_ABATE"), 9002));  // lista() walked the rows
  f.SpeedButton3->Click();
  EXPECT_EQ(numero(f.MainTable, "ID_LOTE_ABATE"), 9002);
  EXPECT_EQ(numero(f.MainTable, "SEQUENCIA"), 1);
  f.SpeedButton1->Click();
  EXPECT_EQ(numero(f.MainTable, "ID_LOTE_ABATE"), 9002);
  EXPECT_EQ(numero(f.MainTable, "SEQUENCIA"), 2);
  EXPECT_EQ(lista(), (QStringList{QStringLiteral("9001:1"), QStringLiteral("9002:2"), QStringLiteral("9003:3")}));
}

}  // namespace
