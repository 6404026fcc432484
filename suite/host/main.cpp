// korva-host: the suite's host program. For now it prepares the database and shows what is
// in it: "--create-demo DIR" makes the demo database in DIR and its settings file;
// "--config FILE" (default: korva-host.ini beside the program) opens a session with the
// settings, brings the schema up to date and lists every schema with its tables.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>
#include <cstdio>

#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "suite/database/SuiteDatabase.h"

using namespace korva;

namespace {

QTextStream& out() {
  static QTextStream s(stdout);
  return s;
}

QTextStream& err() {
  static QTextStream s(stderr);
  return s;
}

// The settings file holds passwords: it is made readable by its owner only before anything
// is written to it.
bool writeSettings(const QString& file, const QString& server, const suite::DemoCredentials& c) {
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QTextStream t(&f);
  t << "[database]\n"
    << "server_name=" << server << "\n"
    << "user_name=" << c.user << "\n"
    << "password=" << c.password << "\n"
    << "\n[demo]\n"
    << "limited_user_name=" << c.limitedUser << "\n"
    << "limited_password=" << c.limitedPassword << "\n";
  return t.status() == QTextStream::Ok;
}

int createDemo(const QString& dir) {
  const QString folder = QDir(dir).absoluteFilePath(QStringLiteral("db"));
  const QString ini = QDir(dir).absoluteFilePath(QStringLiteral("korva-host.ini"));
  if (QFileInfo::exists(ini) || QFileInfo::exists(folder)) {
    err() << "korva-host: a demo database already exists in " << dir << "\n";
    return 1;
  }
  QDir().mkpath(folder);
  const auto credentials = suite::createDemoDatabase(db::DatabaseLocation::onDisk(folder));
  if (!writeSettings(ini, folder, credentials)) {
    err() << "korva-host: cannot write " << ini << "\n";
    return 1;
  }
  out() << "Demo database created in " << folder << "; settings in " << ini << "\n";
  return 0;
}

QStringList tablesOf(db::Session& s, const QString& schema) {
  QStringList names;
  sqlite3_stmt* st = nullptr;
  const QByteArray sql = QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type = 'table' ORDER BY name")
                             .arg(schema)
                             .toUtf8();
  if (sqlite3_prepare_v2(s.raw(), sql.constData(), -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW) names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return names;
}

int listDatabase(const QString& iniFile) {
  if (!QFileInfo::exists(iniFile)) {
    err() << "korva-host: settings file " << iniFile << " not found\n";
    return 1;
  }
  QSettings ini(iniFile, QSettings::IniFormat);
  const auto location = db::DatabaseLocation::parse(ini.value(QStringLiteral("database/server_name")).toString());
  const db::ConnectParams params{ini.value(QStringLiteral("database/user_name")).toString(),
                                 ini.value(QStringLiteral("database/password")).toString()};
  suite::registerPackages();
  db::Session* s = db::Session::open(location, params);
  const int version = suite::upgrade(*s);
  out() << "Connected as " << s->userName() << " to " << location.toServerName() << " (schema version " << version
        << ")\n";
  const QStringList privateTables = tablesOf(*s, QStringLiteral("main"));
  for (const QString& schema : db::schemaNames()) {
    QStringList tables = tablesOf(*s, schema);
    for (const QString& t : privateTables)
      if (t.startsWith(schema + u'$')) tables << t.mid(schema.size() + 1) + QStringLiteral(" (session)");
    out() << schema << ": " << (tables.isEmpty() ? QStringLiteral("-") : tables.join(QStringLiteral(", "))) << "\n";
  }
  db::Session::close(s);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  try {
    const int create = args.indexOf(QStringLiteral("--create-demo"));
    if (create > 0) {
      if (create + 1 >= args.size()) {
        err() << "usage: korva-host --create-demo DIR | [--config FILE]\n";
        return 2;
      }
      return createDemo(args[create + 1]);
    }
    const int config = args.indexOf(QStringLiteral("--config"));
    const QString ini = config > 0 && config + 1 < args.size()
                            ? args[config + 1]
                            : QDir(app.applicationDirPath()).filePath(QStringLiteral("korva-host.ini"));
    return listDatabase(ini);
  } catch (const Error& e) {
    err() << "korva-host: " << e.text() << "\n";
    return 1;
  }
}
