/*
 * Lists the rows of KORVA_FIS.inconsistencia_contabilizacao in a read-only grid and prints the
 * same rows as an A4 report. One query serves both: the grid reads it through DS_Inconsistencia,
 * the report takes it directly as its data set. The constructor sets up the toolbar, the SQL text,
 * the grid columns and the report bands. FormCreate then reads the company name and the server's
 * date into two strings, and RelatorioBeforePrint copies them into header labels that the layout
 * leaves empty.
 */
#include "module/core/U_ProcessarContabilizacaoInconsistencia.h"

#include <QResizeEvent>

#include "platform/report/Output.h"


QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

namespace {

QVariant scalar(const QString& databaseName, const QStringList& sql, const QVariant& param = {}) {
  korva::db::Query q(databaseName);
  q.SQL().Assign(sql);
  // The parameter's name is the "1" of ":1" in the text. The default param is an invalid QVariant,
  // so a statement without parameters binds nothing.
  if (param.isValid()) q.ParamByName(QStringLiteral("1")).SetValue(param);
  q.Open();
  return q.IsEmpty() ? QVariant() : q.FieldAt(0).AsVariant();
}

// The session company's name, upper-cased ("<Todas>" for no company).
QString companyName(const QString& databaseName) {
  const double company =
      scalar(databaseName, {QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual")}).toDouble();
  // A missing row, a Null and a zero all arrive here as 0 and mean no company. A code such as 12
  // goes on to the second statement; if no EMPRESA row has that code, the result is an empty text,
  // not "<Todas>".
  if (company <= 0) return QStringLiteral("<Todas>");
  return scalar(databaseName,
                {QStringLiteral("select RAZAO_SOCIAL from KORVA_FIS.EMPRESA where Codigo_Empresa = :1")}, company)
      .toString()
      .toUpper();
}

}  // namespace

// The query takes databaseName here, and FormCreate reads the name back from it, so the company
// and date lookups run on the same database as the list.
TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(const QString& databaseName,
                                                                                   QWidget* owner)
    : TF_Single_Form5(owner), Q_Inconsistencia(databaseName) {
  SetName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
  SetCaption(QStringLiteral("Inconsistências Contábeis"));
  setWindowFlag(Qt::WindowMinimizeButtonHint, true);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  resize(760, 420);

  B_Imprime = new korva::ui::SpeedButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"));
  B_Imprime->setToolTip(QStringLiteral("Imprimir o relatório"));
  ToolBar1->AddControl(B_Imprime);
  framework::ArrangeToolBar({B_Imprime, B_Sair});
  B_Imprime->OnClick = [this](QObject* s) { B_ImprimeClick(s); };

  Q_Inconsistencia.SetName(QStringLiteral("Q_Inconsistencia"));
  // The list carries the error text twice: descricao, cut to 250 characters, fills the grid's last
  // column, while descricao_erro, which comes with i.*, is what the report prints in full.
  // Dropping i.* would therefore break the report as well as the other grid columns.
  Q_Inconsistencia.SQL().Assign({QStringLiteral("select i.*,"),
                                 QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                                 QStringLiteral("  from KORVA_FIS.inconsistencia_contabilizacao i"),
                                 QStringLiteral("order by i.data,"), QStringLiteral("         i.especie")});
  DS_Inconsistencia.SetDataSet(&Q_Inconsistencia);
  GridInconsistencia = new korva::ui::GridView(this, QStringLiteral("GridInconsistencia"));
  GridInconsistencia->SetDataSource(&DS_Inconsistencia);
  GridInconsistencia->SetReadOnly(true);
  GridInconsistencia->AddColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 60);
  GridInconsistencia->AddColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 80);
  GridInconsistencia->AddColumn(QStringLiteral("CHAVE"), QStringLiteral("Chave"), 100);
  GridInconsistencia->AddColumn(QStringLiteral("ESPECIE"), QStringLiteral("Espécie"), 70);
  GridInconsistencia->AddColumn(QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 90);
  GridInconsistencia->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 340);
  // The grid takes what the toolbar panel leaves free: with a panel 40 high, a window of 420 gives
  // it 380. resizeEvent repeats this sum and has to stay in step with it.
  GridInconsistencia->setGeometry(0, Panel_ToolBar->height(), width(), height() - Panel_ToolBar->height());

  CreateRelatorio();
}

void TF_ProcessarContabilizacaoInconsistencia::resizeEvent(QResizeEvent* e) {
  TF_Single_Form5::resizeEvent(e);
  const int top = Panel_ToolBar->height();
  GridInconsistencia->setGeometry(0, top, e->size().width(), e->size().height() - top);
}

// Builds the layout once, from the constructor. Elements are given names because
// RelatorioBeforePrint later finds two of them that way.
void TF_ProcessarContabilizacaoInconsistencia::CreateRelatorio() {
  using namespace korva::report;
  Relatorio.Name = QStringLiteral("Relatorio");
  Relatorio.DocumentName = QStringLiteral("Relação Inconsistências Contabilização");
  Relatorio.PaperSize = QPageSize::A4;
  Relatorio.DataSet = &Q_Inconsistencia;
  Relatorio.BeforePrint = [this](Report& r) { RelatorioBeforePrint(r); };

  QFont bold;
  bold.setPointSize(9);
  bold.setBold(true);
  QFont normal;
  normal.setPointSize(8);
  // Returns the label so that a caller can change what the helper fixes, as the title does with
  // its height of 22 in place of 16. It captures by reference and is used only inside this method.
  auto label = [&](Band* band, const QString& name, const QString& caption, double left, double top, double width,
                   const QFont& font) {
    auto* l = band->Add<Label>(name);
    l->Caption = caption;
    l->Left = left;
    l->Top = top;
    l->Width = width;
    l->Height = 16;
    l->Font = font;
    return l;
  };
  // Column positions: Empresa, Espécie, Documento, Descrição, Data, Chave.
  const double colEmpresa = 0, colEspecie = 50, colDocumento = 110, colDescricao = 200, colData = 520, colChave = 600;

  // The captions start at 72 and are 16 high, so they end at 88; the rule at 90 then still fits
  // inside the band's 92. Each column but the last is 2 units narrower than the gap to the next:
  // Espécie starts at 50, is 58 wide, ends at 108, and Documento starts at 110.
  Band* header = Relatorio.AddBand(BandKind::PageHeader, QStringLiteral("Cabecalho"), 92);
  QFont title = bold;
  title.setPointSize(12);
  label(header, QStringLiteral("pplbTitulo"), QStringLiteral("Relação Inconsistências Contabilização"), 0, 0, 600, title)
      ->Height = 22;
  label(header, QStringLiteral("pplbEmpresaTitulo"), QStringLiteral("Empresa:"), 0, 30, 60, bold);
  // Left empty here, as is pplbPeriodo, because the texts are not known until FormCreate has run.
  label(header, QStringLiteral("pplbEmpresa"), QString(), 62, 30, 500, normal);
  label(header, QStringLiteral("pplbPeriodoTitulo"), QStringLiteral("Período:"), 0, 48, 60, bold);
  label(header, QStringLiteral("pplbPeriodo"), QString(), 62, 48, 300, normal);
  label(header, QStringLiteral("pplbColEmpresa"), QStringLiteral("Empresa"), colEmpresa, 72, 48, bold);
  label(header, QStringLiteral("pplbColEspecie"), QStringLiteral("Espécie"), colEspecie, 72, 58, bold);
  label(header, QStringLiteral("pplbColDocumento"), QStringLiteral("Documento"), colDocumento, 72, 88, bold);
  label(header, QStringLiteral("pplbColDescricao"), QStringLiteral("Descrição"), colDescricao, 72, 318, bold);
  label(header, QStringLiteral("pplbColData"), QStringLiteral("Data"), colData, 72, 78, bold);
  label(header, QStringLiteral("pplbColChave"), QStringLiteral("Chave"), colChave, 72, 100, bold);
  auto* line = header->Add<Shape>(QStringLiteral("ppLinhaCabecalho"), Shape::HorizontalLine);
  line->Top = 90;
  line->Width = header->Width();
  line->Height = 0;

  Band* detail = Relatorio.AddBand(BandKind::Detail, QStringLiteral("Detalhe"), 18);
  detail->Stretch = true;
  // Adds one field to the detail band, named after its column ("ppdbCHAVE"). Left and width must
  // repeat those of the matching caption in the header, or data and titles no longer line up. Top
  // 1 plus height 16 leaves one free unit in the band's 18.
  auto data = [&](const QString& field, double left, double width) {
    auto* t = detail->Add<DataText>(QStringLiteral("ppdb") + field);
    t->DataSet = &Q_Inconsistencia;
    t->DataField = field;
    t->Left = left;
    t->Top = 1;
    t->Width = width;
    t->Height = 16;
    t->Font = normal;
    return t;
  };
  data(QStringLiteral("CODIGO_EMPRESA"), colEmpresa, 48);
  data(QStringLiteral("ESPECIE"), colEspecie, 58);
  data(QStringLiteral("DATA"), colData, 78)->DisplayFormat = QStringLiteral("dd/mm/yyyy");
  data(QStringLiteral("CHAVE"), colChave, 100);
  data(QStringLiteral("DOCUMENTO"), colDocumento, 88);
  data(QStringLiteral("DESCRICAO_ERRO"), colDescricao, 318)->WordWrap = true;  // the whole text, growing

  Band* footer = Relatorio.AddBand(BandKind::PageFooter, QStringLiteral("Rodape"), 24);
  label(footer, QStringLiteral("pplbProduto"), QStringLiteral("Korva - Ordens de Compra de Matéria Prima"), 0, 4, 300,
        normal);
  // The three footer elements share one line without touching: the product text ends at 300, the
  // issue date runs from 360 to 510, and the page number from 600 to 700, right-aligned to the
  // edge of the Chave column.
  auto* emissao = footer->Add<SysData>(QStringLiteral("ppEmissao"), SysData::Date);
  emissao->Prefix = QStringLiteral("Emissão: ");
  emissao->Left = 360;
  emissao->Top = 4;
  emissao->Width = 150;
  emissao->Height = 16;
  emissao->Font = normal;
  auto* pagina = footer->Add<SysData>(QStringLiteral("ppPagina"), SysData::PageNumber);
  pagina->Prefix = QStringLiteral("Pag.: ");
  pagina->Left = 600;
  pagina->Top = 4;
  pagina->Width = 100;
  pagina->Height = 16;
  pagina->Font = normal;
  pagina->Align = Alignment::Right;
}

// The two names must stay as CreateRelatorio writes them, and both elements must remain Labels,
// since the cast checks neither.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(korva::report::Report& Sender) {
  static_cast<korva::report::Label*>(Sender.FindElement(QStringLiteral("pplbEmpresa")))->Caption = sEmpresaContabil;
  static_cast<korva::report::Label*>(Sender.FindElement(QStringLiteral("pplbPeriodo")))->Caption = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject* Sender) {
  TF_Single_Form5::FormCreate(Sender);
  const QString databaseName = Q_Inconsistencia.DatabaseName();
  sEmpresaContabil = companyName(databaseName);
  korva::db::Query q(databaseName);
  q.SQL().Add(QStringLiteral("select SYSDATE Data from DUAL"));
  q.Open();
  // The day comes from the database server, so a wrong clock on the workstation does not change
  // the printed period.
  const QDateTime now = q.FieldByName(QStringLiteral("Data")).AsDateTime();
  // In Qt's format MM is the month; mm would put the minutes there.
  const QString today = now.toString(QStringLiteral("dd/MM/yyyy"));
  // Both ends of the period are the same day, so the header reads that date, " a ", and the date
  // again.
  sPeriodoContabil = today + QStringLiteral(" a ") + today;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject* Sender) { TF_Single_Form5::FormShow(Sender); }

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*) {
  // The report is generated anew at each click, not kept from an earlier one.
  korva::report::printToPrinter(Relatorio.Generate(), true);
}
