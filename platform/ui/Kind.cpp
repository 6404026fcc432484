/*
 * Keeps two process-wide tables under one mutex, filled together by registerKind: one by C++ type
 * for exact lookups, one by Qt meta-object for walks up the ancestry. kindOf and className read
 * the first; inheritedKindOf tries the first, then the second. A class has to be registered before
 * it is looked up, or it is answered for as unregistered.
 */
#include "platform/ui/Kind.h"

#include <QMetaObject>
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
  // Kept as a pointer, so the text must outlive the registry, as a string literal does.
  const char* name;
};

std::unordered_map<std::type_index, Entry>& registry() {
  static std::unordered_map<std::type_index, Entry> map;
  return map;
}
// The same registrations by Qt class, to walk an object's ancestry.
std::unordered_map<const QMetaObject*, Kind>& metaRegistry() {
  static std::unordered_map<const QMetaObject*, Kind> map;
  return map;
}
std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}

// Callers use the entry after the lock is released; its address holds because nothing is erased
// and a rehash leaves map nodes in place.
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

void registerKind(const std::type_info& type, Kind kind, const char* className, const QMetaObject* meta) {
  std::lock_guard lock(registryMutex());
  registry()[std::type_index(type)] = Entry{kind, className};
  if (meta) metaRegistry()[meta] = kind;
}

Kind kindOf(const QObject* o) {
  const Entry* e = find(o);
  return e ? e->kind : Kind::Other;
}

Kind inheritedKindOf(const QObject* o) {
  if (!o) return Kind::Other;
  if (const Entry* e = find(o)) return e->kind;
  // Locked only once find has returned: the mutex is not recursive, so holding it across that call
  // would deadlock.
  std::lock_guard lock(registryMutex());
  for (const QMetaObject* m = o->metaObject(); m; m = m->superClass()) {
    auto it = metaRegistry().find(m);
    if (it != metaRegistry().end()) return it->second;
  }
  return Kind::Other;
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
