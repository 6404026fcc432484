/*
 * Builds the window of a payable title, from toolbar and header grid to the tab pages, and owns
 * the queries and data sources behind them. Controls of the title row are registered through
 * DoTitulo with only a field name and stay unbound until LigaTitulo hands them a data source. The
 * constructor creates the page sheets, then the datasets, then the contents of the pages. The
 * destructor takes this apart in a fixed order, because the title's source belongs to another
 * window while the other sources are owned here.
 */
#include "module/payables/C_Titulo_Pagar_Detalhe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "module/framework/AcaoPendente.h"
#include "module/framework/C_Global_Form5.h"
#include "module/framework/CriaConsulta.h"
#include "module/payables/C_Titulo_Pagar_Detalhe_Partes.h"

using korva::ui::DbEdit;
using korva::ui::DbRadioGroup;
using korva::ui::Label;
using korva::ui::PageControl;
using korva::ui::Panel;
using korva::ui::SpeedButton;
using korva::ui::TabSheet;
using namespace titulo_detalhe;

TCF_Titulo_Pagar_Detalhe::TCF_Titulo_Pagar_Detalhe(QWidget* owner) : TF_DetailGrid2(owner) {
  SetName(QStringLiteral("F_Titulo_Pagar_Detalhe"));
  SetCaption(QStringLiteral("Título Pagar Detalhe"));

  // Toolbar: the base's buttons, a divider and the installment generator.
  ToolButton1 = new SpeedButton(ToolBar1, QStringLiteral("ToolButton1"));
  // A narrow disabled button serves as the divider, so it takes no clicks.
  ToolButton1->setFixedWidth(8);
  ToolButton1->setEnabled(false);
  ToolBar1->AddControl(ToolButton1);
  b_parcela = framework::BotaoBarra(ToolBar1, QStringLiteral("b_parcela"), QStringLiteral("G&erar Parcelas"),
                                    QStringLiteral("Gera as parcelas do Título"));
  framework::ArrangeToolBar({B_Novo, B_Grava, B_Sair, ToolButton1, b_parcela});

  // The body is in no layout of the window; resizeEvent gives it its place and size.
  corpo_ = new QWidget(this);
  corpo_->setObjectName(QStringLiteral("Panel_Corpo"));
  auto* corpo = new QVBoxLayout(corpo_);
  corpo->setContentsMargins(4, 0, 4, 4);
  corpo->setSpacing(2);

  // Header: key, origin group and the title's parties.
  Panel1 = new Panel(corpo_, QStringLiteral("Panel1"));
  corpo->addWidget(Panel1);
  // Columns 0 to 3 hold the key, the origin group and the number; columns 4 to 9 hold label, code,
  // search button and description. A new control has to fit this map or it will overlap another.
  auto* h = new QGridLayout(Panel1);
  h->setContentsMargins(4, 4, 4, 4);
  h->setHorizontalSpacing(4);
  h->setVerticalSpacing(2);

  Label1 = rotulo(Panel1, "Label1", QStringLiteral("Chave"));
  DBEdit5 = DoTitulo(edita(Panel1, "DBEdit5", 80), QStringLiteral("SEQUENCIAL_TITULO_PAGAR"));
  // The key is for display only, so it can't be edited and the Tab key passes over it.
  DBEdit5->SetReadOnly(true);
  DBEdit5->SetTabStop(false);
  h->addWidget(Label1, 0, 0);
  h->addWidget(DBEdit5, 0, 1);

  RG_Origem = DoTitulo(new DbRadioGroup(Panel1, QStringLiteral("RG_Origem"), QStringLiteral("Origem")),
                       QStringLiteral("ORIGEM"));
  RG_Origem->SetColumns(4);
  // Covers rows 1 to 3 and columns 0 to 3, which leaves row 0 to the key and Label32 and row 4 to
  // the title number.
  h->addWidget(RG_Origem, 1, 0, 3, 4);
  Label32 = rotulo(Panel1, "Label32", QStringLiteral("Notas de Entrada"));
  h->addWidget(Label32, 0, 2, 1, 2);

  // Lays out one coded party on a row of the right half. The control parameters refer to the
  // class's members, so the call itself fills them in; a null b or d leaves out the button or the
  // description. With linha 0, Label2 goes to column 4, DBEdit20 to column 5, b_Empresa to column
  // 6 and DBText2 across columns 7 to 9. Code and description are two fields of the same title
  // row.
  auto codigo = [&](int linha, Label*& l, const char* nomeRotulo, const QString& texto, DbEdit*& e,
                    const char* nomeEdit, const QString& campo, SpeedButton** b, const char* nomeBotao,
                    korva::ui::DbText** d, const char* nomeTexto, const QString& campoTexto) {
    l = rotulo(Panel1, nomeRotulo, texto);
    e = DoTitulo(edita(Panel1, nomeEdit, 70), campo);
    h->addWidget(l, linha, 4);
    h->addWidget(e, linha, 5);
    if (b) {
      *b = busca(Panel1, nomeBotao);
      h->addWidget(*b, linha, 6);
    }
    if (d) {
      *d = DoTitulo(texto_(Panel1, nomeTexto), campoTexto);
      h->addWidget(*d, linha, 7, 1, 3);
    }
  };
  codigo(0, Label2, "Label2", QStringLiteral("Empresa"), DBEdit20, "DBEdit20", QStringLiteral("CODIGO_EMPRESA"),
         &b_Empresa, "b_Empresa", &DBText2, "DBText2", QStringLiteral("RAZAO_SOCIAL_EMPRESA"));
  codigo(1, Label3, "Label3", QStringLiteral("Local de Cobrança"), DBEdit13, "DBEdit13",
         QStringLiteral("CODIGO_EMPRESA_LOCAL"), &B_Local, "B_Local", &DBText3, "DBText3",
         QStringLiteral("RAZAO_SOCIAL_LOCAL"));
  codigo(2, Label4, "Label4", QStringLiteral("Espécie"), DBEdit15, "DBEdit15", QStringLiteral("CODIGO_ESPECIE"),
         &B_Especie, "B_Especie", &DBText4, "DBText4", QStringLiteral("DESCRICAO_ESPECIE_TITULO"));
  codigo(3, Label7, "Label7", QStringLiteral("Fornecedor"), DBEdit2, "DBEdit2", QStringLiteral("CODIGO_FORNECEDOR"),
         &b_Fornecedor, "b_Fornecedor", &DBText5, "DBText5", QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"));

  Label5 = rotulo(Panel1, "Label5", QStringLiteral("Número"));
  DBEdit1 = DoTitulo(edita(Panel1, "DBEdit1", 120), QStringLiteral("NUMERO_TITULO"));
  h->addWidget(Label5, 4, 0);
  h->addWidget(DBEdit1, 4, 1, 1, 2);
  Label8 = rotulo(Panel1, "Label8", QStringLiteral("CNPJ"));
  DBText6 = DoTitulo(texto_(Panel1, "DBText6"), QStringLiteral("CGC_FORNECEDOR"));
  h->addWidget(Label8, 4, 4);
  h->addWidget(DBText6, 4, 5, 1, 3);

  // Contract (origin "T") and enrolment document (origin "C") share the header's last line.
  Label40 = rotulo(Panel1, "Label40", QStringLiteral("Contrato"));
  DBEdit18 = DoTitulo(edita(Panel1, "DBEdit18", 70), QStringLiteral("ID_CONTRATO"));
  B_Contrato = busca(Panel1, "B_Contrato");
  h->addWidget(Label40, 5, 4);
  h->addWidget(DBEdit18, 5, 5);
  h->addWidget(B_Contrato, 5, 6);
  lblDocumento = rotulo(Panel1, "lblDocumento", QStringLiteral("Documento"));
  dbdtDocumento = DoTitulo(edita(Panel1, "dbdtDocumento", 70), QStringLiteral("DOCUMENTO"));
  b_Matricula = busca(Panel1, "b_Matricula");
  h->addWidget(lblDocumento, 5, 7);
  h->addWidget(dbdtDocumento, 5, 8);
  h->addWidget(b_Matricula, 5, 9);
  // Both groups start hidden, and Qt layouts give hidden widgets no room, so the line takes no
  // height until one is shown. The list type is spelled out because the pointers differ in type
  // and have only QWidget in common.
  for (QWidget* w : std::initializer_list<QWidget*>{Label40, DBEdit18, B_Contrato, lblDocumento, dbdtDocumento,
                                                    b_Matricula})
    w->setVisible(false);
  // Column 7, where the descriptions begin, takes the spare width, so the code fields keep theirs
  // when the window grows.
  h->setColumnStretch(7, 1);

  PageControl1 = new PageControl(corpo_, QStringLiteral("PageControl1"));
  // The stretch factor gives the pages the height that the header doesn't need.
  corpo->addWidget(PageControl1, 1);
  TabSheet1 = new TabSheet(PageControl1, QStringLiteral("TabSheet1"), QStringLiteral("Documento"));
  TabSheet2 = new TabSheet(PageControl1, QStringLiteral("TabSheet2"), QStringLiteral("Distribuição Financeira"));
  tbFavorecido = new TabSheet(PageControl1, QStringLiteral("tbFavorecido"), QStringLiteral("Favorecido"));
  TabSheet4 = new TabSheet(PageControl1, QStringLiteral("TabSheet4"), QStringLiteral("Modalidade Pagamento"));
  TabSheet3 = new TabSheet(PageControl1, QStringLiteral("TabSheet3"), QStringLiteral("Histórico Pagamento"));
  TabSheet5 = new TabSheet(PageControl1, QStringLiteral("TabSheet5"), QStringLiteral("Ocorrências"));
  tabAnexos = new TabSheet(PageControl1, QStringLiteral("tabAnexos"), QStringLiteral("Anexos"));
  TabSheet6 = new TabSheet(PageControl1, QStringLiteral("TabSheet6"), QStringLiteral("Nota Entrada"));
  TabSheet7 = new TabSheet(PageControl1, QStringLiteral("TabSheet7"), QStringLiteral("Histórico Cancelamento PagFor"));
  tbs_Conversao = new TabSheet(PageControl1, QStringLiteral("tbs_Conversao"), QStringLiteral("Conversão"));
  tabTitulosAdiantamento =
      new TabSheet(PageControl1, QStringLiteral("tabTitulosAdiantamento"), QStringLiteral("Títulos de Adiantamento"));
  tbHistoricoCancelamentoBaixa = new TabSheet(PageControl1, QStringLiteral("tbHistoricoCancelamentoBaixa"),
                                              QStringLiteral("Hist. Cancelamento Baixa"));
  tbsHistoricoAprovacao =
      new TabSheet(PageControl1, QStringLiteral("tbsHistoricoAprovacao"), QStringLiteral("Histórico Aprovação"));
  // Only the tabs are hidden: the sheets exist, so the routines below can fill them and a page can
  // be shown later without being built then.
  for (TabSheet* p : {TabSheet6, TabSheet7, tbs_Conversao, tabTitulosAdiantamento, tbsHistoricoAprovacao})
    PageControl1->SetTabVisible(p, false);

  // Has to run before the page routines. The Q_ and DS_ members have no initial value, so a page
  // that bound to one before it was set would use an indeterminate pointer.
  DescreveDados();
  DescrevePaginaDocumento();
  DescrevePaginaDistribuicao();
  DescrevePaginaFavorecido();
  DescrevePaginaModalidade();
  DescrevePaginaPagamentos();
  DescrevePaginaOcorrencias();
  DescrevePaginasHistorico();
  // Comes after the body is built, since resizeEvent uses corpo_, which has no value before that.
  resize(1008, 574);
}

TCF_Titulo_Pagar_Detalhe::~TCF_Titulo_Pagar_Detalhe() {
  // Unbound, a radio group shows no value and reports it; its handlers belong to the editor,
  // which is already gone by now.
  for (auto* g : findChildren<korva::ui::DbRadioGroup*>()) g->OnValueChange = nullptr;
  // The title's source is owned by the list window and can outlive this one. The controls are
  // still alive here, as Qt deletes child widgets later, in the base destructor, so they can be
  // detached from it now.
  for (korva::ui::DataControl* c : titulo_) c->SetDataSource(nullptr);
  fontes_.clear();  // the sources go before their datasets
  consultas_.clear();
}

// Adds an empty slot to the list and has CriaConsulta fill it. The window owns the query, so
// callers must not delete the pointer; it stays good as the list grows, because only the owning
// slots move.
korva::db::Query* TCF_Titulo_Pagar_Detalhe::Consulta(const char* nome, const QString& sql) {
  consultas_.emplace_back();
  return framework::CriaConsulta(consultas_.back(), nome, sql);
}

// Owned like the queries, and the returned pointer also survives growth of the list. The source
// refers to the query without owning it, hence the order of the two clears in the destructor.
korva::db::DataSource* TCF_Titulo_Pagar_Detalhe::Fonte(korva::db::Query* consulta) {
  fontes_.push_back(std::make_unique<korva::db::DataSource>(consulta));
  return fontes_.back().get();
}

// Reaches only the controls registered so far: one passed to DoTitulo afterwards stays unbound
// until the next call. A further call moves them all to the new source, and a null one unbinds
// them, at which RG_Origem reports an empty value to its handler.
void TCF_Titulo_Pagar_Detalhe::LigaTitulo(korva::db::DataSource* titulo) {
  fonteTitulo_ = titulo;
  for (korva::ui::DataControl* c : titulo_) c->SetDataSource(titulo);
}

void TCF_Titulo_Pagar_Detalhe::resizeEvent(QResizeEvent* e) {
  // The base goes first because the body is then placed below Panel_ToolBar, which the base
  // provides; the event's size is the window's new size.
  TF_DetailGrid2::resizeEvent(e);
  framework::PreencheAbaixoDaBarra(corpo_, Panel_ToolBar, e->size());
}
