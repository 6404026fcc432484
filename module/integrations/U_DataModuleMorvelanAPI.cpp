/*
 * Writes integration log rows through a stored procedure. The constructor sets the PL/SQL block
 * once, and InsereLog binds all nine parameters again and executes it, so no value from an earlier
 * call remains. Calls on one instance share Q_InsereLog and must not overlap.
 */
#include "module/integrations/U_DataModuleMorvelanAPI.h"

#include <QStringList>

#include "platform/db/Field.h"

TDMMorvelanAPI* DMMorvelanAPI = nullptr;

TDMMorvelanAPI::TDMMorvelanAPI(const QString& databaseName) : Q_InsereLog(databaseName) {
  Q_InsereLog.SQL().Assign(QStringList{
      QStringLiteral("begin"),
      QStringLiteral("  KORVA_MAT.PKG_INTEGRACAO_LOG.INSERIR_LOG(:p_id_integracao_recurso, :p_identificador, :p_chave,"),
      QStringLiteral("    :p_situacao, :p_jsonenvio, :p_jsonretorno, :p_mensagemretorno, :p_resolve_pendencia,"),
      QStringLiteral("    :p_id_morvelanapi_contingencia);"),
      QStringLiteral("end;")});
}

void TDMMorvelanAPI::InsereLog(double idRecurso, const QString& identificador, const QString& chave,
                               const QString& situacao, const QString& jsonEnvio, const QString& jsonRetorno,
                               const QString& mensagemRetorno) {
  // Binds one text parameter, fixing its type as string before the value is set.
  const auto texto = [this](const char* nome, const QString& valor) {
    auto& p = Q_InsereLog.ParamByName(QString::fromLatin1(nome));
    p.SetDataType(korva::db::FieldType::String);
    p.SetValue(valor);
  };
  Q_InsereLog.ParamByName(QStringLiteral("p_id_integracao_recurso")).SetAsFloat(idRecurso);
  texto("p_identificador", identificador);
  texto("p_chave", chave);
  texto("p_situacao", situacao);
  texto("p_jsonenvio", jsonEnvio);
  texto("p_jsonretorno", jsonRetorno);
  texto("p_mensagemretorno", mensagemRetorno);
  Q_InsereLog.ParamByName(QStringLiteral("p_resolve_pendencia")).SetAsFloat(0);
  Q_InsereLog.ParamByName(QStringLiteral("p_id_morvelanapi_contingencia")).SetAsFloat(0);
  // Nothing is caught here, so an exception from the execution reaches the caller of InsereLog.
  Q_InsereLog.ExecSQL();
}
