#include "module/integrations/U_SEFAZ.h"

QPointer<TF_SEFAZ> F_SEFAZ;

TF_SEFAZ::TF_SEFAZ(QWidget* owner) : korva::ui::Form(owner) {
  setObjectName(QStringLiteral("F_SEFAZ"));
  setWindowTitle(QStringLiteral("Consulta Cadastro"));
}

TF_SEFAZ::~TF_SEFAZ() = default;

// Not reachable yet: the status is never established.
int TF_SEFAZ::ConsultaCNPJ(double CodigoEmpresa, const QString&, const QString&) {
  Inicializa(CodigoEmpresa);
  return resultado_;
}

bool TF_SEFAZ::FindString(const QString& sSubString, const QString& sString) const {
  return sString.contains(sSubString, Qt::CaseSensitive);
}

QString TF_SEFAZ::GetValueTag(const QString& sTag, const QString& sXML) const {
  const QString abre = QLatin1Char('<') + sTag + QLatin1Char('>');
  const QString fecha = QStringLiteral("</") + sTag + QLatin1Char('>');
  const int i = sXML.indexOf(abre);
  const int f = sXML.indexOf(fecha);
  if (i < 0 || f < 0) return {};
  const int inicio = i + abre.size();
  return f >= inicio ? sXML.mid(inicio, f - inicio) : QString();
}

void TF_SEFAZ::Inicializa(double) {
  XMLCadastro = TXMLCadastro{};
  resultado_ = -1;
}
