// The database side of a lot's billing release and of an order's settlement release: the
// release and its undo set and clear the lot's release dates; the settlement release refuses an
// order without frozen indicators and otherwise leaves only its call in the audit log. Also the
// producer invoice numbers of a lot and whether a ledger account has children.
#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

namespace {

// Runs a query that yields one value, with the key bound under the single name k, so the SQL
// passed in must call its placeholder :k.
QVariant umValor(db::Session& s, const char* sql, const QVariant& chave) {
  db::ParamMap p{{QStringLiteral("k"), chave}};
  return s.scalar(QString::fromUtf8(sql), &p);
}

// A null lot is refused before any query runs, with the same error as an unknown one. Callers run
// this first because an UPDATE on a missing lot would match no row and end without an error.
void exigeLote(CallContext& c, const QVariant& lote) {
  const bool existe = !db::isNull(lote) &&
                      umValor(c.session, "SELECT COUNT(*) FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :k", lote)
                              .toInt() > 0;
  if (!existe) throw db::DatabaseError(20001, QStringLiteral("Lote de abate %1 não encontrado.").arg(lote.toString()));
}

}  // namespace

// Each procedure registered here makes its checks before its single write, so a refusal throws
// with nothing changed by that call. No handler issues a commit itself.
void registerPkgLiberacao() {
  auto& r = db::oracle::PackageRegistry::instance();

  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.LIBERAR_FATURAMENTO"), [](CallContext& c) {
    const QVariant lote = c.arg(0, "P_ID_LOTE_ABATE");
    exigeLote(c, lote);
    // Either date marks the lot as released: with DATA_LIBERACAO_FAT null and
    // DATA_LIBERACAO_FAT_WF filled, NVL yields the second and the release is refused.
    const QVariant liberado =
        umValor(c.session,
                "SELECT NVL(DATA_LIBERACAO_FAT, DATA_LIBERACAO_FAT_WF) FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = :k",
                lote);
    if (!db::isNull(liberado))
      throw db::DatabaseError(20001,
                              QStringLiteral("Lote de abate %1 já liberado para o faturamento.").arg(lote.toString()));
    db::ParamMap p{{QStringLiteral("k"), lote}};
    // Only DATA_LIBERACAO_FAT is written; the check above has just found both dates null.
    c.session.execute(
        QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT = SYSDATE WHERE ID_LOTE_ABATE = :k"), &p);
  });

  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.DESFAZER_LIBERACAO_FATURAMENTO"), [](CallContext& c) {
    const QVariant lote = c.arg(0, "P_ID_LOTE_ABATE");
    exigeLote(c, lote);
    // Counts the lot's settlements that are not cancelled; a null CANCELADO counts as not
    // cancelled. With one settlement at 1 and another at null the count is 1, so the undo is
    // refused.
    const int acertos = umValor(c.session,
                                "SELECT COUNT(*) FROM KORVA_PEC.ACERTO A"
                                "  JOIN KORVA_PEC.ACERTO_LOTE AL ON AL.ID_ACERTO = A.ID_ACERTO"
                                " WHERE AL.ID_LOTE_ABATE = :k AND NVL(A.CANCELADO, 0) = 0",
                                lote)
                            .toInt();
    if (acertos > 0)
      throw db::DatabaseError(
          20001, QStringLiteral("Lote de abate %1 está em acerto: a liberação não pode ser desfeita.").arg(lote.toString()));
    db::ParamMap p{{QStringLiteral("k"), lote}};
    // Both dates are cleared because the release tests both: one left behind would make the next
    // release fail as already done. A lot that was never released also passes through here, and
    // its dates simply stay null.
    c.session.execute(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT = NULL, "
                                     "DATA_LIBERACAO_FAT_WF = NULL WHERE ID_LOTE_ABATE = :k"),
                      &p);
  });

  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_ORDEM_COMPRA_GADO.LIBERAR_ACERTO"), [](CallContext& c) {
    const QVariant ordem = c.arg(0, "P_ID_ORDEM_COMPRA_GADO");
    // A null order counts as zero indicators without a query, so it meets the same refusal as an
    // order that has none.
    const int indicadores =
        db::isNull(ordem) ? 0
                          : umValor(c.session,
                                    "SELECT COUNT(*) FROM KORVA_PEC.ORDEM_COMPRA_GADO_INDICADOR"
                                    " WHERE ID_ORDEM_COMPRA_GADO = :k",
                                    ordem)
                                .toInt();
    if (indicadores == 0)
      throw db::DatabaseError(
          20001, QStringLiteral("Ordem de compra %1 sem indicadores para o acerto.").arg(ordem.toString()));
    db::ParamMap p{{QStringLiteral("u"), c.session.userName().toUpper()},
                   {QStringLiteral("a"), QStringLiteral("PKG_ORDEM_COMPRA_GADO.LIBERAR_ACERTO")},
                   {QStringLiteral("o"), ordem.toString()}};
    c.session.execute(QStringLiteral("INSERT INTO KORVA.LOG_KORVA (USUARIO, DATA, FORM, ACTION, OBSERVACAO) "
                                     "VALUES (:u, SYSDATE, 'KORVA_PEC', :a, :o)"),
                      &p);
  });

  // The producer invoices of the lot's order, by number, joined by ", " (null when none).
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.NOTAS_FISCAIS"), [](CallContext& c) -> QVariant {
    // The list belongs to the order, so lots sharing an order get the same text. Without DISTINCT,
    // a number held by two invoice rows appears twice.
    return umValor(c.session,
                   "SELECT LISTAGG(N.NUMERO_NOTA, ', ') WITHIN GROUP (ORDER BY N.NUMERO_NOTA)"
                   "  FROM KORVA_PEC.NOTA_FISCAL_PRODUTOR N"
                   "  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_ORDEM_COMPRA_GADO = N.ID_ORDEM_COMPRA_GADO"
                   " WHERE L.ID_LOTE_ABATE = :k AND N.NUMERO_NOTA IS NOT NULL",
                   c.arg(0, "P_ID_LOTE_ABATE"));
  });

  // 1 when another account of the chart extends the account's number (its children), else 0.
  r.addFunction(QStringLiteral("KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS"), [](CallContext& c) -> QVariant {
    // Children are found by prefix on the number's text, at any depth: for account 11, both 110
    // and 1105 count, while 12 does not. The longer-length test keeps out accounts with the same
    // number. A null or unknown code joins nothing and counts 0.
    const QVariant filhos = umValor(c.session,
                                    "SELECT COUNT(*) FROM KORVA_FIS.CONTA_CONTABIL P"
                                    "  JOIN KORVA_FIS.CONTA_CONTABIL F"
                                    "    ON F.CODIGO_CONTA_CONTABIL <> P.CODIGO_CONTA_CONTABIL"
                                    "   AND LENGTH(TO_CHAR(F.CONTA)) > LENGTH(TO_CHAR(P.CONTA))"
                                    "   AND SUBSTR(TO_CHAR(F.CONTA), 1, LENGTH(TO_CHAR(P.CONTA))) = TO_CHAR(P.CONTA)"
                                    " WHERE P.CODIGO_CONTA_CONTABIL = :k",
                                    c.arg(0, "P_CODIGO_CONTA_CONTABIL"));
    return filhos.toInt() > 0 ? 1 : 0;
  });
}

}  // namespace korva::suite::packages
