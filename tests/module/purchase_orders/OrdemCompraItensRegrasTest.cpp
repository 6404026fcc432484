// The rules of an order's items: the checks before an item is posted, quotas, price tables and
// negotiated prices, the order's totals, the agent's commission per species and the rancher's
// Funrural rate.
#include <QColor>
#include <QSet>
#include <utility>

#include "module/framework/AcaoPendente.h"
#include "module/purchase_order_dialogs/U_OrdemCompraItens.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/ui/Control.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

using korva::db::DataSetState;
using korva::db::ParamMap;
using korva::db::Query;

// An order of company 1 slaughtered today on a farm in MT (ICMS 12 %, farm Funrural 1.5 %),
// bought by agent 2022 (per-species commission: cattle 2 %, buffaloes 1.5 %) from rancher 2010.
constexpr int kOrdem = 5001;

// The detail window with the alignment of the items' rates within reach.
class JanelaItens : public TF_OrdemCompraDetalhe {
public:
  using TF_OrdemCompraDetalhe::TF_OrdemCompraDetalhe;
  using TF_OrdemCompraDetalhe::AtualizaComissaoItens;
};

class OrdemCompraItensRegrasTest : public OrdemCompraDetalheFixture {
protected:
  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    sql(QStringLiteral(
        "INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, DATA_ABATE, "
        "DATA_COMPRA, SITUACAO, CODIGO_INDICE, ID_ENTIDADE_PROPRIETARIO, ID_ENTIDADE_ACESSOR, ID_PROPRIEDADE_RURAL, "
        "CABECA, PESO_MORTO, FUNRURAL_LIVRE, TIPO_FRETE, ID_PRECO_ORIGINACAO, ALIQUOTA_ICMS, REDUCAO_ICMS, "
        "ALIQUOTA_FUNRURAL) VALUES (%1, 1, 1, TRUNC(SYSDATE), TRUNC(SYSDATE) - 2, 'PE', 1, 10, 22, 1, 0, 1, 0, 'C', 1, "
        "7, 7, 7)")
            .arg(kOrdem));
    // Quotas and price grading switched off unless a test turns them on.
    parametros(QStringLiteral("VALIDAR_COTA_OC = 0, VALIDAR_COTA_METODO = 'G', COTA_ABATE_DATA_DIGITACAO = 0, "
                              "INFORMAR_PRECO_TABELA_OC = 0, CONTROLE_DESCONTO = 0"));
    abreLista();
    lista->cxDatePeriodo->SetDate(QDate::currentDate());
    lista->B_Localiza->Click();
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), kOrdem));
    janelaItens = korva::ui::Form::Create<JanelaItens>();
    janela = janelaItens;
    janela->MainTable = lista->MainTable;
    abre(janela->Q_Parametros, "CODIGO_EMPRESA", 1);
    janela->AtivaQuery();
  }

  void parametros(const QString& atribuicoes) {
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET %1 WHERE CODIGO_EMPRESA = 1").arg(atribuicoes));
    if (lista) reabre(lista->Q_Parametro_Compra);
  }
  // A field of the list window's order row, changed as the header would change it.
  void naOrdem(const char* campo, const QVariant& valor) {
    if (lista->MainTable->State() == DataSetState::Browse) lista->MainTable->Edit();
    lista->MainTable->FieldByName(QString::fromUtf8(campo)).SetValue(valor);
  }
  // The order stored in another situation and read again by the list.
  void situacao(const char* s) {
    if (lista->MainTable->State() != DataSetState::Browse) lista->MainTable->Cancel();
    sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = '%1' WHERE ID_ORDEM_COMPRA_GADO = %2")
             .arg(QLatin1String(s))
             .arg(kOrdem));
    lista->MainTable->Close();
    lista->MainTable->Open();
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), kOrdem));
  }
  double daOrdem(const char* campo) { return lista->MainTable->FieldByName(QString::fromUtf8(campo)).AsFloat(); }

  Query* itens() { return janela->Q_Item_Ordem_Compra_Gado; }
  JanelaItens* janelaItens = nullptr;
  korva::db::Field& campo(const char* nome) { return itens()->FieldByName(QString::fromUtf8(nome)); }
  void armazenado(int id, int especie, double quantidade, double peso, double preco, double pauta,
                  const QVariant& aliquota = {}) {
    ParamMap p{{QStringLiteral("id"), id},         {QStringLiteral("o"), kOrdem},   {QStringLiteral("e"), especie},
               {QStringLiteral("q"), quantidade},  {QStringLiteral("p"), peso},     {QStringLiteral("a"), preco},
               {QStringLiteral("vp"), pauta},      {QStringLiteral("c"), aliquota}};
    db.session().execute(
        QStringLiteral("INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
                       "ID_ESPECIE_GADO, ID_RACA, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, VALOR_PAUTA, FORMA_PAGAMENTO, "
                       "SITUACAO, ALIQUOTA_COMISSAO) VALUES (:id, :o, :e, 1, :q, :p, :a, :vp, 'VI', 'O', :c)"),
        &p);
  }
  // A new item as the item dialog fills it.
  void novo(int especie, double preco, const char* forma = "VI") {
    itens()->Append();
    campo("Código").SetAsInteger(especie);
    campo("Espécie do Gado").SetAsString(especie == 1 ? QStringLiteral("Bovino") : QStringLiteral("Outra"));
    campo("CODIGO_RACA").SetAsInteger(1);
    campo("Quantidade").SetAsFloat(10);
    campo("Média de Peso").SetAsFloat(16);
    campo("Valor Arroba").SetAsFloat(preco);
    campo("FORMA_PAGAMENTO").SetAsString(QString::fromLatin1(forma));
  }
  // Posts the item: the refusal's box text or error text, empty when it was posted.
  QString posta() {
    const auto antes = prompts->asked().size();
    try {
      itens()->Post();
    } catch (const korva::Abort&) {
    } catch (const korva::Error& e) {
      return e.text();
    }
    return prompts->asked().size() > antes ? prompts->last().text : QString();
  }
  // Drops what the last case left in the item cache.
  void descarta() {
    if (itens()->State() != DataSetState::Browse) itens()->Cancel();
    itens()->CancelUpdates();
  }

};

// --- commission setting and rate

// The agent's commission setting by code (demo: 2022 per species, 2020 one percentage, 2021 a
// typed value, 1003 no commission type).
TEST_F(OrdemCompraItensRegrasTest, CommissionSettingOfAnAgent) {
  struct Caso {
    const char* codigo;
    int tipo, utiliza, alterar;
  };
  const Caso casos[] = {
      {"2022", 3, 1, 1}, {" 2022 ", 3, 1, 1}, {"2020", 1, 0, 0}, {"2021", 2, 0, 0},
      {"1003", 0, 0, 0}, {"999999", 0, 0, 0},
  };
  for (const Caso& c : casos) {
    const auto r = janela->ComissaoEspecie(QString::fromLatin1(c.codigo));
    EXPECT_EQ(r.idEspecieComissao, c.tipo) << c.codigo;
    EXPECT_EQ(r.utiliza, c.utiliza) << c.codigo;
    EXPECT_EQ(r.permite_alterar_aliquota, c.alterar) << c.codigo;
  }
  // A blank agent switches the rate off and keeps the type last read.
  janela->ComissaoEspecie(QStringLiteral("2022"));
  const auto branco = janela->ComissaoEspecie(QStringLiteral("  "));
  EXPECT_EQ(branco.utiliza, 0);
  EXPECT_EQ(branco.permite_alterar_aliquota, 0);
  EXPECT_EQ(branco.idEspecieComissao, 3);
}

TEST_F(OrdemCompraItensRegrasTest, CommissionRateOfASpecies) {
  EXPECT_DOUBLE_EQ(janela->aliquotaComissaoEspecie(3, 1), 2.0);
  EXPECT_DOUBLE_EQ(janela->aliquotaComissaoEspecie(3, 2), 1.5);
  for (auto [tipo, especie] : {std::pair{3, 9}, std::pair{1, 1}}) {
    EXPECT_EQ(korva::test::errorText([&] { janela->aliquotaComissaoEspecie(tipo, especie); }),
              QStringLiteral("Atenção Alíquota de Comissão não cadastrada para a Espécie! Verifique as Espécies "
                             "informadas nos itens no Tipo de Comissão [%1]")
                  .arg(tipo));
  }
}

// --- item checks

TEST_F(OrdemCompraItensRegrasTest, NewItemDefaults) {
  itens()->Append();
  EXPECT_GE(campo("ID_ITEM_ORDEM_COMPRA_GADO").AsInteger(), 1000);
  EXPECT_EQ(campo("ID_ORDEM_COMPRA_GADO").AsInteger(), kOrdem);
  EXPECT_EQ(campo("FORMA_PAGAMENTO").AsString(), QStringLiteral("VI"));
  EXPECT_EQ(campo("SITUACAO").AsString(), QStringLiteral("O"));
  EXPECT_FALSE(campo("USUARIO_CRIACAO").AsString().isEmpty());
  EXPECT_FALSE(campo("DATA_CRIACAO").IsNull());
}

// Every refusal shows its box and leaves the item in insert, nothing cached.
TEST_F(OrdemCompraItensRegrasTest, ItemChecksRefuse) {
  using korva::ui::MsgType;
  struct Caso {
    const char* descricao;
    std::function<void()> prepara;
    const char* mensagem;
    MsgType tipo = MsgType::Warning;
  };
  const Caso casos[] = {
      {"breed missing", [&] { campo("CODIGO_RACA").Clear(); }, "ATENÇÃO: Raça não informada! "},
      {"species missing", [&] { campo("Código").Clear(); }, "ATENÇÃO: Espécie não informada! "},
      {"head count missing", [&] { campo("Quantidade").Clear(); }, "ATENÇÃO: Quantidade não informada! "},
      {"weight missing", [&] { campo("Média de Peso").Clear(); }, "ATENÇÃO: Média de peso não informada! "},
      {"price missing", [&] { campo("Valor Arroba").Clear(); }, "ATENÇÃO: Valor unitário não informado! "},
      {"unknown breed", [&] { campo("CODIGO_RACA").SetAsInteger(99); }, "Atenção: Raça não cadastrada!"},
      {"unknown species", [&] { campo("Código").SetAsInteger(999); }, "Atenção: Espécie não cadastrada!"},
      {"species already stored",
       [&] { armazenado(9001, 1, 5, 16, 280, 4200); },
       "Atenção: A espécie informada já foi cadastrada para esta ordem de compra.", MsgType::Error},
      {"species without a weight classification of the company",
       [&] { sql(QStringLiteral("INSERT INTO KORVA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO) VALUES (93, 'Ovino')"));
             campo("Código").SetAsInteger(93); },
       "Atenção! Não existe classificação pesagem para a Espécie Informada!"},
  };
  for (const Caso& c : casos) {
    novo(1, 280);
    c.prepara();
    EXPECT_EQ(posta(), QString::fromUtf8(c.mensagem)) << c.descricao;
    EXPECT_EQ(prompts->last().type, c.tipo) << c.descricao;
    EXPECT_EQ(itens()->State(), DataSetState::Insert) << c.descricao;
    descarta();
    sql(QStringLiteral("DELETE FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1").arg(kOrdem));
  }

  // A missing per-species rate ends the post with its error (the error window shows it).
  sql(QStringLiteral("DELETE FROM KORVA_PEC.TIPO_COMISSAO_ESPECIE WHERE ID_TIPO_COMISSAO = 3 AND ID_ESPECIE_GADO = 2"));
  novo(2, 250);
  EXPECT_EQ(posta(), QStringLiteral("Atenção Alíquota de Comissão não cadastrada para a Espécie! Verifique as Espécies "
                                    "informadas nos itens no Tipo de Comissão [3]"));
  descarta();
}

// While the item dialog shows its justification memo, a late item needs one; a billing release
// in progress skips the check.
TEST_F(OrdemCompraItensRegrasTest, JustificationWhileTheDialogAsksForIt) {
  const QString mensagem = QStringLiteral("É necessário informar uma Justificativa para a inclusão do item!");
  auto* dialogo = korva::ui::Form::Create<TF_OrdemCompraItens>(janela.data());
  F_OrdemCompraItens = dialogo;
  auto* memo = dialogo->mmJustificativa;
  struct Caso {
    bool memoVisivel, liberandoFaturamento;
    const char* justificativa;
    bool recusa;
  };
  const Caso casos[] = {
      {true, false, "  ", true},  {true, false, "Compra extra", false}, {false, false, "", false},
      {true, true, "", false},
  };
  for (const Caso& c : casos) {
    memo->setVisible(c.memoVisivel);
    janela->vLiberandoFaturamento = c.liberandoFaturamento;
    novo(1, 280);
    campo("JUSTIFICATIVA").SetAsString(QString::fromLatin1(c.justificativa));
    EXPECT_EQ(posta(), c.recusa ? mensagem : QString()) << c.justificativa << c.memoVisivel;
    descarta();
  }
  // Once the dialog is gone the check is skipped.
  dialogo->Free();
  janela->vLiberandoFaturamento = false;
  novo(1, 280);
  EXPECT_EQ(posta(), QString());
}

// A posted item gets its breed key, the state's reference price and the agent's rate; an edit
// keeping its species is not counted against itself.
TEST_F(OrdemCompraItensRegrasTest, PostedItemIsCompleted) {
  novo(1, 280);
  campo("CODIGO_RACA").SetAsInteger(4);
  campo("Valor Pauta").SetAsFloat(1000);
  ASSERT_EQ(posta(), QString());
  EXPECT_EQ(campo("ID_RACA").AsInteger(), 4);
  EXPECT_EQ(campo("Valor Pauta").AsFloat(), 4200);  // MT's cattle pauta over the typed one
  EXPECT_EQ(campo("ALIQUOTA_COMISSAO").AsFloat(), 2);
  EXPECT_EQ(campo("SITUACAO").AsString(), QStringLiteral("O"));
  EXPECT_EQ(campo("DESCRICAO_SITUACAO").AsString(), QStringLiteral("Ok"));
  descarta();

  // No pauta of the state for the species: the item keeps its own. A typed rate stays.
  sql(QStringLiteral("DELETE FROM KORVA_PEC.PAUTA_COMPRA_GADO WHERE UF = 'MT' AND ID_ESPECIE_GADO = 2"));
  novo(2, 250);
  campo("Valor Pauta").SetAsFloat(3000);
  campo("ALIQUOTA_COMISSAO").SetAsFloat(0.5);
  ASSERT_EQ(posta(), QString());
  EXPECT_EQ(campo("Valor Pauta").AsFloat(), 3000);
  EXPECT_EQ(campo("ALIQUOTA_COMISSAO").AsFloat(), 0.5);
  descarta();

  // A blank agent defaults no rate.
  naOrdem("Código Assessor", QVariant());
  novo(1, 280);
  ASSERT_EQ(posta(), QString());
  EXPECT_TRUE(campo("ALIQUOTA_COMISSAO").IsNull());
  descarta();

  armazenado(9001, 1, 5, 16, 280, 4200, 2);
  janela->AtivaQuery();
  itens()->Edit();
  campo("Quantidade").SetAsFloat(6);
  EXPECT_EQ(posta(), QString());
}

// The daily quota (cash 14.00, term 16.00) with a cash release of 15.00 on the order: "G"
// refuses above the limit, any other method only flags the item.
TEST_F(OrdemCompraItensRegrasTest, QuotaGradesThePrice) {
  sql(QStringLiteral("DELETE FROM KORVA_PEC.ITEM_COTA_COMPRA_GADO"));
  sql(QStringLiteral("DELETE FROM KORVA_PEC.COTA_COMPRA_GADO"));
  auto cota = [this](int id, const char* dia, double vista, double prazo) {
    sql(QStringLiteral("INSERT INTO KORVA_PEC.COTA_COMPRA_GADO (ID_COTA_COMPRA_GADO, CODIGO_EMPRESA, DATA) "
                        "VALUES (%1, 1, %2)")
             .arg(id)
             .arg(QLatin1String(dia)));
    sql(QStringLiteral("INSERT INTO KORVA_PEC.ITEM_COTA_COMPRA_GADO (ID_COTA_COMPRA_GADO, ID_ESPECIE_GADO, UF, "
                        "PRECO_AVISTA, PRECO_APRAZO) VALUES (%1, 1, 'MT', %2, %3)")
             .arg(id)
             .arg(vista)
             .arg(prazo));
  };
  cota(1, "TRUNC(SYSDATE) - 1", 99, 99);  // another day
  cota(2, "TRUNC(SYSDATE)", 10, 10);      // an older quota of the day
  cota(3, "TRUNC(SYSDATE)", 14, 16);
  cota(4, "TRUNC(SYSDATE) - 2", 20, 20);  // the purchase date's
  auto liberacao = [this](bool existe) {
    sql(QStringLiteral("DELETE FROM KORVA_PEC.LIBERACAO_COTA WHERE ID_ORDEM_COMPRA_GADO = %1").arg(kOrdem));
    if (existe)
      sql(QStringLiteral("INSERT INTO KORVA_PEC.LIBERACAO_COTA (ID_LIBERACAO_COTA, CODIGO_EMPRESA, ID_ORDEM_COMPRA_GADO, "
                          "ID_ESPECIE_GADO, FORMA_PAGAMENTO, DATA_VENCIMENTO, VALOR_ARROBA_LIBERADO) "
                          "VALUES (90, 1, %1, 1, 'VI', TRUNC(SYSDATE), 15)")
               .arg(kOrdem));
  };

  struct Caso {
    const char* metodo;
    bool libera;
    const char* forma;
    double preco;
    const char* resultado;  // the situation, or the refusal
  };
  const Caso casos[] = {
      {"G", false, "VI", 14.00, "O"},
      {"G", false, "VI", 14.01, "Valor ultrapassa a Cota! O Valor à Vista permitido é 14,00"},
      {"G", true, "VI", 14.50, "L"},
      {"G", true, "VI", 15.00, "L"},
      {"G", true, "VI", 15.10, "Valor ultrapassa a Cota! O Valor à Vista permitido é 15,00"},
      {"G", true, "PR", 15.10, "O"},  // the cash release leaves the term quota as it is
      {"G", true, "PR", 16.01, "Valor ultrapassa a Cota! O Valor à Prazo permitido é 16,00"},
      {"F", false, "VI", 14.00, "O"},
      {"F", true, "VI", 14.50, "L"},
      {"F", true, "VI", 15.10, "A"},
      {"F", false, "PR", 16.01, "A"},
  };
  for (const Caso& c : casos) {
    parametros(QStringLiteral("VALIDAR_COTA_OC = 1, VALIDAR_COTA_METODO = '%1'").arg(QLatin1String(c.metodo)));
    liberacao(c.libera);
    novo(1, c.preco, c.forma);
    const QString recusa = posta();
    const QString esperado = QString::fromUtf8(c.resultado);
    if (esperado.size() <= 2) {
      EXPECT_EQ(recusa, QString()) << c.metodo << c.forma << c.preco;
      EXPECT_EQ(campo("SITUACAO").AsString(), esperado) << c.metodo << c.forma << c.preco;
      EXPECT_EQ(campo("DESCRICAO_SITUACAO").AsString(),
                esperado == QLatin1String("O")   ? QStringLiteral("Ok")
                : esperado == QLatin1String("L") ? QStringLiteral("Liberado")
                                                 : QStringLiteral("Ag. Liberação"));
    } else {
      EXPECT_EQ(recusa, esperado) << c.metodo << c.forma << c.preco;
    }
    descarta();
  }

  // Looked up by the purchase date: that day's quota (20.00) applies.
  parametros(QStringLiteral("VALIDAR_COTA_OC = 1, VALIDAR_COTA_METODO = 'G', COTA_ABATE_DATA_DIGITACAO = 1"));
  novo(1, 19);
  EXPECT_EQ(posta(), QString());
  descarta();
  // No quota for the day: "G" refuses, any other method flags the item.
  sql(QStringLiteral("DELETE FROM KORVA_PEC.COTA_COMPRA_GADO WHERE ID_COTA_COMPRA_GADO = 4"));
  novo(1, 1);
  EXPECT_EQ(posta(), QStringLiteral("Não existe Cota para esta data! "));
  descarta();
  parametros(QStringLiteral("VALIDAR_COTA_METODO = 'F'"));
  novo(1, 1);
  EXPECT_EQ(posta(), QString());
  EXPECT_EQ(campo("SITUACAO").AsString(), QStringLiteral("A"));
  descarta();
  // Without price control the item keeps its situation whatever its price.
  parametros(QStringLiteral("VALIDAR_COTA_OC = 0"));
  novo(1, 999);
  EXPECT_EQ(posta(), QString());
  EXPECT_EQ(campo("SITUACAO").AsString(), QStringLiteral("O"));
  EXPECT_EQ(campo("DESCRICAO_SITUACAO").AsString(), QStringLiteral("Ok"));
}

// The order's price table (cattle: base 300, margin 10) or the prices negotiated on the order
// (cattle: table 290, margin 5): a price above the margin is stored, graded "AM".
TEST_F(OrdemCompraItensRegrasTest, PriceTableGradesThePrice) {
  sql(QStringLiteral("INSERT INTO KORVA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO) VALUES (93, 'Ovino')"));
  sql(QStringLiteral("INSERT INTO KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC (ID_PRECO_ORIGINACAO_ITEM_OC, "
                      "ID_ORDEM_COMPRA_GADO, ID_PRECO_ORIGINACAO_ITEM, VALOR_TABELA, VALOR_MARGEM_NEGOCIACAO, "
                      "VALOR_NEGOCIADO) VALUES (900, %1, 1, 290, 5, 290)")
           .arg(kOrdem));
  janela->QNegociacaoEspecie->ParamByName(QStringLiteral("id_ordem_compra_gado")).SetAsInteger(kOrdem);
  janela->QNegociacaoEspecie->Open();
  struct Caso {
    int negociado;
    double preco;
    const char* situacao;
    const char* descricao;
  };
  const Caso casos[] = {
      {0, 300.00, "PO", "Preço Ok"},    {0, 310.00, "DM", "Preço Dentro da Margem"},
      {0, 310.01, "AM", "Preço Acima da Margem"},
      {1, 290.00, "PO", "Preço Ok"},    {1, 295.00, "DM", "Preço Dentro da Margem"},
      {1, 295.01, "AM", "Preço Acima da Margem"},
  };
  for (const Caso& c : casos) {
    parametros(QStringLiteral("VALIDAR_COTA_OC = 2, INFORMAR_PRECO_TABELA_OC = %1").arg(c.negociado));
    novo(1, c.preco);
    EXPECT_EQ(posta(), QString()) << c.negociado << c.preco;
    EXPECT_EQ(campo("SITUACAO").AsString(), QString::fromLatin1(c.situacao)) << c.negociado << c.preco;
    EXPECT_EQ(campo("DESCRICAO_SITUACAO").AsString(), QString::fromUtf8(c.descricao)) << c.negociado << c.preco;
    descarta();
  }

  // A species the table lacks: named with the table and the description of the table in force
  // the list window holds (empty until the header checks open it).
  parametros(QStringLiteral("VALIDAR_COTA_OC = 2, INFORMAR_PRECO_TABELA_OC = 0"));
  const QString falta = QStringLiteral("Atenção! Espécie 93-Outra não localizada na Tabela de Preço Originação 1 - ");
  novo(93, 300);
  EXPECT_EQ(posta(), falta);
  descarta();
  lista->QPrecoOriginacao->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(1);
  lista->QPrecoOriginacao->ParamByName(QStringLiteral("DATA")).SetValue(QDate::currentDate().startOfDay());
  lista->QPrecoOriginacao->Open();
  novo(93, 300);
  EXPECT_EQ(posta(), falta + QStringLiteral("Tabela Originação MT"));
  descarta();
  // A species without a negotiated price.
  parametros(QStringLiteral("INFORMAR_PRECO_TABELA_OC = 1"));
  novo(2, 250);
  EXPECT_EQ(posta(), QStringLiteral("Atenção! Espécie não informada em \"Preços Negociados\""));
}

// Table 14.10 plus a margin of 0.20 is 14.30 at the price's scale, though the doubles' sum is
// 14.299999999999999: 14.30 is within the margin, graded "DM" and drawn black in the negotiated
// prices; 14.31 is above it.
TEST_F(OrdemCompraItensRegrasTest, PriceGradingComparesAtThePricesScale) {
  sql(QStringLiteral("INSERT INTO KORVA_PEC.PRECO_ORIGINACAO_ITEM_OC (ID_PRECO_ORIGINACAO_ITEM_OC, "
                      "ID_ORDEM_COMPRA_GADO, ID_PRECO_ORIGINACAO_ITEM, VALOR_TABELA, VALOR_MARGEM_NEGOCIACAO, "
                      "VALOR_NEGOCIADO) VALUES (900, %1, 1, 14.10, 0.20, 14.30)")
           .arg(kOrdem));
  janela->QNegociacaoEspecie->ParamByName(QStringLiteral("id_ordem_compra_gado")).SetAsInteger(kOrdem);
  janela->QNegociacaoEspecie->Open();
  korva::ui::CellStyle estilo;
  janela->cxGridDBTableView1CustomDrawCell(janela->cxGridDBTableView1, -1, janela->cxGridDBTableView1->Column(0), estilo);
  EXPECT_EQ(estilo.FontColor, QColor(Qt::black));
  parametros(QStringLiteral("VALIDAR_COTA_OC = 2, INFORMAR_PRECO_TABELA_OC = 1"));
  for (const auto& [preco, situacao] : {std::pair{14.30, "DM"}, std::pair{14.31, "AM"}}) {
    novo(1, preco);
    EXPECT_EQ(posta(), QString()) << preco;
    EXPECT_EQ(campo("SITUACAO").AsString(), QString::fromLatin1(situacao)) << preco;
    descarta();
  }
}

// The list's price table in force: active, open, of the company, on the date.
TEST_F(OrdemCompraItensRegrasTest, PriceTableInForce) {
  auto* q = lista->QPrecoOriginacao;
  auto tabelas = [q](int empresa, int dias) {
    q->Close();
    q->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(empresa);
    q->ParamByName(QStringLiteral("DATA")).SetValue(QDate::currentDate().addDays(dias).startOfDay());
    q->Open();
    QSet<int> ids;
    for (q->First(); !q->Eof(); q->Next()) ids << q->FieldByName(QStringLiteral("ID_PRECO_ORIGINACAO")).AsInteger();
    return ids;
  };
  EXPECT_EQ(tabelas(1, 0), QSet<int>{1});
  EXPECT_EQ(tabelas(2, 0), QSet<int>{2});
  EXPECT_EQ(tabelas(1, 61), QSet<int>{});
  sql(QStringLiteral("UPDATE KORVA_PEC.PRECO_ORIGINACAO SET ENCERRADA = 1 WHERE ID_PRECO_ORIGINACAO = 1"));
  EXPECT_EQ(tabelas(1, 0), QSet<int>{});
  sql(QStringLiteral("UPDATE KORVA_PEC.PRECO_ORIGINACAO SET SITUACAO = 'I' WHERE ID_PRECO_ORIGINACAO = 2"));
  EXPECT_EQ(tabelas(2, 0), QSet<int>{});
}

// --- totals

// Cattle: 10 heads × 16 × 300, MT pauta 4200 without ICMS discount; buffaloes: 5 × 20 × 250,
// MT pauta 3900 with a 40 % ICMS discount. ICMS 12 %, farm Funrural 1.5 %.
TEST_F(OrdemCompraItensRegrasTest, TotalsOfTheStoredItems) {
  struct Totais {
    double valor, pauta, cabecas, icms, funrural;
  };
  auto confere = [this](const Totais& t, const char* caso) {
    janela->CalculaTotais();
    EXPECT_DOUBLE_EQ(daOrdem("Valor Total"), t.valor) << caso;
    EXPECT_DOUBLE_EQ(daOrdem("TOTAL_PAUTA"), t.pauta) << caso;
    EXPECT_DOUBLE_EQ(daOrdem("CABECA"), t.cabecas) << caso;
    EXPECT_DOUBLE_EQ(daOrdem("VALOR_ICMS"), t.icms) << caso;
    EXPECT_DOUBLE_EQ(daOrdem("VALOR_FUNRURAL"), t.funrural) << caso;
    for (const char* zero : {"ALIQUOTA_ICMS", "REDUCAO_ICMS", "ALIQUOTA_FUNRURAL"}) EXPECT_EQ(daOrdem(zero), 0) << caso;
  };
  confere({0, 0, 0, 0, 0}, "no items");
  EXPECT_EQ(lista->MainTable->State(), DataSetState::Edit);

  armazenado(9001, 1, 10, 16, 300, 1000);
  armazenado(9002, 2, 5, 20, 250, 3000);
  // 42000 × 12 % and 19500 × 12 % × 40 %; Funrural 1.5 % of 61500.
  const Totais base{73000, 61500, 15, 5976, 922.5};
  confere(base, "state pauta over the item's");

  // A second pauta row of MT for cattle leaves the totals as they were.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.PAUTA_COMPRA_GADO (ID_PAUTA_COMPRA_GADO, UF, ID_ESPECIE_GADO, VALOR, "
                      "DESCONTO_ICMS) VALUES (99, 'MT', 1, 5000, 40)"));
  confere(base, "duplicate pauta rows");

  // Without a state pauta for buffaloes the item's own counts, and no ICMS discount row means
  // no ICMS on it.
  sql(QStringLiteral("DELETE FROM KORVA_PEC.PAUTA_COMPRA_GADO WHERE UF = 'MT' AND ID_ESPECIE_GADO = 2"));
  confere({73000, 57000, 15, 5040, 855}, "item's own pauta");
}

// The pauta an item takes and the one the totals count are the same row of the state.
TEST_F(OrdemCompraItensRegrasTest, ItemAndTotalsAgreeOnTheStatePauta) {
  sql(QStringLiteral("INSERT INTO KORVA_PEC.PAUTA_COMPRA_GADO (ID_PAUTA_COMPRA_GADO, UF, ID_ESPECIE_GADO, VALOR, "
                      "DESCONTO_ICMS) VALUES (0, 'MT', 1, 5000, 40)"));
  novo(1, 280);
  ASSERT_EQ(posta(), QString());
  itens()->ApplyUpdates();
  itens()->CommitUpdates();
  EXPECT_EQ(campo("Valor Pauta").AsFloat(), 5000);
  janela->CalculaTotais();
  EXPECT_DOUBLE_EQ(daOrdem("TOTAL_PAUTA"), 10 * 5000);
  EXPECT_DOUBLE_EQ(daOrdem("CABECA"), 10);
  EXPECT_DOUBLE_EQ(daOrdem("VALOR_ICMS"), 50000 * 0.12 * 0.4);
}

// A posted item and a deleted one recompute the totals (from the items stored at that moment).
TEST_F(OrdemCompraItensRegrasTest, PostAndDeleteRecomputeTheTotals) {
  armazenado(9001, 1, 10, 16, 300, 4200);
  janela->AtivaQuery();
  naOrdem("CABECA", -1);
  itens()->Edit();
  campo("Quantidade").SetAsFloat(12);
  ASSERT_EQ(posta(), QString());
  EXPECT_DOUBLE_EQ(daOrdem("CABECA"), 10);
  itens()->ApplyUpdates();
  itens()->CommitUpdates();
  naOrdem("CABECA", -1);
  itens()->Delete();
  EXPECT_DOUBLE_EQ(daOrdem("CABECA"), 12);
}

// The demo orders' totals are the ones the window computes.
TEST_F(OrdemCompraItensRegrasTest, DemoTotalsAsComputed) {
  auto* ordem = lista->MainTable;
  int conferidas = 0;
  for (ordem->First(); !ordem->Eof() && conferidas < 5; ordem->Next()) {
    const int id = ordem->FieldByName(QStringLiteral("Número Ordem Compra")).AsInteger();
    if (id == kOrdem) continue;
    const auto guardado = [&](const char* coluna) {
      return banco(QStringLiteral("SELECT %1 FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %2")
                       .arg(QLatin1String(coluna))
                       .arg(id))
          .toDouble();
    };
    janela->CalculaTotais();
    EXPECT_NEAR(daOrdem("TOTAL_PAUTA"), guardado("TOTAL_PAUTA"), 1e-6) << id;
    EXPECT_NEAR(daOrdem("VALOR_ICMS"), guardado("VALOR_ICMS"), 1e-6) << id;
    EXPECT_NEAR(daOrdem("VALOR_FUNRURAL"), guardado("VALOR_FUNRURAL"), 1e-6) << id;
    EXPECT_NEAR(daOrdem("CABECA"), guardado("CABECA"), 1e-6) << id;
    EXPECT_GT(guardado("VALOR_ICMS"), 0) << id;
    ordem->Cancel();
    ++conferidas;
  }
  EXPECT_EQ(conferidas, 5);
}

// --- commission

// The items' rates follow a change of agent; the same agent rewrites nothing.
TEST_F(OrdemCompraItensRegrasTest, ItemRatesFollowTheAgent) {
  // An approved order under quota control still takes items: its rates follow the agent.
  parametros(QStringLiteral("VALIDAR_COTA_OC = 1"));
  situacao("AP");
  armazenado(9001, 1, 10, 16, 280, 4200, 9);
  armazenado(9002, 2, 5, 20, 250, 3900, 9);
  janela->AtivaQuery();
  auto* coluna = &janela->DBGrid13->Column(TF_OrdemCompraDetalhe::DBGrid13ALIQUOTA_COMISSAO);
  auto taxas = [this] {
    QStringList t;
    for (int id : {9001, 9002})
      t << QString::number(banco(QStringLiteral("SELECT ALIQUOTA_COMISSAO FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO "
                                                "WHERE ID_ITEM_ORDEM_COMPRA_GADO = %1")
                                     .arg(id))
                               .toDouble());
    return t.join(u';');
  };
  struct Caso {
    const char* agente;
    int anterior;
    const char* taxas;
    bool coluna;
  };
  const Caso casos[] = {
      {"2022", 2022, "9;9", true},   // the same agent: nothing rewritten
      {"2020", 2022, "0;0", false},  // an agent without per-species rates
      {"2022", 2020, "2;1.5", true},
      {"", 2022, "0;0", false},      // no agent
  };
  for (const Caso& c : casos) {
    naOrdem("Código Assessor", c.agente[0] ? QVariant(QString::fromLatin1(c.agente)) : QVariant());
    janela->vAssessorAnterior = c.anterior;
    janelaItens->AtualizaComissaoItens();
    EXPECT_EQ(taxas(), QString::fromLatin1(c.taxas)) << c.agente;
    EXPECT_EQ(coluna->Visible, c.coluna) << c.agente;
    EXPECT_EQ(janela->vAssessorAnterior, QString::fromLatin1(c.agente).toInt()) << c.agente;
    EXPECT_FALSE(itens()->UpdatesPending()) << c.agente;
  }

  // A pending order, where the new-item rule does not apply, keeps its rates; so does an
  // approved one when the company negotiates per species.
  situacao("PE");
  janela->vAssessorAnterior = 2020;
  janelaItens->AtualizaComissaoItens();
  EXPECT_EQ(taxas(), QStringLiteral("0;0"));
  EXPECT_TRUE(coluna->Visible);
  situacao("AP");
  sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET VALIDAR_ESPECIE_NEGOCIADA_OC = 1 WHERE CODIGO_EMPRESA = 1"));
  janela->Q_Parametros->Close();
  janela->Q_Parametros->Open();
  janelaItens->AtualizaComissaoItens();
  EXPECT_EQ(taxas(), QStringLiteral("0;0"));
  EXPECT_EQ(janela->vAssessorAnterior, 2020);
}

TEST_F(OrdemCompraItensRegrasTest, CommissionValueOnTheOrder) {
  for (bool digita : {true, false}) {
    janela->digita_comissao = digita;
    janela->DigitaValorComissao();
    EXPECT_EQ(!janela->DBE_Comissao->isHidden(), digita);
    EXPECT_EQ(!janela->lb_Comissao->isHidden(), digita);
  }
  // A hidden edit is left as it is; a shown one follows.
  janela->DBE_Comissao->SetColor(korva::ui::clMenu());
  janela->HabilitaValorComissao(true);
  EXPECT_EQ(janela->DBE_Comissao->Color(), korva::ui::clMenu());
  janela->digita_comissao = true;
  janela->DigitaValorComissao();
  for (bool habilita : {false, true}) {
    janela->HabilitaValorComissao(habilita);
    EXPECT_EQ(framework::HabilitadoPelaRegra(janela->DBE_Comissao), habilita);
    EXPECT_EQ(janela->DBE_Comissao->Color(), habilita ? korva::ui::clWindow() : korva::ui::clMenu());
  }
}

// --- Funrural

// The rancher's rate by DESTACA_FUNRURAL × incidence × person type (company: natural 1.5,
// legal 2.05); any other combination keeps the rate; a Funrural-free order has none.
TEST_F(OrdemCompraItensRegrasTest, FunruralRateOfTheRancher) {
  janela->Label27->setVisible(true);
  struct Caso {
    const char* descricao;
    QVariant destaca, incidencia, pessoa, aliquota;
    int livre;
    double taxa;
    const char* rotulo;
  };
  const QVariant nulo;
  const Caso casos[] = {
      {"natural, company rate", 1, "R", "F", nulo, 0, 1.5, "1,5"},
      {"legal, company rate", 1, "R", "J", nulo, 0, 2.05, "2,05"},
      {"no incidence reads as R", 1, nulo, "J", nulo, 0, 2.05, "2,05"},
      {"own rate", 1, "F", "J", 1.2, 0, 1.2, "1,2"},
      {"own rate missing", 1, "F", "F", nulo, 0, 0, "0"},
      {"not shown apart", 0, "R", "F", nulo, 0, 7, "antes"},
      {"unknown incidence", 1, "X", "F", nulo, 0, 7, "antes"},
      {"Funrural-free order", 1, "R", "F", nulo, 1, 0, ""},
  };
  for (const Caso& c : casos) {
    ParamMap p{{QStringLiteral("d"), c.destaca},
               {QStringLiteral("i"), c.incidencia.isNull() ? c.incidencia : QVariant(c.incidencia.toString())},
               {QStringLiteral("t"), c.pessoa.toString()},
               {QStringLiteral("a"), c.aliquota}};
    db.session().execute(QStringLiteral("UPDATE KORVA_PEC.PECUARISTA SET DESTACA_FUNRURAL = :d, INCIDENCIA_FUNRURAL = :i, "
                                        "TIPO_PESSOA = :t, ALIQUOTA_FUNRURAL = :a WHERE ID_ENTIDADE = 10"),
                         &p);
    naOrdem("Funrural", c.livre);
    janela->v_aliquota_funrural = 7;
    janela->lblFunrural->setText(QStringLiteral("antes"));
    janela->atualizaAliquotaFunrural();
    EXPECT_DOUBLE_EQ(janela->v_aliquota_funrural, c.taxa) << c.descricao;
    EXPECT_EQ(janela->lblFunrural->text(), QString::fromUtf8(c.rotulo)) << c.descricao;
  }

  // A rancher without a row, or the Funrural label hidden: nothing changes.
  naOrdem("Funrural", 0);
  sql(QStringLiteral("DELETE FROM KORVA_PEC.PECUARISTA WHERE ID_ENTIDADE = 10"));
  janela->v_aliquota_funrural = 7;
  janela->atualizaAliquotaFunrural();
  EXPECT_DOUBLE_EQ(janela->v_aliquota_funrural, 7);
  janela->Label27->setVisible(false);
  naOrdem("Funrural", 1);
  janela->atualizaAliquotaFunrural();
  EXPECT_DOUBLE_EQ(janela->v_aliquota_funrural, 7);
}

}  // namespace
