// Spreadsheet and PDF export of the print-form base and the export dialog: typed cells and
// sheet names read back from the written file, the questions asked, opening the written
// file through the desktop, the overwrite refusal and the ".pdf" ending added only once.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "module/framework/C_Print_Form5.h"
#include "platform/db/Errors.h"
#include "module/framework/U_RelatorioExportar.h"
#include "platform/report/Report.h"
#include "tests/module/reports/ReportsTestSupport.h"

using namespace korva::ui;
using korva::db::FieldType;
using reports_test::MemTable;

namespace {

// The first record has a value in each column; the second has a Null PESO and an ABATE with a time
// of day, so the exports meet an empty cell and a fractional date serial.
MemTable typedTable() {
  return MemTable({{"PESO", FieldType::Float}, {"QTDE", FieldType::Integer}, {"ABATE", FieldType::DateTime},
                   {"NOME", FieldType::String, 30}},
                  {{1234.5, 42, QDateTime(QDate(2026, 3, 5), QTime(0, 0)), QStringLiteral("Boi Gordo")},
                   {QVariant(), 7, QDateTime(QDate(2026, 3, 6), QTime(14, 30)), QStringLiteral("Vaca")}});
}

// The XML element of a cell, e.g. <c r="A2" ...>...</c>.
QString cell(const QString& sheetXml, const QString& ref) {
  // The closing quote after the reference keeps A1 from matching A10, and the "/>" branch stops at
  // a self-closed cell instead of running on into the next one. With no match captured(0) is an
  // empty string, which the tests read as "no such cell".
  QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*?(/>|>.*?</c>)").arg(ref));
  return re.match(sheetXml).captured(0);
}

// The desk is declared first, so its test doubles are in place before the form is created. The
// destructor body frees the form while the desk and the folder still exist; the members go
// afterwards, in reverse order.
struct Exporter {
  reports_test::Desk desk;
  QPointer<TF_Print_Form5> form{Form::Create<TF_Print_Form5>()};
  QTemporaryDir dir;
  // The pointer is null if a test has already freed the form, so it is not released twice.
  ~Exporter() {
    if (form) form->Free();
  }
};

}  // namespace

TEST(ExportarExcel, CellsKeepTheirTypesUnderATitleRowOnTheRelatorioSheet) {
  Exporter e;
  MemTable t = typedTable();
  t.Open();
  // The title row is expected to take the display label rather than the field name, hence a label
  // that differs from PESO and has an accent.
  t.FieldByName("PESO").SetDisplayLabel(QStringLiteral("Peso Médio"));
  const QString file = e.dir.filePath("planilha.xlsx");
  // The answer is queued before the call because the question is asked inside exportar_excel2,
  // which does not return until it has been answered.
  e.desk.prompts.answer(mrYes);
  e.form->exportar_excel2(t, file);

  ASSERT_EQ(e.desk.prompts.asked().size(), 1);
  EXPECT_EQ(e.desk.prompts.last().text, QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?"));
  EXPECT_EQ(e.desk.prompts.last().title, QStringLiteral(".:: Processo Concluído ::."));
  ASSERT_EQ(e.desk.opened.size(), 1);
  EXPECT_EQ(e.desk.opened[0].toLocalFile(), file);

  // An .xlsx file is a zip archive of XML parts, so the checks read the workbook, sheet and shared
  // string parts straight from it.
  const QString book = korva::report::test::unzipEntry(file, "xl/workbook.xml");
  QRegularExpression sheetName("<sheet name=\"([^\"]*)\"");
  QStringList names;
  for (auto it = sheetName.globalMatch(book); it.hasNext();) names << it.next().captured(1);
  EXPECT_EQ(names, QStringList({QStringLiteral("Relatório"), QStringLiteral("Sheet2")}));

  const QString sheet = korva::report::test::unzipEntry(file, "xl/worksheets/sheet1.xml");
  const QString strings = korva::report::test::unzipEntry(file, "xl/sharedStrings.xml");
  // t="s" marks a shared string: the cell holds only an index, and the text itself is in
  // sharedStrings.xml. A1 to D1 are the titles and D2 is the NOME of the first record.
  for (const char* title : {"A1", "B1", "C1", "D1", "D2"}) EXPECT_TRUE(cell(sheet, title).contains("t=\"s\"")) << title;
  EXPECT_TRUE(strings.contains(QStringLiteral("Peso Médio")));
  EXPECT_TRUE(strings.contains("Boi Gordo"));
  EXPECT_TRUE(cell(sheet, "A2").contains("<v>1234.5</v>"));
  // A cell without a t attribute is numeric by default, so its absence shows that PESO was not
  // written as text.
  EXPECT_FALSE(cell(sheet, "A2").contains("t=\""));
  EXPECT_TRUE(cell(sheet, "B2").contains("<v>42</v>"));
  EXPECT_FALSE(cell(sheet, "B2").contains("t=\""));
  // 2026-03-05 is serial 46086 in the 1900 date system; the cell carries a date style.
  EXPECT_TRUE(cell(sheet, "C2").contains("<v>46086</v>")) << cell(sheet, "C2").toStdString();
  // A date is stored as a plain number; only the style index in the s attribute makes a
  // spreadsheet show it as a date.
  EXPECT_TRUE(cell(sheet, "C2").contains(" s=\""));
  // 14:30 is 14.5 / 24 = 0.6041… of a day, so 6 March at 14:30 is 46087.6041…. Matching the start
  // leaves the number of written decimals open.
  EXPECT_TRUE(cell(sheet, "C3").contains("<v>46087.6")) << cell(sheet, "C3").toStdString();
  // Titles take row 1, so A3 is the PESO of the second record, the Null one.
  EXPECT_TRUE(cell(sheet, "A3").isEmpty()) << "a Null stays an empty cell";
  const QString second = korva::report::test::unzipEntry(file, "xl/worksheets/sheet2.xml");
  EXPECT_FALSE(second.contains("<c ")) << "the second sheet stays empty";
}

TEST(ExportarExcel, OpeningFailureWarnsAndWriteFailureReportsTheError) {
  {
    // Each block has its own Exporter, so prompts and opened files from one scenario do not count
    // in the next.
    Exporter e;
    MemTable t = typedTable();
    t.Open();
    // The desktop refuses to open the file, so a warning must follow the question: two prompts in
    // all.
    e.desk.openResult = false;
    e.desk.prompts.answer(mrYes);
    const QString file = e.dir.filePath("p.xlsx");
    e.form->exportar_excel2(t, file);
    EXPECT_TRUE(QFile::exists(file)) << "the file is written even when it cannot be opened";
    ASSERT_EQ(e.desk.prompts.asked().size(), 2);
    EXPECT_EQ(e.desk.prompts.last().text,
              QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique se algum destes softwares estão instalado!"));
    EXPECT_EQ(e.desk.prompts.last().title, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(e.desk.prompts.last().type, MsgType::Warning);
  }
  {
    Exporter e;
    MemTable t = typedTable();
    t.Open();
    // The folder does not exist, so writing fails before there is anything to view. No answer is
    // queued, because the error message must be the only prompt.
    e.form->exportar_excel2(t, "/nonexistent-folder/p.xlsx");
    EXPECT_EQ(e.desk.prompts.texts(),
              QStringList{"Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice."});
    EXPECT_EQ(e.desk.prompts.last().type, MsgType::Information);
    EXPECT_TRUE(e.desk.opened.isEmpty());
  }
  {
    Exporter e;  // answering No opens nothing
    MemTable t = typedTable();
    t.Open();
    e.desk.prompts.answer(mrNo);
    e.form->exportar_excel2(t, e.dir.filePath("n.xlsx"));
    EXPECT_TRUE(e.desk.opened.isEmpty());
  }
}

namespace {

// One label in the title band gives a report that needs no data and whose text can be looked for
// in the finished PDF.
void oneLineReport(korva::report::Report& r, const QString& text) {
  auto* title = r.AddBand(korva::report::BandKind::Title, "Titulo", 20)->Add<korva::report::Label>("L");
  title->Width = 300;
  title->Height = 20;
  title->Caption = text;
}

}  // namespace

TEST(ExportarPdf, ExistingFileIsKeptWhenTheUserSaysNo) {
  Exporter e;
  korva::report::Report r;
  oneLineReport(r, "Acerto da Ordem");
  const QString file = e.dir.filePath("r.pdf");
  {
    // The inner block closes the file, so "old" is flushed to disk before the export finds it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  e.desk.prompts.answer(mrNo);
  e.form->exportar_pdf(r, file);
  EXPECT_EQ(e.desk.prompts.texts(), QStringList{"O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"});
  EXPECT_EQ(e.desk.prompts.last().type, MsgType::Warning);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("old"));
  // Closed before the second export, which has to replace this same file.
  f.close();

  // The second half starts with an empty prompt list, so it is checked without the refusal above.
  e.desk.prompts.clear();
  e.desk.prompts.answer(mrYes);
  e.form->exportar_pdf(r, file);
  EXPECT_EQ(e.desk.prompts.texts().last(), QStringLiteral("Relatório exportado com sucesso"));
  EXPECT_TRUE(korva::report::test::pdfText(file).contains("Acerto da Ordem"));
}

// One ShowModal() call runs all the queued steps in order, so a path or format left by one step is
// still set in the next. The table and the report are handed over as pointers and must outlive the
// form.
TEST(RelatorioExportar, AsksForAPathAndExportsEitherFormatStayingOpen) {
  reports_test::Desk desk;
  QTemporaryDir dir;
  MemTable t = typedTable();
  t.Open();
  korva::report::Report r;
  oneLineReport(r, "Listagem Exportada");

  QPointer<TF_RelatorioExportar> f = Form::Create<TF_RelatorioExportar>();
  f->Q_Registro = &t;
  f->ppRelatorio = &r;
  // The form is not shown yet, so isVisible() would be false for each button; isVisibleTo(f) tells
  // whether the button would appear once the form does.
  EXPECT_FALSE(f->b_detalhe->isVisibleTo(f));
  EXPECT_FALSE(f->b_imprime->isVisibleTo(f));
  EXPECT_EQ(f->B_Localiza->text(), QStringLiteral("&Salvar"));

  // One answer is enough, since only the "dados" export writes a spreadsheet and asks whether to
  // open it.
  desk.prompts.answer(mrNo);  // not opening the spreadsheet
  desk.runner.then([&](Form&) {
    EXPECT_EQ(f->cxComboFormaExportar->Text(), QStringLiteral("Excel"));
    f->B_Localiza->Click();  // no path yet
  });
  desk.runner.then([&](Form&) {
    // The chosen name has no ending; dados.xlsx must exist afterwards.
    desk.prompts.answerFile(dir.filePath("dados"));
    f->b_arquivo->Click();
    f->B_Localiza->Click();
  });
  desk.runner.then([&](Form&) {
    f->cxComboFormaExportar->SetItemIndex(1);
    // A path that already ends in ".pdf" is used as it is, while the "b" typed next must become
    // b.pdf.
    f->caminho->SetText(dir.filePath("a.pdf"));
    f->B_Localiza->Click();
    f->caminho->SetText(dir.filePath("b"));
    f->B_Localiza->Click();
    // A file chosen for the spreadsheet, then switched to PDF.
    desk.prompts.answerFile(dir.filePath("planilha"));
    // PDF is already selected here, yet the path box is expected to receive planilha.xlsx. The
    // export then has to replace that ending, giving planilha.pdf and not planilha.xlsx.pdf.
    f->b_arquivo->Click();
    f->B_Localiza->Click();
  });
  bool stillOpen = false;
  desk.runner.then([&](Form& fm) { stillOpen = !fm.ModalEnded(); });
  f->ShowModal();

  EXPECT_TRUE(stillOpen);
  const QStringList texts = desk.prompts.texts();
  ASSERT_GE(texts.size(), 1);
  EXPECT_EQ(texts[0], QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
  EXPECT_EQ(f->caminho->Text(), dir.filePath("planilha.xlsx"));
  EXPECT_TRUE(QFile::exists(dir.filePath("planilha.pdf")));
  EXPECT_FALSE(QFile::exists(dir.filePath("planilha.xlsx.pdf")));
  EXPECT_FALSE(QFile::exists(dir.filePath("planilha.xlsx"))) << "the spreadsheet name was only a name";
  EXPECT_TRUE(QFile::exists(dir.filePath("dados.xlsx")));
  EXPECT_TRUE(QFile::exists(dir.filePath("a.pdf")));
  EXPECT_FALSE(QFile::exists(dir.filePath("a.pdf.pdf")));
  EXPECT_TRUE(QFile::exists(dir.filePath("b.pdf")));
  EXPECT_TRUE(korva::report::test::pdfText(dir.filePath("b.pdf")).contains("Listagem Exportada"));
  // Three PDFs were written: a, b and planilha. The spreadsheet export asks its own question and
  // does not add to this count.
  EXPECT_EQ(texts.count(QStringLiteral("Relatório exportado com sucesso")), 3);
  f->Free();
}

TEST(PrintForm5, SecondClickWhileTheFirstRunsIsIgnored) {
  // Overriding the click handler lets the test click again from inside the first run, which a user
  // could do only during a slow report.
  struct Report : TF_Print_Form5 {
    int runs = 0;
    bool fail = false;
    void B_VisualizaClick(QObject*) override {
      ++runs;
      // Without the BotaoClicado guard this click would enter the handler again and recurse
      // without end.
      B_Visualiza->Click();  // a second click while the first still runs
      B_Imprime->Click();
      if (fail) throw korva::Error("falhou");
    }
  };
  reports_test::Desk desk;
  QPointer<Report> f = Form::Create<Report>();
  f->B_Visualiza->Click();
  EXPECT_EQ(f->runs, 1);
  EXPECT_FALSE(f->BotaoClicado);
  f->fail = true;
  // The exception must still reach the caller, and the guard must be cleared on the way out;
  // otherwise both buttons would stay dead after one failed report.
  EXPECT_THROW(f->B_Visualiza->Click(), korva::Error);
  EXPECT_FALSE(f->BotaoClicado) << "the guard is cleared whatever happens";
  f->fail = false;
  f->B_Visualiza->Click();
  // One normal run, one that threw and one after it: the third shows that the form works again
  // after a failure.
  EXPECT_EQ(f->runs, 3);
  f->Free();
}

TEST(ExportarExcelAutomacao, TypesByTextAndLimitsTheColumns) {
  Exporter e;
  // All the columns are strings here, so cell types can come only from the text: "1.234,5", with a
  // dot for thousands and a decimal comma, becomes 1234.5, and "05/03/2026", day first, becomes
  // serial 46086.
  MemTable t({{"VALOR", FieldType::String, 20}, {"DIA", FieldType::String, 20}, {"NOME", FieldType::String, 20},
              {"EXTRA", FieldType::String, 20}},
             {{QStringLiteral("1.234,5"), QStringLiteral("05/03/2026"), QStringLiteral("Boi"), QStringLiteral("x")}});
  t.Open();
  const QString file = e.dir.filePath("auto.xlsx");
  // The last argument limits the export to three of the four columns, so EXTRA must leave neither
  // a title in D1 nor a value in D2.
  e.form->exportar_excel(t, file, 3);
  EXPECT_EQ(e.desk.prompts.texts(), QStringList{"Relatório exportado com sucesso"});
  const QString sheet = korva::report::test::unzipEntry(file, "xl/worksheets/sheet1.xml");
  EXPECT_TRUE(cell(sheet, "A2").contains("<v>1234.5</v>")) << cell(sheet, "A2").toStdString();
  EXPECT_TRUE(cell(sheet, "B2").contains("<v>46086</v>")) << cell(sheet, "B2").toStdString();
  EXPECT_TRUE(cell(sheet, "C2").contains("t=\"s\""));
  EXPECT_TRUE(cell(sheet, "D1").isEmpty()) << "only the first three columns";
  EXPECT_TRUE(cell(sheet, "D2").isEmpty());

  e.desk.prompts.clear();
  e.desk.prompts.answer(mrNo);
  e.form->exportar_excel(t, file, 0);
  EXPECT_EQ(e.desk.prompts.texts(), QStringList{"O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"});
  EXPECT_TRUE(cell(korva::report::test::unzipEntry(file, "xl/worksheets/sheet1.xml"), "D1").isEmpty());
}
