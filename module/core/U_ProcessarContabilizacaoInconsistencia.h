#pragma once
// TF_ProcessarContabilizacaoInconsistencia: the accounting inconsistencies the server
// recorded for the failed accounting of this session, listed and printable.
#include <QPointer>

#include "module/framework/C_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/Grids.h"

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
  Q_OBJECT
public:
  // databaseName: the database the list is read from (the shared "Data_Base").
  explicit TF_ProcessarContabilizacaoInconsistencia(const QString& databaseName = QStringLiteral("Data_Base"),
                                                    QWidget* owner = nullptr);

  korva::ui::SpeedButton* B_Imprime;
  korva::db::Query Q_Inconsistencia;
  korva::db::DataSource DS_Inconsistencia;
  korva::ui::GridView* GridInconsistencia;
  korva::report::Report Relatorio;  // A4, one detail row per inconsistency

  // Report header texts.
  QString sEmpresaContabil;
  QString sPeriodoContabil;

  virtual void B_ImprimeClick(QObject* Sender);
  void RelatorioBeforePrint(korva::report::Report& Sender);

protected:
  void CreateRelatorio();

  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void resizeEvent(QResizeEvent* e) override;
};

extern QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;
