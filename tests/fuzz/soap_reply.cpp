// Fuzz target: a SOAP reply as the postal-code client reads it. Any bytes may come back; they are
// refused with korva::Error (unreadable, a Fault, a DTD, too deep or too large) or read as records.
#include "platform/db/Errors.h"
#include "platform/net/Soap.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    for (const korva::net::SoapRecord& r : korva::net::SoapClient::records(body)) (void)korva::net::soapMember(r, QStringLiteral("cep"));
  } catch (const korva::Error&) {
  }
  return 0;
}
