// Fuzz target: a JSON reply of an outside service as the clients read it. Any text may come
// back; it is refused with a reason or read whole, and the members a client asks for are read
// by their type without a crash however deep or odd the document is.
#include <cstdlib>

#include "platform/net/Json.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QString error;
  const korva::net::Json reply = korva::net::parseJson(text, &error);
  if (reply.is_discarded()) {
    if (error.isEmpty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (!error.isEmpty()) std::abort();
  // What the clients do with a reply: its text, a member of an object, the first of a list.
  (void)korva::net::jsonText(reply);
  const korva::net::Json& first = reply.is_array() && !reply.empty() ? reply.front() : reply;
  for (const char* name : {"status", "message", "insert_id", "situacao", "id", "X-Token", "error", "dados"}) {
    QString why;
    (void)korva::net::jsonMemberText(first, name, &why);
    (void)korva::net::jsonMemberId(first, name, &why);
    (void)korva::net::jsonMemberCode(first, name, 0, 3, &why);
  }
  return 0;
}
