/*
 * Resolves the module's settings and prepares its database session with them. ConfiguracaoModulo
 * looks a setting up in the environment and then in the ini file; the connection parameters, the
 * role password and the HTTP options all come through it. The data module's constructor fills
 * Database1's parameters, installs two connection handlers and loads the grid translations. When
 * Database1 connects by itself, the first handler refuses incomplete settings and the second
 * enables the role, sets the NLS parameters and picks the company.
 */
#include "module/core/U_Datamodule_Library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Dispatcher.h"

QPointer<TDataModule_Library> DataModule_Library;

QString PastaExecutavelHospedeiro() { return QCoreApplication::applicationDirPath(); }
QString (*PastaExecutavel)() = PastaExecutavelHospedeiro;

namespace {

// Where one setting is looked up: its environment variable and its section/key in the ini file.
// Both point to string literals, so nothing has to free them.
struct Chave {
  const char* env;
  const char* ini;
};

Chave chaveDe(const char* chave) {
  const QByteArray c(chave);
  if (c == "SERVER NAME") return {"KORVA_SERVER_NAME", "database/server_name"};
  if (c == "USER NAME") return {"KORVA_USER_NAME", "database/user_name"};
  if (c == "PASSWORD") return {"KORVA_PASSWORD", "database/password"};
  if (c == "ROLE PASSWORD") return {"KORVA_ROLE_PASSWORD", "database/role_password"};
  if (c == "WEBHOOK TIMEOUT") return {"KORVA_WEBHOOK_TIMEOUT", "webhook/timeout_ms"};
  if (c == "MAIL KEY") return {"KORVA_MAIL_KEY", "mail/key"};
  if (c == "MAIL TIMEOUT") return {"KORVA_MAIL_TIMEOUT", "mail/timeout_ms"};
  if (c == "CEP URL") return {"KORVA_CEP_URL", "cep/url"};
  if (c == "CEP TIMEOUT") return {"KORVA_CEP_TIMEOUT", "cep/timeout_ms"};
  if (c == "CEP TOKEN PREFIX") return {"KORVA_CEP_TOKEN_PREFIX", "cep/token_prefix"};
  if (c == "CEP TOKEN DIGIT") return {"KORVA_CEP_TOKEN_DIGIT", "cep/token_digit"};
  if (c == "CEP TOKEN SUFFIX") return {"KORVA_CEP_TOKEN_SUFFIX", "cep/token_suffix"};
  // How long a call of the monitoring service may take as a whole.
  if (c == "MONITORING TIMEOUT") return {"KORVA_MONITORING_TIMEOUT", "monitoring/timeout_ms"};
  // The outside services: a CA that signs their certificates besides the system's store, and the
  // test installation's leave to send credentials over plain http.
  if (c == "CA FILE") return {"KORVA_CA_FILE", "services/ca_file"};
  if (c == "ALLOW PLAIN HTTP") return {"KORVA_ALLOW_PLAIN_HTTP", "services/allow_plain_http"};
  return {nullptr, nullptr};
}

QString arquivoConfiguracao() {
  const QString env = qEnvironmentVariable("KORVA_MODULE_SETTINGS");
  if (!env.isEmpty()) return env;
  return QDir(PastaExecutavel()).filePath(QStringLiteral("ordemcompra.ini"));
}

}  // namespace

// An unknown name, an absent file and a missing key all give an empty text, so a caller that needs
// the value must test for that.
QString ConfiguracaoModulo(const char* chave) {
  const Chave k = chaveDe(chave);
  if (!k.env) return {};
  const QString env = qEnvironmentVariable(k.env);
  // A variable set to nothing counts as not given and falls through to the file, so the
  // environment cannot blank out a value the file holds.
  if (!env.isEmpty()) return env;
  const QString file = arquivoConfiguracao();
  if (!QFileInfo::exists(file)) return {};
  QSettings ini(file, QSettings::IniFormat);
  return ini.value(QLatin1String(k.ini)).toString();
}

void AplicaConfiguracaoRede() {
  if (const QString ca = ConfiguracaoModulo("CA FILE").trimmed(); !ca.isEmpty()) korva::net::HttpClient::setCaFile(ca);
  // Any other non-empty value, such as "0" or "no", withdraws the leave explicitly, while an empty
  // one does not touch the client.
  if (const QString claro = ConfiguracaoModulo("ALLOW PLAIN HTTP").trimmed().toLower(); !claro.isEmpty())
    korva::net::HttpClient::setPlainCredentialsAllowed(claro == u"1" || claro == u"true" || claro == u"yes" ||
                                                       claro == u"sim");
}

QStringList TDataModule_Library::ParametrosProprios() {
  QStringList p{QStringLiteral("SERVER NAME=") + ConfiguracaoModulo("SERVER NAME"),
                QStringLiteral("NET PROTOCOL=TNS"),
                QStringLiteral("OPEN MODE=READ/WRITE"),
                QStringLiteral("SCHEMA CACHE SIZE=8"),
                QStringLiteral("LANGDRIVER=BLLT1PT0"),
                QStringLiteral("SQLQRYMODE=SERVER"),
                QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
                QStringLiteral("SCHEMA CACHE TIME=-1"),
                QStringLiteral("MAX ROWS=-1"),
                QStringLiteral("BATCH COUNT=200"),
                QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
                QStringLiteral("SCHEMA CACHE DIR="),
                QStringLiteral("ENABLE BCD=FALSE"),
                QStringLiteral("ENABLE INTEGERS=FALSE"),
                QStringLiteral("LIST SYNONYMS=NONE"),
                QStringLiteral("ROWSET SIZE=20"),
                QStringLiteral("BLOBS TO CACHE=6144"),
                QStringLiteral("BLOB SIZE=8192"),
                QStringLiteral("USER NAME=") + ConfiguracaoModulo("USER NAME"),
                QStringLiteral("PASSWORD=") + ConfiguracaoModulo("PASSWORD"),
                QStringLiteral("DEFAULT COMPANY=1")};
  return p;
}

// The dispatcher is a reference to the shared main one, so choosing Portuguese here reaches
// whoever follows it. Parameters and handlers are in place before DataModuleCreate runs.
TDataModule_Library::TDataModule_Library(QObject* owner)
    : QObject(owner), Database1(QStringLiteral("Data_Base")), siLangDispatcher_Main(korva::ui::LanguageDispatcher::main()) {
  setObjectName(QStringLiteral("DataModule_Library"));
  siLangDispatcher_Main.SetActiveLanguage(korva::ui::Portuguese);
  Database1.SetParams(ParametrosProprios());
  Database1.BeforeConnect = [this](korva::db::Database& db) { Database1BeforeConnect(db); };
  Database1.AfterConnect = [this](korva::db::Database& db) { Database1AfterConnect(db); };
  DataModuleCreate(this);
}

// The handlers capture this. They are cleared before the members are destroyed, so nothing
// Database1 does while it goes away can call into a half-destroyed data module.
TDataModule_Library::~TDataModule_Library() {
  Database1.BeforeConnect = nullptr;
  Database1.AfterConnect = nullptr;
}

void TDataModule_Library::DataModuleCreate(QObject*) {
  const QString file = QDir(PastaExecutavel()).filePath(QStringLiteral("traducaodevexpress.ini"));
  if (!QFileInfo::exists(file)) return;
  try {
    cxLocalizer.LoadFromFile(file);
    cxLocalizer.SetLanguageIndex(1);  // the second language of the file, when it has one
    cxLocalizer.SetActive(true);
  } catch (...) {
    // The error goes to the platform's handler instead of being rethrown here: this runs inside
    // the constructor, and an exception leaving it would mean no data module at all.
    korva::ui::handleCurrentException();
  }
}

void TDataModule_Library::Database1BeforeConnect(korva::db::Database& Sender) {
  // Connecting by itself needs settings that nothing built in supplies: say which are missing
  // before anything is tried.
  QStringList faltam;
  // Server and user are checked in the connection's parameters, the role password in the settings,
  // because it is not among those parameters. The gaps are gathered first so that one error names
  // them all.
  if (Sender.Param(QStringLiteral("SERVER NAME")).trimmed().isEmpty())
    faltam << QStringLiteral("KORVA_SERVER_NAME (server_name)");
  if (Sender.Param(QStringLiteral("USER NAME")).trimmed().isEmpty())
    faltam << QStringLiteral("KORVA_USER_NAME (user_name)");
  if (ConfiguracaoModulo("ROLE PASSWORD").isEmpty()) faltam << QStringLiteral("KORVA_ROLE_PASSWORD (role_password)");
  if (!faltam.isEmpty())
    throw korva::Error(QStringLiteral("Conexão do módulo não configurada: defina %1 no ambiente ou na seção "
                                      "[database] de ordemcompra.ini.")
                           .arg(faltam.join(QStringLiteral(", "))));
}

void TDataModule_Library::Database1AfterConnect(korva::db::Database& Sender) {
  // The module reaches here only when it connected by itself.
  AtivaPapelKorva(Sender);
  // The role comes first: when AtivaPapelKorva throws, neither block below runs.
  korva::db::Query q(Sender.DatabaseName());
  q.SQL().Add(QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;"));
  q.ExecSQL();
  q.SQL().Clear();
  q.SQL().Add(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"));
  double empresa = 1;
  const QString texto = Sender.Param(QStringLiteral("DEFAULT COMPANY")).trimmed();
  // Company 1 stands in for an empty or unreadable parameter; the reset also discards whatever a
  // failed conversion left in empresa.
  if (texto.isEmpty() || !korva::db::Field::textToFloat(texto, &empresa)) empresa = 1;
  q.ParamByName(QStringLiteral("empresa")).SetAsFloat(empresa);
  q.ExecSQL();
}

void AtivaPapelKorva(korva::db::Database& Sender) {
  // The role password comes from the settings; nothing is built in.
  const QString senhaPapel = ConfiguracaoModulo("ROLE PASSWORD");
  if (senhaPapel.isEmpty())
    throw korva::Error(QStringLiteral("Senha do papel KORVA_USER não configurada: defina KORVA_ROLE_PASSWORD no "
                                      "ambiente ou role_password na seção [database] de ordemcompra.ini."));
  // The password travels as a quoted identifier, so it can never end the statement early.
  if (senhaPapel.contains(u'"') || senhaPapel.contains(u'\n') || senhaPapel.contains(u'\r'))
    throw korva::Error(QStringLiteral("Senha do papel KORVA_USER inválida: não pode conter aspas duplas nem quebras de linha."));

  korva::db::Query q(Sender.DatabaseName());
  // SET ROLE takes no bind parameter for the password, so it is joined into the text. The quotes
  // keep its case, and the check above must stay ahead of this line, since a quote inside would
  // close the identifier.
  q.SQL().Add(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY \"") + senhaPapel + u'"');
  q.ExecSQL();
}

// The fixed options of ParametrosProprios are not copied. The list holds the password in plain
// text.
QStringList ParametrosDaBase(const korva::db::Database& Base) {
  QStringList parametros;
  for (const QString& nome : {QStringLiteral("SERVER NAME"), QStringLiteral("DEFAULT COMPANY"),
                              QStringLiteral("USER NAME"), QStringLiteral("PASSWORD")})
    parametros << nome + u'=' + Base.Param(nome);
  return parametros;
}

// Changes the session only: DEFAULT COMPANY in Database1's parameters stays as it was, so a new
// connection handled by Database1AfterConnect starts from that company again.
void TDataModule_Library::SetEmpresa(double codigo_empresa) {
  korva::db::Query q(Database1.DatabaseName());
  q.SQL().Add(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"));
  q.ParamByName(QStringLiteral("empresa")).SetAsFloat(codigo_empresa);
  q.ExecSQL();
}
