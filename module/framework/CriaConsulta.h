#pragma once
// A window's own query on "Data_Base": named, with its SQL, kept alive by the window's owning
// pointer; the window's member pointer is the result.
#include <QString>
#include <memory>

#include "platform/db/Query.h"

namespace framework {

inline korva::db::Query* CriaConsulta(std::unique_ptr<korva::db::Query>& Dono, const char* Nome, const QString& SQL) {
  Dono = std::make_unique<korva::db::Query>(QStringLiteral("Data_Base"));
  Dono->SetName(QString::fromLatin1(Nome));
  Dono->SQL().SetText(SQL);
  return Dono.get();
}
inline korva::db::Query* CriaConsulta(std::unique_ptr<korva::db::Query>& Dono, const char* Nome, const char* SQL) {
  return CriaConsulta(Dono, Nome, QString::fromUtf8(SQL));
}

}  // namespace framework
