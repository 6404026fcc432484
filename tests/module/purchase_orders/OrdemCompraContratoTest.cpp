// The contract page of the detail window: the contract price from the indicators of the working
// days before slaughter and the hedge contracts applied to the order, and how hedge contracts
// are applied and removed. Demo order 102 (company 1, farm 3, rancher 12 who is supplier 2012)
// is bought under contract 50; its one closed lot weighs 100 @.
#include <QDate>
#include <algorithm>
#include <QScopeGuard>

#include "module/framework/C_PesquisaGlobal5.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

using korva::db::Query;

// The SQL strings in this fixture spell out 102 rather than use this constant, so pointing the
// tests at another order means changing both.
constexpr int kOrdem = 102;

// Replaces the contract, indicator, hedge and carcass rows with round figures whose results can be
// worked out by hand. Tests add applied hedge rows and a payment form, open the window, run the
// recalculation, then read the result from the list's table, which holds the unsaved edit, or from
// the database.
class OrdemCompraContratoTest : public OrdemCompraDetalheFixture {
protected:
  // The base set-up has to come first: the statements below delete from and update the rows of
  // order 102, and hedge() reads its slaughter date.
  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    // Tables that refer to others are emptied first: applied weights point to negotiated
    // contracts, and those point to hedge contracts.
    for (const char* t : {"CONTRATO_HEDGE_NEGOCIADO_OC", "CONTRATO_HEDGE_NEGOCIADO", "CONTRATO_HEDGE",
                          "INDICE_PRECO_MP_MOVIMENTO", "CONTRATO_MP_INDICE_PRECO_MP", "CONTRATO_MP_PROPRIEDADES"})
      sql(QStringLiteral("DELETE FROM KORVA_PEC.%1").arg(QLatin1String(t)));
    // With no holidays stored, Monday to Friday count as five working days, which the period test
    // relies on.
    sql("DELETE FROM KORVA.FERIADO");
    sql("DELETE FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = 102");
    sql("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET UTILIZA_CONTRATO_MP = 1 WHERE CODIGO_EMPRESA = 1");
    // Contract 50 in force for farm 3: 5 days of indicators, 2 % term adjustment, 1.5 % Funrural.
    sql("INSERT INTO KORVA_PEC.CONTRATO_MP (ID_CONTRATO_MP, DESCRICAO, DIAS_MEDIA_INDICADORES, DATA_VIGENCIA_INICIAL, "
        "DATA_VIGENCIA_FINAL, CODIGO_EMPRESA, SITUACAO_APROVACAO, ID_ENTIDADE, AJUSTE_PRECO_MACHO_APRAZO, "
        "TP_AJUSTE_PRECO_MACHO_APRAZO, ACRESCIMO_PERCENTUAL_FUNRURAL) VALUES (50, 'Contrato Prado', 5, "
        "TRUNC(SYSDATE) - 400, TRUNC(SYSDATE) + 30, 1, 'A', 12, 2, 'P', 1.5)");
    sql("INSERT INTO KORVA_PEC.CONTRATO_MP_PROPRIEDADES (ID_CONTRATO_MP, ID_PROPRIEDADE_RURAL) VALUES (50, 3)");
    // Two indicators at 270 and 290 on every day of the last year: an average of 280 whatever the period.
    sql("INSERT INTO KORVA_PEC.INDICE_PRECO_MP (ID_INDICE_MP, DESCRICAO) VALUES (51, 'Indicador A')");
    sql("INSERT INTO KORVA_PEC.INDICE_PRECO_MP (ID_INDICE_MP, DESCRICAO) VALUES (52, 'Indicador B')");
    // Both indicators get a value on the same days, so whichever days are selected the average is
    // (270 + 290) / 2 = 280.
    for (int i : {51, 52}) {
      sql(QStringLiteral("INSERT INTO KORVA_PEC.CONTRATO_MP_INDICE_PRECO_MP (ID_CONTRATO_MP, ID_INDICE_MP) VALUES (50, %1)")
              .arg(i));
      // The warning test reaches 371 days before slaughter, hence more than a year of rows. Ids
      // are 1000 * i + d, giving 51001 to 51400 and 52001 to 52400; they stay distinct as long as
      // d is below 1000.
      for (int d = 1; d <= 400; ++d)
        sql(QStringLiteral("INSERT INTO KORVA_PEC.INDICE_PRECO_MP_MOVIMENTO (ID_INDICE_PRECO_MP_MOVIMENTO, ID_INDICE_MP, "
                           "DATA_INDICADOR, UF, VALOR_MACHO, VALOR_FEMEA) VALUES (%1, %2, TRUNC(SYSDATE) - %3, 'MT', %4, 250)")
                .arg(1000 * i + d)
                .arg(i)
                .arg(d)
                .arg(i == 51 ? 270 : 290));
    }
    // 1,500 kg of carcasses in the order's closed lot: 100 @.
    sql("DELETE FROM KORVA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = 1102");
    sql("INSERT INTO KORVA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO, PESO1, PESO2) "
        "VALUES (50, 1102, 1, 750, 740)");
    // The second half is NULL on purpose. The lot adds up to 750 + 740 + 10 = 1,500 kg, or 100 @
    // at 15 kg each, only if NULL counts as zero; dropping this carcass would give 1,490 kg and
    // about 99.33 @.
    sql("INSERT INTO KORVA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO, PESO1, PESO2) "
        "VALUES (51, 1102, 1, 10, NULL)");
    // A released order refuses hedge changes, so the flag is cleared here and only the refusal
    // test sets it again.
    sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET ID_CONTRATO_MP = 50, LIBERADO_PARA_ACERTO = 0 "
        "WHERE ID_ORDEM_COMPRA_GADO = 102");
    // Hedge contracts of rancher 12 (supplier 2012), released at 300.00: 61 of 330 @, 62 of 40 @,
    // 63 of 50 @; 64 is another rancher's, 65 is not locked, 66 was locked after the slaughter.
    hedge(61, 2012, "L", 0, 330);
    hedge(62, 2012, "L", 0, 40);
    hedge(63, 2012, "L", 0, 50);
    hedge(64, 2013, "L", 0, 330);
    hedge(65, 2012, "A", 0, 330);
    hedge(66, 2012, "L", 1, 330);
  }

  // Uses one id for both the hedge contract and its negotiated row, so the tests can name a
  // contract by a single number. QString::arg replaces each occurrence of the same marker, which
  // is why %1 may appear twice.
  void hedge(int id, int fornecedor, const char* situacao, int diasAposAbate, double tamanho) {
    sql(QStringLiteral("INSERT INTO KORVA_PEC.CONTRATO_HEDGE (ID_CONTRATO_HEDGE, CODIGO_HEDGE, SITUACAO_HEDGE, "
                       "CODIGO_FORNECEDOR) VALUES (%1, 'H-%1', '%2', %3)")
            .arg(id)
            .arg(QLatin1String(situacao))
            .arg(fornecedor));
    // The lock date is counted from the slaughter date stored at this moment: 0 locks on the
    // slaughter day itself, 1 the day after. The two prices differ so that an average of 300
    // proves the released price was used, not 298.
    sql(QStringLiteral("INSERT INTO KORVA_PEC.CONTRATO_HEDGE_NEGOCIADO (ID_CONTRATO_HEDGE_NEGOCIADO, ID_CONTRATO_HEDGE, "
                       "DATA_TRAVA, VALOR_ARROBA, VALOR_ARROBA_LIBERADO, PESO_ARROBA_POR_CONTRATO, QUANTIDADE_CONTRATOS) "
                       "SELECT %1, %1, TRUNC(DATA_ABATE) + %2, 298, 300, %3, 1 FROM KORVA_PEC.ORDEM_COMPRA_GADO "
                       "WHERE ID_ORDEM_COMPRA_GADO = 102")
            .arg(id)
            .arg(diasAposAbate)
            .arg(tamanho));
  }
  // A hedge contract applied to an order (directly in the table).
  void aplica(int linha, int contrato, int ordem, double peso) {
    // Writes past the window's own checks, so a test can set up any weight. The row number must be
    // free, and it also decides the position in aplicados().
    sql(QStringLiteral("INSERT INTO KORVA_PEC.CONTRATO_HEDGE_NEGOCIADO_OC (ID_CONTRATO_HEDGE_NEGOCIADO_OC, "
                       "ID_CONTRATO_HEDGE_NEGOCIADO, ID_ORDEM_COMPRA_GADO, PESO_UTILIZADO) VALUES (%1, %2, %3, %4)")
            .arg(linha)
            .arg(contrato)
            .arg(ordem)
            .arg(peso));
  }
  // The key is fixed at 50, so a second call for the order needs the earlier row deleted first, as
  // the price test does in its loop.
  void formaPagamento(const char* forma) {
    sql(QStringLiteral("INSERT INTO KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA, "
                       "ID_ORDEM_COMPRA_GADO, FORMA_PAGAMENTO, PORCENTAGEM) VALUES (50, 102, '%1', 100)")
            .arg(QLatin1String(forma)));
  }
  // Tests write their rows before calling this, because the window and its payment form query load
  // from the tables here.
  void abreJanela() {
    janelaSobre(kOrdem);
    abre(janela->Q_Forma_Pagamento, {{"CODIGO_EMPRESA", 1}, {"ID_ORDEM_COMPRA_GADO", kOrdem}});
  }
  // Reads the list's current record, including values that have been computed but not yet posted.
  // Use banco() or aplicados() to see what is stored.
  double ordem(const char* campo) { return lista->MainTable->FieldByName(QString::fromUtf8(campo)).AsFloat(); }
  // The dates are the parameters left in the indicator query by the last recalculation, so call
  // atualizaPrecosContratos() first.
  QVariant periodo(const char* parametro) {
    return janela->Q_Indice->ParamByName(QString::fromLatin1(parametro)).Value();
  }
  // Goes to the database with its own query, so it shows what the buttons really saved and not
  // what the window displays.
  QList<std::pair<int, double>> aplicados() {
    QList<std::pair<int, double>> l;
    Query q(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral("SELECT ID_CONTRATO_HEDGE_NEGOCIADO, PESO_UTILIZADO FROM "
                                   "KORVA_PEC.CONTRATO_HEDGE_NEGOCIADO_OC WHERE ID_ORDEM_COMPRA_GADO = 102 "
                                   "ORDER BY ID_CONTRATO_HEDGE_NEGOCIADO_OC"));
    q.Open();
    for (; !q.Eof(); q.Next()) l.append({q.FieldAt(0).AsInteger(), q.FieldAt(1).AsFloat()});
    return l;
  }
  // A click of the button as the dispatcher runs it: true when it was refused (aborted).
  static bool recusado(korva::ui::SpeedButton* b) {
    // Only Abort counts as a refusal. Another exception passes through and fails the test instead
    // of being taken for one.
    try {
      b->Click();
    } catch (const korva::Abort&) {
      return true;
    }
    return false;
  }
  // Scripts the hedge search: records the contracts offered and picks one (0: cancels).
  void escolheHedge(int escolha, QList<int>* oferecidos = nullptr) {
    // The script is queued and runs when the search form opens, so call this before the click and
    // keep the list alive until the click returns.
    runner->then([escolha, oferecidos](korva::ui::Form& f) {
      Query* q = F_PesquisaGlobal5->Query;
      if (oferecidos) {
        oferecidos->clear();
        for (q->First(); !q->Eof(); q->Next()) *oferecidos << q->FieldByName(QStringLiteral("ID")).AsInteger();
        // Sorted so that the comparison does not depend on the order in which the search lists its
        // rows.
        std::sort(oferecidos->begin(), oferecidos->end());
      }
      // Locate also moves the search to the chosen row, which is the one the window takes on mrOk.
      // A contract that is not listed ends as a cancel, so nothing gets applied.
      f.SetModalResult(escolha != 0 && q->Locate(QStringLiteral("ID"), escolha) ? korva::ui::mrOk
                                                                                : korva::ui::mrCancel);
    });
  }
};

TEST_F(OrdemCompraContratoTest, ContractPriceWeighsIndicatorsWithHedgeAndAddsTermAndFunrural) {
  const struct {
    const char* caso;
    double hedge;  // @ applied at 300.00
    const char* forma;
    double indicadores, base, ajustePrazo, acerto;
  } casos[] = {
      // 60 @ at 280.00 and 40 @ at 300.00: 288.00; plus 2 % (5.76) and 1.5 % (4.32).
      {"part hedged", 40, "PR", 60, 288.00, 2, 298.08},
      // Cash: no term adjustment on the order, the settlement value keeps the contract's.
      {"cash", 40, "VI", 60, 288.00, 0, 298.08},
      {"fully hedged", 100, "PR", 0, 300.00, 2, 310.50},
      {"no hedge", 0, "PR", 100, 280.00, 2, 289.80},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    sql("DELETE FROM KORVA_PEC.CONTRATO_HEDGE_NEGOCIADO_OC");
    sql("DELETE FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = 102");
    // With zero no row is written at all, so the case covers an empty set of hedges, where weight
    // and average must both come out as 0.
    if (c.hedge > 0) aplica(1, 61, kOrdem, c.hedge);
    formaPagamento(c.forma);
    abreJanela();
    janela->atualizaPrecosContratos();

    // The recalculation leaves the order in edit mode and does not post; saving is a separate
    // step, done further down.
    EXPECT_EQ(lista->MainTable->State(), korva::db::DataSetState::Edit);
    EXPECT_EQ(ordem("media_indicadores"), 280);
    EXPECT_EQ(ordem("PESO_APLICADO_CONTRATO"), c.hedge);
    EXPECT_EQ(ordem("MEDIA_HEDGE"), c.hedge > 0 ? 300 : 0);
    EXPECT_EQ(ordem("PESO_APLICADO_INDICADORES"), c.indicadores);
    EXPECT_EQ(ordem("VALOR_BASE_MACHO"), c.base);
    EXPECT_EQ(ordem("AJUSTE_MACHO_PRAZO"), c.ajustePrazo);
    EXPECT_EQ(ordem("PERCENTUAL_ACRESCIMO_FUNRURAL"), 1.5);
    EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("TIPO_AJUSTE_MACHO_PRAZO")).AsString(), QStringLiteral("P"));
    // Both percentages are taken on the base price and added: 288 + 5.76 + 4.32 = 298.08.
    // Compounding them would give 288 * 1.02 * 1.015 = 298.1664. EXPECT_EQ compares doubles
    // exactly, so rounding matters too.
    EXPECT_EQ(ordem("VALOR_FAT_ACERTO"), c.acerto);
    EXPECT_EQ(janela->Q_ContratoHedge->RecordCount(), c.hedge > 0 ? 1 : 0);

    // The stored fields reach the table exactly as computed.
    lista->MainTable->Post();
    lista->MainTable->ApplyUpdates();
    lista->MainTable->CommitUpdates();
    EXPECT_EQ(banco("SELECT VALOR_BASE_MACHO FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 102").toDouble(),
              c.base);
    // The window is freed before the list because it works on the list's table. Each pass then
    // starts with a new pair that reads the rows just written.
    janela->Free();
    lista->Free();
  }
}

TEST_F(OrdemCompraContratoTest, ContractPageRecomputesOnlyWhereContractsAreUsed) {
  // Value 0 means contracts are not used; 2 must recompute just as the 1 from the set-up does.
  for (int utiliza : {0, 2}) {
    SCOPED_TRACE(utiliza);
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET UTILIZA_CONTRATO_MP = %1 WHERE CODIGO_EMPRESA = 1")
            .arg(utiliza));
    abreJanela();
    janela->pgContratos->SetActivePage(janela->TabSheet4);
    janela->pgContratosChange(janela->pgContratos);
    // Switching to this page must leave the order untouched, even when contracts are in use.
    EXPECT_EQ(lista->MainTable->State(), korva::db::DataSetState::Browse);
    janela->pgContratos->SetActivePage(janela->TabSheet1);
    janela->pgContratosChange(janela->pgContratos);
    // With no hedge applied the base is the plain indicator average of 280; with contracts off it
    // stays at 0.
    EXPECT_EQ(ordem("VALOR_BASE_MACHO"), utiliza == 0 ? 0 : 280);
    janela->Free();
    lista->Free();
  }
}

TEST_F(OrdemCompraContratoTest, IndicatorPeriodEndsTheDayBeforeSlaughterAndHoldsTheWorkingDays) {
  // A Monday slaughter with 5 days on the order and the contract: Monday to Friday of the week before.
  QDate segunda = QDate::currentDate();
  while (segunda.dayOfWeek() != Qt::Monday) segunda = segunda.addDays(-1);
  korva::db::ParamMap p{{QStringLiteral("d"), segunda.startOfDay()}};
  // Hedge lock dates were set from the earlier slaughter date, which does not matter here as no
  // hedge is applied.
  sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET DATA_ABATE = :d WHERE ID_ORDEM_COMPRA_GADO = 102"), &p);
  abreJanela();
  janela->atualizaPrecosContratos();
  // For a slaughter on Monday the 15th the period runs from Monday the 8th to Sunday the 14th. The
  // weekend adds no working days, but its values are still part of the period, hence 14 records
  // below and not 10.
  EXPECT_EQ(periodo("data_final").toDateTime().date(), segunda.addDays(-1));
  EXPECT_EQ(periodo("data_inicial").toDateTime().date(), segunda.addDays(-7));
  EXPECT_TRUE(prompts->asked().isEmpty());
  EXPECT_EQ(janela->Q_Indice->RecordCount(), 14);  // two indicators over the 7 days
}

TEST_F(OrdemCompraContratoTest, WithoutWorkingDaysThePeriodStopsAYearBackWithAWarning) {
  auto& registro = korva::db::oracle::PackageRegistry::instance();
  const QString nome = QStringLiteral("KORVA.DIAS_UTEIS");
  ASSERT_NE(registro.function(nome), nullptr);
  // Taken as a copy, because the entry in the shared registry is about to be replaced. The check
  // above keeps a missing function from being dereferenced.
  const korva::db::oracle::Function original = *registro.function(nome);
  // Set up before the replacement, so the real function comes back however the test ends and later
  // tests are not affected.
  const auto restaura = qScopeGuard([&] { registro.addFunction(nome, original); });
  // A count of zero working days means the search for five can never succeed and must stop at its
  // limit.
  registro.addFunction(nome, [](korva::db::oracle::CallContext&) -> QVariant { return 0; });

  abreJanela();
  janela->atualizaPrecosContratos();
  const QDate abate = lista->MainTable->FieldByName(QStringLiteral("Data Abate")).AsDateTime().date();
  EXPECT_EQ(periodo("data_final").toDateTime().date(), abate.addDays(-1));
  // The start is 5 + 366 = 371 days before slaughter: the days of the average plus the limit of
  // the search.
  EXPECT_EQ(periodo("data_inicial").toDateTime().date(), abate.addDays(-5 - 366));
  EXPECT_EQ(prompts->texts(),
            QStringList{QStringLiteral("Atenção! Não há dias úteis suficientes para a média dos indicadores.")});
  EXPECT_EQ(ordem("VALOR_BASE_MACHO"), 280);  // the period reached is used
}

TEST_F(OrdemCompraContratoTest, ApplyingAHedgeContractTakesAtMostWhatTheOrderAndTheContractHaveLeft) {
  const QList<int> todos{61, 62, 63};
  // The weight applied is the smaller of what the order and the contract have left. Contract 63
  // with 30 of 50 @ used elsewhere gives min(100, 20) = 20; on an order with 70 @ hedged it gives
  // min(30, 50) = 30.
  const struct {
    const char* caso;
    int escolha;
    double usadoOutraOrdem;  // @ of the chosen contract taken by order 103
    double jaAplicado;       // @ of contract 61 on this order
    QList<int> oferecidos;
    QList<std::pair<int, double>> esperado;
    QString mensagem;
  } casos[] = {
      {"larger contract: the remaining weight", 61, 0, 0, todos, {{61, 100}}, {}},
      {"smaller contract: all of it", 62, 0, 0, todos, {{62, 40}}, {}},
      {"part used by another order: its remainder", 63, 30, 0, todos, {{63, 20}}, {}},
      {"used up by another order: not offered", 62, 40, 0, {61, 63}, {}, {}},
      {"order partly hedged: its remainder", 63, 0, 70, todos, {{61, 70}, {63, 30}}, {}},
      {"order fully hedged: refused", 63, 0, 100, todos, {{61, 100}},
       QStringLiteral("Atenção! O peso abatido já está coberto por Contratos Hedge!")},
  };

  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    sql("DELETE FROM KORVA_PEC.CONTRATO_HEDGE_NEGOCIADO_OC");
    if (c.usadoOutraOrdem > 0) aplica(1, c.escolha, 103, c.usadoOutraOrdem);
    if (c.jaAplicado > 0) aplica(2, 61, kOrdem, c.jaAplicado);
    abreJanela();
    janela->atualizaPrecosContratos();
    // Drops whatever the recalculation may have asked, so the texts checked below come from the
    // click alone.
    prompts->clear();
    QList<int> oferecidos;
    escolheHedge(c.escolha, &oferecidos);
    // Cancelling the search is not a refusal: the case where contract 62 is used up ends in a
    // cancel and must return without an abort.
    EXPECT_EQ(recusado(janela->btnAddContrato), !c.mensagem.isEmpty());

    // The rancher's contracts locked by the slaughter date that still have weight.
    EXPECT_EQ(oferecidos, c.oferecidos);
    EXPECT_EQ(aplicados(), c.esperado);
    EXPECT_EQ(prompts->texts(), c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem});
    double hedge = 0;
    for (const auto& a : c.esperado) hedge += a.second;
    EXPECT_EQ(ordem("PESO_APLICADO_CONTRATO"), hedge);  // recomputed
    // The window's own list of hedges must be refreshed as well, not only the table.
    EXPECT_EQ(janela->Q_ContratoHedge->RecordCount(), c.esperado.size());
    janela->Free();
    lista->Free();
  }
}

TEST_F(OrdemCompraContratoTest, RemovingAHedgeContractAsksAndRecomputes) {
  aplica(1, 61, kOrdem, 40);
  abreJanela();
  janela->atualizaPrecosContratos();
  EXPECT_EQ(ordem("VALOR_BASE_MACHO"), 288);

  // Answers are queued before the click, since the question is asked while the click runs.
  prompts->answer(korva::ui::mrNo);
  janela->btnExcluirContrato->Click();
  EXPECT_EQ(aplicados().size(), 1);

  // Clears the question from the declined attempt, so exactly one text is expected after the
  // second click.
  prompts->clear();
  prompts->answer(korva::ui::mrYes);
  janela->btnExcluirContrato->Click();
  EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Deseja Excluir o registro?")});
  EXPECT_TRUE(aplicados().isEmpty());
  EXPECT_EQ(ordem("PESO_APLICADO_CONTRATO"), 0);
  // Without the 40 @ at 300 the price falls from 288 back to the indicator average.
  EXPECT_EQ(ordem("VALOR_BASE_MACHO"), 280);
}

TEST_F(OrdemCompraContratoTest, ReleasedSettlementOrOpenLotRefusesHedgeChanges) {
  const struct {
    const char* caso;
    bool liberado, loteAberto, exclui;
    QString mensagem;
  } casos[] = {
      {"released: add", true, false, false, QStringLiteral("Atenção! Acerto liberado!")},
      {"released: remove", true, false, true, QStringLiteral("Atenção! Acerto liberado!")},
      {"open lot: add", false, true, false,
       QStringLiteral("Atenção! É Necessário encerrar o abate para que seja possível incluir Contratos Hedge!")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    sql("DELETE FROM KORVA_PEC.CONTRATO_HEDGE_NEGOCIADO_OC");
    // With 40 of 100 @ hedged there is still weight to cover and a row to remove, so a refusal can
    // only come from the release or the open lot.
    aplica(1, 61, kOrdem, 40);
    sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET LIBERADO_PARA_ACERTO = %1 WHERE ID_ORDEM_COMPRA_GADO = 102")
            .arg(c.liberado ? 1 : 0));
    // A lot without a closing date is open. Both this and the release flag are written on each
    // pass, so no case inherits the state of the one before.
    sql(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_ENCERRAMENTO = %1 WHERE ID_LOTE_ABATE = 1102")
            .arg(c.loteAberto ? QStringLiteral("NULL") : QStringLiteral("DATA_FIM")));
    abreJanela();
    janela->atualizaPrecosContratos();
    prompts->clear();
    EXPECT_TRUE(recusado(c.exclui ? janela->btnExcluirContrato : janela->btnAddContrato));
    EXPECT_EQ(prompts->texts(), QStringList{c.mensagem});
    EXPECT_EQ(aplicados(), (QList<std::pair<int, double>>{{61, 40}}));
    // These refusals come before the search opens, unlike the one for weight already covered.
    EXPECT_TRUE(runner->runs().isEmpty());  // no search was offered
    janela->Free();
    lista->Free();
  }
}

// The demo's contract order: indicators shown, the rancher's two hedge contracts offered, one
// applied and the base price recomputed.
using OrdemCompraContratoDemoTest = OrdemCompraDetalheFixture;

// Runs on the base fixture's demo rows, without the figures set up above, so contracts 901 and 902
// and their prices come from there.
TEST_F(OrdemCompraContratoDemoTest, DemoOrderUnderContractTakesAHedgeContract) {
  janelaSobre(102);
  janela->atualizaPrecosContratos();
  Query* ordem = lista->MainTable;
  EXPECT_FALSE(janela->Q_Indice->IsEmpty());
  // Kept in a variable because applying the contract overwrites the field.
  const double base = ordem->FieldByName(QStringLiteral("VALOR_BASE_MACHO")).AsFloat();
  // No hedge is applied yet, so the base price is the indicator average alone.
  EXPECT_EQ(base, ordem->FieldByName(QStringLiteral("media_indicadores")).AsFloat());
  EXPECT_GT(base, 0);

  QList<int> oferecidos;
  runner->then([&oferecidos](korva::ui::Form& f) {
    Query* q = F_PesquisaGlobal5->Query;
    for (q->First(); !q->Eof(); q->Next()) oferecidos << q->FieldByName(QStringLiteral("ID")).AsInteger();
    f.SetModalResult(q->Locate(QStringLiteral("ID"), 901) ? korva::ui::mrOk : korva::ui::mrCancel);
  });
  janela->btnAddContrato->Click();
  std::sort(oferecidos.begin(), oferecidos.end());
  EXPECT_EQ(oferecidos, (QList<int>{901, 902}));
  EXPECT_EQ(ordem->FieldByName(QStringLiteral("PESO_APLICADO_CONTRATO")).AsFloat(), 330);
  EXPECT_EQ(ordem->FieldByName(QStringLiteral("MEDIA_HEDGE")).AsFloat(), 308);
  // Only a change is checked, as the exact price depends on the demo's weights and indicators.
  EXPECT_NE(ordem->FieldByName(QStringLiteral("VALOR_BASE_MACHO")).AsFloat(), base);
}

}  // namespace
