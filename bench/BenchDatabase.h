#pragma once
// A throwaway on-disk database for one benchmark run: a user with a random password, its
// session and a Database over it. Each benchmark derives from it and fills it.
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "platform/db/Database.h"
#include "platform/db/Session.h"

namespace bench {

struct ThrowawayDatabase {
  QTemporaryDir dir;
  korva::db::DatabaseLocation location;
  korva::db::Session* session = nullptr;
  std::unique_ptr<korva::db::Database> database;

  // beforeOpen runs once the user exists, before the session opens (package registration).
  explicit ThrowawayDatabase(const QString& databaseName, const std::function<void()>& beforeOpen = {}) {
    location = korva::db::DatabaseLocation::onDisk(dir.path());
    const QString password = QString::number(QRandomGenerator::global()->generate64(), 36);
    korva::db::admin::createUser(location, QStringLiteral("BENCH"), password);
    if (beforeOpen) beforeOpen();
    session = korva::db::Session::open(location, {QStringLiteral("BENCH"), password});
    database = std::make_unique<korva::db::Database>(databaseName);
    database->SetHandle(session->handle());
  }
  ~ThrowawayDatabase() {
    database.reset();
    korva::db::Session::close(session);
  }
  ThrowawayDatabase(const ThrowawayDatabase&) = delete;
  ThrowawayDatabase& operator=(const ThrowawayDatabase&) = delete;
};

}  // namespace bench
