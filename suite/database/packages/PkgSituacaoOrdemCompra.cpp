// The situation changes of a cattle purchase order: close, approve and cancel, and their undos;
// the record of an order's modification.
// Each checks the situation the order stands in and writes the new one; none commits (the
// caller's transaction, if any, decides).
#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

namespace {

// The order's stored situation, blank read as "PE"; an unknown order refuses.
QString situacaoDe(CallContext& c, const QVariant& ordem) {
  db::ParamMap p{{QStringLiteral("o"), ordem}};
  const QVariant n = db::isNull(ordem) ? QVariant(0) : c.session.scalar(
      QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :o"), &p);
  if (n.toInt() == 0)
    throw db::DatabaseError(20001, QStringLiteral("Ordem de compra %1 não encontrada.").arg(ordem.toString()));
  const QVariant s = c.session.scalar(
      QStringLiteral("SELECT SITUACAO FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :o"), &p);
  const QString t = db::isNull(s) ? QString() : s.toString().trimmed();
  return t.isEmpty() ? QStringLiteral("PE") : t;
}

struct Transicao {
  const char* procedimento;
  // The situation the order must stand in; with negado, the one it must not.
  const char* de;
  bool negado;
  const char* para;
  const char* recusa;
  // Further columns the change writes, as ", COLUMN = value" pairs.
  const char* tambem = "";
};

void registra(const Transicao& t) {
  db::oracle::PackageRegistry::instance().addProcedure(
      QStringLiteral("KORVA_PEC.PKG_ORDEM_COMPRA_GADO.") + QString::fromLatin1(t.procedimento),
      [t](CallContext& c) {
        const QVariant ordem = c.arg(0, "P_ID_ORDEM_COMPRA_GADO");
        const QString atual = situacaoDe(c, ordem);
        const bool esta = atual == QLatin1String(t.de);
        if (esta == t.negado) throw db::DatabaseError(20001, QString::fromUtf8(t.recusa));
        db::ParamMap p{{QStringLiteral("o"), ordem}, {QStringLiteral("s"), QString::fromLatin1(t.para)}};
        c.session.execute(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = :s") +
                              QString::fromLatin1(t.tambem) + QStringLiteral(" WHERE ID_ORDEM_COMPRA_GADO = :o"),
                          &p);
      });
}

// GERA_LOG_MODIFICAO_OC: records a modification of the order (who and when), copies its items
// and payment terms as they stand, and marks the order with it.
void registraModificacao() {
  db::oracle::PackageRegistry::instance().addProcedure(
      QStringLiteral("KORVA_PEC.PKG_ORDEM_COMPRA_GADO.GERA_LOG_MODIFICAO_OC"), [](CallContext& c) {
        const QVariant ordem = c.arg(0, "P_ID_ORDEM_COMPRA_GADO");
        situacaoDe(c, ordem);
        const QVariant id = c.session.scalar(QStringLiteral("SELECT KORVA_PEC.SQ_MODIFICA_OC.NEXTVAL FROM DUAL"));
        db::ParamMap p{{QStringLiteral("o"), ordem}, {QStringLiteral("m"), id}};
        c.session.execute(QStringLiteral("INSERT INTO KORVA_PEC.MODIFICA_OC (ID_MODIFICA_OC, ID_ORDEM_COMPRA_GADO, "
                                         "DATA_MODIFICACAO, USUARIO) VALUES (:m, :o, SYSDATE, USER)"),
                          &p);
        c.session.execute(QStringLiteral(
                              "INSERT INTO KORVA_PEC.MODIFICA_OC_ITEM (ID_MODIFICA_OC, ID_ORDEM_COMPRA_GADO, "
                              "ID_ITEM_ORDEM_COMPRA_GADO, ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA)\n"
                              "SELECT :m, I.ID_ORDEM_COMPRA_GADO, I.ID_ITEM_ORDEM_COMPRA_GADO, I.ID_ESPECIE_GADO, "
                              "I.QUANTIDADE, I.PESO_MEDIO, I.VALOR_ARROBA\n"
                              "  FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO I WHERE I.ID_ORDEM_COMPRA_GADO = :o"),
                          &p);
        c.session.execute(QStringLiteral(
                              "INSERT INTO KORVA_PEC.MODIFICA_OC_PRAZO (ID_MODIFICA_OC, ID_ORDEM_COMPRA_GADO, "
                              "ID_FORMA_PAGAMEN_ORDEM_COMPRA, CODIGO_FORMA_PAGAMENTO, DATA, PORCENTAGEM, VALOR_PARCELA)\n"
                              "SELECT :m, F.ID_ORDEM_COMPRA_GADO, F.ID_FORMA_PAGAMEN_ORDEM_COMPRA, "
                              "F.CODIGO_FORMA_PAGAMENTO, F.DATA, F.PORCENTAGEM, F.VALOR_PARCELA\n"
                              "  FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA F WHERE F.ID_ORDEM_COMPRA_GADO = :o"),
                          &p);
        c.session.execute(
            QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET ID_MODIFICA_OC = :m WHERE ID_ORDEM_COMPRA_GADO = :o"),
            &p);
      });
}

}  // namespace

void registerPkgSituacaoOrdemCompra() {
  static const Transicao transicoes[] = {
      {"FECHAR", "PE", false, "FE", "Somente uma ordem de compra pendente pode ser fechada."},
      {"DESFAZER_FECHAR", "FE", false, "PE", "A ordem de compra não está fechada."},
      // The approval is stamped here, never by the client; a new approval ends the order's
      // modification, and its undo clears the stamps as undoing a closing clears the closing's.
      {"APROVAR", "FE", false, "AP", "Somente uma ordem de compra fechada pode ser aprovada.",
       ", DATA_APROVACAO = SYSDATE, USUARIO_APROVACAO = USER, ID_MODIFICA_OC = NULL"},
      {"DESFAZER_APROVAR", "AP", false, "FE", "A ordem de compra não está aprovada.",
       ", DATA_APROVACAO = NULL, USUARIO_APROVACAO = NULL"},
      {"CANCELAR", "CA", true, "CA", "A ordem de compra já está cancelada."},
      {"DESFAZER_CANCELAR", "CA", false, "PE", "A ordem de compra não está cancelada."},
  };
  for (const Transicao& t : transicoes) registra(t);
  registraModificacao();
}

}  // namespace korva::suite::packages
