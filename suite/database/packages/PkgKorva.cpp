// KORVA.PKG_KORVA: the company of the session and the insert/update/delete rights of its user;
// KORVA.SO_NUMERO: the digits of a text.
#include "platform/db/Session.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

namespace {

const QString kEmpresa = QStringLiteral("KORVA.PKG_KORVA.EMPRESA_SESSAO");

// Null when the user has no row (the callers read it through NVL(..., 0)).
QVariant right(CallContext& c, const char* column) {
  db::ParamMap p{{QStringLiteral("usuario"), c.session.userName()}};
  return c.session.scalar(
      QStringLiteral("SELECT %1 FROM KORVA.DIREITO_USUARIO WHERE USUARIO = :usuario").arg(QLatin1String(column)), &p);
}

QVariant asNumber(const QVariant& v) {
  if (db::isNull(v)) return {};
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok ? QVariant(d) : QVariant();
}

}  // namespace

QVariant soNumero(const QVariant& texto) {
  if (db::isNull(texto)) return {};
  QString digitos;
  for (const QChar ch : texto.toString())
    if (ch >= u'0' && ch <= u'9') digitos += ch;
  // No digit at all is an empty text, which is Null.
  if (digitos.isEmpty()) return {};
  return digitos;
}

void registerPkgKorva() {
  auto& r = db::oracle::PackageRegistry::instance();
  r.addProcedure(QStringLiteral("KORVA.PKG_KORVA.SET_EMPRESA"), [](CallContext& c) {
    c.session.setPackageVariable(kEmpresa, asNumber(c.arg(0, "P_EMPRESA")));
  });
  r.addFunction(QStringLiteral("KORVA.PKG_KORVA.GET_EMPRESA"),
                [](CallContext& c) { return c.session.packageVariable(kEmpresa); });
  r.addFunction(QStringLiteral("KORVA.PKG_KORVA.GET_NO_INSERT"), [](CallContext& c) { return right(c, "NO_INSERT"); });
  r.addFunction(QStringLiteral("KORVA.PKG_KORVA.GET_NO_UPDATE"), [](CallContext& c) { return right(c, "NO_UPDATE"); });
  r.addFunction(QStringLiteral("KORVA.PKG_KORVA.GET_NO_DELETE"), [](CallContext& c) { return right(c, "NO_DELETE"); });
  r.addFunction(QStringLiteral("KORVA.SO_NUMERO"), [](CallContext& c) { return soNumero(c.arg(0, "P_TEXTO")); });
}

}  // namespace korva::suite::packages
