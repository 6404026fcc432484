// The cost split of payable titles as the database writes it: from an entry note's
// distribution (KORVA_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR), from an
// apportionment table (KORVA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR), and the
// ledger account of a commitment (KORVA_FIN.PROCURA_CONTA_EMPENHO).
#include <vector>

#include "platform/db/Decimal.h"
#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

namespace {

struct Parte {
  QVariant empenho, objeto;
  double peso;
};

// Replaces the title's rows by one per part, each the title's value times its weight over
// the weights' total, rounded to cents, but never more than the parts before it left; the last
// takes what is left, so the rows add up to the value exactly and none goes against its sign
// (4 x 25 % of 0.02 gives 0.01, 0.01, 0, 0, not a last row of -0.01).
void reparte(db::Session& s, const QVariant& titulo, const std::vector<Parte>& partes) {
  db::ParamMap t{{QStringLiteral("t"), titulo}};
  const double valor =
      s.scalar(QStringLiteral("SELECT NVL(VALOR, 0) FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :t"), &t)
          .toDouble();
  s.execute(QStringLiteral("DELETE FROM KORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :t"), &t);
  double pesos = 0;
  for (const Parte& p : partes) pesos = db::decimalValue(pesos + p.peso);
  double restante = valor;
  for (size_t i = 0; i < partes.size(); ++i) {
    const bool ultima = i + 1 == partes.size();
    double parte =
        ultima ? restante : (pesos == 0 ? 0 : db::roundHalfUp(db::decimalValue(valor * partes[i].peso / pesos), 2));
    // What is left bounds the part, on the value's side of zero.
    if (valor >= 0 ? db::compareAtScale(parte, restante, 2) > 0 : db::compareAtScale(parte, restante, 2) < 0)
      parte = restante;
    restante = db::decimalValue(restante - parte);
    db::ParamMap p{{QStringLiteral("t"), titulo},
                   {QStringLiteral("e"), partes[i].empenho},
                   {QStringLiteral("o"), partes[i].objeto},
                   {QStringLiteral("v"), parte}};
    s.execute(QStringLiteral("INSERT INTO KORVA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
                             "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR) "
                             "VALUES (KORVA_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :t, :e, :o, :v)"),
              &p);
  }
}

struct Partes : db::ResultSink {
  std::vector<Parte> lidas;
  void columns(const std::vector<db::ColumnInfo>&) override {}
  bool wantsColumns() const override { return false; }
  void row(const db::RowReader& r) override { lidas.push_back({r.value(0), r.value(1), r.value(2).toDouble()}); }
};

std::vector<Parte> partes(db::Session& s, const QString& sql, const QVariant& chave) {
  db::ParamMap p{{QStringLiteral("k"), chave}};
  Partes out;
  s.execute(sql, &p, &out);
  return std::move(out.lidas);
}

}  // namespace

void registerPkgCustoTitulo() {
  auto& r = db::oracle::PackageRegistry::instance();
  r.addProcedure(QStringLiteral("KORVA_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR"), [](CallContext& c) {
    const QVariant nota = c.arg(0, "P_SEQUENCIAL_NOTA_ENTRADA");
    reparte(c.session, c.arg(1, "P_SEQUENCIAL_TITULO_PAGAR"),
            partes(c.session,
                   QStringLiteral("SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, NVL(VALOR, 0) FROM KORVA_MAT.NOTA_ENTRADA_CUSTO "
                                  "WHERE SEQUENCIAL_NOTA_ENTRADA = :k ORDER BY ID_NOTA_ENTRADA_CUSTO"),
                   nota));
  });
  r.addProcedure(QStringLiteral("KORVA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR"), [](CallContext& c) {
    const QVariant tabela = c.arg(0, "P_ID_TABELA_RATEIO");
    db::ParamMap p{{QStringLiteral("k"), tabela}};
    if (c.session.scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_GER.TABELA_RATEIO WHERE ID_TABELA_RATEIO = :k"), &p)
            .toInt() == 0)
      throw db::DatabaseError(20001, QStringLiteral("Tabela de rateio %1 não encontrada.").arg(tabela.toString()));
    reparte(c.session, c.arg(1, "P_SEQUENCIAL_TITULO_PAGAR"),
            partes(c.session,
                   QStringLiteral("SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, NVL(PERCENTUAL, 0) FROM KORVA_GER.TABELA_RATEIO_ITEM "
                                  "WHERE ID_TABELA_RATEIO = :k ORDER BY ID_TABELA_RATEIO_ITEM"),
                   tabela));
  });
  // The ledger account a commitment is booked to in a company's chart (or its parent's): the
  // commitment code is the account's number.
  r.addFunction(QStringLiteral("KORVA_FIN.PROCURA_CONTA_EMPENHO"), [](CallContext& c) -> QVariant {
    db::ParamMap p{{QStringLiteral("e"), c.arg(0, "P_CODIGO_EMPENHO")}, {QStringLiteral("m"), c.arg(1, "P_CODIGO_EMPRESA")}};
    return c.session.scalar(
        QStringLiteral("SELECT MIN(C.CONTA) FROM KORVA_FIS.CONTA_CONTABIL C WHERE C.CONTA = :e "
                       "   AND (C.CODIGO_EMPRESA = :m OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F "
                       "                                                      WHERE F.CODIGO_EMPRESA_FILIAL = :m))"),
        &p);
  });
}

}  // namespace korva::suite::packages
