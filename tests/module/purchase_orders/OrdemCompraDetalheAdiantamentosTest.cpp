// The detail window's advances, receptions, payee accounts and ICMS guides on the suite
// database: what each statement reads for an order, what the update statements write, the
// cattle following the current reception, the display formats, and how the pages are bound.
#include "module/framework/AcaoPendente.h"
#include "platform/db/Field.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

using korva::db::Query;

// Checks the detail window's child datasets against rows the tests seed through SQL. A data test
// creates one or two orders with ordem, adds child rows, points a window query at one order with
// abre, and compares the result through coluna or single fields. Writes run as Post, ApplyUpdates
// and CommitUpdates, in that order, and are then read back from the tables with linha or banco
// rather than from the dataset that wrote them. SetUp opens the list before creating the window,
// whose header controls are bound to the list's data source. The last test seeds nothing and
// checks only how grids, sources and buttons are wired.
class OrdemCompraDetalheAdiantamentosTest : public OrdemCompraDetalheFixture {
protected:
  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    abreLista(false);
    criaJanela();
  }

  // An order of rancher 10 (a demo entity) without children; the demo's orders start at 100.
  void ordem(int id) {
    // Only the id varies. The tests here take ids 60 to 66, below the demo's range, and call this
    // before inserting child rows that carry the same id.
    sql(QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, "
                       "ID_LINHA_PRODUCAO, DATA_COMPRA, SITUACAO, ID_ENTIDADE_PROPRIETARIO) "
                       "VALUES (%1, 1, 1, DATE '2026-01-10', 'PE', 10)")
            .arg(id));
  }
  // Every column of the one row of "<table> WHERE ...", by name.
  QVariantMap linha(const QString& tabelaECondicao) {
    // The argument is pasted into the SQL unchanged, so it must be a table name followed by a
    // complete WHERE clause, as in "KORVA_PEC.X WHERE ID = 77".
    Query q(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral("SELECT * FROM ") + tabelaECondicao);
    q.Open();
    QVariantMap m;
    // An EXPECT is used because gtest's ASSERT macros cannot return from a function that has a
    // result. On a wrong row count the failure is recorded and the copy below still runs.
    EXPECT_EQ(q.RecordCount(), 1) << tabelaECondicao.toStdString();
    for (int i = 0; i < q.FieldCount(); ++i) m.insert(q.Fields()[i]->FieldName(), q.Fields()[i]->AsVariant());
    return m;
  }
};

TEST_F(OrdemCompraDetalheAdiantamentosTest, AdvancesOfTheOrderWithTheirNamesTotalsAndTitleOrder) {
  ordem(60);
  ordem(61);
  // The rows differ where the query has to decide: flag 1, 0 and Null, a known bank, no bank and
  // the unregistered bank 999. Advance 4 belongs to order 61 and must appear neither in the list
  // nor in the totals.
  sql(QStringLiteral(
      "INSERT INTO KORVA_PEC.ADIANTAMENTO_COMPRA_GADO (ID_ADIANTAMENTO_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
      "DATA_PAGAMENTO, VALOR, TIPO, FAVORECIDO, CODIGO_BANCO, DEDUZ_ACERTO_FINAL, CODIGO_EMPENHO, CODIGO_EMPRESA_LOCAL) "
      "SELECT 1, 60, DATE '2026-01-12', 1000.5, 'COMPRA', 'A', 237, 1, 1101, 1 FROM DUAL UNION ALL "
      "SELECT 2, 60, DATE '2026-01-10', 2000, 'FRETE', 'B', NULL, 0, NULL, NULL FROM DUAL UNION ALL "
      "SELECT 3, 60, DATE '2026-01-11', 1234567.8, 'TAXA', 'C', 999, NULL, NULL, 2 FROM DUAL UNION ALL "
      "SELECT 4, 61, DATE '2026-01-11', 5, 'GTA', 'D', NULL, 1, NULL, NULL FROM DUAL"));

  Query* q = janela->Q_Adiantamento;
  abre(q, "ID_ORDEM_COMPRA_GADO", 60);
  // Payment date sets the order, not id: advance 2 is of the 10th, 3 of the 11th and 1 of the
  // 12th.
  EXPECT_EQ(coluna(q, "ID_ADIANTAMENTO_COMPRA_GADO"), (QList<QVariant>{2.0, 3.0, 1.0}));
  // Only 0 reads "Não": an advance without the flag is deducted.
  EXPECT_EQ(coluna(q, "Deduzir"), (QList<QVariant>{QStringLiteral("Não"), QStringLiteral("Sim"), QStringLiteral("Sim")}));
  // The checks that follow read the current row, so the cursor has to be placed by id first.
  // Advance 1 is the one with a bank, a commitment code and a local company filled in, which lets
  // the looked-up names be checked.
  ASSERT_TRUE(q->Locate(QStringLiteral("ID_ADIANTAMENTO_COMPRA_GADO"), 1));
  EXPECT_EQ(q->FieldByName(QStringLiteral("Nome Banco")).AsString(), QStringLiteral("BANCO BRADESCO S.A."));
  EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO_EMPENHO")).AsString(),
            QStringLiteral("Adiantamento a Fornecedores de Gado"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA")).AsString(),
            QStringLiteral("Frigorífico Demonstração Ltda"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("Valor")).DisplayText(), QStringLiteral("1.000,50"));
  ASSERT_TRUE(q->Locate(QStringLiteral("ID_ADIANTAMENTO_COMPRA_GADO"), 3));
  EXPECT_TRUE(q->FieldByName(QStringLiteral("Nome Banco")).IsNull());  // an unknown bank keeps its advance

  // A title click re-sorts the grid by its column.
  janela->DBGrid15->OnTitleClick(janela->DBGrid15, janela->DBGrid15->Column(6));
  // Column 6 is "Valor" in the title list checked further down. The sort is numeric: 1000.5, 2000,
  // 1234567.8 gives 1, 2, 3, while sorting the displayed text would put "1.234.567,80" before
  // "2.000,00" and give 1, 3, 2.
  EXPECT_EQ(coluna(q, "ID_ADIANTAMENTO_COMPRA_GADO"), (QList<QVariant>{1.0, 2.0, 3.0}));

  // Totals: everything advanced, and only what the final settlement deducts (a Null flag is not 1).
  Query* t = janela->Q_Total_Adiantamento;
  abre(t, "ID_ORDEM_COMPRA_GADO", 60);
  // 1000.50 + 2000.00 + 1234567.80 = 1237568.30, without the 5 of order 61.
  EXPECT_EQ(t->FieldByName(QStringLiteral("Valor Total")).DisplayText(), QStringLiteral("1.237.568,30"));
  // Only advance 1 has the flag at 1. Advance 3, with a Null flag, reads "Sim" in the list yet
  // stays out of this sum, so the two queries treat Null differently.
  EXPECT_EQ(t->FieldByName(QStringLiteral("TOTAL SIM")).DisplayText(), QStringLiteral("1.000,50"));
  // The captions are compared with the same texts as the fields, which shows that the labels
  // follow the totals query when it is reopened for an order.
  EXPECT_EQ(janela->DBTextValorTotal->Caption(), QStringLiteral("1.237.568,30"));
  EXPECT_EQ(janela->DBTextTotalSim->Caption(), QStringLiteral("1.000,50"));
}

TEST_F(OrdemCompraDetalheAdiantamentosTest, AdvanceUpdateStatementsWriteInsertChangeAndDelete) {
  ordem(62);
  Query* q = janela->Q_Adiantamento;
  // The statements alone: the advance's own rules around the post stand aside.
  q->BeforePost = nullptr;
  q->AfterPost = nullptr;
  abre(q, "ID_ORDEM_COMPRA_GADO", 62);
  q->Insert();
  // These are the dataset's field names, some of them aliases: "Banco" is stored in CODIGO_BANCO
  // and "Conta Corrente" in CONTA_CORRENTE. The title 555 is filled in on purpose, to show that
  // the insert leaves it out.
  const QList<std::pair<const char*, QVariant>> novos{
      {"ID_ADIANTAMENTO_COMPRA_GADO", 77}, {"ID_ORDEM_COMPRA_GADO", 62},
      {"Data Pagamento", QDate(2026, 2, 3).startOfDay()}, {"Valor", 1500.25}, {"Tipo", QStringLiteral("ICMS COMPRA")},
      {"Favorecido", QStringLiteral("SEFAZ")}, {"CNPJ_CPF_FAVORECIDO", QStringLiteral("03507415000144")},
      {"TIPO_PESSOA_FAVORECIDO", QStringLiteral("J")}, {"Banco", 1}, {"Agência", QStringLiteral("3325")},
      {"DIGITO_AGENCIA", QStringLiteral("0")}, {"Conta Corrente", QStringLiteral("1040019")},
      {"DIGITO_CONTA_CORRENTE", QStringLiteral("5")}, {"TIPO_CONTA", 3}, {"TIPO_CHAVE", QStringLiteral("05")},
      {"CHAVE_PIX", QStringLiteral("chave")}, {"DEDUZ_ACERTO_FINAL", 0}, {"SEQUENCIAL_ESPECIE_TITULO", 8},
      {"CODIGO_EMPENHO", 1102}, {"SEQUENCIAL_TITULO_PAGAR", 555}, {"CODIGO_EMPRESA_LOCAL", 2}};
  // The names are UTF-8 literals and some have accents, such as "Agência", so they are converted
  // with fromUtf8 before the lookup.
  for (const auto& [campo, v] : novos) q->FieldByName(QString::fromUtf8(campo)).SetAsVariant(v);
  q->Post();
  q->ApplyUpdates();
  q->CommitUpdates();
  // A new advance never carries a payable title.
  const QVariantMap gravado = linha(QStringLiteral("KORVA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ADIANTAMENTO_COMPRA_GADO = 77"));
  // The keys here are the table's column names, not the dataset's. SEQUENCIAL_TITULO_PAGAR is
  // expected empty although 555 was posted.
  const QVariantMap esperado{
      {"ID_ORDEM_COMPRA_GADO", 62.0}, {"DATA_PAGAMENTO", QDate(2026, 2, 3).startOfDay()}, {"VALOR", 1500.25},
      {"TIPO", "ICMS COMPRA"}, {"FAVORECIDO", "SEFAZ"}, {"CNPJ_CPF_FAVORECIDO", "03507415000144"},
      {"TIPO_PESSOA_FAVORECIDO", "J"}, {"CODIGO_BANCO", 1.0}, {"AGENCIA", "3325"}, {"DIGITO_AGENCIA", "0"},
      {"CONTA_CORRENTE", "1040019"}, {"DIGITO_CONTA_CORRENTE", "5"}, {"TIPO_CONTA", 3.0}, {"TIPO_CHAVE", "05"},
      {"CHAVE_PIX", "chave"}, {"DEDUZ_ACERTO_FINAL", 0.0}, {"SEQUENCIAL_ESPECIE_TITULO", 8.0},
      {"CODIGO_EMPENHO", 1102.0}, {"SEQUENCIAL_TITULO_PAGAR", QVariant()}, {"CODIGO_EMPRESA_LOCAL", 2.0}};
  // Only the listed columns are compared, so other columns of the table do not affect the result.
  // The key is printed to tell which column differs.
  for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
    EXPECT_EQ(gravado.value(it.key()), it.value()) << it.key().toStdString();

  // A change writes the deduction from "Deduzir" (1 or 0 by the time a row is posted) and the title.
  abre(q, "ID_ORDEM_COMPRA_GADO", 62);
  // Order 62 has a single advance, so after reopening the current row is 77 and no Locate is
  // needed.
  q->Edit();
  // The field reads as "Sim" or "Não" but is given "1" here, the form the update statement
  // expects. The stored flag goes from 0 to 1, though DEDUZ_ACERTO_FINAL itself is not touched.
  q->FieldByName(QStringLiteral("Deduzir")).SetAsString(QStringLiteral("1"));
  // The same 555 that the insert dropped must be saved by a change.
  q->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetAsFloat(555);
  q->FieldByName(QStringLiteral("Valor")).SetAsFloat(99.9);
  q->FieldByName(QStringLiteral("Favorecido")).SetAsString(QStringLiteral("SEFAZ MT"));
  q->Post();
  q->ApplyUpdates();
  q->CommitUpdates();
  const QVariantMap alterado = linha(QStringLiteral("KORVA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ADIANTAMENTO_COMPRA_GADO = 77"));
  EXPECT_EQ(alterado.value("DEDUZ_ACERTO_FINAL"), QVariant(1.0));
  EXPECT_EQ(alterado.value("SEQUENCIAL_TITULO_PAGAR"), QVariant(555.0));
  EXPECT_EQ(alterado.value("VALOR"), QVariant(99.9));
  EXPECT_EQ(alterado.value("FAVORECIDO"), QVariant("SEFAZ MT"));
  // Type was not edited, so the change has to write it back as it was.
  EXPECT_EQ(alterado.value("TIPO"), QVariant("ICMS COMPRA"));

  abre(q, "ID_ORDEM_COMPRA_GADO", 62);
  q->Delete();
  q->ApplyUpdates();
  q->CommitUpdates();
  // The advance just deleted was the order's only one, so the count for the order must fall to
  // zero.
  EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 62"))
                .toInt(),
            0);
}

TEST_F(OrdemCompraDetalheAdiantamentosTest, PayeeAccountsReadTheRegisteredAccountAndStoreOnlyTheKeys) {
  ordem(63);
  // The entity's name differs from the account's 'Nome da conta' below, so the test can tell which
  // of the two the query shows as payee.
  sql(QStringLiteral("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, TIPO_ENTIDADE) "
                     "VALUES (90, 9090, 'Favorecido Noventa', 'J')"));
  sql(QStringLiteral(
      "INSERT INTO KORVA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, CODIGO_BANCO, ID_ENTIDADE, CONTA, "
      "AGENCIA, NOME, ATIVA, TIPO, CNPJ_CPF_FAVORECIDO, TIPO_PESSOA_FAVORECIDO, DIGITO_AGENCIA, DIGITO_CONTA, TIPO_CONTA) "
      "SELECT 91, 341, 90, '111', '22', 'Nome da conta', 1, 'COMPRA', '11444777000161', 'J', '3', '4', 2 FROM DUAL "
      "UNION ALL SELECT 92, 1, 90, '555', '66', NULL, 1, NULL, NULL, 'F', '7', '8', 1 FROM DUAL"));
  // The links are inserted as 12, then 11, so a listing that merely kept insertion order would
  // return account 92 first and fail.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.ACERTO_CONTA_BANCARIA (ID_ACERTO_CONTA_BANCARIA, ID_ORDEM_COMPRA_GADO, "
                     "ID_CONTA_CORRENTE_ENTIDADE) SELECT 12, 63, 92 FROM DUAL UNION ALL SELECT 11, 63, 91 FROM DUAL"));

  Query* q = janela->Q_AcertoContasBancarias;
  abre(q, "id_ordem_compra_gado", 63);
  EXPECT_EQ(coluna(q, "id_conta_corrente_entidade"), (QList<QVariant>{91.0, 92.0}));
  // Account 91 has type 2 and reads "Poupança"; account 92 has type 1 and reads "Corrente".
  EXPECT_EQ(coluna(q, "tipo_conta"), (QList<QVariant>{QStringLiteral("Poupança"), QStringLiteral("Corrente")}));
  q->BeforePost = nullptr;  // the statements alone, without the account rules
  // Returns to account 91, wherever reading the columns left the cursor. The expected texts below
  // are that account's.
  q->First();
  const QList<std::pair<const char*, QString>> esperados{
      {"codigo_banco", QStringLiteral("341")},      {"descricao", QStringLiteral("ITAÚ UNIBANCO S.A.")},
      {"agencia", QStringLiteral("22")},            {"digito_agencia", QStringLiteral("3")},
      {"conta", QStringLiteral("111")},             {"digito_conta", QStringLiteral("4")},
      {"tipo", QStringLiteral("COMPRA")},           {"tipo_pessoa_favorecido", QStringLiteral("J")},
      {"cnpj_cpf_favorecido", QStringLiteral("11444777000161")},
      {"favorecido", QStringLiteral("Favorecido Noventa")}};  // the entity's name, not the account's
  for (const auto& [campo, texto] : esperados) EXPECT_EQ(q->FieldByName(QString::fromUtf8(campo)).AsString(), texto) << campo;

  q->Insert();
  q->FieldByName(QStringLiteral("ID_ACERTO_CONTA_BANCARIA")).SetAsFloat(13);
  q->FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(63);
  q->FieldByName(QStringLiteral("ID_CONTA_CORRENTE_ENTIDADE")).SetAsFloat(92);
  // The payee's name comes from the entity, not from the link. Typing another one must not stop
  // the insert, which stores just the link's id, the order and the account.
  q->FieldByName(QStringLiteral("favorecido")).SetAsString(QStringLiteral("Outro nome"));
  q->Post();
  q->ApplyUpdates();
  q->CommitUpdates();
  // Both keys are joined into one text so that a single value covers them: order 63 and account 92
  // give "63|92".
  EXPECT_EQ(banco(QStringLiteral("SELECT ID_ORDEM_COMPRA_GADO || '|' || ID_CONTA_CORRENTE_ENTIDADE "
                                 "FROM KORVA_PEC.ACERTO_CONTA_BANCARIA WHERE ID_ACERTO_CONTA_BANCARIA = 13"))
                .toString(),
            QStringLiteral("63|92"));
  abre(q, "id_ordem_compra_gado", 63);
  // Reopening brings in link 13 beside 11 and 12, so the row to delete is found by its id and not
  // by position.
  ASSERT_TRUE(q->Locate(QStringLiteral("id_acerto_conta_bancaria"), 12));
  q->Delete();
  q->ApplyUpdates();
  q->CommitUpdates();
  // Three links less the deleted one leave two, 11 and 13.
  EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ACERTO_CONTA_BANCARIA WHERE ID_ORDEM_COMPRA_GADO = 63"))
                .toInt(),
            2);
  // Deleting a link must leave the registered account alone: entity 90 still has both of its
  // accounts.
  EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE WHERE ID_ENTIDADE = 90")).toInt(),
            2);
}

TEST_F(OrdemCompraDetalheAdiantamentosTest, ReceivedCattleFollowTheCurrentReceptionBySpecies) {
  ordem(64);
  ordem(65);
  // Reception 641 is inserted before 640, so the expected order 640, 641 cannot come from
  // insertion order.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, DATA_RECEBIMENTO) "
                     "SELECT 641, 64, DATE '2026-01-12' FROM DUAL UNION ALL SELECT 640, 64, DATE '2026-01-13' FROM DUAL"));
  // Reception 640 has two items of species 1 and one of species 2, which makes grouping visible;
  // 641 has a single item of species 1.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, "
                     "ID_ESPECIE_GADO, QUANTIDADE) "
                     "SELECT 1, 640, 2, 3 FROM DUAL UNION ALL SELECT 2, 640, 1, 10 FROM DUAL UNION ALL "
                     "SELECT 3, 640, 1, 5 FROM DUAL UNION ALL SELECT 4, 641, 1, 7 FROM DUAL"));

  Query* r = janela->Q_Recebimento;
  Query* g = janela->Q_GadoRecebido;
  abre(r, "ID_ORDEM_COMPRA_GADO", 64);
  EXPECT_EQ(coluna(r, "ID_RECEBIMENTO_GADO"), (QList<QVariant>{640.0, 641.0}));
  // Only the receptions are opened and moved by the test. The cattle query is expected to follow
  // by itself, here to reception 640.
  r->First();
  EXPECT_EQ(coluna(g, "DESCRICAO"), (QList<QVariant>{QStringLiteral("Bovino"), QStringLiteral("Bubalino")}));
  // One row per species: 10 + 5 = 15 for "Bovino" and 3 for "Bubalino".
  EXPECT_EQ(coluna(g, "QUANTIDADE"), (QList<QVariant>{15.0, 3.0}));
  r->Next();
  // Moving to reception 641 replaces the cattle with its own single row of 7.
  EXPECT_EQ(coluna(g, "QUANTIDADE"), (QList<QVariant>{7.0}));

  abre(r, "ID_ORDEM_COMPRA_GADO", 65);
  // Order 65 has no reception. The cattle query must stay open and become empty, not keep the 7
  // head of the reception shown before.
  EXPECT_TRUE(g->Active());
  EXPECT_TRUE(g->IsEmpty());
}

TEST_F(OrdemCompraDetalheAdiantamentosTest, IcmsGuidesWithTheirInvoiceAndRancher) {
  ordem(66);
  sql(QStringLiteral("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, UF) "
                     "VALUES (91, 9191, '  Zé do Gado  ', 'GO')"));
  sql(QStringLiteral("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, SITUACAO) VALUES (9191, 91, 'A')"));
  // Invoice 662 names supplier 424242, which this test does not register. It also has the higher
  // sequence but the lower invoice number, 400, so sorting by number and sorting by sequence give
  // different results.
  sql(QStringLiteral("INSERT INTO KORVA_MAT.NOTA_ENTRADA (ID_NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_FORNECEDOR, "
                     "SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_NATUREZA_OPERACAO, VALOR_ICMS) "
                     "SELECT 661, 1, 9191, 661, 500, 1101.01, 1234.5 FROM DUAL UNION ALL "
                     "SELECT 662, 1, 424242, 662, 400, 1102, 10 FROM DUAL"));
  // A guide points to its invoice by sequence, 661 or 662, and not by the printed invoice number,
  // 500 or 400.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GUIA_REC_ICMS (ID_ORDEM_COMPRA_GUIA_REC_ICMS, "
                     "ID_ORDEM_COMPRA_GADO, SEQUENCIAL_NOTA_ENTRADA, NUMERO_GUIA, VALOR_PAGAMENTO, FRETE, ICMS_PAUTA, "
                     "TAXA, APROVEITAMENTO) "
                     "SELECT 1, 66, 661, 'G-1', 1234.5, 1850, 1172.77, 35.5, 86.42 FROM DUAL UNION ALL "
                     "SELECT 2, 66, 662, 'G-2', 10, 0, 0, 0, 0 FROM DUAL"));

  Query* q = janela->Qr_OrdemComprasGuia;
  abre(q, "ID_ORDEM_COMPRA_GADO", 66);
  // By invoice number; an invoice whose supplier is unknown still lists its guide.
  EXPECT_EQ(coluna(q, "NOTA_ENTRADA"), (QList<QVariant>{400.0, 500.0}));
  q->First();
  EXPECT_TRUE(q->FieldByName(QStringLiteral("Nome")).IsNull());
  q->Next();
  // The rancher is shown by code, 9191, and not by the entity id 91.
  EXPECT_EQ(q->FieldByName(QStringLiteral("Pecuarista")).AsInteger(), 9191);
  // The name was stored with two blanks on each side and must arrive trimmed.
  EXPECT_EQ(q->FieldByName(QStringLiteral("Nome")).AsString(), QStringLiteral("Zé do Gado"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("UF")).AsString(), QStringLiteral("GO"));
  // The invoice holds 1101.01; read as an integer, the operation code is 1101.
  EXPECT_EQ(q->FieldByName(QStringLiteral("CFOP")).AsInteger(), 1101);
  EXPECT_EQ(q->FieldByName(QStringLiteral("NUMERO_GUIA")).AsString(), QStringLiteral("G-1"));
  // "Valor ICMS" is the invoice's VALOR_ICMS, while the other five come from the guide.
  // DisplayText is compared so that the thousands point and the two decimals are checked too:
  // 1234.5 reads "1.234,50".
  const QList<std::pair<const char*, const char*>> valores{
      {"Valor ICMS", "1.234,50"}, {"VALOR_PAGAMENTO", "1.234,50"}, {"FRETE", "1.850,00"},
      {"ICMS_PAUTA", "1.172,77"}, {"TAXA", "35,50"},               {"APROVEITAMENTO", "86,42"}};
  for (const auto& [campo, texto] : valores)
    EXPECT_EQ(q->FieldByName(QString::fromUtf8(campo)).DisplayText(), QString::fromUtf8(texto)) << campo;
}

// Where each grid stands and what it shows; the buttons wait for their actions.
TEST_F(OrdemCompraDetalheAdiantamentosTest, PagesBindTheirGridsAndKeepTheirButtonsWaiting) {
  // Each row ties a grid to the page it must stand on and the dataset it must show. The source is
  // taken from the grid itself, so the check covers the grid's real binding.
  const struct {
    QWidget* grade;
    QWidget* pagina;
    korva::db::DataSource* fonte;
    korva::db::Dataset* dados;
  } grades[] = {
      {janela->DBGrid15, janela->TabSheet5, janela->DBGrid15->DataSource(), janela->Q_Adiantamento},
      {janela->DBGrid3, janela->TabSheet9, janela->DBGrid3->DataSource(), janela->Q_Recebimento},
      {janela->DBGrid2, janela->TabSheet9, janela->DBGrid2->DataSource(), janela->Q_GadoRecebido},
      {janela->cxGrid3, janela->tabContaBancaria, janela->cxGrid3->DataSource(), janela->Q_AcertoContasBancarias},
      {janela->DBGridGuiaRecolhimentoICMS, janela->TbS_GuiaRecolhimentoICMS,
       janela->DBGridGuiaRecolhimentoICMS->DataSource(), janela->Qr_OrdemComprasGuia},
  };
  for (const auto& g : grades) {
    // Any depth below the page is accepted, so panels between page and grid do not matter.
    EXPECT_TRUE(g.pagina->isAncestorOf(g.grade)) << g.grade->objectName().toStdString();
    // An ASSERT, because the next line dereferences the source. A grid without one ends the whole
    // test here.
    ASSERT_NE(g.fonte, nullptr) << g.grade->objectName().toStdString();
    EXPECT_EQ(g.fonte->DataSet(), g.dados) << g.grade->objectName().toStdString();
  }
  EXPECT_EQ(janela->DS_Adiantamento->DataSet(), janela->Q_Adiantamento);
  EXPECT_EQ(janela->DS_AcertoContasBancarias->DataSet(), janela->Q_AcertoContasBancarias);

  QStringList titulos;
  // Column positions matter beyond the looks: the sorting test clicks the title of column 6,
  // "Valor".
  for (int i = 0; i < janela->DBGrid15->ColumnCount(); ++i) titulos << janela->DBGrid15->Column(i).Title;
  EXPECT_EQ(titulos, (QStringList{"Data", "Tipo", "Favorecido", "Banco", "Agência", "Conta Corrente", "Valor",
                                  "Deduzir", "Chave"}));
  // The column titled "Chave" shows the payable title's number and not the PIX key, which is in
  // CHAVE_PIX.
  EXPECT_EQ(janela->DBGrid15->Column(8).FieldName, QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));

  // The advance and payee-account actions are there; the receptions' are not.
  for (QObject* c : std::initializer_list<QObject*>{
           janela->SpeedButton18, janela->SpeedButton19, janela->SpeedButton20, janela->SpeedButton7,
           janela->SpeedButton8, janela->btn_NovoContaBancaria, janela->btn_ExcluiContaBancaria, janela->Adiciona2,
           janela->Modifica2, janela->Exclui2})
    EXPECT_FALSE(framework::AguardandoAcao(c)) << c->objectName().toStdString();
  for (QObject* c : std::initializer_list<QObject*>{janela->Adiciona3, janela->Modifica3, janela->Exclui3}) {
    EXPECT_TRUE(framework::AguardandoAcao(c)) << c->objectName().toStdString();
    // Asking to enable a waiting item must have no effect, so code that enables controls by the
    // order's state cannot switch it on early.
    framework::Habilita(c, true);
    // The items are held as plain QObject pointers, so the state is read through the "enabled"
    // property, which Qt's widgets and actions both have.
    EXPECT_FALSE(c->property("enabled").toBool()) << c->objectName().toStdString();
  }
  EXPECT_EQ(janela->SpeedButton18->toolTip(), QStringLiteral("Inclui Adiantamento na Ordem de Compra"));
  EXPECT_EQ(janela->btn_NovoContaBancaria->toolTip(), QStringLiteral("Inclui Conta Bancária na Ordem de Compra"));
}

}  // namespace
