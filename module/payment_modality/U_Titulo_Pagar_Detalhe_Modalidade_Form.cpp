// The form description of the payment-modality window: the header, the thirteen bank pages
// with their sub-pages, and on them the blocks the pages repeat, each built from its family's
// rows; the irregular parts (old Bradesco DOC/TED and DDA, HSBC, Citibank, Banrisul) are
// written out. Positions are free; names, captions, bindings and choice values are not.
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>

#include "module/framework/AcaoPendente.h"
#include "module/framework/C_Global_Form5.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/ui/ControlExtras.h"

using korva::ui::DbComboBox;
using korva::ui::DbEdit;
using korva::ui::DbRadioGroup;
using korva::ui::DbText;
using korva::ui::Label;
using korva::ui::PageControl;
using korva::ui::Panel;
using korva::ui::SpeedButton;
using korva::ui::TabSheet;
using modalidade_familias::BancoFornecedor;
using modalidade_regras::EditorChavePix;
using modalidade_regras::PaginaBanco;

namespace {

// Captions with accents pass through here because the source literals are UTF-8; fromLatin1 would
// turn each accented letter into two wrong characters. Control and column names are plain ASCII,
// so they go through fromLatin1.
QString u(const char* t) { return QString::fromUtf8(t); }

// What a bank page names after its own suffix: the payee block and the credit account.
struct DadosPagina {
  // The key that paginaDe compares with PaginaBanco::pagina, so the two spellings must agree, case
  // included: "TabBrasil" but "tabSafra".
  const char* pagina;
  // Ends the names of the labels built for each page, for example "lblValor" + "BB", so that
  // labels with the same caption keep distinct object names across pages.
  const char* sufixo;
  const char* painelFavorecido;  // "" when the payee sits on the page itself
  // Empty exactly when painelFavorecido is empty. DescrevePagina tests only painelFavorecido and
  // then uses both names.
  const char* painelDados;
  const char* valor;    // the value edit on VALOR
  const char* nome;     // RAZAO_SOCIAL_FAVORECIDO
  const char* pessoa;   // TIPO_PESSOA_FAVORECIDO
  const char* documento;  // CNPJ_CPF_FAVORECIDO
  // The order is fixed: DescrevePagina pairs these names by index with its column and caption
  // arrays, and takes odd indexes as the narrow digit edits.
  const char* conta[4];   // agency, its digit, account, its digit
  // An empty name means that the slip sub-page gets no entry row; leiaute is then not read either.
  const char* entrada;    // the slip sub-page's bar-code entry and layout choice
  const char* leiaute;
};

// The order of the rows here has no effect on the tabs, which follow PaginasBanco. A page added
// there needs its row here too, because DescrevePagina reads the row without testing for null.
const DadosPagina kPaginas[] = {
    {"TabBradesco", "Pagfor", "", "", "DBEdit1", "DBEdit32", "rgTipoPessoaPagfor", "dbeCnpjCpfFavorecidoPagfor",
     {"dbAgFornPagfor", "dbDigAgFornPagfor", "dbCcFornPagfor", "dbDigCcFornPagfor"}, "ed_Codigo_Barra",
     "rg_Linha_Barra"},
    {"TabHSBC", "HSBC", "", "", "DBEdit3", "DBEdit4", "rgTipoPessoaHSBC", "DBEdit5",
     {"DBEdit7", "DBEdit9", "DBEdit8", "DBEdit10"}, "edtCodBarHSBC", "rgTipoLayoutHSBC"},
    {"TabBrasil", "BB", "pnlFavorecidoBB", "pnlDadosFavorecidoBB", "dbValorBB", "dbeFavorecidoBB", "rgTipoPessoaBB",
     "dbeCnpjCpfFavorecidoBB", {"dbAgFornBB", "dbDigAgFornBB", "dbCcFornBB", "dbDigCcFornBB"}, "edtCodBarBB",
     "rgTipoLayoutBB"},
    {"TabReal", "Real", "pnlFavorecidoReal", "pnlDadosFavorecidoReal", "dbValorReal", "dbeFavorecidoReal",
     "rgTipoPessoaReal", "dbeCnpjCpfFavorecidoReal",
     {"dbAgFornReal", "dbDigAgFornReal", "dbCcFornReal", "dbDigCcFornReal"}, "edtCodBarReal", "rgTipoLayoutReal"},
    {"TabUnibanco", "Unb", "pnlFavorecidoUnb", "pnlDadosFavorecidoUnb", "dbValorUnb", "dbeFavorecidoUnb",
     "rgTipoPessoaUnb", "dbeCnpjCpfFavorecidoUnb", {"dbAgFornUnb", "dbDigAgFornUnb", "dbCcFornUnb", "dbDigCcFornUnb"},
     "edtCodBarUnb", "rgTipoLayoutUnb"},
    {"TabCitibank", "Ctb", "pnlFavorecidoCtb", "pnlDadosFavorecidoCtb", "dbValorCtb", "dbeFavorecidoCtb",
     "rgTipoPessoaCtb", "dbeCnpjCpfFavorecidoCtb", {"dbAgFornCtb", "dbDigAgFornCtb", "dbCcFornCtb", "dbDigCcFornCtb"},
     "edtCodBarCtb", "rgTipoLayoutCtb"},
    {"TabItau", "Itau", "pnlFavorecidoItau", "pnlDadosFavorecidoItau", "dbValorItau", "dbeFavorecidoItau",
     "rgTipoPessoaItau", "dbeCnpjCpfFavorecidoItau",
     {"dbAgFornItau", "dbDigAgFornItau", "dbCcFornItau", "dbDigCcFornItau"}, "edtCodBarItau", "rgTipoLayoutItau"},
    {"TabSantander", "Santander", "pnlFavorecidoSantander", "pnlDadosFavorecidoSantander", "dbValorSantander",
     "dbeFavorecidoSantander", "rgTipoPessoaSantander", "dbeCnpjCpfFavorecidoSantander",
     {"dbAgFornSantander", "dbDigAgFornSantander", "dbCcFornSantander", "dbDigCcFornSantander"},
     "edtCodBarSantander", "rgTipoLayoutSantander"},
    {"TabBradescoCNAB240", "Bradesco", "pnlFavorecidoBradesco", "pnlDadosFavorecidoBradesco", "dbValorBradesco",
     "dbeFavorecidoBradesco", "rgTipoPessoaBradesco", "dbeCnpjCpfFavorecidoBradesco",
     {"dbAgFornBradesco", "dbDigAgFornBradesco", "dbCcFornBradesco", "dbDigCcFornBradesco"}, "edtCodBarBradesco",
     "rgTipoLayoutBradesco"},
    {"TbSSicoob", "Sicoob", "PnlFavorecidoSicoob", "PnlFavorecidoCPF_CNPJSicoob", "dbValorSicoob",
     "dbeFavorecidoSicoob", "rgTipoPessoaSicoob", "dbeCnpjCpfFavorecidoSicoob",
     {"dbAgFornSicoob", "dbDigAgFornSicoob", "dbCcFornSicoob", "dbDigCcFornSicoob"}, "EdtCodBarraSicoob",
     "RdGTipoLayoutSicoob"},
    {"tabSofisa", "Sofisa", "pnlSofisaFavorecido", "pnlSofisaDadosFavorecido", "edtSofisaValor",
     "edtSofisaFavorecido", "rgSofisaTipoPessoa", "edtSofisaCnpjCpfFavorecido",
     {"edtSofisaAgenciaFornecedor", "edtSofisaDigitoAgenciaFornecedor", "edtSofisaContaCorrenteFornecedor",
      "edtSofisaDigitoContaCorrenteFornecedor"},
     "", ""},
    {"tabBanrisul", "Banrisul", "PnlBanrisulFavorecido", "PnlBanrisulDadosFavorecido", "edtBanrisulValor",
     "edtBanrisulFavorecido", "rgBanrisulTipoPessoa", "edtBanrisulCnpjCpfFavorecido",
     {"edtBanrisulAgenciaFornecedor", "edtBanrisulDigitoAgenciaFornecedor", "edtBanrisulContaCorrenteFornecedor",
      "edtBanrisulDigitoContaCorrenteFornecedor"},
     "", ""},
    {"tabSafra", "Safra", "PnlSafraFavorecido", "PnlSafraDadosFavorecido", "edtSafraValor", "edtSafraFavorecido",
     "rgSafraTipoPessoa", "edtSafraCnpjCpfFavorecido",
     {"edtSafraAgenciaFornecedor", "edtSafraDigitoAgenciaFornecedor", "edtSafraContaCorrenteFornecedor",
      "edtSafraDigitoContaCorrenteFornecedor"},
     "", ""},
};

// Gives the address of a row in the constant table, or nullptr for a page name that has no row.
const DadosPagina* paginaDe(const QString& nome) {
  for (const DadosPagina& p : kPaginas)
    if (nome == QLatin1String(p.pagina)) return &p;
  return nullptr;
}

// The sub-page captions of the form (those of the pages' own kind where the form names none).
QString legendaSubPagina(const QString& nome) {
  // Names whose caption the patterns below would miss or word differently. "tabSofisaPIX" would
  // get "Pix" from the pattern, and the table gives it "PIX".
  static const QHash<QString, QString> dadas = {
      {"TabSheet_cc", u("Crédito em Conta Corrente")},
      {"TabSheet_doc", u("DOC - Documento de Ordem de Crédito")},
      {"TabSheet_terceiro", u("Título de Terceiro")},
      {"TabSheet_ChequeOp", u("Cheque OP")},
      {"TabDDA", u("Rastreamento de Títulos (DDA)")},
      {"TabSheet1", u("Crédito em Conta Corrente")},
      {"TabSheet2", u("Liquidação de Títulos em Carteira de Cobrança no HSBC")},
      {"TabDupBancariaBB", u("Liquidação de Títulos em Carteira de Cobrança")},
      {"TabTributoBB", u("Tributo")},
      {"tabSofisaPIX", u("PIX")},
  };
  if (dadas.contains(nome)) return dadas.value(nome);
  // The case is ignored so that both spellings found in sub-page names, "Pix" and "PIX", match.
  if (nome.contains(QLatin1String("Pix"), Qt::CaseInsensitive)) return u("Pix");
  // Must come before the plain "Tributo" test: "ContasTributos" contains "Tributo" as well and
  // would otherwise get the shorter caption.
  if (nome.contains(QLatin1String("ContasTributos"))) return u("Contas e Tributos com Código de Barras");
  if (nome.contains(QLatin1String("Ipva"))) return u("Ipva");
  if (nome.contains(QLatin1String("Tributo"))) return u("Tributo");
  if (nome.contains(QLatin1String("Dup")) || nome.endsWith(QLatin1String("TT")) || nome.endsWith(QLatin1String("Titulo")))
    return u("Liquidação de Títulos em Carteira de Cobrança");
  // Whatever matches no pattern is taken as a credit sub-page, so a new kind of sub-page needs its
  // own entry or test above.
  return u("Crédito em Conta Corrente");
}

// The sub-page that holds a bank-field member.
QString subPaginaDoMembro(const BancoFornecedor& m, const PaginaBanco& p) {
  // These three members sit on the old Bradesco page, which has more sub-pages than one credit and
  // one slip, so position cannot place them.
  static const QHash<QString, QString> fora = {{"DBEdit26", "TabSheet_doc"},
                                               {"edBanco", "TabSheet_terceiro"},
                                               {"DBEdit115", "TabDDA"}};
  if (fora.contains(m.edit)) return fora.value(m.edit);
  // On the other pages position decides: the first sub-page is the credit one and the second the
  // slip one. For example DBEdit6, a credit row of TabHSBC, goes to the first sub-page and
  // DBEdit13 to the second. A list that is too short gives an empty name, not an error.
  return m.credito ? p.subPaginas.value(0) : p.subPaginas.value(1);
}

// A form of rows laid out as label and control.
class Grade {
public:
  // Giving the widget to the layout's constructor installs the layout on it, so the widget must
  // not have a layout yet. From then on the widget owns the layout, and the Grade object is just a
  // cursor that may be destroyed earlier.
  explicit Grade(QWidget* w) : g_(new QGridLayout(w)), w_(w) { g_->setContentsMargins(4, 4, 4, 4); }
  QWidget* dono() const { return w_; }
  template <class C>
  C* linha(const QString& rotulo, C* c) {
    // The grid has four columns: the label takes column 0 and the control spans 1 to 3. With an
    // empty caption no label is made and column 0 stays blank, so the control still lines up with
    // the rows around it.
    if (!rotulo.isEmpty()) g_->addWidget(new Label(w_, "lbl" + c->objectName(), rotulo), n_, 0);
    // The row counter moves on here, after the label has used the same row; the control is
    // returned so that a caller can go on setting it up in the same expression.
    g_->addWidget(c, n_++, 1, 1, 3);
    return c;
  }
  // A row whose caption label has a name of its own (a rule shows and hides it).
  template <class C>
  C* linhaRotulada(const QString& nomeRotulo, const QString& rotulo, C* c) {
    g_->addWidget(new Label(w_, nomeRotulo, rotulo), n_, 0);
    g_->addWidget(c, n_++, 1, 1, 3);
    return c;
  }
  // Takes the whole width, all four columns, for content that brings its own labels, such as a
  // bank block or the account row.
  void bloco(QWidget* c) { g_->addWidget(c, n_++, 0, 1, 4); }
  void fim() {
    // Gives the spare height to the first unused row, which pushes the filled rows to the top.
    // Call it after the last row: one added later would land in the stretched row.
    g_->setRowStretch(n_, 1);
    g_->setColumnStretch(3, 1);
  }

private:
  QGridLayout* g_;
  QWidget* w_;
  // The next free row. Each of the adding methods uses it and then moves it on by one.
  int n_ = 0;
};

// Makes an edit already bound to its column. The parent owns the edit, and its object name is what
// Controle later finds it by.
DbEdit* edit(QWidget* pai, const QString& nome, korva::db::DataSource* ds, const char* campo) {
  auto* e = new DbEdit(pai, nome);
  e->SetDataSource(ds);
  e->SetDataField(QString::fromLatin1(campo));
  return e;
}

// Captions and stored values are paired by position, so both lists need the same length and order:
// for the person type, choosing "Física", the first caption, stores "F", the first value.
DbRadioGroup* grupo(QWidget* pai, const QString& nome, const QString& legenda, korva::db::DataSource* ds,
                    const char* campo, const QStringList& itens, const QStringList& valores) {
  auto* g = new DbRadioGroup(pai, nome, legenda);
  g->SetDataSource(ds);
  g->SetDataField(QString::fromLatin1(campo));
  g->SetItems(itens);
  g->SetValues(valores);
  return g;
}

// A code edit with its search button and a text beside it, in a row of their own; F3 in the
// edit clicks the button (nothing while it is disabled).
struct LinhaCodigo {
  // Plain pointers to widgets that the parent owns; the struct itself can be dropped once the
  // handlers are bound. The caller still has to place linha in a layout.
  QWidget* linha;
  DbEdit* codigo;
  SpeedButton* busca;
};
LinhaCodigo linhaCodigo(QWidget* pai, const QString& nome, const QString& rotulo, const QString& edit,
                        korva::db::DataSource* ds, const char* campo, int largura, const QString& botao,
                        const QString& dica, QWidget* texto, const QString& nomeRotulo = {}) {
  LinhaCodigo l;
  l.linha = new QWidget(pai);
  l.linha->setObjectName(nome);
  auto* h = new QHBoxLayout(l.linha);
  h->setContentsMargins(0, 0, 0, 0);
  // Without a label name of its own the label is called "lbl" plus the edit's name, so
  // dbeFilialCitiBank gets "lbldbeFilialCitiBank", which does not clash with the text
  // lblFilialCitiBank beside it.
  h->addWidget(new Label(l.linha, nomeRotulo.isEmpty() ? "lbl" + edit : nomeRotulo, rotulo));
  l.codigo = new DbEdit(l.linha, edit);
  l.codigo->SetDataSource(ds);
  l.codigo->SetDataField(QString::fromLatin1(campo));
  l.codigo->setFixedWidth(largura);
  h->addWidget(l.codigo);
  l.busca = framework::BotaoComDica(l.linha, botao, QStringLiteral("..."), dica);
  h->addWidget(l.busca);
  // The caller creates the text under the sub-page, before this row exists. Here it moves into the
  // row, so that it is laid out, hidden and destroyed along with it.
  texto->setParent(l.linha);
  h->addWidget(texto, 1);
  // The handler outlives this function, so it captures the button pointer by value; a reference to
  // the local l would dangle after the return.
  auto* busca = l.busca;
  l.codigo->OnKeyDown = [busca](QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == Qt::Key_F3) busca->Click();
  };
  return l;
}

// A page's show handler: runs each time the page becomes visible (its window shown with it
// active, or the page brought forward), not for the window system's own show events.
class AoMostrar : public QObject {
public:
  // The filter is a child of the page it watches and is destroyed with it, which is why callers
  // can create one with new and keep no pointer.
  AoMostrar(QWidget* pagina, std::function<void(QObject*)> rotina) : QObject(pagina), rotina_(std::move(rotina)) {
    pagina->installEventFilter(this);
  }
  // Hands the page itself to the routine as the sender, so one routine can serve several pages.
  // Returning false lets the event go on to the page; returning true would keep the page from
  // handling its own show.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show && !e->spontaneous()) rotina_(o);
    return false;
  }

private:
  std::function<void(QObject*)> rotina_;
};

// Lists whose keys change nothing: the payment form changes by the mouse only.
void descartaTeclas(korva::ui::Control* c) {
  // Both handlers are needed, since the first sees key codes and the second typed characters.
  // Setting them replaces handlers assigned earlier, so call this before binding others to the
  // same list.
  c->OnKeyDown = [](QObject*, int& Key, Qt::KeyboardModifiers) { Key = 0; };
  c->OnKeyPress = [](QObject*, QChar& Key) { Key = QChar(); };
}

}  // namespace

// Builds what stands above the bank pages, and then the empty PageControl1. It has to run before
// DescrevePaginas, which hangs the pages on PageControl1 and binds the click of SpeedButton7. The
// toolbar and its buttons B_Novo, B_Grava and B_Sair must exist already.
void TF_Titulo_Pagar_Detalhe_Modalidade::DescreveCabecalho() {
  B_AtualizaCadForn = framework::BotaoBarra(ToolBar1, QStringLiteral("B_AtualizaCadForn"),
                                            QStringLiteral("&Atualizar Fornecedor"),
                                            u("Atualizar dados de conta corrente no cadastro do fornecedor"));
  B_Leitor = framework::BotaoBarra(ToolBar1, QStringLiteral("B_Leitor"), QStringLiteral("&Leitor"));
  // Arranged only now, because the list names the two buttons just created as well as the three
  // that were there before.
  framework::ArrangeToolBar({B_Novo, B_Grava, B_Sair, B_AtualizaCadForn, B_Leitor});
  B_AtualizaCadForn->OnClick = [this](QObject* s) { B_AtualizaCadFornClick(s); };

  // The body scrolls rather than squeezes: some sub-pages hold more than a small window shows,
  // and squeezed below their size their choices would vanish.
  auto* rolagem = new QScrollArea(this);
  rolagem->setObjectName(QStringLiteral("Panel_Rolagem"));
  rolagem->setFrameShape(QFrame::NoFrame);
  // Lets the body grow with the window; once the window is smaller than the body's minimum size,
  // the scroll bars appear.
  rolagem->setWidgetResizable(true);
  // Created without a parent because setWidget below makes the scroll area its owner.
  corpo_ = new QWidget;
  corpo_->setObjectName(QStringLiteral("Panel_Corpo"));
  rolagem->setWidget(corpo_);
  rolagem_ = rolagem;
  auto* v = new QVBoxLayout(corpo_);
  v->setContentsMargins(4, 4, 4, 4);
  auto* topo = new Panel(corpo_, QStringLiteral("Panel1"));
  auto* h = new QHBoxLayout(topo);
  h->setContentsMargins(2, 2, 2, 2);
  Label1 = new Label(topo, QStringLiteral("Label1"), QStringLiteral("Banco"));
  DBEdit2 = edit(topo, QStringLiteral("DBEdit2"), ds_, "CODIGO_BANCO_MODALIDADE");
  DBEdit2->setFixedWidth(60);
  SpeedButton6 = framework::BotaoComDica(topo, QStringLiteral("SpeedButton6"), QStringLiteral("..."),
                                         QStringLiteral("Pesquisa Banco"));
  // Its click is not bound here: SpeedButton7 is the row with an empty page in CadastrosBanco, and
  // DescrevePaginas binds it along with the other registry buttons.
  SpeedButton7 = framework::BotaoComDica(topo, QStringLiteral("SpeedButton7"), QStringLiteral("+"),
                                         QStringLiteral("Cadastrar Bancos"));
  DBText2 = new DbText(topo, QStringLiteral("DBText2"));
  DBText2->SetDataSource(ds_);
  DBText2->SetDataField(QStringLiteral("BANCO_MODALIDADE"));
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, DBEdit2, SpeedButton6, SpeedButton7, DBText2})
    h->addWidget(w);
  h->addStretch(1);
  v->addWidget(topo);
  DBEdit2->OnExit = [this](QObject* s) { DBEdit2Exit(s); };
  DBEdit2->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { DBEdit2KeyDown(s, k, m); };
  SpeedButton6->OnClick = [this](QObject* s) { SpeedButton6Click(s); };

  PageControl1 = new PageControl(corpo_, QStringLiteral("PageControl1"));
  PageControl1->OnChange = [this](QObject* s) { PageControl1Change(s); };
  // The stretch of 1 gives the pages all the height that the header row leaves over.
  v->addWidget(PageControl1, 1);
}

// Builds the pages first and only then what attaches to them, because the later steps find their
// neighbours by name through Controle. The order is pages, registry buttons, clearing buttons, PIX
// editors, and last the show handlers.
void TF_Titulo_Pagar_Detalhe_Modalidade::DescrevePaginas() {
  for (const PaginaBanco& p : modalidade_regras::PaginasBanco()) DescrevePagina(p);

  // The bank registry's buttons ("Cadastrar Bancos") on the slip sub-pages.
  for (const modalidade_familias::CadastroBanco& c : modalidade_familias::CadastrosBanco()) {
    // An empty page means the header button, which exists already; the other rows leave b null and
    // have their button created below.
    SpeedButton* b = c.pagina.isEmpty() ? SpeedButton7 : nullptr;
    if (!b) {
      // Beside the slip bank of its page.
      QWidget* junto = nullptr;
      // Finds the search button of the page's slip bank. On TabBradesco, for example, the three
      // credit rows are skipped and B_Banco_Pagfor is found, so SpeedButton5 joins that button's
      // row.
      for (const BancoFornecedor& m : modalidade_familias::BancosFornecedor())
        if (m.pagina == c.pagina && !m.credito) junto = Controle(m.botao);
      // Falls back to the bank page itself when the slip button was not found.
      QWidget* pai = junto ? junto->parentWidget() : Pagina(c.pagina);
      b = framework::BotaoComDica(pai, c.botao, QStringLiteral("+"), QStringLiteral("Cadastrar Bancos"));
      if (auto* fila = pai->layout()) fila->addWidget(b);
    }
    b->OnClick = [this](QObject* s) { CadastraBancoClick(s); };
  }

  // Entry-clearing buttons beside their entries.
  for (const modalidade_familias::LimpaEntrada& l : modalidade_familias::LimpaEntradas()) {
    // The first entry of the row decides the place: the button goes into the widget that holds
    // this entry, or onto the page if there is no such control.
    QWidget* entrada = Controle(l.entradas.front());
    QWidget* pai = entrada ? entrada->parentWidget() : Pagina(l.pagina);
    auto* b = framework::BotaoComDica(pai, l.botao, QStringLiteral("X"), QStringLiteral("Limpar"));
    if (auto* fila = pai->layout()) fila->addWidget(b);
    // The address points into the static table behind LimpaEntradas, so it stays good for as long
    // as the button can be clicked.
    const modalidade_familias::LimpaEntrada* linha = &l;
    b->OnClick = [this, linha](QObject*) { LimpaEntrada(*linha); };
  }

  // The PIX key editors.
  for (const EditorChavePix& e : modalidade_regras::EditoresChavePix()) {
    QWidget* pai = Controle(e.pagina);
    // The Grade is local to this pass of the loop, but the widget and its layout belong to the
    // page and stay. The new widget is needed because the page may already have a layout of its
    // own.
    Grade grade_(new QWidget(pai));
    Grade* grade = &grade_;
    if (auto* l = pai->layout()) l->addWidget(grade->dono());
    QStringList itens, valores;
    const auto& tipos = modalidade_regras::TiposChavePix();
    // The Banrisul group offers every key kind in the list and the other editors leave out the
    // last one. If the list had five kinds, Banrisul would show five and the others four, so a
    // kind appended to the list would show on Banrisul alone and bring the previous last one to
    // the other editors.
    const int quantos = e.grupoTipo.contains(QLatin1String("Banrisul")) ? int(tipos.size()) : int(tipos.size()) - 1;
    for (int i = 0; i < quantos; ++i) {
      itens << tipos[i].legenda;
      valores << tipos[i].codigo;
    }
    auto* tipo = grade->linha(QString(), grupo(grade->dono(), e.grupoTipo, QStringLiteral("Tipo Chave"), ds_,
                                                 "TIPO_CHAVE", itens, valores));
    // As many columns as items puts the choices in a single row.
    tipo->SetColumns(itens.size());
    auto* chave = new korva::ui::DbMemo(grade->dono(), e.campoChave);
    chave->SetDataSource(ds_);
    chave->SetDataField(QStringLiteral("CHAVE_PIX"));
    chave->setFixedHeight(40);
    grade->linha(QStringLiteral("Chave Pix"), chave);
    // An editor whose row names no QR code field is built without one, and then nothing in this
    // block is bound to PIX_QRCODE.
    if (!e.campoQrCode.isEmpty()) {
      auto* qr = new korva::ui::DbMemo(grade->dono(), e.campoQrCode);
      qr->SetDataSource(ds_);
      qr->SetDataField(QStringLiteral("PIX_QRCODE"));
      grade->linha(QStringLiteral("Pix QR-CODE"), qr);
    }
    // The account group needs an object name even where the row leaves it empty, so this fixed one
    // stands in. Two rows with an empty name would produce two controls of the same name.
    const QString conta = e.grupoConta.isEmpty() ? QStringLiteral("rgSofisaTipoContaPix") : e.grupoConta;
    grade->linha(QString(), grupo(grade->dono(), conta, QStringLiteral("Tipo de Conta"), ds_, "TIPO_CONTA",
                                  {QStringLiteral("Conta Corrente"), QStringLiteral("Conta Pagamento"),
                                   u("Conta Poupança")},
                                  {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));
    grade->fim();
    // The four handlers below keep this address, so the table behind EditoresChavePix must outlive
    // the window.
    const EditorChavePix* linha = &e;
    // Both events lead to the same routine and differ in the flag: false from OnValueChange, true
    // from OnChange.
    tipo->OnValueChange = [this, linha](QObject*) { TrocaTipoChave(*linha, false); };
    tipo->OnChange = [this, linha](QObject*) { TrocaTipoChave(*linha, true); };
    chave->OnKeyPress = [this, linha](QObject*, QChar& k) { TeclaChave(*linha, k); };
    chave->OnExit = [this, linha](QObject*) { SaidaChave(*linha); };
    korva::ui::SetMemoMaxLength(chave, modalidade_regras::TamanhoChave(-1));
  }
  auto* banrisul = Controle<DbRadioGroup>(QStringLiteral("ckb_Banrisul_tipo_chave_pix"));
  // The loop above has already given this group its TrocaTipoChave handler. The old handler is
  // copied into the new one and runs first, so the Banrisul rule is added and does not replace it.
  // This has to stay after the loop, which would otherwise overwrite it.
  banrisul->OnChange = [this, troca = banrisul->OnChange](QObject* s) {
    if (troca) troca(s);
    ckb_Banrisul_tipo_chave_pixClick(s);
  };

  // The pages' show handlers.
  new AoMostrar(Pagina(QStringLiteral("TabBrasil")), [this](QObject* s) { TabBrasilShow(s); });
  new AoMostrar(Pagina(QStringLiteral("TabReal")), [this](QObject* s) { TabRealShow(s); });
  // Six credit sub-pages share one routine, which can tell them apart by the sender, the sub-page
  // being shown. The sub-pages must have been built by now, as the filter is installed on them at
  // once.
  for (const char* credito : {"TabCreditoCCBB", "TabCreditoCCReal", "TabCreditoCCUnb", "TabCreditoCCItau",
                              "TabCreditoCCSantander", "TabCreditoCCBradesco"})
    new AoMostrar(Pagina(QString::fromLatin1(credito)), [this](QObject* s) { TabCreditoCCBBShow(s); });
}

// Builds one bank page from top to bottom: payment form and value, payee, sub-pages, then the bank
// blocks from the family rows, and last the parts that only some pages have. Those parts fetch
// controls by name or add rows to the grids, so they have to follow the common ones.
QWidget* TF_Titulo_Pagar_Detalhe_Modalidade::DescrevePagina(const PaginaBanco& p) {
  auto* aba = new TabSheet(PageControl1, p.pagina, p.legenda);
  auto* v = new QVBoxLayout(aba);
  v->setContentsMargins(4, 4, 4, 4);
  // The page's own control names; everything below reads them without a null test.
  const DadosPagina* d = paginaDe(p.pagina);

  // The payment form and the value.
  auto* topo = new QWidget(aba);
  auto* h = new QHBoxLayout(topo);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(new Label(topo, "lblForma" + QString::fromLatin1(d->sufixo), QStringLiteral("Forma de Lançamento")));
  // A page whose list is known to ListaDeFormas gets a combo with fixed captions, bound to
  // DESCRICAO_MODALIDADE. The others get a lookup list bound to MODALIDADE_PAGAMENTO, so the two
  // kinds work on different columns.
  if (modalidade_regras::ListaDeFormas(p.lista)) {
    auto* lista = new DbComboBox(topo, p.lista, false);
    QStringList itens;
    for (const auto& i : modalidade_regras::ListaDeFormas(p.lista)->itens) itens << i.legenda;
    // The CNAB 240 list is sorted; every caption keeps its own code.
    if (p.lista == QLatin1String("DBCBFormaLancamentoBradesco")) itens = modalidade_regras::OrdemDaListaOrdenada(itens);
    lista->SetItems(itens);
    lista->SetDataSource(ds_);
    lista->SetDataField(QStringLiteral("DESCRICAO_MODALIDADE"));
    if (p.lista == QLatin1String("DBComboBox1") || p.lista == QLatin1String("DBComboBox2")) descartaTeclas(lista);
    h->addWidget(lista, 1);
  } else {
    auto* lista = new korva::ui::DbLookupComboBox(topo, p.lista);
    lista->SetDataSource(ds_);
    lista->SetDataField(QStringLiteral("MODALIDADE_PAGAMENTO"));
    h->addWidget(lista, 1);
  }
  h->addWidget(new Label(topo, "lblValor" + QString::fromLatin1(d->sufixo), QStringLiteral("Valor")));
  auto* valor = edit(topo, QString::fromLatin1(d->valor), ds_, "VALOR");
  valor->setFixedWidth(110);
  h->addWidget(valor);
  v->addWidget(topo);

  // The payee: on its panels, or on the page itself.
  QWidget* fav = aba;
  QWidget* dados = aba;
  // Tests the first character, so an empty name counts as no panel. TabBradesco and TabHSBC are
  // the two pages with empty names.
  if (*d->painelFavorecido) {
    fav = new Panel(aba, QString::fromLatin1(d->painelFavorecido));
    dados = new Panel(fav, QString::fromLatin1(d->painelDados));
  }
  {
    auto* gf = new QGridLayout();
    QWidget* alvo = *d->painelFavorecido ? fav : aba;
    if (*d->painelFavorecido) fav->setLayout(gf);
    gf->setContentsMargins(0, 0, 0, 0);
    gf->addWidget(new Label(alvo, "lblFavorecido" + QString::fromLatin1(d->sufixo), QStringLiteral("Favorecido")), 0, 0);
    gf->addWidget(edit(alvo, QString::fromLatin1(d->nome), ds_, "RAZAO_SOCIAL_FAVORECIDO"), 0, 1);
    // With panels, the person type and document go on the inner panel; without them, they start on
    // the page and move when their layout is installed below.
    QWidget* dd = *d->painelFavorecido ? dados : alvo;
    auto* gd = new QHBoxLayout();
    if (*d->painelFavorecido) dados->setLayout(gd);
    gd->setContentsMargins(0, 0, 0, 0);
    auto* pessoa = grupo(dd, QString::fromLatin1(d->pessoa), QStringLiteral("Tipo Pessoa"), ds_,
                         "TIPO_PESSOA_FAVORECIDO", {u("Física"), u("Jurídica")},
                         {QStringLiteral("F"), QStringLiteral("J")});
    pessoa->SetColumns(2);
    gd->addWidget(pessoa);
    gd->addWidget(new Label(dd, "lblCnpjCpf" + QString::fromLatin1(d->sufixo), QStringLiteral("CNPJ/CPF")));
    gd->addWidget(edit(dd, QString::fromLatin1(d->documento), ds_, "CNPJ_CPF_FAVORECIDO"));
    if (*d->painelFavorecido) {
      gf->addWidget(dados, 1, 0, 1, 2);
      v->addWidget(fav);
    } else {
      // The page already has its vertical layout and a widget can hold just one, so each of the
      // two payee rows gets a widget of its own inside a common box. Either way the payee block
      // adds a single item to the page's layout, which the position used for the Itaú payer relies
      // on.
      auto* caixa = new QWidget(aba);
      auto* cv = new QVBoxLayout(caixa);
      cv->setContentsMargins(0, 0, 0, 0);
      auto* linhaNome = new QWidget(caixa);
      // The plain layouts were built for the page: hand their widgets to the box.
      linhaNome->setLayout(gf);
      auto* linhaDados = new QWidget(caixa);
      linhaDados->setLayout(gd);
      cv->addWidget(linhaNome);
      cv->addWidget(linhaDados);
      v->addWidget(caixa);
    }
  }

  // The sub-pages.
  auto* sub = new PageControl(aba, p.controle);
  // The grids by sub-page name, so that the family blocks and the irregular parts can add rows to
  // the same sub-page. The pointers are owned here and freed at the end of the function.
  QHash<QString, Grade*> grades;
  for (const QString& s : p.subPaginas) {
    auto* folha = new TabSheet(sub, s, legendaSubPagina(s));
    grades.insert(s, new Grade(folha));
  }
  v->addWidget(sub, 1);

  // The bank blocks of the page's members, each on its sub-page.
  for (const BancoFornecedor& m : modalidade_familias::BancosFornecedor()) {
    if (m.pagina != p.pagina) continue;
    // The name must be one of the page's sub-pages: value() gives a null pointer for an unknown
    // name, and the grid is used straight away.
    Grade* g = grades.value(subPaginaDoMembro(m, p));
    // The two callbacks receive the member's row with the sender, so one search routine and one
    // exit routine serve the banks of every page.
    const modalidade_blocos::BlocoBanco b = modalidade_blocos::ConstroiBanco(
        g->dono(), m, ds_, [this](const BancoFornecedor& mm, QObject* s) { PesquisaBanco(mm, s); },
        [this](const BancoFornecedor& mm, QObject* s) { SaidaBanco(mm, s); });
    // The block's edit sits in a row widget; adding that parent brings in what the row holds.
    g->bloco(b.edit->parentWidget());
    // The account row is built once per page, because kPaginas names just one set of four edits
    // for it. The old Bradesco page has three credit members, and only DBEdit19 gets the row;
    // without this test the same four names would be created three times.
    if (m.credito && m.edit != QLatin1String("DBEdit26") && m.edit != QLatin1String("DBEdit115")) {
      auto* conta = new QWidget(g->dono());
      auto* hc = new QHBoxLayout(conta);
      hc->setContentsMargins(0, 0, 0, 0);
      const char* colunas[] = {"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR",
                               "DIGITO_CONTA_FORNECEDOR"};
      const char* rotulos[] = {"Agência", "Dígito", "Conta Corrente", "Dígito"};
      for (int i = 0; i < 4; ++i) {
        hc->addWidget(new Label(conta, "lbl" + QString::fromLatin1(d->conta[i]), u(rotulos[i])));
        auto* e = edit(conta, QString::fromLatin1(d->conta[i]), ds_, colunas[i]);
        // Odd indexes are the digit edits: 1 and 3 get 30 pixels, while 0 and 2, the agency and
        // the account, get 90.
        e->setFixedWidth(i % 2 ? 30 : 90);
        hc->addWidget(e);
      }
      hc->addStretch(1);
      g->bloco(conta);
    }
    if (!m.credito) {
      g->linha(QStringLiteral("Tipo Código Barra"), edit(g->dono(), m.tipoCodBar, ds_, "ID_TIPO_CODBAR"))
          ->setFixedWidth(60);
      // The last three rows of kPaginas, Sofisa, Banrisul and Safra, have an empty entry name and
      // so get no bar-code row.
      if (*d->entrada) {
        auto* entrada = new QWidget(g->dono());
        auto* he = new QHBoxLayout(entrada);
        he->setContentsMargins(0, 0, 0, 0);
        // The layout choice and the entry beside it are plain controls with no data source, so
        // what is typed here does not reach the record through a binding.
        auto* layout = new korva::ui::RadioGroup(entrada, QString::fromLatin1(d->leiaute), QStringLiteral("Tipo"));
        layout->SetItems({u("Código de Barra"), u("Linha Digitável")});
        layout->SetColumns(2);
        he->addWidget(layout);
        he->addWidget(new korva::ui::Edit(entrada, QString::fromLatin1(d->entrada)), 1);
        g->bloco(entrada);
      }
    }
  }

  // The irregular parts.
  const QString nome = p.pagina;
  if (nome == QLatin1String("TabBradesco")) {
    // The old Bradesco page also fills the window's members DBEdit1 and DBComboBox1, here with the
    // value edit and the payment-form list built above.
    DBEdit1 = valor;
    DBComboBox1 = Controle<DbComboBox>(QStringLiteral("DBComboBox1"));
    Grade* cc = grades.value(QStringLiteral("TabSheet_cc"));
    // The captions the change rule shows and hides with their controls.
    cc->linha(QString(), new Label(cc->dono(), QStringLiteral("Label45"), QStringLiteral("Tipo de Documento")));
    cc->linha(QString(), grupo(cc->dono(), QStringLiteral("AdrockRadioGroup5"), QString(), ds_,
                               "TIPO_DOCUMENTO", {"01", "02", "03", "04", "05"}, {"01", "02", "03", "04", "05"}))
        ->SetColumns(5);
    auto* hora1 = new korva::ui::DbTimeEdit(cc->dono(), QStringLiteral("AdrockDBDateTimeEdit1"));
    hora1->SetDataSource(ds_);
    hora1->SetDataField(QStringLiteral("HORA_CONSULTA_SALDO"));
    cc->linhaRotulada(QStringLiteral("Label3"), QStringLiteral("Hora Consulta Saldo"), hora1);
    Grade* doc = grades.value(QStringLiteral("TabSheet_doc"));
    // Writes "C" or "D" to CAMPO_LIVRE, the column that the edit dbeDDA1 on the DDA sub-page shows
    // as free text.
    auto* tipoDoc = doc->linha(QString(), grupo(doc->dono(), QStringLiteral("AdrockRadioGroup2"), QStringLiteral("Tipo DOC/TED"),
                                                ds_, "CAMPO_LIVRE",
                                                {QStringLiteral("C (Outra Titularidade)"),
                                                 QStringLiteral("D (Mesma Titularidade)")},
                                                {QStringLiteral("C"), QStringLiteral("D")}));
    // Fifteen captions and fifteen codes, paired by position. The codes run from 1 to 14 and then
    // jump to 99 for "Outros", so the position cannot stand in for the code.
    auto* fin = doc->linha(
        QString(),
        grupo(doc->dono(), QStringLiteral("AdrockRadioGroup3"), QStringLiteral("Finalidade"), ds_, "FINALIDADE_DOC",
              {u("Crédito em Conta Corrente"), u("Pagamento de Aluguel/Condomínios"), u("Pagamento de Duplicatas/Títulos"),
               u("Pagamento de Dividendos"), u("Pagamento de Mensalidades Escolares"), u("Pagamento de Salários"),
               u("Pagamento de Fornec/Honor."), u("Operações de Câmbio/Fundos/Bolsa Valores"),
               u("Repasse Arrec./Pagto Tributos"), u("Transferência Internac. em Reais"), u("DOC/TED para Poupança"),
               u("DOC/TED para Depósito Judicial"), u("Pensão Alimentícia"), u("Restituição de Imposto de Renda"),
               u("Outros")},
              {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "99"}));
    fin->SetColumns(3);
    // A short alternative to the list above on the same column, FINALIDADE_DOC, with the same
    // codes: "12" means the judicial deposit in both. It starts hidden, so at first just the long
    // list shows.
    auto* fin4 = doc->linha(QString(), grupo(doc->dono(), QStringLiteral("AdrockRadioGroup4"), QStringLiteral("Finalidade"),
                                             ds_, "FINALIDADE_DOC",
                                             {u("Crédito em Conta Corrente"), u("DOC para Depósito Judicial")},
                                             {QStringLiteral("1"), QStringLiteral("12")}));
    // Here TIPO_CONTA gets two-digit codes, 01 to 03 for individual accounts and 11 to 13 for
    // joint ones. The DDA group cxDBRadioGroup10 writes "1" or "2" to the same column, so the code
    // format depends on the sub-page.
    auto* conta = doc->linha(QString(), grupo(doc->dono(), QStringLiteral("AdrockDBRadioGroup1"), QStringLiteral("Tipo Conta"),
                                              ds_, "TIPO_CONTA",
                                              {u("Conta Corrente Individual"), u("Conta Poupança Individual"),
                                               u("Cota Depósito judicial/Dep. consignação Individual"),
                                               u("Conta Corrente Conjunta"), u("Conta Poupança Conjunta"),
                                               u("Conta depósito judicial/Dep. consignação conjunta")},
                                              {"01", "02", "03", "11", "12", "13"}));
    conta->SetColumns(2);
    // A second time edit on HORA_CONSULTA_SALDO, the column that AdrockDBDateTimeEdit1 shows on
    // the account sub-page; it differs in having an exit rule.
    auto* hora4 = new korva::ui::DbTimeEdit(doc->dono(), QStringLiteral("AdrockDBDateTimeEdit4"));
    hora4->SetDataSource(ds_);
    hora4->SetDataField(QStringLiteral("HORA_CONSULTA_SALDO"));
    doc->linhaRotulada(QStringLiteral("Label2"), QStringLiteral("Hora Consulta Saldo"), hora4);
    fin4->hide();
    tipoDoc->OnChange = [this](QObject* s) { AdrockRadioGroup2Click(s); };
    tipoDoc->OnExit = [this](QObject* s) { AdrockRadioGroup2Exit(s); };
    fin->OnExit = [this](QObject* s) { AdrockRadioGroup3Exit(s); };
    hora4->OnExit = [this](QObject* s) { AdrockDBDateTimeEdit4Exit(s); };
    Grade* op = grades.value(QStringLiteral("TabSheet_ChequeOp"));
    op->linha(u("Instrução"), edit(op->dono(), QStringLiteral("Edit1"), ds_, "INSTRUCAO"));
    Grade* dda = grades.value(QStringLiteral("TabDDA"));
    auto* painel = new Panel(dda->dono(), QStringLiteral("Panel14"));
    auto* gp = new QGridLayout(painel);
    // Pairs of column and caption. The position gives the control names, so the third pair becomes
    // lblDDA2 and dbeDDA2; inserting a pair renames those after it, and the loop's bound of 5 must
    // follow the number of pairs.
    const char* dd[][2] = {{"MOEDA", "Moeda"},
                           {"CAMPO_LIVRE", "Campo Livre"},
                           {"DIGITO_CODIGO_BARRA", "Dígito Código Barra"},
                           {"RECONHECIMENTO_DIVIDA", "Reconhecimento Dívida"},
                           {"CODIGO_MOTIVO_ALEGACAO", "Motivo Alegação"}};
    for (int i = 0; i < 5; ++i) {
      gp->addWidget(new Label(painel, QStringLiteral("lblDDA%1").arg(i), u(dd[i][1])), i, 0);
      gp->addWidget(edit(painel, QStringLiteral("dbeDDA%1").arg(i), ds_, dd[i][0]), i, 1);
    }
    dda->bloco(painel);
    auto* tipoConta = dda->linha(QString(), grupo(dda->dono(), QStringLiteral("cxDBRadioGroup10"), QStringLiteral("Tipo Conta"),
                                                  ds_, "TIPO_CONTA", {QStringLiteral("Conta Corrente"), u("Poupança")},
                                                  {QStringLiteral("1"), QStringLiteral("2")}));
    dda->linha(QString(), grupo(dda->dono(), QStringLiteral("cxDBRadioGroup18"), QStringLiteral("Tipo Documento"), ds_,
                                "TIPO_DOCUMENTO", {"01", "02", "03", "04", "05"}, {"01", "02", "03", "04", "05"}));
    tipoConta->OnExit = [this](QObject* s) { cxDBRadioGroup10Exit(s); };
    // DBEdit32 is the payee name edit that kPaginas names for this page. It was created in the
    // payee block above and is fetched by name to get its rule.
    Controle<DbEdit>(QStringLiteral("DBEdit32"))->OnExit = [this](QObject* s) { DBEdit32Exit(s); };
  } else if (nome == QLatin1String("TabHSBC")) {
    Grade* cc = grades.value(QStringLiteral("TabSheet1"));
    cc->linha(QString(), grupo(cc->dono(), QStringLiteral("AdrockDBRadioGroup12"),
                               u("Tipo do Serviço / Tipo do Pagamento"), ds_, "FINALIDADE_DOC",
                               {QStringLiteral("Pagamento Fornecedor"), QStringLiteral("Outros")},
                               {QStringLiteral("20"), QStringLiteral("99")}))
        ->SetColumns(2);
    auto* tipoConta = cc->linha(QString(), grupo(cc->dono(), QStringLiteral("AdrockDBRadioGroup6"), QStringLiteral("Tipo Conta"),
                                                 ds_, "TIPO_CONTA",
                                                 {QStringLiteral("1 - Conta Corrente"), u("2 - Poupança")},
                                                 {QStringLiteral("1"), QStringLiteral("2")}));
    auto* desc = new DbText(cc->dono(), QStringLiteral("DBText4"));
    desc->SetDataSource(ds_);
    desc->SetDataField(QStringLiteral("DESCRICAO_PARAMETRO_PAG_INSS"));
    // The label gets the name Label17 instead of the derived one, and the text beside the code is
    // bound to the description column, so it follows the record.
    const LinhaCodigo inss = linhaCodigo(cc->dono(), QStringLiteral("pnlInssHSBC"), QStringLiteral("Código Pagamento INSS"),
                                         QStringLiteral("DBEdit11"), ds_, "CODIGO_PARAMETRO_PAG_INSS", 70,
                                         QStringLiteral("SpeedButton9"), QStringLiteral("Pesquisa Código Pagamento INSS"),
                                         desc, QStringLiteral("Label17"));
    cc->bloco(inss.linha);
    inss.busca->OnClick = [this](QObject* s) { SpeedButton9Click(s); };
    inss.codigo->OnExit = [this](QObject* s) { DBEdit11Exit(s); };
    // The account type and the document edit DBEdit5 share one exit rule, so leaving either of
    // them runs the same routine.
    tipoConta->OnExit = [this](QObject* s) { DBEdit5Exit(s); };
    Controle<DbEdit>(QStringLiteral("DBEdit5"))->OnExit = [this](QObject* s) { DBEdit5Exit(s); };
    Controle<DbEdit>(QStringLiteral("DBEdit4"))->OnExit = [this](QObject* s) { DBEdit4Exit(s); };
  } else if (nome == QLatin1String("TabCitibank")) {
    Grade* cc = grades.value(QStringLiteral("TabCreditoCCCtb"));
    // Unlike the INSS row, the text here is a plain Label with no column behind it, so the record
    // does not fill it by itself.
    const LinhaCodigo filial =
        linhaCodigo(cc->dono(), QStringLiteral("pnlFilialCtb"), QStringLiteral("Filial"),
                    QStringLiteral("dbeFilialCitiBank"), ds_, "CODIGO_FILIAL", 50, QStringLiteral("psqFilialCitiBank"),
                    QStringLiteral("Pesquisa Filial"), new Label(cc->dono(), QStringLiteral("lblFilialCitiBank")));
    cc->bloco(filial.linha);
    filial.busca->OnClick = [this](QObject* s) { psqFilialCitiBankClick(s); };
    filial.codigo->OnExit = [this](QObject* s) { dbeFilialCitiBankExit(s); };
  } else if (nome == QLatin1String("TabItau")) {
    auto* pagador = new Panel(aba, QStringLiteral("pnlPagadorItau"));
    auto* hp = new QHBoxLayout(pagador);
    hp->addWidget(new Label(pagador, QStringLiteral("lblPagadorItau"), QStringLiteral("Pagador")));
    hp->addWidget(edit(pagador, QStringLiteral("dbePagadorItau"), ds_, "RAZAO_SOCIAL_PAGADOR"), 1);
    // Position 2 falls between the payee block and the sub-pages, since the page's layout holds
    // the top row at 0, the payee at 1 and the sub-pages at 2. An item added earlier in the page
    // would shift this.
    v->insertWidget(2, pagador);
  } else if (nome == QLatin1String("tabBanrisul")) {
    Grade* cc = grades.value(QStringLiteral("tabBanrisulContaCorrente"));
    // The choice stores the clearing code as text: "700" for DOC, "018" for TED and "009" for PIX.
    // The leading zeros are part of the value.
    cc->linha(QString(), grupo(cc->dono(), QStringLiteral("rgpBanrisulCamaraCompensacao"), u("Câmara de Compensação"),
                               ds_, "CODIGO_COMPENSACAO",
                               {QStringLiteral("DOC"), QStringLiteral("TED"), QStringLiteral("PIX")},
                               {QStringLiteral("700"), QStringLiteral("018"), QStringLiteral("009")}))
        ->SetColumns(3);
    auto* pix = new Panel(cc->dono(), QStringLiteral("pnlBanrisulPix"));
    // The panel starts empty, and its layout is there so that what is added later gets placed:
    // DescrevePaginas adds an editor to its parent's layout only if the parent has one.
    new QVBoxLayout(pix);
    cc->bloco(pix);
  }
  // These three pages use the payee name rule of the old Bradesco page. The edit's name differs
  // per page and so comes from the kPaginas row.
  if (nome == QLatin1String("tabSofisa") || nome == QLatin1String("tabBanrisul") || nome == QLatin1String("tabSafra"))
    Controle<DbEdit>(QString::fromLatin1(d->nome))->OnExit = [this](QObject* s) { DBEdit32Exit(s); };
  // Closes the grids only now, because the irregular parts above still add rows to them.
  for (Grade* g : grades) g->fim();
  qDeleteAll(grades);  // the layouts stay with their pages
  return aba;
}
