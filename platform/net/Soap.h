#pragma once
// A SOAP 1.1 caller (remote-procedure style, encoded parameters) on the blocking HTTP client:
// time-outs, verified TLS and no redirects come from there.
//
// The request is a POST with "Content-Type: text/xml; charset=utf-8" and the quoted SOAPAction.
// Its envelope is written by QXmlStreamWriter, so every value travels as escaped text.
//
// The reply is read by local names only. The names and prefixes of the response, part and item
// elements differ from service to service, so the reply is given back as its records: every
// element whose children are all text-only elements, in document order, each as its members
// (local name, text). A Fault (whatever the HTTP status) fails with its faultstring; another
// non-2xx status or a transport failure with its text; a reply holding a DTD is refused.
// Failures throw korva::Error.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace korva::net {

struct SoapParameter {
  QString name;
  QVariant value;  // an int travels as xsd:int, anything else as xsd:string
};

struct SoapRequest {
  QString url;
  QString nameSpace;  // the operation element's namespace
  QString operation;
  QString action;     // sent quoted in SOAPAction
  QList<SoapParameter> parameters;  // in this order
  int timeoutMs = 30000;
};

using SoapRecord = QList<QPair<QString, QString>>;  // members in document order

class SoapClient {
public:
  static QByteArray envelope(const SoapRequest& request);
  static QList<SoapRecord> call(const SoapRequest& request);
  // The records of a reply body (a Fault or a malformed reply throws).
  static QList<SoapRecord> records(const QByteArray& body);
};

// The text of a record's member by local name; empty when absent. `found` tells which.
QString soapMember(const SoapRecord& record, const QString& name, bool* found = nullptr);

}  // namespace korva::net
