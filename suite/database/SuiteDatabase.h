#pragma once
// The suite's database: creation and upgrade of a location from the schema scripts, the
// stand-in packages, and the demo database.
#include <QMap>
#include <QString>

#include "platform/db/Session.h"

namespace korva::suite {

// Schema scripts by schema name: the text of schema/<SCHEMA>.sql.
using SchemaScripts = QMap<QString, QString>;

// The scripts built into this program.
const SchemaScripts& builtinScripts();

// Highest version the scripts define.
int latestVersion(const SchemaScripts& scripts = builtinScripts());

// Version recorded in the database the session works on (0 when it has none yet).
int schemaVersion(db::Session& session);

// Brings the database up to `upTo` (the latest when negative), each version in one
// transaction of the session; a failing version is rolled back and its error raised.
// Returns the version reached.
int upgrade(db::Session& session, int upTo = -1, const SchemaScripts& scripts = builtinScripts());

// Registers the stand-in stored packages (KORVA.SET_NLS_PARAMETERS, KORVA.PKG_KORVA,
// KORVA.PKG_ERRO) with the engine. Calling it again changes nothing.
void registerPackages();

// Runs the demo data script on an up-to-date database.
void loadDemoData(db::Session& session, const QString& fullUser, const QString& limitedUser);

struct DemoCredentials {
  QString user;             // every right
  QString password;
  QString limitedUser;      // no insert, update or delete
  QString limitedPassword;
};

// Creates the demo database in a folder: two users with generated passwords, the schema
// and the demo rows. The passwords are returned once and stored nowhere else.
DemoCredentials createDemoDatabase(const db::DatabaseLocation& location,
                                   int passwordIterations = db::admin::kDefaultPasswordIterations);

}  // namespace korva::suite
