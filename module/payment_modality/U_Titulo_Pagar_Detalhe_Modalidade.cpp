/*
 * Drives the window that edits how one title is paid: it shows the page of the row's modality
 * bank, fills and checks the payee's bank, account and PIX key, and can copy them to the supplier
 * registry. The modality row is reached through Campo and the title through CampoTitulo, so both
 * datasets must be set before the handlers read them. FormShow undoes the locks of the previous
 * opening, chooses the pages from CODIGO_BANCO_MODALIDADE and leiaute_pagfor, and takes the new
 * locks on its way out. A bank typed or searched later passes through DBEdit2Exit, which ends in
 * MostraTabBanco again. Rules and tables come from modalidade_regras and modalidade_familias, and
 * a refusal ends in korva::Abort, which stops the steps that would follow.
 */
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <QFont>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QScopeGuard>

#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/framework/C_Global_Form5.h"
#include "module/framework/C_PesquisaGlobal.h"
#include "module/banks/U_Banco.h"
#include "platform/db/Errors.h"
#include "platform/db/Value.h"
#include "platform/ui/ControlExtras.h"
#include "platform/ui/Prompts.h"

// A QPointer turns null by itself when the window is destroyed, so test it before use instead of
// keeping a raw copy.
QPointer<TF_Titulo_Pagar_Detalhe_Modalidade> F_Titulo_Pagar_Detalhe_Modalidade;

using korva::db::DataSetState;
using korva::db::Field;
using korva::ui::MsgType;
using modalidade_familias::BancoFornecedor;
using modalidade_familias::SaidaBancoCredito;
using modalidade_regras::EditorChavePix;

namespace {

// Reads the literal as UTF-8. Captions and messages with accents, such as "Crédito", need it;
// fromLatin1 is kept in this code for plain ASCII names and codes.
QString u(const char* t) { return QString::fromUtf8(t); }

// An SQL comment, placed right after the SELECT or UPDATE of the statements built here. It does
// not change their result; in a union it goes on the first SELECT alone.
const char* const kTag = "/*PRG #6018 */";

// The social-security payment codes by the type of document they pay.
struct CodigoGps {
  // Goes into the query as a bare number, so the search returns it as a number and not as text.
  int codigo;
  const char* descricao;
  // Goes into the query between quotes, so the sort on "Tipo documento" compares characters.
  char tipo;
};
// Grouped by type for reading. The query sorts by type and by nothing else, so the order of the
// rows inside a type is not something a caller can count on. A new row here is enough to make a
// new line of the search.
const CodigoGps kCodigosGps[] = {
    {1201, "GRC Contribuinte Individual - DEBCAD (Preenchimento exclusivo pelo INSS)", '1'},
    {3204, "GRC Contribuinte Individual - DEBCAD - Empresa", '1'},
    {4006, "Pagamento de Débito - DEBCAD (Preenchimento exclusivo pelo INSS)", '1'},
    {6440, "Pagamento de Débito - DEBCAD - Parcelamento (Preenchimento exclusivo pelo INSS)", '1'},
    {6009, "Parcelamento - Empresa em Geral - CNPJ", '2'},
    {6106, "Parcelamento - Empresa Optante pelo Simples - CNPJ", '2'},
    {6203, "Parcelamento - Órgão do Poder Público - CNPJ", '2'},
    {6300, "Parcelamento - Empresa em Geral - CEI", '2'},
    {8001, "Reclamatória Trabalhista - CNPJ", '2'},
    {8109, "Reclamatória Trabalhista - CEI", '2'},
    {8133, "Reclamatória Trabalhista - NIT/PIS/PASEP", '2'},
    {8141, "Reclamatória Trabalhista - Empresa Optante pelo Simples - CNPJ", '2'},
    {8150, "Reclamatória Trabalhista - Órgão do Poder Público - CNPJ", '2'},
    {8168, "Reclamatória Trabalhista - Órgão do Poder Público - CEI", '2'},
    {8176, "Reclamatória Trabalhista - Empregador Doméstico - CEI", '2'},
    {8206, "Reclamatória Trabalhista - Produtor Rural Pessoa Física - CEI", '2'},
    {8257, "Reclamatória Trabalhista - Contribuinte Individual - NIT/PIS/PASEP", '2'},
    {2003, "Empresas Optantes pelo Simples - CNPJ", '3'},
    {2011, "Empresas Optantes pelo Simples - CEI", '3'},
    {2020, "Empresas Optantes pelo Simples - Filiais - CNPJ", '3'},
    {2100, "Empresas em Geral - CNPJ", '3'},
    {2119, "Empresas em Geral - CNPJ - Recolhimento Exclusivo para Outras Entidades", '3'},
    {2305, "Entidades Filantrópicas com Isenção Total ou Parcial - CNPJ", '3'},
    {2402, "Órgãos do Poder Público - CNPJ", '3'},
    {2437, "Órgãos do Poder Público - CNPJ - Recolhimento sobre Aquisição de Produto Rural", '3'},
    {2445, "Órgãos do Poder Público - CNPJ - Recolhimento sobre Contratação de Transportador Rodoviário", '3'},
    {2500, "Recolhimento sobre Receita de Espetáculo Desportivo e Patrocínio - CNPJ", '3'},
    {2607, "Recolhimento sobre Comercialização de Produto Rural - CNPJ", '3'},
    {2615, "Recolhimento sobre Comercialização de Produto Rural - CNPJ - Exclusivo para Outras Entidades", '3'},
    {2631, "Contribuição Retida sobre NF/Fatura da Empresa Prestadora de Serviço - CNPJ", '3'},
    {2640, "Contribuição Retida sobre NF/Fatura da Prestadora de Serviço - Órgão do Poder Público - CNPJ", '3'},
    {2909, "Reclamatória Trabalhista - CNPJ - Débito Complementar", '3'},
    {2917, "Reclamatória Trabalhista - CEI - Débito Complementar", '3'},
    {3000, "Recolhimento de ACAL - CNPJ", '3'},
    {4103, "Reembolso de Débito - CNPJ", '3'},
    {4316, "Reembolso de Débito - Órgão do Poder Público - CNPJ", '3'},
    {5037, "Empresa Optante pelo Simples - Parcelamento - CNPJ", '3'},
    {5045, "Empresa Optante pelo Simples - Parcelamento - CEI", '3'},
    {5053, "Empresa em Geral - Parcelamento - CNPJ", '3'},
    {5061, "Empresa em Geral - Parcelamento - CEI", '3'},
    {5088, "Órgão do Poder Público - Parcelamento - CNPJ", '3'},
    {5096, "Órgão do Poder Público - Parcelamento - CEI", '3'},
    {5100, "Empresa Optante pelo Simples - Débito Complementar - CNPJ", '3'},
    {5118, "Empresa Optante pelo Simples - Débito Complementar - CEI", '3'},
    {5126, "Empresa em Geral - Débito Complementar - CNPJ", '3'},
    {5134, "Empresa em Geral - Débito Complementar - CEI", '3'},
    {6408, "Pagamento de Débito - CNPJ", '3'},
    {2208, "Empresas em Geral - CEI", '6'},
    {2216, "Empresas em Geral - CEI - Recolhimento Exclusivo para Outras Entidades", '6'},
    {2321, "Entidades Filantrópicas com Isenção Total ou Parcial - CEI", '6'},
    {2429, "Órgãos do Poder Público - CEI", '6'},
    {2658, "Contribuição Retida sobre NF/Fatura da Empresa Prestadora de Serviço - CEI", '6'},
    {2682, "Contribuição Retida sobre NF/Fatura da Prestadora de Serviço - Órgão do Poder Público - CEI", '6'},
    {2704, "Recolhimento sobre Comercialização de Produto Rural - CEI", '6'},
    {2712, "Recolhimento sobre Comercialização de Produto Rural - CEI - Exclusivo para Outras Entidades", '6'},
    {2801, "Produtor Rural Pessoa Física - CEI", '6'},
    {2810, "Produtor Rural Pessoa Física - CEI - Exclusivo para Outras Entidades", '6'},
    {3107, "Recolhimento de ACAL - CEI", '6'},
    {6432, "Pagamento de Débito - CEI", '6'},
    {1007, "Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP", '7'},
    {1104, "Contribuinte Individual - Recolhimento Trimestral - NIT/PIS/PASEP", '7'},
    {1120, "Contribuinte Individual - Recolhimento Mensal com Dedução de 45% - NIT/PIS/PASEP", '7'},
    {1147, "Contribuinte Individual - Recolhimento Trimestral com Dedução de 45% - NIT/PIS/PASEP", '7'},
    {1406, "Segurado Facultativo - Recolhimento Mensal - NIT/PIS/PASEP", '7'},
    {1457, "Segurado Facultativo - Recolhimento Trimestral - NIT/PIS/PASEP", '7'},
    {1503, "Segurado Especial - Recolhimento Mensal - NIT/PIS/PASEP", '7'},
    {1554, "Segurado Especial - Recolhimento Trimestral - NIT/PIS/PASEP", '7'},
    {1600, "Empregado Doméstico - Recolhimento Mensal - NIT/PIS/PASEP", '7'},
    {1651, "Empregado Doméstico - Recolhimento Trimestral - NIT/PIS/PASEP", '7'},
    {1708, "Recolhimento Complementar - NIT/PIS/PASEP", '7'},
    {6467, "Pagamento de Débito - NIT/PIS/PASEP", '7'},
    {6459, "Pagamento de Débito - Referência", '8'},
    {9008, "Depósito Recursal - CNPJ", '8'},
    {9016, "Depósito Recursal - CEI", '8'},
    {4200, "Reembolso de Débito - Pessoa Física - NIT/PIS/PASEP", '9'},
    {4308, "Reembolso de Débito - Pessoa Física - Referência", '9'},
};

// Doubles the apostrophes so that a text can stand inside an SQL literal: D'Oeste becomes
// 'D''Oeste'. The copy is needed because replace changes the string it is called on.
QString literal(const QString& t) { return QLatin1Char('\'') + QString(t).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

QString sqlTipoDocUnb() {
  QStringList l;
  bool primeiro = true;
  for (const CodigoGps& c : kCodigosGps) {
    // The four texts go to a single arg call, which replaces all the markers in one pass, so a
    // percent sign inside a description is not taken for a marker. Chained calls would scan the
    // inserted text again.
    l << QStringLiteral("SELECT %1%2 \"Código\", %3 \"Descrição\", '%4' \"Tipo documento\" FROM dual")
             .arg(primeiro ? QString::fromLatin1(kTag) + QLatin1Char(' ') : QString(), QString::number(c.codigo),
                  literal(QString::fromUtf8(c.descricao)), QString(QLatin1Char(c.tipo)));
    primeiro = false;
  }
  // The sort stands after the last SELECT and so covers the whole union; the column names come
  // from the first SELECT.
  return l.join(QStringLiteral("\nUNION ALL\n")) + QStringLiteral("\nORDER BY \"Tipo documento\"");
}

// Branch codes are written as text, '001' and not 1, because their leading zeros are part of them.
// The column names "Código" and "Filial" are used again by dbeFilialCitiBankExit, which wraps this
// statement in another one, so they must change together.
QString sqlFilialCitiBank() {
  const char* const filiais[][2] = {{"001", "SÃO PAULO"},      {"003", "RIO DE JANEIRO"}, {"004", "CAMPINAS"},
                                    {"006", "RECIFE"},         {"007", "SALVADOR"},       {"008", "BRASILIA"},
                                    {"009", "BELO HORIZONTE"}, {"010", "CURITUBA"},       {"011", "PORTO ALEGRE"},
                                    {"016", "RIBEIRÃO PRETO"}, {"021", "CAMPO GRANDE"}};
  QStringList l;
  bool primeiro = true;
  for (const auto& f : filiais) {
    l << QStringLiteral("SELECT %1'%2' \"Código\", '%3' \"Filial\" FROM dual")
             .arg(primeiro ? QString::fromLatin1(kTag) + QLatin1Char(' ') : QString(), QString::fromLatin1(f[0]),
                  QString::fromUtf8(f[1]));
    primeiro = false;
  }
  return l.join(QStringLiteral(" UNION ALL "));
}

// The three marks stand inside quotes, so if the statement is run as it is they come back as plain
// text in a single row.
QString sqlBoleto() {
  return QStringLiteral("SELECT %1 '/*DESCRICAO_CAMPO*/' DESCRICAO_CAMPO, '/*VALOR_CAMPO*/' VALOR_CAMPO,\n"
                        "       '/*NOME_CAMPO*/' NOME_CAMPO\n"
                        "  FROM DUAL")
      .arg(QString::fromLatin1(kTag));
}

// A focus move asked by an exit rule: the control takes it when it can.
void foca(QWidget* w) {
  // A control on a page that is not showing counts as not visible, so the focus then stays where
  // it was. A null pointer is accepted.
  if (w && w->isVisible() && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

// A caption in regular type (not bold); nothing for a control the form does not hold.
void fonteNormal(QWidget* w) {
  if (!w) return;
  // The font is changed on a copy and set back, which keeps the family and size the control
  // already had.
  QFont f = w->font();
  f.setBold(false);
  w->setFont(f);
}

// A column of blanks counts as empty: "  " gives false and " 3 " gives true. The exit rules rely
// on this to decide whether a default may be written or a lookup is worth making.
bool texto(const Field& f) { return !f.AsString().trimmed().isEmpty(); }
// The comparison is exact, with no trimming and no number conversion: "1" does not match "01".
bool umDe(const QString& v, std::initializer_list<const char*> l) {
  for (const char* c : l)
    if (v == QLatin1String(c)) return true;
  return false;
}

}  // namespace

// The two sources have different roles: ds_ holds the modality rows, whose dataset becomes
// MainTable in FormShow, and titulo_ holds the title, from which CampoTitulo reads the supplier,
// the payee and the entry-note link.
TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(korva::db::DataSource* DS_Titulo_Modalidade,
                                                                       korva::db::DataSource* Titulo, QWidget* owner)
    : TF_DetailGrid2(owner), ds_(DS_Titulo_Modalidade), titulo_(Titulo) {
  SetName(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"));
  SetCaption(QStringLiteral("Modalidade de Pagamento"));
  resize(860, 620);
  // These calls must come before the size is worked out, because the body is measured with its
  // controls in place.
  DescreveCabecalho();
  DescrevePaginas();
  DescreveLeiaute();
  DescreveFormas();
  DescreveLeitor();
  DescreveCodigos();
  // Big enough for the largest sub-page where the screen allows; the body scrolls beyond that.
  const QSize minimo = corpo_->minimumSizeHint() + QSize(8, Panel_ToolBar->geometry().bottom() + 9);
  // Grows to the needed size, is cut to nine tenths of the free screen, and never falls below the
  // starting 860 x 620. With a need of 1000 x 900 on a free area of 1280 x 800, the limit is 1152
  // x 720 and the window opens at 1000 x 720.
  QSize tamanho = size().expandedTo(minimo);
  if (const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
    tamanho = tamanho.boundedTo(tela->availableGeometry().size() * 9 / 10).expandedTo(size());
  resize(tamanho);
  FirstTabField = DBEdit2;
}

TF_Titulo_Pagar_Detalhe_Modalidade::~TF_Titulo_Pagar_Detalhe_Modalidade() = default;

void TF_Titulo_Pagar_Detalhe_Modalidade::resizeEvent(QResizeEvent* e) {
  TF_DetailGrid2::resizeEvent(e);
  // The scrolling body is placed by hand under the toolbar, so it has to be recomputed at each new
  // size, after the base class has handled the event.
  framework::PreencheAbaixoDaBarra(rolagem_, Panel_ToolBar, e->size());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormCreate(QObject* Sender) {
  TF_DetailGrid2::FormCreate(Sender);
  // The list queries are built once and kept in members. The Citibank one serves both the branch
  // search and the label that shows the branch name.
  SQL_TipoDocUnb = sqlTipoDocUnb();
  SQL_FilialCitiBank = sqlFilialCitiBank();
  SQL_Boleto = sqlBoleto();
}

// Gives the column of the current row of MainTable, which must not be null here; handlers that may
// run earlier test it first. The method is const but the Field is not: writing through it changes
// the row.
Field& TF_Titulo_Pagar_Detalhe_Modalidade::Campo(const char* nome) const {
  return MainTable->FieldByName(QString::fromLatin1(nome));
}

// Asks the title's source for its dataset at each call, so it follows the source if that is
// pointed at another dataset.
Field& TF_Titulo_Pagar_Detalhe_Modalidade::CampoTitulo(const char* nome) const {
  return titulo_->DataSet()->FieldByName(QString::fromLatin1(nome));
}

// False when MainTable is not set yet, so it may be asked at any moment. It separates defaults
// meant for a new row from values that an existing row must keep.
bool TF_Titulo_Pagar_Detalhe_Modalidade::Insercao() const {
  return MainTable && MainTable->State() == DataSetState::Insert;
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::EmEdicao() const { return MainTable && framework::EmEdicao(*MainTable); }

// Looks the bank up by code with no further condition, so a payee's bank need not have
// REMESSA_PAGAMENTO_ELETRONICO filled, as DBEdit2Exit demands of the modality bank. A null result
// becomes an empty text, which callers read as "not found".
QString TF_Titulo_Pagar_Detalhe_Modalidade::NomeBanco(const QVariant& codigo) const {
  return BuscaValor(QStringLiteral("KORVA_FIN.BANCO"), QStringLiteral("NOME"), QStringLiteral("CODIGO_BANCO"), QString(),
                    codigo)
      .toString();
}

// ---- show

void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow(QObject* Sender) {
  FirstTabField = DBEdit2;
  // When the dataset is not a Query the cast gives null and MainTable keeps its earlier value
  // instead of losing it.
  if (auto* q = dynamic_cast<korva::db::Query*>(ds_->DataSet())) MainTable = q;
  // A locked opening before this one left the controls read-only and the buttons off.
  if (travadoNota_) TravaNotaEntrada(false);
  // Must run before the new locks are taken: TravaFavorecido records the state it finds, and
  // fields still locked for the previous title would pass for the fields' own state.
  DestravaFavorecido();
  // Set again here because TravaNotaEntrada(false) switches B_Novo on without asking
  // SomenteLeitura().
  framework::Habilita(B_Novo, !SomenteLeitura());
  // The locks hold whatever a step below does, a refusal that ends the showing included: they
  // are taken last, on every way out.
  const bool travaNota = !CampoTitulo("SEQUENCIAL_TRIBUTACAO_ENTRADA").IsNull();
  // Read now and captured by value, so that the guard does not have to go back to the title's
  // dataset while the method is being left.
  const double favorecido = CampoTitulo("CODIGO_FAVORECIDO").AsFloat();
  auto travas = qScopeGuard([this, travaNota, favorecido] {
    // The guard runs in a destructor, possibly while another exception is on its way out; an
    // exception leaving it would end the program, so it has to be caught here.
    try {
      // The order matters. This line switches the button on for a title without a payee, and the
      // note lock further down must come later to switch it off again; the other way round, a
      // locked title would get its button back.
      framework::Habilita(B_AtualizaCadForn, favorecido == 0);
      if (favorecido > 0) TravaFavorecido();
      // A title born of an entry-note taxation is settled by the note: look, do not touch.
      if (travaNota) TravaNotaEntrada(true);
    } catch (const std::exception&) {
      // Even if switching the controls off failed, the flag stands, and Grava refuses the row
      // because of it.
      travadoNota_ = travaNota;
    }
  });
  // MostraTabBanco below uses the layout to choose the page, so it is read before that call. A row
  // being inserted leaves the member as it was; DBEdit2Exit fills it when a bank is given.
  if (!Insercao()) leiaute_pagfor = Campo("LEIAUTE_PAGFOR").AsString();
  Controle(QStringLiteral("pnlPagadorItau"))->hide();
  MostraTabBanco();
  TF_DetailGrid2::FormShow(Sender);
  FechaGridCamposBoleto();

  const QString modalidade = Campo("MODALIDADE_PAGAMENTO").AsString();
  // The two PIX forms hold different data, as the clearing further down shows: 45 is paid by a key
  // and 47 by a QR code. Both skip the account lookup that follows.
  const bool pix = modalidade == QLatin1String("45") || modalidade == QLatin1String("47");
  // Runs the exit rule of the bank field by hand, since opening the window does not leave that
  // field. The member found is dereferenced without a test, so DBEdit19 has to stay in the family
  // table.
  if (!pix && !Controle<korva::ui::DbEdit>(QStringLiteral("DBEdit19"))->Text().trimmed().isEmpty()) {
    const BancoFornecedor* m = modalidade_familias::MembroDoEdit(QStringLiteral("DBEdit19"));
    SaidaBanco(*m, Controle(QStringLiteral("DBEdit19")));
  }
  // These edits are not bound to the row. As the same window serves one title after another, they
  // would still show the bar code typed for the previous one.
  for (const char* e : {"ed_Codigo_Barra", "edtCodBarHSBC", "edtCodBarBB", "edtCodBarReal", "edtCodBarUnb",
                        "edtCodBarCtb", "edtCodBarItau", "edtCodBarSantander", "edtCodBarBradesco"})
    Controle<korva::ui::Edit>(QString::fromLatin1(e))->SetText(QString());
  for (const char* r : {"rg_Linha_Barra", "rgTipoLayoutHSBC", "rgTipoLayoutBB", "rgTipoLayoutReal", "rgTipoLayoutUnb",
                        "rgTipoLayoutCtb", "rgTipoLayoutItau", "rgTipoLayoutSantander", "rgTipoLayoutBradesco",
                        "RdGTipoLayoutSicoob", "RdGTipoLayoutTributosSicoob", "rgTipoLayoutSantanderCtaTriComCodigoBarra",
                        "rgTipoLayoutBradescoCtaTriComCodigoBarra"})
    Controle<korva::ui::RadioGroup>(QString::fromLatin1(r))->SetItemIndex(0);

  // Relies on the page visibility that MostraTabBanco has just set. A Bradesco row on the CNAB 240
  // layout takes neither table, because the HSBC page is hidden then.
  if (PageControl1->TabVisible(Pagina(QStringLiteral("TabBradesco"))) && leiaute_pagfor != modalidade_regras::kLeiauteCnab240)
    AplicaTabelaA();
  else if (PageControl1->TabVisible(Pagina(QStringLiteral("TabHSBC"))))
    AplicaTabelaB();
  // The page starts each opening hidden, whichever page control holds it, before
  // ConfiguraTelaModalidade sets the screen up for the row's form.
  korva::ui::PagesOf(Pagina(QStringLiteral("TabPix")))->SetTabVisible(Pagina(QStringLiteral("TabPix")), false);
  ConfiguraFormaLancamentoBrasil();
  ConfiguraTelaModalidade();

  if (Insercao()) {
    // The title's supplier proposes the account columns the row still lacks.
    const QVariant fornecedor = CampoTitulo("CODIGO_FORNECEDOR").AsVariant();
    // Each pair is the row's column followed by the supplier's column. The names differ in part:
    // DIGITO_CONTA_FORNECEDOR is filled from DIGITO_CONTA_CORRENTE.
    const char* const contas[][2] = {{"CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO"},
                                     {"CONTA_CORRENTE_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR"},
                                     {"DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_CORRENTE"},
                                     {"CODIGO_AGENCIA_FORNECEDOR", "CODIGO_AGENCIA"},
                                     {"DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA"}};
    for (const auto& c : contas) {
      // The try is inside the loop so that a lookup that fails costs one column and the others are
      // still proposed. A column that already holds text is not overwritten.
      try {
        if (texto(Campo(c[0]))) continue;
        const QVariant v = BuscaValor(QStringLiteral("KORVA_MAT.FORNECEDOR"), QString::fromLatin1(c[1]),
                                      QStringLiteral("CODIGO_FORNECEDOR"), QString(), fornecedor);
        Campo(c[0]).SetAsString(korva::db::isNull(v) ? QString() : v.toString());
      } catch (const std::exception&) {
      }
    }
  }

  // PIX rows carry no account, so the supplier's fallback read with the row goes. A Banrisul
  // row paid by bank data ("05") keeps it: the account is what it pays to.
  const bool dadosBancarios = Campo("CODIGO_BANCO_MODALIDADE").AsString().trimmed() == QLatin1String("41") &&
                              Campo("TIPO_CHAVE").AsString() == QLatin1String("05");
  // Has to come after the proposal above, which fills the account without looking at the form: a
  // new row of form 45 is filled there and emptied here. Form 47 is cleared for an existing row
  // alone. With bank 41, form 45 and key type "05" nothing is cleared.
  if ((modalidade == QLatin1String("45") && !dadosBancarios) || (modalidade == QLatin1String("47") && !Insercao())) {
    // The columns are about to be written, so a row that is merely being browsed goes into edit
    // first. Opening an existing PIX row can therefore leave it in edit.
    if (!EmEdicao()) MainTable->Edit();
    for (const char* c : {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
                          "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
      Campo(c).Clear();
    // Each form drops what belongs to the other: a key row loses the QR code, a QR code row loses
    // the key and its type.
    if (modalidade == QLatin1String("45")) Campo("PIX_QRCODE").Clear();
    if (modalidade == QLatin1String("47")) {
      Campo("TIPO_CHAVE").Clear();
      Campo("CHAVE_PIX").Clear();
    }
  }

  AbreLeitorCodBar();
  // The starting point for SaidaBanco, which proposes a bar-code type again when the bank differs
  // from this value. It is read last, so that it reflects the clearing done above.
  NovoCodBanco = Campo("CODIGO_BANCO_FORNECEDOR").AsFloat();
}

// The window serves every opening while the editor lives: what the lock changed is kept, so
// that the next title, without a payee of its own, gets its fields back.
void TF_Titulo_Pagar_Detalhe_Modalidade::TravaFavorecido() {
  for (const BancoFornecedor& m : modalidade_familias::BancosFornecedor())
    if (m.travaFavorecido) framework::Habilita(Controle(m.botao), false);
  // The payee's columns are found by the data field of the control and not by its name, so an edit
  // bound to one of them on whichever page is locked too.
  static const QStringList colunas = {"CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                                      "DIGITO_CONTA_FORNECEDOR", "RAZAO_SOCIAL_FAVORECIDO", "CONTA_CORRENTE_FORNECEDOR",
                                      "CNPJ_CPF_FAVORECIDO"};
  for (auto* e : findChildren<korva::ui::DbEdit*>()) {
    // The state is taken before the change, because it is what DestravaFavorecido gives back.
    const EstadoTravado antes{e, e->ReadOnly(), e->Color()};
    if (colunas.contains(e->DataField(), Qt::CaseInsensitive)) e->SetReadOnly(true);
    // This also greys edits that were read-only for another reason. Such an edit is recorded for
    // its colour: it comes back with its old colour and stays read-only.
    if (e->ReadOnly()) e->SetColor(korva::ui::clBtnFace());
    if (antes.somenteLeitura != e->ReadOnly() || antes.cor != e->Color()) travados_.push_back(antes);
  }
  for (auto* g : findChildren<korva::ui::DbRadioGroup*>())
    if (g->DataField().compare(QLatin1String("TIPO_PESSOA_FAVORECIDO"), Qt::CaseInsensitive) == 0 && !g->ReadOnly()) {
      // The stored false is the state just tested. The colour is left blank because the release
      // gives a radio group back its read-only state and nothing else.
      travados_.push_back({g, false, QColor()});
      g->SetReadOnly(true);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DestravaFavorecido() {
  // The buttons are not recorded in travados_; the members marked with travaFavorecido are simply
  // switched on again.
  for (const BancoFornecedor& m : modalidade_familias::BancosFornecedor())
    if (m.travaFavorecido) framework::Habilita(Controle(m.botao), true);
  for (const EstadoTravado& t : travados_) {
    // A null control passes through both casts as null and is skipped.
    if (auto* e = qobject_cast<korva::ui::DbEdit*>(t.controle.data())) {
      e->SetReadOnly(t.somenteLeitura);
      e->SetColor(t.cor);
    } else if (auto* g = qobject_cast<korva::ui::DbRadioGroup*>(t.controle.data())) {
      g->SetReadOnly(t.somenteLeitura);
    }
  }
  // Without this, the next release would put back states recorded for an earlier title.
  travados_.clear();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TravaNotaEntrada(bool trava) {
  // The flag comes first because Grava and FormClose go by it, not by the look of the controls.
  travadoNota_ = trava;
  // The element type is spelled out because the list mixes object classes and the compiler could
  // not deduce a common one. Enabling goes over the same list, so whoever unlocks must set finer
  // rules afterwards, as FormShow does for B_Novo and B_AtualizaCadForn.
  for (QObject* o : std::initializer_list<QObject*>{B_Novo, B_Grava, B_AtualizaCadForn, B_Leitor, Novo1, Grava1})
    framework::Habilita(o, !trava);
  HabilitaControles(Controle(QStringLiteral("Panel1")), !trava);
  HabilitaControles(PageControl1, !trava);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormClose(QObject* Sender, korva::ui::CloseAction& Action) {
  // A locked row has nothing to save: no question.
  if (travadoNota_) {
    // Calls the base of the base directly, passing over the closing rules of TF_DetailGrid2.
    korva::ui::Form::FormClose(Sender, Action);
    return;
  }
  TF_DetailGrid2::FormClose(Sender, Action);
}

// Old Bradesco sub-pages by payment form.
void TF_Titulo_Pagar_Detalhe_Modalidade::AplicaTabelaA() {
  // The form picks a line of the table, and the line gives the sub-page, its caption and whether
  // DBEdit1 can be edited. The controls that differ between forms sharing a page are settled
  // afterwards.
  const QString m = Campo("MODALIDADE_PAGAMENTO").AsString();
  struct Linha {
    const char* codigo;
    const char* pagina;
    const char* legenda;  // nullptr: unchanged
    // Applied inverted, as the read-only state of DBEdit1.
    bool valorEditavel;
  };
  // Several forms share a page and differ by caption and editing: "07" and "08" both open
  // TabSheet_doc, as "TED CIP" with the value read-only and as "TED STR" with it editable.
  static const Linha tabela[] = {
      {"01", "TabSheet_cc", "Crédito em Conta Corrente", true},
      {"02", "TabSheet_ChequeOp", nullptr, false},
      {"03", "TabSheet_doc", "DOC - Documento de Ordem de Crédito", true},
      {"05", "TabSheet_cc", "Crédito em Conta Corrente Real Time", true},
      {"07", "TabSheet_doc", "TED CIP", false},
      {"08", "TabSheet_doc", "TED STR", true},
      {"31", "TabSheet_terceiro", nullptr, false},
  };
  const Linha* l = nullptr;
  for (const Linha& t : tabela)
    if (m == QLatin1String(t.codigo)) l = &t;
  // A form outside the table leaves pages, captions and editing as they are.
  if (!l) return;
  auto* pc = Controle<korva::ui::PageControl>(QStringLiteral("PageControl2"));
  pc->show();
  // All four are hidden first, so that the sub-page of an earlier form does not stay beside the
  // new one.
  for (const char* p : {"TabSheet_cc", "TabSheet_doc", "TabSheet_terceiro", "TabSheet_ChequeOp"})
    pc->SetTabVisible(Pagina(QString::fromLatin1(p)), false);
  korva::ui::TabSheet* pagina = Pagina(QString::fromLatin1(l->pagina));
  pc->SetTabVisible(pagina, true);
  pc->SetActivePage(pagina);
  if (l->legenda) korva::ui::SetPageCaption(pagina, u(l->legenda));
  DBEdit1->SetReadOnly(!l->valorEditavel);
  // Each control goes with its caption.
  auto mostra = [this](std::initializer_list<const char*> controles, bool on) {
    for (const char* c : controles) Controle(QString::fromLatin1(c))->setVisible(on);
  };
  if (m == QLatin1String("01")) {
    Campo("INSTRUCAO").Clear();
    mostra({"Label45", "AdrockRadioGroup5"}, true);
    mostra({"Label3", "AdrockDBDateTimeEdit1"}, false);
    if (Insercao()) Campo("TIPO_DOCUMENTO").SetAsString(QStringLiteral("05"));
  } else if (m == QLatin1String("05")) {
    mostra({"Label45", "AdrockRadioGroup5"}, false);
    mostra({"Label3", "AdrockDBDateTimeEdit1"}, true);
  } else if (umDe(m, {"03", "07", "08"})) {
    for (const char* g : {"AdrockRadioGroup2", "AdrockRadioGroup3", "AdrockRadioGroup4"})
      Controle(QString::fromLatin1(g))->setEnabled(true);
    // Called by hand because the option comes from the row and not from a click; it makes group 3
    // or group 4 visible to match.
    AdrockRadioGroup2Click(Controle(QStringLiteral("AdrockRadioGroup2")));
    mostra({"Label2", "AdrockDBDateTimeEdit4"}, m != QLatin1String("03"));
  } else if (m == QLatin1String("31")) {
    // With a bank already in the row, its exit rule is run so that the name shows without the user
    // passing through the field.
    if (Campo("CODIGO_BANCO_FORNECEDOR").AsFloat() > 0)
      SaidaBanco(*modalidade_familias::MembroDoEdit(QStringLiteral("edBanco")), Controle(QStringLiteral("edBanco")));
  }
}

// HSBC sub-pages by payment form.
void TF_Titulo_Pagar_Detalhe_Modalidade::AplicaTabelaB() {
  const QString m = Campo("MODALIDADE_PAGAMENTO").AsString();
  auto* pc = Controle<korva::ui::PageControl>(QStringLiteral("PageControl3"));
  korva::ui::TabSheet* credito = Pagina(QStringLiteral("TabSheet1"));
  korva::ui::TabSheet* boletos = Pagina(QStringLiteral("TabSheet2"));
  // The two collection forms use the second sub-page and differ by caption alone, so they are
  // settled here and do not go through the table below.
  if (umDe(m, {"30", "31"})) {
    pc->show();
    pc->SetTabVisible(boletos, true);
    pc->SetTabVisible(credito, false);
    pc->SetActivePage(boletos);
    korva::ui::SetPageCaption(boletos, m == QLatin1String("30")
                                           ? u("Liquidação de Títulos em Carteira de Cobrança no HSBC")
                                           : u("Liquidação de Títulos em Carteira em outros Bancos"));
    if (Campo("CODIGO_BANCO_FORNECEDOR").AsFloat() > 0)
      SaidaBanco(*modalidade_familias::MembroDoEdit(QStringLiteral("DBEdit13")), Controle(QStringLiteral("DBEdit13")));
    return;
  }
  struct Linha {
    const char* codigo;
    const char* legenda;
    bool finalidade, agencia, conta;
    // Only the value 1 is acted on. With -1, DBEdit3 keeps the editing state it had.
    int valor;  // 1 editable, -1 unchanged
    bool inss;
  };
  // Read across, form "05" leaves the purpose and the account open, locks the agency and makes the
  // value editable; form "34" locks all three and shows the payment-code controls.
  static const Linha tabela[] = {
      {"01", "Crédito em Conta Corrente", true, true, true, 1, false},
      {"02", "Crédito Administrativo", true, true, false, 1, false},
      {"03", "DOC - Documento de Ordem de Crédito", true, true, true, 1, false},
      {"05", "Crédito em Conta Poupança", true, false, true, 1, false},
      {"07", "Emissão de Cheque Salário", true, false, false, -1, false},
      {"34", "Arrecadação de Tributos Federeais", false, false, false, -1, true},
  };
  const Linha* l = nullptr;
  for (const Linha& t : tabela)
    if (m == QLatin1String(t.codigo)) l = &t;
  if (!l) return;
  pc->show();
  pc->SetTabVisible(credito, true);
  pc->SetTabVisible(boletos, false);
  pc->SetActivePage(credito);
  korva::ui::SetPageCaption(credito, u(l->legenda));
  // Colour and read-only state change together, so that a locked edit also looks locked.
  auto editavel = [](korva::ui::DbEdit* e, bool on) {
    e->SetReadOnly(!on);
    e->SetColor(on ? korva::ui::clWindow() : korva::ui::clMenu());
  };
  for (const char* e : {"DBEdit7", "DBEdit9"}) editavel(Controle<korva::ui::DbEdit>(QString::fromLatin1(e)), l->agencia);
  for (const char* e : {"DBEdit8", "DBEdit10"}) editavel(Controle<korva::ui::DbEdit>(QString::fromLatin1(e)), l->conta);
  Controle<korva::ui::DbRadioGroup>(QStringLiteral("AdrockDBRadioGroup12"))->SetReadOnly(!l->finalidade);
  if (l->valor == 1) editavel(Controle<korva::ui::DbEdit>(QStringLiteral("DBEdit3")), true);
  // The same controls the payment-form list shows and hides: a form chosen later finds them.
  for (const char* c : {"Label17", "DBEdit11", "DBText4", "SpeedButton9"})
    Controle(QString::fromLatin1(c))->setVisible(l->inss);
}

// ---- bank pages

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco() {
  // With the table closed no column may be read; the target is then an empty name, which matches
  // no page, and the loop hides them all.
  const bool aberta = MainTable && MainTable->Active();
  const QString alvo = aberta ? modalidade_regras::PaginaDoBanco(Campo("CODIGO_BANCO_MODALIDADE").AsFloat(), leiaute_pagfor)
                              : QString();
  for (const modalidade_regras::PaginaBanco& p : modalidade_regras::PaginasBanco()) {
    korva::ui::TabSheet* aba = Pagina(p.pagina);
    const bool mostra = p.pagina == alvo;
    PageControl1->SetTabVisible(aba, mostra);
    if (mostra) PageControl1->SetActivePage(aba);
  }
  // Emptied even for banks without database lists, so that the forms of the previous bank do not
  // linger. The four numbers are the banks whose lists come from the database: Banrisul 41, Safra
  // 422, Sofisa 637 and Sicoob 756.
  V_ModalidadePagamento.clear();
  const int banco = aberta ? Campo("CODIGO_BANCO_MODALIDADE").AsInteger() : 0;
  if (banco == 41 || banco == 422 || banco == 637 || banco == 756) CarregaModalidadesBanco();
  ConfiguraTelaModalidade();
}

// Finds the position by the description stored in the row, not by what the list currently shows.
// It gives -1 both when the list does not exist and when the text is not in it.
int TF_Titulo_Pagar_Detalhe_Modalidade::ItemDaLista(const QString& lista) const {
  auto* c = Controle<korva::ui::DbComboBox>(lista);
  if (!c) return -1;
  return c->findText(Campo("DESCRICAO_MODALIDADE").AsString());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraFormaLancamentoBrasil() {
  if (!MainTable || !MainTable->Active()) return;
  // The rule decides and does not write: it returns the columns to set, and the loop below applies
  // them to the row.
  const auto escritas = modalidade_regras::FormaLancamentoBrasil(Campo("CODIGO_BANCO_MODALIDADE").AsFloat(),
                                                                 ItemDaLista(QStringLiteral("dbFormaLancamento")), Insercao());
  for (const modalidade_regras::Escrita& e : escritas) EscreveColuna(e);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PageControl1Change(QObject*) { ConfiguraTelaModalidade(); }

// Radio groups whose captions read as regular text whenever their page shows.
void TF_Titulo_Pagar_Detalhe_Modalidade::TabBrasilShow(QObject*) { fonteNormal(Controle(QStringLiteral("rgTipoPessoaBB"))); }
void TF_Titulo_Pagar_Detalhe_Modalidade::TabRealShow(QObject*) { fonteNormal(Controle(QStringLiteral("rgTipoPessoaReal"))); }
void TF_Titulo_Pagar_Detalhe_Modalidade::TabCreditoCCBBShow(QObject*) {
  for (const char* n : {"rgCamaraCompensacaoReal", "rgTipoServicoReal"}) fonteNormal(Controle(QString::fromLatin1(n)));
}

// ---- modality bank

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit(QObject*) {
  if (!MainTable || !MainTable->Active()) return;
  // A bank of zero skips the lookups and goes straight to MostraTabBanco at the end.
  if (Campo("CODIGO_BANCO_MODALIDADE").AsFloat() != 0) {
    if (EmEdicao()) {
      QVariant proposto;
      if (LeBancoFavorecido(proposto)) {
        Field& banco = Campo("CODIGO_BANCO_FORNECEDOR");
        // A new row takes the proposed bank only if it has none, so what the user gave stands; an
        // existing row has its bank replaced. In both cases a read-only column is left alone.
        if (Insercao()) {
          if (banco.IsNull() && !banco.ReadOnly()) banco.SetValue(proposto);
        } else if (!banco.ReadOnly()) {
          banco.SetValue(proposto);
        }
        // The name is looked up from the column as it ended up, not from the proposal, since the
        // proposal may not have been taken.
        Campo("BANCO_CREDITO").SetAsString(NomeBanco(banco.AsVariant()));
      }
    }
    const QString condicao = QStringLiteral(" REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL ");
    const QVariant codigo = Campo("CODIGO_BANCO_MODALIDADE").AsVariant();
    Campo("BANCO_MODALIDADE")
        .SetAsString(BuscaValor(QStringLiteral("KORVA_FIN.BANCO"), QStringLiteral("NOME"), QStringLiteral("CODIGO_BANCO"),
                                condicao, codigo)
                         .toString());
    leiaute_pagfor = BuscaValor(QStringLiteral("KORVA_FIN.BANCO"), QStringLiteral("LEIAUTE_PAGFOR"),
                                QStringLiteral("CODIGO_BANCO"), condicao, codigo)
                         .toString();
    // An empty layout means that the bank was not found under the condition or has none
    // registered. The abort keeps the final MostraTabBanco from running, so the pages of the
    // previous bank must be hidden here.
    if (leiaute_pagfor.trimmed().isEmpty()) {
      korva::ui::MessageDlg(u("Banco não Localizado! Por favor, verifique!"), MsgType::Error, korva::ui::mbOK);
      for (const modalidade_regras::PaginaBanco& p : modalidade_regras::PaginasBanco())
        PageControl1->SetTabVisible(Pagina(p.pagina), false);
      throw korva::Abort();
    }
  }
  MostraTabBanco();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_F3) SpeedButton6->Click();
}

// The searches of the window: the focus to the code edit, the search dialog on the query
// given, the chosen value (Null when cancelled) with the row in edit.
QVariant TF_Titulo_Pagar_Detalhe_Modalidade::Pesquisa(QWidget* Edit, const QString& SQL, int ResultField,
                                                      bool WordSearch) {
  SetActiveControl(Edit);
  korva::db::Query& q = *F_PesquisaGlobal->Query;
  // The query belongs to the shared search dialog and may still be open with the text of an
  // earlier search, so it is closed before the new one is set.
  q.Close();
  q.SQL().SetText(SQL);
  // Counted from 1: the bank searches list the name and then the code and pass 2, while the
  // Citibank one lists the code first and passes 1.
  F_PesquisaGlobal->ResultField = ResultField;
  F_PesquisaGlobal->WordSearch = WordSearch;
  const QVariant escolhido = F_PesquisaGlobal->Open();
  // A cancelled search leaves the row in the state it was in; the edit starts with a real choice.
  if (!korva::db::isNull(escolhido) && !EmEdicao()) MainTable->Edit();
  return escolhido;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click(QObject* Sender) {
  const QVariant escolhido =
      Pesquisa(DBEdit2,
               QStringLiteral("SELECT %1 Nome \"Nome\", Codigo_Banco \"Código\"\n"
                              "  FROM Korva_Fin.Banco\n"
                              " WHERE REMESSA_PAGAMENTO_ELETRONICO is not null and Nome like :wordsearch ")
                   .arg(QString::fromLatin1(kTag)),
               2, true);
  if (korva::db::isNull(escolhido)) return;
  if (!EmEdicao()) MainTable->Edit();
  Campo("CODIGO_BANCO_MODALIDADE").SetValue(escolhido);
  // Setting the column from code is not leaving the field, so the exit rule is called to fetch the
  // name and layout and change the page.
  DBEdit2Exit(Sender);
}

// ---- bank-field families

void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaBanco(const BancoFornecedor& m, QObject*) {
  auto* edit = Controle(m.edit);
  const QVariant escolhido = Pesquisa(edit,
                                      QStringLiteral("SELECT %1 NOME \"Nome\", CODIGO_BANCO \"Código\" \n"
                                                     "FROM KORVA_FIN.BANCO WHERE \n"
                                                     "Nome Like :WordSearch")
                                          .arg(QString::fromLatin1(kTag)),
                                      2, true);
  if (korva::db::isNull(escolhido)) return;
  Campo("CODIGO_BANCO_FORNECEDOR").SetAsFloat(escolhido.toDouble());
  // Some members hand the exit over to another edit. That edit's rule runs instead of this
  // member's own, and not at all when the edit shows nothing.
  if (!m.saidaPorTexto.isEmpty()) {
    if (Controle<korva::ui::DbEdit>(m.saidaPorTexto)->Text().trimmed().isEmpty()) return;
    SaidaBanco(*modalidade_familias::MembroDoEdit(m.saidaPorTexto), Controle(m.saidaPorTexto));
    return;
  }
  SaidaBanco(m, edit);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::EscreveNomeBanco() {
  // A code that is not found writes an empty name over the old one, which is what the warning
  // branch of SaidaBanco then tests.
  Campo("BANCO_CREDITO").SetAsString(NomeBanco(Campo("CODIGO_BANCO_FORNECEDOR").AsVariant()));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SaidaBanco(const BancoFornecedor& m, QObject*) {
  if (!MainTable || !MainTable->Active()) return;
  Field& banco = Campo("CODIGO_BANCO_FORNECEDOR");
  auto* edit = Controle<korva::ui::DbEdit>(m.edit);
  // The bank edits share one column and differ in what leaving them does; the member's tipoSaida
  // chooses it.
  switch (m.tipoSaida) {
    case SaidaBancoCredito::Nenhuma:
      return;
    case SaidaBancoCredito::NomeIgnorandoErros:
      try {
        // For DBEdit6 a bank of zero is not looked up, so the name already there stays.
        if (m.edit != QLatin1String("DBEdit6") || banco.AsFloat() != 0) EscreveNomeBanco();
      } catch (const std::exception&) {
      }
      // Stands outside the try, so the panel is set even when the name lookup failed. It shows for
      // a bank that is filled in and is not 237.
      if (m.edit == QLatin1String("DBEdit115"))
        Controle(QStringLiteral("Panel14"))->setVisible(texto(banco) && banco.AsInteger() != 237);
      return;
    case SaidaBancoCredito::NomeOuLimpa:
    case SaidaBancoCredito::NomeOuLimpaAvisando:
      if (texto(banco))
        EscreveNomeBanco();
      else
        Campo("BANCO_CREDITO").Clear();
      // The warning needs a code that was given and found no name; a field left empty clears the
      // name in silence.
      if (m.tipoSaida == SaidaBancoCredito::NomeOuLimpaAvisando && !texto(Campo("BANCO_CREDITO")) && texto(banco)) {
        korva::ui::MessageDlg(u("Banco não encontrado. Verifique!"), MsgType::Error, korva::ui::mbOK);
        foca(edit);
      }
      return;
    case SaidaBancoCredito::NomeCompensacao:
      if (!texto(banco)) return;
      EscreveNomeBanco();
      // Bank 1 takes no clearing-chamber code, so one left from another bank is emptied.
      if (banco.AsInteger() == 1) Campo("CODIGO_COMPENSACAO").SetAsString(QString());
      return;
    case SaidaBancoCredito::BancoDeveExistir: {
      if (edit->Text().trimmed().isEmpty()) return;
      const QString nome = NomeBanco(banco.AsVariant());
      // The old name is removed before the abort, so that it does not stay beside a code it does
      // not belong to.
      if (nome.isEmpty()) {
        korva::ui::MessageDlg(u("Banco do Fornecedor não Localizado! Por favor, verifique!"), MsgType::Error,
                              korva::ui::mbOK);
        Campo("BANCO_CREDITO").Clear();
        throw korva::Abort();
      }
      Campo("BANCO_CREDITO").SetAsString(nome);
      return;
    }
    case SaidaBancoCredito::BoletoTipoCodBar: {
      auto* rotulo = Controle<korva::ui::Label>(m.rotulo);
      QString nome;
      // For these members an error in the lookup counts as a bank without a name, and the bar-code
      // type below is still worked out.
      if (m.ignoraErroNome) {
        try {
          nome = NomeBanco(banco.AsVariant());
        } catch (const std::exception&) {
        }
      } else {
        nome = NomeBanco(banco.AsVariant());
      }
      rotulo->setText(nome);
      // The type is proposed when the bank really changed or when the row has none. A row opened
      // with bank 237 keeps a type the user picked as long as the bank stays 237; typing 341 looks
      // the type up again and makes 341 the new point of comparison.
      if ((!edit->Text().trimmed().isEmpty() && banco.AsFloat() != NovoCodBanco) || Campo("ID_TIPO_CODBAR").IsNull()) {
        const int tipo = TipoCodBarPadrao(banco.AsFloat());
        NovoCodBanco = banco.AsFloat();
        if (tipo > 0) Campo("ID_TIPO_CODBAR").SetAsInteger(tipo);
      }
      if (m.avisaSemNome && nome.isEmpty() && texto(banco)) {
        korva::ui::MessageDlg(u("Banco não encontrado. Verifique!"), MsgType::Error, korva::ui::mbOK);
        foca(edit);
      }
      // Comes last because the type may have just been written above.
      TipoCodBarExit(m.tipoCodBar);
      return;
    }
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaEntrada(const modalidade_familias::LimpaEntrada& b) {
  for (const QString& e : b.entradas) Controle<korva::ui::Edit>(e)->SetText(QString());
  // The focus goes to the first entry, so a member with foca set must list at least one.
  if (b.foca) SetActiveControl(Controle(b.entradas.front()));
  // The bound column is emptied when the row is already in edit; a browsed row is not put into
  // edit for this.
  if (!b.coluna.isEmpty() && EmEdicao()) MainTable->FieldByName(b.coluna).Clear();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CadastraBancoClick(QObject*) {
  F_Banco = korva::ui::Form::Create<TF_Banco>();
  // The guard releases the form on every way out, an exception from the modal loop included.
  auto libera = qScopeGuard([] { F_Banco->Release(); });
  F_Banco->ShowModal();
}

// ---- payee fields and the old Bradesco and HSBC rules

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit32Exit(QObject*) {
  if (EmEdicao() && texto(Campo("RAZAO_SOCIAL_FAVORECIDO"))) Campo("TIPO_PESSOA_FAVORECIDO").SetAsString(QStringLiteral("F"));
}
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit4Exit(QObject* Sender) { DBEdit32Exit(Sender); }

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit5Exit(QObject*) {
  // A purpose already given stays; only a blank one receives the default.
  if (EmEdicao() && !texto(Campo("FINALIDADE_DOC"))) Campo("FINALIDADE_DOC").SetAsString(QStringLiteral("20"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AdrockRadioGroup2Click(QObject*) {
  // Groups 3 and 4 take turns and never show together. The second option shows group 4; the first
  // one, or no option at all, shows group 3.
  const bool mesma = Controle<korva::ui::DbRadioGroup>(QStringLiteral("AdrockRadioGroup2"))->ItemIndex() == 1;
  Controle(QStringLiteral("AdrockRadioGroup3"))->setVisible(!mesma);
  Controle(QStringLiteral("AdrockRadioGroup4"))->setVisible(mesma);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AdrockRadioGroup2Exit(QObject*) {
  if (!EmEdicao() || texto(Campo("FINALIDADE_DOC"))) return;
  Campo("FINALIDADE_DOC").SetAsString(QStringLiteral("1"));
  // AdrockRadioGroup2Click keeps one of the two groups visible, so the focus goes to whichever it
  // left showing.
  QWidget* g3 = Controle(QStringLiteral("AdrockRadioGroup3"));
  foca(g3->isVisible() ? g3 : Controle(QStringLiteral("AdrockRadioGroup4")));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AdrockRadioGroup3Exit(QObject*) {
  if (!EmEdicao()) return;
  const QString t = Campo("TIPO_CONTA").AsString().trimmed();
  if (!t.isEmpty() && t != QLatin1String("1") && t != QLatin1String("2")) return;
  Campo("TIPO_CONTA").SetAsString(QStringLiteral("01"));
  foca(Controle(QStringLiteral("AdrockDBRadioGroup1")));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AdrockDBDateTimeEdit4Exit(QObject*) {
  if (!EmEdicao()) return;
  const QString c = Campo("CAMPO_LIVRE").AsString();
  // Anything other than a capital C or D, a blank included, becomes C.
  if (c != QLatin1String("C") && c != QLatin1String("D")) Campo("CAMPO_LIVRE").SetAsString(QStringLiteral("C"));
  foca(Controle(QStringLiteral("AdrockRadioGroup2")));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::cxDBRadioGroup10Exit(QObject*) {
  QWidget* tipo = Controle(QStringLiteral("cxDBRadioGroup18"));
  // With the type group hidden the form does not ask for a document type, so neither the default
  // nor the focus move applies.
  if (!EmEdicao() || !tipo->isVisible()) return;
  if (!texto(Campo("TIPO_DOCUMENTO"))) Campo("TIPO_DOCUMENTO").SetAsString(QStringLiteral("01"));
  foca(tipo);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton9Click(QObject* Sender) {
  const QVariant escolhido =
      Pesquisa(Controle(QStringLiteral("DBEdit11")), modalidade_listas::kSqlPesquisaCodigo, 1, true);
  if (korva::db::isNull(escolhido)) return;
  Campo("CODIGO_PARAMETRO_PAG_INSS").SetValue(escolhido);
  DBEdit11Exit(Sender);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit11Exit(QObject*) {
  if (!EmEdicao()) return;
  Field& codigo = Campo("CODIGO_PARAMETRO_PAG_INSS");
  // A blank code or 0 means that there is none to look up, and both columns keep what they have.
  if (!texto(codigo) || codigo.AsFloat() == 0) return;
  try {
    const QVariant desc = BuscaValor(QStringLiteral("KORVA_RH.PARAMETRO_PAGAMENTO_INSS"), QStringLiteral("DESCRICAO"),
                                     QStringLiteral("CODIGO"), QString(), codigo.AsVariant());
    Campo("DESCRICAO_PARAMETRO_PAG_INSS").SetAsString(desc.toString());
    const QVariant id = BuscaValor(QStringLiteral("KORVA_RH.PARAMETRO_PAGAMENTO_INSS"),
                                   QStringLiteral("ID_PARAMETRO_PAGAMENTO_INSS"), QStringLiteral("CODIGO"), QString(),
                                   codigo.AsVariant());
    bool ok = false;
    const double numero = id.toString().toDouble(&ok);
    // A code without an id gives an empty text, which does not convert; the throw goes to the
    // catch below and skips the write, so the id column keeps its value. The description has been
    // written by then.
    if (!ok) throw korva::Error(QStringLiteral("'%1' is not a valid floating point value").arg(id.toString()));
    Campo("ID_PARAMETRO_PAGAMENTO_INSS").SetAsFloat(numero);
  } catch (const std::exception&) {
  }
}

// ---- Citibank branch

void TF_Titulo_Pagar_Detalhe_Modalidade::psqFilialCitiBankClick(QObject*) {
  // The list is fixed and its query has no word parameter, hence the false.
  const QVariant escolhido = Pesquisa(Controle(QStringLiteral("dbeFilialCitiBank")), SQL_FilialCitiBank, 1, false);
  if (korva::db::isNull(escolhido)) return;
  Campo("CODIGO_FILIAL").SetAsString(escolhido.toString());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeFilialCitiBankExit(QObject*) {
  auto* rotulo = Controle<korva::ui::Label>(QStringLiteral("lblFilialCitiBank"));
  if (!MainTable || !MainTable->Active() || !texto(Campo("CODIGO_FILIAL"))) {
    rotulo->setText(QString());
    return;
  }
  korva::db::Query q(QStringLiteral("Data_Base"));
  // The name comes from the same statement the search shows, used as a subquery, so list and label
  // cannot disagree. The code goes in as a parameter and is compared as text, zeros included.
  q.SQL().SetText(QStringLiteral("select %1 * from (%2) where \"Código\" = :codigo_filial")
                      .arg(QString::fromLatin1(kTag), SQL_FilialCitiBank));
  q.ParamByName(QStringLiteral("codigo_filial")).SetAsString(Campo("CODIGO_FILIAL").AsString());
  q.Open();
  rotulo->setText(q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("Filial")).AsString());
}

// ---- PIX keys

int TF_Titulo_Pagar_Detalhe_Modalidade::TipoChaveEscolhido(const EditorChavePix& e) const {
  // This is the position of the option on the screen, which the rules take as the kind of key, and
  // not the text stored in TIPO_CHAVE. It is -1 when nothing is chosen.
  return Controle<korva::ui::DbRadioGroup>(e.grupoTipo)->ItemIndex();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TrocaTipoChave(const EditorChavePix& e, bool escolha) {
  auto* chave = Controle<korva::ui::DbMemo>(e.campoChave);
  // The length limit follows the kind on each call, while the key is emptied only when the user
  // made the change, the editor asks for it and the row is in edit. Showing a row therefore does
  // not wipe its key.
  korva::ui::SetMemoMaxLength(chave, modalidade_regras::TamanhoChave(TipoChaveEscolhido(e)));
  if (escolha && e.esvaziaNaTroca && EmEdicao()) Campo("CHAVE_PIX").Clear();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TeclaChave(const EditorChavePix& e, QChar& Key) {
  auto* chave = Controle<korva::ui::DbMemo>(e.campoChave);
  const modalidade_regras::TeclaChave t =
      modalidade_regras::FiltraTeclaChave(TipoChaveEscolhido(e), chave->toPlainText(), Key);
  if (t.reescreve) {
    chave->setPlainText(t.novoTexto);
    // Replacing the whole text sends the cursor to the start, and the next character would land in
    // front of the key. The key pressed goes back through the parameter, as the rule left it.
    chave->moveCursor(QTextCursor::End);
  }
  Key = t.tecla;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SaidaChave(const EditorChavePix& e) {
  if (!MainTable || !MainTable->Active()) return;
  const modalidade_regras::SaidaChave s =
      modalidade_regras::VerificaSaidaChave(TipoChaveEscolhido(e), Campo("CHAVE_PIX").AsString());
  if (!s.aceita) {
    korva::ui::MessageDlg(s.erro, MsgType::Error, korva::ui::mbOK);
    throw korva::Abort();
  }
  // The accepted key may come back rewritten. It is stored only when it differs, so that passing
  // through the field does not put an unchanged row into edit.
  if (s.texto != Campo("CHAVE_PIX").AsString()) {
    if (!EmEdicao()) MainTable->Edit();
    Campo("CHAVE_PIX").SetAsString(s.texto);
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBM_chave_pixExit(QObject*) {
  // The editor is taken by its position, so reordering that list changes which one is checked
  // here, and with it the checks made on saving and on updating the supplier.
  SaidaChave(modalidade_regras::EditoresChavePix()[1]);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ckb_Banrisul_tipo_chave_pixClick(QObject*) {
  auto* grupo = Controle<korva::ui::DbRadioGroup>(QStringLiteral("ckb_Banrisul_tipo_chave_pix"));
  const int tipo = grupo->ItemIndex();
  // The account fields open when the key type is not in use, not chosen yet, or is the option for
  // bank data; with a real key type they are closed, together with the bank search button.
  const bool conta = !grupo->isEnabled() || tipo < 0 || tipo == modalidade_regras::kChaveDadosBancarios;
  for (const char* e : {"edtBanrisulBancoFornecedor", "edtBanrisulAgenciaFornecedor", "edtBanrisulDigitoAgenciaFornecedor",
                        "edtBanrisulContaCorrenteFornecedor", "edtBanrisulDigitoContaCorrenteFornecedor"})
    DefineEdicaoCampo(Controle(QString::fromLatin1(e)), conta);
  framework::Habilita(Controle(QStringLiteral("btnBanrisulBancoFornecedor")), conta);
}

// ---- save and write-back

void TF_Titulo_Pagar_Detalhe_Modalidade::B_GravaClick(QObject* Sender) {
  // A rejected key aborts here, before the base class starts to save. Other forms carry no key to
  // check.
  if (Campo("MODALIDADE_PAGAMENTO").AsString() == QLatin1String("45")) DBM_chave_pixExit(Sender);
  TF_DetailGrid2::B_GravaClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::Grava() {
  // A locked row is shown, never saved (whatever reaches the save: a key, "&Novo", the close).
  if (travadoNota_) throw korva::Abort();
  // An empty text means accepted. The options and the key are read from the controls, so the check
  // sees what is on the screen.
  const QString recusa = modalidade_regras::VerificaGravaBanrisul(
      Campo("CODIGO_BANCO_MODALIDADE").AsFloat(),
      Controle<korva::ui::DbRadioGroup>(QStringLiteral("rgpBanrisulCamaraCompensacao"))->ItemIndex(),
      Campo("MODALIDADE_PAGAMENTO").AsString(),
      Controle<korva::ui::DbRadioGroup>(QStringLiteral("ckb_Banrisul_tipo_chave_pix"))->ItemIndex(),
      Controle<korva::ui::DbMemo>(QStringLiteral("edt_Banrisul_chave_pix"))->toPlainText());
  if (!recusa.isEmpty()) {
    korva::ui::MessageBox(recusa, modalidade_regras::kCaixaOpcaoNaoDisponivel, MsgType::Information, korva::ui::mbOK);
    throw korva::Abort();
  }
  TF_DetailGrid2::Grava();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_AtualizaCadFornClick(QObject*) {
  if (korva::ui::MessageDlg(u("Confirma a atualização dos dados referente \r a banco, agência e conta-corrente no "
                              "cadastro do fornecedor?"),
                            MsgType::Information, korva::ui::mbYesNo) != korva::ui::mrYes)
    return;
  try {
    const int banco = Campo("CODIGO_BANCO_MODALIDADE").AsInteger();
    const QString m = Campo("MODALIDADE_PAGAMENTO").AsString();
    const bool bancoPix = banco == 341 || banco == 237 || banco == 41 || banco == 637;
    // A Banrisul PIX paid by bank data ("05") pays to the account it holds: that goes back.
    const bool dadosBancarios = banco == 41 && Campo("TIPO_CHAVE").AsString() == QLatin1String("05");
    // The account goes back unless the row is a PIX one of the four banks. Bank 341 with form 45
    // updates the key, 341 with form 01 the account, and bank 41 with form 45 and type "05" the
    // account again.
    if (!bancoPix || !umDe(m, {"45", "47"}) || dadosBancarios) {
      AtualizaContaFornecedor();
      return;
    }
    // Runs before the key is read, because it may rewrite CHAVE_PIX; a bad key aborts and the
    // registry is not touched.
    DBM_chave_pixExit(B_AtualizaCadForn);
    // A row that holds no key (a QR code) leaves the supplier's key as it is.
    if (!texto(Campo("CHAVE_PIX"))) {
      korva::ui::MessageDlg(u("A modalidade não tem chave PIX: o cadastro do fornecedor não foi alterado."),
                            MsgType::Warning, korva::ui::mbOK);
      return;
    }
    AtualizaFornecedor({{"tipo_chave", "Tipo Chave", Campo("TIPO_CHAVE").AsString()},
                        {"chave_pix", "Chave PIX", Campo("CHAVE_PIX").AsString()}});
  } catch (const korva::Abort&) {
    // An abort has already told the user why, so it passes without the second message that the
    // handler below would show.
    throw;
  } catch (const std::exception& e) {
    korva::ui::MessageDlg(u("Não foi possível atualizar os dados no cad. do fornecedor! (") + QString::fromUtf8(e.what()) +
                              QLatin1Char(')'),
                          MsgType::Warning, korva::ui::mbOK);
    throw korva::Abort();
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AtualizaContaFornecedor() {
  // Agencies and accounts are texts of digits: their leading zeros are part of them. A value
  // that is not digits is refused before anything is written.
  auto digitos = [](const Field& f) {
    // "00123" passes and keeps its zeros, an empty value passes too, and "12-3" is thrown as an
    // error that B_AtualizaCadFornClick shows.
    const QString t = f.AsString().trimmed();
    for (const QChar c : t)
      if (!c.isDigit()) throw korva::Error(QStringLiteral("'%1' is not a valid number").arg(t));
    return t;
  };
  const QString banco = digitos(Campo("CODIGO_BANCO_FORNECEDOR"));
  const QString agencia = digitos(Campo("CODIGO_AGENCIA_FORNECEDOR"));
  const QString conta = digitos(Campo("CONTA_CORRENTE_FORNECEDOR"));
  // The type put in each value decides how AtualizaFornecedor compares it: the bank goes as a
  // number, so "001" equals a registered 1, and the rest goes as text.
  std::vector<ColunaFornecedor> colunas;
  // The bank registry keys its banks by number.
  if (!banco.isEmpty()) colunas.push_back({"codigo_banco", "Banco", banco.toDouble()});
  colunas.push_back({"codigo_agencia", "Agência", agencia});
  colunas.push_back({"digito_agencia", "Dígito Agência", Campo("DIGITO_AGENCIA_FORNECEDOR").AsString().trimmed()});
  colunas.push_back({"conta_corrente_fornecedor", "Conta Corrente", conta});
  colunas.push_back({"digito_conta_corrente", "Dígito Conta", Campo("DIGITO_CONTA_FORNECEDOR").AsString().trimmed()});
  AtualizaFornecedor(colunas);
}

// The supplier's columns the row holds (an empty value is not held) and that differ from the
// registry are written in one statement; the box says which, from what to what.
void TF_Titulo_Pagar_Detalhe_Modalidade::AtualizaFornecedor(const std::vector<ColunaFornecedor>& colunas) {
  const QVariant fornecedor = CampoTitulo("CODIGO_FORNECEDOR").AsVariant();
  auto vazio = [](const QVariant& v) { return korva::db::isNull(v) || v.toString().trimmed().isEmpty(); };
  auto mostra = [&](const QVariant& v) { return vazio(v) ? u("(vazio)") : v.toString(); };
  QStringList sets, mudancas;
  std::vector<const ColunaFornecedor*> escritas;
  try {
    QStringList nomes;
    for (const ColunaFornecedor& c : colunas) nomes << QString::fromLatin1(c.coluna);
    korva::db::Query atual(QStringLiteral("Data_Base"));
    // The column names come from the lists in this code and go into the text of the statement; the
    // supplier goes in as a parameter.
    atual.SQL().SetText(QStringLiteral("SELECT %1 %2 FROM korva_mat.fornecedor WHERE codigo_fornecedor = :fornecedor")
                            .arg(QString::fromLatin1(kTag), nomes.join(QStringLiteral(", "))));
    atual.ParamByName(QStringLiteral("fornecedor")).SetValue(fornecedor);
    atual.Open();
    if (atual.IsEmpty()) throw korva::Error(u("fornecedor %1 não encontrado").arg(mostra(fornecedor)));
    for (const ColunaFornecedor& c : colunas) {
      if (vazio(c.valor)) continue;
      const Field& antes = atual.FieldByName(QString::fromLatin1(c.coluna));
      // A number is compared as a number, and a null in the registry is not taken for 0. A text
      // must match exactly, so agency "0123" counts as different from "123" and is written.
      const bool igual = c.valor.typeId() == QMetaType::Double ? !antes.IsNull() && antes.AsFloat() == c.valor.toDouble()
                                                               : antes.AsString() == c.valor.toString();
      if (igual) continue;
      // Both markers receive the same name, giving for instance codigo_agencia = :codigo_agencia;
      // the loop before ExecSQL finds its parameters by these names.
      sets << QStringLiteral("%1 = :%1").arg(QString::fromLatin1(c.coluna));
      mudancas << u("%1: %2 → %3").arg(u(c.legenda), mostra(antes.AsVariant()), mostra(c.valor));
      // Points into the caller's vector, which must not change while this runs. It keeps the
      // values in step with the SET list.
      escritas.push_back(&c);
    }
    // With nothing to change the SET list would be empty and the UPDATE would not be a valid
    // statement.
    if (escritas.empty()) {
      korva::ui::MessageDlg(u("O cadastro do fornecedor já tem estes dados: nada foi alterado."), MsgType::Warning,
                            korva::ui::mbOK);
      return;
    }
    korva::db::Query q(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral("UPDATE %1 korva_mat.fornecedor \n   SET %2 \n WHERE codigo_fornecedor = :fornecedor ")
                        .arg(QString::fromLatin1(kTag), sets.join(QStringLiteral(", \n       "))));
    for (const ColunaFornecedor* c : escritas) q.ParamByName(QString::fromLatin1(c->coluna)).SetValue(c->valor);
    q.ParamByName(QStringLiteral("fornecedor")).SetValue(fornecedor);
    q.ExecSQL();
  } catch (const korva::Abort&) {
    throw;
  } catch (const std::exception& e) {
    // The error ends here with a message and a plain return, so the caller does not add its own
    // warning.
    korva::ui::MessageDlg(u("Erro ao atualizar os dados do fornecedor. (") + QString::fromUtf8(e.what()) + QLatin1Char(')'),
                          MsgType::Error, korva::ui::mbOK);
    return;
  }
  // Reached after the statement has run without an error. Each line gives the old and the new
  // value, such as "Agência: 0123 → 0456", with "(vazio)" for an old value that was empty.
  korva::ui::MessageDlg(QStringLiteral("Dados atualizados!\n\n") + mudancas.join(QLatin1Char('\n')), MsgType::Warning,
                        korva::ui::mbOK);
}
