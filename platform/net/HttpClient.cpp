#include "platform/net/HttpClient.h"

namespace korva::net {
namespace {
QString caFile_;
HttpResponse notYet() {
  HttpResponse r;
  r.error = HttpError::Other;
  r.errorText = QStringLiteral("HTTP client not available");
  return r;
}
}  // namespace

HttpResponse HttpClient::get(const HttpRequest&) { return notYet(); }
HttpResponse HttpClient::post(const HttpRequest&, const QByteArray&, const QByteArray&) { return notYet(); }
void HttpClient::setCaFile(const QString& path) { caFile_ = path; }
QString HttpClient::caFile() { return caFile_; }

}  // namespace korva::net
