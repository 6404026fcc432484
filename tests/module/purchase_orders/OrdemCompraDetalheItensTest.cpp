// The detail window's items, negotiated prices, payment terms and discount table: the pages as
// created, the datasets' statements on real orders, and what their update statements write.
#include <QScopeGuard>

#include "module/framework/AcaoPendente.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

using korva::db::FieldType;
using korva::db::ParamMap;
using korva::db::Query;

// A demo order of company 1 and one of company 2 (see demo.sql: every tenth order is company 2's).
constexpr int kOrdem = 100;
constexpr int kOrdemEmpresa2 = 109;

// Creates both windows without showing either, so each test opens just the datasets it is about,
// after writing the rows they should find.
class OrdemCompraDetalheItensTest : public OrdemCompraDetalheFixture {
protected:
  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    // The list has to exist before criaJanela, since creating the detail window reads the global
    // that abreLista sets.
    abreLista(false);
    criaJanela();
    // The order row as the list window hands it over (only what the pages read).
    ordem = std::make_unique<Query>(QStringLiteral("Data_Base"));
    // The aliases are the field names that the pages look up, so they must stay exactly as
    // written. The query is only prepared here; ordemAtual binds the order number and opens it.
    ordem->SQL().SetText(QStringLiteral(
        "SELECT ID_ORDEM_COMPRA_GADO \"Número Ordem Compra\", CODIGO_EMPRESA \"Empresa\", VALOR_TOTAL \"Valor Total\"\n"
        "  FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :ID"));
  }
  void TearDown() override {
    // ordemAtual leaves the window holding a plain pointer to this query, so the window is freed
    // before the query is destroyed. The base TearDown then tests the same QPointer, which Qt
    // clears once the window is gone.
    if (janela) janela->Free();
    ordem.reset();
    OrdemCompraDetalheFixture::TearDown();
  }

  // Returns the first value of the statement as a std::string, which compares directly with a
  // literal and prints readably when a check fails. A null value comes back as an empty string.
  std::string linhas(const QString& texto) { return banco(texto).toString().toStdString(); }
  // Opens the row of the given order and makes it the window's main table. The window does not own
  // the query; the unique_ptr of this class does.
  void ordemAtual(int id) {
    abre(ordem.get(), "ID", id);
    janela->MainTable = ordem.get();
  }

  // Stores an item directly in the table, past the window's own checks. The breed is fixed at 1,
  // and leaving out situacao writes NULL, which the descriptions test relies on.
  void item(int id, int ordemId, int especie, double quantidade, double peso, double arroba, const QVariant& pauta,
            const QVariant& situacao = {}) {
    ParamMap p{{QStringLiteral("id"), id},       {QStringLiteral("o"), ordemId}, {QStringLiteral("e"), especie},
               {QStringLiteral("q"), quantidade}, {QStringLiteral("p"), peso},   {QStringLiteral("a"), arroba},
               {QStringLiteral("vp"), pauta},     {QStringLiteral("s"), situacao}};
    sql(QStringLiteral("INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
                       "ID_ESPECIE_GADO, ID_RACA, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, VALOR_PAUTA, SITUACAO) "
                       "VALUES (:id, :o, :e, 1, :q, :p, :a, :vp, :s)"),
        &p);
  }

  std::unique_ptr<Query> ordem;
};

// The breed and price columns took their new names in place: their declared types still hold.
TEST_F(OrdemCompraDetalheItensTest, RenamedItemColumnsKeepTheirTypes) {
  // Writing text to a numeric column has to fail, while a column that had become text would accept
  // it. Each column gets its own statement, so a failure names the one concerned.
  for (const char* coluna : {"ID_RACA", "VALOR_ARROBA"}) {
    const QString erro = korva::test::errorText([&] {
      sql(QStringLiteral("UPDATE KORVA_PEC.ITEM_ORDEM_COMPRA_GADO SET %1 = 'abc' WHERE ID_ORDEM_COMPRA_GADO = %2")
              .arg(QLatin1String(coluna))
              .arg(kOrdem));
    });
    EXPECT_NE(erro, QStringLiteral("<no error>")) << coluna;
  }
  // The second half looks at the same two columns from the dataset side: the field types that the
  // query reports after opening must be floating point as well.
  Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(QStringLiteral("SELECT I.ID_RACA, I.VALOR_ARROBA FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO I "
                                 "WHERE I.ID_ORDEM_COMPRA_GADO = 100"));
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("ID_RACA")).DataType(), FieldType::Float);
  EXPECT_EQ(q.FieldByName(QStringLiteral("VALOR_ARROBA")).DataType(), FieldType::Float);
  EXPECT_EQ(linhas(QStringLiteral("SELECT DESCRICAO FROM KORVA_PEC.RACA WHERE CODIGO_RACA = 4")),
            "Murrah");
}

TEST_F(OrdemCompraDetalheItensTest, PagesAsCreated) {
  // Items grid: columns, the head count's static look, the commission column hidden.
  const QStringList titulos{QStringLiteral("Código"),         QStringLiteral("Espécie do Gado"),
                            QStringLiteral("Quantidade"),     QStringLiteral("Média de Peso"),
                            QStringLiteral("Valor Pauta"),    QStringLiteral("Valor Unitário"),
                            QStringLiteral("Situação Preço"), QStringLiteral("Comissão (%)")};
  auto* grade = janela->DBGrid13;
  // This is an assertion that stops the test, because the loop below indexes the grid by the
  // positions of the expected titles.
  ASSERT_EQ(grade->ColumnCount(), titulos.size());
  for (int i = 0; i < titulos.size(); ++i) {
    const auto& c = grade->Column(i);
    // A column without a title of its own is compared by its field name.
    EXPECT_EQ(c.Title.isEmpty() ? c.FieldName : c.Title, titulos[i]);
  }
  // Index 2 is Quantidade in the list of titles above.
  EXPECT_EQ(grade->Column(2).Color, QColor(255, 255, 128));
  EXPECT_TRUE(grade->Column(2).Bold);
  EXPECT_FALSE(grade->Column(TF_OrdemCompraDetalhe::DBGrid13ALIQUOTA_COMISSAO).Visible);

  // Only the negotiated price can be typed in the negotiated-prices grid.
  for (int i = 0; i < janela->cxGridDBTableView1->ColumnCount(); ++i)
    EXPECT_EQ(janela->cxGridDBTableView1->Column(i).ReadOnly, i != TF_OrdemCompraDetalhe::cxGridDBTableView1VALOR_NEGOCIADO)
        << i;
  // Installment value, cash and status belong to the daily purchase limit: hidden until it is on.
  for (int i : {TF_OrdemCompraDetalhe::view_FormaPagamentoValorParcela,
                TF_OrdemCompraDetalhe::view_FormaPagamentoCaixaDisponivel,
                TF_OrdemCompraDetalhe::view_FormaPagamentoStatusCx}) {
    EXPECT_FALSE(janela->view_FormaPagamento->Column(i).Visible) << i;
  }
  EXPECT_TRUE(janela->view_FormaPagamento->Column(TF_OrdemCompraDetalhe::view_FormaPagamentoCodigo).ButtonColumn);
  EXPECT_TRUE(janela->view_FormaPagamento->Column(TF_OrdemCompraDetalhe::view_FormaPagamentoEspecie).ButtonColumn);
  // Both names must lead to one and the same object, so a change made through either of them
  // reaches the same grid.
  EXPECT_EQ(janela->grd_FormaPagamento, janela->view_FormaPagamento);
  // isHidden is used because the window is never shown: isVisible would be false for every control
  // on it, whereas isHidden tells whether the control itself was hidden.
  EXPECT_TRUE(janela->btnDisponibilidadeCaixa->isHidden());
  EXPECT_TRUE(janela->pnlPrecoNegociadoDiasPrazo->isHidden());

  // The order's fields on the pages come from the list window's row.
  EXPECT_EQ(janela->DBEdit5->DataSource(), lista->DS_MainTable);
  EXPECT_EQ(janela->DBEdit5->DataField(), QStringLiteral("DIAS_PRAZO_NEGOCIADO"));
  EXPECT_EQ(janela->DBEditTotalCompra->DataSource(), lista->DS_MainTable);
  EXPECT_EQ(janela->DBEditTotalCompra->DataField(), QStringLiteral("Valor Total"));

  // Buttons and menu items whose actions come later stay disabled, with their hints; the item
  // buttons and the negotiated-price button follow their rules.
  const std::tuple<QWidget*, const char*, bool> botoes[] = {
      {janela->SpeedButton6, "Inclui Item na Ordem de Compra", true},
      {janela->SpeedButton11, "Altera Item da Ordem de Compra", true},
      {janela->SpeedButton13, "Exclui Item da Ordem de Compra", true},
      {janela->SpeedButton15, "Inclui Forma de Pagamento", true},
      {janela->SpeedButton16, "Exclui Forma de Pagamento", true},
      {janela->cxButtonAlteraPrecoNegociado, "Altera Preço Negociado", true},
      {janela->btnIncluirTabelaDesconto, "Incluir Itens Tabela Desconto", true},
      {janela->btnAlterarTabelaDesconto, "Altera Itens Tabela Desconto", true},
  };
  // Each button is asked to be enabled and then read back, so the result shows whether the request
  // took effect and not just how the button was created. All eight entries expect it to.
  for (const auto& [b, dica, temAcao] : botoes) {
    EXPECT_EQ(b->toolTip(), QString::fromUtf8(dica));
    framework::Habilita(b, true);
    EXPECT_EQ(b->isEnabled(), temAcao) << dica;
    EXPECT_TRUE(framework::HabilitadoPelaRegra(b)) << dica;
  }
  // The casts give the menu items one common type, which the braced list needs in order to be
  // looped over.
  for (QObject* m : {static_cast<QObject*>(janela->Adiciona1), static_cast<QObject*>(janela->Modifica1),
                     static_cast<QObject*>(janela->Exclui1), static_cast<QObject*>(janela->Adiciona5),
                     static_cast<QObject*>(janela->Exclui5)})
    EXPECT_FALSE(framework::AguardandoAcao(m));
}

TEST_F(OrdemCompraDetalheItensTest, ItemsOfAnOrderWithTheirDescriptions) {
  // Every price situation code and its text; no code reads as "Ok".
  const std::pair<QVariant, const char*> casos[] = {
      {QVariant(), "Ok"},
      {QStringLiteral("O"), "Ok"},
      {QStringLiteral("L"), "Liberado"},
      {QStringLiteral("A"), "Ag. Liberação"},
      {QStringLiteral("PO"), "Preço Ok"},
      {QStringLiteral("DM"), "Preço Dentro da Margem"},
      {QStringLiteral("AM"), "Preço Acima da Margem"},
  };
  // The demo items are removed so that the record count below can equal the number of cases.
  sql(QStringLiteral("DELETE FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1").arg(kOrdem));
  int id = 90000;
  for (const auto& [codigo, _] : casos) {
    // The id is raised before use, so the items are 90001 to 90007. The species is 1 + id % 2:
    // 90001 is odd and gets species 2, 90002 gets species 1, and so on in turn.
    ++id;
    item(id, kOrdem, 1 + id % 2, 10, 16, 300.5, 1000, codigo);
  }
  // Only the first item gets a different breed and a commission; the detailed checks at the end of
  // the test look at that one.
  sql(QStringLiteral("UPDATE KORVA_PEC.ITEM_ORDEM_COMPRA_GADO SET ID_RACA = 2, ALIQUOTA_COMISSAO = 1.5 "
                     "WHERE ID_ITEM_ORDEM_COMPRA_GADO = 90001"));

  auto* q = janela->Q_Item_Ordem_Compra_Gado;
  abre(q, "ID_ORDEM_COMPRA_GADO", kOrdem);
  ASSERT_EQ(q->RecordCount(), static_cast<int>(std::size(casos)));
  for (q->First(); !q->Eof(); q->Next()) {
    // The case is found from the item's id, not from its position, so the check holds in whatever
    // order the dataset returns the rows: 90003 gives index 2, the code L.
    const int i = q->FieldByName(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO")).AsInteger() - 90001;
    EXPECT_EQ(texto(q, "DESCRICAO_SITUACAO"), QString::fromUtf8(casos[i].second)) << i;
    // The item stored without a code must read as O in the field itself, not just show the
    // matching description.
    EXPECT_EQ(texto(q, "SITUACAO"), casos[i].first.isNull() ? QStringLiteral("O") : casos[i].first.toString()) << i;
  }
  // The loop has run past the last row, so the dataset is positioned again before single values
  // are read. Item 90001 has species 2 and breed 2, hence Bubalino and Angus.
  ASSERT_TRUE(q->Locate(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO"), 90001));
  EXPECT_EQ(numero(q, "Código"), 2);
  EXPECT_EQ(texto(q, "Espécie do Gado"), QStringLiteral("Bubalino"));
  EXPECT_EQ(texto(q, "CODIGO_RACA"), QStringLiteral("2"));
  EXPECT_EQ(texto(q, "DESCRICAO_RACA"), QStringLiteral("Angus"));
  // DisplayText is the value as the user sees it, with decimal comma and thousands point: four
  // decimals for price and weight, two for the reference value and the commission.
  EXPECT_EQ(q->FieldByName(QStringLiteral("Valor Arroba")).DisplayText(), QStringLiteral("300,5000"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("Valor Pauta")).DisplayText(), QStringLiteral("1.000,00"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("Média de Peso")).DisplayText(), QStringLiteral("16,0000"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("ALIQUOTA_COMISSAO")).DisplayText(), QStringLiteral("1,50"));
}

// Insert, modify and delete through the cache write the item's columns under their new names.
TEST_F(OrdemCompraDetalheItensTest, ItemUpdateStatementWritesTheItem) {
  auto* q = janela->Q_Item_Ordem_Compra_Gado;
  // Only what the statements write: the item checks, which complete and grade the item, have
  // tests of their own.
  q->BeforePost = nullptr;
  abre(q, "ID_ORDEM_COMPRA_GADO", kOrdem);
  // Taken before the append; the last check of the test expects the table to be back at this
  // number.
  const int antes = q->RecordCount();
  q->Append();
  const std::pair<const char*, QVariant> valores[] = {
      {"ID_ITEM_ORDEM_COMPRA_GADO", 95001}, {"ID_ORDEM_COMPRA_GADO", kOrdem}, {"Código", 2},
      {"Quantidade", 12},                   {"Média de Peso", 17.5},           {"Valor Arroba", 310.25},
      {"Valor Pauta", 2100},                {"OBSERVACAO", QStringLiteral("lote de búfalas")},
      {"FORMA_PAGAMENTO", QStringLiteral("PR")}, {"ID_RACA", 4},           {"SITUACAO", QStringLiteral("AM")},
      {"ALIQUOTA_COMISSAO", 2.5},           {"JUSTIFICATIVA", QStringLiteral("incluído após aprovação")},
  };
  // The values go in under the dataset's field names, some of which are aliases. The query below
  // reads the table's own column names, so the test covers the mapping between the two.
  for (const auto& [campo, valor] : valores) q->FieldByName(QString::fromUtf8(campo)).SetAsVariant(valor);
  // Post leaves the row in the cache, ApplyUpdates runs the statement against the table, and
  // CommitUpdates ends the round before the next change. The edit and the delete below repeat the
  // same three stages.
  q->Post();
  q->ApplyUpdates();
  q->CommitUpdates();
  // A separate query reads the row back, so the values checked are the stored ones and not those
  // still held by the window's dataset.
  Query lido(QStringLiteral("Data_Base"));
  lido.SQL().SetText(QStringLiteral(
      "SELECT ID_ORDEM_COMPRA_GADO, ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, VALOR_PAUTA, OBSERVACAO, "
      "FORMA_PAGAMENTO, ID_RACA, SITUACAO, ALIQUOTA_COMISSAO, JUSTIFICATIVA "
      "FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ITEM_ORDEM_COMPRA_GADO = 95001"));
  lido.Open();
  ASSERT_EQ(lido.RecordCount(), 1);
  // The entries follow the order of the SELECT list and are compared by position; a column added
  // to one has to be added to the other at the same place. Numbers are converted to text with a
  // decimal comma.
  const QStringList esperado{QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("12"),
                             QStringLiteral("17,5"), QStringLiteral("310,25"), QStringLiteral("2100"),
                             QStringLiteral("lote de búfalas"), QStringLiteral("PR"), QStringLiteral("4"),
                             QStringLiteral("AM"), QStringLiteral("2,5"), QStringLiteral("incluído após aprovação")};
  for (int i = 0; i < esperado.size(); ++i) EXPECT_EQ(lido.FieldAt(i).AsString(), esperado[i]) << i;

  ASSERT_TRUE(q->Locate(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO"), 95001));
  q->Edit();
  // One whole number and one decimal column are changed. Code 1 must arrive in ID_ESPECIE_GADO and
  // 299 in VALOR_ARROBA, which the query below joins as 1/299.
  q->FieldByName(QStringLiteral("Código")).SetAsInteger(1);
  q->FieldByName(QStringLiteral("Valor Arroba")).SetAsFloat(299);
  q->Post();
  q->ApplyUpdates();
  q->CommitUpdates();
  EXPECT_EQ(linhas(QStringLiteral("SELECT ID_ESPECIE_GADO || '/' || VALOR_ARROBA FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO "
                                 "WHERE ID_ITEM_ORDEM_COMPRA_GADO = 95001")),
            "1/299");

  // The row edited above is still current, so this deletes item 95001 and leaves the order's demo
  // items alone.
  q->Delete();
  q->ApplyUpdates();
  q->CommitUpdates();
  EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 100"))
                .toInt(),
            antes);
}

// The order totals: the state's pauta of a species wins over the item's own, an ICMS discount of 0
// means none, and a pauta row without discount gives no ICMS.
TEST_F(OrdemCompraDetalheItensTest, TotalsOfTheStoredItems) {
  // Order 100's farm lies in Rondonópolis, MT.
  sql(QStringLiteral("DELETE FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 100"));
  // With the reference prices gone, the state's row replaced by one with a 12% rate and the farm
  // set to 1.5%, the expected totals depend on the values written here and not on the demo data.
  sql(QStringLiteral("DELETE FROM KORVA_PEC.PAUTA_COMPRA_GADO"));
  sql(QStringLiteral("DELETE FROM KORVA_MAT.ESTADO WHERE UF = 'MT'"));
  sql(QStringLiteral("INSERT INTO KORVA_MAT.ESTADO (UF, NOME, ALIQUOTA_ICMS_GADO) VALUES ('MT', 'Mato Grosso', 12)"));
  sql(QStringLiteral("UPDATE KORVA_PEC.PROPRIEDADE_RURAL SET ALIQUOTA_FUNRURAL = 1.5 WHERE ID_PROPRIEDADE_RURAL = "
                     "(SELECT ID_PROPRIEDADE_RURAL FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 100)"));
  // The total is head count × average weight × price: 10 × 16 × 300 = 48000 for this item and 5 ×
  // 20 × 250 = 25000 for the next, 73000 together. The 999 must not show up in any result, because
  // species 1 gets a state price below.
  item(91001, kOrdem, 1, 10, 16, 300, 999);
  // Species 2 gets no state price, so this item's own 1500 is what counts for it.
  item(91002, kOrdem, 2, 5, 20, 250, 1500);
  // The tax base is species 1 alone: 10 × 2000 × 12% = 2400. With 40 in the discount column the
  // expected result is 40% of that, 960, so the percentage works as the part that remains. Species
  // 2 adds nothing; its 7500 would have brought another 900.
  const struct {
    double descontoIcms;
    double icms;
  } casos[] = {{40, 960}, {0, 2400}};
  for (const auto& c : casos) {
    // Each pass inserts the row under the same id 1, so the one from the pass before has to go
    // first.
    sql(QStringLiteral("DELETE FROM KORVA_PEC.PAUTA_COMPRA_GADO"));
    ParamMap p{{QStringLiteral("d"), c.descontoIcms}};
    sql(QStringLiteral("INSERT INTO KORVA_PEC.PAUTA_COMPRA_GADO (ID_PAUTA_COMPRA_GADO, UF, ID_ESPECIE_GADO, VALOR, "
                       "DESCONTO_ICMS) VALUES (1, 'MT', 1, 2000, :d)"),
        &p);
    auto* q = janela->Q_Totais;
    // abre closes the dataset before opening it, which is what makes the second pass see the new
    // discount.
    abre(q, "ID_ORDEM_COMPRA_GADO", kOrdem);
    EXPECT_DOUBLE_EQ(numero(q, "VALOR_TOTAL"), 73000);
    EXPECT_DOUBLE_EQ(numero(q, "VALOR_PAUTA"), 27500);  // 10 × 2000 (state) + 5 × 1500 (item)
    EXPECT_DOUBLE_EQ(numero(q, "CABECAS"), 15);
    EXPECT_DOUBLE_EQ(numero(q, "VALOR_ICMS"), c.icms) << c.descontoIcms;
    // The farm's 1.5% applies to the reference value and not to the purchase total: 27500 × 1.5% =
    // 412.5.
    EXPECT_DOUBLE_EQ(numero(q, "VALOR_FUNRURAL"), 412.5);
  }
}

TEST_F(OrdemCompraDetalheItensTest, PaymentTermsWithTheCashOfTheirCompany) {
  // The order is left with just the two installments written below, which the record count relies
  // on.
  sql(QStringLiteral("DELETE FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = %1")
          .arg(kOrdemEmpresa2));
  // Removes the day's cash for every company, so the two rows inserted below are the only ones for
  // that date.
  sql(QStringLiteral("DELETE FROM KORVA_PEC.ALCADA_COMPRA_DIARIA WHERE DATA = TO_DATE('01/03/2030', 'DD/MM/YYYY')"));
  // The installment points to this term and to the document kind below by id; their description,
  // days and code are expected back through the dataset.
  sql(QStringLiteral("INSERT INTO KORVA_MAT.FORMA_PAGAMENTO (CODIGO_FORMA_PAGAMENTO, DESCRICAO, DIAS, TIPO) "
                     "VALUES (9002, 'Prazo de teste', 30, 'PR')"));
  sql(QStringLiteral("INSERT INTO KORVA_FIN.ESPECIE_TITULO (SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) "
                     "VALUES (9001, 'TST', 'Título de teste')"));
  // The same day's cash of two companies: the order's company is the one read.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.ALCADA_COMPRA_DIARIA (CODIGO_EMPRESA, DATA, CAIXA_DISPONIVEL) "
                     "VALUES (1, TO_DATE('01/03/2030', 'DD/MM/YYYY'), 111)"));
  sql(QStringLiteral("INSERT INTO KORVA_PEC.ALCADA_COMPRA_DIARIA (CODIGO_EMPRESA, DATA, CAIXA_DISPONIVEL) "
                     "VALUES (2, TO_DATE('01/03/2030', 'DD/MM/YYYY'), 30000)"));
  // The stored cash decides the status, the day's current cash is shown.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA, "
                     "ID_ORDEM_COMPRA_GADO, CODIGO_FORMA_PAGAMENTO, SEQUENCIAL_ESPECIE_TITULO, FORMA_PAGAMENTO, DATA, "
                     "PORCENTAGEM, VALOR_PARCELA, CAIXA_DISPONIVEL) VALUES (97001, %1, 9002, 9001, 'PR', TO_DATE('01/03/2030', 'DD/MM/YYYY'), "
                     "25, 25000, 20000)")
          .arg(kOrdemEmpresa2));
  // The second installment leaves out term, document kind, value and cash, to show how the dataset
  // reads the missing parts.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA, "
                     "ID_ORDEM_COMPRA_GADO, CODIGO_FORMA_PAGAMENTO, FORMA_PAGAMENTO, DATA, PORCENTAGEM) "
                     "VALUES (97002, %1, NULL, 'VI', TO_DATE('01/02/2030', 'DD/MM/YYYY'), 75)")
          .arg(kOrdemEmpresa2));
  // The order belongs to company 2 while the session is on company 1, so the cash shown tells
  // which company was used: 30000 for the order's, 111 for the session's.
  ordemAtual(kOrdemEmpresa2);
  auto* q = janela->Q_Forma_Pagamento;
  // Only what the statements write: the installment's checks and its write at once have tests
  // of their own.
  q->BeforePost = nullptr;
  q->AfterPost = nullptr;
  abre(q, "ID_ORDEM_COMPRA_GADO", kOrdemEmpresa2);
  ASSERT_EQ(q->RecordCount(), 2);
  ASSERT_TRUE(q->Locate(QStringLiteral("ID_FORMA_PAGAMEN_ORDEM_COMPRA"), 97001));
  EXPECT_EQ(numero(q, "CAIXA_DISPONIVEL"), 30000);
  // The installment of 25000 is above the 20000 stored with it, hence exceeded, even though the
  // 30000 shown on the same row would cover it.
  EXPECT_EQ(texto(q, "STATUS_CX"), QStringLiteral("Excedido"));
  // This text comes from the installment's own code, PR here and VI on the other row, while the
  // next check reads the description of the linked term.
  EXPECT_EQ(texto(q, "DESCRICAO_FORMA_PAGAMENTO"), QStringLiteral("A Prazo"));
  EXPECT_EQ(texto(q, "Descrição"), QStringLiteral("Prazo de teste"));
  EXPECT_EQ(numero(q, "DIAS"), 30);
  EXPECT_EQ(texto(q, "ESPECIE_TITULO"), QStringLiteral("TST"));
  // The stored number is already a percentage: 25 is shown as 25,00% and is not multiplied by 100.
  EXPECT_EQ(q->FieldByName(QStringLiteral("Percentual")).DisplayText(), QStringLiteral("25,00%"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("VALOR_PARCELA")).DisplayText(), QStringLiteral("25.000,00"));
  // A row without payment form, value or cash: nothing, and nothing exceeded.
  ASSERT_TRUE(q->Locate(QStringLiteral("ID_FORMA_PAGAMEN_ORDEM_COMPRA"), 97002));
  EXPECT_TRUE(q->FieldByName(QStringLiteral("Descrição")).IsNull());
  EXPECT_EQ(numero(q, "VALOR_PARCELA"), 0);
  EXPECT_EQ(numero(q, "CAIXA_DISPONIVEL"), 0);
  EXPECT_EQ(texto(q, "STATUS_CX"), QStringLiteral("OK"));
  EXPECT_EQ(texto(q, "DESCRICAO_FORMA_PAGAMENTO"), QStringLiteral("A Vista"));

  // Through the cache: a new installment, a changed one, a deleted one.
  q->Append();
  const std::pair<const char*, QVariant> valores[] = {
      {"ID_FORMA_PAGAMEN_ORDEM_COMPRA", 97003}, {"ID_ORDEM_COMPRA_GADO", kOrdemEmpresa2}, {"Código", 9002},
      {"SEQUENCIAL_ESPECIE_TITULO", 9001},        {"FORMA_PAGAMENTO", QStringLiteral("VI")},
      {"Data", QDateTime(QDate(2030, 4, 2), QTime())}, {"Percentual", 10}, {"VALOR_PARCELA", 1234.5},
      {"CAIXA_DISPONIVEL", 800},
  };
  for (const auto& [campo, valor] : valores) q->FieldByName(QString::fromUtf8(campo)).SetAsVariant(valor);
  q->Post();
  ASSERT_TRUE(q->Locate(QStringLiteral("ID_FORMA_PAGAMEN_ORDEM_COMPRA"), 97001));
  q->Edit();
  // Only the percentage is changed. The stored row must then have 15 and an unchanged 25000, while
  // its cash goes from 20000 to the 30000 that the dataset had read.
  q->FieldByName(QStringLiteral("Percentual")).SetAsFloat(15);
  q->Post();
  ASSERT_TRUE(q->Locate(QStringLiteral("ID_FORMA_PAGAMEN_ORDEM_COMPRA"), 97002));
  // The expected text below has no 97002, which is how this deletion is checked.
  q->Delete();
  q->ApplyUpdates();
  q->CommitUpdates();
  // A changed installment stores the day's cash as it was read.
  EXPECT_EQ(linhas(QStringLiteral(
                      "SELECT LISTAGG(ID_FORMA_PAGAMEN_ORDEM_COMPRA || ':' || CODIGO_FORMA_PAGAMENTO || ':' || "
                      "SEQUENCIAL_ESPECIE_TITULO || ':' || FORMA_PAGAMENTO || ':' || TO_CHAR(DATA, 'DD/MM/YYYY') || ':' "
                      "|| PORCENTAGEM || ':' || VALOR_PARCELA || ':' || CAIXA_DISPONIVEL, ' ') WITHIN GROUP (ORDER BY 1) "
                      "FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = %1")
                      .arg(kOrdemEmpresa2)),
            "97001:9002:9001:PR:01/03/2030:15:25000:30000 97003:9002:9001:VI:02/04/2030:10:1234,5:800");
}

TEST_F(OrdemCompraDetalheItensTest, NegotiatedPricesOfTheOrder) {
  // Clears the order's negotiated prices so that only the two copied below are counted.
  sql(QStringLiteral("DELETE FROM KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC WHERE ID_ORDEM_COMPRA_GADO = %1").arg(kOrdem));
  sql(QStringLiteral("INSERT INTO KORVA_PEC.PRECO_ORIGINACAO (ID_PRECO_ORIGINACAO, DESCRICAO, UTILIZA_PRECO_DIAS_PRAZO, "
                     "VIGENCIA_INICIAL, VIGENCIA_FINAL) VALUES (901, 'Tabela teste', 1, TO_DATE('01/01/2030', 'DD/MM/YYYY'), "
                     "TO_DATE('31/01/2030', 'DD/MM/YYYY'))"));
  // Species 2 is written before species 1, here and in the loop below, so finding species 1 on the
  // first row cannot come from the order of insertion.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.PRECO_ORIGINACAO_ITEM (ID_PRECO_ORIGINACAO_ITEM, ID_PRECO_ORIGINACAO, "
                     "ID_ESPECIE_GADO, UNIDADE_COMPRA, VALOR_BASE, VALOR_MARGEM_NEGOCIACAO) VALUES (9012, 901, 2, '@', 250, 5)"));
  sql(QStringLiteral("INSERT INTO KORVA_PEC.PRECO_ORIGINACAO_ITEM (ID_PRECO_ORIGINACAO_ITEM, ID_PRECO_ORIGINACAO, "
                     "ID_ESPECIE_GADO, UNIDADE_COMPRA, VALOR_BASE, VALOR_MARGEM_NEGOCIACAO) VALUES (9011, 901, 1, '@', 300, 10)"));
  for (int i : {9012, 9011}) {
    // arg replaces every %1 with the item's id, and then %2 with the order. Item 9011 becomes row
    // 90110, with its table price of 300 also as the starting negotiated price.
    sql(QStringLiteral("INSERT INTO KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC (ID_PRECO_ORIGINACAO_ITEM_OC, ID_ORDEM_COMPRA_GADO, "
                       "ID_PRECO_ORIGINACAO_ITEM, VALOR_TABELA, VALOR_MARGEM_NEGOCIACAO, VALOR_NEGOCIADO) "
                       "SELECT %1 * 10, %2, %1, VALOR_BASE, VALOR_MARGEM_NEGOCIACAO, VALOR_BASE "
                       "FROM KORVA_PEC.PRECO_ORIGINACAO_ITEM WHERE ID_PRECO_ORIGINACAO_ITEM = %1")
            .arg(i)
            .arg(kOrdem));
  }
  auto* tabela = janela->QPrecoOriginacao;
  abre(tabela, "id_preco_originacao", 901);
  // Both captions follow the price table's dataset, so they can be read as soon as it is open. The
  // second joins the two validity dates into one text.
  EXPECT_EQ(janela->DBText25->Caption(), QStringLiteral("Tabela teste"));
  EXPECT_EQ(janela->DBText27->Caption(), QStringLiteral("01/01/2030 à 31/01/2030"));

  auto* q = janela->QNegociacaoEspecie;
  abre(q, "id_ordem_compra_gado", kOrdem);
  ASSERT_EQ(q->RecordCount(), 2);
  EXPECT_EQ(numero(q, "id_especie_gado"), 1);  // by species
  EXPECT_EQ(texto(q, "descricao"), QStringLiteral("Bovino"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("valor_margem_negociacao")).DisplayText(), QStringLiteral("10,00"));
  // The dataset is still on its first row, species 1, so the new price belongs to row 90110.
  q->Edit();
  q->FieldByName(QStringLiteral("valor_negociado")).SetAsFloat(305.5);
  q->Post();
  q->ApplyUpdates();
  q->CommitUpdates();
  // Sorted by id, 90110 comes first with the changed 305,5 and 90120 follows with its untouched
  // 250.
  EXPECT_EQ(linhas(QStringLiteral("SELECT LISTAGG(VALOR_NEGOCIADO, ' ') WITHIN GROUP (ORDER BY ID_PRECO_ORIGINACAO_ITEM_OC) "
                                 "FROM KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC WHERE ID_ORDEM_COMPRA_GADO = 100")),
            "305,5 250");
}

// The order's species, the negotiated price of one of them, and a state's reference price read
// once although the species table takes part without a join.
TEST_F(OrdemCompraDetalheItensTest, SpeciesAndPricesOfTheOrdersItems) {
  sql(QStringLiteral("DELETE FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 100"));
  item(93001, kOrdem, 2, 5, 20, 250, 0);
  // Items of the other order share the same tables: species 1 must not appear among the species of
  // order 100, and the price of 111 for species 2 must not be taken for its 250.
  item(93002, kOrdemEmpresa2, 1, 10, 16, 300, 0);
  item(93003, kOrdemEmpresa2, 2, 10, 16, 111, 0);
  // Two datasets list the species of an order, and both must give the same single entry.
  for (auto* q : {janela->Q_EspecieGado, janela->Q_EspecieGadoPauta}) {
    abre(q, "ID_ORDEM_COMPRA_GADO", kOrdem);
    QStringList especies;
    for (q->First(); !q->Eof(); q->Next()) especies << texto(q, "ID_ESPECIE_GADO") + u'-' + texto(q, "DESCRICAO");
    EXPECT_EQ(especies.join(u' ').toStdString(), "2-Bubalino");
  }
  auto* valor = janela->Q_ValorNegociado;
  valor->Close();
  valor->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsInteger(kOrdem);
  valor->ParamByName(QStringLiteral("ID_ESPECIE_GADO")).SetAsInteger(2);
  valor->Open();
  // Both parameters have to take effect: without the order, the item at 111 would come back too.
  ASSERT_EQ(valor->RecordCount(), 1);
  EXPECT_EQ(numero(valor, "VALOR_ARROBA"), 250);

  // Leaves one reference price in the table, for MS and species 1, so one search has a match and
  // the next has none.
  sql(QStringLiteral("DELETE FROM KORVA_PEC.PAUTA_COMPRA_GADO"));
  sql(QStringLiteral("INSERT INTO KORVA_PEC.PAUTA_COMPRA_GADO (ID_PAUTA_COMPRA_GADO, UF, ID_ESPECIE_GADO, VALOR) "
                     "VALUES (1, 'MS', 1, 4100)"));
  auto* pauta = janela->Q_AtualizaPauta;
  pauta->Close();
  pauta->ParamByName(QStringLiteral("UF")).SetAsString(QStringLiteral("MS"));
  pauta->ParamByName(QStringLiteral("ID_ESPECIE_GADO")).SetAsInteger(1);
  pauta->Open();
  ASSERT_EQ(pauta->RecordCount(), 1);
  EXPECT_EQ(numero(pauta, "VALOR"), 4100);
  pauta->Close();
  // Only the species changes; UF keeps the MS set before. There is no row for that pair, and the
  // dataset must then be empty instead of falling back to another species.
  pauta->ParamByName(QStringLiteral("ID_ESPECIE_GADO")).SetAsInteger(2);
  pauta->Open();
  EXPECT_TRUE(pauta->IsEmpty());
}

// A due date on a weekend moves to the Monday after; a weekday stays.
TEST_F(OrdemCompraDetalheItensTest, WorkingDayOfADueDate) {
  const std::pair<QDate, QDate> casos[] = {
      {QDate(2030, 3, 1), QDate(2030, 3, 1)},  // Friday
      {QDate(2030, 3, 2), QDate(2030, 3, 4)},  // Saturday
      {QDate(2030, 3, 3), QDate(2030, 3, 4)},  // Sunday
  };
  // The same dataset serves all three dates, so it is closed before each new pair of parameters.
  auto* q = janela->Q_DiaUtil;
  for (const auto& [dia, util] : casos) {
    q->Close();
    q->ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(1);
    q->ParamByName(QStringLiteral("data")).SetAsDateTime(dia.startOfDay());
    q->Open();
    // Only the date part is compared; the time of day in the result does not matter.
    EXPECT_EQ(q->FieldByName(QStringLiteral("DATA")).AsDateTime().date(), util) << dia.toString().toStdString();
  }
}

// Adds a known discount table to the items fixture. Each discount row points to a weight class,
// and the class carries the species, so that is the path by which the queries under test find a
// species' rows.
class TabelaDescontoTest : public OrdemCompraDetalheItensTest {
protected:
  void SetUp() override {
    OrdemCompraDetalheItensTest::SetUp();
    // The order copies are deleted before the table rows whose ids they hold. Order 100 also loses
    // its items, so each test decides which species the order has.
    sql(QStringLiteral("DELETE FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO"));
    sql(QStringLiteral("DELETE FROM KORVA_PEC.TABELA_DESCONTO"));
    sql(QStringLiteral("DELETE FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 100"));
    // Company 1's table: two rows for species 1, one for species 2.
    const int linhas[][3] = {{801, 1, 5}, {802, 1, 7}, {803, 2, 9}};
    for (const auto& l : linhas) {
      // The weight class and its discount row share one id, so 801 means both. The second number
      // of each triple is the species and the third the discount percentage.
      sql(QStringLiteral("INSERT INTO KORVA_PEC.CLASSIFICACAO_PESAGEM (ID_CLASSIFICACAO_PESAGEM, CODIGO_EMPRESA, "
                         "ID_ESPECIE_GADO, DESCRICAO, PESO_INICIAL, PESO_FINAL) VALUES (%1, 1, %2, 'Classe %1', 180.5, 240)")
              .arg(l[0])
              .arg(l[1]));
      sql(QStringLiteral("INSERT INTO KORVA_PEC.TABELA_DESCONTO (ID_TABELA_DESCONTO, CODIGO_EMPRESA, "
                         "ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, PERCENTUAL_DESCONTO) "
                         "VALUES (%1, 1, %1, 801, 801, %2)")
              .arg(l[0])
              .arg(l[2]));
    }
    // The three discount rows above already refer to id 801 in both of these tables; the
    // descriptions given here are the ones the order's copy must show.
    sql(QStringLiteral("INSERT INTO KORVA_PEC.TIPIFICACAO_GADO (ID_TIPIFICACAO_GADO, DESCRICAO) VALUES (801, 'Macho')"));
    sql(QStringLiteral("INSERT INTO KORVA_PEC.QUALIDADE_CARCACA (ID_QUALIDADE_CARCACA, DESCRICAO) VALUES (801, 'Boa')"));
  }
  // Copies one row of the company's table to order 100 under the given id, with the percentage
  // that the table has at that moment. An id that is not in the table copies nothing, because the
  // insert takes its values from a select.
  void copia(int id, int tabela) {
    sql(QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO (ID_OC_TABELA_DESCONTO, ID_ORDEM_COMPRA_GADO, "
                       "ID_TABELA_DESCONTO, PERCENTUAL_DESCONTO) SELECT %1, 100, ID_TABELA_DESCONTO, PERCENTUAL_DESCONTO "
                       "FROM KORVA_PEC.TABELA_DESCONTO WHERE ID_TABELA_DESCONTO = %2")
            .arg(id)
            .arg(tabela));
  }
  // Runs the query in one of its two modes and returns the ids of the discount rows it finds. They
  // are sorted here, so the comparisons do not depend on the order of the rows.
  QStringList consulta(const char* tipo, int especie, int item) {
    auto* q = janela->Q_ConsultaTabelaDesconto;
    q->Close();
    q->ParamByName(QStringLiteral("TIPO")).SetAsString(QString::fromLatin1(tipo));
    q->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(1);
    q->ParamByName(QStringLiteral("ID_ESPECIE_GADO")).SetAsInteger(especie);
    q->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsInteger(kOrdem);
    q->ParamByName(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO")).SetAsInteger(item);
    q->Open();
    QStringList l;
    for (q->First(); !q->Eof(); q->Next()) l << texto(q, "ID_TABELA_DESCONTO");
    l.sort();
    return l;
  }
};

// "I": the species' company rows not yet copied; "D": the copied rows of the species while another
// item of the order still has it.
TEST_F(TabelaDescontoTest, RowsToCopyAndToKeep) {
  // Row 801 is already on the order, so of the two rows for species 1 only 802 is left to copy.
  copia(1, 801);
  item(92001, kOrdem, 1, 10, 16, 300, 0);
  item(92002, kOrdem, 1, 5, 16, 300, 0);
  EXPECT_EQ(consulta("I", 1, 0), QStringList{QStringLiteral("802")});
  // Species 2 has no copied row, so its only one, 803, is still to be copied.
  EXPECT_EQ(consulta("I", 2, 0), QStringList{QStringLiteral("803")});
  EXPECT_EQ(consulta("D", 1, 92001), QStringList{QStringLiteral("801")});  // item 92002 keeps species 1
  // Item 92001, the one passed to the query, is now the only item of species 1. It does not count
  // as another item, so the next call finds nothing.
  sql(QStringLiteral("DELETE FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ITEM_ORDEM_COMPRA_GADO = 92002"));
  EXPECT_TRUE(consulta("D", 1, 92001).isEmpty());  // the last item of the species
}

TEST_F(TabelaDescontoTest, OrderCopyShownAndChangedRowStamped) {
  copia(1, 801);
  // Copy 2 comes from row 803, so species 2 and 9% are what the checks below expect; copy 1 stays
  // untouched for comparison.
  copia(2, 803);
  auto* q = janela->Q_TabelaDesconto;
  abre(q, "ID_ORDEM_COMPRA_GADO", kOrdem);
  ASSERT_EQ(q->RecordCount(), 2);
  ASSERT_TRUE(q->Locate(QStringLiteral("ID_OC_TABELA_DESCONTO"), 2));
  // Only the start is checked: the company's code in two digits and the separator. The name that
  // follows comes from the database.
  EXPECT_TRUE(texto(q, "DESC_EMPRESA").startsWith(QStringLiteral("01 - "))) << texto(q, "DESC_EMPRESA").toStdString();
  EXPECT_EQ(texto(q, "DESC_ESPECIE_GADO"), QStringLiteral("Bubalino"));
  EXPECT_EQ(texto(q, "DESC_TIPIFICACAO_GADO"), QStringLiteral("Macho"));
  EXPECT_EQ(texto(q, "DESC_QUALIDADE_CARCACA"), QStringLiteral("Boa"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("PESO_INICIAL")).DisplayText(), QStringLiteral("180,500"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("PERCENTUAL_DESCONTO")).DisplayText(), QStringLiteral("9,00"));
  q->Edit();
  // The test sets the percentage and nothing else, so the user and date found afterwards must have
  // been added while the change was being saved.
  q->FieldByName(QStringLiteral("PERCENTUAL_DESCONTO")).SetAsFloat(4.5);
  q->Post();
  q->ApplyUpdates();
  q->CommitUpdates();
  // NVL2 turns the change date into d or -, so the expected text does not depend on the clock. Row
  // 1 was not edited: its empty user leaves nothing between the colons, and its date reads as -.
  EXPECT_EQ(linhas(QStringLiteral("SELECT LISTAGG(ID_OC_TABELA_DESCONTO || ':' || PERCENTUAL_DESCONTO || ':' || "
                                 "USUARIO_ALTERACAO || ':' || NVL2(DATA_ALTERACAO, 'd', '-'), ' ') WITHIN GROUP (ORDER BY 1) "
                                 "FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO")),
            "1:5::- 2:4,5:TESTE:d");
}

}  // namespace
