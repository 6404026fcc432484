// KORVA_FIN.PKG_FINANCEIRO.DIA_UTIL and KORVA.DIAS_UTEIS: a company's working days are Monday
// to Friday, less the days of its own in KORVA.FERIADO. Both look at the date part only.
#include "platform/db/Session.h"
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

namespace {

// Date and date-time values lose their time here; other non-null values are read as text. A null
// gives an invalid QDate, which diaUtil and diasUteis answer with Null.
QDate dia(const QVariant& v) {
  if (v.userType() == QMetaType::QDateTime) return v.toDateTime().date();
  if (v.userType() == QMetaType::QDate) return v.toDate();
  if (db::isNull(v)) return {};
  return db::dateFromText(v.toString()).date();
}

bool feriado(db::Session& s, const QVariant& empresa, const QDate& d) {
  // The day is bound as its midnight to equal TRUNC(DATA), so a holiday stored with a time still
  // matches.
  db::ParamMap p{{QStringLiteral("e"), empresa}, {QStringLiteral("d"), d.startOfDay()}};
  return s.scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.FERIADO WHERE CODIGO_EMPRESA = :e AND TRUNC(DATA) = :d"), &p)
             .toInt() > 0;
}

bool util(db::Session& s, const QVariant& empresa, const QDate& d) {
  // Qt numbers Monday 1 to Sunday 7. The weekday test comes first, so a weekend day costs no
  // query.
  return d.dayOfWeek() <= 5 && !feriado(s, empresa, d);
}

}  // namespace

// Steps forward a day at a time: a Saturday becomes Monday, or Tuesday when that Monday is a
// holiday.
QVariant diaUtil(db::Session& s, const QVariant& empresa, const QVariant& data) {
  QDate d = dia(data);
  if (!d.isValid()) return {};
  while (!util(s, empresa, d)) d = d.addDays(1);
  return d.startOfDay();
}

QVariant diasUteis(db::Session& s, const QVariant& empresa, const QVariant& inicio, const QVariant& fim) {
  const QDate i = dia(inicio), f = dia(fim);
  if (!i.isValid() || !f.isValid()) return {};
  double dias = 0;
  // Friday to the next Monday counts 2 when neither is a holiday; a start after the end counts 0.
  for (QDate d = i; d <= f; d = d.addDays(1))
    if (util(s, empresa, d)) ++dias;
  return dias;
}

void registerPkgFinanceiro() {
  auto& r = db::oracle::PackageRegistry::instance();
  r.addFunction(QStringLiteral("KORVA_FIN.PKG_FINANCEIRO.DIA_UTIL"), [](db::oracle::CallContext& c) -> QVariant {
    return diaUtil(c.session, c.arg(0, "P_CODIGO_EMPRESA"), c.arg(1, "P_DATA"));
  });
  r.addFunction(QStringLiteral("KORVA.DIAS_UTEIS"), [](db::oracle::CallContext& c) -> QVariant {
    return diasUteis(c.session, c.arg(0, "P_CODIGO_EMPRESA"), c.arg(1, "P_DATA_INICIAL"), c.arg(2, "P_DATA_FINAL"));
  });
}

}  // namespace korva::suite::packages
