/*
 * Builds the toolbar of a report window and runs the exports of its data. The constructor ties the
 * preview and print buttons to virtual handlers; FormCreate then wraps them in guardedClick, so a
 * click first ends a pending edit and is dropped while another click still runs. Both spreadsheet
 * exports walk the dataset from its first record to the end, with titles in row 0 and records from
 * row 1, and leave the cursor there. The preview and the export dialog are created for one call
 * and freed when it ends, by a failure too.
 */
#include "module/framework/C_Print_Form5.h"

#include <QApplication>
#include <QFile>

#include "module/framework/U_Preview.h"
#include "module/framework/U_RelatorioExportar.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/report/Xlsx.h"

QPointer<TF_Print_Form5> F_Print_Form5;

using namespace korva::ui;

TF_Print_Form5::TF_Print_Form5(QWidget* owner) : TF_Single_Form5(owner) {
  setObjectName(QStringLiteral("F_Print_Form5"));
  SetCaption(QStringLiteral("Relatorio"));
  B_Visualiza = framework::BotaoComDica(ToolBar1, QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"), QStringLiteral("Exibir o relatório em vídeo"));
  B_Imprime = framework::BotaoComDica(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"));
  B_Exportar = framework::BotaoComDica(ToolBar1, QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"), QStringLiteral("Exportar"));
  B_Envia = framework::BotaoComDica(ToolBar1, QStringLiteral("B_Envia"), QStringLiteral("&Envia"), QStringLiteral("Enviar E-mail"));
  // Hidden and without a click handler here; a descendant that needs one of these two shows it and
  // sets its OnClick.
  B_Exportar->setVisible(false);
  B_Envia->setVisible(false);
  // The exit button stays last.
  B_Sair->setParent(nullptr);
  for (QWidget* b : {static_cast<QWidget*>(B_Visualiza), static_cast<QWidget*>(B_Imprime),
                     static_cast<QWidget*>(B_Exportar), static_cast<QWidget*>(B_Envia)})
    ToolBar1->AddControl(b);
  B_Sair->setParent(ToolBar1);
  ToolBar1->AddControl(B_Sair);
  // Qt hides a widget whose parent changes, so without this the exit button would stay invisible
  // after its move.
  B_Sair->show();
  B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

  // The virtual method is looked up at the click, so a descendant's override runs although the
  // handler is set in the base constructor.
  B_Visualiza->OnClick = [this](QObject* s) { B_VisualizaClick(s); };
  B_Imprime->OnClick = [this](QObject* s) { B_ImprimeClick(s); };

  siLang1 = new Translator(this, QStringLiteral("siLang1"));
  border_.sizeable = false;
  border_.centred = true;
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  resize(420, 120);
}

TF_Print_Form5::~TF_Print_Form5() = default;

// A handler to be guarded must be in OnClick before this runs, because the value found here is
// what the guard calls. One assigned later replaces the wrapper and runs unguarded. A second run
// would save the wrappers themselves, and the guard would then drop their inner call.
void TF_Print_Form5::FormCreate(QObject* Sender) {
  TF_Single_Form5::FormCreate(Sender);
  // A report window shows "Envia" or "Exportar" after the toolbar was laid out: the visible
  // buttons are laid out again, in order, so none hides behind another or the window's edge.
  framework::ArrangeToolBar({B_Visualiza, B_Imprime, B_Exportar, B_Envia, B_Sair});
  // right() is the last pixel inside the button: at x 300 and 60 wide it gives 359, so the toolbar
  // needs 360.
  ToolBar1->setMinimumWidth(B_Sair->geometry().right() + 1);
  QApplication::processEvents();
  EventoVisualizaFilho = B_Visualiza->OnClick;
  EventoImprimeFilho = B_Imprime->OnClick;
  B_Visualiza->OnClick = [this](QObject* s) { guardedClick(EventoVisualizaFilho, s); };
  B_Imprime->OnClick = [this](QObject* s) { guardedClick(EventoImprimeFilho, s); };
  BotaoClicado = false;
}

void TF_Print_Form5::guardedClick(const NotifyEvent& handler, QObject* Sender) {
  // A pending edit is written by its exit rule first.
  SetActiveControl(nullptr);
  // A handler that lets events through, for instance in a modal dialog, can bring a second click
  // here. Both buttons share the flag, so printing cannot start during a preview either.
  if (BotaoClicado) return;
  BotaoClicado = true;
  // A destructor clears the flag so that a handler that throws does not leave both buttons dead.
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{BotaoClicado};
  if (handler) handler(Sender);
}

void TF_Print_Form5::B_VisualizaClick(QObject*) {}
void TF_Print_Form5::B_ImprimeClick(QObject*) {}

void TF_Print_Form5::B_ConfiguraClick(QObject*) {
  // Printer choice with page numbers; the chosen printer stays in PrintDialog1.
  korva::report::choosePrinter(PrintDialog1, 0);
}

void TF_Print_Form5::Preview(QObject*, korva::report::Report& Report) {
  F_Preview = new TF_Preview(this);
  struct Release {
    ~Release() {
      if (F_Preview) F_Preview->Free();
    }
  } release;
  F_Preview->Execute(Report);
}

// A missing file needs no question; any answer but Yes counts as a refusal.
bool TF_Print_Form5::confirmOverwrite(const QString& caminho) {
  if (!QFile::exists(caminho)) return true;
  return MessageDlg(QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"),
                    MsgType::Warning, mbYesNo) == mrYes;
}

// The field's type decides the kind of cell, so a text field holding digits stays text, whereas
// exportar_excel judges by the text itself. A standard exception on the way ends in one message,
// without the offer to open the file.
void TF_Print_Form5::exportar_excel2(korva::db::Dataset& Q_Registro, const QString& caminho) {
  using korva::db::FieldType;
  try {
    korva::report::XlsxWorkbook book(caminho);
    const int sheet = book.AddSheet(QStringLiteral("Relatório"));
    book.AddSheet();  // the workbook keeps a second, empty sheet
    const auto& fields = Q_Registro.Fields();
    for (size_t c = 0; c < fields.size(); ++c) book.WriteText(sheet, 0, int(c), fields[c]->DisplayLabel());
    // Linked controls would otherwise follow the cursor through the records. The guard turns them
    // on again as the try block is left, before either message shows.
    Q_Registro.DisableControls();
    struct Enable {
      korva::db::Dataset& ds;
      ~Enable() { ds.EnableControls(); }
    } enable{Q_Registro};
    Q_Registro.First();
    int row = 1;
    while (!Q_Registro.Eof()) {
      for (size_t c = 0; c < fields.size(); ++c) {
        korva::db::Field& f = *fields[c];
        // A null leaves its cell empty instead of showing 0; the column index still advances, so
        // later values stay under their titles.
        if (f.IsNull()) continue;
        switch (f.DataType()) {
          case FieldType::Float: book.WriteNumber(sheet, row, int(c), f.AsFloat()); break;
          case FieldType::Integer: book.WriteInteger(sheet, row, int(c), f.AsInteger()); break;
          case FieldType::DateTime: book.WriteDateTime(sheet, row, int(c), f.AsDateTime()); break;
          default: book.WriteText(sheet, row, int(c), f.DisplayText()); break;
        }
      }
      ++row;
      Q_Registro.Next();
    }
    // Closed inside the try, so that a failure to finish the file reaches the error message and
    // not the question below.
    book.Close();
  } catch (const std::exception&) {
    MessageDlg(QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice."),
               MsgType::Information, mbOK);
    return;
  }
  if (MessageBox(QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?"),
                 QStringLiteral(".:: Processo Concluído ::."), MsgType::Confirmation, mbYesNo) == mrYes)
    AbrePlanilha(caminho);
}

void TF_Print_Form5::AbrePlanilha(const QString& caminho) {
  if (korva::report::openWithDesktop(caminho)) return;
  MessageBox(QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique se algum destes softwares estão instalado!"),
             QStringLiteral(".:: Advertência ::."), MsgType::Warning, mbOK);
}

void TF_Print_Form5::exportar_pdf(korva::report::Report& ppRelatorio, const QString& caminho) {
  if (!confirmOverwrite(caminho)) return;
  // The report is generated before the file is touched, so a failure here leaves an existing file
  // as it was.
  const korva::report::Document doc = ppRelatorio.Generate();
  korva::report::printToPdf(doc, caminho);
  MessageDlg(QStringLiteral("Relatório exportado com sucesso"), MsgType::Information, mbOK);
}

void TF_Print_Form5::exportar_excel(korva::db::Dataset& Q_Registro, const QString& caminho, int NumeroTotalColunas) {
  if (!confirmOverwrite(caminho)) return;
  korva::report::XlsxWorkbook book(caminho);
  const int sheet = book.AddSheet();
  const auto& fields = Q_Registro.Fields();
  // 0 stands for all fields, and a larger count is cut to what exists: 12 asked of 8 fields gives
  // 8.
  const int columns = NumeroTotalColunas == 0 ? int(fields.size()) : std::min<int>(NumeroTotalColunas, int(fields.size()));
  std::vector<double> widths(columns, 8.43);  // the sheet's default column width
  for (int c = 0; c < columns; ++c) {
    const QString title = fields[c]->DisplayLabel();
    book.WriteText(sheet, 0, c, title);
    // Widths are compared in characters and only grow. A title of 10 exceeds 8.43 and sets 13; a
    // later text of 13 changes nothing, one of 14 sets 19.
    if (widths[c] < title.size()) widths[c] = title.size() + 3;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct Restore {
    ~Restore() { QApplication::restoreOverrideCursor(); }
  } restore;
  Q_Registro.First();
  int row = 1;
  while (!Q_Registro.Eof()) {
    for (int c = 0; c < columns; ++c) {
      korva::db::Field& f = *fields[c];
      if (f.IsNull()) continue;
      const QString text = f.AsString();
      if (widths[c] < text.size()) widths[c] = text.size() + 5;
      double number = 0;
      // The number test comes first, then the date test on the first ten characters, so 05/03/2024
      // 14:30 passes as a date. The parsed number is only a test; the cell gets the field's own
      // value.
      if (korva::db::Field::textToFloat(text, &number)) book.WriteNumber(sheet, row, c, f.AsFloat());
      else if (QDate::fromString(text.left(10), QStringLiteral("dd/MM/yyyy")).isValid()) book.WriteDateTime(sheet, row, c, f.AsDateTime());
      else book.WriteText(sheet, row, c, text);
    }
    ++row;
    Q_Registro.Next();
  }
  for (int c = 0; c < columns; ++c) book.SetColumnWidth(sheet, c, widths[c]);
  book.Close();
  MessageDlg(QStringLiteral("Relatório exportado com sucesso"), MsgType::Information, mbOK);
}

// The dialog borrows both pointers, so the dataset and the report must live until ShowModal
// returns.
void TF_Print_Form5::exportar_relatorio(korva::db::Dataset* Q_Registro, korva::report::Report* ppRelatorio,
                                        int NumeroTotalColunas) {
  F_RelatorioExportar = new TF_RelatorioExportar(this);
  struct Release {
    ~Release() {
      if (F_RelatorioExportar) F_RelatorioExportar->Free();
    }
  } release;
  // Creation runs before the values below are set, so the dialog's creation code cannot rely on
  // them.
  F_RelatorioExportar->DoCreate();
  F_RelatorioExportar->Q_Registro = Q_Registro;
  F_RelatorioExportar->ppRelatorio = ppRelatorio;
  F_RelatorioExportar->NumeroTotalColunas = NumeroTotalColunas;
  F_RelatorioExportar->ShowModal();
}
