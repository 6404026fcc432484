// What the list window's forecast and reprogram dialogs call: closing and reopening the
// slaughter-schedule forecast of a line's day (the state SITUACAO_PREVISAO_EMPRESA reads), and
// moving a stored order to new slaughter and shipping dates, with the daily purchase allowance
// reprocessed when the company keeps it. None commits: the caller's block or the session does.
#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

namespace {

void gravaPrevisao(CallContext& c, const char* situacao) {
  const QVariant linha = c.arg(0, "P_ID_LINHA_PRODUCAO");
  const QVariant dia = c.arg(1, "P_DATA_ABATE");
  if (db::isNull(linha) || db::isNull(dia))
    throw db::DatabaseError(20001, QStringLiteral("Linha de produção e data do abate são obrigatórias."));
  db::ParamMap p{{QStringLiteral("l"), linha}, {QStringLiteral("d"), dia}, {QStringLiteral("s"), QString::fromLatin1(situacao)}};
  c.session.execute(QStringLiteral("DELETE FROM KORVA_PEC.PREVISAO_ESCALA_ABATE "
                                   "WHERE ID_LINHA_PRODUCAO = :l AND DATA_ABATE = TRUNC(:d)"),
                    &p);
  c.session.execute(QStringLiteral("INSERT INTO KORVA_PEC.PREVISAO_ESCALA_ABATE (ID_LINHA_PRODUCAO, DATA_ABATE, SITUACAO) "
                                   "VALUES (:l, TRUNC(:d), :s)"),
                    &p);
}

}  // namespace

void registerPkgEscalaOrdemCompra() {
  auto& r = db::oracle::PackageRegistry::instance();
  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_ESCALA_ORDEM_COMPRA.FECHAR_PREVISAO_ESCALA"),
                 [](CallContext& c) { gravaPrevisao(c, "F"); });
  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_ESCALA_ORDEM_COMPRA.REABRIR_PREVISAO_ESCALA"),
                 [](CallContext& c) { gravaPrevisao(c, "P"); });

  // A key that names no order is refused, so a caller never reports a move that did not happen.
  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_ORDEM_COMPRA_GADO.ATUALIZA_ORDEM_COMPRA_REPROC"), [](CallContext& c) {
    const QVariant ordem = c.arg(0, "P_ID_ORDEM_COMPRA_GADO");
    db::ParamMap chave{{QStringLiteral("o"), ordem}};
    const QVariant empresa =
        db::isNull(ordem) ? QVariant()
                          : c.session.scalar(QStringLiteral("SELECT CODIGO_EMPRESA FROM KORVA_PEC.ORDEM_COMPRA_GADO "
                                                            "WHERE ID_ORDEM_COMPRA_GADO = :o"),
                                             &chave);
    if (db::isNull(empresa))
      throw db::DatabaseError(20001, QStringLiteral("Ordem de compra %1 não encontrada.").arg(ordem.toString()));
    db::ParamMap p{{QStringLiteral("o"), ordem},
                   {QStringLiteral("a"), c.arg(1, "P_DATA_ABATE")},
                   {QStringLiteral("e"), c.arg(2, "P_DATA_EMBARQUE")}};
    c.session.execute(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET DATA_ABATE = TRUNC(:a), "
                                     "DATA_EMBARQUE = TRUNC(:e) WHERE ID_ORDEM_COMPRA_GADO = :o"),
                      &p);
    if (c.arg(3, "P_ATIVA_ALCADA_COMPRA").toInt() == 1) {
      db::ParamMap s{{QStringLiteral("e"), empresa}, {QStringLiteral("o"), ordem}};
      c.session.execute(
          QStringLiteral("BEGIN KORVA_PEC.PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC(:e, :o); END;"), &s);
    }
  });
}

}  // namespace korva::suite::packages
