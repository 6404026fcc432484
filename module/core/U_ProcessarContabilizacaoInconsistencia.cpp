#include "module/core/U_ProcessarContabilizacaoInconsistencia.h"


QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

namespace {

QVariant scalar(const QString& databaseName, const QStringList& sql, const QVariant& param = {}) {
  korva::db::Query q(databaseName);
  q.SQL().Assign(sql);
  if (param.isValid()) q.ParamByName(QStringLiteral("1")).SetValue(param);
  q.Open();
  return q.IsEmpty() ? QVariant() : q.FieldAt(0).AsVariant();
}

// The session company's name, upper-cased ("<Todas>" for no company).
QString companyName(const QString& databaseName) {
  const double company =
      scalar(databaseName, {QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual")}).toDouble();
  if (company <= 0) return QStringLiteral("<Todas>");
  return scalar(databaseName,
                {QStringLiteral("select RAZAO_SOCIAL from KORVA_FIS.EMPRESA where Codigo_Empresa = :1")}, company)
      .toString()
      .toUpper();
}

}  // namespace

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
  B_Sair->setParent(nullptr);
  ToolBar1->AddControl(B_Imprime);
  B_Sair->setParent(ToolBar1);
  ToolBar1->AddControl(B_Sair);
  B_Sair->show();
  B_Imprime->OnClick = [this](QObject* s) { B_ImprimeClick(s); };

  Q_Inconsistencia.SetName(QStringLiteral("Q_Inconsistencia"));
  Q_Inconsistencia.SQL().Assign({QStringLiteral("select i.*,"),
                                 QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                                 QStringLiteral("  from KORVA_FIS.inconsistencia_contabilizacao i"),
                                 QStringLiteral("order by i.data,"), QStringLiteral("         i.especie")});
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject* Sender) {
  TF_Single_Form5::FormCreate(Sender);
  const QString databaseName = Q_Inconsistencia.DatabaseName();
  sEmpresaContabil = companyName(databaseName);
  korva::db::Query q(databaseName);
  q.SQL().Add(QStringLiteral("select SYSDATE Data from DUAL"));
  q.Open();
  const QDateTime now = q.FieldByName(QStringLiteral("Data")).AsDateTime();
  const QString today = now.toString(QStringLiteral("dd/MM/yyyy"));
  sPeriodoContabil = today + QStringLiteral(" a ") + today;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject* Sender) { TF_Single_Form5::FormShow(Sender); }

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*) {}
