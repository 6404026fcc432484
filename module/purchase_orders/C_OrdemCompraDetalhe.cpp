/*
 * Builds the frame of the cattle purchase-order window: a body panel under the base's toolbar,
 * holding the situation buttons, the header panel and the nested page controls. The constructor
 * creates the empty pages first and then calls the Descreve routines that fill them. DescreveFrame
 * only prepares SQL text; whoever uses a query must bind its parameters and open or execute it.
 * Widgets belong to their Qt parents, while the queries belong to the list behind Possui, which
 * the destructor empties.
 */
#include "module/purchase_orders/C_OrdemCompraDetalhe.h"

#include <QVBoxLayout>


using korva::ui::PageControl;
using korva::ui::Panel;
using korva::ui::SpeedButton;
using korva::ui::TabSheet;

// The steps depend on each other: the body must exist before its toolbar and pages, and the pages
// before the Descreve routines. DescreveFrame comes first among those, so its queries are the
// first registered and the last released.
TCF_OrdemCompraDetalhe::TCF_OrdemCompraDetalhe(QWidget* owner) : TF_DetailGrid5(owner) {
  SetName(QStringLiteral("F_OrdemCompraDetalhe"));
  SetCaption(QStringLiteral("Detalhe das Ordens de Compra de Gado"));
  resize(1280, 860);

  // Everything below the base's toolbar: situation toolbar, header, pages.
  auto* corpo = new QWidget(this);
  // resizeEvent finds the body by this name, so both literals must change together.
  corpo->setObjectName(QStringLiteral("Panel_Corpo"));
  corpo_ = new QVBoxLayout(corpo);
  corpo_->setContentsMargins(4, 0, 4, 4);
  corpo_->setSpacing(2);

  ToolBar2 = new korva::ui::ToolBar(corpo, QStringLiteral("ToolBar2"));
  // Each situation button starts disabled, and nothing in this constructor enables it. The lambda
  // reads ToolBar2 through this, so the toolbar must be created before the first call.
  auto situacao = [this](const char* nome, const QString& texto) {
    auto* b = new SpeedButton(ToolBar2, QString::fromLatin1(nome), texto);
    b->setEnabled(false);
    ToolBar2->AddControl(b);
    return b;
  };
  SpeedButton25 = situacao("SpeedButton25", QStringLiteral("&Fechar"));
  SpeedButton28 = situacao("SpeedButton28", QStringLiteral("&Cancelar"));
  SpeedButton38 = situacao("SpeedButton38", QStringLiteral("A&provar"));
  btnModificar = situacao("btnModificar", QStringLiteral("&Modificar"));
  SpeedButton39 = situacao("SpeedButton39", QStringLiteral("&Calcular"));
  SpeedButton39->setVisible(false);
  // SpeedButton39 is hidden and stays out of this list, so it is not arranged with the visible
  // buttons.
  framework::ArrangeToolBar({SpeedButton25, SpeedButton28, SpeedButton38, btnModificar});
  ToolBar2->setFixedHeight(32);
  corpo_->addWidget(ToolBar2);

  PanelCabecalho = new Panel(corpo, QStringLiteral("PanelCabecalho"));
  corpo_->addWidget(PanelCabecalho);

  PageControl2 = new PageControl(corpo, QStringLiteral("PageControl2"));
  // Stretch 1 gives the pages all spare height; the toolbar and header have stretch 0 and do not
  // compete for it.
  corpo_->addWidget(PageControl2, 1);
  TabSheet2 = new TabSheet(PageControl2, QStringLiteral("TabSheet2"), QStringLiteral("Negociação"));
  TabSheet5 = new TabSheet(PageControl2, QStringLiteral("TabSheet5"), QStringLiteral("Adiantamentos"));
  TabSheet9 = new TabSheet(PageControl2, QStringLiteral("TabSheet9"), QStringLiteral("Recebimento"));
  TabSheet12 = new TabSheet(PageControl2, QStringLiteral("TabSheet12"), QStringLiteral("Lotes Abate"));
  tabContaBancaria = new TabSheet(PageControl2, QStringLiteral("tabContaBancaria"), QStringLiteral("Contas Bancárias"));
  tabApiIntegracao = new TabSheet(PageControl2, QStringLiteral("tabApiIntegracao"), QStringLiteral("API Integração"));
  TabSheet3 = new TabSheet(PageControl2, QStringLiteral("TabSheet3"), QStringLiteral("Observação"));
  tabMonitoramento = new TabSheet(PageControl2, QStringLiteral("tabMonitoramento"), QStringLiteral("Monitoramento"));
  TbS_GuiaRecolhimentoICMS =
      new TabSheet(PageControl2, QStringLiteral("TbS_GuiaRecolhimentoICMS"), QStringLiteral("Guia Recolhimento ICMS"));

  // "Negociação": the upper page control over the lower one.
  auto* negociacao = new QVBoxLayout(TabSheet2);
  negociacao->setContentsMargins(2, 2, 2, 2);
  PageControl1 = new PageControl(TabSheet2, QStringLiteral("PageControl1"));
  // Stretch 2 here against 3 for pageControlItens: of 500 free pixels about 200 go to the upper
  // half and 300 to the lower, as far as minimum sizes allow.
  negociacao->addWidget(PageControl1, 2);
  TabGeral = new TabSheet(PageControl1, QStringLiteral("TabGeral"), QStringLiteral("Geral"));
  TabPesoVivo = new TabSheet(PageControl1, QStringLiteral("TabPesoVivo"), QStringLiteral("Peso Vivo"));
  tbPropriedadeRecebimento =
      new TabSheet(PageControl1, QStringLiteral("tbPropriedadeRecebimento"), QStringLiteral("Propriedade Recebimento"));
  // Shares its caption with TabPesoVivo, so code must tell the two pages apart by member or object
  // name, not by title.
  TabPesoVivoLote = new TabSheet(PageControl1, QStringLiteral("TabPesoVivoLote"), QStringLiteral("Peso Vivo"));
  pageControlItens = new PageControl(TabSheet2, QStringLiteral("pageControlItens"));
  negociacao->addWidget(pageControlItens, 3);
  TabSheetPrecosNegociados =
      new TabSheet(pageControlItens, QStringLiteral("TabSheetPrecosNegociados"), QStringLiteral("Preços Negociados"));
  tabItens = new TabSheet(pageControlItens, QStringLiteral("tabItens"), QStringLiteral("&Itens"));
  tabFormaPagamento = new TabSheet(pageControlItens, QStringLiteral("tabFormaPagamento"), QStringLiteral("Forma de Pagamento"));
  tabTransporte = new TabSheet(pageControlItens, QStringLiteral("tabTransporte"), QStringLiteral("Transporte"));
  tabTabelaDesconto =
      new TabSheet(pageControlItens, QStringLiteral("tabTabelaDesconto"), QStringLiteral("&Tabela de Descontos"));

  // "Lotes Abate": contract prices and the settlement page.
  auto* lotes = new QVBoxLayout(TabSheet12);
  lotes->setContentsMargins(2, 2, 2, 2);
  pgContratos = new PageControl(TabSheet12, QStringLiteral("pgContratos"));
  lotes->addWidget(pgContratos);
  TabSheet1 = new TabSheet(pgContratos, QStringLiteral("TabSheet1"), QStringLiteral("Preço Contratual"));
  TabSheet4 = new TabSheet(pgContratos, QStringLiteral("TabSheet4"), QStringLiteral("Acerto"));

  DescreveFrame();
  DescreveCabecalho();
  DescreveItens();
  DescreveAdiantamentos();
  DescreveLotes();
}

// Popping from the back fixes the release order, which std::vector's own destructor does not
// guarantee. Each shared_ptr<void> still remembers the concrete type it was made with, so the
// right destructor runs.
TCF_OrdemCompraDetalhe::~TCF_OrdemCompraDetalhe() {
  while (!owned_.empty()) owned_.pop_back();
}

void TCF_OrdemCompraDetalhe::resizeEvent(QResizeEvent* e) {
  TF_DetailGrid5::resizeEvent(e);
  // The body is in no layout of the window, so it is placed by hand here. The lookup gives null if
  // a resize arrives before the body exists, and the event then ends with the base's handling.
  if (auto* corpo = findChild<QWidget*>(QStringLiteral("Panel_Corpo"), Qt::FindDirectChildrenOnly)) {
    // Qt's bottom() is top + height - 1, hence the + 1. A toolbar at 0 with height 40 has bottom
    // 39, so the body starts at 40 and gets 820 of 860 pixels.
    const int topo = Panel_ToolBar->geometry().bottom() + 1;
    corpo->setGeometry(0, topo, width(), height() - topo);
  }
}

// The window's own datasets (the pages' datasets belong to their areas).
void TCF_OrdemCompraDetalhe::DescreveFrame() {
  using korva::db::Query;
  const QString base = QStringLiteral("Data_Base");
  // Creates a query on the given database, owned by the window, and sets its text without running
  // it.
  auto consulta = [this, &base](const QString& sql) {
    Query* q = Possui<Query>(base);
    q->SQL().SetText(sql);
    return q;
  };

  Visualizar1 = PopupMenu1->AddItem(QStringLiteral("Visualizar1"), QStringLiteral("Visualizar Tudo"));
  Visualizar1->setVisible(false);

  Q_Parametros = consulta(QStringLiteral(
      "SELECT P.* FROM KORVA_PEC.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"));
  Q_Funcionario = consulta(QStringLiteral(
      "SELECT F.CODIGO_FUNCIONARIO, F.NOME, F.PERMITE_ALTERAR_PRECOS_LOTE, F.CANCELAR_ORDEM_COMPRA_GADO,\n"
      "       F.ALTERA_TAB_DESCONTO_GADO, F.PERMISSAO_ORDEM_COMPRA_GADO\n"
      "  FROM KORVA_RH.FUNCIONARIO F\n"
      " WHERE F.USERNAME = :USERNAME"));
  // Selecting from DUAL yields one row even when a type code is missing; that column is then null.
  // The quoted aliases keep their mixed case in the result.
  Q_Tipo_Entidade = consulta(QStringLiteral(
      "SELECT (SELECT T.ID_TIPO_ENTIDADE FROM KORVA_VEN.TIPO_ENTIDADE T\n"
      "         WHERE T.CODIGO_TIPO_ENTIDADE = :CODIGO_TIPO_ASSESSOR) \"Assessor\",\n"
      "       (SELECT T.ID_TIPO_ENTIDADE FROM KORVA_VEN.TIPO_ENTIDADE T\n"
      "         WHERE T.CODIGO_TIPO_ENTIDADE = :CODIGO_TIPO_POPRIETARIO) \"Proprietario\"\n"
      "  FROM DUAL"));
  Q_Entidade = consulta(QStringLiteral(
      "SELECT E.ID_ENTIDADE, E.CODIGO_ENTIDADE, E.NOME FROM KORVA_VEN.ENTIDADE E\n"
      " WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE"));
  // A null CANCELADO counts as not cancelled, whereas a null ENCERRADO does not count as closed.
  Q_Consulta_Acerto = consulta(QStringLiteral(
      "SELECT A.ID_ACERTO FROM KORVA_PEC.ACERTO A\n"
      "  JOIN KORVA_PEC.ACERTO_LOTE AL ON AL.ID_ACERTO = A.ID_ACERTO\n"
      " WHERE AL.ID_LOTE_ABATE = :ID_LOTE_ABATE\n"
      "   AND A.ENCERRADO = 1\n"
      "   AND NVL(A.CANCELADO, 0) = 0"));
  // A price row's net weight from its weighing: less its discounted kilos and its discount, at
  // its yield. The close compares with it at the weight's scale and the update it offers writes
  // it, so an updated lot is not flagged again whatever its yield.
#define PESO_LIQUIDO_DA_PESAGEM(p)                                                                    \
  "ROUND((NVL(" p "PESO, 0) - NVL(" p "DESCONTO_PESO, 0) - NVL(" p "PESO, 0) * NVL(" p "DESCONTO, 0) / 100)" \
  " * NVL(" p "PERCENTUAL_APROVEITAMENTO, 100) / 100, 4)"
  // Worked example: weight 1000, 20 kilos off, discount 5 and yield 50 give (1000 - 20 - 50) * 50
  // / 100 = 465. The percentage applies to the full weight, and a null yield counts as 100. A null
  // net weight compares as 0, so a weighed row without one is listed; DISTINCT returns a lot once
  // however many rows differ.
  Q_PesoDivergente = consulta(QStringLiteral(
      "SELECT DISTINCT LA.ID_LOTE_ABATE\n"
      "  FROM KORVA_PEC.LOTE_ABATE_PRECO LP\n"
      "  JOIN KORVA_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = LP.ID_LOTE_ABATE\n"
      "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO\n"
      "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO TG ON TG.ID_TIPIFICACAO_GADO = LP.ID_TIPIFICACAO_GADO\n"
      " WHERE OC.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      "   AND ROUND(NVL(LP.PESO_LIQUIDO, 0), 4) <> " PESO_LIQUIDO_DA_PESAGEM("LP.") "\n"
      " ORDER BY LA.ID_LOTE_ABATE"));
  // Rewrites every price row of the lot, not just the differing ones, and also replaces any
  // settlement quantity already entered with QUANTIDADE.
  Q_Atualiza_Pesos = consulta(QStringLiteral(
      "UPDATE KORVA_PEC.LOTE_ABATE_PRECO\n"
      "   SET PESO_LIQUIDO = " PESO_LIQUIDO_DA_PESAGEM("") ",\n"
      "       QUANTIDADE_ACERTO = QUANTIDADE\n"
      " WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE"));
#undef PESO_LIQUIDO_DA_PESAGEM
  // Counts complete rows, so a result above zero does not mean that all are complete: two complete
  // rows out of three give 2. A discount of 0 is complete; only null is not.
  Q_LotePrecoCompleto = consulta(QStringLiteral(
      "SELECT COUNT(*) QUANTIDADE\n"
      "  FROM KORVA_PEC.LOTE_ABATE_PRECO LP\n"
      "  JOIN KORVA_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = LP.ID_LOTE_ABATE\n"
      " WHERE LA.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      "   AND LP.VALOR_UNITARIO IS NOT NULL\n"
      "   AND LP.ID_ESPECIE_GADO_NOTA IS NOT NULL\n"
      "   AND LP.ESPECIE_PAUTA IS NOT NULL\n"
      "   AND LP.DESCONTO IS NOT NULL\n"
      "   AND LP.PESO_LIQUIDO IS NOT NULL"));
  // Groups by ENCERRADO, not by settlement: two closed ones with notes 10 and 12 plus an open one
  // without a note give (1, 12) and (0, null). Oracle sorts nulls last in ascending order, so a
  // group with a note comes first.
  Q_AcertoNota = consulta(QStringLiteral(
      "SELECT A.ENCERRADO, MAX(N.SEQUENCIAL_NOTA_ENTRADA) SEQUENCIAL_NOTA_ENTRADA\n"
      "  FROM KORVA_PEC.ACERTO A\n"
      "  LEFT JOIN KORVA_PEC.ACERTO_NOTA_FISCAL N ON N.ID_ACERTO = A.ID_ACERTO\n"
      " WHERE A.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      " GROUP BY A.ENCERRADO\n"
      " ORDER BY 2"));
}
