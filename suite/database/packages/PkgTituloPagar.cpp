// KORVA_FIN.PKG_TITULO_PAGAR: what the payables windows ask the database about titles.
#include "platform/db/Session.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

namespace {

bool nulo(const QVariant& v) { return db::isNull(v); }

QVariant valorLiquidado(db::Session& s, const QVariant& titulo, const QVariant& data, const QVariant& moeda) {
  db::ParamMap p{{QStringLiteral("t"), titulo}, {QStringLiteral("d"), data}, {QStringLiteral("m"), moeda}};
  // NUMBER arithmetic in SQL keeps the sums decimal.
  return s.scalar(QStringLiteral(
                      "SELECT NVL((SELECT SUM(P.VALOR) FROM KORVA_FIN.PAGAMENTO_TITULO P, KORVA_FIN.TITULO_PAGAR T "
                      "             WHERE P.SEQUENCIAL_TITULO_PAGAR = :t AND T.SEQUENCIAL_TITULO_PAGAR = :t "
                      "               AND (:d IS NULL OR TRUNC(P.DATA) <= TRUNC(:d)) "
                      "               AND NVL(P.MOEDA_PAGAMENTO, T.CODIGO_INDICE) = :m), 0) + "
                      "       NVL((SELECT SUM(P.VALOR) FROM KORVA_FIN.PAGAMENTO_FATURA P, KORVA_FIN.TITULO_PAGAR T "
                      "             WHERE P.SEQUENCIAL_TITULO_PAGAR = :t AND T.SEQUENCIAL_TITULO_PAGAR = :t "
                      "               AND (:d IS NULL OR TRUNC(P.DATA) <= TRUNC(:d)) "
                      "               AND NVL(P.CODIGO_INDICE, T.CODIGO_INDICE) = :m), 0) FROM DUAL"),
                  &p);
}

QVariant valorAberto(db::Session& s, const QVariant& titulo, const QVariant& data) {
  db::ParamMap p{{QStringLiteral("t"), titulo}};
  const QVariant moeda = s.scalar(
      QStringLiteral("SELECT CODIGO_INDICE FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :t"), &p);
  p.setValue(QStringLiteral("l"), valorLiquidado(s, titulo, data, moeda));
  return s.scalar(QStringLiteral("SELECT CASE WHEN T.DATA_BAIXA IS NOT NULL THEN 0 "
                                 "            ELSE GREATEST(NVL(T.VALOR, 0) - NVL(T.ABATIMENTO, 0) - :l, 0) END "
                                 "  FROM KORVA_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :t"),
                  &p);
}

// The open value adjusted as the editor reckons it for a day: after the due date (a Saturday or
// Sunday one moved to Monday when the day is a Monday) the fine and the daily late interest;
// the interest and the bank-slip fee always; the discount up to its date and the daily
// discount before the due date (only one of them when there is a deduction).
QVariant valorAtualizado(db::Session& s, const QVariant& titulo, const QVariant& data) {
  db::ParamMap p{{QStringLiteral("t"), titulo}};
  const QVariant existe =
      s.scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :t"), &p);
  if (existe.toInt() == 0) return {};
  p.setValue(QStringLiteral("aberto"), valorAberto(s, titulo, data));
  p.setValue(QStringLiteral("hoje"), data);
  return s.scalar(QStringLiteral(
                      "SELECT CASE WHEN X.DATA_BAIXA IS NOT NULL THEN 0 ELSE"
                      "  :aberto"
                      "  + CASE WHEN X.HOJE > X.VENCE AND X.MULTA > 0 THEN X.MULTA ELSE 0 END"
                      "  + CASE WHEN X.HOJE > X.VENCE AND X.MORA_DIARIA > 0 THEN (X.HOJE - X.VENCE) * X.MORA_DIARIA ELSE 0 END"
                      "  + CASE WHEN X.VALOR_JUROS > 0 THEN X.VALOR_JUROS ELSE 0 END"
                      "  - CASE WHEN X.ABATIMENTO > 0 AND X.DESCONTO_VALOR > 0 THEN X.DESCONTO_VALOR"
                      "         WHEN X.ABATIMENTO > 0 THEN X.DESCONTO_DIA"
                      "         ELSE X.DESCONTO_VALOR + X.DESCONTO_DIA END"
                      "  + NVL(X.TAXA_BOLETO, 0) END"
                      "  FROM (SELECT T.DATA_BAIXA, NVL(T.MULTA, 0) MULTA, NVL(T.MORA_DIARIA, 0) MORA_DIARIA,"
                      "               NVL(T.VALOR_JUROS, 0) VALOR_JUROS, NVL(T.ABATIMENTO, 0) ABATIMENTO, T.TAXA_BOLETO,"
                      "               TRUNC(:hoje) HOJE,"
                      "               TRUNC(T.DATA_VENCIMENTO_ORIGINAL) + CASE WHEN TO_CHAR(TRUNC(:hoje), 'D') = '2' THEN"
                      "                 CASE TO_CHAR(TRUNC(T.DATA_VENCIMENTO_ORIGINAL), 'D') WHEN '7' THEN 2 WHEN '1' THEN 1 ELSE 0 END"
                      "               ELSE 0 END VENCE,"
                      "               CASE WHEN T.DATA_DESCONTO IS NOT NULL AND TRUNC(T.DATA_DESCONTO) >= TRUNC(:hoje)"
                      "                     AND NVL(T.DESCONTO, 0) > 0"
                      "                    THEN CASE WHEN NVL(T.TIPO_DESCONTO, 'P') = 'P' THEN T.DESCONTO / 100 * T.VALOR"
                      "                              ELSE T.DESCONTO END"
                      "                    ELSE 0 END DESCONTO_VALOR,"
                      "               CASE WHEN T.DATA_VENCIMENTO_ORIGINAL IS NOT NULL"
                      "                     AND TRUNC(T.DATA_VENCIMENTO_ORIGINAL) > TRUNC(:hoje) AND NVL(T.DESCONTO_DIARIO, 0) > 0"
                      "                    THEN T.DESCONTO_DIARIO * (TRUNC(T.DATA_VENCIMENTO_ORIGINAL) - TRUNC(:hoje))"
                      "                    ELSE 0 END DESCONTO_DIA"
                      "          FROM KORVA_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :t) X"),
                  &p);
}

QVariant valorIndice(db::Session& s, const QVariant& moeda, const QVariant& data) {
  if (nulo(moeda)) return {};
  const QVariant nacional = s.scalar(QStringLiteral("SELECT MAX(MOEDA_NACIONAL) FROM KORVA.CONFIG_KORVA"));
  if (!nulo(nacional) && nacional.toDouble() == moeda.toDouble()) return 1.0;
  db::ParamMap p{{QStringLiteral("m"), moeda}, {QStringLiteral("d"), data}};
  return s.scalar(QStringLiteral("SELECT C.VALOR FROM KORVA_FIN.COTACAO_INDICE C"
                                 " WHERE C.CODIGO_INDICE = :m"
                                 "   AND C.DATA = (SELECT MAX(X.DATA) FROM KORVA_FIN.COTACAO_INDICE X"
                                 "                  WHERE X.CODIGO_INDICE = :m AND X.DATA <= TRUNC(:d))"),
                  &p);
}

// The payee's titles among those listed in the session's IN-list key 0 (a customer's when the
// title has one, else its supplier's), in key order; with a date, only those paid on that day
// directly or through an invoice. Each title gives the text of its expression, joined by ", ".
QVariant concatenaTitulos(CallContext& c, const QString& expressao) {
  db::ParamMap p{{QStringLiteral("f"), c.arg(0, "P_CODIGO_FORNECEDOR")},
                 {QStringLiteral("d"), c.hasArg(1, "P_DATA") ? c.arg(1, "P_DATA") : QVariant()}};
  return c.session.scalar(
      QStringLiteral("SELECT LISTAGG(") + expressao +
          QStringLiteral(", ', ') WITHIN GROUP (ORDER BY T.SEQUENCIAL_TITULO_PAGAR) FROM KORVA_FIN.TITULO_PAGAR T"
                         " WHERE T.SEQUENCIAL_TITULO_PAGAR IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 0)"
                         "   AND NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) = :f"
                         "   AND (:d IS NULL"
                         "        OR EXISTS (SELECT 1 FROM KORVA_FIN.PAGAMENTO_TITULO P WHERE P.SEQUENCIAL_TITULO_PAGAR ="
                         "                   T.SEQUENCIAL_TITULO_PAGAR AND TRUNC(P.DATA) = TRUNC(:d))"
                         "        OR EXISTS (SELECT 1 FROM KORVA_FIN.PAGAMENTO_FATURA P WHERE P.SEQUENCIAL_TITULO_PAGAR ="
                         "                   T.SEQUENCIAL_TITULO_PAGAR AND TRUNC(P.DATA) = TRUNC(:d)))"),
      &p);
}

}  // namespace

void registerPkgTituloPagar() {
  auto& r = db::oracle::PackageRegistry::instance();
  // 1 when that user was released to use that short due date on that title, else 0.
  r.addFunction(QStringLiteral("KORVA_FIN.PKG_TITULO_PAGAR.LIBERACAOVENCIMENTOPAGAR"), [](CallContext& c) {
    db::ParamMap p{{QStringLiteral("empresa"), c.arg(0, "P_CODIGO_EMPRESA")},
                   {QStringLiteral("fornecedor"), c.arg(1, "P_CODIGO_FORNECEDOR")},
                   {QStringLiteral("titulo"), c.arg(2, "P_NUMERO_TITULO")},
                   {QStringLiteral("usuario"), c.arg(3, "P_USUARIO_LIBERADO")},
                   {QStringLiteral("vencimento"), c.arg(4, "P_DATA_VENCIMENTO")}};
    const QVariant n = c.session.scalar(
        QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.LIBERACAO_VENCIMENTO WHERE CODIGO_EMPRESA = :empresa "
                       "AND CODIGO_FORNECEDOR = :fornecedor AND NUMERO_TITULO = :titulo "
                       "AND USUARIO_LIBERADO = :usuario AND TRUNC(DATA_VENCIMENTO) = TRUNC(:vencimento)"),
        &p);
    return QVariant(n.toDouble() > 0 ? 1.0 : 0.0);
  });

  // What the title's payments, direct or through an invoice, settled up to the date in that
  // currency (a payment without a currency is in the title's).
  r.addFunction(QStringLiteral("KORVA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO"), [](CallContext& c) {
    return valorLiquidado(c.session, c.arg(0, "P_SEQUENCIAL_TITULO_PAGAR"), c.arg(1, "P_DATA"), c.arg(2, "P_CODIGO_INDICE"));
  });

  // VALOR less the deduction and what was settled up to the date (every payment without a
  // date); never below 0, and 0 once the title is settled.
  r.addFunction(QStringLiteral("KORVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO"), [](CallContext& c) {
    const QVariant data = c.hasArg(1, "P_DATA") ? c.arg(1, "P_DATA") : QVariant();
    return valorAberto(c.session, c.arg(0, "P_SEQUENCIAL_TITULO_PAGAR"), data);
  });

  // What the title's payments, direct or through an invoice, settled in its own currency.
  r.addFunction(QStringLiteral("KORVA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO"), [](CallContext& c) -> QVariant {
    const QVariant titulo = c.arg(0, "P_SEQUENCIAL_TITULO_PAGAR");
    db::ParamMap p{{QStringLiteral("t"), titulo}};
    const QVariant moeda = c.session.scalar(
        QStringLiteral("SELECT CODIGO_INDICE FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :t"), &p);
    return valorLiquidado(c.session, titulo, QVariant(), moeda);
  });

  // The open value on the date with the fine, late interest, interest, bank-slip fee and
  // discounts of that day.
  r.addFunction(QStringLiteral("KORVA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO"), [](CallContext& c) {
    return valorAtualizado(c.session, c.arg(0, "P_SEQUENCIAL_TITULO_PAGAR"), c.arg(1, "P_DATA"));
  });

  // A currency's rate of the day, or of the last day before with one; 1 for the national
  // currency; Null when there is none.
  r.addFunction(QStringLiteral("KORVA_FIN.VALOR_INDICE"), [](CallContext& c) {
    return valorIndice(c.session, c.arg(0, "P_CODIGO_INDICE"), c.arg(1, "P_DATA"));
  });

  // A title's net value: its value less its deduction.
  r.addFunction(QStringLiteral("KORVA_FIN.VALOR_LIQUIDO_PAGAR"), [](CallContext& c) -> QVariant {
    db::ParamMap p{{QStringLiteral("t"), c.arg(0, "P_SEQUENCIAL_TITULO_PAGAR")}};
    return c.session.scalar(QStringLiteral("SELECT NVL(VALOR, 0) - NVL(ABATIMENTO, 0) FROM KORVA_FIN.TITULO_PAGAR "
                                           "WHERE SEQUENCIAL_TITULO_PAGAR = :t"),
                            &p);
  });

  // What a receipt lists of a payee's titles: numbers, emission dates, due dates, remarks.
  const std::pair<const char*, const char*> concatena[] = {
      {"CONCATENA_NUMERO_TITULO", "T.NUMERO_TITULO"},
      {"CONCATENA_DATA_EMISSAO", "TO_CHAR(T.DATA_EMISSAO, 'DD/MM/YYYY')"},
      {"CONCATENA_DATA_VENCIMENTO", "TO_CHAR(T.DATA_VENCIMENTO, 'DD/MM/YYYY')"},
      {"CONCATENA_OBS_TITULO_RECIBO", "T.OBSERVACAO"},
  };
  for (const auto& [nome, expressao] : concatena) {
    const QString e = QString::fromLatin1(expressao);
    r.addFunction(QStringLiteral("KORVA_FIN.PKG_TITULO_PAGAR.") + QString::fromLatin1(nome),
                  [e](CallContext& c) { return concatenaTitulos(c, e); });
  }

  // The stored title's supplier name.
  r.addFunction(QStringLiteral("KORVA_FIN.DESCRICAO_TITULO"), [](CallContext& c) -> QVariant {
    db::ParamMap p{{QStringLiteral("t"), c.arg(0, "P_SEQUENCIAL_TITULO_PAGAR")}};
    return c.session.scalar(QStringLiteral("SELECT F.RAZAO_SOCIAL FROM KORVA_FIN.TITULO_PAGAR T "
                                           "JOIN KORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR "
                                           "WHERE T.SEQUENCIAL_TITULO_PAGAR = :t"),
                            &p);
  });
}

}  // namespace korva::suite::packages
