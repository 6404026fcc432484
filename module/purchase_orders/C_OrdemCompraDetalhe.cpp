#include "module/purchase_orders/C_OrdemCompraDetalhe.h"

#include <QVBoxLayout>

using korva::ui::PageControl;
using korva::ui::Panel;
using korva::ui::SpeedButton;
using korva::ui::TabSheet;

TCF_OrdemCompraDetalhe::TCF_OrdemCompraDetalhe(QWidget* owner) : TF_DetailGrid5(owner) {
  SetName(QStringLiteral("F_OrdemCompraDetalhe"));
  SetCaption(QStringLiteral("Detalhe das Ordens de Compra de Gado"));
  resize(1280, 860);

  // Everything below the base's toolbar: situation toolbar, header, pages.
  auto* corpo = new QWidget(this);
  corpo->setObjectName(QStringLiteral("Panel_Corpo"));
  corpo_ = new QVBoxLayout(corpo);
  corpo_->setContentsMargins(4, 0, 4, 4);
  corpo_->setSpacing(2);

  ToolBar2 = new korva::ui::ToolBar(corpo, QStringLiteral("ToolBar2"));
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
  framework::ArrangeToolBar({SpeedButton25, SpeedButton28, SpeedButton38, btnModificar});
  ToolBar2->setFixedHeight(32);
  corpo_->addWidget(ToolBar2);

  PanelCabecalho = new Panel(corpo, QStringLiteral("PanelCabecalho"));
  corpo_->addWidget(PanelCabecalho);

  PageControl2 = new PageControl(corpo, QStringLiteral("PageControl2"));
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
  negociacao->addWidget(PageControl1, 2);
  TabGeral = new TabSheet(PageControl1, QStringLiteral("TabGeral"), QStringLiteral("Geral"));
  TabPesoVivo = new TabSheet(PageControl1, QStringLiteral("TabPesoVivo"), QStringLiteral("Peso Vivo"));
  tbPropriedadeRecebimento =
      new TabSheet(PageControl1, QStringLiteral("tbPropriedadeRecebimento"), QStringLiteral("Propriedade Recebimento"));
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

  DescreveCabecalho();
  DescreveItens();
  DescreveAdiantamentos();
  DescreveLotes();
}

TCF_OrdemCompraDetalhe::~TCF_OrdemCompraDetalhe() {
  while (!owned_.empty()) owned_.pop_back();
}

void TCF_OrdemCompraDetalhe::resizeEvent(QResizeEvent* e) {
  TF_DetailGrid5::resizeEvent(e);
  if (auto* corpo = findChild<QWidget*>(QStringLiteral("Panel_Corpo"), Qt::FindDirectChildrenOnly)) {
    const int topo = Panel_ToolBar->geometry().bottom() + 1;
    corpo->setGeometry(0, topo, width(), height() - topo);
  }
}
