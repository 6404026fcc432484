/*
 * Lists payable titles, searches them, opens the editor on them and holds the rules a title must
 * pass to be posted or deleted. A search binds its parameters in pesquisa and opens Q_TituloPagar,
 * whose BeforeOpen handler then turns on the statement's criteria blocks and binds the typed
 * value. The editor works on that same dataset, so its inserts, edits, posts and deletes run
 * through the handlers here. Receipts and the cheque request hand the selected keys to their
 * queries through the session's IN-list key 0.
 */
#include "module/payables/U_Titulo_Pagar.h"

#include <QApplication>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QPrinter>
#include <QResizeEvent>
#include <QScopeGuard>

#include "module/framework/BotaoBarra.h"
#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/framework/C_EntryGrid5.h"
#include "module/framework/C_Global_Form5.h"
#include "module/framework/CriaConsulta.h"
#include "module/payables/U_Titulo_PagarSQL.h"
#include "module/payables/U_Titulo_Pagar_DataPagamentoSQL.h"
#include "module/payables/U_Relatorio_Solicitacao_Cheque.h"
#include "module/payables/U_Titulo_Pagar_DataPagamento.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "module/banks/Comum.h"
#include "platform/db/Errors.h"
#include "platform/report/Output.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Util.h"

using korva::db::Dataset;
using korva::db::FieldType;
using korva::db::Query;
using korva::ui::CheckBox;
using korva::ui::Label;
using korva::ui::SpeedButton;

QPointer<TF_Titulo_Pagar> F_Titulo_Pagar;

namespace {

// Names the database for the short-lived queries that the handlers below create on the stack.
const QString kBase = QStringLiteral("Data_Base");

// The search fields of "&Campo", in their order: the parameter each binds and how its text is
// read.
enum class Tipo { Texto, Numero, Data };
struct CampoPesquisa {
  const char* rotulo;
  const char* parametro;
  Tipo tipo;
};
// The position of an entry is its item in ComboBox1 and also the number of its criteria block:
// "Valor" stands at index 9 and turns on CRITERIO-09. An entry added in the middle would push the
// later ones off their blocks, so the order here and in the list statement must change together.
const CampoPesquisa kCampos[] = {
    {"Numero_Titulo", "NUMERO_TITULO", Tipo::Texto},
    {"Sequencial_Titulo_Pagar", "CHAVE", Tipo::Numero},
    {"Codigo_Especie", "CODIGO_ESPECIE", Tipo::Texto},
    {"Numero_Titulo_Banco", "NUMERO_TITULO_BANCO", Tipo::Texto},
    {"Favorecido", "FAVORECIDO", Tipo::Texto},
    {"Nome_Fantasia_Fornecedor", "NOME_FANTASIA", Tipo::Texto},
    {"Data_Emissao", "DATA_EMISSAO", Tipo::Data},
    {"Data_Vencimento", "DATA_VENCIMENTO", Tipo::Data},
    {"Data_Baixa", "DATA_BAIXA", Tipo::Data},
    {"Valor", "VALOR", Tipo::Numero},
    {"Código Fornecedor", "CODIGO_FORNECEDOR", Tipo::Texto},
    {"No. Ordem Venda", "NUMERO_ORDEM_VENDA", Tipo::Texto},
    {"No. Referência Frigorifico", "NUMERO_REFERENCIA_FRIGORIFICO", Tipo::Texto},
    {"No. Referência Cliente", "NUMERO_REFERENCIA_CLIENTE", Tipo::Texto},
};
constexpr int kNumCampos = static_cast<int>(sizeof(kCampos) / sizeof(kCampos[0]));

// The grid's "PagFor" column.
constexpr int kColunaPagFor = 10;

// The pictures of the "PagFor" column, 13 x 13: an empty grey box when no electronic payment
// waits for its return, a full orange one when one does.
QPixmap figuraPagFor(bool pendente) {
  QPixmap p(13, 13);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(QColor(0x60, 0x60, 0x60));
  g.setBrush(pendente ? QColor(0xFF, 0x8C, 0x00) : QColor(0xE0, 0xE0, 0xE0));
  // The one-pixel outline adds a pixel at the right and at the bottom, so a 12 by 12 rectangle
  // fills the 13 by 13 picture.
  g.drawRect(0, 0, 12, 12);
  return p;
}

// The operators each field offers: numbers and dates compare, texts also match patterns.
const QStringList& operadores(int campo) {
  static const QStringList comparacao{QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral("<="),
                                      QStringLiteral(">"),  QStringLiteral(">="), QStringLiteral("<>")};
  static const QStringList texto = QStringList{QStringLiteral("Contendo"), QStringLiteral("Iniciado"),
                                               QStringLiteral("Finalizado")} +
                                   comparacao;
  // An index outside the table, such as -1 when no field is chosen, gets the text list, so
  // ComboBox1Change can pass the combo's index unchecked.
  const bool compara = campo >= 0 && campo < kNumCampos && kCampos[campo].tipo != Tipo::Texto;
  return compara ? comparacao : texto;
}

// These three operators all become LIKE in the statement; what tells them apart is where
// BeforeOpen puts the % in the bound value.
bool ehPadrao(const QString& operador) {
  return operador == u"Contendo" || operador == u"Iniciado" || operador == u"Finalizado";
}

double paraNumero(const QString& texto) {
  // The Brazilian form is tried first and the plain one only when that fails: "1.234,56" gives
  // 1234.56 and "1234.56" gives the same through the second attempt. The order matters for text
  // valid in both forms: "1.500" is read as 1500, not as 1.5. Text that neither form accepts is an
  // error, not a zero.
  bool ok = false;
  double v = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(texto, &ok);
  if (!ok) v = QLocale::c().toDouble(texto, &ok);
  if (!ok) throw korva::Error(QStringLiteral("'%1' is not a valid floating point value").arg(texto));
  return v;
}

QDateTime paraData(const QString& texto) {
  // Text that is no real calendar date, or not in day/month/year order, is an error. The result
  // carries the start of the day, as no time can be typed.
  const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
  if (!d.isValid()) throw korva::Error(QStringLiteral("'%1' is not a valid date").arg(texto));
  return d.startOfDay();
}

// The value of a parameter as the criteria step reads it: Null as 0 or "N".
double numeroParam(const Query& q, const char* nome) {
  // A parameter that the statement does not have counts like a null one, so its criterion simply
  // stays off.
  const korva::db::Param* p = q.FindParam(QString::fromLatin1(nome));
  return p && !p->IsNull() ? p->AsFloat() : 0.0;
}
bool simParam(const Query& q, const char* nome) {
  const korva::db::Param* p = q.FindParam(QString::fromLatin1(nome));
  return p && !p->IsNull() && p->AsString().trimmed().toUpper() == u"S";
}

}  // namespace

// Gives the queries their statements and the controls their handlers. The queries are opened
// later: the lock parameter in FormCreate, the companies and the titles in FormShow, the others
// when a rule needs them.
TF_Titulo_Pagar::TF_Titulo_Pagar(QWidget* owner) : TF_EntryGrid2(owner) {
  SetName(QStringLiteral("F_Titulo_Pagar"));
  SetCaption(QStringLiteral("Título a Pagar"));
  resize(1000, 600);

  B_Print->setText(QStringLiteral("&Imprime"));
  auto botao = [this](const char* nome, const QString& texto, const QString& dica) {
    return framework::BotaoBarra(ToolBar1, nome, texto, dica);
  };
  // Receipts show where the installation prints them (on show); nothing shows the cheque request.
  B_Recibo = botao("B_Recibo", QStringLiteral("&Recibo"), QStringLiteral("Imprime o recibo de pagamento"));
  B_Recibo->setVisible(false);
  b_solicitacao = botao("b_solicitacao", QStringLiteral("Solicitação de C&heque"), QString());
  b_solicitacao->setVisible(false);
  B_Recibo->OnClick = [this](QObject* s) { B_ReciboClick(s); };
  b_solicitacao->OnClick = [this](QObject* s) { b_solicitacaoClick(s); };
  framework::ArrangeToolBar({B_Novo, B_Altera, B_Exclui, B_Filtro, B_Print, B_Recibo, b_solicitacao, B_Sair});
  Permisses1->setVisible(false);

  B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
  B_Altera->OnClick = [this](QObject* s) { B_AlteraClick(s); };
  B_Exclui->OnClick = [this](QObject* s) { B_ExcluiClick(s); };
  B_Filtro->OnClick = [this](QObject* s) { B_FiltroClick(s); };
  B_Print->OnClick = [this](QObject* s) { B_PrintClick(s); };
  B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };

  // The title dataset.
  Q_TituloPagar = framework::CriaConsulta(ownedTitulo_, "Q_TituloPagar", TituloPagarSQL::Lista());
  ownedUpdate_ = std::make_unique<korva::db::UpdateSql>();
  UpdateSQL1 = ownedUpdate_.get();
  UpdateSQL1->InsertSQL().SetText(TituloPagarSQL::Insere());
  UpdateSQL1->ModifySQL().SetText(TituloPagarSQL::Altera());
  UpdateSQL1->DeleteSQL().SetText(TituloPagarSQL::Exclui());
  // Changes to the rows are written through the three statements of UpdateSQL1, not through the
  // list statement, so a new stored column has to be added to those statements as well.
  Q_TituloPagar->SetCachedUpdates(true);
  Q_TituloPagar->SetUpdateObject(UpdateSQL1);
  ownedDsTitulo_ = std::make_unique<korva::db::DataSource>(Q_TituloPagar);
  DS_TituloPagar = ownedDsTitulo_.get();
  // The rules hang on the dataset rather than on the buttons, so they also run when the editor or
  // other code inserts, posts or deletes through it.
  Q_TituloPagar->BeforeOpen = [this](Dataset& d) { Q_TituloPagarBeforeOpen(d); };
  Q_TituloPagar->AfterOpen = [this](Dataset& d) { Q_TituloPagarAfterOpen(d); };
  Q_TituloPagar->AfterScroll = [this](Dataset& d) { Q_TituloPagarAfterScroll(d); };
  Q_TituloPagar->AfterInsert = [this](Dataset& d) { Q_TituloPagarAfterInsert(d); };
  Q_TituloPagar->BeforePost = [this](Dataset& d) { Q_TituloPagarBeforePost(d); };
  Q_TituloPagar->AfterEdit = [this](Dataset& d) { Q_TituloPagarAfterEdit(d); };
  Q_TituloPagar->AfterPost = [this](Dataset& d) { Q_TituloPagarAfterPost(d); };
  Q_TituloPagar->BeforeDelete = [this](Dataset& d) { Q_TituloPagarBeforeDelete(d); };

  // Code 0 is the row for all companies, which is why 0 means "no company chosen" in
  // empresaEscolhida. A code below 10 gets a leading zero, 7 becoming "(07) ", so that sorting by
  // the text of column 2 keeps one-digit and two-digit codes in number order.
  Q_Empresa = framework::CriaConsulta(ownedEmpresa_, "Q_Empresa", QStringLiteral(
      "SELECT /*PRG #4043*/ 0 CODIGO_EMPRESA, '<Todas>' NOME_EMPRESA FROM DUAL\n"
      "UNION ALL\n"
      "SELECT E.CODIGO_EMPRESA,\n"
      "       '(' || CASE WHEN E.CODIGO_EMPRESA < 10 THEN '0' END || TO_CHAR(E.CODIGO_EMPRESA) || ') ' || E.RAZAO_SOCIAL\n"
      "  FROM KORVA_FIS.EMPRESA E\n"
      " WHERE KORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1\n"
      " ORDER BY 2"));
  ownedDsEmpresa_ = std::make_unique<korva::db::DataSource>(Q_Empresa);
  DS_Empresa = ownedDsEmpresa_.get();

  Q_BloqueiaAlteracaoTitulo = framework::CriaConsulta(ownedBloqueia_, "Q_BloqueiaAlteracaoTitulo", QStringLiteral(
      "SELECT /*PRG #4043*/ P.ALTERA_TITULO_PAGAR FROM KORVA_FIN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"));

  // SUM without GROUP BY gives exactly one row, even for a title with no matching occurrence, so
  // the reader can take FieldAt(0) without testing for an empty result. TO_NUMBER is applied only
  // to the rows left by the filters, those with a TIPO_COMPLEMENTO of 'N'.
  Q_Ocorrencias = framework::CriaConsulta(ownedOcorrencias_, "Q_Ocorrencias", QStringLiteral(
      "SELECT /*PRG #4043*/ SUM(TO_NUMBER(H.COMPLEMENTO)) VALOR\n"
      "  FROM KORVA_FIN.HISTORICO_OCORRENCIA H\n"
      "  JOIN KORVA_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR\n"
      " WHERE H.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
      "   AND O.TIPO_COMPLEMENTO = 'N'\n"
      "   AND O.CAMPO_MODIFICACAO = 'A'\n"
      "   AND O.TIPO_MODIFICACAO = 'A'\n"
      "   AND O.ATUALIZA_TITULO = 1"));

  Q_ValidaEmpresa = framework::CriaConsulta(ownedValida_, "Q_ValidaEmpresa", QStringLiteral(
      "SELECT /*PRG #4043*/ EP.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS EP WHERE EP.CODIGO_EMPRESA = :CODIGO_EMPRESA"));

  // The filter panel.
  Panel_Filtro = new korva::ui::Panel(this, QStringLiteral("Panel_Filtro"));
  Label_Empresa = new Label(Panel_Filtro, QStringLiteral("Label_Empresa"), QStringLiteral("E&mpresa"));
  Label_Empresa->setGeometry(8, 8, 60, 20);
  Combo_Empresa = new korva::ui::DbLookupComboBox(Panel_Filtro, QStringLiteral("Combo_Empresa"));
  Combo_Empresa->KeyField = QStringLiteral("CODIGO_EMPRESA");
  Combo_Empresa->ListField = QStringLiteral("NOME_EMPRESA");
  Combo_Empresa->SetListSource(DS_Empresa);
  Combo_Empresa->setGeometry(70, 4, 300, 26);
  Label_Empresa->setBuddy(Combo_Empresa);
  // The company list's current row follows the combo: a new title takes its company from it.
  connect(Combo_Empresa, &QComboBox::activated, this, [this](int) {
    korva::ui::dispatch([this] {
      if (Q_Empresa->Active()) Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), Combo_Empresa->KeyValue());
      // When a close-up is still to come, OnCloseUp starts the search; starting it here as well
      // would run it twice for one choice. The Locate above has to come first, because the search
      // reads the company from the current row of Q_Empresa.
      if (!Combo_Empresa->CloseUpPending()) Combo_EmpresaCloseUp(Combo_Empresa);
    });
  });
  Combo_Empresa->OnCloseUp = [this](QObject* s) { Combo_EmpresaCloseUp(s); };

  Label_Campo = new Label(Panel_Filtro, QStringLiteral("Label_Campo"), QStringLiteral("&Campo"));
  Label_Campo->setGeometry(8, 38, 60, 20);
  ComboBox1 = new korva::ui::ComboBox(Panel_Filtro, QStringLiteral("ComboBox1"));
  QStringList campos;
  for (const CampoPesquisa& c : kCampos) campos << QString::fromUtf8(c.rotulo);
  ComboBox1->SetItems(campos);
  ComboBox1->setGeometry(70, 34, 200, 26);
  Label_Campo->setBuddy(ComboBox1);
  ComboBox1->OnChange = [this](QObject* s) { ComboBox1Change(s); };
  Label_Operador = new Label(Panel_Filtro, QStringLiteral("Label_Operador"), QStringLiteral("&Operador"));
  Label_Operador->setGeometry(280, 38, 60, 20);
  ComboBox2 = new korva::ui::ComboBox(Panel_Filtro, QStringLiteral("ComboBox2"));
  ComboBox2->setGeometry(342, 34, 110, 26);
  Label_Operador->setBuddy(ComboBox2);
  Label_Conteudo = new Label(Panel_Filtro, QStringLiteral("Label_Conteudo"), QStringLiteral("Co&nteúdo"));
  Label_Conteudo->setGeometry(462, 38, 60, 20);
  Word_Search = new korva::ui::Edit(Panel_Filtro, QStringLiteral("Word_Search"));
  Word_Search->setGeometry(524, 34, 200, 26);
  Label_Conteudo->setBuddy(Word_Search);
  RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel_Filtro);
  RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
  RadioMaiuscula->setGeometry(70, 64, 100, 22);
  RadioMaiuscula->setChecked(true);
  RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel_Filtro);
  RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
  RadioMinuscula->setGeometry(175, 64, 100, 22);
  RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel_Filtro);
  RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
  RadioIdentico->setGeometry(280, 64, 100, 22);
  B_Pesquisa = new SpeedButton(Panel_Filtro, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
  B_Pesquisa->setFocusPolicy(Qt::NoFocus);
  B_Pesquisa->setGeometry(734, 34, 90, 26);
  B_Pesquisa->OnClick = [this](QObject* s) { B_PesquisaClick(s); };
  CheckBox1 = new CheckBox(Panel_Filtro, QStringLiteral("CheckBox1"), QStringLiteral("Abertos"));
  CheckBox1->setGeometry(390, 64, 80, 22);
  // With this box alone ticked, the search that FormShow runs starts on CRITERIO-A and CRITERIO-B.
  CheckBox1->SetChecked(true);
  CheckBox2 = new CheckBox(Panel_Filtro, QStringLiteral("CheckBox2"), QStringLiteral("Liquidados"));
  CheckBox2->setGeometry(470, 64, 90, 22);
  CheckBox3 = new CheckBox(Panel_Filtro, QStringLiteral("CheckBox3"), QStringLiteral("Vencidos"));
  CheckBox3->setGeometry(560, 64, 80, 22);
  CheckBox4 = new CheckBox(Panel_Filtro, QStringLiteral("CheckBox4"), QStringLiteral("PagFor"));
  CheckBox4->setGeometry(640, 64, 80, 22);
  CheckBox2->OnClick = [this](QObject* s) { CheckBox2Click(s); };
  CheckBox4->OnClick = [this](QObject* s) { CheckBox4Click(s); };

  // The grid.
  DBGrid1 = new korva::ui::DbGrid(this, QStringLiteral("DBGrid1"));
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(DS_TituloPagar);
  // The order here is the order in the grid. "PagFor" stands at index 10, counting from 0, and
  // kColunaPagFor repeats that number, so a column inserted before it means changing the constant
  // too.
  const std::pair<const char*, const char*> colunas[] = {
      {"Empresa", "CODIGO_EMPRESA"},
      {"Chave", "SEQUENCIAL_TITULO_PAGAR"},
      {"Espécie", "CODIGO_ESPECIE"},
      {"Número", "NUMERO_TITULO"},
      {"Fornecedor", "CODIGO_FORNECEDOR"},
      {"Favorecido", "RAZAO_SOCIAL_FORNECEDOR"},
      {"Vencimento", "DATA_VENCIMENTO"},
      {"Moeda", "CIFRA"},
      {"Valor", "VALOR"},
      {"Situação", "SITUACAO"},
      {"PagFor", "RETORNO"},
      {"Valor Atualizado", "VALOR_ATUALIZADO"},
      {"Valor Pago", "VALOR_PAGO"},
      {"Nº Título Banco", "NUMERO_TITULO_BANCO"},
      {"Vencto Original", "DATA_VENCIMENTO_ORIGINAL"},
      {"Liquidação", "DATA_BAIXA"},
      {"Tipo Baixa", "CODIGO_TIPO_BAIXA"},
      {"Modalidade Pagamento", "DESCRICAO_MODALIDADE_PAGAMENTO"},
      {"Banco Pagamento", "Codigo_Banco_Pagamento"},
      {"Agência Pagamento", "Codigo_Agencia_Pagamento"},
      {"Conta Corrente Pagamento", "Numero_Conta_Pagamento"},
      {"Documento Pagamento", "Documento_Pagamento"},
      {"No. Ordem Venda", "NUMERO_ORDEM_VENDA"},
      {"No. Referência Frigorífico", "NUMERO_REFERENCIA_FRIGORIFICO"},
      {"No. Frigorífico Cliente", "NUMERO_REFERENCIA_CLIENTE"},
  };
  for (const auto& [titulo, campo] : colunas)
    DBGrid1->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), QString::fromLatin1(campo) == u"RETORNO" ? 40 : 0);
  DBGrid1->SetMultiSelect(true);
  Image1 = figuraPagFor(false);
  Image2 = figuraPagFor(true);
  DBGrid1->OnMouseUp = [this](QObject* s, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    DBGrid1MouseUp(s, b, m, x, y);
  };
  DBGrid1->OnTitleClick = [this](QObject* s, korva::ui::GridColumn& c) { OnCliqueTitulo(s, c); };
  // A double click takes the same way as the button, so the approval test of B_AlteraClick decides
  // here too whether the title can be edited or just viewed.
  DBGrid1->OnDblClick = [this](QObject* s) { B_AlteraClick(s); };
  DBGrid1->OnDrawColumnCell = [this](QObject* s, int r, korva::ui::GridColumn& c, korva::ui::CellStyle& st) {
    DBGrid1DrawColumnCell(s, r, c, st);
  };
  Grid = DBGrid1;
  CriaRelatorio();
}

// The windows and the data links are taken down before the objects they point to. Child widgets
// are destroyed by the QWidget base, after the members of this class are gone, so without the two
// null sources the grid and the combo would still point to data sources that no longer exist. The
// tests on the windows are there because FormDestroy may have freed them already.
TF_Titulo_Pagar::~TF_Titulo_Pagar() {
  if (detalhe_) delete detalhe_.data();
  if (dataPagamento_) delete dataPagamento_.data();
  DBGrid1->SetDataSource(nullptr);
  Combo_Empresa->SetListSource(nullptr);
  ownedDsTitulo_.reset();
  ownedDsEmpresa_.reset();
}

void TF_Titulo_Pagar::resizeEvent(QResizeEvent* e) {
  TF_EntryGrid2::resizeEvent(e);
  // The filter panel takes 92 pixels under the toolbar and the grid the rest. With the toolbar
  // ending at 39, topo is 40; in a window 600 high the panel covers 40 to 131 and the grid starts
  // at 132 with a height of 468. The 92 appears in both calls and must stay the same in each.
  const int topo = Panel_ToolBar->geometry().bottom() + 1;
  Panel_Filtro->setGeometry(0, topo, e->size().width(), 92);
  DBGrid1->setGeometry(0, topo + 92, e->size().width(), e->size().height() - topo - 92);
}

TF_Titulo_Pagar_Detalhe* TF_Titulo_Pagar::Detalhe() const { return detalhe_; }

void TF_Titulo_Pagar::FormCreate(QObject* Sender) {
  TF_EntryGrid2::FormCreate(Sender);
  // The editor is built on this window's data source and gets the same MainTable, so list and
  // editor share one current row and one set of dataset handlers.
  detalhe_ = korva::ui::Form::Create<TF_Titulo_Pagar_Detalhe>(DS_TituloPagar, this);
  F_Titulo_Pagar_Detalhe = detalhe_;
  MainTable = Q_TituloPagar;
  detalhe_->MainTable = Q_TituloPagar;
  dataPagamento_ = korva::ui::Form::Create<TF_Titulo_Pagar_DataPagamento>(this);
  F_Titulo_Pagar_DataPagamento = dataPagamento_;
  // While this is "O", the delete rule lets through titles of the protected origins. FormShow
  // changes it to "T", so the leave lasts only for a window that was created but not shown.
  v_origem = QStringLiteral("O");
  // Keeps the statement before any search alters it. Both kinds of search go back to this text, so
  // it has to be taken before the first open.
  sql_titulo_pagar = Q_TituloPagar->SQL().Text();
  Q_BloqueiaAlteracaoTitulo->Close();
  Q_BloqueiaAlteracaoTitulo->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(EmpresaAtual());
  Q_BloqueiaAlteracaoTitulo->Open();
}

void TF_Titulo_Pagar::FormShow(QObject* Sender) {
  Q_Empresa->Close();
  Q_Empresa->Open();
  // Row 0 must be current before the search below, which takes the company from this row and not
  // from the text of the combo. For the same reason the field and operator combos are filled
  // first: BeforeOpen reads them.
  Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), 0);
  Combo_Empresa->setCurrentIndex(Combo_Empresa->findText(QStringLiteral("<Todas>")));
  ComboBox1->SetItemIndex(0);
  ComboBox1Change(ComboBox1);
  B_PesquisaClick(B_Pesquisa);
  B_Recibo->setVisible(LeValorConfig(QStringLiteral("Recibo_Titulo_Pagar")).toInt() == 1);
  titulo = false;
  v_origem = QStringLiteral("T");
  TF_EntryGrid2::FormShow(Sender);
}

void TF_Titulo_Pagar::FormDestroy(QObject* Sender) {
  TF_EntryGrid2::FormDestroy(Sender);
  if (detalhe_) detalhe_->Free();
  if (dataPagamento_) dataPagamento_->Free();
}

void TF_Titulo_Pagar::FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
  TF_EntryGrid2::FormKeyDown(Sender, Key, Shift);
  // The base handler has already run, so when it uses up F9 by clearing Key, no search starts
  // here. Clearing Key afterwards marks the key as handled.
  if (Key != Qt::Key_F9) return;
  Key = 0;
  B_PesquisaClick(B_Pesquisa);
}

double TF_Titulo_Pagar::empresaEscolhida() const {
  // Gives 0 when the company list is closed or empty, the same value as its "<Todas>" row. The
  // search then leaves the company criterion out, and a new title takes the session's company.
  if (!Q_Empresa->Active() || Q_Empresa->IsEmpty()) return 0;
  return Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat();
}

// ---------------------------------------------------------------- search

void TF_Titulo_Pagar::pesquisa(bool retornoPagFor) {
  korva::ui::HourglassGuard hourglass;
  Q_TituloPagar->Close();
  Q_TituloPagar->ParamByName(QStringLiteral("EMPRESA")).SetAsFloat(empresaEscolhida());
  Q_TituloPagar->ParamByName(QStringLiteral("USUARIO")).SetAsString(UsuarioAtual());
  // A key other than 0 would make BeforeOpen choose CRITERIO-01 and pass over the status check
  // boxes. A key typed in the search box is bound later, after that test, so it is combined with
  // the check boxes.
  Q_TituloPagar->ParamByName(QStringLiteral("CHAVE")).SetAsFloat(0);
  auto sn = [](const CheckBox* c) { return c->Checked() ? QStringLiteral("S") : QStringLiteral("N"); };
  Q_TituloPagar->ParamByName(QStringLiteral("ABERTO")).SetAsString(sn(CheckBox1));
  Q_TituloPagar->ParamByName(QStringLiteral("LIQUIDADO")).SetAsString(sn(CheckBox2));
  Q_TituloPagar->ParamByName(QStringLiteral("VENCIDO")).SetAsString(sn(CheckBox3));
  // The company search passes false and leaves RETORNO_PAGFOR as the last full search bound it, so
  // a change of the "PagFor" box counts from the next "Pesquisar" on.
  if (retornoPagFor)
    Q_TituloPagar->ParamByName(QStringLiteral("RETORNO_PAGFOR")).SetAsFloat(CheckBox4->Checked() ? 1 : 0);
  Q_TituloPagar->Open();
}

void TF_Titulo_Pagar::B_PesquisaClick(QObject*) {
  Q_TituloPagar->Close();
  // Going back to the designed text drops the operator, the filter wrapping and the title-click
  // order that earlier actions left in the statement, so a full search always starts from the same
  // text.
  Q_TituloPagar->SQL().SetText(sql_titulo_pagar);
  pesquisa(true);
}

namespace {

// The list's own statement back to its designed text, wherever it stands: a filter or a title
// click that wrapped it in a sub-select keeps its wrapping, condition and order, and the order
// the list's own statement took from a title click stays.
QString TextoProjetado(const QString& atual, const QString& projeto) {
  int inicio = 0, fim = 0;
  // Each pass peels off one wrapping, keeps what stands around it and rebuilds what is inside.
  // With S as the list's current statement and P as the designed one, "SELECT * FROM (S) WHERE X"
  // becomes "SELECT * FROM (P) WHERE X". The recursion ends at the innermost statement, which
  // wraps no other.
  if (framework::SubconsultaEnvolvida(atual, inicio, fim))
    return atual.left(inicio) + TextoProjetado(atual.mid(inicio, fim - inicio), projeto) + atual.mid(fim);
  const QString marca = QStringLiteral("/* Clausula ORDER BY */");
  const int aqui = framework::MarcaExterna(atual, marca);
  const int noProjeto = framework::MarcaExterna(projeto, marca);
  // The designed text gives everything before the ORDER BY mark and the current text everything
  // from the mark on. When either text lacks the mark, the designed text is returned whole, with
  // its own order.
  if (aqui >= 0 && noProjeto >= 0) return projeto.left(noProjeto) + atual.mid(aqui);
  return projeto;
}

}  // namespace

// The company's search runs on the designed text, as the search does: the criteria step sets
// the operator of a search line again, so a comparison chosen before never doubles. A filter
// and the order a title click chose stay.
void TF_Titulo_Pagar::Combo_EmpresaCloseUp(QObject*) {
  const QString atual = Q_TituloPagar->SQL().Text();
  const QString texto = TextoProjetado(atual, sql_titulo_pagar);
  Q_TituloPagar->Close();
  if (texto != atual) {
    // The values are copied before the text changes and put back afterwards. pesquisa(false) does
    // not bind RETORNO_PAGFOR again, nor the parameters a filter may have added, so they would
    // otherwise be lost with the old text.
    const korva::db::Params mantidos = Q_TituloPagar->Params();
    Q_TituloPagar->SQL().SetText(texto);
    Q_TituloPagar->Params().AssignValues(mantidos);
  }
  pesquisa(false);
}

void TF_Titulo_Pagar::ComboBox1Change(QObject*) {
  // The list depends on the type of the field, and the choice goes back to the first entry:
  // "Contendo" for a text, "=" for a number or a date. BeforeOpen finds the operator by its
  // position in this same list, so the combo must not be filled from anywhere else.
  ComboBox2->SetItems(operadores(ComboBox1->ItemIndex()));
  ComboBox2->SetItemIndex(0);
}

void TF_Titulo_Pagar::CheckBox4Click(QObject*) {
  // Ticking "PagFor" sets the boxes to open and overdue without settled, the combination that
  // BeforeOpen turns into CRITERIO-A alone. Unticking it leaves the other boxes as they are.
  if (!CheckBox4->Checked()) return;
  CheckBox1->SetChecked(true);
  CheckBox3->SetChecked(true);
  CheckBox2->SetChecked(false);
}

void TF_Titulo_Pagar::CheckBox2Click(QObject*) {
  // Keeps "Liquidados" and "PagFor" from being ticked together, the other half of the rule in
  // CheckBox4Click. It acts only on a tick, so the untick done there does not come back through
  // here.
  if (CheckBox2->Checked()) CheckBox4->SetChecked(false);
}

// The criteria step: which blocks of the list are on, and the search's parameter.
void TF_Titulo_Pagar::Q_TituloPagarBeforeOpen(Dataset&) {
  Query& q = *Q_TituloPagar;
  const QStringList todos = TituloPagarSQL::Blocos();
  // The statement may still carry the blocks of the previous open, as the company search can keep
  // its text. All blocks go off first, and those collected in ligados are turned on further down.
  AtivaBlocosSQL(q, todos, false);
  q.ParamByName(QStringLiteral("HOJE")).SetAsDateTime(DataHoraServidor().date().startOfDay());
  const QString usuario = UsuarioAtual().trimmed();
  // Replaces the value pesquisa bound with the trimmed user name, the same text that the lookup
  // below uses.
  q.ParamByName(QStringLiteral("USUARIO")).SetAsString(usuario);

  QStringList ligados;
  const QVariant visualiza =
      BuscaValor(QStringLiteral("KORVA_RH.FUNCIONARIO"), QStringLiteral("VISUALIZAR_TITULO_PAGAR"),
                 QStringLiteral("USERNAME"), QString(), usuario);
  // A user without an employee row, or with a null or zero flag, gets this block; only a flag
  // other than zero leaves it out.
  if (korva::db::isNull(visualiza) || visualiza.toDouble() == 0) ligados << QStringLiteral("CRITERIO-U");
  ligados << QStringLiteral("CRITERIO-U2");
  if (numeroParam(q, "EMPRESA") != 0) ligados << QStringLiteral("CRITERIO-E");
  if (numeroParam(q, "RETORNO_PAGFOR") == 1) ligados << QStringLiteral("CRITERIO-R");
  if (numeroParam(q, "CHAVE") != 0) {
    ligados << QStringLiteral("CRITERIO-01");
  } else {
    // The status boxes count only when no key is bound. Open alone gives CRITERIO-A and
    // CRITERIO-B, open with overdue gives CRITERIO-A, and overdue alone gives CRITERIO-A and
    // CRITERIO-C. With all three boxes ticked, or none, no status block is turned on.
    const bool a = simParam(q, "ABERTO"), l = simParam(q, "LIQUIDADO"), v = simParam(q, "VENCIDO");
    if (a && !l && !v) ligados << QStringLiteral("CRITERIO-A") << QStringLiteral("CRITERIO-B");
    else if (a && l && !v) ligados << QStringLiteral("CRITERIO-F");
    else if (a && !l && v) ligados << QStringLiteral("CRITERIO-A");
    else if (!a && l && !v) ligados << QStringLiteral("CRITERIO-D");
    else if (!a && l && v) ligados << QStringLiteral("CRITERIO-C");
    else if (!a && !l && v) ligados << QStringLiteral("CRITERIO-A") << QStringLiteral("CRITERIO-C");
  }

  const QString procura = Word_Search->Text();
  const int campo = ComboBox1->ItemIndex();
  const bool pesquisaCampo = !procura.isEmpty() && campo >= 0 && campo < kNumCampos;
  QString bloco;
  if (pesquisaCampo) {
    // The number is padded to two digits, index 4 giving CRITERIO-04, to match the names of the
    // blocks in the statement.
    bloco = QStringLiteral("CRITERIO-%1").arg(campo, 2, 10, QLatin1Char('0'));
    ligados << bloco;
  }
  // Turning blocks on changes the text of the statement, so the values bound so far, HOJE and
  // USUARIO among them, are copied first and put back after it.
  const korva::db::Params mantidos = q.Params();
  AtivaBlocosSQL(q, ligados, true);
  q.Params().AssignValues(mantidos);
  if (!pesquisaCampo) return;

  // The operator comes from the field's own list, by position: no typed text reaches the SQL.
  const QStringList& lista = operadores(campo);
  const int indice = ComboBox2->ItemIndex();
  const QString operador = lista.value(indice < 0 ? 0 : indice);
  const QString sinal = ehPadrao(operador) ? QStringLiteral("LIKE") : operador;
  // Each line of the block compares with its one operator before the parameter; that operator
  // is set, whatever an earlier search left there.
  static const QRegularExpression comparacao(QStringLiteral("(<>|<=|>=|=|<|>|\\bLIKE\\b)(\\s*:)"));
  // Only lines that name the chosen block are changed, and only an operator standing right before
  // a parameter. With ">=" chosen, "V.VALOR = :VALOR" becomes "V.VALOR >= :VALOR", apart from
  // spacing, while a comparison between two columns stays. The pattern lists the two-character
  // operators before the single ones, so "<=" is replaced whole and not just its "<".
  QStringList linhas = q.SQL().lines();
  for (QString& l : linhas)
    if (l.contains(bloco)) l.replace(comparacao, sinal + QStringLiteral(" \\2"));
  const korva::db::Params antes = q.Params();
  q.SQL().Assign(linhas);
  q.Params().AssignValues(antes);

  QString valor = procura;
  // With "Idêntico" chosen neither branch applies and the text keeps its case.
  if (RadioMaiuscula->isChecked()) valor = valor.toUpper();
  else if (RadioMinuscula->isChecked()) valor = valor.toLower();
  valor = valor.trimmed();
  // The blanks are trimmed before the % is added, since afterwards they would be part of the
  // pattern. "abc" in capitals is bound as "%ABC%" for "Contendo", "ABC%" for "Iniciado" and
  // "%ABC" for "Finalizado"; the comparison operators bind it bare.
  if (operador == u"Contendo") valor = u'%' + valor + u'%';
  else if (operador == u"Iniciado") valor += u'%';
  else if (operador == u"Finalizado") valor = u'%' + valor;
  korva::db::Param& p = q.ParamByName(QString::fromLatin1(kCampos[campo].parametro));
  // The type of the field decides how the text is converted. Number and date fields offer no
  // pattern operator, so no % can reach paraNumero or paraData; text they cannot read ends the
  // open with an error.
  switch (kCampos[campo].tipo) {
    case Tipo::Numero:
      p.SetDataType(FieldType::Float);
      p.SetAsFloat(paraNumero(valor));
      break;
    case Tipo::Data:
      p.SetDataType(FieldType::DateTime);
      p.SetAsDateTime(paraData(valor));
      break;
    case Tipo::Texto:
      p.SetDataType(FieldType::String);
      p.SetAsString(valor);
      break;
  }
}

void TF_Titulo_Pagar::Q_TituloPagarAfterOpen(Dataset& d) {
  auto formato = [&d](const char* nome, const QString& f) {
    // FindField is used so that a listed field which the statement does not return is passed over
    // instead of failing the open.
    if (korva::db::Field* c = d.FindField(QString::fromLatin1(nome))) c->SetDisplayFormat(f);
  };
  for (const char* n : {"VALOR", "VALOR_TITULO", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO",
                        "MULTA", "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS",
                        "VALOR_CARTEIRA", "TAXA_BOLETO", "VALOR_ATUALIZADO", "VALOR_ATUALIZADO_DOLAR",
                        "VALOR_LIQUIDO_DOLAR", "VALOR_TOTAL"})
    formato(n, QStringLiteral(",0.00"));
  for (const char* n : {"VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"}) formato(n, QStringLiteral(",0.0000"));
}

void TF_Titulo_Pagar::Q_TituloPagarAfterScroll(Dataset& d) {
  // The dataset can scroll while the editor does not exist, before FormCreate has made it or after
  // FormDestroy has freed it.
  if (!detalhe_) return;
  QString descricao;
  if (korva::db::Field* f = d.FindField(QStringLiteral("ID_ORDEM_VENDA")); f && !f->IsNull())
    descricao = BuscaValor(QStringLiteral("KORVA_VEN.ORDEM_VENDA"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("ID_ORDEM_VENDA"), QString(), f->AsFloat())
                    .toString();
  // The text is set even when the title has no sales order: descricao is then empty and clears
  // what the previous row had shown.
  detalhe_->lblOrdemVenda->setText(descricao);
}

// ---------------------------------------------------------------- toolbar

void TF_Titulo_Pagar::B_NovoClick(QObject*) {
  // One editor instance serves every opening and keeps the state of the last one. Both settings
  // are therefore written each time: a title opened for viewing leaves AtivaOuDesativa false, and
  // one opened for change leaves b_parcela disabled.
  detalhe_->AtivaOuDesativa = true;
  detalhe_->b_parcela->setEnabled(true);
  detalhe_->NovoRegistro(MainTable);
}

void TF_Titulo_Pagar::B_AlteraClick(QObject*) {
  if (!Q_TituloPagar->Active() || Q_TituloPagar->IsEmpty()) return;
  // Read before the editor opens, so that the total reloaded at the end is that of the title that
  // was opened, whatever row is current by then.
  const double chave = Q_TituloPagar->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsFloat();
  // FormCreate opened this parameter for the session's company; here it is read again for the
  // company of the title, which may be another one.
  Q_BloqueiaAlteracaoTitulo->Close();
  Q_BloqueiaAlteracaoTitulo->ParamByName(QStringLiteral("CODIGO_EMPRESA"))
      .SetValue(Q_TituloPagar->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsVariant());
  Q_BloqueiaAlteracaoTitulo->Open();
  // A title with neither approval nor visa can always be changed. One that has either can be
  // changed only when its company has a non-zero ALTERA_TITULO_PAGAR; a missing row or a null
  // counts as no.
  const bool semAprovacao = Q_TituloPagar->FieldByName(QStringLiteral("EXISTE_APROVACAO")).AsFloat() == 0 &&
                            Q_TituloPagar->FieldByName(QStringLiteral("EXISTE_VISTO")).AsFloat() == 0;
  korva::db::Field& altera = Q_BloqueiaAlteracaoTitulo->FieldByName(QStringLiteral("ALTERA_TITULO_PAGAR"));
  const bool permite = !Q_BloqueiaAlteracaoTitulo->IsEmpty() && !altera.IsNull() && altera.AsFloat() != 0;
  if (semAprovacao || permite) {
    detalhe_->AtivaOuDesativa = true;
    detalhe_->b_parcela->setEnabled(false);
    detalhe_->AlteraRegistro(MainTable);
  } else {
    detalhe_->AtivaOuDesativa = false;
    detalhe_->MainTable = MainTable;
    // Viewing: typing into a control never puts the row into edit.
    const bool autoEdit = DS_TituloPagar->AutoEdit();
    DS_TituloPagar->SetAutoEdit(false);
    // The guard puts AutoEdit back even when ShowModal ends in an exception; without it the editor
    // would stay unable to start an edit by typing.
    auto volta = qScopeGuard([this, autoEdit] { DS_TituloPagar->SetAutoEdit(autoEdit); });
    detalhe_->ShowModal();
  }
  detalhe_->Q_Total->Close();
  detalhe_->Q_Total->ParamByName(QStringLiteral("Chave")).SetAsFloat(chave);
  detalhe_->Q_Total->Open();
}

void TF_Titulo_Pagar::B_ExcluiClick(QObject*) {
  // Set again because an earlier view may have left it false. Whether the title can be deleted is
  // decided in the BeforeDelete handler.
  detalhe_->AtivaOuDesativa = true;
  detalhe_->ExcluiRegistro(MainTable);
}

// ---------------------------------------------------------------- receipts and cheque request

// The keys of the grid's selected rows, read with the grid's controls still.
QList<QVariant> TF_Titulo_Pagar::chavesSelecionadas() {
  QList<QVariant> chaves;
  Query& q = *Q_TituloPagar;
  for (int linha : DBGrid1->SelectedRows())
    q.WithRecord(linha, [&] { chaves << q.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsVariant(); });
  return chaves;
}

void TF_Titulo_Pagar::B_ReciboClick(QObject*) {
  using korva::ui::MsgType;
  Query& q = *Q_TituloPagar;
  if (!q.Active() || q.IsEmpty()) throw korva::Abort();
  const QList<int> selecionadas = DBGrid1->SelectedRows();
  // The current row has to be one of the selected ones, because the company printed on the receipt
  // and, for the dated layouts, the proposed payment date are taken from it.
  if (selecionadas.isEmpty() || !selecionadas.contains(q.CurrentRow())) {
    korva::ui::MessageDlg(QStringLiteral("ATENÇÃO: É necessário selecionar o(s) Título(s) !"), MsgType::Information,
                          korva::ui::mbOK);
    SetActiveControl(DBGrid1);
    throw korva::Abort();
  }
  // The list is emptied first, or the keys of an earlier receipt or cheque request under key 0
  // would be printed again.
  LimpaClausulaIn(0);
  for (const QVariant& chave : chavesSelecionadas()) InsereClausulaIn(0, chave);

  TF_Titulo_Pagar_DataPagamento& d = *dataPagamento_;
  const QVariant empresa = q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsVariant();
  // Both queries are opened for the company of the current row, so one print carries a single
  // company even when the selected titles belong to several.
  for (Query* e : {d.Q_Empresa_Report, d.Q_Firma}) {
    e->Close();
    e->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa);
    e->Open();
  }

  // The setting chooses the report: B, E and F print at once, C and D first ask for a payment
  // date. The text is trimmed and upper-cased, so " layout_c" also finds its layout.
  const QString layout = LeValorConfig(QStringLiteral("IMPRIME_RECIBO_PAGAR")).toString().trimmed().toUpper();
  korva::report::Report* relatorio = nullptr;
  bool porData = false;
  if (layout == u"LAYOUT_B") relatorio = d.ppReport1;
  else if (layout == u"LAYOUT_F") relatorio = d.ppRLayout_F;
  else if (layout == u"LAYOUT_E") relatorio = d.ppReport5;
  else if (layout == u"LAYOUT_C") relatorio = d.ppReport2, porData = true;
  else if (layout == u"LAYOUT_D") relatorio = d.ppReport3, porData = true;

  // Any other setting, an empty one included, prints layout A. It has a query of its own and
  // leaves before the payment date and the paid-amount test below.
  if (!relatorio) {
    d.Q_Recibo_layoutA->Close();
    d.Q_Recibo_layoutA->Open();
    d.Visualiza(*d.ppReport4);
    return;
  }
  if (porData) {
    Query ultimo(kBase);
    ultimo.SQL().SetText(ReciboSQL::UltimoPagamento());
    ultimo.ParamByName(QStringLiteral("CHAVE")).SetValue(q.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsVariant());
    ultimo.Open();
    const korva::db::Field& data = ultimo.FieldByName(QStringLiteral("ULTIMA_DATA"));
    // The date below is read only when there is one: the code relies on Recusa not returning.
    if (data.IsNull()) payables::Recusa(QStringLiteral("Não existe Pagamento nesta data!"));
    d.data_pagamento->SetDate(data.AsDateTime().date());
    // Closing the date window with anything but OK prints nothing.
    if (d.ShowModal() != korva::ui::mrOk) return;
  }
  // AbreRecibo has to come first: the supplier for the payment query is taken from the receipt row
  // it loads, or is null when there is none.
  d.AbreRecibo(porData);
  d.AbrePagamento(d.Q_Recibo->IsEmpty() ? QVariant()
                                        : d.Q_Recibo->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).AsVariant());
  // The sign is taken at the decimals of an amount, so a remainder below the last decimal counts
  // as zero, and the receipt is refused just as for an unpaid title.
  if (SinalValor(kCasasValor, d.Q_Pagamento->FieldByName(QStringLiteral("VALOR_PAGO")).AsFloat()) <= 0)
    payables::Recusa(QStringLiteral("Não existe pagamento para o título ") +
                     q.FieldByName(QStringLiteral("NUMERO_TITULO")).AsString() + QStringLiteral("!"));
  d.Visualiza(*relatorio);
}

void TF_Titulo_Pagar::b_solicitacaoClick(QObject*) {
  Query& q = *Q_TituloPagar;
  if (!q.Active() || q.IsEmpty()) throw korva::Abort();
  QPrinter impressora(QPrinter::HighResolution);
  // The printer is asked for before anything is touched, so a cancel leaves the IN-list and the
  // titles as they were.
  if (!korva::report::choosePrinter(impressora, 0)) return;
  QList<QVariant> chaves;
  q.DisableControls();
  {
    // The inner block ends the guard early: the grid follows the dataset again before the printing
    // starts, and also when reading the keys fails.
    auto libera = qScopeGuard([&q] { q.EnableControls(); });
    chaves = chavesSelecionadas();
    q.First();
  }
  if (chaves.isEmpty()) return;
  // The keys travel as bound values through the session's IN-list.
  LimpaClausulaIn(0);
  for (const QVariant& chave : chaves) InsereClausulaIn(0, chave);
  {
    // The report and its query live only in this block and are gone before the titles are marked.
    TF_Relatorio_Solicitacao_Cheque relatorio;
    relatorio.Q_Relatorio->Open();
    // A failed print leaves the titles unmarked: its error goes to the user.
    korva::report::printTo(relatorio.ppRelatorio->Generate(), impressora);
  }
  // Key 0 still holds the keys that were printed, so the update marks just those titles, whatever
  // is selected in the grid by now. An exception from the printing above never reaches this point.
  Query marca(kBase);
  marca.SQL().SetText(QStringLiteral(
      "UPDATE /*PRG #4043*/ KORVA_FIN.TITULO_PAGAR SET PEDIDO_CHEQUE = 1\n"
      " WHERE SEQUENCIAL_TITULO_PAGAR IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 0)"));
  marca.ExecSQL();
}

// ---------------------------------------------------------------- grid

void TF_Titulo_Pagar::DBGrid1DrawColumnCell(QObject*, int, korva::ui::GridColumn& Column, korva::ui::CellStyle& Style) {
  // The picture is set before the test on the selection below, which returns early; in the other
  // order a selected row would lose it.
  if (Column.FieldName.compare(u"RETORNO", Qt::CaseInsensitive) == 0) {
    korva::db::Field* retorno = Q_TituloPagar->FindField(QStringLiteral("RETORNO"));
    Style.Picture = retorno && retorno->AsFloat() != 0 ? Image2 : Image1;
    Style.PictureOffset = QPoint(14, 2);
  }
  if (Style.Selected && DBGrid1->hasFocus()) {
    Style.FontColor = Qt::white;
    return;
  }
  korva::db::Field* baixa = Q_TituloPagar->FindField(QStringLiteral("DATA_BAIXA"));
  korva::db::Field* vencimento = Q_TituloPagar->FindField(QStringLiteral("DATA_VENCIMENTO"));
  // A settled title keeps the grid's own colour. An open one is red when it was due before today
  // and blue otherwise: due yesterday gives red, due today or without a due date gives blue.
  if (!baixa || !vencimento || !baixa->IsNull()) return;
  const QDate hoje = DataHoraLocal().date();
  Style.FontColor = !vencimento->IsNull() && vencimento->AsDateTime().date() < hoje ? QColor(Qt::red) : QColor(Qt::blue);
}

// The "PagFor" column keeps the width of its pictures, whatever the user dragged.
void TF_Titulo_Pagar::DBGrid1MouseUp(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
  DBGrid1->SetColumnWidth(kColunaPagFor, 40);
}

// ---------------------------------------------------------------- the title's rules

bool TF_Titulo_Pagar::habilitarDataEmissao(Dataset& DataSet) {
  // The emission date is checked only for a title being inserted whose ORIGEM starts with "D", and
  // only while the parameter allows a number of days. The two tests on the row come first, so the
  // lookup runs just for titles it can concern.
  if (DataSet.State() != korva::db::DataSetState::Insert) return false;
  if (!DataSet.FieldByName(QStringLiteral("ORIGEM")).AsString().startsWith(u'D')) return false;
  return diasEmissaoAvulso() > 0;
}

int TF_Titulo_Pagar::diasEmissaoAvulso() const {
  // A missing or null parameter gives 0, which switches the emission date rule off in
  // habilitarDataEmissao.
  const QVariant v = BuscaValor(QStringLiteral("KORVA_FIS.PARAMETRO_CONTABIL"), QStringLiteral("VALOR_N"),
                                QStringLiteral("NOME"), QString(), QStringLiteral("p$dias_emissao_titulo_avulso"));
  return korva::db::isNull(v) ? 0 : v.toInt();
}

namespace {

korva::db::Field& campo(Dataset& d, const char* nome) { return d.FieldByName(QString::fromLatin1(nome)); }

// Null and blank texts count as empty.
bool vazio(const korva::db::Field& f) { return f.IsNull() || f.AsString().trimmed().isEmpty(); }

// The user's kinds: the session user, trimmed and upper-cased, bound.
const QString kEspecieDoUsuario =
    QStringLiteral("EXISTS (SELECT 1 FROM KORVA_FIN.ESPECIE_TITULO_USUARIO EU "
                   "WHERE EU.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND EU.USUARIO = :USUARIO)");

// Grants are compared with the upper-cased name, so EU.USUARIO has to be stored in capitals. The
// default kind and the check at post both use this function and so agree on the user.
QString usuarioEspecie() { return UsuarioAtual().trimmed().toUpper(); }

}  // namespace

// The defaults of a new title; the caller's values written afterwards win.
void TF_Titulo_Pagar::Q_TituloPagarAfterInsert(Dataset& d) {
  // The number is drawn at the insert, not at the post, so the title has its key while it is being
  // edited. An insert that is cancelled leaves a gap in the numbers.
  campo(d, "SEQUENCIAL_TITULO_PAGAR").SetAsFloat(ProximoValorSequencia(QStringLiteral("KORVA_FIN.SQ_TITULO_PAGAR")));

  const QVariant sessao = EmpresaAtual();
  const double escolhida = empresaEscolhida();
  // The company chosen in the filter wins over the session's: with 3 in the combo and 1 in the
  // session the title starts in 3, and with "<Todas>" it starts in 1.
  const QVariant empresa = escolhida != 0 ? QVariant(escolhida) : sessao;
  campo(d, "CODIGO_EMPRESA").SetAsVariant(empresa);
  const QString tabelaEmpresa = QStringLiteral("KORVA_FIS.EMPRESA");
  campo(d, "RAZAO_SOCIAL_EMPRESA")
      .SetAsVariant(BuscaValor(tabelaEmpresa, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"), QString(), empresa));

  // The local company comes from the parameters of the session's company, even when the filter
  // chose another one for the title; without a setting it is the session's company itself.
  QVariant local = BuscaValor(QStringLiteral("KORVA_FIN.PARAMETROS"), QStringLiteral("CODIGO_EMPRESA_LOCAL_TIT_PAGAR"),
                              QStringLiteral("CODIGO_EMPRESA"), QString(), sessao);
  if (korva::db::isNull(local)) local = sessao;
  campo(d, "CODIGO_EMPRESA_LOCAL").SetAsVariant(local);
  campo(d, "RAZAO_SOCIAL_LOCAL")
      .SetAsVariant(BuscaValor(tabelaEmpresa, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"), QString(), local));

  campo(d, "CODIGO_USUARIO").SetAsFloat(CodigoUsuarioAtual());
  campo(d, "USUARIO_CRIACAO").SetAsString(UsuarioAtual());
  campo(d, "ORIGEM").SetAsString(QStringLiteral("D"));
  campo(d, "MODALIDADE_PAGAMENTO").SetAsString(QStringLiteral("00"));
  for (const char* n : {"VALOR", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA",
                        "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS", "VALOR_CARTEIRA",
                        "TAXA_BOLETO", "VALOR_FECHAMENTO_CAMBIO"})
    campo(d, n).SetAsFloat(0);
  // These two fields state the same choice, as code and as text. BeforePost works the code out
  // from the text again, so code that changes the kind of discount has to write
  // DESC_TIPO_DESCONTO.
  campo(d, "TIPO_DESCONTO").SetAsString(QStringLiteral("P"));
  campo(d, "DESC_TIPO_DESCONTO").SetAsString(QStringLiteral("%"));

  // The first kind granted to the user: "DUP", else "TIT", else any other.
  Query especie(kBase);
  especie.SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4043*/ E.SEQUENCIAL_ESPECIE_TITULO, E.CODIGO_ESPECIE\n"
      "  FROM KORVA_FIN.ESPECIE_TITULO E\n"
      " WHERE ") + kEspecieDoUsuario + QStringLiteral("\n"
      " ORDER BY CASE E.CODIGO_ESPECIE WHEN 'DUP' THEN 1 WHEN 'TIT' THEN 2 ELSE 3 END, E.SEQUENCIAL_ESPECIE_TITULO"));
  especie.ParamByName(QStringLiteral("USUARIO")).SetAsString(usuarioEspecie());
  especie.Open();
  // A user with no granted kind starts with id 0 and no code. The title is not refused yet: the
  // grant is tested at post, for whatever kind it has by then.
  const QString codigo = especie.IsEmpty() ? QString() : especie.FieldByName(QStringLiteral("CODIGO_ESPECIE")).AsString();
  campo(d, "SEQUENCIAL_ESPECIE_TITULO")
      .SetAsFloat(especie.IsEmpty() ? 0 : especie.FieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).AsFloat());
  campo(d, "CODIGO_ESPECIE").SetAsString(codigo);
  campo(d, "DESCRICAO_ESPECIE_TITULO")
      .SetAsVariant(BuscaValor(QStringLiteral("KORVA_FIN.ESPECIE_TITULO"), QStringLiteral("DESCRICAO"),
                               QStringLiteral("CODIGO_ESPECIE"), QString(), codigo));

  // The index follows the company written to the title, not the session's.
  const QVariant indice =
      BuscaValor(tabelaEmpresa, QStringLiteral("CODIGO_INDICE"), QStringLiteral("CODIGO_EMPRESA"), QString(), empresa);
  campo(d, "CODIGO_INDICE").SetAsVariant(indice);
  campo(d, "DESCRICAO_INDICE")
      .SetAsVariant(BuscaValor(QStringLiteral("KORVA_FIN.INDICE"), QStringLiteral("DESCRICAO"),
                               QStringLiteral("CODIGO_INDICE"), QString(), indice));

  const QString formato = campo(d, "VALOR").DisplayFormat();
  for (const char* n : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"}) campo(d, n).SetDisplayFormat(formato);
  campo(d, "DATA_EMISSAO").SetAsDateTime(DataHoraLocal().date().startOfDay());
}

// The checks of every post, new or edited title, in their order.
void TF_Titulo_Pagar::Q_TituloPagarBeforePost(Dataset& d) {
  using korva::ui::MsgType;
  if (vazio(campo(d, "MODALIDADE_PAGAMENTO"))) campo(d, "MODALIDADE_PAGAMENTO").SetAsString(QStringLiteral("00"));
  // The name stands for the supplier here: a code without a name beside it is taken as one that
  // was not found.
  if (vazio(campo(d, "RAZAO_SOCIAL_FORNECEDOR"))) payables::Recusa(QStringLiteral("Fornecedor inexistente ou inativo!"), MsgType::Error);

  // The id is looked up again from the code, which may have been changed since the insert. This
  // has to come before the grant check below, which works on the id.
  campo(d, "SEQUENCIAL_ESPECIE_TITULO")
      .SetAsVariant(BuscaValor(QStringLiteral("KORVA_FIN.ESPECIE_TITULO"), QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"),
                               QStringLiteral("CODIGO_ESPECIE"), QString(), campo(d, "CODIGO_ESPECIE").AsString()));
  const QVariant chave = campo(d, "SEQUENCIAL_TITULO_PAGAR").AsVariant();
  {
    Query q(kBase);
    q.SQL().SetText(QStringLiteral("SELECT SUBSTR(KORVA_FIN.DESCRICAO_TITULO(:CHAVE), 1, 40) FAVORECIDO FROM DUAL"));
    q.ParamByName(QStringLiteral("CHAVE")).SetValue(chave);
    q.Open();
    campo(d, "FAVORECIDO").SetAsVariant(q.FieldAt(0).AsVariant());
  }

  const QString origem = campo(d, "ORIGEM").AsString();
  if (origem == u"C") {
    // The enrolment number must be an integer: a text that is none fails here, as a conversion.
    bool inteiro = false;
    const QString documento = campo(d, "DOCUMENTO").AsString().trimmed();
    const qlonglong matricula = documento.toLongLong(&inteiro);
    if (!inteiro) throw korva::Error(QStringLiteral("'%1' is not a valid integer value").arg(documento));
    Query q(kBase);
    q.SQL().SetText(QStringLiteral(
        "SELECT /*PRG #4043*/ M.ID_MATRICULA FROM KORVA_ACAD.MATRICULA M\n"
        "  JOIN KORVA_ACAD.SERIE S ON S.ID_SERIE = M.ID_SERIE\n"
        "  JOIN KORVA_ACAD.CURSO C ON C.ID_CURSO = S.ID_CURSO\n"
        " WHERE M.ID_MATRICULA = :MATRICULA AND C.CODIGO_EMPRESA = :EMPRESA AND M.ID_PESSOA_CONTRATANTE IS NOT NULL"));
    q.ParamByName(QStringLiteral("MATRICULA")).SetAsFloat(static_cast<double>(matricula));
    q.ParamByName(QStringLiteral("EMPRESA")).SetValue(campo(d, "CODIGO_EMPRESA").AsVariant());
    q.Open();
    // A row comes back only when the enrolment exists, its course belongs to the title's company
    // and it has a contracting person; failing any of the three refuses the post.
    if (q.IsEmpty())
      payables::Recusa(QStringLiteral("A matrícula informada não pertence a mesma empresa do título!"), MsgType::Error);
  }

  TF_Titulo_Pagar_Detalhe* editor = detalhe_;
  // The limit on the due date applies only while the editor has cost rows loaded. A title posted
  // without the editor, or before it has any cost row, skips it.
  const bool temCusto = editor && editor->Q_Custo_Titulo_Pagar->Active() && !editor->Q_Custo_Titulo_Pagar->IsEmpty();
  if (temCusto) {
    const QVariant dias =
        BuscaValor(QStringLiteral("KORVA_FIN.PARAMETROS"), QStringLiteral("DIAS_VENCIMENTO_FUTURO_PAGAR"),
                   QStringLiteral("CODIGO_EMPRESA"), QString(), campo(d, "CODIGO_EMPRESA_LOCAL").AsVariant());
    const korva::db::Field& emissao = campo(d, "DATA_EMISSAO");
    const korva::db::Field& vencimento = campo(d, "DATA_VENCIMENTO");
    // The limit day itself is still accepted. With 30 days and an emission on 1 March, 31 March is
    // 30 days away and passes, while 1 April is 31 days away and is refused. A null or zero limit,
    // or either date missing, switches the test off.
    if (!korva::db::isNull(dias) && dias.toDouble() > 0 && !emissao.IsNull() && !vencimento.IsNull() &&
        emissao.AsDateTime().date().daysTo(vencimento.AsDateTime().date()) > dias.toDouble())
      payables::Recusa(QStringLiteral("Data vencimento maior que ") + dias.toString() + QStringLiteral(" dias!"),
             MsgType::Information);
  }

  const QVariant fornecedor = campo(d, "CODIGO_FORNECEDOR").AsVariant();
  const QString tabelaFornecedor = QStringLiteral("KORVA_MAT.FORNECEDOR");
  if (BuscaValor(tabelaFornecedor, QStringLiteral("SITUACAO"), QStringLiteral("CODIGO_FORNECEDOR"), QString(), fornecedor)
          .toString() == u"I")
    payables::Recusa(QStringLiteral("ATENÇÃO: Este fornecedor está inativo !"), MsgType::Error);
  // A supplier can be blocked in its own record, tested above, or through the entity behind it,
  // tested here; one without an entity skips the second test. The entity is used again at the end,
  // to find the bank account.
  const QVariant entidade =
      BuscaValor(tabelaFornecedor, QStringLiteral("ID_ENTIDADE"), QStringLiteral("CODIGO_FORNECEDOR"), QString(), fornecedor);
  if (!korva::db::isNull(entidade) && EntidadeAtiva(entidade.toDouble()) == 0)
    payables::Recusa(QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "),
           MsgType::Error);

  if (origem == u"T") {
    korva::db::Field* contratos = d.FindField(QStringLiteral("CONTRATO_CAMBIO"));
    // A title tied to an exchange contract needs no other contract. CONTRATO_CAMBIO is looked up
    // with FindField because the dataset may lack it; ID_CONTRATO_CAMBIO must be there.
    const bool semCambio = (!contratos || contratos->AsFloat() == 0) && campo(d, "ID_CONTRATO_CAMBIO").AsFloat() == 0;
    if (semCambio) {
      const korva::db::Field& contrato = campo(d, "ID_CONTRATO");
      if (contrato.IsNull() || contrato.AsFloat() == 0)
        payables::Recusa(QStringLiteral("É necessário informar o contrato !"), MsgType::Warning);
      // The lookup returns the contract's own id when it qualifies and null when it does not. It
      // must be of type FO, DP or CG and belong to this supplier or to none, so a contract without
      // a supplier serves every title.
      const QVariant achado = BuscaValor(
          QStringLiteral("KORVA_FIN.CONTRATO C"), QStringLiteral("C.ID_CONTRATO"), QStringLiteral("C.ID_CONTRATO"),
          QStringLiteral("EXISTS (SELECT 1 FROM KORVA_FIN.TIPO_CONTRATO TC WHERE TC.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO "
                         "AND TC.TIPO IN ('FO', 'DP', 'CG')) AND (C.CODIGO_FORNECEDOR IS NULL OR C.CODIGO_FORNECEDOR = :FORNECEDOR)"),
          contrato.AsFloat(), {{QStringLiteral("FORNECEDOR"), fornecedor}});
      if (korva::db::isNull(achado))
        payables::Recusa(QStringLiteral("Este contrato não pertence a este fornecedor !"), MsgType::Warning);
    }
  }

  Q_Ocorrencias->Close();
  Q_Ocorrencias->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(chave);
  Q_Ocorrencias->Open();
  const double abatimento = Q_Ocorrencias->FieldAt(0).AsFloat();
  Q_Ocorrencias->Close();
  // The rebate is the sum of the occurrences, never what was typed: occurrences of 30.00 and 20.00
  // give 50.00 whatever the field held. The field is written only when it is null or differs at
  // the decimals of an amount.
  if (ComparaValor(kCasasValor, campo(d, "ABATIMENTO").AsFloat(), abatimento) != 0 || campo(d, "ABATIMENTO").IsNull())
    campo(d, "ABATIMENTO").SetAsFloat(abatimento);

  // A row in KORVA.EMPRESAS_PERMITIDAS means the company is allowed. The query is closed and
  // opened for each call, because the title's company and its collection company are tested one
  // after the other with different values.
  auto permitida = [this](const QVariant& empresa) {
    Q_ValidaEmpresa->Close();
    Q_ValidaEmpresa->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa);
    Q_ValidaEmpresa->Open();
    const bool sim = !Q_ValidaEmpresa->IsEmpty();
    Q_ValidaEmpresa->Close();
    return sim;
  };
  if (!permitida(campo(d, "CODIGO_EMPRESA").AsVariant()))
    payables::Recusa(QStringLiteral("Empresa não permitida para este usuário! "), MsgType::Error);
  if (!permitida(campo(d, "CODIGO_EMPRESA_LOCAL").AsVariant()))
    payables::Recusa(QStringLiteral("Local de Cobrança não permitido para este usuário! "), MsgType::Error);

  if (SinalValor(kCasasTaxa, campo(d, "DESCONTO").AsFloat()) != 0 && campo(d, "DATA_DESCONTO").IsNull()) {
    korva::ui::MessageDlg(QStringLiteral("Foi informado Desconto para este Título mas não foi informado a Data Limite do "
                                         "Desconto. Por favor, verifique!"),
                          MsgType::Error, korva::ui::mbOK);
    // A post can also come from code while the editor is hidden, so the focus moves only when the
    // window is visible and the control can take it. The message comes first and the post is
    // stopped either way.
    if (editor && editor->isVisible() && editor->DBDateEdit4->isEnabled()) editor->SetActiveControl(editor->DBDateEdit4);
    throw korva::Abort();
  }

  // Looks for a grant of this kind to the session user and gives back the kind's id, or null
  // without a grant. It covers edited titles too, so a user cannot save a change to a title whose
  // kind was not granted.
  const QVariant concedida = BuscaValor(
      QStringLiteral("KORVA_FIN.ESPECIE_TITULO_USUARIO EU"), QStringLiteral("EU.ID_ESPECIE_TITULO"),
      QStringLiteral("EU.ID_ESPECIE_TITULO"), QStringLiteral("EU.USUARIO = :USUARIO"),
      campo(d, "SEQUENCIAL_ESPECIE_TITULO").AsFloat(), {{QStringLiteral("USUARIO"), usuarioEspecie()}});
  if (korva::db::isNull(concedida)) {
    korva::ui::MessageDlg(QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!"),
                          MsgType::Error, korva::ui::mbOK);
    if (editor && editor->isVisible() && editor->DBEdit15->isEnabled()) editor->SetActiveControl(editor->DBEdit15);
    throw korva::Abort();
  }

  // Only the exact text "%" means a percentage; any other text, an empty one included, is stored
  // as "V".
  campo(d, "TIPO_DESCONTO").SetAsString(campo(d, "DESC_TIPO_DESCONTO").AsString() == u"%" ? QStringLiteral("P")
                                                                                         : QStringLiteral("V"));

  if (habilitarDataEmissao(d)) {
    const int dias = diasEmissaoAvulso();
    const QDate hoje = DataHoraLocal().date();
    const QDate inicio = hoje.addDays(-dias);
    const korva::db::Field& emissao = campo(d, "DATA_EMISSAO");
    const QDate data = emissao.IsNull() ? QDate() : emissao.AsDateTime().date();
    // Both ends count: with 5 days and today the 20th, the 15th to the 20th are accepted. An empty
    // date gives an invalid QDate and is refused with the same message.
    if (data.isValid() && data >= inicio && data <= hoje) {
      if (editor) {
        editor->DBDateEdit1->setEnabled(false);
        editor->DBDateEdit1->SetColor(korva::ui::clBtnFace());
      }
    } else {
      // Dates as the system shows them everywhere, whatever the workstation's locale.
      const QString formato = QStringLiteral("dd/MM/yyyy");
      korva::ui::MessageBox(QStringLiteral("Data de Emissão não permitida!\n Informe uma data entre ") +
                                inicio.toString(formato) + QStringLiteral(" e ") + hoje.toString(formato),
                            QStringLiteral("Atenção"), MsgType::Warning, korva::ui::mbOK);
      throw korva::Abort();
    }
  }

  korva::db::Field& favorecido = campo(d, "CODIGO_FAVORECIDO");
  korva::db::Field& conta = campo(d, "ID_CONTA_CORRENTE_ENTIDADE");
  // Without a favoured party there is no account to keep, so one left from an earlier choice is
  // cleared, and the approval test below is skipped.
  if (favorecido.IsNull() || favorecido.AsFloat() <= 0) {
    conta.Clear();
    return;
  }
  // Looks for an account of the supplier's entity that names the favoured party's entity as its
  // beneficiary. MIN takes the lowest id when there are several and gives one row with a null when
  // there is none, so an account from an earlier favoured party does not stay.
  Query contas(kBase);
  contas.SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4043*/ MIN(C.ID_CONTA_CORRENTE_ENTIDADE) ID_CONTA_CORRENTE_ENTIDADE\n"
      "  FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE C\n"
      " WHERE C.ID_ENTIDADE = :ENTIDADE\n"
      "   AND C.ID_ENTIDADE_FAVORECIDO = (SELECT F.ID_ENTIDADE FROM KORVA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = :FAVORECIDO)"));
  contas.ParamByName(QStringLiteral("ENTIDADE")).SetValue(entidade);
  contas.ParamByName(QStringLiteral("FAVORECIDO")).SetValue(favorecido.AsVariant());
  contas.Open();
  const QVariant contaFavorecido = contas.FieldAt(0).AsVariant();
  conta.SetAsVariant(contaFavorecido);
  // The approval matters only when an existing title gets another favoured party. A new title, or
  // an edit that leaves this field alone, ends here.
  if (d.State() != korva::db::DataSetState::Edit || favorecido.AsVariant() == favorecido.OldValue()) return;
  Query guardado(kBase);
  guardado.SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4043*/ T.SITUACAO_APROVACAO, E.NECESSITA_APROVACAO\n"
      "  FROM KORVA_FIN.TITULO_PAGAR T\n"
      "  LEFT JOIN KORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
      " WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE"));
  guardado.ParamByName(QStringLiteral("CHAVE")).SetValue(chave);
  guardado.Open();
  // The change is refused only when three things hold: the stored title is approved, its stored
  // kind needs approval, and the installation uses payment approval. Status and kind are read from
  // the table, because the row in the list may be older.
  if (!guardado.IsEmpty() && guardado.FieldByName(QStringLiteral("SITUACAO_APROVACAO")).AsString() == u"A" &&
      guardado.FieldByName(QStringLiteral("NECESSITA_APROVACAO")).AsFloat() == 1 &&
      LeValorConfig(QStringLiteral("APROVACAO_PAGAMENTO")).toInt() == 1)
    payables::Recusa(QStringLiteral("Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso necessário desfaça o "
                          "processo de aprovação!"),
           MsgType::Error);
}

void TF_Titulo_Pagar::Q_TituloPagarAfterEdit(Dataset& d) {
  campo(d, "VALOR_LIQUIDO").SetDisplayFormat(QStringLiteral("##,###,##0.00"));
  // The buttons still show the state of the last title handled, so they are set again for this
  // one.
  regraOrigem();
  // The row may have been loaded some time ago, so its approval status and due date are brought up
  // to what the table holds now before the user works on it. A title that is no longer stored
  // leaves the row as it is.
  Query guardado(kBase);
  guardado.SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4043*/ T.SITUACAO_APROVACAO,\n"
      "       DECODE(T.SITUACAO_APROVACAO, 'N', 'Pendente', 'V', 'Vistado', 'A', 'Aprovado', 'R', 'Não Aprovado') SITUACAO,\n"
      "       T.DATA_VENCIMENTO\n"
      "  FROM KORVA_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE"));
  guardado.ParamByName(QStringLiteral("CHAVE")).SetValue(campo(d, "SEQUENCIAL_TITULO_PAGAR").AsVariant());
  guardado.Open();
  if (guardado.IsEmpty()) return;
  campo(d, "SITUACAO_APROVACAO").SetAsVariant(guardado.FieldByName(QStringLiteral("SITUACAO_APROVACAO")).AsVariant());
  campo(d, "SITUACAO").SetAsVariant(guardado.FieldByName(QStringLiteral("SITUACAO")).AsVariant());
  const QVariant vencimento = guardado.FieldByName(QStringLiteral("DATA_VENCIMENTO")).AsVariant();
  // The due date is written only when it really differs, so an unchanged one is not assigned
  // again.
  if (vencimento != campo(d, "DATA_VENCIMENTO").AsVariant()) campo(d, "DATA_VENCIMENTO").SetAsVariant(vencimento);
}

void TF_Titulo_Pagar::Q_TituloPagarAfterPost(Dataset& d) {
  // Titles can be posted while the editor does not exist; then there are no cost rows to handle
  // and no controls to set.
  if (!detalhe_) return;
  detalhe_->GeraCustoTituloPagar();
  // Where data is replicated, the company can no longer be changed in the editor once the title
  // has been posted with one.
  if (LeValorConfig(QStringLiteral("utiliza_replicacao_dados")).toInt() == 1 && !campo(d, "CODIGO_EMPRESA").IsNull()) {
    detalhe_->DBEdit20->SetReadOnly(true);
    detalhe_->DBEdit20->SetColor(korva::ui::clBtnFace());
    detalhe_->b_Empresa->setEnabled(false);
  }
  regraOrigem();
}

// Which origins the editor's group offers for the current title.
void TF_Titulo_Pagar::regraOrigem() {
  if (!detalhe_) return;
  korva::ui::DbRadioGroup* grupo = detalhe_->RG_Origem;
  auto botao = [grupo](const QString& valor) -> QWidget* {
    // A button is found by the name of the group and the position of its value: in a group named
    // G, the third value has the button G_2. A value the group does not offer gives null, which
    // the callers test.
    const int i = grupo->Values().indexOf(valor);
    return i < 0 ? nullptr : grupo->findChild<QWidget*>(grupo->objectName() + u'_' + QString::number(i));
  };
  // Origin "O" cannot be chosen or left by hand: a title that has it locks the whole group, and
  // for any other title just that button is disabled.
  if (Q_TituloPagar->FieldByName(QStringLiteral("ORIGEM")).AsString() == u"O") {
    grupo->setEnabled(false);
  } else if (QWidget* conversao = botao(QStringLiteral("O"))) {
    conversao->setEnabled(false);
  }
  if (QWidget* folha = botao(QStringLiteral("L"))) folha->setEnabled(false);
  // Origin "L" is never offered here, while "A" is offered only when the editor's
  // AdiantamentoFornecedorDetalhe is set.
  if (QWidget* adiantamento = botao(QStringLiteral("A"))) adiantamento->setEnabled(detalhe_->AdiantamentoFornecedorDetalhe);
  detalhe_->desabilita_origem_avulso();
}

// The delete rules: origins deleted only through their own windows, and titles already
// through approval.
void TF_Titulo_Pagar::Q_TituloPagarBeforeDelete(Dataset& d) {
  using korva::ui::MsgType;
  const QString origem = campo(d, "ORIGEM").AsString();
  // Origins M, T, A and O are protected unless v_origem is "O", the value FormCreate sets. Once
  // the list has been shown it is "T", so a delete from here is refused for them.
  if (v_origem != u"O" && (origem == u"M" || origem == u"T" || origem == u"A" || origem == u"O"))
    payables::Recusa(QStringLiteral("Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, Adiantamentos e "
                          "Conversão por suas respectivas Telas!"),
           MsgType::Information);
  // Without payment approval in the installation, the records read below do not block a delete.
  if (LeValorConfig(QStringLiteral("APROVACAO_PAGAMENTO")).toInt() != 1) return;
  Query q(kBase);
  q.SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4043*/ SUM(CASE WHEN A.TIPO = 'A' THEN 1 ELSE 0 END) APROVACOES,\n"
      "       SUM(CASE WHEN A.TIPO = 'V' THEN 1 ELSE 0 END) VISTOS,\n"
      "       SUM(CASE WHEN A.TIPO = 'R' THEN 1 ELSE 0 END) REPROVACOES\n"
      "  FROM KORVA_FIN.TITULO_PAGAR_APROVACAO A WHERE A.SEQUENCIAL_TITULO_PAGAR = :CHAVE"));
  q.ParamByName(QStringLiteral("CHAVE")).SetValue(campo(d, "SEQUENCIAL_TITULO_PAGAR").AsVariant());
  q.Open();
  // Any one record of approval, visa or rejection is enough to block the delete. The tests run in
  // that order, so a title with both a visa and an approval gets the message about the approval.
  if (q.FieldByName(QStringLiteral("APROVACOES")).AsFloat() > 0)
    payables::Recusa(QStringLiteral("Atenção! Não é permitido excluir um título já aprovado!"), MsgType::Information);
  if (q.FieldByName(QStringLiteral("VISTOS")).AsFloat() > 0)
    payables::Recusa(QStringLiteral("Atenção! Não é permitido excluir um título já vistado!"), MsgType::Information);
  if (q.FieldByName(QStringLiteral("REPROVACOES")).AsFloat() > 0)
    payables::Recusa(QStringLiteral("Atenção! Não é permitido excluir um título reprovado!"), MsgType::Information);
}
