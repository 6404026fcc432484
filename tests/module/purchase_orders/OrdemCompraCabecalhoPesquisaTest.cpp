// The order header's look-ups on the demo database: the list window's farm and stock checks,
// the code controls' exit rules, the searches they offer and the receiving-order link.
#include <QRadioButton>

#include "module/framework/AcaoPendente.h"
#include "module/framework/C_PesquisaGlobal.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

class OrdemCompraCabecalhoPesquisaTest : public OrdemCompraDetalheFixture {
protected:
  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    abreLista();
  }

  // The detail window over the order, its row in edit as while the window is open.
  TF_OrdemCompraDetalhe* edita(int ordem) {
    janelaSobre(ordem);
    lista->MainTable->Edit();
    return janela;
  }

  korva::db::Field& campo(const char* nome) { return lista->MainTable->FieldByName(QString::fromUtf8(nome)); }

  // Runs a handler: true when it refused with the silent abort.
  template <class F>
  bool recusou(F&& saida) {
    try {
      saida();
    } catch (const korva::Abort&) {
      return true;
    }
    return false;
  }
  QString ultimaMensagem() const { return prompts->asked().isEmpty() ? QString() : prompts->last().text; }
};

const QString kPecuaristaInativo =
    QStringLiteral("Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");

// --- the list window's checks

TEST_F(OrdemCompraCabecalhoPesquisaTest, FarmBelongsToItsOwnerOnly) {
  EXPECT_TRUE(lista->ValidaPropriedade(10, 1));
  EXPECT_TRUE(prompts->asked().isEmpty());
  EXPECT_FALSE(lista->ValidaPropriedade(11, 1));
  ASSERT_EQ(prompts->asked().size(), 1);
  EXPECT_EQ(prompts->last().text, QStringLiteral("ATENÇÃO! A proriedade rural informada não pertence a este produtor."));
  EXPECT_EQ(prompts->last().type, korva::ui::MsgType::Warning);
}

// The latest day of a farm's history decides, whatever was before it; a farm without history
// has no row.
TEST_F(OrdemCompraCabecalhoPesquisaTest, BlockHistoryReadsTheLatestRow) {
  sql(QStringLiteral(
      "INSERT INTO KORVA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE (ID_HISTORICO_BLOQUEIO, ID_PROPRIEDADE_RURAL, DATA, TIPO, "
      "MOTIVO, SITUACAO_APROVACAO) VALUES (901, 2, TRUNC(SYSDATE) - 1, 'L', 'Liberada', NULL)"));
  sql(QStringLiteral(
      "INSERT INTO KORVA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE (ID_HISTORICO_BLOQUEIO, ID_PROPRIEDADE_RURAL, DATA, TIPO, "
      "MOTIVO, SITUACAO_APROVACAO) VALUES (902, 2, TRUNC(SYSDATE) - 9, 'B', 'Embargo', NULL)"));
  auto* q = lista->Q_VerificaSituacao;
  q->Close();
  q->ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetAsFloat(2);
  q->Open();
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("Tipo")).AsString(), QStringLiteral("L"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("Motivo")).AsString(), QStringLiteral("Liberada"));
  q->Close();
  q->ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetAsFloat(3);
  q->Open();
  EXPECT_TRUE(q->IsEmpty());
}

// Others' stock: only an order slaughtered by third parties with a rancher needs a warehouse of
// kind 2 related to the rancher and with an address.
TEST_F(OrdemCompraCabecalhoPesquisaTest, ThirdPartySlaughterNeedsTheRanchersWarehouse) {
  edita(105);
  sql(QStringLiteral("INSERT INTO KORVA_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, TERCEIROS, "
                      "ID_ENTIDADE_RELACIONADA) VALUES (801, 'Estoque de terceiro', 2, 11)"));
  sql(QStringLiteral("INSERT INTO KORVA_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, TERCEIROS, "
                      "ID_ENTIDADE_RELACIONADA) VALUES (802, 'Sem endereço', 2, 12)"));
  sql(QStringLiteral("INSERT INTO KORVA_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, TERCEIROS, "
                      "ID_ENTIDADE_RELACIONADA) VALUES (803, 'Próprio', 1, 13)"));
  sql(QStringLiteral("INSERT INTO KORVA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_ALMOXARIFADO, "
                      "DESCRICAO) VALUES (801, 801, 'A1')"));
  sql(QStringLiteral("INSERT INTO KORVA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_ALMOXARIFADO, "
                      "DESCRICAO) VALUES (803, 803, 'B1')"));
  const struct {
    const char* tipo;
    int pecuarista;
    bool passa;
  } casos[] = {{"P", 2010, true},  {"T", 0, true},     {"T", 2011, true},
               {"T", 2012, false}, {"T", 2013, false}, {"T", 2010, false}};
  lista->MainTable->Edit();
  for (const auto& c : casos) {
    campo("TIPO_ABATE").SetAsString(QString::fromLatin1(c.tipo));
    campo("Código Pecuarista").SetAsFloat(c.pecuarista);
    EXPECT_EQ(lista->validarOCTerceiro(), c.passa) << c.tipo << ' ' << c.pecuarista;
  }
  lista->MainTable->Cancel();
}

// --- exits of the code controls

// The agent: Null and 0 clear the name; an unknown or inactive entity refuses with the focus
// kept; an entity that is no agent is emptied without refusing; a fixed-value agent types his
// commission.
TEST_F(OrdemCompraCabecalhoPesquisaTest, AgentExitByCode) {
  edita(105);
  const struct {
    QVariant codigo;
    bool recusa;
    const char* mensagem;
    QVariant codigoDepois;
    const char* nome;
    bool digita;
  } casos[] = {
      {QVariant(), false, "", QVariant(), "", false},
      {0, false, "", 0, "", false},
      {99999, true, "Atenção! Esse Assessor Pecuário encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
       99999, "", false},
      {1004, true, "Atenção! Esse Assessor Pecuário encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
       1004, "", false},
      {2010, false, "O Código selecionado não é um assessor valido! ", QVariant(), "", false},
      {2020, false, "", 2020, "Paulo Assessoria Pecuária", false},
      {2021, false, "", 2021, "Rui Corretor de Gado", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo.toString().toStdString());
    prompts->clear();
    campo("Assessor Pecuário").SetAsString(QStringLiteral("antes"));
    campo("Código Assessor").SetValue(c.codigo);
    EXPECT_EQ(recusou([&] { janela->DBEdit1Exit(janela->DBEdit1); }), c.recusa);
    EXPECT_EQ(ultimaMensagem(), QString::fromUtf8(c.mensagem));
    EXPECT_EQ(campo("Código Assessor").AsVariant().toDouble(), c.codigoDepois.toDouble());
    EXPECT_EQ(campo("Código Assessor").IsNull(), c.codigoDepois.isNull());
    if (!c.recusa) {
      EXPECT_EQ(campo("Assessor Pecuário").AsString(), QString::fromUtf8(c.nome));
    }
    EXPECT_EQ(janela->digita_comissao, c.digita);
  }
  EXPECT_EQ(campo("ID_ENTIDADE_ACESSOR").AsInteger(), 21);
}

// The rancher: the same kinds of code as the agent, then the pension text by the rancher's
// contribution.
TEST_F(OrdemCompraCabecalhoPesquisaTest, RancherExitByCodeAndPension) {
  edita(105);
  const struct {
    QVariant codigo;
    bool recusa;
    const char* mensagem;
    const char* nome;
    const char* previdencia;
  } casos[] = {
      {QVariant(), false, "", "", "x"},
      {0, false, "", "", "x"},
      {99999, true, "Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", "",
       "x"},
      {1004, true, "Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", "",
       "x"},
      {2020, false, "O Código selecionado não é um pecuarista válido! ", "", "x"},  // no rancher row: pension kept
      {2011, false, "", "Fazendas Reunidas Rio Verde S/A", "Não Informado"},
      {2012, false, "", "Maria José de Almeida Prado", "Contribuinte Individual"},
      {2013, false, "", "Sebastião Rodrigues", "Segurado Especial"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo.toString().toStdString());
    prompts->clear();
    campo("PREVIDENCIA").SetAsString(QStringLiteral("x"));
    campo("Código Pecuarista").SetValue(c.codigo);
    EXPECT_EQ(recusou([&] { janela->DBEdit2Exit(janela->DBEdit2); }), c.recusa);
    EXPECT_EQ(ultimaMensagem(), QString::fromUtf8(c.mensagem));
    if (!c.recusa) {
      EXPECT_EQ(campo("Pecuarista").AsString(), QString::fromUtf8(c.nome));
    }
    EXPECT_EQ(campo("PREVIDENCIA").AsString(), QString::fromUtf8(c.previdencia));
  }
  EXPECT_EQ(campo("ID_PECUARISTA").AsInteger(), 13);
  EXPECT_EQ(campo("ID_ENTIDADE_PROPRIETARIO").AsInteger(), 13);
}

// "Funrural" follows the rancher only when he shows it apart, and then only on a new order or a
// changed rancher: a legal person pays it, a natural person not.
TEST_F(OrdemCompraCabecalhoPesquisaTest, FunruralFollowsTheRancher) {
  sql(QStringLiteral("UPDATE KORVA_PEC.PECUARISTA SET DESTACA_FUNRURAL = 1 WHERE ID_ENTIDADE IN (11, 12)"));
  sql(QStringLiteral("UPDATE KORVA_PEC.PECUARISTA SET DESTACA_FUNRURAL = 0 WHERE ID_ENTIDADE = 14"));
  edita(105);  // rancher 2015
  const struct {
    int codigo;
    int antes;
    int depois;
    bool visivel;
  } casos[] = {
      {2014, 1, 0, false},  // legal person not shown apart: 0, check hidden
      {2011, 0, 1, true},   // legal person, rancher changed
      {2012, 1, 0, true},   // natural person, rancher changed
      {2015, 1, 0, false},  // the order's own rancher, natural person not shown apart
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    campo("Funrural").SetAsInteger(c.antes);
    campo("Código Pecuarista").SetAsInteger(c.codigo);
    janela->DBEdit2Exit(janela->DBEdit2);
    EXPECT_EQ(campo("Funrural").AsInteger(), c.depois);
    EXPECT_EQ(!janela->DBCheckBox4->isHidden(), c.visivel);
  }
  sql(QStringLiteral("UPDATE KORVA_PEC.PECUARISTA SET DESTACA_FUNRURAL = 1 WHERE ID_ENTIDADE = 15"));
  campo("Funrural").SetAsInteger(0);
  campo("Código Pecuarista").SetAsInteger(2015);  // the stored rancher again: kept
  janela->DBEdit2Exit(janela->DBEdit2);
  EXPECT_EQ(campo("Funrural").AsInteger(), 0);
  EXPECT_FALSE(janela->DBCheckBox4->isHidden());
}

// The person type that decides is the rancher's own, the one the Funrural rate reads, not his
// entity's: where they differ, the rancher's wins.
TEST_F(OrdemCompraCabecalhoPesquisaTest, FunruralFollowsTheRanchersOwnPersonType) {
  sql(QStringLiteral("UPDATE KORVA_PEC.PECUARISTA SET DESTACA_FUNRURAL = 1 WHERE ID_ENTIDADE IN (11, 12)"));
  sql(QStringLiteral("UPDATE KORVA_PEC.PECUARISTA SET TIPO_PESSOA = 'J' WHERE ID_ENTIDADE = 12"));
  sql(QStringLiteral("UPDATE KORVA_VEN.ENTIDADE SET TIPO_ENTIDADE = 'F' WHERE ID_ENTIDADE = 12"));
  sql(QStringLiteral("UPDATE KORVA_PEC.PECUARISTA SET TIPO_PESSOA = 'F' WHERE ID_ENTIDADE = 11"));
  sql(QStringLiteral("UPDATE KORVA_VEN.ENTIDADE SET TIPO_ENTIDADE = 'J' WHERE ID_ENTIDADE = 11"));
  edita(105);
  const struct {
    int codigo;
    int antes;
    int depois;
  } casos[] = {{2012, 0, 1}, {2011, 1, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    campo("Funrural").SetAsInteger(c.antes);
    campo("Código Pecuarista").SetAsInteger(c.codigo);
    janela->DBEdit2Exit(janela->DBEdit2);
    EXPECT_EQ(campo("Funrural").AsInteger(), c.depois);
  }
}

// Slaughter by third parties needs the rancher's warehouse (code 0 skips the check); with it,
// the responsible defaults to the rancher.
TEST_F(OrdemCompraCabecalhoPesquisaTest, ThirdPartySlaughterOnTheRancherExit) {
  edita(105);
  campo("TIPO_ABATE").SetAsString(QStringLiteral("T"));
  campo("Código Pecuarista").SetAsInteger(2011);
  EXPECT_TRUE(recusou([&] { janela->DBEdit2Exit(janela->DBEdit2); }));
  EXPECT_EQ(ultimaMensagem(), QStringLiteral("É Necessário Cadastrar um Almoxarifado do tipo \"Estoque de Terceiro\" "
                                             "para o Pecuarista 2011 - Fazendas Reunidas Rio Verde S/A"));
  prompts->clear();
  campo("Código Pecuarista").SetAsInteger(0);
  EXPECT_FALSE(recusou([&] { janela->DBEdit2Exit(janela->DBEdit2); }));
  EXPECT_TRUE(prompts->asked().isEmpty());

  campo("CODIGO_RESPONSAVEL_ABATE").Clear();
  campo("Código Pecuarista").SetAsInteger(2016);  // keeps cattle of others
  EXPECT_FALSE(recusou([&] { janela->DBEdit2Exit(janela->DBEdit2); }));
  EXPECT_FALSE(janela->PNL_ResponsavelAbate->isHidden());
  EXPECT_EQ(campo("CODIGO_RESPONSAVEL_ABATE").AsInteger(), 2016);
  EXPECT_EQ(campo("ID_ENTIDADE_RESPONSAVEL_ABATE").AsInteger(), 16);
  EXPECT_EQ(campo("RESPONSAVEL_ABATE").AsString(), QStringLiteral("Helena Martins"));

  // Own slaughter: the panel hides and the responsible goes.
  janela->ConfiguraResponsavelAbate(QStringLiteral("P"));
  EXPECT_TRUE(janela->PNL_ResponsavelAbate->isHidden());
  EXPECT_TRUE(campo("CODIGO_RESPONSAVEL_ABATE").IsNull());
  EXPECT_TRUE(campo("RESPONSAVEL_ABATE").IsNull());
}

// The farm: another owner's farm and a blocked farm keep the old data; a farm whose block was
// approved is taken with its city and distances, and every item's reference price follows the
// farm's state where that state has one for the item's species (the others keep theirs).
TEST_F(OrdemCompraCabecalhoPesquisaTest, FarmExitChecksAndItemReferencePrices) {
  sql(QStringLiteral("DELETE FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 105"));
  sql(QStringLiteral("INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
                      "ID_ESPECIE_GADO, VALOR_PAUTA) VALUES (9001, 105, 1, 100)"));
  sql(QStringLiteral("INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
                      "ID_ESPECIE_GADO, VALOR_PAUTA) VALUES (9002, 105, 2, 111)"));
  sql(QStringLiteral("DELETE FROM KORVA_PEC.PAUTA_COMPRA_GADO"));
  sql(QStringLiteral("INSERT INTO KORVA_PEC.PAUTA_COMPRA_GADO (ID_PAUTA_COMPRA_GADO, UF, ID_ESPECIE_GADO, VALOR, "
                      "DESCONTO_ICMS) VALUES (1, 'MS', 1, 250, 0)"));
  edita(105);
  auto pauta = [&](int item) {
    return banco(QStringLiteral("SELECT VALOR_PAUTA FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO "
                                   "WHERE ID_ITEM_ORDEM_COMPRA_GADO = :i"),
                    {{QStringLiteral("i"), item}});
  };
  auto sai = [&](int dono, int fazenda) {
    prompts->clear();
    campo("ID_ENTIDADE_PROPRIETARIO").SetAsInteger(dono);
    janela->DBEdit3Enter(janela->DBEdit3);
    campo("ID_PROPRIEDADE_RURAL").SetAsInteger(fazenda);
    janela->DBEdit3->setText(QString::number(fazenda));
    return recusou([&] { janela->DBEdit3Exit(janela->DBEdit3); });
  };

  EXPECT_FALSE(sai(15, 2));
  EXPECT_EQ(ultimaMensagem(), QStringLiteral("ATENÇÃO! A proriedade rural informada não pertence a este produtor."));
  EXPECT_EQ(campo("Propriedade Rural").AsString(), QStringLiteral("Fazenda Pantanal"));

  EXPECT_FALSE(sai(16, 7));
  ASSERT_EQ(prompts->asked().size(), 1);
  EXPECT_EQ(prompts->last().title, QStringLiteral("Atenção"));
  EXPECT_EQ(ultimaMensagem(), QStringLiteral("Atenção! Propriedade Rural Bloqueada!\rMotivo: Embargo ambiental"));
  EXPECT_EQ(campo("Propriedade Rural").AsString(), QStringLiteral("Fazenda Pantanal"));

  EXPECT_FALSE(sai(17, 8));
  EXPECT_TRUE(prompts->asked().isEmpty());
  EXPECT_EQ(campo("Propriedade Rural").AsString(), QStringLiteral("Fazenda Bela Vista"));
  EXPECT_EQ(campo("Cidade").AsString(), QStringLiteral("Aquidauana"));
  EXPECT_EQ(campo("UF").AsString(), QStringLiteral("MS"));
  EXPECT_DOUBLE_EQ(campo("Distância Terra").AsFloat(), 85);
  EXPECT_DOUBLE_EQ(campo("Distância Asfalto").AsFloat(), 332.5);
  EXPECT_DOUBLE_EQ(campo("Distância Total").AsFloat(), 417.5);
  EXPECT_EQ(campo("NUMERO_CAR").AsString(), QStringLiteral("MT-5100000-17"));
  EXPECT_DOUBLE_EQ(pauta(9001).toDouble(), 250);
  EXPECT_DOUBLE_EQ(pauta(9002).toDouble(), 111) << "no reference price for the species: the item keeps its own";

  // Leaving the farm empty clears its data and still never empties an item's price.
  EXPECT_FALSE(sai(17, 0));
  EXPECT_TRUE(campo("Propriedade Rural").IsNull());
  EXPECT_TRUE(campo("UF").IsNull());
  EXPECT_DOUBLE_EQ(pauta(9001).toDouble(), 250);
  EXPECT_DOUBLE_EQ(pauta(9002).toDouble(), 111);
}

// Buyer, currency, carrier and destination look their code up; the currency and carrier write
// Null silently when nothing matches.
TEST_F(OrdemCompraCabecalhoPesquisaTest, BuyerCurrencyCarrierAndDestinationExits) {
  edita(105);
  const struct {
    QVariant codigo;
    bool recusa;
    const char* mensagem;
    const char* nome;
  } compradores[] = {
      {QVariant(), false, "", ""},
      {1, false, "", "Marcos Comprador"},
      {2, true, "Atenção! Esse Comprador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
       "Ana Paula Originação"},
      {99, false, "O Código selecionado não é um Funcionário Comprador válido! ", ""},
  };
  for (const auto& c : compradores) {
    SCOPED_TRACE(c.codigo.toString().toStdString());
    prompts->clear();
    campo("Código Funcionário").SetValue(c.codigo);
    EXPECT_EQ(recusou([&] { janela->DBEdit7Exit(janela->DBEdit7); }), c.recusa);
    EXPECT_EQ(ultimaMensagem(), QString::fromUtf8(c.mensagem));
    EXPECT_EQ(campo("Comprador Ordem Compra").AsString(), QString::fromUtf8(c.nome));
  }
  EXPECT_TRUE(campo("Código Funcionário").IsNull()) << "an unknown buyer's code is emptied";

  const struct {
    const char* campoCodigo;
    QVariant codigo;
    const char* campoNome;
    void (TF_OrdemCompraDetalhe::*saida)(QObject*);
    QVariant nome;
  } buscas[] = {
      {"Código Moeda", 3, "Descrição Moeda", &TF_OrdemCompraDetalhe::DBEdit4Exit, QStringLiteral("Euro")},
      {"Código Moeda", 4, "Descrição Moeda", &TF_OrdemCompraDetalhe::DBEdit4Exit, QVariant()},
      {"Código Transportadora", 2, "Razão Social Transportadora", &TF_OrdemCompraDetalhe::DBEdit6Exit,
       QStringLiteral("Rodo Gado Pantanal")},
      {"Código Transportadora", 9, "Razão Social Transportadora", &TF_OrdemCompraDetalhe::DBEdit6Exit, QVariant()},
  };
  prompts->clear();
  for (const auto& b : buscas) {
    campo(b.campoCodigo).SetValue(b.codigo);
    (janela->*b.saida)(nullptr);
    EXPECT_EQ(campo(b.campoNome).AsVariant().toString(), b.nome.toString()) << b.campoCodigo << b.codigo.toInt();
    EXPECT_EQ(campo(b.campoNome).IsNull(), b.nome.isNull());
  }
  EXPECT_TRUE(prompts->asked().isEmpty());

  const struct {
    const char* sigla;
    QVariant id;
    QVariant descricao;
    int exige;
  } destinos[] = {
      {"UE", 2, QStringLiteral("União Europeia"), 1},
      {"CN", QVariant(), QVariant(), 0},  // inactive
      {"TR", QVariant(), QVariant(), 0},  // not a purchase destination
      {"", QVariant(), QVariant(), -1},
  };
  for (const auto& d : destinos) {
    SCOPED_TRACE(d.sigla);
    prompts->clear();
    campo("ID_DESTINO_ABATE").SetAsInteger(1);
    campo("SIGLA").SetAsString(QString::fromLatin1(d.sigla));
    janela->DBEdt_ProcedenciaExit(janela->DBEdt_Procedencia);
    const bool achou = !d.id.isNull() || QByteArray(d.sigla).isEmpty();
    EXPECT_EQ(ultimaMensagem(), achou ? QString() : QStringLiteral("Sigla não cadastrada ou inativa!!"));
    EXPECT_EQ(campo("DESCRICAO_DESTINO_ABATE").AsVariant().toString(), d.descricao.toString());
    if (d.exige >= 0) {
      EXPECT_EQ(campo("EXIGE_CONFERENCIA_ASSINATURA").AsInteger(), d.exige);
    }
    if (!achou) {
      EXPECT_TRUE(campo("SIGLA").IsNull());
    }
  }
  EXPECT_TRUE(campo("ID_DESTINO_ABATE").IsNull());
}

// The slaughter responsible: empty clears, an unknown code refuses and empties, an inactive
// owner refuses, a known code takes the entity's name.
TEST_F(OrdemCompraCabecalhoPesquisaTest, SlaughterResponsibleExit) {
  edita(105);
  auto sai = [&](const QVariant& codigo) {
    prompts->clear();
    campo("CODIGO_RESPONSAVEL_ABATE").SetValue(codigo);
    janela->DBEDT_ResponsavelAbate->setText(codigo.isNull() ? QString() : codigo.toString());
    return recusou([&] { janela->DBEDT_ResponsavelAbateExit(janela->DBEDT_ResponsavelAbate); });
  };
  EXPECT_FALSE(sai(2012));
  EXPECT_EQ(campo("RESPONSAVEL_ABATE").AsString(), QStringLiteral("Maria José de Almeida Prado"));
  EXPECT_EQ(campo("ID_ENTIDADE_RESPONSAVEL_ABATE").AsInteger(), 12);
  EXPECT_TRUE(sai(99999));
  EXPECT_EQ(ultimaMensagem(), QStringLiteral("Responsável não encontrado, ou não cadastrado"));
  EXPECT_TRUE(campo("CODIGO_RESPONSAVEL_ABATE").IsNull());
  EXPECT_TRUE(campo("RESPONSAVEL_ABATE").IsNull());
  EXPECT_FALSE(sai(QVariant()));
  EXPECT_TRUE(campo("ID_ENTIDADE_RESPONSAVEL_ABATE").IsNull());
  campo("ID_ENTIDADE_PROPRIETARIO").SetAsInteger(4);
  EXPECT_TRUE(sai(2012));
  EXPECT_EQ(ultimaMensagem(), kPecuaristaInativo);
}

// The receiving owner and farm: the rancher's checks on their own fields.
TEST_F(OrdemCompraCabecalhoPesquisaTest, ReceivingOwnerAndFarmExits) {
  edita(105);
  campo("CODIGO_ENTIDADE_RECEB").SetAsInteger(2020);
  janela->edtPecuaristaRecebExit(nullptr);
  EXPECT_EQ(ultimaMensagem(), QStringLiteral("O Código selecionado não é um pecuarista válido! "));
  EXPECT_TRUE(campo("NOME_ENTIDADE_RECEB").IsNull());
  campo("CODIGO_ENTIDADE_RECEB").SetAsInteger(1004);
  EXPECT_TRUE(recusou([&] { janela->edtPecuaristaRecebExit(nullptr); }));
  EXPECT_EQ(ultimaMensagem(), kPecuaristaInativo);
  campo("CODIGO_ENTIDADE_RECEB").SetAsInteger(2016);
  janela->edtPecuaristaRecebExit(nullptr);
  EXPECT_EQ(campo("NOME_ENTIDADE_RECEB").AsString(), QStringLiteral("Helena Martins"));
  EXPECT_EQ(campo("ID_ENTIDADE_PROPRIETARIO_RECEB").AsInteger(), 16);

  prompts->clear();
  campo("ID_PROPRIEDADE_RURAL_RECEB").SetAsInteger(7);  // Helena's blocked farm
  janela->edtPropriedadeRecebExit(nullptr);
  EXPECT_EQ(ultimaMensagem(), QStringLiteral("Atenção! Propriedade Rural Bloqueada!\rMotivo: Embargo ambiental"));
  sql(QStringLiteral("UPDATE KORVA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE SET SITUACAO_APROVACAO = 'A' WHERE "
                      "ID_PROPRIEDADE_RURAL = 7"));
  prompts->clear();
  janela->edtPropriedadeRecebExit(nullptr);
  EXPECT_TRUE(prompts->asked().isEmpty());
  EXPECT_EQ(campo("DESC_PROPRIEDADE_RECEBIMENTO").AsString(), QStringLiteral("Fazenda São Jorge"));
  campo("CODIGO_ENTIDADE_RECEB").SetAsInteger(0);
  janela->edtPecuaristaRecebExit(nullptr);
  EXPECT_TRUE(campo("ID_ENTIDADE_PROPRIETARIO_RECEB").IsNull());
  EXPECT_TRUE(campo("NOME_ENTIDADE_RECEB").IsNull());
}

// --- searches

// Each search offers the rows it should, with the owner and entity-type keys bound, and its
// choice goes through the code's exit.
TEST_F(OrdemCompraCabecalhoPesquisaTest, SearchesOfferTheirRowsWithKeysBound) {
  edita(105);
  QStringList oferecidos;
  QVariantMap ligados;
  auto lista5 = [&](bool escolhe, const QVariant& escolha = {}) {
    runner->then([&, escolhe, escolha](korva::ui::Form& f) {
      auto* q = F_PesquisaGlobal5->Query;
      oferecidos.clear();
      ligados.clear();
      for (q->First(); !q->Eof(); q->Next()) oferecidos << q->FieldAt(0).AsString();
      for (int i = 0; i < q->ParamCount(); ++i) ligados[q->Params()[i].Name()] = q->Params()[i].Value();
      if (escolhe && q->Locate(q->FieldAt(0).FieldName(), escolha)) {
        f.SetModalResult(korva::ui::mrOk);
      } else {
        f.SetModalResult(korva::ui::mrCancel);
      }
    });
  };
  const struct {
    const char* botao;
    int dono;
    QStringList linhas;
    const char* chave;
    QVariant valor;
  } casos[] = {
      {"SpeedButton12", 15, {"2020", "2021", "2022"}, "ID_TIPO_ENTIDADE", 2},
      {"SpeedButton9", 15,
       {"1004", "1900", "1901", "1902", "1903", "1904", "2010", "2011", "2012", "2013", "2014", "2015", "2016", "2017",
        "3600", "3601", "3602"},
       "ID_TIPO_ENTIDADE", 1},
      {"SpeedButton10", 15, {"6"}, "ID_ENTIDADE", 15},  // blocked before, released since
      {"SpeedButton10", 16, {}, "ID_ENTIDADE", 16},     // blocked
      {"SpeedButton10", 17, {}, "ID_ENTIDADE", 17},     // latest row a block, even approved
      {"b_moeda", 15, {"1", "2", "3"}, nullptr, {}},
      {"b_transportadora", 15, {"1", "2"}, nullptr, {}},
      {"b_destino_abate", 15, {"MI", "UE"}, nullptr, {}},
      {"bPesquisaOrdemRecebimento", 15, {"901", "902"}, nullptr, {}},  // 903 is linked already
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.botao);
    campo("ID_ENTIDADE_PROPRIETARIO").SetAsInteger(c.dono);
    lista5(false);
    janela->findChild<korva::ui::SpeedButton*>(QString::fromLatin1(c.botao))->Click();
    QStringList esperado = c.linhas;
    oferecidos.sort();
    EXPECT_EQ(oferecidos, esperado);
    if (c.chave) {
      EXPECT_EQ(ligados.value(QString::fromLatin1(c.chave)).toInt(), c.valor.toInt());
      EXPECT_FALSE(F_PesquisaGlobal5->Query->SQL().Text().contains(QLatin1String(" = ") + c.valor.toString()));
    }
  }
  // The receiving order's origin: the owner's name or the text.
  runner->then([&](korva::ui::Form& f) {
    auto* q = F_PesquisaGlobal5->Query;
    ASSERT_TRUE(q->Locate(QStringLiteral("Código"), 901));
    EXPECT_EQ(q->FieldByName(QStringLiteral("Procedência")).AsString(), QStringLiteral("Maria José de Almeida Prado"));
    f.SetModalResult(korva::ui::mrOk);
  });
  janela->bPesquisaOrdemRecebimento->Click();
  EXPECT_EQ(campo("ID_ORDEM_RECEBIMENTO").AsInteger(), 901);

  // A chosen agent is looked up by the code's exit.
  lista5(true, 2022);
  janela->SpeedButton12->Click();
  EXPECT_EQ(campo("Código Assessor").AsInteger(), 2022);
  EXPECT_EQ(campo("Assessor Pecuário").AsString(), QStringLiteral("Gado Certo Intermediações"));

  // The receiving farm needs its rancher first.
  campo("CODIGO_ENTIDADE_RECEB").SetAsInteger(0);
  prompts->clear();
  EXPECT_TRUE(recusou([&] { janela->btnPropriedadeReceb->Click(); }));
  EXPECT_EQ(ultimaMensagem(), QStringLiteral("Informe o pecuarista!!"));

  // The buyer: the first-generation search over employees still employed.
  runner->then([&](korva::ui::Form& f) {
    auto* q = F_PesquisaGlobal->Query;
    QStringList nomes;
    for (q->First(); !q->Eof(); q->Next()) nomes << q->FieldAt(0).AsString();
    EXPECT_EQ(nomes, (QStringList{"Ana Paula Originação", "Marcos Comprador"}));
    q->First();
    q->Next();
    f.SetModalResult(korva::ui::mrOk);
  });
  janela->SpeedButton14->Click();
  EXPECT_EQ(campo("Código Funcionário").AsInteger(), 1);
  EXPECT_EQ(campo("Comprador Ordem Compra").AsString(), QStringLiteral("Marcos Comprador"));
}

// --- receiving order, negotiation

// Unlink and link through the packages; a receiving order that is none is refused by the
// package and the caption stays; a lot released for billing refuses the link and changes nothing.
TEST_F(OrdemCompraCabecalhoPesquisaTest, ReceivingOrderLinkAndItsRefusals) {
  edita(120);
  janela->pnlOrdemRecebimento->setVisible(true);  // the configuration uses receiving orders
  auto vinculo = [&] {
    return banco(QStringLiteral("SELECT ID_ORDEM_RECEBIMENTO FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 120"));
  };
  auto* botao = janela->b_vincularOrdemRecebimento;
  EXPECT_TRUE(janela->AtualizaBotaoVinculoRecebimento(false));
  EXPECT_EQ(botao->text(), QStringLiteral("Desfazer Vínculo"));
  janela->b_vincularOrdemRecebimentoClick(botao);
  EXPECT_TRUE(korva::db::isNull(vinculo()));
  EXPECT_EQ(botao->text(), QStringLiteral("Vincular Recebimento"));
  EXPECT_TRUE(campo("ID_ORDEM_RECEBIMENTO").IsNull());

  janela->b_vincularOrdemRecebimentoClick(botao);  // nothing chosen
  EXPECT_EQ(ultimaMensagem(), QStringLiteral("Informe a Ordem de Recebimento!"));
  campo("ID_ORDEM_RECEBIMENTO").SetAsInteger(105);  // a purchase order, not a receiving one
  EXPECT_THROW(janela->b_vincularOrdemRecebimentoClick(botao), korva::db::DatabaseError);
  EXPECT_EQ(botao->text(), QStringLiteral("Vincular Recebimento"));
  campo("ID_ORDEM_RECEBIMENTO").SetAsInteger(902);
  janela->b_vincularOrdemRecebimentoClick(botao);
  EXPECT_EQ(vinculo().toInt(), 902);
  EXPECT_EQ(botao->text(), QStringLiteral("Desfazer Vínculo"));

  sql(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT = TRUNC(SYSDATE) WHERE ID_ORDEM_COMPRA_GADO = 120"));
  if (banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = 120")).toInt() == 0)
    sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, DATA_LIBERACAO_FAT) "
                        "VALUES (99120, 120, TRUNC(SYSDATE))"));
  prompts->clear();
  janela->b_vincularOrdemRecebimentoClick(botao);
  EXPECT_EQ(ultimaMensagem(), QStringLiteral("Operação não permitida! Ordem de Compra Liberada para Faturamento!"));
  EXPECT_EQ(vinculo().toInt(), 902);
  EXPECT_FALSE(framework::HabilitadoPelaRegra(botao));
  EXPECT_FALSE(framework::HabilitadoPelaRegra(janela->DBEditOrdemRecebimento));
}

// The negotiation data: the agent follows the caller; rancher, farm and responsible follow the
// slaughter schedule whatever the caller says, and the advances' panel the other way round.
TEST_F(OrdemCompraCabecalhoPesquisaTest, NegotiationDataFollowTheCallerAndTheClosedSchedule) {
  edita(105);
  using framework::HabilitadoPelaRegra;
  janela->liberaDadosNegociacao(true);
  EXPECT_FALSE(HabilitadoPelaRegra(janela->Panel_Adiantamento));
  janela->liberaDadosNegociacao(false);
  EXPECT_FALSE(HabilitadoPelaRegra(janela->Panel_Adiantamento));
  EXPECT_FALSE(HabilitadoPelaRegra(janela->DBEdit1));
  EXPECT_FALSE(HabilitadoPelaRegra(janela->b_moeda));
  EXPECT_TRUE(HabilitadoPelaRegra(janela->DBEdit2));
  EXPECT_EQ(janela->DBEdit1->Color(), korva::ui::clMenu());
  EXPECT_EQ(janela->DBEdit2->Color(), korva::ui::clWindow());
  EXPECT_EQ(janela->edtPesoOrigem->Color(), korva::ui::clBtnFace());

  sql(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_FECHAMENTO = TRUNC(SYSDATE) WHERE ID_ORDEM_COMPRA_GADO = 105"));
  if (banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = 105")).toInt() == 0)
    sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, DATA_FECHAMENTO) "
                        "VALUES (99105, 105, TRUNC(SYSDATE))"));
  janela->liberaDadosNegociacao(true);
  EXPECT_TRUE(HabilitadoPelaRegra(janela->DBEdit1));
  EXPECT_TRUE(HabilitadoPelaRegra(janela->edtPesoOrigem));
  for (QObject* c : {static_cast<QObject*>(janela->DBEdit2), static_cast<QObject*>(janela->SpeedButton9),
                     static_cast<QObject*>(janela->DBEdit3), static_cast<QObject*>(janela->SpeedButton10),
                     static_cast<QObject*>(janela->DBEDT_ResponsavelAbate),
                     static_cast<QObject*>(janela->BTN_ResponsavelAbate)})
    EXPECT_FALSE(HabilitadoPelaRegra(c)) << c->objectName().toStdString();
  EXPECT_EQ(janela->DBEdit3->Color(), korva::ui::clMenu());
  EXPECT_EQ(janela->DBEdit1->Color(), korva::ui::clWindow());
  EXPECT_TRUE(HabilitadoPelaRegra(janela->Panel_Adiantamento));
  janela->liberaDadosNegociacao(false);
  EXPECT_TRUE(HabilitadoPelaRegra(janela->Panel_Adiantamento));
}

// Future-market negotiation: on, a blank situation becomes pending; the label's colour follows
// the answer; off, the situation and answer go.
TEST_F(OrdemCompraCabecalhoPesquisaTest, FutureMarketLabelAndFields) {
  edita(105);
  const struct {
    const char* situacao;
    const char* depois;
    const char* cor;
  } casos[] = {{"", "P", "#fff493"}, {"A", "A", "#9ebd79"}, {"R", "R", "#bd7176"}, {"P", "P", "#fff493"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.situacao);
    campo("SITUACAO_NEGOCIACAO_M_FUTURO").SetAsString(QString::fromLatin1(c.situacao));
    janela->HabilitaNegociacaoMercadoFuturo(true);
    EXPECT_EQ(campo("SITUACAO_NEGOCIACAO_M_FUTURO").AsString(), QString::fromLatin1(c.depois));
    EXPECT_EQ(janela->txtDescricaoSituacaoMercadoFuturo->Color().name(), QString::fromLatin1(c.cor));
    EXPECT_FALSE(janela->txtDescricaoSituacaoMercadoFuturo->isHidden());
  }
  EXPECT_TRUE(janela->edtJustificativaMercadoFuturo->ReadOnly());
  janela->HabilitaNegociacaoMercadoFuturo(false);
  EXPECT_TRUE(janela->txtDescricaoSituacaoMercadoFuturo->isHidden());
  EXPECT_TRUE(campo("SITUACAO_NEGOCIACAO_M_FUTURO").IsNull());
  EXPECT_TRUE(campo("DESCR_SIT_NEGOCIACAO_M_FUTURO").IsNull());
}

// F3 clicks the search of its code; the currency and carrier searches only while enabled.
TEST_F(OrdemCompraCabecalhoPesquisaTest, F3OpensTheSearchOfItsCode) {
  edita(105);
  janela->AdrockDBRadioGroup1->SetItemIndex(0);
  // The user picks "Produtor": the freight is the producer's, no carrier to search.
  janela->AdrockDBRadioGroup1->findChildren<QRadioButton*>().at(1)->click();
  const struct {
    const char* edit;
    bool abre;
  } casos[] = {{"DBEdit1", true},           {"DBEdit2", true},           {"DBEdit3", true},
               {"edtIdOrdemCompraIntegracao", true}, {"DBEdit7", true}, {"DBEdit4", true},
               {"DBEdt_Procedencia", true}, {"edtPecuaristaReceb", true}, {"DBEdit6", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.edit);
    const auto antes = runner->runs().size();
    if (c.abre) runner->thenResult(korva::ui::mrCancel);
    auto* e = controle<korva::ui::DbEdit>(c.edit);
    int tecla = Qt::Key_F3;
    e->OnKeyDown(e, tecla, Qt::NoModifier);
    EXPECT_EQ(runner->runs().size() - antes, c.abre ? 1 : 0);
  }
  EXPECT_TRUE(campo("Código Transportadora").IsNull());
  EXPECT_TRUE(janela->DBEdit6->ReadOnly());
}

// The contract's value shows with its currency's mask; a new link takes its key from the
// sequence and the order's key. Accessory expenses may be ignored only without a live settlement.
TEST_F(OrdemCompraCabecalhoPesquisaTest, ContractLinksAndAccessoryExpenses) {
  janelaSobre(102);
  auto* q = janela->Q_ContratoVenda;
  abre(q, "ID_ORDEM_COMPRA_GADO", 102);
  EXPECT_EQ(q->FieldByName(QStringLiteral("VALOR")).DisplayText(), QStringLiteral("US$ 420.000,00"));
  q->Next();
  EXPECT_EQ(q->FieldByName(QStringLiteral("VALOR")).DisplayText(), QStringLiteral("275.000,00"));
  const double proxima = banco("SELECT KORVA_PEC.SQ_ORDEM_COMPRA_GADO_CONTRATO.NEXTVAL FROM DUAL").toDouble() + 1;
  q->Append();
  EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO_CONTRATO")).AsFloat(), proxima);
  EXPECT_EQ(q->FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).AsInteger(), 102);
  q->Cancel();

  const struct {
    const char* acertos;
    bool habilita;
  } casos[] = {{"", true}, {"1", true}, {"0", false}, {"1,0", false}};
  int id = 70000;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.acertos);
    sql("DELETE FROM KORVA_PEC.ACERTO WHERE ID_ORDEM_COMPRA_GADO = 99999");
    for (const QString& cancelado : QString::fromLatin1(c.acertos).split(u',', Qt::SkipEmptyParts)) {
      korva::db::ParamMap p{{QStringLiteral("i"), ++id}, {QStringLiteral("c"), cancelado.toInt()}};
      sql(QStringLiteral("INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO) VALUES (:i, 99999, :c)"),
          &p);
    }
    janela->HabilitaDespesaAcessoria(99999);
    EXPECT_EQ(framework::HabilitadoPelaRegra(janela->DBCheckDesconsideraDespesaAcessoria), c.habilita);
  }
}

// The slaughter-type radio: third parties show the responsible and need the rancher's
// warehouse ("Tipo" with a capital here); own slaughter hides the responsible.
TEST_F(OrdemCompraCabecalhoPesquisaTest, SlaughterTypeRadio) {
  edita(105);
  auto escolhe = [&](int item) {
    prompts->clear();
    janela->cxDBRadioGroup1->findChildren<QRadioButton*>().at(item)->click();
  };
  campo("Código Pecuarista").SetAsInteger(2011);
  campo("Pecuarista").SetAsString(QStringLiteral("Fazendas Reunidas Rio Verde S/A"));
  escolhe(0);
  escolhe(1);
  EXPECT_EQ(campo("TIPO_ABATE").AsString(), QStringLiteral("T"));
  EXPECT_FALSE(janela->PNL_ResponsavelAbate->isHidden());
  EXPECT_EQ(ultimaMensagem(), QStringLiteral("É Necessário Cadastrar um Almoxarifado do Tipo \"Estoque de Terceiro\" "
                                             "para o Pecuarista 2011 - Fazendas Reunidas Rio Verde S/A"));
  escolhe(0);
  EXPECT_EQ(campo("TIPO_ABATE").AsString(), QStringLiteral("P"));
  EXPECT_TRUE(janela->PNL_ResponsavelAbate->isHidden());
  EXPECT_TRUE(prompts->asked().isEmpty());
}

// Deleting a contract link asks first; "No" keeps it, "Yes" removes it from the database.
TEST_F(OrdemCompraCabecalhoPesquisaTest, ContractLinkDeleteAsksFirst) {
  janelaSobre(102);
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = 'PE', ID_MODIFICA_OC = NULL WHERE ID_ORDEM_COMPRA_GADO = 102");
  auto* q = janela->Q_ContratoVenda;
  abre(q, "ID_ORDEM_COMPRA_GADO", 102);
  const QString links = QStringLiteral(
      "SELECT LISTAGG(ID_CONTRATO, ',') WITHIN GROUP (ORDER BY ID_CONTRATO) FROM KORVA_PEC.ORDEM_COMPRA_GADO_CONTRATO "
      "WHERE ID_ORDEM_COMPRA_GADO = 102");
  prompts->answer(korva::ui::mrNo);
  janela->b_exclui_contratoClick(nullptr);
  EXPECT_EQ(ultimaMensagem(), QStringLiteral("Deseja excluir registro?"));
  EXPECT_EQ(banco(links).toString(), QStringLiteral("2,3"));
  prompts->answer(korva::ui::mrYes);
  janela->b_exclui_contratoClick(nullptr);
  EXPECT_EQ(banco(links).toString(), QStringLiteral("3"));
  EXPECT_FALSE(q->UpdatesPending());
}

}  // namespace
