/*
 * Builds the header of the purchase order window and the pages around it: general data, receiving
 * farm, transport, receiving order, integration, notes and monitoring. Most controls edit the
 * current row of the order list window directly, through the source that linhaDaLista returns, so
 * header and list share one record. The rest show datasets made by DescreveDadosCabecalho, which
 * therefore has to run before the pages that bind to them. Small local helpers create, name and
 * bind the controls, and each page method then places them in a layout. The code describes the
 * window only: queries get their SQL and update statements but are not opened here.
 */
#include "module/purchase_orders/C_OrdemCompraDetalhe.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include "module/framework/AcaoPendente.h"
#include "module/framework/C_Global_Form5.h"
#include "module/purchase_orders/U_OrdemCompra.h"

using korva::ui::DbCheckBox;
using korva::ui::DbEdit;
using korva::ui::DbMemo;
using korva::ui::DbRadioGroup;
using korva::ui::DbText;
using korva::ui::Label;
using korva::ui::Panel;
using korva::ui::SpeedButton;

namespace {

// The database name passed to Possui for each query of DescreveDadosCabecalho.
const QString kBase = QStringLiteral("Data_Base");

// The header binds to the list window's order row; without a list window (a benchmark) the
// controls stay unbound.
korva::db::DataSource* linhaDaLista() { return F_OrdemCompra ? F_OrdemCompra->DS_MainTable : nullptr; }

// The object name is ASCII and comes as a char string; the visible text comes as QString because
// many captions have accents.
Label* rotulo(QWidget* pai, const char* nome, const QString& texto) {
  return new Label(pai, QString::fromLatin1(nome), texto);
}

// Binds any control that offers SetDataSource and SetDataField, and returns it with its own type,
// so that creation, binding and assignment to a typed member fit in one expression. A null source
// is passed on as it is; that is the case without a list window.
template <class T>
T* ligado(T* c, korva::db::DataSource* fonte, const QString& campo) {
  c->SetDataSource(fonte);
  c->SetDataField(campo);
  return c;
}

// Minimum and maximum are set to the same value, which fixes the width and stops the layout from
// stretching a short code field. The source is looked up once, at creation, so the list window
// must already exist by then: creating it later does not bind these controls.
DbEdit* edita(QWidget* pai, const char* nome, const QString& campo, int largura = 80) {
  auto* e = ligado(new DbEdit(pai, QString::fromLatin1(nome)), linhaDaLista(), campo);
  e->setMinimumWidth(largura);
  e->setMaximumWidth(largura);
  return e;
}

// A read-only text from the order's row that keeps its full width. For names that may be long, use
// cortado instead.
DbText* texto(QWidget* pai, const char* nome, const QString& campo) {
  return ligado(new DbText(pai, QString::fromLatin1(nome)), linhaDaLista(), campo);
}

// A name that gives way to its neighbours: whole where the header has room, else cut with an
// ellipsis, and whole in its hint.
class TextoCortado : public DbText {
public:
  using DbText::DbText;
  // Qt layouts do not shrink a widget below this hint. Reducing the width to three wide letters
  // and an ellipsis lets a long name give up room to its neighbours; the height is still that of
  // the base class.
  QSize minimumSizeHint() const override {
    return {fontMetrics().horizontalAdvance(QStringLiteral("MMM…")), DbText::minimumSizeHint().height()};
  }

protected:
  // The base call has to come first: it puts the new record's value in text(), which is then
  // copied to the hint. In reverse order the hint would show the name of the previous record.
  void loadFromField() override {
    DbText::loadFromField();
    setToolTip(text());
  }
  // The text is shortened at each painting, to the width available at that moment, so resizing the
  // window reveals or cuts more of it without further code. Only the drawn string is cut; text()
  // keeps the whole name. Alignment, enabled state and colour role are passed on because the base
  // class's painting is not used.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = contentsRect();
    style()->drawItemText(&p, r, static_cast<int>(alignment()), palette(), isEnabled(),
                          fontMetrics().elidedText(text(), Qt::ElideRight, r.width()), foregroundRole());
  }
};

// Returns the control as a plain DbText, so the window's members need not know the local class.
DbText* cortado(QWidget* pai, const char* objeto, const QString& campo) {
  return ligado(new TextoCortado(pai, QString::fromLatin1(objeto)), linhaDaLista(), campo);
}

// A search button beside a code control; it never takes the focus.
SpeedButton* busca(QWidget* pai, const char* nome, const QString& dica = QStringLiteral("Pesquisar")) {
  // With NoFocus, a click leaves the focus in the code field beside the button, and the Tab key
  // goes from field to field without stopping here.
  auto* b = new SpeedButton(pai, QString::fromLatin1(nome), QStringLiteral("..."));
  b->setToolTip(dica);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// A check box for a field that stores 1 for checked and 0 for unchecked. The values are strings
// because that is how the control holds them; a field with other codes would need its own pair.
DbCheckBox* marca(QWidget* pai, const char* nome, const QString& legenda, const QString& campo) {
  auto* c = ligado(new DbCheckBox(pai, QString::fromLatin1(nome), legenda), linhaDaLista(), campo);
  c->ValueChecked = QStringLiteral("1");
  c->ValueUnchecked = QStringLiteral("0");
  return c;
}

// itens holds the captions and valores the codes stored in the field, paired by position, so both
// lists need the same length and order. For example, choosing the second caption of "Tipo Abate",
// "Terceiros", stores the second code, "T". One column per item puts the options side by side. The
// control is bound last, when its codes are already known.
DbRadioGroup* radio(QWidget* pai, const char* nome, const QString& legenda, const QString& campo,
                    const QStringList& itens, const QStringList& valores) {
  auto* r = new DbRadioGroup(pai, QString::fromLatin1(nome), legenda);
  r->SetItems(itens);
  r->SetValues(valores);
  r->SetColumns(itens.size());
  return ligado(r, linhaDaLista(), campo);
}

// Has two uses. With a parent, the row is installed on that widget and gets margins of 4 and 2
// pixels. Without one, it is a free layout with no margins, so it lines up with its surroundings;
// the caller must then add it to another layout, which takes ownership of it.
QHBoxLayout* linha(QWidget* pai = nullptr) {
  auto* l = pai ? new QHBoxLayout(pai) : new QHBoxLayout;
  l->setContentsMargins(pai ? 4 : 0, pai ? 2 : 0, pai ? 4 : 0, pai ? 2 : 0);
  l->setSpacing(4);
  return l;
}

// font() returns a value that cannot be changed in place, so a copy is altered and set again.
// Family and size stay as they were.
void negrito(QWidget* w) {
  QFont f = w->font();
  f.setBold(true);
  w->setFont(f);
}

}  // namespace

// DescreveDadosCabecalho goes first because the header, the general page and the monitoring page
// bind to data sources that it creates; in another order those controls would receive pointers not
// yet set. ToolBar1 and the buttons B_Novo, B_Grava and B_Sair must exist before this method runs,
// since they are used at its end.
void TCF_OrdemCompraDetalhe::DescreveCabecalho() {
  DescreveDadosCabecalho();
  DescrevePainelCabecalho();
  DescrevePaginaGeral();
  DescrevePaginaPropriedadeRecebimento();
  DescrevePaginaTransporte();
  DescrevePainelOrdemRecebimento();
  DescrevePaginaApiIntegracao();
  DescrevePaginaObservacao();
  DescrevePaginaMonitoramento();

  bVisualizarCartaoAssinatura = framework::BotaoBarra(ToolBar1, QStringLiteral("bVisualizarCartaoAssinatura"),
                                                      QStringLiteral("&Cartão Assinatura"),
                                                      QStringLiteral("Visualizar Cartão de Assinatura"));
  // Shown only once the rancher's card is known to be attached.
  bVisualizarCartaoAssinatura->setVisible(false);
  // The card button is listed although it is hidden at this point, so its place between save and
  // exit is settled when it is made visible later.
  framework::ArrangeToolBar({B_Novo, B_Grava, bVisualizarCartaoAssinatura, B_Sair});
}

// Agent, rancher, farm and slaughter responsible; the order number, buyer and dates beside.
void TCF_OrdemCompraDetalhe::DescrevePainelCabecalho() {
  // linha gives a row with a parent small margins, which are removed here because the panels
  // inside bring their own. Panel25 has the only stretch and takes the spare width; the column
  // with number, buyer and dates keeps its natural size.
  auto* cabecalho = linha(PanelCabecalho);
  cabecalho->setContentsMargins(0, 0, 0, 0);

  Panel25 = new Panel(PanelCabecalho, QStringLiteral("Panel25"));
  cabecalho->addWidget(Panel25, 1);
  // Grid plan: column 0 has the captions, 1 the codes, 2 the search buttons, and 3 and 4 the
  // names. Rows 0 to 2 hold agent, rancher and farm, rows 3 to 5 the farm's details, and row 6 the
  // person responsible for the slaughter. From row 3 down, column 4 belongs to the route.
  auto* g = new QGridLayout(Panel25);
  g->setContentsMargins(4, 4, 4, 4);
  g->setHorizontalSpacing(4);
  g->setVerticalSpacing(2);

  Label_Assessor = rotulo(Panel25, "Label_Assessor", QStringLiteral("Assessor"));
  DBEdit1 = edita(Panel25, "DBEdit1", QStringLiteral("Código Assessor"));
  SpeedButton12 = busca(Panel25, "SpeedButton12", QStringLiteral("Pesquisar Assessor Pecuário"));
  DBText3 = cortado(Panel25, "DBText3", QStringLiteral("Assessor Pecuário"));
  g->addWidget(Label_Assessor, 0, 0);
  g->addWidget(DBEdit1, 0, 1);
  g->addWidget(SpeedButton12, 0, 2);
  g->addWidget(DBText3, 0, 3, 1, 2);

  Label_Pecuarista = rotulo(Panel25, "Label_Pecuarista", QStringLiteral("Pecuarista"));
  DBEdit2 = edita(Panel25, "DBEdit2", QStringLiteral("Código Pecuarista"));
  SpeedButton9 = busca(Panel25, "SpeedButton9", QStringLiteral("Pesquisar Pecuarista"));
  DBText4 = cortado(Panel25, "DBText4", QStringLiteral("Pecuarista"));
  DBTextPrevidencia = texto(Panel25, "DBTextPrevidencia", QStringLiteral("PREVIDENCIA"));
  g->addWidget(Label_Pecuarista, 1, 0);
  g->addWidget(DBEdit2, 1, 1);
  g->addWidget(SpeedButton9, 1, 2);
  // The rancher's social-security class follows his name, which gives way to it.
  auto* pecuarista = linha();
  pecuarista->addWidget(DBText4);
  pecuarista->addWidget(DBTextPrevidencia);
  // The trailing stretch takes the spare width, so the class stands right after a short name
  // instead of at the far edge.
  pecuarista->addStretch(1);
  g->addLayout(pecuarista, 1, 3, 1, 2);

  Label_Propriedade = rotulo(Panel25, "Label_Propriedade", QStringLiteral("Propriedade"));
  DBEdit3 = edita(Panel25, "DBEdit3", QStringLiteral("ID_PROPRIEDADE_RURAL"));
  SpeedButton10 = busca(Panel25, "SpeedButton10", QStringLiteral("Pesquisar Propriedade Rural"));
  DBTextPropriedade = cortado(Panel25, "DBTextPropriedade", QStringLiteral("Propriedade Rural"));
  g->addWidget(Label_Propriedade, 2, 0);
  g->addWidget(DBEdit3, 2, 1);
  g->addWidget(SpeedButton10, 2, 2);
  g->addWidget(DBTextPropriedade, 2, 3, 1, 2);

  // City and UF of the farm, its distances, its CAR number and coordinates, one line each,
  // beside the route.
  auto par = [this](const char* nomeRotulo, const QString& legenda, const char* nomeTexto, const QString& campo,
                    Label*& r, DbText*& t, bool corta = false) {
    // r and t are references to the window's member pointers, so each call both creates the pair
    // and stores it in its members. Only the city passes corta as true: it is the one value here
    // that is cut when room is short.
    r = rotulo(Panel25, nomeRotulo, legenda);
    t = corta ? cortado(Panel25, nomeTexto, campo) : texto(Panel25, nomeTexto, campo);
  };
  par("Label_Cidade", QStringLiteral("Cidade"), "DBTextCidade", QStringLiteral("cidade"), Label_Cidade, DBTextCidade,
      true);
  par("Label_UF", QStringLiteral("UF"), "DBTextUF", QStringLiteral("UF"), Label_UF, DBTextUF);
  par("Label_DistanciaAsfalto", QStringLiteral("Asfalto"), "DBTextDistanciaAsfalto", QStringLiteral("Distância Asfalto"),
      Label_DistanciaAsfalto, DBTextDistanciaAsfalto);
  par("Label_DistanciaTerra", QStringLiteral("Terra"), "DBTextDistanciaTerra", QStringLiteral("Distância Terra"),
      Label_DistanciaTerra, DBTextDistanciaTerra);
  par("Label_DistanciaTotal", QStringLiteral("Total"), "DBTextDistanciaTotal", QStringLiteral("Distância Total"),
      Label_DistanciaTotal, DBTextDistanciaTotal);
  par("lblCar", QStringLiteral("CAR"), "DBTextCar", QStringLiteral("NUMERO_CAR"), lblCar, DBTextCar);
  par("Label_Latitude", QStringLiteral("Latitude"), "DBTextLatitude", QStringLiteral("LATITUDE"), Label_Latitude,
      DBTextLatitude);
  par("Label_Longitude", QStringLiteral("Longitude"), "DBTextLongitude", QStringLiteral("LONGITUDE"), Label_Longitude,
      DBTextLongitude);
  // Each inner list becomes one line, in this order. The controls already exist, so only their
  // placement is decided here.
  const QList<QWidget*> linhas[] = {
      {Label_Cidade, DBTextCidade, Label_UF, DBTextUF},
      {Label_DistanciaAsfalto, DBTextDistanciaAsfalto, Label_DistanciaTerra, DBTextDistanciaTerra,
       Label_DistanciaTotal, DBTextDistanciaTotal},
      {lblCar, DBTextCar, Label_Latitude, DBTextLatitude, Label_Longitude, DBTextLongitude}};
  // Rows 0 to 2 are taken, so the three lines go to rows 3, 4 and 5, and fila ends at 6, the row
  // given to PNL_ResponsavelAbate below. A fourth line would collide with that panel unless it and
  // the span of the route memo are moved. The lines cover columns 0 to 3 and leave column 4 free.
  int fila = 3;
  for (const auto& ws : linhas) {
    auto* l = linha();
    for (QWidget* w : ws) l->addWidget(w);
    l->addStretch(1);
    g->addLayout(l, fila++, 0, 1, 4);
  }

  // Slaughter by third parties: the person responsible for the slaughter.
  PNL_ResponsavelAbate = new Panel(Panel25, QStringLiteral("PNL_ResponsavelAbate"));
  auto* resp = linha(PNL_ResponsavelAbate);
  resp->setContentsMargins(0, 0, 0, 0);
  Label_ResponsavelAbate = rotulo(PNL_ResponsavelAbate, "Label_ResponsavelAbate", QStringLiteral("Resp. Abate"));
  DBEDT_ResponsavelAbate = edita(PNL_ResponsavelAbate, "DBEDT_ResponsavelAbate", QStringLiteral("CODIGO_RESPONSAVEL_ABATE"));
  BTN_ResponsavelAbate = busca(PNL_ResponsavelAbate, "BTN_ResponsavelAbate", QStringLiteral("Pesquisar Responsável Abate"));
  DBTextResponsavelAbate = cortado(PNL_ResponsavelAbate, "DBTextResponsavelAbate", QStringLiteral("RESPONSAVEL_ABATE"));
  resp->addWidget(Label_ResponsavelAbate);
  resp->addWidget(DBEDT_ResponsavelAbate);
  resp->addWidget(BTN_ResponsavelAbate);
  resp->addWidget(DBTextResponsavelAbate, 1);
  g->addWidget(PNL_ResponsavelAbate, 6, 0, 1, 4);

  Label_Roteiro = rotulo(Panel25, "Label_Roteiro", QStringLiteral("Roteiro"));
  // The route is not in the order's row: it comes from Q_PropriedadeRural, which has to be
  // reopened with the new farm id when the farm changes. It is read-only because that query has no
  // update statements.
  cxDBRoteiro = ligado(new DbMemo(Panel25, QStringLiteral("cxDBRoteiro")), DS_PropriedadeRural, QStringLiteral("ROTEIRO"));
  cxDBRoteiro->SetReadOnly(true);
  cxDBRoteiro->setMaximumHeight(54);
  // Room for a few words a line.
  cxDBRoteiro->setMinimumWidth(150);
  g->addWidget(Label_Roteiro, 3, 4);
  // Starts under its caption in row 3 and spans rows 4 to 6, so it ends level with the line of the
  // person responsible for the slaughter.
  g->addWidget(cxDBRoteiro, 4, 4, 3, 1);
  // Equal stretch splits the spare width between the names in column 3 and the route in column 4.
  g->setColumnStretch(3, 1);
  g->setColumnStretch(4, 1);

  // Number, buyer and dates.
  auto* lado = new QVBoxLayout;
  lado->setSpacing(2);
  cabecalho->addLayout(lado);

  Panel4 = new Panel(PanelCabecalho, QStringLiteral("Panel4"));
  auto* numero = linha(Panel4);
  Label_Numero = rotulo(Panel4, "Label_Numero", QStringLiteral("Número"));
  DBTextNumero = texto(Panel4, "DBTextNumero", QStringLiteral("Número Ordem Compra"));
  negrito(DBTextNumero);
  numero->addWidget(Label_Numero);
  numero->addWidget(DBTextNumero, 1);
  lado->addWidget(Panel4);

  Panel5 = new Panel(PanelCabecalho, QStringLiteral("Panel5"));
  auto* comprador = linha(Panel5);
  Label_Comprador = rotulo(Panel5, "Label_Comprador", QStringLiteral("Comprador"));
  // The buyer's code gets 60 pixels instead of the default 80, as this side column is narrow. The
  // buyer's name beside it can be cut.
  DBEdit7 = edita(Panel5, "DBEdit7", QStringLiteral("Código Funcionário"), 60);
  SpeedButton14 = busca(Panel5, "SpeedButton14", QStringLiteral("Pesquisar Comprador"));
  DBText26 = cortado(Panel5, "DBText26", QStringLiteral("Comprador Ordem Compra"));
  comprador->addWidget(Label_Comprador);
  comprador->addWidget(DBEdit7);
  comprador->addWidget(SpeedButton14);
  comprador->addWidget(DBText26, 1);
  lado->addWidget(Panel5);

  Panel64 = new Panel(PanelCabecalho, QStringLiteral("Panel64"));
  // Three columns: caption, date, user. Only closing and approval have a user, so the status text
  // may spread over the last two columns.
  auto* datas = new QGridLayout(Panel64);
  datas->setContentsMargins(4, 2, 4, 2);
  datas->setVerticalSpacing(1);
  Label_Abertura = rotulo(Panel64, "Label_Abertura", QStringLiteral("Abertura"));
  DBTextAbertura = texto(Panel64, "DBTextAbertura", QStringLiteral("Data"));
  Label_Fechamento = rotulo(Panel64, "Label_Fechamento", QStringLiteral("Fechamento"));
  DBTextFechamento = texto(Panel64, "DBTextFechamento", QStringLiteral("DATA_FECHAMENTO"));
  DBTextUsuarioFechamento = cortado(Panel64, "DBTextUsuarioFechamento", QStringLiteral("USUARIO_FECHAMENTO"));
  Label_Situacao = rotulo(Panel64, "Label_Situacao", QStringLiteral("Situação"));
  DBTextSituacao = texto(Panel64, "DBTextSituacao", QStringLiteral("Descrição Situação"));
  negrito(DBTextSituacao);
  Label_Aprovacao = rotulo(Panel64, "Label_Aprovacao", QStringLiteral("Aprovação"));
  DBTextAprovacao = texto(Panel64, "DBTextAprovacao", QStringLiteral("DATA_APROVACAO"));
  DBTextUsuarioAprovacao = cortado(Panel64, "DBTextUsuarioAprovacao", QStringLiteral("USUARIO_APROVACAO"));
  lblValidadeOc = rotulo(Panel64, "lblValidadeOc", QStringLiteral("Validade"));
  DBTextValidade = texto(Panel64, "DBTextValidade", QStringLiteral("DATA_VALIDADE"));
  datas->addWidget(Label_Abertura, 0, 0);
  datas->addWidget(DBTextAbertura, 0, 1);
  datas->addWidget(Label_Fechamento, 1, 0);
  datas->addWidget(DBTextFechamento, 1, 1);
  datas->addWidget(DBTextUsuarioFechamento, 1, 2);
  datas->addWidget(Label_Situacao, 2, 0);
  datas->addWidget(DBTextSituacao, 2, 1, 1, 2);
  datas->addWidget(Label_Aprovacao, 3, 0);
  datas->addWidget(DBTextAprovacao, 3, 1);
  datas->addWidget(DBTextUsuarioAprovacao, 3, 2);
  datas->addWidget(lblValidadeOc, 4, 0);
  datas->addWidget(DBTextValidade, 4, 1);
  lado->addWidget(Panel64);
  lado->addStretch(1);
}

// Dates, currency, slaughter type, negotiation, procedência, the checks, the future-market
// negotiation, the signature-card notice, the monitoring number and the sales contracts.
void TCF_OrdemCompraDetalhe::DescrevePaginaGeral() {
  // The page is a stack of rows: dates and currency, types and origin, check boxes, then future
  // market beside signature card and monitoring. The grid of sales contracts comes last and has
  // the only stretch, so it takes the height that is left.
  auto* pagina = new QVBoxLayout(TabGeral);
  pagina->setContentsMargins(4, 4, 4, 4);
  pagina->setSpacing(3);

  auto* datas = linha();
  Label_DataEmbarque = rotulo(TabGeral, "Label_DataEmbarque", QStringLiteral("Data Embarque"));
  AdrockDBDateTimeEdit1 = ligado(new korva::ui::DbSuiteDateEdit(TabGeral, QStringLiteral("AdrockDBDateTimeEdit1")),
                                 linhaDaLista(), QStringLiteral("Data Embarque"));
  Label_DataAbate = rotulo(TabGeral, "Label_DataAbate", QStringLiteral("Data Abate"));
  AdrockDBDateTimeEdit2 = ligado(new korva::ui::DbSuiteDateEdit(TabGeral, QStringLiteral("AdrockDBDateTimeEdit2")),
                                 linhaDaLista(), QStringLiteral("Data Abate"));
  Label_Moeda = rotulo(TabGeral, "Label_Moeda", QStringLiteral("Moeda"));
  DBEdit4 = edita(TabGeral, "DBEdit4", QStringLiteral("Código Moeda"), 50);
  b_moeda = busca(TabGeral, "b_moeda", QStringLiteral("Pesquisar Moeda"));
  DBTextMoeda = texto(TabGeral, "DBTextMoeda", QStringLiteral("Descrição Moeda"));
  // Naming the list type lets labels, edits and buttons convert to QWidget* without a cast for
  // each. DBTextMoeda is added after the loop because it alone receives a stretch.
  for (QWidget* w : std::initializer_list<QWidget*>{Label_DataEmbarque, AdrockDBDateTimeEdit1, Label_DataAbate,
                                                    AdrockDBDateTimeEdit2, Label_Moeda, DBEdit4, b_moeda})
    datas->addWidget(w);
  datas->addWidget(DBTextMoeda, 1);
  pagina->addLayout(datas);

  auto* tipos = linha();
  pnlTipoAbate = new Panel(TabGeral, QStringLiteral("pnlTipoAbate"));
  auto* tipo = linha(pnlTipoAbate);
  tipo->setContentsMargins(0, 0, 0, 0);
  cxDBRadioGroup1 = radio(pnlTipoAbate, "cxDBRadioGroup1", QStringLiteral("Tipo Abate"), QStringLiteral("TIPO_ABATE"),
                          {QStringLiteral("Próprio"), QStringLiteral("Terceiros")},
                          {QStringLiteral("P"), QStringLiteral("T")});
  tipo->addWidget(cxDBRadioGroup1);
  tipos->addWidget(pnlTipoAbate);
  // The field is "Peso Morto", so 1 means the carcass weight is negotiated and 0 the live weight.
  // The captions follow that order.
  cxDBRadioGroupNegociacao = radio(TabGeral, "cxDBRadioGroupNegociacao", QStringLiteral("Negociação"),
                                   QStringLiteral("Peso Morto"),
                                   {QStringLiteral("Peso de Carcaça (Morto)"), QStringLiteral("Peso Vivo")},
                                   {QStringLiteral("1"), QStringLiteral("0")});
  tipos->addWidget(cxDBRadioGroupNegociacao);
  Label_Procedencia = rotulo(TabGeral, "Label_Procedencia", QStringLiteral("Procedência"));
  DBEdt_Procedencia = edita(TabGeral, "DBEdt_Procedencia", QStringLiteral("SIGLA"), 60);
  b_destino_abate = busca(TabGeral, "b_destino_abate", QStringLiteral("Pesquisar Destino Abate"));
  DBTextDestinoAbate = texto(TabGeral, "DBTextDestinoAbate", QStringLiteral("DESCRICAO_DESTINO_ABATE"));
  tipos->addWidget(Label_Procedencia);
  tipos->addWidget(DBEdt_Procedencia);
  tipos->addWidget(b_destino_abate);
  tipos->addWidget(DBTextDestinoAbate, 1);
  pagina->addLayout(tipos);

  auto* marcas = new QGridLayout;
  marcas->setHorizontalSpacing(12);
  marcas->setVerticalSpacing(1);
  DBCheckRastreado = marca(TabGeral, "DBCheckRastreado", QStringLiteral("Rastreado"), QStringLiteral("RASTREADO"));
  DBCheckRastreado->SetReadOnly(true);  // follows the slaughter destination
  DBCheckBox2 = marca(TabGeral, "DBCheckBox2", QStringLiteral("Pesar no Balanção"), QStringLiteral("Pesar Balança"));
  // Caption and field have different names: checking "Desconto Livre" stores 1 in the field
  // Funrural. Look for the field name, not the caption, when tracing its use.
  DBCheckBox4 = marca(TabGeral, "DBCheckBox4", QStringLiteral("Desconto Livre"), QStringLiteral("Funrural"));
  DBCheckBox1 = marca(TabGeral, "DBCheckBox1", QStringLiteral("Compra/Transferência"),
                      QStringLiteral("COMPRA_TRANSFERENCIA"));
  DBCheckBox5 = marca(TabGeral, "DBCheckBox5", QStringLiteral("Participa Programa Bônus Fidelidade/Qualidade"),
                      QStringLiteral("PARTICIPA_PROGRAMA_BONUS"));
  DBCheckDesconsideraDespesaAcessoria =
      marca(TabGeral, "DBCheckDesconsideraDespesaAcessoria", QStringLiteral("Desconsidera Despesas Acessórias"),
            QStringLiteral("DESCONSIDERA_DESPESA_ACESSORIA"));
  DBCheckImprimirEtiquetaCouro = marca(TabGeral, "DBCheckImprimirEtiquetaCouro",
                                       QStringLiteral("Imprimir Etiqueta do Couro"),
                                       QStringLiteral("IMPRIMIR_ETIQUETA_COURO"));
  marcas->addWidget(DBCheckRastreado, 0, 0);
  marcas->addWidget(DBCheckBox2, 0, 1);
  marcas->addWidget(DBCheckBox4, 0, 2);
  marcas->addWidget(DBCheckBox1, 0, 3);
  marcas->addWidget(DBCheckBox5, 1, 0, 1, 2);
  marcas->addWidget(DBCheckDesconsideraDespesaAcessoria, 1, 2);
  marcas->addWidget(DBCheckImprimirEtiquetaCouro, 1, 3);
  // The boxes use columns 0 to 3. Stretching the empty column 4 keeps them together on the left
  // instead of spreading them over the page.
  marcas->setColumnStretch(4, 1);
  pagina->addLayout(marcas);

  auto* baixo = linha();
  gbNegociacaoMercadoFuturo = new QGroupBox(QStringLiteral("Negociação Mercado Futuro"), TabGeral);
  // A QGroupBox takes only title and parent in its constructor, so the object name that the other
  // controls receive on creation is set separately.
  gbNegociacaoMercadoFuturo->setObjectName(QStringLiteral("gbNegociacaoMercadoFuturo"));
  auto* futuro = new QGridLayout(gbNegociacaoMercadoFuturo);
  futuro->setContentsMargins(4, 2, 4, 2);
  ckbNegociacaoMercadoFuturo = marca(gbNegociacaoMercadoFuturo, "ckbNegociacaoMercadoFuturo",
                                     QStringLiteral("Negociação Mercado Futuro"),
                                     QStringLiteral("NEGOCIACAO_MERCADO_FUTURO"));
  txtDescricaoSituacaoMercadoFuturo =
      texto(gbNegociacaoMercadoFuturo, "txtDescricaoSituacaoMercadoFuturo", QStringLiteral("DESCR_SIT_NEGOCIACAO_M_FUTURO"));
  // By default Qt does not paint a child's own background. With this on, a background colour set
  // in the label's palette, for example one per situation, becomes visible.
  txtDescricaoSituacaoMercadoFuturo->setAutoFillBackground(true);
  edtJustificativaMercadoFuturo =
      ligado(new DbMemo(gbNegociacaoMercadoFuturo, QStringLiteral("edtJustificativaMercadoFuturo")), linhaDaLista(),
             QStringLiteral("JUSTIFICA_RECUSA_NEGOCIACAO"));
  // The field holds the reason why a negotiation was refused. It is shown here for reading, unlike
  // the check box above it, which is bound for input.
  edtJustificativaMercadoFuturo->SetReadOnly(true);
  edtJustificativaMercadoFuturo->setMaximumHeight(44);
  futuro->addWidget(ckbNegociacaoMercadoFuturo, 0, 0);
  futuro->addWidget(txtDescricaoSituacaoMercadoFuturo, 0, 1);
  futuro->addWidget(edtJustificativaMercadoFuturo, 1, 0, 1, 2);
  baixo->addWidget(gbNegociacaoMercadoFuturo, 1);

  auto* direita = new QVBoxLayout;
  pnlCartaoAssinatura = new Panel(TabGeral, QStringLiteral("pnlCartaoAssinatura"));
  auto* cartao = linha(pnlCartaoAssinatura);
  lblCartaoAssinatura = rotulo(pnlCartaoAssinatura, "lblCartaoAssinatura", QString());
  negrito(lblCartaoAssinatura);
  cartao->addWidget(lblCartaoAssinatura, 1);
  // The notice belongs to destinations that require the signature check.
  pnlCartaoAssinatura->setVisible(false);
  direita->addWidget(pnlCartaoAssinatura);

  pnlNumeroMonitoramentoTac = new Panel(TabGeral, QStringLiteral("pnlNumeroMonitoramentoTac"));
  auto* tac = linha(pnlNumeroMonitoramentoTac);
  Label_NumeroTAC = rotulo(pnlNumeroMonitoramentoTac, "Label_NumeroTAC", QStringLiteral("Nº Monitoramento TAC"));
  DBEdtNumeroTAC = edita(pnlNumeroMonitoramentoTac, "DBEdtNumeroTAC", QStringLiteral("NUMERO_MONITORAMENTO_TAC"), 140);
  btnIntegracaoNicePlanet = new SpeedButton(pnlNumeroMonitoramentoTac, QStringLiteral("btnIntegracaoNicePlanet"),
                                            QStringLiteral("Solicitar Monitoramento"));
  // As with the search buttons, a click leaves the focus in the field in use.
  btnIntegracaoNicePlanet->setFocusPolicy(Qt::NoFocus);
  tac->addWidget(Label_NumeroTAC);
  tac->addWidget(DBEdtNumeroTAC);
  tac->addWidget(btnIntegracaoNicePlanet);
  tac->addStretch(1);
  direita->addWidget(pnlNumeroMonitoramentoTac);
  direita->addStretch(1);
  baixo->addLayout(direita, 1);
  pagina->addLayout(baixo);

  // The sales contracts the order serves.
  Label_ContratoVenda = rotulo(TabGeral, "Label_ContratoVenda", QStringLiteral("Contratos de Venda"));
  DBGridContratoVenda = new korva::ui::DbGrid(TabGeral, QStringLiteral("DBGridContratoVenda"));
  DBGridContratoVenda->SetReadOnly(true);
  // DS_ContratoVenda comes from DescreveDadosCabecalho. The grid is read-only, as nearly all its
  // columns are taken from the joined contract and its parties, and the update object of that
  // query writes just the link between order and contract.
  DBGridContratoVenda->SetDataSource(DS_ContratoVenda);
  DBGridContratoVenda->AddColumn(QStringLiteral("ID_CONTRATO"), QStringLiteral("Contrato"), 60);
  DBGridContratoVenda->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 200);
  DBGridContratoVenda->AddColumn(QStringLiteral("DATA_CONTRATO"), QStringLiteral("Data"), 80);
  DBGridContratoVenda->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 100);
  DBGridContratoVenda->AddColumn(QStringLiteral("DESCRICAO_SITUACAO"), QStringLiteral("Situação"), 100);
  DBGridContratoVenda->AddColumn(QStringLiteral("DESCRICAO_TIPO"), QStringLiteral("Tipo"), 100);
  DBGridContratoVenda->AddColumn(QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), 180);
  DBGridContratoVenda->AddColumn(QStringLiteral("REPRESENTANTE"), QStringLiteral("Representante"), 180);
  pagina->addWidget(Label_ContratoVenda);
  pagina->addWidget(DBGridContratoVenda, 1);
}

// The owner and farm that receive the cattle, and the receiving farm's monitoring number.
void TCF_OrdemCompraDetalhe::DescrevePaginaPropriedadeRecebimento() {
  // Uses the same first columns as the header: caption, code, search button, name. The fields are
  // the ones ending in RECEB, or DESC_PROPRIEDADE_RECEBIMENTO for the farm's name, and are
  // separate from those of the selling rancher and farm in the same order row.
  auto* g = new QGridLayout(tbPropriedadeRecebimento);
  g->setContentsMargins(4, 4, 4, 4);
  g->setVerticalSpacing(3);
  QWidget* p = tbPropriedadeRecebimento;
  Label_PecuaristaReceb = rotulo(p, "Label_PecuaristaReceb", QStringLiteral("Pecuarista"));
  edtPecuaristaReceb = edita(p, "edtPecuaristaReceb", QStringLiteral("CODIGO_ENTIDADE_RECEB"));
  btnPecuaristaReceb = busca(p, "btnPecuaristaReceb", QStringLiteral("Pesquisar Pecuarista"));
  DBTextPecuaristaReceb = texto(p, "DBTextPecuaristaReceb", QStringLiteral("NOME_ENTIDADE_RECEB"));
  Label_PropriedadeReceb = rotulo(p, "Label_PropriedadeReceb", QStringLiteral("Propriedade"));
  edtPropriedadeReceb = edita(p, "edtPropriedadeReceb", QStringLiteral("ID_PROPRIEDADE_RURAL_RECEB"));
  btnPropriedadeReceb = busca(p, "btnPropriedadeReceb", QStringLiteral("Pesquisar Propriedade Rural"));
  DBTextPropriedadeReceb = texto(p, "DBTextPropriedadeReceb", QStringLiteral("DESC_PROPRIEDADE_RECEBIMENTO"));
  Label_MonitTacReceb = rotulo(p, "Label_MonitTacReceb", QStringLiteral("Nº Monitoramento TAC"));
  edtMonitTacReceb = edita(p, "edtMonitTacReceb", QStringLiteral("NUMERO_MONIT_TAC_RECEB"), 140);
  btnSolicitacaoReceb = new SpeedButton(p, QStringLiteral("btnSolicitacaoReceb"), QStringLiteral("Solicitar Monitoramento"));
  btnSolicitacaoReceb->setFocusPolicy(Qt::NoFocus);
  g->addWidget(Label_PecuaristaReceb, 0, 0);
  g->addWidget(edtPecuaristaReceb, 0, 1);
  g->addWidget(btnPecuaristaReceb, 0, 2);
  g->addWidget(DBTextPecuaristaReceb, 0, 3, 1, 2);
  g->addWidget(Label_PropriedadeReceb, 1, 0);
  g->addWidget(edtPropriedadeReceb, 1, 1);
  g->addWidget(btnPropriedadeReceb, 1, 2);
  g->addWidget(DBTextPropriedadeReceb, 1, 3, 1, 2);
  g->addWidget(Label_MonitTacReceb, 2, 0);
  g->addWidget(edtMonitTacReceb, 2, 1, 1, 3);
  // The monitoring number spans columns 1 to 3, so its button stands in column 4, which stretches.
  // AlignLeft keeps the button at its own size next to the field; without it the button would fill
  // the column.
  g->addWidget(btnSolicitacaoReceb, 2, 4, Qt::AlignLeft);
  g->setColumnStretch(4, 1);
  // Row 3 is empty and takes the spare height, which holds the three lines at the top of the page.
  g->setRowStretch(3, 1);
}

// The carrier and who pays the freight.
void TCF_OrdemCompraDetalhe::DescrevePaginaTransporte() {
  auto* g = new QGridLayout(tabTransporte);
  g->setContentsMargins(4, 4, 4, 4);
  QWidget* p = tabTransporte;
  Label_Transportadora = rotulo(p, "Label_Transportadora", QStringLiteral("Transportadora"));
  DBEdit6 = edita(p, "DBEdit6", QStringLiteral("Código Transportadora"));
  b_transportadora = busca(p, "b_transportadora", QStringLiteral("Pesquisar Transportadora"));
  DBTextTransportadora = texto(p, "DBTextTransportadora", QStringLiteral("Razão Social Transportadora"));
  // The field stores C when the buyer pays the freight and P when the producer does. The P of
  // "Tipo Abate" on the general page has another meaning, "Próprio", and belongs to another field.
  AdrockDBRadioGroup1 = radio(p, "AdrockDBRadioGroup1", QStringLiteral("Frete a Cargo"), QStringLiteral("Tipo Frete"),
                              {QStringLiteral("Comprador"), QStringLiteral("Produtor")},
                              {QStringLiteral("C"), QStringLiteral("P")});
  g->addWidget(AdrockDBRadioGroup1, 0, 0, 1, 4, Qt::AlignLeft);
  g->addWidget(Label_Transportadora, 1, 0);
  g->addWidget(DBEdit6, 1, 1);
  g->addWidget(b_transportadora, 1, 2);
  g->addWidget(DBTextTransportadora, 1, 3);
  g->setColumnStretch(3, 1);
  g->setRowStretch(2, 1);
}

// The receiving-order link stands at the top of the receptions page.
void TCF_OrdemCompraDetalhe::DescrevePainelOrdemRecebimento() {
  // TabSheet9 is the page whose two grids are built by DescrevePaginaRecebimento. This panel is a
  // child of that page with a row layout of its own, so its five controls appear or disappear
  // together.
  pnlOrdemRecebimento = new Panel(TabSheet9, QStringLiteral("pnlOrdemRecebimento"));
  auto* l = linha(pnlOrdemRecebimento);
  QWidget* p = pnlOrdemRecebimento;
  Label_OrdemRecebimento = rotulo(p, "Label_OrdemRecebimento", QStringLiteral("Ordem Recebimento"));
  DBEditOrdemRecebimento = edita(p, "DBEditOrdemRecebimento", QStringLiteral("ID_ORDEM_RECEBIMENTO"));
  bPesquisaOrdemRecebimento = busca(p, "bPesquisaOrdemRecebimento", QStringLiteral("Pesquisar Ordem de Recebimento"));
  DBTextOrdemRecebimento = texto(p, "DBTextOrdemRecebimento", QStringLiteral("PROCEDENCIA_ORDEM_RECEBIMENTO"));
  b_vincularOrdemRecebimento =
      new korva::ui::Button(p, QStringLiteral("b_vincularOrdemRecebimento"), QStringLiteral("Vincular Recebimento"));
  l->addWidget(Label_OrdemRecebimento);
  l->addWidget(DBEditOrdemRecebimento);
  l->addWidget(bPesquisaOrdemRecebimento);
  l->addWidget(DBTextOrdemRecebimento, 1);
  l->addWidget(b_vincularOrdemRecebimento);
  pnlOrdemRecebimento->setFixedHeight(34);
  // Shown only where the configuration uses receiving orders.
  pnlOrdemRecebimento->setVisible(false);
}

void TCF_OrdemCompraDetalhe::DescrevePaginaApiIntegracao() {
  // One caption and one field. The stretches on the empty column 2 and row 1 push them to the top
  // left corner.
  auto* g = new QGridLayout(tabApiIntegracao);
  g->setContentsMargins(4, 4, 4, 4);
  Label_OrdemCompraOrigem = rotulo(tabApiIntegracao, "Label_OrdemCompraOrigem", QStringLiteral("Ordem Compra Origem"));
  edtIdOrdemCompraIntegracao =
      edita(tabApiIntegracao, "edtIdOrdemCompraIntegracao", QStringLiteral("ID_ORDEM_COMPRA_INTEGRACAO"), 120);
  g->addWidget(Label_OrdemCompraOrigem, 0, 0);
  g->addWidget(edtIdOrdemCompraIntegracao, 0, 1);
  g->setColumnStretch(2, 1);
  g->setRowStretch(1, 1);
}

void TCF_OrdemCompraDetalhe::DescrevePaginaObservacao() {
  // Three note boxes side by side with equal stretch, so each gets a third of the width. The
  // lambda below builds one box per call, and the order of the calls is the order from left to
  // right.
  auto* l = new QHBoxLayout(TabSheet3);
  l->setContentsMargins(4, 4, 4, 4);
  auto memo = [this, l](const char* grupo, const QString& titulo, const char* nome, const QString& campo,
                        QGroupBox*& caixa, DbMemo*& m) {
    // caixa and m are references to the window's members, so the new objects are stored there
    // directly. The memo is a child of the box, not of the page, and edits the order's row through
    // the list's source.
    caixa = new QGroupBox(titulo, TabSheet3);
    caixa->setObjectName(QString::fromLatin1(grupo));
    auto* v = new QVBoxLayout(caixa);
    v->setContentsMargins(2, 2, 2, 2);
    m = ligado(new DbMemo(caixa, QString::fromLatin1(nome)), linhaDaLista(), campo);
    v->addWidget(m);
    l->addWidget(caixa, 1);
  };
  memo("gbObservacaoRecebimento", QStringLiteral("Recebimento"), "DBMemoObservacaoRecebimento",
       QStringLiteral("Observação Recebimento"), gbObservacaoRecebimento, DBMemoObservacaoRecebimento);
  memo("gbObservacao", QStringLiteral("Geral"), "DBMemoObservacao", QStringLiteral("Observação"), gbObservacao,
       DBMemoObservacao);
  memo("gbObservacaoTransporte", QStringLiteral("Transporte"), "DBMemoObservacaoTransporte",
       QStringLiteral("OBSERVACAO_TRANSPORTE"), gbObservacaoTransporte, DBMemoObservacaoTransporte);
}

// Requests (newest first) over the verdicts of the current request's monitoring number.
void TCF_OrdemCompraDetalhe::DescrevePaginaMonitoramento() {
  // Two boxes of equal height. Both grids read the table ORDEM_COMPRA_MONITORAMENTO: the upper one
  // lists the requests of the order, the lower one the rows that carry one monitoring number. The
  // sources must already have been made by DescreveDadosCabecalho.
  auto* pagina = new QVBoxLayout(tabMonitoramento);
  pagina->setContentsMargins(4, 4, 4, 4);

  gbSolicitacao = new QGroupBox(QStringLiteral("Solicitação"), tabMonitoramento);
  gbSolicitacao->setObjectName(QStringLiteral("gbSolicitacao"));
  auto* s = new QVBoxLayout(gbSolicitacao);
  s->setContentsMargins(2, 2, 2, 2);
  auto* botoes = linha();
  bNovaSolicitacao = framework::BotaoComDica(gbSolicitacao, QStringLiteral("bNovaSolicitacao"),
                                             QStringLiteral("Nova Solicitação"),
                                             QStringLiteral("Inserir Solicitação de Monitoramento"));
  btnAtualizaSolicitacao = framework::BotaoComDica(gbSolicitacao, QStringLiteral("btnAtualizaSolicitacao"),
                                                   QStringLiteral("Atualizar"),
                                                   QStringLiteral("Consultar Solicitação de Monitoramento"));
  // No casts are needed in this list, as both members already have the type SpeedButton*.
  for (SpeedButton* b : {bNovaSolicitacao, btnAtualizaSolicitacao}) {
    b->setFocusPolicy(Qt::NoFocus);
    botoes->addWidget(b);
  }
  botoes->addStretch(1);
  s->addLayout(botoes);
  grdSolicitacao = new korva::ui::GridView(gbSolicitacao, QStringLiteral("grdSolicitacao"));
  grdSolicitacao->SetReadOnly(true);
  grdSolicitacao->SetDataSource(DS_OrdemCompraMonitoramento);
  grdSolicitacao->AddColumn(QStringLiteral("ID_SOLICITACAO"), QStringLiteral("ID"), 70);
  grdSolicitacao->AddColumn(QStringLiteral("DATA_SOLICITACAO"), QStringLiteral("Data"), 120);
  grdSolicitacao->AddColumn(QStringLiteral("USUARIO_SOLICITACAO"), QStringLiteral("Usuário"), 90);
  // This shows the text that the query derives from the numeric SITUACAO_SOLICITACAO, not the
  // number itself.
  grdSolicitacao->AddColumn(QStringLiteral("DESCR_SITUACAO_SOLICITACAO"), QStringLiteral("Situação"), 110);
  grdSolicitacao->AddColumn(QStringLiteral("PECUARISTA"), QStringLiteral("Pecuarista"), 180);
  grdSolicitacao->AddColumn(QStringLiteral("PROPRIEDADE_RURAL"), QStringLiteral("Propriedade Rural"), 180);
  grdSolicitacao->AddColumn(QStringLiteral("MENSAGEM"), QStringLiteral("Mensagem"), 300);
  s->addWidget(grdSolicitacao);
  pagina->addWidget(gbSolicitacao, 1);

  gbMonitoramento = new QGroupBox(QStringLiteral("Monitoramento"), tabMonitoramento);
  gbMonitoramento->setObjectName(QStringLiteral("gbMonitoramento"));
  auto* m = new QVBoxLayout(gbMonitoramento);
  m->setContentsMargins(2, 2, 2, 2);
  grdMonitoramento = new korva::ui::GridView(gbMonitoramento, QStringLiteral("grdMonitoramento"));
  grdMonitoramento->SetReadOnly(true);
  grdMonitoramento->SetDataSource(DS_Monitoramento);
  // Field, heading and width, in display order. The names must match the result columns of
  // Q_Monitoramento letter by letter, including the spelling USUARIO_ALTERACAO_PERTIDA, which is
  // used in the column list of DescreveDadosCabecalho as well.
  const struct {
    const char* campo;
    const char* titulo;
    int largura;
  } colunas[] = {
      {"ID_MONITORAMENTO", "ID", 70},
      {"DATA_CONCLUSAO", "Data", 120},
      {"DESCR_SITUACAO_MONITORAMENTO", "Situação", 90},
      {"MENSAGEM", "Mensagem", 220},
      {"BIOMA", "Bioma", 90},
      {"LATITUDE", "Latitude", 80},
      {"LONGITUDE", "Longitude", 80},
      {"COORDENADAS_ALTERADAS", "Coordenadas Alteradas", 80},
      {"PARECER", "Parecer", 200},
      {"TIPO_MONITORAMENTO", "Tipo", 90},
      {"DATA_MONITORAMENTO", "Data", 120},
      {"ANOTACOES", "Anotações", 200},
      {"STATUS", "Status", 90},
      {"LATITUDE_DECIMAL", "Latitude Decimal", 90},
      {"LONGITUDE_DECIMAL", "Longitude Decimal", 90},
      {"ID_SMBA", "ID SMBA", 80},
      {"COMERCIALIZACAO", "Comercialização", 90},
      {"DATA_CADASTRO_PARTIDA", "Data Partida", 120},
      {"USUARIO_ALTERACAO_PERTIDA", "Usuário Partida", 90},
      {"BLOCKCHAINHASH", "Código Hash", 200},
      {"ANALISE_CARTOGRAFICA_COMPL", "Analise Cartográfica Complementar", 200},
      {"ANALISE_CARTOGRAFICA_PARECER", "Analise Cartográfica Receber", 200},
      {"LINK_PDF_RESULTADO", "Arquivo Retorno NicePlanet", 250},
  };
  // Field names are pure ASCII, so either decoding would do for them. The headings need fromUtf8:
  // read as Latin-1, the accented letters of "Situação" would each appear as two characters.
  for (const auto& c : colunas)
    grdMonitoramento->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
  m->addWidget(grdMonitoramento);
  pagina->addWidget(gbMonitoramento, 1);
}

// The header's own datasets: the sales-contract links, the farm's route, the monitoring
// requests and verdicts, the rancher's signature card.
void TCF_OrdemCompraDetalhe::DescreveDadosCabecalho() {
  using korva::db::DataSource;
  using korva::db::Query;
  using korva::db::UpdateSql;

  // The contracts linked to the order. This dataset can be edited, so it consists of a query, an
  // update object with three statements and a data source for the grid on the general page.
  Q_ContratoVenda = Possui<Query>(kBase);
  Q_ContratoVenda->SetName(QStringLiteral("Q_ContratoVenda"));
  Q_ContratoVenda->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3357*/ OC.ID_ORDEM_COMPRA_GADO_CONTRATO, OC.ID_ORDEM_COMPRA_GADO, OC.ID_CONTRATO,\n"
      "       C.DESCRICAO, C.DATA_CONTRATO, C.VALOR, C.SITUACAO,\n"
      "       DECODE(C.SITUACAO, 1, 'Ag. Liberação', 2, 'Em Produção', 3, 'Suspenso', 4, 'Concluído') DESCRICAO_SITUACAO,\n"
      "       C.TIPO, DECODE(C.TIPO, 'I', 'Consumo Interno', 'E', 'Exportação') DESCRICAO_TIPO,\n"
      "       NVL(I.MASCARA, ',0.00') MASCARA_MOEDA, CL.NOME CLIENTE, RP.NOME REPRESENTANTE\n"
      "  FROM KORVA_PEC.ORDEM_COMPRA_GADO_CONTRATO OC\n"
      "  JOIN KORVA_PCP.CONTRATO C ON C.ID_CONTRATO = OC.ID_CONTRATO\n"
      "  LEFT JOIN KORVA_FIN.INDICE I ON I.CODIGO_INDICE = C.CODIGO_INDICE\n"
      "  LEFT JOIN KORVA_VEN.ENTIDADE CL ON CL.ID_ENTIDADE = C.ID_ENTIDADE_CLIENTE\n"
      "  LEFT JOIN KORVA_VEN.ENTIDADE RP ON RP.ID_ENTIDADE = C.ID_ENTIDADE_REPRESENTANTE\n"
      " WHERE OC.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      " ORDER BY OC.ID_CONTRATO"));
  UPD_ContratoVenda = Possui<UpdateSql>();
  // Only the link's own key and the two ids are stored. Description, value and client are read
  // through the joins and are never written from here.
  UPD_ContratoVenda->InsertSQL().SetText(QStringLiteral(
      "INSERT /*PRG# 3357*/ INTO KORVA_PEC.ORDEM_COMPRA_GADO_CONTRATO\n"
      "  (ID_ORDEM_COMPRA_GADO_CONTRATO, ID_ORDEM_COMPRA_GADO, ID_CONTRATO)\n"
      "VALUES (:ID_ORDEM_COMPRA_GADO_CONTRATO, :ID_ORDEM_COMPRA_GADO, :ID_CONTRATO)"));
  // The SET list includes the key itself, so the WHERE has to use the OLD_ parameter, the key as
  // it was before the edit. With the new value a row whose key had changed would not be found.
  UPD_ContratoVenda->ModifySQL().SetText(QStringLiteral(
      "UPDATE /*PRG# 3357*/ KORVA_PEC.ORDEM_COMPRA_GADO_CONTRATO SET\n"
      "       ID_ORDEM_COMPRA_GADO_CONTRATO = :ID_ORDEM_COMPRA_GADO_CONTRATO,\n"
      "       ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO,\n"
      "       ID_CONTRATO = :ID_CONTRATO\n"
      " WHERE ID_ORDEM_COMPRA_GADO_CONTRATO = :OLD_ID_ORDEM_COMPRA_GADO_CONTRATO"));
  // Removes the link alone; the contract in KORVA_PCP.CONTRATO remains.
  UPD_ContratoVenda->DeleteSQL().SetText(QStringLiteral(
      "DELETE /*PRG# 3357*/ FROM KORVA_PEC.ORDEM_COMPRA_GADO_CONTRATO\n"
      " WHERE ID_ORDEM_COMPRA_GADO_CONTRATO = :OLD_ID_ORDEM_COMPRA_GADO_CONTRATO"));
  // Links added or removed are kept in memory until the updates are applied, so they can be saved,
  // or given up, together with the order.
  Q_ContratoVenda->SetCachedUpdates(true);
  Q_ContratoVenda->SetUpdateObject(UPD_ContratoVenda);
  DS_ContratoVenda = Possui<DataSource>(Q_ContratoVenda);

  Q_PropriedadeRural = Possui<Query>(kBase);
  Q_PropriedadeRural->SetName(QStringLiteral("Q_PropriedadeRural"));
  // Only the route is needed, because the farm's name, city and distances already come with the
  // order's row. With no farm id the comparison with null matches nothing, and the route memo
  // stays empty.
  Q_PropriedadeRural->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3357*/ PR.ID_PROPRIEDADE_RURAL, PR.ROTEIRO\n"
      "  FROM KORVA_PEC.PROPRIEDADE_RURAL PR\n"
      " WHERE PR.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL"));
  DS_PropriedadeRural = Possui<DataSource>(Q_PropriedadeRural);

  // The verdict columns, written back by the update object.
  const QStringList colunas = {
      QStringLiteral("ID_ORDEM_COMPRA_GADO"), QStringLiteral("ID_PROPRIEDADE_RURAL"),
      QStringLiteral("ID_SOLICITACAO"), QStringLiteral("DATA_SOLICITACAO"),
      QStringLiteral("USUARIO_SOLICITACAO"), QStringLiteral("SITUACAO_SOLICITACAO"),
      QStringLiteral("DATA_CONCLUSAO"), QStringLiteral("ID_MONITORAMENTO"),
      QStringLiteral("SITUACAO_MONITORAMENTO"), QStringLiteral("MENSAGEM"),
      QStringLiteral("BIOMA"), QStringLiteral("LATITUDE"),
      QStringLiteral("LONGITUDE"), QStringLiteral("COORDENADAS_ALTERADAS"),
      QStringLiteral("PARECER"), QStringLiteral("TIPO_MONITORAMENTO"),
      QStringLiteral("DATA_MONITORAMENTO"), QStringLiteral("ANOTACOES"),
      QStringLiteral("STATUS"), QStringLiteral("LATITUDE_DECIMAL"),
      QStringLiteral("LONGITUDE_DECIMAL"), QStringLiteral("ID_SMBA"),
      QStringLiteral("COMERCIALIZACAO"), QStringLiteral("DATA_CADASTRO_PARTIDA"),
      QStringLiteral("USUARIO_ALTERACAO_PERTIDA"), QStringLiteral("BLOCKCHAINHASH"),
      QStringLiteral("ANALISE_CARTOGRAFICA_COMPL"), QStringLiteral("ANALISE_CARTOGRAFICA_PARECER"),
      QStringLiteral("LINK_PDF_RESULTADO")};
  // Shared by both monitoring queries, so that a code reads the same in the two grids. There is no
  // default: a situation of 1 gives 'Em Análise' for the request and 'Liberado' for the verdict,
  // while a code outside 0 to 3, or null, gives null. The table must have the alias M wherever
  // this text is used.
  const QString descricoes = QStringLiteral(
      "       DECODE(M.SITUACAO_SOLICITACAO, 0, 'Em Aberto', 1, 'Em Análise', 2, 'Respondida',\n"
      "              3, 'Dados Insuficientes') DESCR_SITUACAO_SOLICITACAO,\n"
      "       DECODE(M.SITUACAO_MONITORAMENTO, 0, 'Em Aberto', 1, 'Liberado', 2, 'Alerta',\n"
      "              3, 'Bloqueado') DESCR_SITUACAO_MONITORAMENTO");
  // The separator ", M." qualifies each name after the first, and the leading "M." covers the
  // first: "M.ID_ORDEM_COMPRA_MONITORAMENTO, M.ID_ORDEM_COMPRA_GADO, M.ID_PROPRIEDADE_RURAL" and
  // so on. The key is added here by hand and is not in colunas, so the UPDATE built from that list
  // does not set it.
  const QString lista = QStringLiteral("M.ID_ORDEM_COMPRA_MONITORAMENTO, M.") + colunas.join(QStringLiteral(", M."));

  Q_OrdemCompraMonitoramento = Possui<Query>(kBase);
  Q_OrdemCompraMonitoramento->SetName(QStringLiteral("Q_OrdemCompraMonitoramento"));
  // Returns the order's own requests, plus those without an order (null or 0) whose farm is listed
  // in CLAUSULA_IN under key 25; those rows must be in place before the query is opened. Two flags
  // tell whether a request concerns the order's farm or the receiving farm. Both are 1 when the
  // farms are the same, and 0 when the parameter is null. The id breaks ties between requests with
  // the same date.
  Q_OrdemCompraMonitoramento->SQL().SetText(
      QStringLiteral("SELECT /*PRG# 3357*/ ") + lista + QStringLiteral(",\n") + descricoes +
      QStringLiteral(",\n"
                     "       PR.DESCRICAO PROPRIEDADE_RURAL, E.NOME PECUARISTA,\n"
                     "       CASE WHEN M.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL THEN 1 ELSE 0 END "
                     "PROPRIEDADE_PRINCIPAL,\n"
                     "       CASE WHEN M.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL_RECEB THEN 1 ELSE 0 END "
                     "PROPRIEDADE_RECEBIMENTO\n"
                     "  FROM KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO M\n"
                     "  LEFT JOIN KORVA_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = M.ID_PROPRIEDADE_RURAL\n"
                     "  LEFT JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = PR.ID_ENTIDADE\n"
                     " WHERE M.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
                     "    OR (NVL(M.ID_ORDEM_COMPRA_GADO, 0) = 0\n"
                     "        AND M.ID_PROPRIEDADE_RURAL IN (SELECT CI.NUMERO FROM KORVA.CLAUSULA_IN CI WHERE CI.CHAVE = 25))\n"
                     " ORDER BY M.DATA_SOLICITACAO DESC, M.ID_ORDEM_COMPRA_MONITORAMENTO DESC"));
  UPD_OrdemCompraMonitoramento = Possui<UpdateSql>();
  {
    // Builds both lists in one pass over colunas. For BIOMA, sets receives "BIOMA = :BIOMA", since
    // arg replaces both occurrences of %1, and valores receives ":BIOMA". Only real columns of the
    // table may be in colunas; aliases such as PECUARISTA or the DESCR_ texts would make the
    // statements fail.
    QStringList sets, valores;
    for (const QString& c : colunas) {
      sets << QStringLiteral("       %1 = :%1").arg(c);
      valores << QLatin1Char(':') + c;
    }
    // colunas and valores have the same order, and the key is put first in both lists, so each
    // value meets its column. A column added to colunas reaches the SELECT, INSERT and UPDATE at
    // once.
    UPD_OrdemCompraMonitoramento->InsertSQL().SetText(
        QStringLiteral("INSERT /*PRG# 3357*/ INTO KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO\n  (ID_ORDEM_COMPRA_MONITORAMENTO, ") +
        colunas.join(QStringLiteral(", ")) + QStringLiteral(")\nVALUES (:ID_ORDEM_COMPRA_MONITORAMENTO, ") +
        valores.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // Sets each column of colunas, not just the edited ones, so the dataset must hold the full row
    // when it is applied. This is why the SELECT is made from the same list.
    UPD_OrdemCompraMonitoramento->ModifySQL().SetText(
        QStringLiteral("UPDATE /*PRG# 3357*/ KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO SET\n") +
        sets.join(QStringLiteral(",\n")) +
        QStringLiteral("\n WHERE ID_ORDEM_COMPRA_MONITORAMENTO = :OLD_ID_ORDEM_COMPRA_MONITORAMENTO"));
    UPD_OrdemCompraMonitoramento->DeleteSQL().SetText(QStringLiteral(
        "DELETE /*PRG# 3357*/ FROM KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO\n"
        " WHERE ID_ORDEM_COMPRA_MONITORAMENTO = :OLD_ID_ORDEM_COMPRA_MONITORAMENTO"));
  }
  // A new or changed request stays in the cache until it is applied with the three statements
  // above.
  Q_OrdemCompraMonitoramento->SetCachedUpdates(true);
  Q_OrdemCompraMonitoramento->SetUpdateObject(UPD_OrdemCompraMonitoramento);
  DS_OrdemCompraMonitoramento = Possui<DataSource>(Q_OrdemCompraMonitoramento);

  Q_Monitoramento = Possui<Query>(kBase);
  Q_Monitoramento->SetName(QStringLiteral("Q_Monitoramento"));
  // Selects by monitoring number alone, without the order, so requests of other orders that share
  // the number appear too. It reuses the columns and descriptions of the query above but has no
  // update object: the verdicts are changed through Q_OrdemCompraMonitoramento, and this query
  // must be reopened to show the change.
  Q_Monitoramento->SQL().SetText(QStringLiteral("SELECT /*PRG# 3357*/ ") + lista + QStringLiteral(",\n") + descricoes +
                                 QStringLiteral("\n  FROM KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO M\n"
                                                " WHERE M.ID_MONITORAMENTO = :ID_MONITORAMENTO\n"
                                                " ORDER BY M.DATA_SOLICITACAO DESC, M.ID_ORDEM_COMPRA_MONITORAMENTO DESC"));
  DS_Monitoramento = Possui<DataSource>(Q_Monitoramento);

  // The rancher's newest card only.
  Q_PecuaristaCartaoAssinatura = Possui<Query>(kBase);
  Q_PecuaristaCartaoAssinatura->SetName(QStringLiteral("Q_PecuaristaCartaoAssinatura"));
  // The sorting needs the inner SELECT: Oracle numbers the rows before it applies an ORDER BY on
  // the same level, so ROWNUM = 1 there would pick an arbitrary card. Newest goes by
  // DATA_INCLUSAO, not by DATA_VIGENCIA, and the higher id wins a tie. The parameter is the
  // rancher's entity id, which the join turns into the ID_PECUARISTA of the cards. A rancher
  // without a card gives no row.
  Q_PecuaristaCartaoAssinatura->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3357*/ * FROM (\n"
      "SELECT PA.DATA_VIGENCIA, PA.CARTAO_ASSINATURA_NOME, PA.CARTAO_ASSINATURA_ARQUIVO\n"
      "  FROM KORVA_PEC.PECUARISTA_ASSINATURA PA\n"
      "  JOIN KORVA_PEC.PECUARISTA P ON P.ID_PECUARISTA = PA.ID_PECUARISTA\n"
      " WHERE P.ID_ENTIDADE = :ID_ENTIDADE\n"
      " ORDER BY PA.DATA_INCLUSAO DESC, PA.ID_PECUARISTA_ASSINATURA DESC\n"
      ") WHERE ROWNUM = 1"));
}
