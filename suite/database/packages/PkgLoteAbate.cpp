// The functions the slaughter-lot statements call per lot or per price row: the pens, rancher,
// farm, species and rendering heads of a lot, a currency's symbol, a classification's discount,
// the company's purchase unit and the working days of a period.
#include <QDate>

#include "platform/db/Session.h"
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

namespace {

QVariant umValor(CallContext& c, const char* sql, std::initializer_list<std::pair<const char*, QVariant>> binds) {
  db::ParamMap p;
  for (const auto& [nome, valor] : binds) p.setValue(QString::fromLatin1(nome), valor);
  return c.session.scalar(QString::fromUtf8(sql), &p);
}

// The first received item allocated to a lot (its reception gives the farm and the owner).
const char* const kPrimeiroRecebimento =
    "(SELECT R.ID_PROPRIEDADE_RURAL, R.ID_ENTIDADE_PROPRIETARIO"
    "   FROM KORVA_PEC.LOTE_ABATE_CURRAL LC"
    "   JOIN KORVA_PEC.ITEM_RECEBIMENTO_GADO IR ON IR.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO"
    "   JOIN KORVA_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = IR.ID_RECEBIMENTO_GADO"
    "  WHERE LC.ID_LOTE_ABATE = :l"
    "  ORDER BY LC.ID_LOTE_ABATE_CURRAL) ";

}  // namespace

void registerPkgLoteAbate() {
  auto& r = db::oracle::PackageRegistry::instance();

  // The pens of the lot, in order, separated by ", " (by " - " when the second argument is 1).
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.CURRAIS"), [](CallContext& c) -> QVariant {
    const bool traco = c.hasArg(1, "P_FORMATO") && c.arg(1, "P_FORMATO").toInt() == 1;
    return umValor(c,
                   "SELECT LISTAGG(X.NUMERO_CURRAL, :s) WITHIN GROUP (ORDER BY X.NUMERO_CURRAL)"
                   "  FROM (SELECT DISTINCT LC.NUMERO_CURRAL FROM KORVA_PEC.LOTE_ABATE_CURRAL LC"
                   "         WHERE LC.ID_LOTE_ABATE = :l AND LC.NUMERO_CURRAL IS NOT NULL) X",
                   {{"l", c.arg(0, "P_ID_LOTE_ABATE")}, {"s", traco ? QStringLiteral(" - ") : QStringLiteral(", ")}});
  });

  // The owner of the first reception allocated to the lot; null when the lot has none.
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE"), [](CallContext& c) -> QVariant {
    return umValor(c,
                   (QByteArray("SELECT E.NOME FROM ") + kPrimeiroRecebimento +
                    "X JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = X.ID_ENTIDADE_PROPRIETARIO")
                       .constData(),
                   {{"l", c.arg(0, "P_ID_LOTE_ABATE")}});
  });

  // The farm of the first reception allocated to the lot; null when the lot has none.
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE"), [](CallContext& c) -> QVariant {
    return umValor(c,
                   (QByteArray("SELECT P.DESCRICAO FROM ") + kPrimeiroRecebimento +
                    "X JOIN KORVA_PEC.PROPRIEDADE_RURAL P ON P.ID_PROPRIEDADE_RURAL = X.ID_PROPRIEDADE_RURAL")
                       .constData(),
                   {{"l", c.arg(0, "P_ID_LOTE_ABATE")}});
  });

  // Heads of the lot sent to rendering: its carcasses of a rendering typification.
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.QUANTIDADE_GRAXARIA"), [](CallContext& c) -> QVariant {
    return umValor(c,
                   "SELECT COUNT(1) FROM KORVA_PEC.CARCACA_PESAGEM CP"
                   "  JOIN KORVA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = CP.ID_TIPIFICACAO_GADO"
                   " WHERE CP.ID_LOTE_ABATE = :l AND T.GRAXARIA = 1",
                   {{"l", c.arg(0, "P_ID_LOTE_ABATE")}});
  });

  // The species of an order, as text: those received into the lot (from the farm, when one
  // is given) when a lot is given and has any, else those of the order's items.
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO"), [](CallContext& c) -> QVariant {
    const QVariant ordem = c.arg(0, "P_ID_ORDEM_COMPRA_GADO");
    const QVariant propriedade = c.hasArg(1, "P_ID_PROPRIEDADE_RURAL") ? c.arg(1, "P_ID_PROPRIEDADE_RURAL") : QVariant();
    const QVariant lote = c.hasArg(2, "P_ID_LOTE_ABATE") ? c.arg(2, "P_ID_LOTE_ABATE") : QVariant();
    if (!db::isNull(lote)) {
      const QVariant doLote = umValor(
          c,
          "SELECT LISTAGG(X.DESCRICAO, ', ') WITHIN GROUP (ORDER BY X.DESCRICAO)"
          "  FROM (SELECT DISTINCT E.DESCRICAO FROM KORVA_PEC.LOTE_ABATE_CURRAL LC"
          "          JOIN KORVA_PEC.ITEM_RECEBIMENTO_GADO IR ON IR.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO"
          "          JOIN KORVA_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = IR.ID_RECEBIMENTO_GADO"
          "          JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = IR.ID_ESPECIE_GADO"
          "         WHERE LC.ID_LOTE_ABATE = :l AND (:p IS NULL OR R.ID_PROPRIEDADE_RURAL = :p)) X",
          {{"l", lote}, {"p", propriedade}});
      if (!db::isNull(doLote)) return doLote;
    }
    return umValor(c,
                   "SELECT LISTAGG(X.DESCRICAO, ', ') WITHIN GROUP (ORDER BY X.DESCRICAO)"
                   "  FROM (SELECT DISTINCT E.DESCRICAO FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO I"
                   "          JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO"
                   "         WHERE I.ID_ORDEM_COMPRA_GADO = :o) X",
                   {{"o", ordem}});
  });

  // The symbol of a currency.
  r.addFunction(QStringLiteral("KORVA_FIN.PKG_INDICE.CIFRA_MOEDA"), [](CallContext& c) -> QVariant {
    return umValor(c, "SELECT CIFRA FROM KORVA_FIN.INDICE WHERE CODIGO_INDICE = :i", {{"i", c.arg(0, "P_CODIGO_INDICE")}});
  });

  // A classification's discount by value; 0 when it has none.
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_CLASSIFICACAO_PESAGEM.VALOR_DESCONTO_POR_INDICE"),
                [](CallContext& c) -> QVariant {
                  const QVariant v = umValor(c,
                                             "SELECT VALOR_DESCONTO FROM KORVA_PEC.CLASSIFICACAO_PESAGEM"
                                             " WHERE ID_CLASSIFICACAO_PESAGEM = :c",
                                             {{"c", c.arg(0, "P_ID_CLASSIFICACAO_PESAGEM")}});
                  return db::isNull(v) ? QVariant(0.0) : v;
                });

  // The company's purchase unit as its readers test it: the stored 'A' (arroba) reads '@', any other
  // unit as stored ('K' kilogram); 'K' without parameters.
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_PARAM_ORDEM_COMPRA_GADO.UNIDADE_COMPRA"), [](CallContext& c) -> QVariant {
    const QVariant v = umValor(c,
                               "SELECT DECODE(UNIDADE_COMPRA, 'A', '@', UNIDADE_COMPRA) FROM KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO"
                               " WHERE CODIGO_EMPRESA = :e",
                               {{"e", c.arg(0, "P_CODIGO_EMPRESA")}});
    return db::isNull(v) ? QVariant(QStringLiteral("K")) : v;
  });
}

}  // namespace korva::suite::packages
