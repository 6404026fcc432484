// The host end to end: a fresh demo database, korva-host loading the module through dlopen,
// offscreen, closing the list window once it is shown.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Looks beside the test program and in the neighbouring suite directory, and returns an empty text
// when the host is in neither.
QString hostProgram() {
  const QDir here(QCoreApplication::applicationDirPath());
  for (const QString& p : {here.filePath(QStringLiteral("../suite/korva-host")), here.filePath(QStringLiteral("korva-host"))})
    if (QFileInfo::exists(p)) return QFileInfo(p).canonicalFilePath();
  return {};
}

// An exit code of -1 stands for a run that did not end normally.
struct HostRun {
  int exitCode = -1;
  QString out, err;
};

HostRun runHost(const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Qt's offscreen platform lets the window be shown on a machine without a display.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  p.start(hostProgram(), args);
  // A host that hangs is killed after 60 seconds; the second wait lets it really end before its
  // output is read.
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
  }
  // After a crash or a kill exitCode() has no meaning, so -1 is reported in its place.
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

TEST(HostTest, ShowsTheListWindowThroughTheLibraryAndLeavesNoSessionRows) {
  ASSERT_FALSE(hostProgram().isEmpty()) << "korva-host not built";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const HostRun created = runHost({QStringLiteral("--create-demo"), dir.path()});
  ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
  const QString ini = dir.filePath(QStringLiteral("korva-host.ini"));
  // The file holds the database password, so neither the group nor other users may have read
  // permission.
  EXPECT_EQ(QFileInfo(ini).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

  const QString password = QSettings(ini, QSettings::IniFormat).value(QStringLiteral("database/password")).toString();
  // Every text contains the empty text, so an empty password would make the output check below
  // fail for the wrong reason.
  ASSERT_FALSE(password.isEmpty());

  // The window runs both non-modal and in the default mode, and each must print exactly the same
  // two lines.
  for (const QStringList& mode : {QStringList{QStringLiteral("--non-modal")}, QStringList{}}) {
    const HostRun r = runHost(QStringList{QStringLiteral("--config"), ini, QStringLiteral("--close-after-shown")} + mode);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("shown: Ordens de Compra de Matéria Prima\nsession rows: 0\n"))
        << mode.join(u' ').toStdString() << r.err.toStdString();
    // The session rows carried the password: it never reaches the output.
    EXPECT_FALSE(r.out.contains(password) || r.err.contains(password));
  }
}
