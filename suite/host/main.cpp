// korva-host: the suite's host program.
//
//   korva-host --create-demo DIR
//       makes the demo database in DIR/db and its settings file DIR/korva-host.ini.
//   korva-host [--config FILE] [--language N] [--non-modal] [--library PATH] [--close-after-shown]
//       opens a session with the settings (default: korva-host.ini beside the program), brings
//       the schema up to date, leaves the session parameters for the module, loads the module
//       with dlopen and calls DBSync, Ex_F_OrdemCompra (modal unless --non-modal, in which case
//       the host runs its own event loop until the module ends it) and LibExit, then unloads it.
//       --close-after-shown closes the module's windows once they are shown, printing the
//       caption of each, and prints how many session parameter rows are left at the end.
#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/ui/Dispatcher.h"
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

const char kUsage[] =
    "usage: korva-host --create-demo DIR\n"
    "       korva-host [--config FILE] [--language N] [--non-modal] [--library PATH] [--close-after-shown]\n";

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
    << "default_company=1\n"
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

struct Options {
  QString config;
  QString library;
  QString language = QStringLiteral("1");
  bool modal = true;
  bool closeAfterShown = false;
};

// The parameters the host leaves for the libraries it loads: session-private rows, which
// the module reads and deletes at once.
void writeSessionParameters(db::Session& s, const QList<std::pair<QString, QString>>& params) {
  int order = 10;
  for (const auto& [name, value] : params) {
    db::ParamMap p{{QStringLiteral("name"), QStringLiteral("*BDE*") + name},
                   {QStringLiteral("c_value"), value},
                   {QStringLiteral("n_value"), order}};
    s.execute(QStringLiteral("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:name, :c_value, :n_value)"),
              &p);
    order += 10;
  }
}

QString findLibrary(const QString& given) {
  if (!given.isEmpty()) return given;
  const QString env = qEnvironmentVariable("KORVA_MODULE_LIBRARY");
  if (!env.isEmpty()) return env;
  const QDir here(QCoreApplication::applicationDirPath());
  for (const QString& candidate : {here.filePath(QStringLiteral("libordemcompra.so")),
                                   here.filePath(QStringLiteral("../module/libordemcompra.so"))})
    if (QFileInfo::exists(candidate)) return QFileInfo(candidate).canonicalFilePath();
  return QStringLiteral("libordemcompra.so");  // the loader's search path
}

// Closes the module's visible windows once they are shown, saying which they were.
void closeWhenShown() {
  QTimer::singleShot(300, [] {
    bool any = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      any = true;
      out() << "shown: " << w->windowTitle() << "\n";
      out().flush();
      w->close();
    }
    if (!any) {
      out() << "shown: -\n";
      out().flush();
      QCoreApplication::exit(0);
    }
  });
}

int runModule(const Options& o) {
  if (!QFileInfo::exists(o.config)) {
    err() << "korva-host: settings file " << o.config << " not found\n";
    return 1;
  }
  QSettings ini(o.config, QSettings::IniFormat);
  const QString server = ini.value(QStringLiteral("database/server_name")).toString();
  const QString user = ini.value(QStringLiteral("database/user_name")).toString();
  const QString password = ini.value(QStringLiteral("database/password")).toString();
  const QString company = ini.value(QStringLiteral("database/default_company"), QStringLiteral("1")).toString();

  suite::registerPackages();
  db::Session* s = db::Session::open(db::DatabaseLocation::parse(server), {user, password});
  suite::upgrade(*s);
  writeSessionParameters(*s, {{QStringLiteral("SERVER NAME"), server},
                              {QStringLiteral("USER NAME"), user},
                              {QStringLiteral("PASSWORD"), password},
                              {QStringLiteral("DEFAULT COMPANY"), company},
                              {QStringLiteral("LANGUAGE"), o.language}});

  const QString libraryPath = findLibrary(o.library);
  void* library = dlopen(libraryPath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    err() << "korva-host: cannot load " << libraryPath << ": " << dlerror() << "\n";
    db::Session::close(s);
    return 1;
  }
  using DBSyncFn = void (*)(void*, void*, void*);
  using ExFn = void (*)(void*, bool);
  using LibExitFn = void (*)();
  auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(library, "DBSync"));
  auto exOrdemCompra = reinterpret_cast<ExFn>(dlsym(library, "Ex_F_OrdemCompra"));
  auto libExit = reinterpret_cast<LibExitFn>(dlsym(library, "LibExit"));
  if (!dbSync || !exOrdemCompra || !libExit) {
    err() << "korva-host: " << libraryPath << " lacks DBSync, Ex_F_OrdemCompra or LibExit\n";
    dlclose(library);
    db::Session::close(s);
    return 1;
  }

  int rc = 0;
  try {
    dbSync(nullptr, s->handle(), nullptr);
    if (o.closeAfterShown) closeWhenShown();
    exOrdemCompra(nullptr, o.modal);
    if (!o.modal) QApplication::exec();
  } catch (const Error& e) {
    err() << "korva-host: " << e.text() << "\n";
    rc = 1;
  }
  try {
    libExit();
  } catch (const Error& e) {
    err() << "korva-host: " << e.text() << "\n";
    rc = 1;
  }
  dlclose(library);
  if (o.closeAfterShown)
    out() << "session rows: " << s->scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA.KORVA_SESSION")).toInt() << "\n";
  db::Session::close(s);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  // Making the demo database needs no windows: it runs where there is no display.
  for (int i = 1; i + 1 < argc; ++i)
    if (qstrcmp(argv[i], "--create-demo") == 0) {
      QCoreApplication app(argc, argv);
      try {
        return createDemo(QString::fromLocal8Bit(argv[i + 1]));
      } catch (const Error& e) {
        err() << "korva-host: " << e.text() << "\n";
        return 1;
      }
    }

  // The application object exists before the module is loaded: the module creates its
  // windows when it is loaded.
  ui::Application app(argc, argv);
  const QStringList args = app.arguments();
  Options o;
  o.config = QDir(app.applicationDirPath()).filePath(QStringLiteral("korva-host.ini"));
  try {
    for (int i = 1; i < args.size(); ++i) {
      const QString& a = args[i];
      const bool hasValue = i + 1 < args.size();
      if (a == QLatin1String("--config") && hasValue)
        o.config = args[++i];
      else if (a == QLatin1String("--language") && hasValue)
        o.language = args[++i];
      else if (a == QLatin1String("--library") && hasValue)
        o.library = args[++i];
      else if (a == QLatin1String("--non-modal"))
        o.modal = false;
      else if (a == QLatin1String("--close-after-shown"))
        o.closeAfterShown = true;
      else {
        err() << kUsage;
        return 2;
      }
    }
    return runModule(o);
  } catch (const Error& e) {
    err() << "korva-host: " << e.text() << "\n";
    return 1;
  }
}
