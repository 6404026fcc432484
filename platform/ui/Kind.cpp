#include "platform/ui/Kind.h"

#include <QObject>
#include <QVariant>
#include <cxxabi.h>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace korva::ui {

namespace {
struct Entry {
  Kind kind;
  const char* name;
};

std::unordered_map<std::type_index, Entry>& registry() {
  static std::unordered_map<std::type_index, Entry> map;
  return map;
}
std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}

const Entry* find(const QObject* o) {
  if (!o) return nullptr;
  std::lock_guard lock(registryMutex());
  auto it = registry().find(std::type_index(typeid(*o)));
  return it == registry().end() ? nullptr : &it->second;
}

QString demangled(const std::type_info& t) {
  int status = 0;
  char* s = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  QString r = status == 0 && s ? QString::fromLatin1(s) : QString::fromLatin1(t.name());
  std::free(s);
  return r;
}
}  // namespace

void registerKind(const std::type_info& type, Kind kind, const char* className) {
  std::lock_guard lock(registryMutex());
  registry()[std::type_index(type)] = Entry{kind, className};
}

Kind kindOf(const QObject* o) {
  const Entry* e = find(o);
  return e ? e->kind : Kind::Other;
}

QString className(const QObject* o) {
  if (!o) return {};
  if (const Entry* e = find(o)) return QString::fromLatin1(e->name);
  return demangled(typeid(*o));
}

QString className(Kind kind) {
  if (kind == Kind::Other) return {};
  std::lock_guard lock(registryMutex());
  for (const auto& [type, e] : registry())
    if (e.kind == kind) return QString::fromLatin1(e.name);
  return {};
}

int tag(const QObject* o) { return o ? o->property("Tag").toInt() : 0; }
void setTag(QObject* o, int value) {
  if (o) o->setProperty("Tag", value);
}

}  // namespace korva::ui
