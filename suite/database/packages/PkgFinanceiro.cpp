// KORVA_FIN.PKG_FINANCEIRO: the working day finance gives a due date. The suite keeps no
// holiday calendar, so a company's working days are Monday to Friday: a date on a weekend
// moves to the following Monday.
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

QVariant diaUtil(const QVariant& data) {
  QDateTime d;
  if (data.userType() == QMetaType::QDateTime) d = data.toDateTime();
  else if (data.userType() == QMetaType::QDate) d = data.toDate().startOfDay();
  else if (!db::isNull(data)) d = db::dateFromText(data.toString());
  if (!d.isValid()) return {};
  QDate dia = d.date();
  while (dia.dayOfWeek() > 5) dia = dia.addDays(1);
  return dia.startOfDay();
}

void registerPkgFinanceiro() {
  db::oracle::PackageRegistry::instance().addFunction(
      QStringLiteral("KORVA_FIN.PKG_FINANCEIRO.DIA_UTIL"),
      [](db::oracle::CallContext& c) -> QVariant { return diaUtil(c.arg(1, "P_DATA")); });
}

}  // namespace korva::suite::packages
