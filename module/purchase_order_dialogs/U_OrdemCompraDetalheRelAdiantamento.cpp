/*
 * Builds the settlement statement of a purchase order and previews it, prints it or queues it as
 * an e-mail. The constructor describes three reports once; their text callbacks and BeforePrint
 * handlers read the queries later, while pages are generated. PreparaDadosAcerto must therefore
 * run before a report is used: it opens the parameters, which decide the layout, and then the
 * query of that layout, and RelatorioEscolhido and ConsultaEscolhida repeat the same decision. The
 * form's v fields carry the order, the lot filter and the options between these steps. A mail is
 * stored with its attachments in notification tables, not sent from here.
 */
#include "module/purchase_order_dialogs/U_OrdemCompraDetalheRelAdiantamento.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <array>
#include <map>

#include "module/core/Rotinas.h"
#include "module/core/U_Datamodule_Library.h"
#include "module/core/U_KORVA.h"
#include "module/framework/C_Global_Form5.h"
#include "module/framework/CriaConsulta.h"
#include "module/framework/RelatorioPincel.h"
#include "module/purchase_order_dialogs/U_ImpressaoRomaneioEmail.h"
#include "module/purchase_order_dialogs/U_ImpressaoRomaneioPesagemEmail.h"
#include "platform/mail/Smtp.h"
#include "module/purchase_order_dialogs/U_OrdemCompraDetalheRelAdiantamentoSQL.h"
#include "module/purchase_order_dialogs/U_RelatorioRomaneioAbate.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagemLayoutI.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagemLayoutJ.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/Value.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/textprint/TextPrinter.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Util.h"

QPointer<TF_OrdemCompraDetalheRelAdiantamento> F_OrdemCompraDetalheRelAdiantamento;

using framework::Coluna;
using framework::Pincel;
using framework::pincel;
using korva::db::Dataset;
using korva::db::Query;
using namespace korva::report;

namespace {

const QString kNumero = QStringLiteral("#,##0.00");

// The lots chosen for the statement (session IN-list key 1), each once, in ascending order.
QList<double> lotesEscolhidos() {
  // GeraArquivosRomaneio and EnviarEmail both call this and build file names from the result, so
  // it has to give the same lots to both. No chosen lot gives an empty list.
  Query lotes(QStringLiteral("Data_Base"));
  lotes.SQL().SetText(QStringLiteral(
      "SELECT DISTINCT CI.NUMERO FROM KORVA.CLAUSULA_IN CI WHERE CI.CHAVE = 1 AND CI.NUMERO IS NOT NULL ORDER BY CI.NUMERO"));
  lotes.Open();
  QList<double> ids;
  for (; !lotes.Eof(); lotes.Next()) ids << lotes.FieldAt(0).AsFloat();
  return ids;
}

// Literals with accents must pass through UTF-8; fromLatin1 would garble them.
QString u(const char* s) { return QString::fromUtf8(s); }

// Reads the record that is current at the moment of the call, which is what lets the report
// callbacks below follow the row being printed.
double numero(const Dataset& d, const char* campo) { return d.FieldByName(u(campo)).AsFloat(); }
// The lots have Fundesa when its amount is above 0 at the cent: it prints in Fundepec's place.
bool temFundesa(const Dataset& d) { return SinalValor(kCasasValor, numero(d, "VALOR_FUNDESA")) > 0; }
QString texto(const Dataset& d, const char* campo) { return d.FieldByName(u(campo)).AsString(); }

// Binds the values a query names; values it does not name are left out.
void liga(Query* q, std::initializer_list<std::pair<const char*, QVariant>> valores) {
  // The same list of values can serve queries with different parameters, since a name the query
  // lacks is skipped without an error.
  for (const auto& [nome, valor] : valores)
    if (korva::db::Param* p = q->FindParam(QString::fromLatin1(nome))) {
      // The type is set before the value, so an empty variant, as for a missing company, still
      // goes out typed as a number.
      p->SetDataType(korva::db::FieldType::Float);
      p->SetValue(valor);
    }
}

void reabre(Query* q, std::initializer_list<std::pair<const char*, QVariant>> valores) {
  // Closing first makes Open run again with the new values; on a query that stayed open the old
  // rows could remain.
  q->Close();
  liga(q, valores);
  q->Open();
}

// A sub-report of one dataset: a title, its column titles and a row per record.
SubReport* tabela(Band* b, const QString& nome, double topo, Query* ds, const QString& titulo,
                  std::initializer_list<Coluna> lista) {
  // The sub-report takes the full width of its band and starts at height 0; its size comes from
  // the rows printed.
  SubReport* s = pincel(b).poe<SubReport>(nome, 0, topo, b->Width(), 0);
  Report& r = s->report();
  r.Name = nome;
  r.DataSet = ds;
  // With no records not even the title prints, so an empty table leaves no heading behind.
  r.PrintIfEmpty = false;
  Band* cabecalho = r.AddBand(BandKind::Title, nome + QStringLiteral("Titulo"), 34);
  Pincel c = pincel(cabecalho);
  c.rotulo(nome + QStringLiteral("Nome"), titulo, 0, 2, 400);
  Band* detalhe = r.AddBand(BandKind::Detail, nome + QStringLiteral("Detalhe"), 15);
  // The column titles go into the title band at 18, below the table's name at 2; the fields go
  // into the detail band. Element names start with nome, so it must be unique within the form.
  framework::colunas(cabecalho, 18, detalhe, ds, nome, lista);
  return s;
}

// The rancher's bank accounts under "CONTAS BANCÁRIAS".
SubReport* contas(Band* b, const QString& nome, double topo, Query* ds) {
  return tabela(b, nome, topo, ds, u("CONTAS BANCÁRIAS"),
                {{"Banco", "NOME_BANCO", 200, "", false},
                 {"Agência", "AGENCIA", 80, "", false},
                 {"Conta", "CONTA", 120, "", false},
                 {"Favorecido", "FAVORECIDO", 200, "", false},
                 {"PIX", "CHAVE_PIX", 150, "", false}});
}

// The fetus weighings of a lot with the totals of their weights and gross weights.
SubReport* pesagensFeto(Band* b, const QString& nome, double topo, Query* ds) {
  SubReport* s = tabela(b, nome, topo, ds, QStringLiteral("Pesagem de Fetos"),
                        {{"Carcaça", "SEQUENCIA_CARCACA", 80, "", true},
                         {"Peso", "PESO", 80, "#,##0.00", true},
                         {"Tara", "TARA", 80, "#,##0.00", true},
                         {"Peso Bruto", "PESO_BRUTO", 80, "#,##0.00", true}});
  // The totals are columns of the query itself, read here as they are; the report adds nothing up.
  Band* total = s->report().AddBand(BandKind::Summary, nome + QStringLiteral("Total"), 16);
  Pincel c = pincel(total);
  c.rotulo(nome + QStringLiteral("TotalRotulo"), QStringLiteral("Total"), 0, 1, 76);
  // The positions follow the column widths: Peso starts after one column of 80, at 80, and Peso
  // Bruto after three, at 240. A changed width above has to be carried over here.
  c.dado(nome + QStringLiteral("TotalPeso"), ds, QStringLiteral("TOTAL_PESO"), 80, 1, 76, kNumero, Alignment::Right)->Font =
      c.negrito;
  c.dado(nome + QStringLiteral("TotalPesoBruto"), ds, QStringLiteral("TOTAL_PESO_BRUTO"), 240, 1, 76, kNumero,
         Alignment::Right)
      ->Font = c.negrito;
  return s;
}

// The footer of the statements: the product, the emission date and time, the page and the user.
void rodape(Report& r) {
  // Element names are made from r.Name, so pagina must have set it before.
  Band* b = r.AddBand(BandKind::PageFooter, r.Name + QStringLiteral("Rodape"), 20);
  Pincel c = pincel(b);
  c.poe<Shape>(r.Name + QStringLiteral("LinhaRodape"), 0, 0, b->Width(), 1, Shape::HorizontalLine);
  c.rotulo(r.Name + QStringLiteral("Produto"), QStringLiteral("MORVELAN Software"), 0, 4, 140);
  auto* data = c.poe<SysData>(r.Name + QStringLiteral("Emissao"), 150, 4, 170, 14, SysData::DateTime);
  data->Prefix = QStringLiteral("Emissão: ");
  data->DisplayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
  data->Font = c.normal;
  auto* pagina = c.poe<SysData>(r.Name + QStringLiteral("Pagina"), 330, 4, 90, 14, SysData::PageNumber);
  pagina->Prefix = QStringLiteral("Página: ");
  pagina->Font = c.normal;
  auto* usuario = c.poe<CalcText>(r.Name + QStringLiteral("Usuario"), 430, 4, 200, 14);
  usuario->Font = c.normal;
  // The user is asked for when the page is generated, not when the report is described.
  usuario->OnGetText = [] { return QStringLiteral("Usuário: ") + UsuarioAtual(); };
}

// The page setup of a statement.
void pagina(Report& r, const QString& nome, Query* dados, QPageLayout::Orientation orientacao) {
  r.Name = nome;
  r.DocumentName = QStringLiteral("Relatório de Acerto");
  r.PaperSize = QPageSize::A4;
  r.Orientation = orientacao;
  // On A4 portrait these margins leave 210 - 2 x 6.35 = 197.3 mm, about 746 pixels at 96 per inch,
  // the width the portrait columns have to share.
  r.MarginLeft = r.MarginTop = r.MarginRight = r.MarginBottom = 6.35;
  r.DataSet = dados;
  // A statement without records yields no page; B_VisualizaClick relies on that when it tests
  // PageCount before printing.
  r.PrintIfEmpty = false;
}

// One caption and its value in a summary block; returns the value's text element.
CalcText* linhaResumo(Pincel& c, const QString& nome, Label*& rotulo, const QString& caption, double x, double y,
                      std::function<QString()> valor) {
  // The caption takes 150 and the value 110, so a line is 260 wide. The caption is handed back
  // through the reference so that a handler can rename or hide it.
  rotulo = c.rotulo(nome + QStringLiteral("Rotulo"), caption, x, y, 150);
  auto* v = c.poe<CalcText>(nome, x + 150, y, 110, 14);
  v->Font = c.normal;
  v->Align = Alignment::Right;
  // Only the function is stored here; the value is worked out when the line is printed.
  v->OnGetText = std::move(valor);
  return v;
}

// The age column of a table shows when the detail window groups by age.
void mostraIdade(Band& b, const QString& prefixo, const QString& coluna) {
  const bool idade = F_OrdemCompraDetalhe && F_OrdemCompraDetalhe->AgruparPorIdade();
  // The title band holds only the title element and the detail band only the field, so one of the
  // two names is not found and skipped. Hiding leaves the column's space empty; the neighbours do
  // not move.
  for (const QString& nome : {prefixo + QStringLiteral("Titulo") + coluna, prefixo + QStringLiteral("Campo") + coluna})
    if (Element* e = b.FindElement(nome)) e->Visible = idade;
}

QString dinheiro(double v) { return korva::db::Field::formatFloat(kNumero, v); }

// A summary block: one caption and money value per line, one under the other from y; the lines
// are kept by name for the band's handler. Returns where the block ends.
struct LinhaResumo {
  const char* nome;
  const char* caption;
  const char* campo;
};
using LinhasResumo = std::map<QString, std::pair<Label*, CalcText*>>;
// Lines are 15 apart: eight lines starting at 6 end at 6 + 8 x 15 = 126, and the caller places
// what follows from there.
double blocoResumo(Pincel& c, const QString& prefixo, Dataset* d, std::initializer_list<LinhaResumo> lista, double x,
                   double y, LinhasResumo& linhas) {
  for (const LinhaResumo& l : lista) {
    Label* rotulo = nullptr;
    // The callback outlives the initializer list, so it must not refer to l. It copies the
    // pointer, which leads to a string literal and stays valid.
    const char* campo = l.campo;
    CalcText* v = linhaResumo(c, prefixo + u(l.nome), rotulo, u(l.caption), x, y,
                              [d, campo] { return dinheiro(numero(*d, campo)); });
    // The key is the name without the report's prefix, so the handlers of different reports can
    // ask for the same short names.
    linhas[u(l.nome)] = {rotulo, v};
    y += 15;
  }
  return y;
}

// A number formatted by the database ('FM999G999G999D90').
QString formatoBanco(double v) {
  // Rounding, grouping and decimal sign are left to the database session: 1234.5 becomes 1.234,50
  // where the comma is the decimal sign. The mask has room for nine whole digits, and a call costs
  // one query.
  Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(QStringLiteral("SELECT TO_CHAR(:V, 'FM999G999G999D90') FROM DUAL"));
  q.ParamByName(QStringLiteral("V")).SetAsFloat(v);
  q.Open();
  return q.FieldAt(0).AsString();
}

}  // namespace

// The order of the steps matters: controls first, then the queries, then the reports, whose
// callbacks capture both.
TF_OrdemCompraDetalheRelAdiantamento::TF_OrdemCompraDetalheRelAdiantamento(QWidget* owner) : TF_Print_Form5(owner) {
  SetName(QStringLiteral("F_OrdemCompraDetalheRelAdiantamento"));
  SetCaption(QStringLiteral("Relatório de Acerto"));
  resize(420, 300);
  B_Envia->setVisible(true);
  B_Envia->OnClick = [this](QObject* s) { B_EnviaClick(s); };

  corpo_ = new QWidget(this);
  corpo_->setObjectName(QStringLiteral("Panel_Corpo"));
  auto* linhas = new QVBoxLayout(corpo_);
  linhas->setContentsMargins(12, 8, 12, 8);
  ckbInformaValorAdiantamento =
      new korva::ui::CheckBox(corpo_, QStringLiteral("ckbInformaValorAdiantamento"), QStringLiteral("Valor do Adiantamento"));
  edtValorAdiantamento = new TNumEdit(corpo_, QStringLiteral("edtValorAdiantamento"));
  edtValorAdiantamento->SetDecimals(2);
  edtValorAdiantamento->SetShowSeparator(true);
  edtValorAdiantamento->setToolTip(QStringLiteral("Informe o Valor do Adiantamento"));
  chkRomaneioDoAbate = new korva::ui::CheckBox(corpo_, QStringLiteral("chkRomaneioDoAbate"),
                                               QStringLiteral("Enviar o Romaneio do Abate por e-mail"));
  ckbImprimirGraxaria = new korva::ui::CheckBox(corpo_, QStringLiteral("ckbImprimirGraxaria"), QStringLiteral("Imprimir Graxaria"));
  ckbImprimirContasBancarias = new korva::ui::CheckBox(corpo_, QStringLiteral("ckbImprimirContasBancarias"),
                                                       u("Imprimir Contas Bancárias do Pecuarista no Cabeçalho"));
  // The casts give the braced list one common type. Its order is the order of the controls from
  // top to bottom.
  for (QWidget* w : {static_cast<QWidget*>(ckbInformaValorAdiantamento), static_cast<QWidget*>(edtValorAdiantamento),
                     static_cast<QWidget*>(chkRomaneioDoAbate), static_cast<QWidget*>(ckbImprimirGraxaria),
                     static_cast<QWidget*>(ckbImprimirContasBancarias)})
    linhas->addWidget(w);
  linhas->addStretch();
  ckbInformaValorAdiantamento->OnClick = [this](QObject* s) { ckbInformaValorAdiantamentoClick(s); };
  // Keeps the field in step with the edit, also when code sets a value and not the user. With the
  // form as context the connection ends together with it.
  QObject::connect(edtValorAdiantamento, &QLineEdit::textChanged, this,
                   [this] { vVALOR_ADIANTAMENTO = edtValorAdiantamento->Value(); });

  // The text printer writes the per-lot slaughter lists; RDprint1 is only a pointer to the owned
  // object.
  impressora_ = std::make_unique<korva::textprint::TextPrinter>();
  RDprint1 = impressora_.get();

  // A new owner slot is added for each query and handed to CriaConsulta; the Q_ fields keep plain
  // pointers for use elsewhere in the form.
  auto consulta = [this](const char* nome, const QString& sql) {
    consultas_.emplace_back();
    return framework::CriaConsulta(consultas_.back(), nome, sql);
  };
  Q_Parametros = consulta("Q_Parametros", acerto::sqlParametros());
  Q_Parametro_Compra = consulta("Q_Parametro_Compra", acerto::sqlParametroCompra());
  Q_RelatorioA = consulta("Q_RelatorioA", acerto::sqlRelatorioA());
  // This query and the contract query come from the same builder, told apart by its flag, so a
  // change to that SQL touches both statements.
  Q_RelatorioB = consulta("Q_RelatorioB", acerto::sqlRelatorioB(false));
  Q_RelatorioContrato = consulta("Q_RelatorioContrato", acerto::sqlRelatorioB(true));
  Q_AcertoFormaPagamento = consulta("Q_AcertoFormaPagamento", acerto::sqlAcertoFormaPagamento());
  Q_ContasBancariasEntidade = consulta("Q_ContasBancariasEntidade", acerto::sqlContasBancariasEntidade());
  Q_AcertoContasBancarias = consulta("Q_AcertoContasBancarias", acerto::sqlAcertoContasBancarias());
  Q_AllContasBancarias2 = consulta("Q_AllContasBancarias2", acerto::sqlAllContasBancarias2());
  Q_PesagemFeto = consulta("Q_PesagemFeto", acerto::sqlPesagemFeto());
  Q_ResumoQualidade = consulta("Q_ResumoQualidade", acerto::sqlResumoQualidade());
  Q_ResumoIdade = consulta("Q_ResumoIdade", acerto::sqlResumoIdade());
  Q_ModeloEmail = consulta("Q_ModeloEmail", acerto::sqlModeloEmail());

  relatorioA_ = std::make_unique<Report>();
  ppRelatorioA = relatorioA_.get();
  relatorioB_ = std::make_unique<Report>();
  ppRelatorioB = relatorioB_.get();
  relatorioContrato_ = std::make_unique<Report>();
  ppRelatorioContrato = relatorioContrato_.get();
  // Must follow the creation of the queries: the descriptions capture the pointers by value, and a
  // null taken here would stay null in the callbacks.
  descreveRelatorioA();
  descreveRelatorioB(false);
  descreveRelatorioB(true);
}

TF_OrdemCompraDetalheRelAdiantamento::~TF_OrdemCompraDetalheRelAdiantamento() = default;

void TF_OrdemCompraDetalheRelAdiantamento::FormShow(QObject* Sender) {
  TF_Print_Form5::FormShow(Sender);
  framework::PreencheAbaixoDaBarra(corpo_, Panel_ToolBar, size());
  // The handler is called by hand afterwards so that it runs even when the box was ticked already,
  // as on a second showing.
  ckbInformaValorAdiantamento->SetChecked(true);
  ckbInformaValorAdiantamentoClick(ckbInformaValorAdiantamento);
  ckbImprimirGraxaria->SetChecked(false);
  // The advances the statement would deduct for the chosen lots, not every settlement's of the order.
  Query q(QStringLiteral("Data_Base"));
  // The sum is a proposal: it goes into the edit, where the user can overwrite it before the
  // statement is made.
  q.SQL().SetText(acerto::sqlAdiantamentoDosLotes());
  q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(vORDEM_COMPRA);
  q.ParamByName(QStringLiteral("FILTRA_LOTE_ABATE")).SetAsFloat(filtraLotes());
  q.Open();
  // With no row or a null sum the edit is left as it stands.
  if (!q.IsEmpty() && !q.FieldAt(0).IsNull()) edtValorAdiantamento->SetValue(q.FieldAt(0).AsFloat());
  // Copied explicitly, since textChanged does not fire when the new text equals the old one.
  vVALOR_ADIANTAMENTO = edtValorAdiantamento->Value();
  // These names describe the files of one mail and must not carry over to the next.
  nomeArquivoRomaneio.clear();
  nomeArquivoRomaneioLotes.clear();
}

// Ticked: the typed advance, editable; cleared: 0, read-only, and the statement computes it.
void TF_OrdemCompraDetalheRelAdiantamento::ckbInformaValorAdiantamentoClick(QObject*) {
  const bool informa = ckbInformaValorAdiantamento->Checked();
  // Goes into the statement query as a number, telling it whether to take the typed advance or
  // work it out.
  vINFORMA_ADTO = informa ? 1 : 0;
  // Changing the text also brings vVALOR_ADIANTAMENTO to 0 through the textChanged connection.
  if (!informa) edtValorAdiantamento->SetValue(0);
  edtValorAdiantamento->setReadOnly(!informa);
  QPalette cores = edtValorAdiantamento->palette();
  // The button colour makes the read-only edit look disabled; the normal base colour comes back
  // when it can be edited.
  cores.setColor(QPalette::Base, informa ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
  edtValorAdiantamento->setPalette(cores);
}

QString TF_OrdemCompraDetalheRelAdiantamento::LayoutAcerto() const {
  // Depends on Q_Parametros being open; while it is closed or empty the answer is A. The text is
  // trimmed and put in capitals, so " c " counts as C.
  const QString l = Q_Parametros->Active() && !Q_Parametros->IsEmpty() ? texto(*Q_Parametros, "LAYOUT_ACERTO").trimmed().toUpper()
                                                                        : QString();
  // Anything other than B or C, an empty text included, also means A, so the callers need to
  // handle only three values.
  return l == u"B" || l == u"C" ? l : QStringLiteral("A");
}

// The number the detail window's Funrural label shows, read as the window wrote it; 0 when the
// text is no number.
double TF_OrdemCompraDetalheRelAdiantamento::aliquotaFunruralRotulo() const {
  if (!F_OrdemCompraDetalhe) return 0;
  double v = 0;
  // textToFloat reports through its result whether the text was a number; v is used only when it
  // was.
  return korva::db::Field::textToFloat(F_OrdemCompraDetalhe->lblFunrural->text().trimmed(), &v) ? v : 0;
}

// Opens the data for one statement. The parameters come first because they supply both the company
// and the layout; after that exactly one of the contract, B/C or A queries is opened. Run it again
// after an option changes, since the reports print whatever is open.
void TF_OrdemCompraDetalheRelAdiantamento::PreparaDadosAcerto(double GRAXARIA, double IMPRIME_RECIBO_UNICO,
                                                              double INFORMA_ADTO, double FILTRA_LOTE_ABATE,
                                                              double ADIANTAMENTO, double ID_ORDEM_COMPRA_GADO) {
  reabre(Q_Parametros, {{"ID_ORDEM_COMPRA_GADO", ID_ORDEM_COMPRA_GADO}});
  // Without a parameter row an empty company is bound in place of a number.
  reabre(Q_Parametro_Compra, {{"CODIGO_EMPRESA", Q_Parametros->IsEmpty() ? QVariant() : QVariant(numero(*Q_Parametros, "CODIGO_EMPRESA"))}});
  const double filtra = filtraLotes(FILTRA_LOTE_ABATE);
  // Contract, B and C statements take the same seven values. Their Funrural rate is read from the
  // detail window's label, through aliquotaFunruralRotulo.
  auto abreB = [&](Query* q) {
    reabre(q, {{"FILTRA_LOTE_ABATE", filtra},
               {"ADIANTAMENTO", ADIANTAMENTO},
               {"INFORMA_ADTO", INFORMA_ADTO},
               {"ID_ORDEM_COMPRA_GADO", ID_ORDEM_COMPRA_GADO},
               {"IMPRIME_RECIBO_UNICO", IMPRIME_RECIBO_UNICO},
               {"GRAXARIA", GRAXARIA},
               {"ALIQUOTA_FUNRURAL", aliquotaFunruralRotulo()}});
  };
  // The contract is tested before the layout, so an order with a contract ignores LAYOUT_ACERTO in
  // the choice of query.
  if (vPOSSUI_CONTRATO) {
    abreB(Q_RelatorioContrato);
    return;
  }
  if (LayoutAcerto() != u"A") {
    abreB(Q_RelatorioB);
    return;
  }
  // Statement A takes the rate from the window's variable and not from its label.
  const double aliquota = F_OrdemCompraDetalhe ? F_OrdemCompraDetalhe->v_aliquota_funrural : 0;
  // The lot filter is passed unchanged: the layout is A at this point, so filtraLotes would give
  // back the same number.
  reabre(Q_RelatorioA, {{"ADIANTAMENTO", ADIANTAMENTO},
                        {"INFORMA_ADTO", INFORMA_ADTO},
                        {"ID_ORDEM_COMPRA_GADO", ID_ORDEM_COMPRA_GADO},
                        {"FILTRA_LOTE_ABATE", FILTRA_LOTE_ABATE},
                        {"ALIQUOTA_FUNRURAL", aliquota},
                        {"GRAXARIA", GRAXARIA}});
  // The totals show in the order's currency.
  const QString moeda = Q_RelatorioA->IsEmpty() ? QString() : texto(*Q_RelatorioA, "DESCRICAO_MOEDA").toUpper();
  // DOLAR prints USD with two to four decimals, GUARANI prints GS with none, and any other
  // currency prints the bare number with two to four. The choice needs the open query, because the
  // currency is a column of its row.
  const QString formato = moeda == u"DOLAR"     ? u("\"USD \",#0.00##")
                          : moeda == u"GUARANI" ? u("\"GS \",#0")
                                                : u(",#0.00##");
  // The format shows only where DisplayText is read, as the gross and net totals of statement A
  // do. Columns the query lacks are skipped.
  for (const char* campo : {"TOTAL", "TOTAL_GERAL", "VALOR_TOTAL_GERAL"})
    if (auto* f = Q_RelatorioA->FindField(u(campo))) f->SetDisplayFormat(formato);
  // Supplies the due dates line of statement A; the other statements do not open it.
  reabre(Q_AcertoFormaPagamento, {{"ID_ORDEM_COMPRA_GADO", ID_ORDEM_COMPRA_GADO}, {"FILTRA_LOTE_ABATE", FILTRA_LOTE_ABATE}});
}

// A "C" statement covers every lot of the order.
double TF_OrdemCompraDetalheRelAdiantamento::filtraLotes(double FILTRA_LOTE_ABATE) const {
  // A filter of 0 stands for the whole order. Q_Parametros has to be open, as LayoutAcerto answers
  // A without it and the filter would then stay on.
  return LayoutAcerto() == u"C" ? 0 : FILTRA_LOTE_ABATE;
}
double TF_OrdemCompraDetalheRelAdiantamento::filtraLotes() const { return filtraLotes(vFILTRA_LOTE_ABATE); }

// Repeats the tests of PreparaDadosAcerto in the same order, contract first. A new layout has to
// be added there, here and in ConsultaEscolhida, or a report would print a query that was not
// opened.
Report& TF_OrdemCompraDetalheRelAdiantamento::RelatorioEscolhido() {
  if (vPOSSUI_CONTRATO) return *ppRelatorioContrato;
  return LayoutAcerto() == u"A" ? *ppRelatorioA : *ppRelatorioB;
}

// The query behind the chosen report; EnviarEmail reads names, dates and addresses from it.
Query& TF_OrdemCompraDetalheRelAdiantamento::ConsultaEscolhida() {
  if (vPOSSUI_CONTRATO) return *Q_RelatorioContrato;
  return LayoutAcerto() == u"A" ? *Q_RelatorioA : *Q_RelatorioB;
}

// Called before the data is prepared, so that the v fields hold what the controls show now.
void TF_OrdemCompraDetalheRelAdiantamento::leControles() {
  vVALOR_ADIANTAMENTO = edtValorAdiantamento->Value();
  vIMPRIME_GRAXARIA = ckbImprimirGraxaria->Checked() ? 1 : 0;
}

// "Visualiza" previews the statement, "Imprime" prints it.
void TF_OrdemCompraDetalheRelAdiantamento::B_VisualizaClick(QObject* Sender) {
  leControles();
  PreparaDadosAcerto(vIMPRIME_GRAXARIA, vIMPRIME_RECIBO_UNICO, vINFORMA_ADTO, vFILTRA_LOTE_ABATE, vVALOR_ADIANTAMENTO,
                     vORDEM_COMPRA);
  Report& relatorio = RelatorioEscolhido();
  // Both buttons end up here and the sender tells them apart; any sender other than B_Imprime gets
  // the preview.
  if (Sender == B_Imprime) {
    const Document doc = relatorio.Generate();
    // A statement without records has no pages, and nothing is sent to the printer.
    if (doc.PageCount() > 0) printToPrinter(doc);
    return;
  }
  Preview(Sender, relatorio);
}

// Passes its own sender on, as that is what selects printing over the preview.
void TF_OrdemCompraDetalheRelAdiantamento::B_ImprimeClick(QObject* Sender) { B_VisualizaClick(Sender); }

// --- the e-mail

void TF_OrdemCompraDetalheRelAdiantamento::B_EnviaClick(QObject*) {
  // The v fields are refreshed before the question, but no query runs and no file is written
  // unless the answer is Yes.
  leControles();
  if (korva::ui::MessageBox(QStringLiteral("Deseja enviar o acerto para o email do Pecuarista?"), QStringLiteral("Atenção"),
                            korva::ui::MsgType::Warning, korva::ui::mbYesNo) != korva::ui::mrYes)
    return;
  EnviarEmail();
}

// Queues the statement as a mail in three stages: subject, text and addresses are worked out and
// checked; the attachments are written to a temporary folder; the notification and its files are
// stored in one transaction. A failed check returns with a message before a file or row is
// written.
void TF_OrdemCompraDetalheRelAdiantamento::EnviarEmail() {
  using korva::ui::MsgType;
  // The template is read again, so a change made since the last mail takes effect.
  Q_ModeloEmail->Close();
  Q_ModeloEmail->Open();
  PreparaDadosAcerto(vIMPRIME_GRAXARIA, vIMPRIME_RECIBO_UNICO, vINFORMA_ADTO, vFILTRA_LOTE_ABATE, vVALOR_ADIANTAMENTO,
                     vORDEM_COMPRA);
  Report& relatorio = RelatorioEscolhido();
  Query& dados = ConsultaEscolhida();
  // Gives empty text when the statement has no rows. Such a statement has no rancher address
  // either, so it gets no further than the recipient check below.
  auto campo = [&dados](const char* nome) { return dados.IsEmpty() ? QString() : texto(dados, nome); };
  const QString dataAbate =
      dados.IsEmpty() || dados.FieldByName(QStringLiteral("DATA_ABATE")).IsNull()
          ? QString()
          : dados.FieldByName(QStringLiteral("DATA_ABATE")).AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
  const bool haModelo = !Q_ModeloEmail->IsEmpty();
  // Same rule for the template: without one, subject, text and sender are empty and the fallbacks
  // below apply.
  auto modelo = [&](const char* nome) { return haModelo ? texto(*Q_ModeloEmail, nome) : QString(); };

  QString assunto = modelo("ASSUNTO");
  // Without a subject in the template the mail still says what it is.
  if (assunto.trimmed().isEmpty()) assunto = QStringLiteral("Acerto da Ordem de Compra ") + QString::number(vORDEM_COMPRA, 'f', 0);
  QString mensagem = modelo("MENSAGEM");
  // A mark is replaced by the value beside it: <DATA_ABATE> becomes 05/03/2024 for 5 March 2024,
  // or nothing when the date is null.
  const std::pair<const char*, QString> marcas[] = {{"<NOME_PECUARISTA>", campo("PECUARISTA")},
                                                    {"<DATA_ABATE>", dataAbate},
                                                    {"<NOME_FANTASIA_EMPRESA>", campo("NOME_FANTASIA_EMPRESA")},
                                                    {"<CIDADE_EMPRESA>", campo("CIDADE_EMPRESA")},
                                                    {"<UF_EMPRESA>", campo("UF_EMPRESA")}};
  for (const auto& [marca, valor] : marcas) {
    // The rancher's name goes into the message only; a <NOME_PECUARISTA> in the subject is left as
    // it is.
    if (QLatin1String(marca) != QLatin1String("<NOME_PECUARISTA>")) assunto = SubstituiTexto(assunto, u(marca), valor);
    mensagem = SubstituiTexto(mensagem, u(marca), valor);
  }

  // The template's sender comes first, then the buyer's address from the statement; only when both
  // are blank does the mail stop here.
  QString remetente = modelo("REMETENTE_DEFAULT").trimmed();
  if (remetente.isEmpty()) remetente = campo("E_MAIL_COMPRADOR").trimmed();
  if (remetente.isEmpty()) {
    korva::ui::MessageDlg(u("É necessário configurar o e-mail do Setor de Compras. (Cadastro Empresa -> Parâmetros "
                            "Internet ->  E-Mail Setor Compras)"),
                          MsgType::Error, korva::ui::mbOK);
    return;
  }
  QString destinatario = campo("E_MAIL_PECUARISTA").trimmed();
  if (destinatario.isEmpty()) {
    korva::ui::MessageDlg(u("Não existe e-mail cadastrado no cadastro do pecuarista! Verifique o e-mail configurado\r\n"
                            "nos Dados Gerais da Entidade ou então e-mail do tipo \"Pessoal\" na relação de e-mails\r\n"
                            "cadastrados."),
                          MsgType::Error, korva::ui::mbOK);
    return;
  }
  // The outbox's sender takes the addresses as they stand: a line break or another header
  // hidden in one of them never reaches it.
  QStringList enderecos;
  // The sender has to be one valid address; the recipient may be a list, which recipients takes
  // apart below.
  if (!korva::mail::validAddress(remetente)) {
    korva::ui::MessageDlg(u("O e-mail do Setor de Compras não é um endereço válido. (Cadastro Empresa -> Parâmetros "
                            "Internet ->  E-Mail Setor Compras)"),
                          MsgType::Error, korva::ui::mbOK);
    return;
  }
  if (!korva::mail::recipients(destinatario, enderecos)) {
    korva::ui::MessageDlg(u("O e-mail cadastrado para o pecuarista não é um endereço válido! Verifique o e-mail dos "
                            "Dados Gerais da Entidade e os e-mails do tipo \"Pessoal\"."),
                          MsgType::Error, korva::ui::mbOK);
    return;
  }
  // Rebuilt from the addresses that were taken apart, with a semicolon between them, and not from
  // the text as it was typed.
  destinatario = enderecos.join(QLatin1Char(';'));

  // The files are written in a folder of this e-mail's own, removed with everything in it when
  // the e-mail is done: their bytes are in the outbox by then.
  korva::ui::TempFolder pasta;
  // Format 'f' with no decimals writes the key in full; the default would turn 1234567 into
  // 1.23457e+06 in the file name.
  const QString ordem = QString::number(vORDEM_COMPRA, 'f', 0);
  try {
    const QString nomeAcerto = QStringLiteral("ACERTO_OC") + ordem + QStringLiteral(".PDF");
    // Generates from the queries PreparaDadosAcerto opened above, so the PDF and the fields used
    // in the message come from the same data.
    printToPdf(relatorio.Generate(), pasta.filePath(nomeAcerto));
    struct Anexo {
      QString nome, caminho;
    };
    // The statement is the first attachment; a slaughter list joins it only when its box is
    // ticked.
    std::vector<Anexo> anexos{{nomeAcerto, pasta.filePath(nomeAcerto)}};
    if (chkRomaneioDoAbate->Checked()) {
      // GeraArquivosRomaneio reports its result through these two fields, so they are emptied just
      // before the call.
      nomeArquivoRomaneio.clear();
      nomeArquivoRomaneioLotes.clear();
      GeraArquivosRomaneio(pasta.path());
      if (!nomeArquivoRomaneio.isEmpty()) {
        anexos.push_back({nomeArquivoRomaneio, pasta.filePath(nomeArquivoRomaneio)});
      } else if (!nomeArquivoRomaneioLotes.isEmpty()) {
        // nomeArquivoRomaneioLotes holds just the last lot's name and serves here as a sign that
        // text files exist. The names are built again lot by lot and must match
        // GeraArquivosRomaneio exactly: order 120 and lot 45 give
        // ROMANEIO_DE_ABATE_ACERTO_OC120LOTE_45.txt.
        for (const double lote : lotesEscolhidos()) {
          const QString nome = QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC") + ordem + QStringLiteral("LOTE_") +
                               QString::number(lote, 'f', 0) + QStringLiteral(".txt");
          anexos.push_back({nome, pasta.filePath(nome)});
        }
      }
    }

    // The notification and every attachment in one transaction: the outbox's reader never sees
    // a notification without its files.
    korva::db::ScopedTransaction transacao(DataModule_Library->Database1);
    Query q(QStringLiteral("Data_Base"));
    // The key is drawn before the insert because the attachment rows below refer to it.
    const double id = ProximoValorSequencia(QStringLiteral("KORVA.SQ_NOTIFICACAO"));
    q.SQL().SetText(QStringLiteral(
        "INSERT INTO KORVA.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, USUARIO_CRIACAO, TIPO,\n"
        "  REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA)\n"
        "VALUES (:ID_NOTIFICACAO, :ID_PROCESSO_NOTIFICACAO, TRUNC(SYSDATE), TRIM(USER), 'E', :REMETENTE, :DESTINATARIO,\n"
        "  :ASSUNTO, :MENSAGEM, 0, 'KORVA_PEC.LOTE_ABATE', 0, :CODIGO_EMPRESA)"));
    q.ParamByName(QStringLiteral("ID_NOTIFICACAO")).SetAsFloat(id);
    auto& processo = q.ParamByName(QStringLiteral("ID_PROCESSO_NOTIFICACAO"));
    processo.SetDataType(korva::db::FieldType::Float);
    // Without a template the notification goes under process number 8.
    processo.SetValue(haModelo ? QVariant(numero(*Q_ModeloEmail, "ID_PROCESSO_NOTIFICACAO")) : QVariant(8.0));
    for (const auto& [nome, valor] : {std::pair{"REMETENTE", remetente}, std::pair{"DESTINATARIO", destinatario},
                                      std::pair{"ASSUNTO", assunto}, std::pair{"MENSAGEM", mensagem}})
      q.ParamByName(QString::fromLatin1(nome)).SetAsString(valor);
    // The company comes from the parameters and not from the statement's own row.
    q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(numero(*Q_Parametros, "CODIGO_EMPRESA"));
    q.ExecSQL();
    for (const Anexo& a : anexos) {
      QFile f(a.caminho);
      // The exception leaves before Commit, so a file that cannot be read also takes back the
      // notification already inserted.
      if (!f.open(QIODevice::ReadOnly)) throw korva::Error(QStringLiteral("Não foi possível ler o arquivo %1").arg(a.nome));
      Query anexo(QStringLiteral("Data_Base"));
      anexo.SQL().SetText(QStringLiteral(
          "INSERT INTO KORVA.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, NOME_ARQUIVO)\n"
          "VALUES (KORVA.SQ_NOTIFICACAO_ANEXO.NEXTVAL, :ID_NOTIFICACAO, :ANEXO, :NOME_ARQUIVO)"));
      anexo.ParamByName(QStringLiteral("ID_NOTIFICACAO")).SetAsFloat(id);
      auto& bytes = anexo.ParamByName(QStringLiteral("ANEXO"));
      // Set before the value so that the file's bytes are bound as binary data and not as text.
      bytes.SetDataType(korva::db::FieldType::Blob);
      bytes.SetValue(f.readAll());
      anexo.ParamByName(QStringLiteral("NOME_ARQUIVO")).SetAsString(a.nome);
      anexo.ExecSQL();
    }
    // The last step: until here nothing of this mail is visible to other sessions.
    transacao.Commit();
  } catch (const korva::Abort&) {
    // Caught ahead of the general handler, which would otherwise be able to show an intended stop
    // as an error.
    throw;
  } catch (const std::exception& e) {
    // Other errors end here with a message and are not passed on, so the caller cannot tell from a
    // normal return that the mail was stored.
    korva::ui::MessageDlg(QStringLiteral("Erro ao gerar Notificação. Erro: ") + QString::fromUtf8(e.what()), MsgType::Error,
                          korva::ui::mbOK);
  }
}

// Writes the slaughter lists of the chosen lots into pasta. The result is told by two fields:
// nomeArquivoRomaneio for a single PDF, nomeArquivoRomaneioLotes for one text file per lot. Both
// stay empty when there is nothing to write.
void TF_OrdemCompraDetalheRelAdiantamento::GeraArquivosRomaneio(const QString& pasta) {
  const QString layout = LeValorConfig(QStringLiteral("LAYOUT_ROMANEIO_ORDEM_COMPRA")).toString().toUpper();
  const QString ordem = QString::number(vORDEM_COMPRA, 'f', 0);
  // Used only by the default list at the end of the loop; it is 0 when there are no parameters.
  const double empresa = Q_Parametros->IsEmpty() ? 0 : numero(*Q_Parametros, "CODIGO_EMPRESA");
  const QList<double> ids = lotesEscolhidos();
  if (layout == u"LAYOUT_H") {
    // One PDF of the chosen lots together, in place of the per-lot lists.
    RelatorioRomaneioAbate relatorio(QStringLiteral("Data_Base"), ids, RomaneioAbateAcerto());
    // Returns with both names empty, and the mail then carries the statement alone.
    if (relatorio.Vazio()) return;
    const QString nome = QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC") + ordem + QStringLiteral(".PDF");
    korva::report::printToPdf(relatorio.Report().Generate(), QDir(pasta).filePath(nome));
    // Only the file name is kept, without the folder, because EnviarEmail adds the folder itself
    // and also uses the name for the attachment.
    nomeArquivoRomaneio = nome;
    return;
  }
  // Without chosen lots the loop does not run and the name field stays empty, so no list is
  // attached.
  for (const double lote : ids) {
    // The same pattern is built in EnviarEmail to find the files again; change both together.
    nomeArquivoRomaneioLotes = QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC") + ordem + QStringLiteral("LOTE_") +
                               QString::number(lote, 'f', 0) + QStringLiteral(".txt");
    const QString arquivo = QDir(pasta).filePath(nomeArquivoRomaneioLotes);
    // I, J and G have writers of their own; any other setting, an empty one included, falls to the
    // general weighing list, the only one that needs the company.
    if (layout == u"LAYOUT_I") ImprimeRomaneioLayoutI(*RDprint1, false, arquivo, lote);
    else if (layout == u"LAYOUT_J") ImprimeRomaneioLayoutJ(*RDprint1, false, arquivo, lote);
    else if (layout == u"LAYOUT_G") ImprimeRomaneioLayoutGEmail(*RDprint1, false, arquivo, lote);
    else ImprimeRomaneioPesagemEmail(*RDprint1, false, arquivo, lote, empresa);
  }
}

// --- statement A

void TF_OrdemCompraDetalheRelAdiantamento::descreveRelatorioA() {
  // Runs once, in the constructor, while the queries are still closed. Values may therefore be
  // read only inside the callbacks, which run when the report is generated.
  Report& r = *ppRelatorioA;
  pagina(r, QStringLiteral("ppRelatorioA"), Q_RelatorioA, QPageLayout::Portrait);
  Query* d = Q_RelatorioA;

  Band* h = r.AddBand(BandKind::PageHeader, QStringLiteral("ppHeaderBandA"), 150);
  // Lets the header grow past 150 when the bank accounts print inside it.
  h->Stretch = true;
  Pincel c = pincel(h);
  Image* logo = c.poe<Image>(QStringLiteral("ppImageA"), 0, 0, 120, 56);
  Label* titulo = c.rotulo(QStringLiteral("ppLabelTituloA"), u("Relatório de Acerto"), 130, 0, 400);
  titulo->Font.setPointSizeF(12);
  titulo->Height = 18;
  // Name suffix, caption and column of a header line. Seven lines, 14 apart from 22, end at 120,
  // and the accounts table starts at 124.
  const char* const cabecalho[][3] = {{"OrdemCompra", "Ordem de Compra:", "ID_ORDEM_COMPRA_GADO"},
                                      {"Assessor", "Assessor:", "ASSESSOR"},
                                      {"Pecuarista", "Pecuarista:", "PECUARISTA"},
                                      {"Propriedade", "Propriedade:", "PROPRIEDADE_RURAL"},
                                      {"Cidade", "Cidade:", "CIDADE"},
                                      {"Uf", "Estado:", "NOMEUF"},
                                      {"Lotes", "Lote(s):", "NUMERO_LOTE"}};
  double y = 22;
  for (const auto& linha : cabecalho) {
    c.rotulo(QStringLiteral("ppLabel") + u(linha[0]), u(linha[1]), 130, y, 90);
    c.dado(QStringLiteral("ppDBText") + u(linha[0]), d, u(linha[2]), 220, y, 300);
    y += 14;
  }
  c.rotulo(QStringLiteral("ppLabelDataInicio"), u("Data Início:"), 530, 22, 70);
  auto* dataInicio = c.poe<CalcText>(QStringLiteral("ppDataInicio"), 600, 22, 150, 14);
  dataInicio->Font = c.normal;
  // Splits the text by position: ten characters of date, one separator, eight of time. "05/03/2024
  // 07:30:00" prints with two blanks in the middle; a text with the date alone leaves the time
  // empty.
  dataInicio->OnGetText = [d] {
    const QString t = texto(*d, "DATA_INICIO");
    return t.left(10) + QStringLiteral("  ") + t.mid(11, 8);
  };
  Label* rotuloMoeda = c.rotulo(QStringLiteral("ppLabelMoeda"), QStringLiteral("Moneda:"), 530, 36, 70);
  DataText* moeda = c.dado(QStringLiteral("ppDBTextMoeda"), d, QStringLiteral("DESCRICAO_MOEDA"), 600, 36, 150);
  SubReport* contasCabecalho = contas(h, QStringLiteral("ppSubReportContasCabecalho"), y + 4, Q_ContasBancariasEntidade);
  // Decides at print time, so ticking the accounts box or changing the country setting takes
  // effect without describing the report again.
  h->BeforePrint = [this, rotuloMoeda, moeda, contasCabecalho](Band&, bool&) {
    // The currency line is hidden only for country code 55; a setting that is no number reads as 0
    // and shows it.
    const bool estrangeira = LeValorConfig(QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt() != 55;
    rotuloMoeda->Visible = moeda->Visible = estrangeira;
    contasCabecalho->Visible = ckbImprimirContasBancarias->Checked();
  };

  Band* titulos = r.AddBand(BandKind::ColumnHeader, QStringLiteral("ppColumnHeaderA"), 18);
  Band* detalhe = r.AddBand(BandKind::Detail, QStringLiteral("ppDetailBandA"), 15);
  // The widths add up to 720 of the 746 available. Total has no format of its own because
  // PreparaDadosAcerto gives that column the format of the currency.
  framework::colunas(titulos, 2, detalhe, d, QStringLiteral("ppItemA"),
                     {{"Espécie", "ESPECIE PESAGEM", 70, "", false},
                      {"Classificação", "CLASSIFICACAO", 70, "", false},
                      {"Tipificação", "TIPIFICACAO_NORMAL", 70, "", false},
                      {"Faixa", "DESDE_ATE", 70, "", false},
                      {"Qualidade", "DESCRICAO", 60, "", false},
                      {"Idade", "ID_IDADE", 50, "", false},
                      {"Desc.", "DESCONTO EFETUADO", 35, "#,##0.00", true},
                      {"Qtde", "QUANTIDADE", 35, "#,##0", true},
                      {"Peso", "PESO", 60, "#,##0.00", true},
                      {"Peso Líq.", "PESO_LIQUIDO", 60, "#,##0.00", true},
                      {"Vlr. Unit.", "VALOR_UNITARIO", 60, "#,##0.00##", true},
                      {"Total", "TOTAL", 80, "", true}});
  // "5" is the position of Idade counted from 0. Adding or moving a column before it means
  // changing this number, or another column would be hidden.
  for (Band* b : {titulos, detalhe})
    b->BeforePrint = [b](Band&, bool&) { mostraIdade(*b, QStringLiteral("ppItemA"), QStringLiteral("5")); };

  Band* resumo = r.AddBand(BandKind::Summary, QStringLiteral("ppSummaryBandA"), 300);
  // The sub-reports and the wrapped due dates can need more than the 300 set here.
  resumo->Stretch = true;
  Pincel s = pincel(resumo);
  s.poe<Shape>(QStringLiteral("ppLinhaResumoA"), 0, 0, resumo->Width(), 1, Shape::HorizontalLine);
  // Left column: the gross value and what is deducted; right column: what is added.
  LinhasResumo linhas;
  // Eight lines from 6 put ly at 126; the net value, the due dates and the sub-reports are placed
  // from it.
  const double ly = blocoResumo(s, QStringLiteral("ppResumo"), d,
                                {{"TotalGeral", "Total Geral", "TOTAL_GERAL"},
                                 {"Despesas", "Despesas", "DESPESAS"},
                                 {"Adiantamento", "Adiantamento", "VALOR_ADIANTAMENTO"},
                                 {"Funrural", "Funrural", "VALOR_FUNRURAL"},
                                 {"Fundepec", "Fundepec", "VALOR_FUNDEPEC"},
                                 {"Fundeinfra", "Fundeinfra", "VALOR_FUNDEINFRA"},
                                 {"Irrf", "IRRF", "VALOR_IRRF"},
                                 {"Csll", "CSLL", "VALOR_CSLL"}},
                                0, 6, linhas);
  // Starts at 330, clear of the left column, which is 260 wide. Its six lines end at 96, above the
  // end of the left block, so the returned position is not needed.
  blocoResumo(s, QStringLiteral("ppResumo"), d,
              {{"BonusFidelidade", "Bônus Fidelidade", "BONUS_FIDELIDADE"},
               {"BonusUe", "Bônus U.E.", "BONUS_UE"},
               {"BonusQualidade", "Bônus Qualidade", "BONUS_QUALIDADE"},
               {"Comissao", "Valor Comissão", "VALOR_COMISSAO"},
               {"Frete", "Valor Frete", "VALOR_FRETE"},
               {"Gta", "Valor GTA", "VALOR_GTA"}},
              330, 6, linhas);
  // The gross total in the order's currency, as the lines and the net value show it.
  linhas[QStringLiteral("TotalGeral")].second->OnGetText = [d] {
    // DisplayText applies the currency format; the money text set by blocoResumo would show two
    // decimals and no currency.
    return d->FieldByName(QStringLiteral("TOTAL_GERAL")).DisplayText();
  };
  // Fundesa, when the lots have it, prints in Fundepec's place.
  linhas[QStringLiteral("Fundepec")].second->OnGetText = [d] {
    // The choice is made for the row being printed, with the same test that picks the caption in
    // the summary handler, so name and amount agree.
    return dinheiro(numero(*d, temFundesa(*d) ? "VALOR_FUNDESA" : "VALOR_FUNDEPEC"));
  };
  Label* rotuloLiquido = nullptr;
  CalcText* liquido = linhaResumo(s, QStringLiteral("ppResumoValorLiquido"), rotuloLiquido, u("Valor Líquido"), 0, ly + 4,
                                  [d] { return d->FieldByName(QStringLiteral("VALOR_TOTAL_GERAL")).DisplayText(); });
  liquido->Font = s.negrito;
  auto* vencimentos = s.poe<CalcText>(QStringLiteral("ppVencimentos"), 0, ly + 22, resumo->Width(), 14);
  vencimentos->Font = s.normal;
  // An order with many instalments can have more dates than fit on one line.
  vencimentos->WordWrap = true;
  vencimentos->OnGetText = [this] {
    // The query may be closed or empty, and then the caption prints without dates.
    const QString v = Q_AcertoFormaPagamento->Active() && !Q_AcertoFormaPagamento->IsEmpty()
                          ? Q_AcertoFormaPagamento->FieldAt(0).AsString()
                          : QString();
    return QStringLiteral("Vencimento(s): ") + v;
  };
  // The tops 166, 168 and 170 put the fetus weighings before the accounts. Of the two account
  // tables at most one is made visible by the handler below.
  SubReport* fetos = pesagensFeto(resumo, QStringLiteral("ppSubReportFetosA"), ly + 40, Q_PesagemFeto);
  SubReport* contasOrdem = contas(resumo, QStringLiteral("ppSubReportContasOrdem"), ly + 42, Q_AcertoContasBancarias);
  SubReport* contasTodas = contas(resumo, QStringLiteral("ppSubReportContasTodas"), ly + 44, Q_AllContasBancarias2);
  // The map is captured by value because the local one is gone when the report prints. The
  // elements it points to belong to the report.
  resumo->BeforePrint = [this, d, linhas, fetos, contasOrdem, contasTodas](Band&, bool&) {
    // at is needed on the captured, constant map; a misspelt name throws here and does not quietly
    // add an empty entry.
    auto linha = [&linhas](const char* nome) { return linhas.at(QString::fromLatin1(nome)); };
    // Opened before the visibility is decided, and again in each run, since the lot may differ
    // from the last one.
    reabre(Q_PesagemFeto, {{"ID_LOTE_ABATE", numero(*d, "ID_LOTE_ABATE")}});
    fetos->Visible = !Q_PesagemFeto->IsEmpty();
    linha("Despesas").first->Caption =
        numero(*Q_Parametros, "DIGITA_FUNRURAL_ORDEM_COMPRA") == 1 ? QStringLiteral("Descontos") : QStringLiteral("Despesas");
    // Captions come from the parameters, so they are set while printing and replace the ones given
    // at creation.
    linha("Funrural").first->Caption = texto(*Q_Parametros, "DESCRICAO_FUNRURAL");
    linha("Fundepec").first->Caption =
        temFundesa(*d) ? QStringLiteral("Fundesa") : texto(*Q_Parametros, "DESCRICAO_CAMPO_FUNDEPEC");
    linha("Fundeinfra").first->Caption = texto(*Q_Parametros, "DESCRICAO_CAMPO_FUNDEINFRA");
    const bool inss = numero(*Q_Parametros, "IMPRIME_INSS") == 1;
    // Caption and value are switched together; hiding leaves a gap, as the lines below keep their
    // places.
    linha("Funrural").first->Visible = linha("Funrural").second->Visible = inss;
    const bool bonus = numero(*Q_Parametro_Compra, "PROGRAMA_BONUS") == 1;
    for (const char* n : {"BonusFidelidade", "BonusUe", "BonusQualidade"})
      linha(n).first->Visible = linha(n).second->Visible = bonus;
    // Without the bonus programme the gross caption goes too; its value stays.
    linha("TotalGeral").first->Visible = bonus;
    // One setting covers commission, freight and GTA; they cannot be shown one by one.
    const bool extras = numero(*Q_Parametros, "IMPR_FRETE_COMISS_DESPESA_GTA") == 1;
    for (const char* n : {"Comissao", "Frete", "Gta"}) linha(n).first->Visible = linha(n).second->Visible = extras;
    // The order's payee accounts, or all the rancher's when it has none, unless the header has them.
    contasOrdem->Visible = contasTodas->Visible = false;
    // Both tables were hidden just before, so the result of an earlier print does not linger. They
    // come back only when the header does not show accounts and the parameter asks for them.
    if (!ckbImprimirContasBancarias->Checked() && numero(*Q_Parametro_Compra, "CONTA_BANCARIA_FAVORECIDO") == 1) {
      reabre(Q_AcertoContasBancarias, {{"ID_ORDEM_COMPRA_GADO", vORDEM_COMPRA}});
      if (!Q_AcertoContasBancarias->IsEmpty()) {
        contasOrdem->Visible = true;
      } else {
        // Opened only when the order has no payee account of its own.
        reabre(Q_AllContasBancarias2, {{"ID_ORDEM_COMPRA_GADO", vORDEM_COMPRA}});
        contasTodas->Visible = !Q_AllContasBancarias2->IsEmpty();
      }
    }
  };
  rodape(r);
  // Runs before the bands: the header's accounts must be open by then, and they need the rancher
  // of the current row, hence the test for an empty query.
  r.BeforePrint = [this, logo, d](Report&) {
    framework::carregaLogotipo(logo);
    if (ckbImprimirContasBancarias->Checked() && !d->IsEmpty())
      reabre(Q_ContasBancariasEntidade, {{"ID_PECUARISTA", numero(*d, "ID_PECUARISTA")}});
  };
}

// --- statements B and C, and the contract statement

void TF_OrdemCompraDetalheRelAdiantamento::descreveRelatorioB(bool contrato) {
  // Describes one of two reports with the same frame. The contract version differs in query, name
  // prefix, orientation and columns; header, footer and summary are shared, so a change to them
  // reaches both.
  Report& r = contrato ? *ppRelatorioContrato : *ppRelatorioB;
  Query* d = contrato ? Q_RelatorioContrato : Q_RelatorioB;
  // The prefix keeps the element names of the two reports apart.
  const QString p = contrato ? QStringLiteral("ppContrato") : QStringLiteral("ppB");
  pagina(r, contrato ? QStringLiteral("ppRelatorioContrato") : QStringLiteral("ppRelatorioB"), d,
         contrato ? QPageLayout::Landscape : QPageLayout::Portrait);

  Band* h = r.AddBand(BandKind::PageHeader, p + QStringLiteral("HeaderBand"), 62);
  Pincel c = pincel(h);
  Image* logo = c.poe<Image>(p + QStringLiteral("Image"), 0, 0, 120, 56);
  Label* titulo = c.rotulo(p + QStringLiteral("Titulo"), u("Relatório de Acerto"), 130, 0, 400);
  titulo->Font.setPointSizeF(12);
  titulo->Height = 18;
  c.dado(p + QStringLiteral("Empresa"), d, QStringLiteral("NOME_FANTASIA_EMPRESA"), 130, 22, 400);
  auto* hora = c.poe<CalcText>(p + QStringLiteral("DataHora"), 130, 36, 300, 14);
  hora->Font = c.normal;
  // A null slaughter date prints the captions with the date left blank.
  hora->OnGetText = [d] {
    const auto& abate = d->FieldByName(QStringLiteral("DATA_ABATE"));
    return QStringLiteral("Data Abate: ") +
           (abate.IsNull() ? QString() : abate.AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy"))) +
           QStringLiteral("  Hora: ") + texto(*d, "HORA");
  };

  // A new header and footer come when GRUPO changes, so rows of one group have to follow each
  // other in the query.
  Group* g = r.AddGroup(p + QStringLiteral("Grupo"), QStringLiteral("GRUPO"), 70, 150);
  g->Footer->Stretch = true;
  Pincel gh = pincel(g->Header);
  // Four lines, 14 apart from 2, end at 58, exactly where the column titles are placed below. A
  // fifth line would run into them.
  const char* const cabecalho[][3] = {{"Lote", "Lote:", "LOTE"},
                                      {"Pecuarista", "Pecuarista:", "PECUARISTA"},
                                      {"Propriedade", "Propriedade:", "PROPRIEDADE"},
                                      {"Assessor", "Assessor:", "ASSESSOR"}};
  double y = 2;
  for (const auto& linha : cabecalho) {
    gh.rotulo(p + u(linha[0]) + QStringLiteral("Rotulo"), u(linha[1]), 0, y, 80);
    gh.dado(p + u(linha[0]), d, u(linha[2]), 80, y, 300);
    y += 14;
  }
  gh.rotulo(p + QStringLiteral("CidadeRotulo"), QStringLiteral("Cidade:"), 400, 2, 50);
  gh.dado(p + QStringLiteral("Cidade"), d, QStringLiteral("CIDADE"), 450, 2, 150);
  gh.dado(p + QStringLiteral("Uf"), d, QStringLiteral("UF"), 600, 2, 30);
  Band* detalhe = r.AddBand(BandKind::Detail, p + QStringLiteral("Detalhe"), 15);
  if (contrato) {
    // These fifteen columns add up to 900, more than the 746 of a portrait page, which is why the
    // contract statement is set in landscape.
    framework::colunas(g->Header, 58, detalhe, d, p + QStringLiteral("Item"),
                       {{"Espécie", "ESPECIE", 70, "", false},
                        {"Faixa", "FAIXA_PESAGEM", 70, "", false},
                        {"Classificação", "CLASSIFICACAO_LINHA", 70, "", false},
                        {"Habilitação", "HABILITACAO", 55, "", false},
                        {"Tipificação", "TIPIFICACAO", 70, "", false},
                        {"Idade", "ID_IDADE", 45, "", false},
                        {"Qtde", "QUANTIDADE", 35, "#,##0", true},
                        {"Peso Líq.", "PESO_LIQUIDO", 60, "#,##0.00", true},
                        {"Arrobas", "ARROBA", 55, "#,##0.00", true},
                        {"Vlr. Base", "VALOR_BASE", 60, "#,##0.00", true},
                        {"Bônus/Desc.", "VALOR_BONUS_DESCONTO", 60, "#,##0.00", true},
                        {"Habilit.", "ACRESCIMO_HABILITACAO", 55, "#,##0.00", true},
                        {"Negociado", "VALOR_NEGOCIADO", 60, "#,##0.00", true},
                        {"Vlr. Acerto", "VALOR_ACERTO", 60, "#,##0.00", true},
                        {"Vlr. Total", "VALOR_TOTAL", 75, "#,##0.00", true}});
  } else {
    // The widths add up to 744 of 746, so widening one column means narrowing another.
    framework::colunas(g->Header, 58, detalhe, d, p + QStringLiteral("Item"),
                       // Each title fits its column in bold (the portrait page is 746 wide).
                       {{"Espécie", "ESPECIE", 55, "", false},
                        {"Classificação", "CLASSIFICACAO", 82, "", false},
                        {"Tipificação", "TIPIFICACAO", 68, "", false},
                        {"Qualidade", "QUALIDADE", 66, "", false},
                        {"Idade", "ID_IDADE", 45, "", false},
                        {"% Desc.", "PERCENTUAL_DESCONTO", 52, "#,##0.00", true},
                        {"% Dest.", "PERC_DESCONTO_DESTINO", 52, "#,##0.00", true},
                        {"Qtde", "QUANTIDADE", 35, "#,##0", true},
                        {"Peso Líq.", "PESO_LIQUIDO", 58, "#,##0.00", true},
                        {"Arrobas", "ARROBA", 50, "#,##0.00", true},
                        {"@ Média", "ARROBA_MEDIA", 56, "#,##0.00", true},
                        {"Vlr. Unit.", "VALOR_UNITARIO", 55, "#,##0.00", true},
                        {"Vlr. Total", "VALOR_TOTAL", 70, "#,##0.00", true}});
  }
  // Position of Idade counted from 0: sixth in the contract's columns, fifth in the others. It
  // must follow any change in the two lists above.
  const QString coluna = QString::number(contrato ? 5 : 4);
  // The titles sit in the group header, so that band and the detail band both need the switch.
  for (Band* b : {g->Header, detalhe})
    b->BeforePrint = [b, p, coluna](Band&, bool&) { mostraIdade(*b, p + QStringLiteral("Item"), coluna); };

  Pincel f = pincel(g->Footer);
  f.poe<Shape>(p + QStringLiteral("LinhaTotal"), 0, 0, g->Footer->Width(), 1, Shape::HorizontalLine);
  LinhasResumo linhas;
  // Six lines from 4 put fy at 94; the invoice lines follow at 98, 112 and 126 and the finish
  // table at 142.
  const double fy = blocoResumo(f, p, d,
                                {{"Bruto", "Valor Bruto", "VALOR_TOTAL_BRUTO"},
                                 {"Funrural", "Funrural", "FUNRURAL"},
                                 {"Fundepec", "Fundepec", "VALOR_FUNDEPEC"},
                                 {"Fundeinfra", "Fundeinfra", "VALOR_FUNDEINFRA"},
                                 {"Adiantamento", "Adiantamento", "ADIANTAMENTO"},
                                 {"Liquido", "Valor Líquido", "VALOR_LIQUIDO"}},
                                0, 4, linhas);
  linhas[QStringLiteral("Liquido")].second->Font = f.negrito;
  Label* rotuloMedia = nullptr;
  // Four decimals here, where the money lines have two, because this is an average price per unit.
  linhaResumo(f, p + QStringLiteral("MediaUnitario"), rotuloMedia, u("Média Valor Unitário"), 330, 4,
              [d] { return korva::db::Field::formatFloat(QStringLiteral("#,##0.0000"), numero(*d, "MEDIA_VALOR_UNITARIO")); });
  Label* rotuloArroba = nullptr;
  linhaResumo(f, p + QStringLiteral("MediaArroba"), rotuloArroba, u("Arrobas por Cabeça"), 330, 19,
              [d] { return dinheiro(numero(*d, "TOTAL_ARROBA")); });
  // The producer invoices of a "C" statement against its gross value.
  auto* notas = f.poe<CalcText>(p + QStringLiteral("NotasRecebidas"), 0, fy + 4, g->Footer->Width(), 14);
  auto* valorNotas = f.poe<CalcText>(p + QStringLiteral("ValorNotasRecebidas"), 0, fy + 18, g->Footer->Width(), 14);
  auto* diferenca = f.poe<CalcText>(p + QStringLiteral("ComplementoDevolucao"), 0, fy + 32, g->Footer->Width(), 14);
  for (CalcText* t : {notas, valorNotas, diferenca}) t->Font = f.normal;
  SubReport* qualidade = tabela(g->Footer, p + QStringLiteral("ResumoQualidade"), fy + 48, Q_ResumoQualidade,
                                u("Resumo por Acabamento de Carcaça"),
                                {{"Acabamento", "QUALIDADE", 150, "", false},
                                 {"Cabeças", "QUANTIDADE", 70, "#,##0", true},
                                 {"Peso Líquido", "PESO_LIQUIDO", 90, "#,##0.00", true},
                                 {"%", "PERCENTUAL", 50, "0", true},
                                 {"Média Kg", "MEDIA_KG", 80, "#,##0.00", true},
                                 {"Média @", "MEDIA_ARROBA", 80, "#,##0.00", true}});
  SubReport* fetos = pesagensFeto(g->Footer, p + QStringLiteral("Fetos"), fy + 50, Q_PesagemFeto);
  // Three texts worked out once by the footer handler and read by three callbacks. Shared
  // ownership keeps them alive after this function returns, as long as a callback refers to them.
  auto bloco = std::make_shared<std::array<QString, 3>>();
  notas->OnGetText = [bloco] { return (*bloco)[0]; };
  valorNotas->OnGetText = [bloco] { return (*bloco)[1]; };
  diferenca->OnGetText = [bloco] { return (*bloco)[2]; };
  // Runs for the footer of each group and reopens the detail queries with that group's keys. The
  // texts in bloco are filled here, before the three lines ask for them.
  g->Footer->BeforePrint = [this, d, linhas, notas, valorNotas, diferenca, bloco, qualidade, fetos](Band&, bool&) {
    // The group's carcass finishes and the fetus weighings of its lot.
    reabre(Q_ResumoQualidade, {{"ID_ORDEM_COMPRA_GADO", vORDEM_COMPRA},
                               {"FILTRA_LOTE_ABATE", filtraLotes()},
                               {"GRAXARIA", vIMPRIME_GRAXARIA},
                               {"GRUPO", numero(*d, "GRUPO")}});
    // An empty table is hidden outright, besides printing no rows.
    qualidade->Visible = !Q_ResumoQualidade->IsEmpty();
    reabre(Q_PesagemFeto, {{"ID_LOTE_ABATE", numero(*d, "ID_LOTE_ABATE")}});
    fetos->Visible = !Q_PesagemFeto->IsEmpty();
    linhas.at(QStringLiteral("Funrural")).first->Caption = texto(*Q_Parametros, "DESCRICAO_FUNRURAL");
    linhas.at(QStringLiteral("Fundepec")).first->Caption =
        temFundesa(*d) ? QStringLiteral("Fundesa") : texto(*Q_Parametros, "DESCRICAO_CAMPO_FUNDEPEC");
    linhas.at(QStringLiteral("Fundeinfra")).first->Caption = texto(*Q_Parametros, "DESCRICAO_CAMPO_FUNDEINFRA");
    // Only the parameter is asked, not the contract flag, so a contract statement shows the
    // invoice lines too when the layout is C.
    const bool c = LayoutAcerto() == u"C";
    notas->Visible = valorNotas->Visible = diferenca->Visible = c;
    // The other layouts stop here and skip the invoice query; their three lines are hidden
    // already.
    if (!c) return;
    Query q(QStringLiteral("Data_Base"));
    // NVL turns the sum into 0 when the order has no invoices, so the difference below is then the
    // whole gross value.
    q.SQL().SetText(QStringLiteral(
        "SELECT /*PRG# 3362*/ KORVA_PEC.PKG_NOTA_FISCAL_PRODUTOR.CONCATENA_NOTA_PRODUTOR(:ID_ORDEM_COMPRA_GADO) NOTAS,\n"
        "       (SELECT NVL(SUM(N.VALOR_TOTAL), 0) FROM KORVA_PEC.NOTA_FISCAL_PRODUTOR N\n"
        "         WHERE N.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO) VALOR\n"
        "  FROM DUAL"));
    q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(vORDEM_COMPRA);
    q.Open();
    const double valor = q.FieldByName(QStringLiteral("VALOR")).AsFloat();
    // Gross 1000.00 against invoices of 900.00 prints 100,00 (Complemento); against 1050.00 it
    // prints 50,00 (Devolução). Equal amounts count as a complement of zero. The comparison is
    // made at kCasasValor places, and the smaller amount is taken from the larger, so no minus
    // sign prints.
    const double bruto = numero(*d, "VALOR_TOTAL_BRUTO");
    (*bloco)[0] = QStringLiteral("Notas Recebidas: ") + q.FieldByName(QStringLiteral("NOTAS")).AsString();
    (*bloco)[1] = QStringLiteral("Valor Notas Recebidas: ") + formatoBanco(valor);
    (*bloco)[2] = u("Complemento / Devolução: ") +
                  (ComparaValor(kCasasValor, bruto, valor) >= 0 ? formatoBanco(bruto - valor) + QStringLiteral(" (Complemento)")
                                  : formatoBanco(valor - bruto) + u(" (Devolução)"));
  };
  // The chosen lots' animals by age, once after the groups.
  Band* resumo = r.AddBand(BandKind::Summary, p + QStringLiteral("SummaryBand"), 4);
  SubReport* idade = tabela(resumo, p + QStringLiteral("ResumoIdade"), 0, Q_ResumoIdade, u("Resumo por Idade do Animal"),
                            {{"Idade", "IDADE", 150, "", false},
                             {"Cabeças", "QUANTIDADE", 70, "#,##0", true},
                             {"Peso", "PESO", 90, "#,##0.00", true},
                             {"Média Kg", "MEDIA_KG", 80, "#,##0.00", true},
                             {"Média @", "MEDIA_ARROBA", 80, "#,##0.00", true}});
  // The age table covers the chosen lots together, so it is opened once here and takes no group
  // key; for layout C the filter is 0.
  resumo->BeforePrint = [this, idade](Band&, bool&) {
    reabre(Q_ResumoIdade, {{"ID_ORDEM_COMPRA_GADO", vORDEM_COMPRA}, {"FILTRA_LOTE_ABATE", filtraLotes()}});
    idade->Visible = !Q_ResumoIdade->IsEmpty();
  };
  rodape(r);
  // Loads the logo anew for each run; the other queries of this report are opened by the band
  // handlers.
  r.BeforePrint = [logo](Report&) { framework::carregaLogotipo(logo); };
}
