#pragma once
// TF_RelatorioExportar: asks for a path and a format ("Excel" or "PDF") and exports the
// caller's query or report through a print base of its own. It stays open for another export.
#include <QPointer>

#include "module/framework/C_Consult_Form5.h"

namespace korva::db {
class Dataset;
}
namespace korva::report {
class Report;
}
class TF_Print_Form5;

class TF_RelatorioExportar : public TF_Consult_Form5 {
  Q_OBJECT
public:
  explicit TF_RelatorioExportar(QWidget* owner = nullptr);
  ~TF_RelatorioExportar() override;

  korva::ui::Label* Label1;
  korva::ui::Edit* caminho;
  korva::ui::SpeedButton* b_arquivo;
  korva::ui::Label* Label2;
  korva::ui::ComboBox* cxComboFormaExportar;

  // Set by the caller.
  korva::db::Dataset* Q_Registro = nullptr;
  korva::report::Report* ppRelatorio = nullptr;
  int NumeroTotalColunas = 0;

  // The print base whose export operations this dialog uses.
  QPointer<TF_Print_Form5> PrintForm;

  void B_LocalizaClick(QObject* Sender) override;
  void b_arquivoClick(QObject* Sender);

protected:
  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void FormDestroy(QObject* Sender) override;
};

extern QPointer<TF_RelatorioExportar> F_RelatorioExportar;
