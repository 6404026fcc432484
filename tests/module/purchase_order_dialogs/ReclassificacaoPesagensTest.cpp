// Re-classification of a lot's weighings and the dead animals: half B hidden (written empty) or
// shown, a missing class undoing the whole confirmation with replication mode off, the cell
// checks, the confirmation keeping the lot's closing as it was, the five refusals of the dead
// counts, and closing a lot through the dead-animals dialog.
#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

#include "module/purchase_order_dialogs/LotesDialogosFixture.h"
#include "module/purchase_order_dialogs/U_LoteAbateQuantidadeMortos.h"
#include "module/purchase_order_dialogs/U_ReclassificacaoPesagens.h"

namespace {

using korva::ui::Form;

const QString kSucesso = QString::fromUtf8("Carcaças Abatidas atualizadas com Sucesso!");

class ReclassificacaoPesagensTest : public LotesDialogosFixture {
protected:
  static constexpr int kLote = 9001;
  void SetUp() override {
    LotesDialogosFixture::SetUp();
    lote(kLote, 1);
    // Dead in transit (7) and in the pens (8); company 1's buffaloes up to 700 kg.
    sql("INSERT INTO KORVA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, DESCONTO, GRAXARIA) "
        "VALUES (7, 'Morto viagem', 100, 1)");
    sql("INSERT INTO KORVA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO, DESCONTO, GRAXARIA) "
        "VALUES (8, 'Morto sequestro', 100, 1)");
    sql("UPDATE KORVA_PEC.PARAMETROS SET TIPIFICACAO_MORTOS = 7, TIPIFICACAO_SEQUESTRO = 8, "
        "UTILIZA_DESCLASSIFICACAO_BANDA = 0 WHERE CODIGO_EMPRESA = 1");
    sql("UPDATE KORVA_PEC.CLASSIFICACAO_PESAGEM SET PESO_FINAL = 700 WHERE ID_CLASSIFICACAO_PESAGEM = 3");
    // Weighing 1 carries half-B marks; both are in the slaughter register.
    pesagem({1, kLote, 1, 100, 100, 1, 1, 1});
    pesagem({2, kLote, 1, 150, 151, 1, 1, 2});
    sql("UPDATE KORVA_PEC.CARCACA_PESAGEM SET ID_TIPIFICACAO_GADO_B = 2, ID_QUALIDADE_CARCACA_B = 2 "
        "WHERE ID_CARCACA_PESAGEM = 1");
    for (int i : {1, 2})
      sql(QStringLiteral("INSERT INTO KORVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, SEQUENCIA_ABATE, "
                         "ID_CARCACA_PESAGEM, ID_ESPECIE) VALUES (%1, %2, %3, %1, 1)")
              .arg(i)
              .arg(kLote)
              .arg(3 - i));
  }
  void TearDown() override {
    if (dialogo) dialogo->Free();
    LotesDialogosFixture::TearDown();
  }
  TF_ReclassificacaoPesagens& mostra() {
    noLote(kLote);
    dialogo = Form::Create<TF_ReclassificacaoPesagens>(janela.data());
    dialogo->Show();
    return *dialogo;
  }
  // Moves the grid to the weighing and types values into its row.
  void corrige(int pesagem, std::initializer_list<std::pair<const char*, QVariant>> valores) {
    korva::db::Query* q = dialogo->Q_Pesagens;
    ASSERT_TRUE(q->Locate(QStringLiteral("ID_CARCACA_PESAGEM"), pesagem));
    if (q->State() != korva::db::DataSetState::Edit) q->Edit();
    for (const auto& [campo, valor] : valores) q->FieldByName(QString::fromLatin1(campo)).SetValue(valor);
  }
  double replicacao() { return db.session().packageVariable(QStringLiteral("KORVA.PKG_RPL.G_REPLICATION_MODE")).toDouble(); }
  QPointer<TF_ReclassificacaoPesagens> dialogo;
};

// Half B hidden: never checked and written empty; shown: written as typed. A new species is
// classed among its own classes; the slaughter register follows.
TEST_F(ReclassificacaoPesagensTest, ConfirmWritesEveryWeighing) {
  for (int banda : {0, 1}) {
    SCOPED_TRACE(banda);
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET UTILIZA_DESCLASSIFICACAO_BANDA = %1 WHERE CODIGO_EMPRESA = 1")
            .arg(banda));
    auto& f = mostra();
    EXPECT_EQ(f.CXG_Pesagens->Column(f.colTipificacaoB).Visible, banda == 1);
    EXPECT_EQ(f.CXG_Pesagens->Column(f.colQualidadeB).Visible, banda == 1);
    EXPECT_EQ(coluna(f.Q_Pesagens, "SEQ"), (QList<QVariant>{1.0, 2.0}));  // the register's order
    corrige(1, {{"ESPECIE_A", 2}, {"TIPIFICACAO_A", 2}, {"QUALIDADE_A", 2}, {"QUALIDADE_B", 1}});
    prompts->clear();
    f.B_Confirma->Click();
    EXPECT_EQ(prompts->texts(), QStringList{kSucesso});
    EXPECT_EQ(pesagens(kLote, "ID_ESPECIE_GADO || '/' || ID_CLASSIFICACAO_PESAGEM || '/' || ID_TIPIFICACAO_GADO || '/' || "
                              "ID_QUALIDADE_CARCACA || '/' || ID_TIPIFICACAO_GADO_B || '/' || ID_QUALIDADE_CARCACA_B || '/' || "
                              "MODIFICADO"),
              banda ? QStringLiteral("2/3/2/2/2/1/1,1/2/1/1///1") : QStringLiteral("2/3/2/2///1,1/2/1/1///1"));
    EXPECT_EQ(banco("SELECT ID_ESPECIE || '/' || ID_TIPIFICACAO || '/' || ID_QUALIDADE || '/' || ID_QUALIDADE_B "
                    "FROM KORVA_PEC.REGISTRO_ABATE WHERE ID_CARCACA_PESAGEM = 1")
                  .toString(),
              banda ? QStringLiteral("2/2/2/1") : QStringLiteral("2/2/2/"));
    EXPECT_EQ(replicacao(), 0);
    EXPECT_FALSE(f.Q_Pesagens->UpdatesPending());
    dialogo->Free();
    sql("UPDATE KORVA_PEC.CARCACA_PESAGEM SET ID_ESPECIE_GADO = 1, ID_CLASSIFICACAO_PESAGEM = 1, ID_TIPIFICACAO_GADO = 1, "
        "ID_QUALIDADE_CARCACA = 1, ID_TIPIFICACAO_GADO_B = 2, ID_QUALIDADE_CARCACA_B = 2, MODIFICADO = NULL "
        "WHERE ID_CARCACA_PESAGEM = 1");
  }
}

// A weighing without a class of its species and weight stops the confirmation: nothing of it
// stays, the grid shows the database again, the session is out of replication mode.
TEST_F(ReclassificacaoPesagensTest, AMissingClassUndoesTheConfirmation) {
  auto& f = mostra();
  corrige(1, {{"TIPIFICACAO_A", 2}});
  corrige(2, {{"ESPECIE_A", 2}});  // 301 kg of buffalo fits; make it heavier than the class
  sql("UPDATE KORVA_PEC.CLASSIFICACAO_PESAGEM SET PESO_FINAL = 300 WHERE ID_CLASSIFICACAO_PESAGEM = 3");
  try {
    f.B_ConfirmaClick(f.B_Confirma);
    ADD_FAILURE() << "no error";
  } catch (const korva::Error& e) {
    EXPECT_EQ(e.text(), QString::fromUtf8("Atenção! Classificação Pesagem não localizada! Espécie: 2-Bubalino Peso: 301 "
                                          "Empresa: 1"));
  }
  EXPECT_EQ(pesagens(kLote, "ID_ESPECIE_GADO || '/' || ID_TIPIFICACAO_GADO || '/' || NVL(MODIFICADO, 0)"),
            QStringLiteral("1/1/0,1/1/0"));
  EXPECT_EQ(replicacao(), 0);
  EXPECT_FALSE(f.Q_Pesagens->database().InTransaction());
  EXPECT_EQ(coluna(f.Q_Pesagens, "ESPECIE_A"), (QList<QVariant>{1.0, 1.0}));
  EXPECT_FALSE(f.pnlmensagem->isVisible());
}

// Leaving a lookup cell empty keeps the focus there with its column's text; half B only while
// shown.
TEST_F(ReclassificacaoPesagensTest, EmptyLookupCellsAreRefused) {
  auto& f = mostra();
  const struct {
    int coluna;
    const char* campo;
    const char* texto;
  } casos[] = {
      {f.colEspecie, "ESPECIE_A", "Espécie é um campo obrigatório. Por favor, verifique!"},
      {f.colTipificacao, "TIPIFICACAO_A", "Tipificação é um campo obrigatório. Por favor, verifique!"},
      {f.colQualidade, "QUALIDADE_A", "Qualidade é um campo obrigatório. Por favor, verifique!"},
      {f.colTipificacaoB, "TIPIFICACAO_B", nullptr},
      {f.colQualidadeB, "QUALIDADE_B", nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    corrige(2, {{c.campo, QVariant()}});
    prompts->clear();
    bool permite = true;
    f.CXG_PesagensFocusedItemChanging(f.CXG_Pesagens, c.coluna, f.colPesoTotal, permite);
    EXPECT_EQ(permite, c.texto == nullptr);
    EXPECT_EQ(prompts->texts(), c.texto ? QStringList{QString::fromUtf8(c.texto)} : QStringList{});
    corrige(2, {{c.campo, 1}});
  }
  // Left by a key: the cursor and the highlight stay on the refused cell.
  QTableView* t = f.CXG_Pesagens->table();
  ASSERT_TRUE(f.Q_Pesagens->Locate(QStringLiteral("ID_CARCACA_PESAGEM"), 2));
  const QModelIndex especie = t->model()->index(f.Q_Pesagens->CurrentRow(), f.colEspecie);
  t->setCurrentIndex(especie);
  corrige(2, {{"ESPECIE_A", QVariant()}});
  prompts->clear();
  QKeyEvent direita(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(t, &direita);
  EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(casos[0].texto)});
  EXPECT_EQ(t->currentIndex(), especie);
  EXPECT_EQ(t->selectionModel()->selectedIndexes(), QModelIndexList{especie});
  corrige(2, {{"ESPECIE_A", 1}});
  // A value that is not in its list is not taken.
  QVariant v = 99;
  EXPECT_THROW(f.CXG_Pesagens->Column(f.colEspecie).OnValidate(f.CXG_Pesagens, f.CXG_Pesagens->Column(f.colEspecie), v),
               korva::Abort);
}

// A value taken in a lookup cell posts the row at once (into the grid's cache, written by the
// confirmation); a value not in its list leaves the row as it was.
TEST_F(ReclassificacaoPesagensTest, ALookupValueTakenPostsTheRowAtOnce) {
  auto& f = mostra();
  QAbstractItemModel* m = f.CXG_Pesagens->table()->model();
  korva::db::Query* q = f.Q_Pesagens;
  for (const int coluna : {f.colEspecie, f.colTipificacao, f.colQualidade}) {
    SCOPED_TRACE(coluna);
    ASSERT_TRUE(q->Locate(QStringLiteral("ID_CARCACA_PESAGEM"), 2));
    q->Edit();
    EXPECT_TRUE(m->setData(m->index(q->CurrentRow(), coluna), QStringLiteral("2"), Qt::EditRole));
    EXPECT_EQ(q->State(), korva::db::DataSetState::Browse);
    EXPECT_TRUE(q->UpdatesPending());
  }
  EXPECT_EQ(q->FieldByName(QStringLiteral("ESPECIE_A")).AsInteger(), 2);
  EXPECT_EQ(q->FieldByName(QStringLiteral("QUALIDADE_A")).AsInteger(), 2);
  q->Edit();
  EXPECT_FALSE(m->setData(m->index(q->CurrentRow(), f.colTipificacao), QStringLiteral("99"), Qt::EditRole));
  EXPECT_EQ(q->State(), korva::db::DataSetState::Edit);
  EXPECT_EQ(q->FieldByName(QStringLiteral("TIPIFICACAO_A")).AsInteger(), 2);
}

// The confirmation reprices the lot and leaves its closing as it was: an open lot stays open,
// a closed one keeps its date.
TEST_F(ReclassificacaoPesagensTest, ConfirmKeepsTheLotsClosing) {
  for (const char* encerramento : {"NULL", "TRUNC(SYSDATE) - 1"}) {
    SCOPED_TRACE(encerramento);
    sql(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_ENCERRAMENTO = %1 WHERE ID_LOTE_ABATE = 9001")
            .arg(QLatin1String(encerramento)));
    sql("DELETE FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = 9001");
    auto& f = mostra();
    EXPECT_EQ(f.btnEncerrarLote->isEnabled(), QByteArray(encerramento) == "NULL");
    f.B_Confirma->Click();
    EXPECT_EQ(banco(QStringLiteral("SELECT CASE WHEN NVL(DATA_ENCERRAMENTO, SYSDATE) = NVL(%1, SYSDATE) THEN 'igual' END "
                                   "FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 9001")
                      .arg(QLatin1String(encerramento)))
                  .toString(),
              QStringLiteral("igual"));
    EXPECT_GT(banco("SELECT COUNT(1) FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = 9001 AND TIPO_PESO = 'M'")
                  .toInt(),
              0);
    dialogo->Free();
  }
}

// A closed lot is not closed again.
TEST_F(ReclassificacaoPesagensTest, AClosedLotIsNotClosedAgain) {
  auto& f = mostra();
  sql("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_ENCERRAMENTO = TRUNC(SYSDATE) - 1 WHERE ID_LOTE_ABATE = 9001");
  prompts->answer(korva::ui::mrYes);
  EXPECT_THROW(f.btnEncerrarLoteClick(f.btnEncerrarLote), korva::Abort);
  EXPECT_EQ(prompts->texts(), (QStringList{QStringLiteral("Deseja Encerrar o Lote?"),
                                           QString::fromUtf8("Atenção!\rEste Lote já foi encerrado.")}));
  EXPECT_EQ(prompts->last().title, QString::fromUtf8("Atenção"));
}

// The dead counts: each refusal leaves vConfirmado false and the lot as it was; matching
// counts are saved.
TEST_F(ReclassificacaoPesagensTest, TheDeadCountsRefusals) {
  // Two dead in transit, one in the pens among four weighings; the pens received 3 + 1 dead.
  pesagem({3, kLote, 1, 90, 90, 7, 1, 1});
  pesagem({4, kLote, 1, 90, 90, 7, 1, 1});
  pesagem({5, kLote, 1, 90, 90, 8, 1, 1});
  curral(kLote, 4, 1);
  struct Caso {
    const char* parametros;
    double viagem, sequestro, pesadas;
    const char* texto;
  };
  const Caso casos[] = {
      {"TIPIFICACAO_MORTOS = NULL", 2, 1, 5,
       "Atenção! Não existe Destino parametrizado para Animais Mortos em Viagem nos Parametros de Compra Gado! Verifique!"},
      {"TIPIFICACAO_SEQUESTRO = 0", 2, 1, 5,
       "Atenção! Não existe Destino parametrizado para Animais Mortos em Sequestro nos Parametros de Compra Gado! "
       "Verifique!"},
      {"", 2, 2, 5,
       "\"Atenção! A quantidade de animais mortos em sequestro não confere com as pesagens cadastradas para este Lote! "
       "Verifique!"},
      {"", 3, 1, 5,
       "\"Atenção! A quantidade de animais mortos em Viagem não confere com as pesagens cadastradas para este Lote! "
       "Verifique!"},
      {"", 2, 1, 6, "\"Operação não permitida! Quantidade de animais Pesadas(6) ultrapassou a quantidade Recebida(5)!"},
      {"", 2, 1, 5, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto ? c.texto : "saved");
    sql("UPDATE KORVA_PEC.PARAMETROS SET TIPIFICACAO_MORTOS = 7, TIPIFICACAO_SEQUESTRO = 8 WHERE CODIGO_EMPRESA = 1");
    if (*c.parametros)
      sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET %1 WHERE CODIGO_EMPRESA = 1").arg(QLatin1String(c.parametros)));
    auto* m = Form::Create<TF_LoteAbateQuantidadeMortos>();
    m->MainTable->ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetValue(kLote);
    m->MainTable->Open();
    m->MainTable->Edit();
    m->MainTable->FieldByName(QStringLiteral("QTDE_MORTOS_VIAGEM")).SetAsFloat(c.viagem);
    m->MainTable->FieldByName(QStringLiteral("QTDE_MORTOS_SEQUESTRO")).SetAsFloat(c.sequestro);
    m->MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(1);
    m->MainTable->FieldByName(QStringLiteral("QTDE_PESADAS")).SetAsFloat(c.pesadas);
    prompts->clear();
    if (c.texto) {
      prompts->answer(korva::ui::mrOk);  // the refusal
      prompts->answer(korva::ui::mrNo);  // unsaved changes at the close: not saved
    }
    runner->then([&](Form&) {
      try {
        m->B_GravaClick(m->B_Grava);
      } catch (const korva::Abort&) {
        m->SetModalResult(korva::ui::mrCancel);
      }
    });
    m->AlteraRegistro(m->MainTable);
    EXPECT_EQ(m->vConfirmado, c.texto == nullptr);
    if (c.texto) {
      ASSERT_FALSE(prompts->texts().isEmpty());
      EXPECT_EQ(prompts->texts().first(), QString::fromUtf8(c.texto));
    }
    EXPECT_EQ(banco("SELECT NVL(QTDE_MORTOS_VIAGEM, 0) || '/' || NVL(QTDE_MORTOS_SEQUESTRO, 0) FROM KORVA_PEC.LOTE_ABATE "
                    "WHERE ID_LOTE_ABATE = 9001")
                  .toString(),
              c.texto ? QStringLiteral("0/0") : QStringLiteral("2/1"));
    m->Free();
  }
}

// Closing a lot asks the dead animals first where the company wants them, prefilled from the
// weighings and the pens: the pens' 3 dead against 2 weighed is refused and the lot stays open;
// once the pens agree, the lot is closed and the dialog closes.
TEST_F(ReclassificacaoPesagensTest, CloseTheLotThroughTheDeadAnimals) {
  sql("UPDATE KORVA_PEC.PARAMETROS SET INFORMAR_ANIMAIS_MORTOS = 1 WHERE CODIGO_EMPRESA = 1");
  reabre(janela->Q_Parametros);
  pesagem({3, kLote, 1, 90, 90, 7, 1, 1});
  pesagem({4, kLote, 1, 90, 91, 7, 1, 1});
  pesagem({5, kLote, 1, 80, 80, 8, 1, 1});
  curral(kLote, 3, 3);
  auto& f = mostra();
  QString prefilled;
  runner->then([&](Form& janelaMortos) {
    auto* m = qobject_cast<TF_LoteAbateQuantidadeMortos*>(&janelaMortos);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(F_LoteAbateQuantidadeMortos, m);
    EXPECT_EQ(m->ActiveControl(), m->DBEdit9);
    auto* t = m->MainTable;
    for (const char* c : {"QTDE_MORTOS_VIAGEM", "QTDE_MORTOS_SEQUESTRO", "TOTAL_MORTOS", "PESO_MORTOS_VIAGEM",
                          "PESO_MORTOS_SEQUESTRO", "PESO_TOTAL_MORTOS", "QTDE_PESADAS"})
      prefilled += t->FieldByName(QString::fromLatin1(c)).AsString() + QLatin1Char(' ');
    m->B_Grava->Click();
  });
  runner->thenResult(korva::ui::mrCancel);
  prompts->answer(korva::ui::mrYes);  // close the lot
  prompts->answer(korva::ui::mrOk);   // the refusal
  prompts->answer(korva::ui::mrNo);   // unsaved changes: not saved
  f.btnEncerrarLote->Click();
  EXPECT_EQ(prefilled, QStringLiteral("3 1 4 361 160 521 5 "));
  EXPECT_TRUE(prompts->texts().contains(QString::fromUtf8(
      "\"Atenção! A quantidade de animais mortos em Viagem não confere com as pesagens cadastradas para este Lote! "
      "Verifique!")));
  EXPECT_TRUE(banco("SELECT DATA_ENCERRAMENTO FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 9001").isNull());

  sql("UPDATE KORVA_PEC.LOTE_ABATE_CURRAL SET QUANTIDADE_MORTO = 2 WHERE ID_LOTE_ABATE = 9001");
  reabre(f.Q_Pesagens);
  runner->then([](Form& janelaMortos) { qobject_cast<TF_LoteAbateQuantidadeMortos*>(&janelaMortos)->B_Grava->Click(); });
  prompts->clear();
  prompts->answer(korva::ui::mrYes);
  f.btnEncerrarLote->Click();
  EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Deseja Encerrar o Lote?")});
  EXPECT_EQ(banco("SELECT QTDE_MORTOS_VIAGEM || '/' || QTDE_MORTOS_SEQUESTRO || '/' || "
                  "NVL2(DATA_ENCERRAMENTO, 'encerrado', 'aberto') FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 9001")
                .toString(),
            QStringLiteral("2/1/encerrado"));
  EXPECT_FALSE(f.isVisible());
}

}  // namespace
