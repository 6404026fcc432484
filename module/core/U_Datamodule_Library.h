#pragma once
// TDataModule_Library: what the whole module shares. Database1 is the connection every
// query names through "Data_Base"; it works on the host's session once DBSync has run,
// and before that connects by itself only with what the settings give. The language
// dispatcher every window translator follows, and the grid suite's localizer.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/db/Database.h"
#include "platform/ui/Language.h"

// Translations of the grid suite's own texts, from an ini file: one section per language in
// file order; LanguageIndex counts them from 0; active, it is what the grids show.
using TcxLocalizer = korva::ui::Localizer;

class TDataModule_Library : public QObject {
  Q_OBJECT
public:
  explicit TDataModule_Library(QObject* owner = nullptr);
  ~TDataModule_Library() override;

  korva::db::Database Database1;
  korva::ui::LanguageDispatcher& siLangDispatcher_Main;
  TcxLocalizer cxLocalizer;

  void DataModuleCreate(QObject* Sender);
  void Database1BeforeConnect(korva::db::Database& Sender);
  void Database1AfterConnect(korva::db::Database& Sender);
  // Makes codigo_empresa the company of the session.
  void SetEmpresa(double codigo_empresa);

  // The parameters the module connects with by itself (before DBSync): fixed values plus
  // SERVER NAME, USER NAME and PASSWORD from the settings; none of them is built in.
  static QStringList ParametrosProprios();
};

// Created at load; clears itself when the data module dies.
extern QPointer<TDataModule_Library> DataModule_Library;

// The folder of the host's executable (the process's, not the library's), where the grid
// translations and the module's settings file are looked for. Tests point it elsewhere. A
// plain function pointer: it is set before anything runs at load, the data module included.
extern QString (*PastaExecutavel)();
QString PastaExecutavelHospedeiro();

// Where the module's own settings come from: the environment (KORVA_SERVER_NAME,
// KORVA_USER_NAME, KORVA_PASSWORD, KORVA_ROLE_PASSWORD, KORVA_WEBHOOK_TIMEOUT, KORVA_MAIL_KEY,
// KORVA_MAIL_TIMEOUT, KORVA_CEP_URL, KORVA_CEP_TIMEOUT, KORVA_CEP_TOKEN_PREFIX, KORVA_CEP_TOKEN_DIGIT,
// KORVA_CEP_TOKEN_SUFFIX) over the [database] section (server_name, user_name, password,
// role_password), the [webhook] section (timeout_ms) and the [mail] section (key: the key that
// seals a remembered mail password; timeout_ms) and the [cep] section (url, timeout_ms,
// token_prefix, token_digit, token_suffix) and the [services] section (ca_file:
// KORVA_CA_FILE; allow_plain_http: KORVA_ALLOW_PLAIN_HTTP) of the file named by
// KORVA_MODULE_SETTINGS, or of "ordemcompra.ini" beside the host's executable.
QString ConfiguracaoModulo(const char* chave);

// Hands the outside-service settings to the HTTP client before a call: the extra trusted CA file
// ("CA FILE") and whether credentials may go over plain http ("ALLOW PLAIN HTTP": 1, true or
// yes; for a test installation only). A setting that is not given leaves the client as it is.
void AplicaConfiguracaoRede();

// Enables the role KORVA_USER on a session the module opened by itself, with the role password
// of the settings (a clear error when it is missing). The shared database runs it after
// connecting, and so does every second connection of the module.
void AtivaPapelKorva(korva::db::Database& Sender);

// What a second connection of the module copies from the shared database: its "SERVER NAME",
// "DEFAULT COMPANY", "USER NAME" and "PASSWORD" lines. The caller clears them from its own
// list as soon as it has connected.
QStringList ParametrosDaBase(const korva::db::Database& Base);
