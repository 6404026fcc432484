/*
 * Export dialog built on the consult form, whose search button becomes the save button. FormCreate
 * makes a private TF_Print_Form5, and B_LocalizaClick checks the path and hands the work to it.
 * The format decides which caller-set pointer is needed: ppRelatorio for PDF, Q_Registro for
 * Excel; the other may stay null.
 */
#include "module/framework/U_RelatorioExportar.h"

#include <QFileInfo>

#include "module/framework/C_Print_Form5.h"
#include "platform/db/Errors.h"
#include "platform/report/Report.h"

QPointer<TF_RelatorioExportar> F_RelatorioExportar;

using namespace korva::ui;

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* owner) : TF_Consult_Form5(owner) {
  setObjectName(QStringLiteral("F_RelatorioExportar"));
  SetCaption(QStringLiteral("Exportar"));
  resize(460, 130);
  Label1 = new Label(this, QStringLiteral("Label1"), QStringLiteral("Caminho"));
  Label1->setGeometry(8, 44, 120, 16);
  caminho = new Edit(this, QStringLiteral("caminho"));
  caminho->setGeometry(8, 60, 410, 22);
  b_arquivo = new SpeedButton(this, QStringLiteral("b_arquivo"), QStringLiteral("..."));
  b_arquivo->setGeometry(422, 60, 26, 22);
  Label2 = new Label(this, QStringLiteral("Label2"), QStringLiteral("Formato"));
  Label2->setGeometry(8, 86, 120, 16);
  cxComboFormaExportar = new ComboBox(this, QStringLiteral("cxComboFormaExportar"));
  cxComboFormaExportar->SetItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
  cxComboFormaExportar->setGeometry(8, 102, 140, 22);

  B_Localiza->setText(QStringLiteral("&Salvar"));
  B_Localiza->setToolTip(QStringLiteral("Salvar"));
  b_detalhe->setVisible(false);
  b_imprime->setVisible(false);
  b_arquivo->OnClick = [this](QObject* s) { b_arquivoClick(s); };
}

TF_RelatorioExportar::~TF_RelatorioExportar() {
  // The QPointer turns null once the print form is gone, so this acts only if it still exists when
  // the dialog is deleted.
  if (PrintForm) PrintForm->Free();
}

void TF_RelatorioExportar::FormCreate(QObject* Sender) {
  TF_Consult_Form5::FormCreate(Sender);
  PrintForm = new TF_Print_Form5(this);
  // Construction alone does not run the creation step, so it is called here, before the global
  // F_Print_Form5 is pointed at this instance.
  PrintForm->DoCreate();
  F_Print_Form5 = PrintForm;
}

void TF_RelatorioExportar::FormShow(QObject* Sender) {
  TF_Consult_Form5::FormShow(Sender);
  // Each showing starts with "Excel", whatever was chosen before.
  cxComboFormaExportar->SetItemIndex(0);
}

void TF_RelatorioExportar::FormDestroy(QObject* Sender) {
  if (PrintForm) PrintForm->Free();
  TF_Consult_Form5::FormDestroy(Sender);
}

void TF_RelatorioExportar::b_arquivoClick(QObject*) {
  QString name = caminho->Text();
  if (!prompts().SaveFileName(QStringLiteral("Salvar"), QStringLiteral("Planilha do Excel (*.xlsx);;Todos os arquivos (*)"), name))
    return;
  // Only a name without a suffix gets the ending: "vendas" becomes "vendas.xlsx", but "vendas.v2"
  // stays, since "v2" counts as a suffix.
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".xlsx");
  caminho->SetText(name);
}

void TF_RelatorioExportar::B_LocalizaClick(QObject* Sender) {
  TF_Consult_Form5::B_LocalizaClick(Sender);
  const QString path = caminho->Text();
  // Only the test trims; the path is exported as typed.
  if (path.trimmed().isEmpty()) {
    MessageDlg(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
               MsgType::Information, mbOK);
    SetActiveControl(caminho);
    return;
  }
  if (cxComboFormaExportar->Text() == QStringLiteral("PDF")) {
    if (!ppRelatorio) throw korva::Error(QStringLiteral("Nenhum relatório para exportar."));
    // The extension is added only when the path does not carry it already; a name chosen
    // for the spreadsheet (the file button gives it ".xlsx") loses that ending first.
    QString file = path;
    // The 5 is the length of ".xlsx". "Rel.XLSX" becomes "Rel" and then "Rel.pdf", while
    // "rel.pdf.xlsx" ends as "rel.pdf" without a second ending.
    if (file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) file.chop(5);
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
    PrintForm->exportar_pdf(*ppRelatorio, file);
  } else {
    if (!Q_Registro) throw korva::Error(QStringLiteral("Nenhuma consulta para exportar."));
    PrintForm->exportar_excel2(*Q_Registro, path);
  }
}
