/*
 * Calls a SOAP operation and flattens its XML reply into records. call writes the envelope, posts
 * it and hands the reply body to records, which builds a Node tree with readElement, checks
 * Envelope, Body and Fault, and lets collect pick out the records. A Fault travels as SoapFault,
 * so that call can tell it from an unreadable body when it weighs the HTTP status.
 */
#include "platform/net/Soap.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "platform/db/Errors.h"
#include "platform/net/HttpClient.h"

namespace korva::net {
namespace {

const QString kEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kEncodingNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString kXsdNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kXsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// A Fault's faultstring, told apart from an unreadable reply.
class SoapFault : public korva::Error {
public:
  using korva::Error::Error;
};

// One element as read: its local name, its own text and its child elements.
struct Node {
  QString name;
  // Character runs are appended as they come, so text split by child elements ends up joined here.
  QString text;
  QList<Node> children;
};

// A reply nested deeper than any service writes is refused before it can exhaust the stack.
constexpr int kMaxDepth = 64;
constexpr qsizetype kMaxBytes = 8 * 1024 * 1024;

// On entry the reader stands on the element's start tag, and on a normal return on its end tag.
// Each recursive call consumes its child's end tag, so an end tag seen in this loop is the
// element's own. A parse error also ends the loop and gives a partial node, which is why records
// must check hasError afterwards.
Node readElement(QXmlStreamReader& xml, int depth) {
  if (depth > kMaxDepth)
    throw korva::Error(QStringLiteral("Retorno SOAP recusado: mais de %1 níveis de elementos").arg(kMaxDepth));
  Node n;
  n.name = xml.name().toString();
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement())
      n.children.push_back(readElement(xml, depth + 1));
    else if (xml.isCharacters())
      n.text += xml.text();
    else if (xml.isEndElement())
      break;
    else if (xml.tokenType() == QXmlStreamReader::DTD)
      throw korva::Error(QStringLiteral("SOAP reply refused: it holds a DTD"));
  }
  return n;
}

const Node* child(const Node& n, const QString& name) {
  for (const Node& c : n.children)
    if (c.name == name) return &c;
  return nullptr;
}

// One child with children of its own makes the walk descend into every child instead. For
// <r><code>0</code><item><a>1</a><b>2</b></item></r> the only record is (a, 1), (b, 2); code is a
// leaf beside a nested element and yields nothing.
void collect(const Node& n, QList<SoapRecord>& out) {
  if (n.children.isEmpty()) return;
  bool leaves = true;
  for (const Node& c : n.children) leaves = leaves && c.children.isEmpty();
  if (leaves) {
    SoapRecord r;
    for (const Node& c : n.children) r.push_back({c.name, c.text});
    out.push_back(r);
    return;
  }
  for (const Node& c : n.children) collect(c, out);
}

}  // namespace

QString soapMember(const SoapRecord& record, const QString& name, bool* found) {
  // The first of several members with the same name wins, and the match is case-sensitive.
  for (const auto& [n, v] : record)
    if (n == name) {
      if (found) *found = true;
      return v;
    }
  if (found) *found = false;
  return {};
}

QByteArray SoapClient::envelope(const SoapRequest& request) {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.writeStartDocument();
  // Declarations written before any element is open are held by the writer and put on the next
  // start tag, here Envelope.
  w.writeNamespace(kEnvelopeNs, QStringLiteral("SOAP-ENV"));
  w.writeNamespace(kEncodingNs, QStringLiteral("SOAP-ENC"));
  w.writeNamespace(kXsdNs, QStringLiteral("xsd"));
  w.writeNamespace(kXsiNs, QStringLiteral("xsi"));
  w.writeStartElement(kEnvelopeNs, QStringLiteral("Envelope"));
  w.writeStartElement(kEnvelopeNs, QStringLiteral("Body"));
  w.writeAttribute(kEnvelopeNs, QStringLiteral("encodingStyle"), kEncodingNs);
  // Body's start tag is still open, so NS1 is declared on Body and the operation element below
  // takes that prefix.
  w.writeNamespace(request.nameSpace, QStringLiteral("NS1"));
  w.writeStartElement(request.nameSpace, request.operation);
  for (const SoapParameter& p : request.parameters) {
    // The stored type decides, not the look of the text: an int 5 is marked xsd:int, a string "5"
    // xsd:string.
    const bool inteiro = p.value.typeId() == QMetaType::Int || p.value.typeId() == QMetaType::LongLong;
    w.writeStartElement(p.name);
    w.writeAttribute(kXsiNs, QStringLiteral("type"), inteiro ? QStringLiteral("xsd:int") : QStringLiteral("xsd:string"));
    w.writeCharacters(p.value.toString());
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndDocument();
  return out;
}

QList<SoapRecord> SoapClient::records(const QByteArray& body) {
  if (body.size() > kMaxBytes)
    throw korva::Error(QStringLiteral("Retorno SOAP recusado: passa de %1 bytes").arg(kMaxBytes));
  QXmlStreamReader xml(body);
  Node root;
  bool found = false;
  while (!xml.atEnd() && !found) {
    xml.readNext();
    if (xml.tokenType() == QXmlStreamReader::DTD)
      throw korva::Error(QStringLiteral("SOAP reply refused: it holds a DTD"));
    if (xml.isStartElement()) {
      root = readElement(xml, 1);
      found = true;
    }
  }
  // A reply cut off midway still leaves a partial root, so this check keeps its records from being
  // returned as if whole.
  if (xml.hasError() || !found)
    throw korva::Error(QStringLiteral("SOAP reply unreadable: %1").arg(found ? xml.errorString() : QStringLiteral("no element")));
  if (root.name != u"Envelope") throw korva::Error(QStringLiteral("SOAP reply unreadable: no Envelope"));
  const Node* body_ = child(root, QStringLiteral("Body"));
  if (!body_) throw korva::Error(QStringLiteral("SOAP reply unreadable: no Body"));
  // This must come before collect, which would otherwise return the Fault's members as an ordinary
  // record.
  if (const Node* fault = child(*body_, QStringLiteral("Fault"))) {
    const Node* s = child(*fault, QStringLiteral("faultstring"));
    throw SoapFault(s && !s->text.trimmed().isEmpty() ? s->text.trimmed() : QStringLiteral("SOAP Fault"));
  }
  QList<SoapRecord> out;
  // The walk starts below Body, so an empty response element gives no record and the list may be
  // empty without an error.
  for (const Node& response : body_->children) collect(response, out);
  return out;
}

QList<SoapRecord> SoapClient::call(const SoapRequest& request) {
  HttpRequest http;
  http.url = request.url;
  http.timeoutMs = request.timeoutMs;
  http.headers = {{QByteArrayLiteral("SOAPAction"), '"' + request.action.toUtf8() + '"'}};
  const HttpResponse r = HttpClient::post(http, envelope(request), QByteArrayLiteral("text/xml; charset=utf-8"));
  // ok() covers the transport only; an HTTP 500 passes here and is judged below.
  if (!r.ok()) throw korva::Error(r.errorText);
  const bool sucesso = r.status >= 200 && r.status <= 299;
  // The body is read whatever the status, because a Fault usually comes with HTTP 500. SoapFault
  // derives from korva::Error, so its handler must stay first or the Fault's text would be lost to
  // the status.
  try {
    QList<SoapRecord> lidos = records(r.body);
    if (sucesso) return lidos;
  } catch (const SoapFault&) {
    throw;  // its own text beats the status
  } catch (const korva::Error&) {
    // With a failing status an unreadable body, such as an HTML error page, gives way to the "HTTP
    // 500" text below.
    if (sucesso) throw;
  }
  throw korva::Error(QStringLiteral("HTTP %1").arg(r.status));
}

}  // namespace korva::net
