// The header of the purchase-order detail window on the demo database: its controls show and
// write the list window's order row, its datasets (sales contracts, the farm's route, the
// monitoring requests and verdicts, the rancher's signature card) read and write the rows they
// should, and the controls whose action comes later stay disabled.
#include <QGroupBox>
#include <QLayout>

#include "module/framework/AcaoPendente.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

class OrdemCompraDetalheCabecalhoTest : public OrdemCompraDetalheFixture {
protected:
  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    abreLista();
  }
};

// Every data-aware header control names a field the list's order row really has, so it shows
// that row's value.
TEST_F(OrdemCompraDetalheCabecalhoTest, HeaderControlsShowTheListRowFields) {
  janelaSobre(105);
  const char* const controles[] = {
      "DBEdit1", "DBText3", "DBEdit2", "DBText4", "DBTextPrevidencia", "DBEdit3", "DBTextPropriedade",
      "DBTextCidade", "DBTextUF", "DBTextDistanciaAsfalto", "DBTextDistanciaTerra", "DBTextDistanciaTotal",
      "DBTextCar", "DBTextLatitude", "DBTextLongitude", "DBEDT_ResponsavelAbate", "DBTextResponsavelAbate",
      "DBTextNumero", "DBEdit7", "DBText26", "DBTextAbertura", "DBTextFechamento", "DBTextUsuarioFechamento",
      "DBTextSituacao", "DBTextAprovacao", "DBTextUsuarioAprovacao", "DBTextValidade", "AdrockDBDateTimeEdit1",
      "AdrockDBDateTimeEdit2", "DBEdit4", "DBTextMoeda", "cxDBRadioGroup1", "cxDBRadioGroupNegociacao",
      "DBEdt_Procedencia", "DBTextDestinoAbate", "DBCheckRastreado", "DBCheckBox2", "DBCheckBox4", "DBCheckBox1",
      "DBCheckBox5", "DBCheckDesconsideraDespesaAcessoria", "DBCheckImprimirEtiquetaCouro",
      "ckbNegociacaoMercadoFuturo", "txtDescricaoSituacaoMercadoFuturo", "edtJustificativaMercadoFuturo",
      "DBEdtNumeroTAC", "edtPecuaristaReceb", "DBTextPecuaristaReceb", "edtPropriedadeReceb",
      "DBTextPropriedadeReceb", "edtMonitTacReceb", "DBEdit6", "DBTextTransportadora", "AdrockDBRadioGroup1",
      "DBEditOrdemRecebimento", "DBTextOrdemRecebimento", "edtIdOrdemCompraIntegracao",
      "DBMemoObservacaoRecebimento", "DBMemoObservacao", "DBMemoObservacaoTransporte"};
  for (const char* nome : controles) {
    auto* c = dynamic_cast<korva::ui::DataControl*>(janela->findChild<QWidget*>(QString::fromLatin1(nome)));
    ASSERT_NE(c, nullptr) << nome;
    EXPECT_EQ(c->DataSource(), lista->DS_MainTable) << nome;
    EXPECT_NE(c->Field(), nullptr) << nome << " -> " << c->DataField().toStdString();
  }
  // A few values as the row holds them.
  EXPECT_EQ(controle<korva::ui::DbText>("DBTextNumero")->Caption(), QStringLiteral("105"));
  EXPECT_EQ(controle<korva::ui::DbText>("DBText4")->Caption(), QStringLiteral("Luiz Fernando Costa"));
  EXPECT_EQ(controle<korva::ui::DbText>("DBTextPropriedade")->Caption(), QStringLiteral("Fazenda Pantanal"));
  EXPECT_EQ(controle<korva::ui::DbText>("DBTextDestinoAbate")->Caption(), QStringLiteral("União Europeia"));
  EXPECT_EQ(controle<korva::ui::DbText>("DBTextTransportadora")->Caption(), QStringLiteral("Rodo Gado Pantanal"));
}

// The radios write the codes the order row keeps, and the memos of "Observação" write their
// own field: a save of the row stores them.
TEST_F(OrdemCompraDetalheCabecalhoTest, RadiosAndMemosWriteTheirFieldsAndTheRowSavesThem) {
  // 106's rancher keeps others' cattle (slaughter by third parties); its farm's block is lifted
  // so the row saves.
  sql("DELETE FROM KORVA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE WHERE ID_PROPRIEDADE_RURAL = 7");
  janelaSobre(106);
  const struct {
    const char* radio;
    int item;
    const char* campo;
    const char* coluna;
    QVariant valor;
  } casos[] = {
      {"cxDBRadioGroup1", 1, "TIPO_ABATE", "TIPO_ABATE", QStringLiteral("T")},
      {"cxDBRadioGroup1", 0, "TIPO_ABATE", "TIPO_ABATE", QStringLiteral("P")},
      {"cxDBRadioGroupNegociacao", 1, "Peso Morto", "PESO_MORTO", 0},
      {"cxDBRadioGroupNegociacao", 0, "Peso Morto", "PESO_MORTO", 1},
      {"AdrockDBRadioGroup1", 1, "Tipo Frete", "TIPO_FRETE", QStringLiteral("P")},
      {"AdrockDBRadioGroup1", 0, "Tipo Frete", "TIPO_FRETE", QStringLiteral("C")},
  };
  auto* linha = lista->MainTable;
  for (const auto& c : casos) {
    controle<korva::ui::DbRadioGroup>(c.radio)->SetItemIndex(c.item);
    EXPECT_EQ(linha->FieldByName(QString::fromUtf8(c.campo)).AsString(), c.valor.toString()) << c.radio << c.item;
    linha->Post();
    linha->ApplyUpdates();
    linha->CommitUpdates();
    EXPECT_EQ(banco(QStringLiteral("SELECT %1 FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 106")
                        .arg(QLatin1String(c.coluna)))
                  .toString(),
              c.valor.toString())
        << c.radio << c.item;
  }

  linha->Edit();
  linha->FieldByName(QStringLiteral("OBSERVACAO_TRANSPORTE")).SetAsString(QStringLiteral("Carregar às 5h"));
  EXPECT_EQ(controle<korva::ui::DbMemo>("DBMemoObservacaoTransporte")->Text(), QStringLiteral("Carregar às 5h"));
  EXPECT_TRUE(controle<korva::ui::DbMemo>("DBMemoObservacao")->Text().isEmpty());
  EXPECT_EQ(controle<korva::ui::DbRadioGroup>("AdrockDBRadioGroup1")->Items(),
            (QStringList{QStringLiteral("Comprador"), QStringLiteral("Produtor")}));
  EXPECT_EQ(controle<korva::ui::DbRadioGroup>("cxDBRadioGroupNegociacao")->Items(),
            (QStringList{QStringLiteral("Peso de Carcaça (Morto)"), QStringLiteral("Peso Vivo")}));
}

// As created: the notices that depend on the order stay hidden.
TEST_F(OrdemCompraDetalheCabecalhoTest, NoticesHiddenAndPendingActionsDisabledAtCreation) {
  janelaSobre(100);
  EXPECT_FALSE(janela->bVisualizarCartaoAssinatura->isVisibleTo(janela));
  EXPECT_EQ(janela->bVisualizarCartaoAssinatura->parentWidget(), janela->ToolBar1);
  EXPECT_EQ(janela->bVisualizarCartaoAssinatura->text(), QStringLiteral("&Cartão Assinatura"));
  EXPECT_FALSE(janela->pnlCartaoAssinatura->isVisibleTo(janela));
  EXPECT_FALSE(janela->pnlOrdemRecebimento->isVisibleTo(janela));
  for (QWidget* w : {static_cast<QWidget*>(janela->Panel25), static_cast<QWidget*>(janela->Panel4),
                     static_cast<QWidget*>(janela->Panel5), static_cast<QWidget*>(janela->Panel64)})
    EXPECT_EQ(w->parentWidget(), janela->PanelCabecalho) << w->objectName().toStdString();
  EXPECT_TRUE(janela->PanelCabecalho->isAncestorOf(janela->PNL_ResponsavelAbate));
  // The receiving-order link stands above the receptions, in the page's own layout.
  ASSERT_NE(janela->TabSheet9->layout(), nullptr);
  EXPECT_EQ(janela->TabSheet9->layout()->indexOf(janela->pnlOrdemRecebimento), 0);
  EXPECT_TRUE(janela->TabGeral->isAncestorOf(janela->ckbNegociacaoMercadoFuturo));
  EXPECT_TRUE(janela->tabTransporte->isAncestorOf(janela->AdrockDBRadioGroup1));
  EXPECT_TRUE(janela->tabApiIntegracao->isAncestorOf(janela->edtIdOrdemCompraIntegracao));
  EXPECT_TRUE(janela->tabMonitoramento->isAncestorOf(janela->grdMonitoramento));
  EXPECT_EQ(janela->DBCheckBox2->text(), QStringLiteral("Pesar no Balanção"));
  EXPECT_EQ(janela->bNovaSolicitacao->toolTip(), QStringLiteral("Inserir Solicitação de Monitoramento"));
  EXPECT_EQ(janela->btnAtualizaSolicitacao->toolTip(), QStringLiteral("Consultar Solicitação de Monitoramento"));

  // The monitoring requests and the card viewer have their action: nothing keeps them disabled.
  const char* const monitoramento[] = {"btnIntegracaoNicePlanet", "btnSolicitacaoReceb", "bNovaSolicitacao",
                                       "btnAtualizaSolicitacao", "bVisualizarCartaoAssinatura"};
  for (const char* nome : monitoramento) {
    QWidget* w = janela->findChild<QWidget*>(QString::fromLatin1(nome));
    ASSERT_NE(w, nullptr) << nome;
    EXPECT_FALSE(framework::AguardandoAcao(w)) << nome;
  }
}

// Sales contracts of an order: descriptions of situation and type, the currency's mask (its
// default without a currency), client and representative; links are added and removed through
// the update statements.
TEST_F(OrdemCompraDetalheCabecalhoTest, SalesContractLinksReadAndWrite) {
  janelaSobre(102);
  auto* q = janela->Q_ContratoVenda;
  q->Close();
  q->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsInteger(102);
  q->Open();
  ASSERT_EQ(q->RecordCount(), 2);  // contracts 2 and 3, ordered by contract
  EXPECT_EQ(q->FieldByName(QStringLiteral("ID_CONTRATO")).AsInteger(), 2);
  EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO_SITUACAO")).AsString(), QStringLiteral("Ag. Liberação"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO_TIPO")).AsString(), QStringLiteral("Exportação"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("MASCARA_MOEDA")).AsString(), QStringLiteral("US$ ,0.00"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("CLIENTE")).AsString(), QStringLiteral("Agropecuária Boa Vista S/A"));
  EXPECT_TRUE(q->FieldByName(QStringLiteral("REPRESENTANTE")).IsNull());
  q->Next();
  EXPECT_EQ(q->FieldByName(QStringLiteral("ID_CONTRATO")).AsInteger(), 3);
  EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO_SITUACAO")).AsString(), QStringLiteral("Concluído"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("MASCARA_MOEDA")).AsString(), QStringLiteral(",0.00"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("REPRESENTANTE")).AsString(), QStringLiteral("Carlos Assessor Pecuário"));

  const QString links = QStringLiteral(
      "SELECT LISTAGG(ID_CONTRATO, ',') WITHIN GROUP (ORDER BY ID_CONTRATO) FROM KORVA_PEC.ORDEM_COMPRA_GADO_CONTRATO "
      "WHERE ID_ORDEM_COMPRA_GADO = 102");
  q->Append();
  q->FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO_CONTRATO")).SetAsInteger(5000);
  q->FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsInteger(102);
  q->FieldByName(QStringLiteral("ID_CONTRATO")).SetAsInteger(1);
  q->Post();
  q->First();
  q->Delete();  // contract 2
  q->ApplyUpdates();
  q->CommitUpdates();
  EXPECT_EQ(banco(links).toString(), QStringLiteral("1,3"));
}

// The farm's route by the order's farm.
TEST_F(OrdemCompraDetalheCabecalhoTest, FarmRouteOfTheOrdersFarm) {
  janelaSobre(103);
  auto* q = janela->Q_PropriedadeRural;
  q->ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL"))
      .SetValue(lista->MainTable->FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).AsVariant());
  q->Open();
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_TRUE(q->FieldByName(QStringLiteral("ROTEIRO")).AsString().endsWith(QStringLiteral("Sítio Boa Esperança.")));
  EXPECT_TRUE(janela->cxDBRoteiro->Text().endsWith(QStringLiteral("Sítio Boa Esperança.")));
}

// The order's requests together with the farm's requests made without an order (only the
// farms in the session list 25), newest first, each flagged by the farm it concerns; the
// verdicts of one monitoring number; the update object writes the request back.
TEST_F(OrdemCompraDetalheCabecalhoTest, MonitoringRequestsOfTheOrderAndItsFarms) {
  janelaSobre(113);  // farm 6; farm 1 has a request without an order (50000), farm 2 too (50001)
  sql(QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = 25"));
  sql(QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (25, 6)"));
  sql(QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (25, 1)"));
  sql(QStringLiteral(
      "INSERT INTO KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO (ID_ORDEM_COMPRA_MONITORAMENTO, ID_ORDEM_COMPRA_GADO, "
      "ID_PROPRIEDADE_RURAL, ID_SOLICITACAO, DATA_SOLICITACAO, SITUACAO_SOLICITACAO) "
      "VALUES (2000, 113, 1, 'SOL-X', SYSDATE, 1)"));
  auto* q = janela->Q_OrdemCompraMonitoramento;
  q->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsInteger(113);
  q->ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetAsInteger(6);
  q->ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL_RECEB")).SetAsInteger(1);
  q->Open();
  QStringList linhas;
  for (q->First(); !q->Eof(); q->Next())
    linhas << QStringLiteral("%1 %2 %3 %4")
                  .arg(q->FieldByName(QStringLiteral("ID_ORDEM_COMPRA_MONITORAMENTO")).AsInteger())
                  .arg(q->FieldByName(QStringLiteral("DESCR_SITUACAO_SOLICITACAO")).AsString())
                  .arg(q->FieldByName(QStringLiteral("PROPRIEDADE_PRINCIPAL")).AsInteger())
                  .arg(q->FieldByName(QStringLiteral("PROPRIEDADE_RECEBIMENTO")).AsInteger());
  EXPECT_EQ(linhas, (QStringList{QStringLiteral("2000 Em Análise 0 1"), QStringLiteral("113 Em Aberto 1 0"),
                                 QStringLiteral("50000 Respondida 0 1")}));
  q->Locate(QStringLiteral("ID_ORDEM_COMPRA_MONITORAMENTO"), 113);
  EXPECT_EQ(q->FieldByName(QStringLiteral("PROPRIEDADE_RURAL")).AsString(), QStringLiteral("Fazenda Pantanal"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("PECUARISTA")).AsString(), QStringLiteral("Luiz Fernando Costa"));

  // Answered: the verdict's columns go back to the row.
  q->Edit();
  q->FieldByName(QStringLiteral("SITUACAO_SOLICITACAO")).SetAsInteger(2);
  q->FieldByName(QStringLiteral("ID_MONITORAMENTO")).SetAsInteger(777);
  q->FieldByName(QStringLiteral("SITUACAO_MONITORAMENTO")).SetAsInteger(2);
  q->FieldByName(QStringLiteral("LINK_PDF_RESULTADO")).SetAsString(QStringLiteral("laudo.pdf"));
  q->Post();
  q->ApplyUpdates();
  q->CommitUpdates();
  EXPECT_EQ(banco(QStringLiteral("SELECT SITUACAO_SOLICITACAO || '/' || ID_MONITORAMENTO || '/' || "
                                 "SITUACAO_MONITORAMENTO || '/' || LINK_PDF_RESULTADO || '/' || ID_SOLICITACAO "
                                 "FROM KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO WHERE ID_ORDEM_COMPRA_MONITORAMENTO = 113"))
                .toString(),
            QStringLiteral("2/777/2/laudo.pdf/SOL-70113"));

  auto* v = janela->Q_Monitoramento;
  v->Close();
  v->ParamByName(QStringLiteral("ID_MONITORAMENTO")).SetAsInteger(777);
  v->Open();
  ASSERT_EQ(v->RecordCount(), 1);
  EXPECT_EQ(v->FieldByName(QStringLiteral("DESCR_SITUACAO_MONITORAMENTO")).AsString(), QStringLiteral("Alerta"));
}

// The rancher's newest card decides: attached, expired, or none.
TEST_F(OrdemCompraDetalheCabecalhoTest, NewestSignatureCardOfTheRancher) {
  janelaSobre(100);
  auto* q = janela->Q_PecuaristaCartaoAssinatura;
  const struct {
    int entidade;
    const char* nome;  // nullptr: no card
    bool vigencia;
  } casos[] = {{10, "cartao_assinatura_510_2.pdf", false}, {11, "cartao_assinatura_511_3.pdf", true}, {13, nullptr, false}};
  for (const auto& c : casos) {
    q->Close();
    q->ParamByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(c.entidade);
    q->Open();
    if (!c.nome) {
      EXPECT_TRUE(q->IsEmpty()) << c.entidade;
      continue;
    }
    ASSERT_EQ(q->RecordCount(), 1) << c.entidade;
    EXPECT_EQ(q->FieldByName(QStringLiteral("CARTAO_ASSINATURA_NOME")).AsString(), QLatin1String(c.nome));
    EXPECT_EQ(!q->FieldByName(QStringLiteral("DATA_VIGENCIA")).IsNull(), c.vigencia) << c.entidade;
  }
}

}  // namespace
