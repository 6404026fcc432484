#pragma once
// TF_Print_Form5: the base of every report window. Its toolbar runs the descendant's preview
// and print code, guarded against a second click while the first still runs; it also offers
// the spreadsheet export of a query, the PDF export of a report and the export dialog.
#include <QPointer>
#include <QPrinter>
#include <memory>

#include "module/framework/C_Form5.h"
#include "platform/ui/Language.h"

namespace korva::db {
class Dataset;
}
namespace korva::report {
class Report;
}

class TF_Print_Form5 : public TF_Single_Form5 {
  Q_OBJECT
public:
  explicit TF_Print_Form5(QWidget* owner = nullptr);
  ~TF_Print_Form5() override;

  korva::ui::SpeedButton* B_Visualiza;
  korva::ui::SpeedButton* B_Imprime;
  korva::ui::SpeedButton* B_Exportar;
  korva::ui::SpeedButton* B_Envia;
  korva::ui::Translator* siLang1;
  // The printer chosen by B_ConfiguraClick (printer and page numbers).
  QPrinter PrintDialog1;

  // The descendant's handlers kept at creation, and the guard of a running click.
  korva::ui::NotifyEvent EventoVisualizaFilho;
  korva::ui::NotifyEvent EventoImprimeFilho;
  bool BotaoClicado = false;

  // Descendants put their preview and print code here (empty in the base).
  virtual void B_VisualizaClick(QObject* Sender);
  virtual void B_ImprimeClick(QObject* Sender);
  void B_ConfiguraClick(QObject* Sender);

  // Shows a report in a new preview window, released afterwards (also on failure).
  void Preview(QObject* Sender, korva::report::Report& Report);

  void exportar_excel2(korva::db::Dataset& Q_Registro, const QString& caminho);
  void exportar_pdf(korva::report::Report& ppRelatorio, const QString& caminho);
  void exportar_excel(korva::db::Dataset& Q_Registro, const QString& caminho, int NumeroTotalColunas);
  void exportar_relatorio(korva::db::Dataset* Q_Registro, korva::report::Report* ppRelatorio, int NumeroTotalColunas);

  // Opens a written spreadsheet with the desktop's program; the warning when that fails.
  static void AbrePlanilha(const QString& caminho);

protected:
  void FormCreate(QObject* Sender) override;

private:
  void guardedClick(const korva::ui::NotifyEvent& handler, QObject* Sender);
  bool confirmOverwrite(const QString& caminho);
};

extern QPointer<TF_Print_Form5> F_Print_Form5;
