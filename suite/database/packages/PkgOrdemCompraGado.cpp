// The cattle-purchase packages the purchase-order list reads for each order: the text of a
// situation, the farm's road distances, the slaughter-forecast state of a line's day and the
// monitoring status of an order. Also the two KORVA functions the list names: which
// companies the user may see and the CNPJ mask.
#include <QMap>

#include "platform/db/Session.h"
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

QVariant descricaoSituacao(const QVariant& situacao) {
  if (db::isNull(situacao)) return {};
  static const QMap<QString, QString> textos{
      {QStringLiteral("PE"), QStringLiteral("Pendente")},
      {QStringLiteral("FE"), QStringLiteral("Fechada")},
      {QStringLiteral("AP"), QStringLiteral("Aprovada")},
      {QStringLiteral("RE"), QStringLiteral("Recebida")},
      {QStringLiteral("AC"), QStringLiteral("Acerto Calculado")},
      {QStringLiteral("CA"), QStringLiteral("Cancelada")},
  };
  const auto it = textos.constFind(situacao.toString().trimmed().toUpper());
  return it == textos.constEnd() ? QVariant() : QVariant(it.value());
}

QVariant formataCnpj(const QVariant& cnpj) {
  if (db::isNull(cnpj)) return {};
  QString d;
  for (const QChar c : cnpj.toString())
    if (c.isDigit()) d += c;
  if (d.size() > 14) return cnpj.toString();
  d = d.rightJustified(14, u'0');
  return QStringLiteral("%1.%2.%3/%4-%5").arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

void registerPkgOrdemCompraGado() {
  auto& r = db::oracle::PackageRegistry::instance();
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_ORDEM_COMPRA_GADO.DESCRICAO_SITUACAO"),
                [](CallContext& c) { return descricaoSituacao(c.arg(0, "P_SITUACAO")); });

  // Kilometres of road of one kind ('T' earth, 'A' asphalt) from the farm to the company; 0 unknown.
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL"),
                [](CallContext& c) -> QVariant {
                  db::ParamMap p{{QStringLiteral("p"), c.arg(0, "P_ID_PROPRIEDADE_RURAL")},
                                 {QStringLiteral("e"), c.arg(1, "P_CODIGO_EMPRESA")},
                                 {QStringLiteral("t"), c.arg(2, "P_TIPO")}};
                  const QVariant v = c.session.scalar(
                      QStringLiteral("SELECT DISTANCIA FROM KORVA_PEC.PROPRIEDADE_RURAL_DISTANCIA "
                                     "WHERE ID_PROPRIEDADE_RURAL = :p AND CODIGO_EMPRESA = :e AND TIPO_ESTRADA = :t"),
                      &p);
                  return db::isNull(v) ? QVariant(0.0) : v;
                });

  // 'F' when the forecast of the line's slaughter day is closed, else 'P'.
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_ESCALA_ORDEM_COMPRA.SITUACAO_PREVISAO_EMPRESA"),
                [](CallContext& c) -> QVariant {
                  db::ParamMap p{{QStringLiteral("l"), c.arg(0, "P_ID_LINHA_PRODUCAO")},
                                 {QStringLiteral("d"), c.arg(1, "P_DATA_ABATE")}};
                  const QVariant v = c.session.scalar(
                      QStringLiteral("SELECT SITUACAO FROM KORVA_PEC.PREVISAO_ESCALA_ABATE "
                                     "WHERE ID_LINHA_PRODUCAO = :l AND DATA_ABATE = TRUNC(:d)"),
                      &p);
                  return v.toString() == QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("P");
                });

  // The badge word of the order's newest monitoring request: the verdict of an answered request
  // when it released or blocked, "Em Análise" while the service has it, else null (an alert, a
  // request with insufficient data or none at all).
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_ORDEM_COMPRA_MONITORAMENTO.STATUS_MONITORAMENTO"),
                [](CallContext& c) -> QVariant {
                  db::ParamMap p{{QStringLiteral("o"), c.arg(0, "P_ID_ORDEM_COMPRA_GADO")}};
                  return c.session.scalar(
                      QStringLiteral("SELECT CASE WHEN M.SITUACAO_SOLICITACAO = 2 AND M.SITUACAO_MONITORAMENTO = 1 "
                                     "THEN 'Liberado' "
                                     "WHEN M.SITUACAO_SOLICITACAO = 2 AND M.SITUACAO_MONITORAMENTO = 3 THEN 'Bloqueado' "
                                     "WHEN M.SITUACAO_SOLICITACAO IN (0, 1) THEN 'Em Análise' END "
                                     "FROM KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO M "
                                     "WHERE M.ID_ORDEM_COMPRA_MONITORAMENTO = (SELECT MAX(X.ID_ORDEM_COMPRA_MONITORAMENTO) "
                                     "FROM KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO X WHERE X.ID_ORDEM_COMPRA_GADO = :o)"),
                      &p);
                });

  // 1 when the session user may work on the company, else 0.
  r.addFunction(QStringLiteral("KORVA.PERMISSAO_EMPRESA"), [](CallContext& c) -> QVariant {
    db::ParamMap p{{QStringLiteral("u"), c.session.userName().toUpper()}, {QStringLiteral("e"), c.arg(0, "P_CODIGO_EMPRESA")}};
    const QVariant v = c.session.scalar(
        QStringLiteral("SELECT COUNT(*) FROM KORVA.USUARIO_EMPRESA WHERE USUARIO = :u AND CODIGO_EMPRESA = :e"), &p);
    return v.toInt() > 0 ? 1.0 : 0.0;
  });

  r.addFunction(QStringLiteral("KORVA.FORMATA_CNPJ"), [](CallContext& c) { return formataCnpj(c.arg(0, "P_CNPJ")); });
  // "999.999.999-99"; a text with more than 11 digits comes back as it is.
  r.addFunction(QStringLiteral("KORVA.FORMATA_CPF"), [](CallContext& c) -> QVariant {
    const QVariant cpf = c.arg(0, "P_CPF");
    if (db::isNull(cpf)) return {};
    QString d;
    for (const QChar ch : cpf.toString())
      if (ch.isDigit()) d += ch;
    if (d.size() > 11) return cpf.toString();
    d = d.rightJustified(11, u'0');
    return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
  });
  // State registrations and identity numbers are printed as they were typed.
  r.addFunction(QStringLiteral("KORVA.FORMATA_RG_INSCRICAO"), [](CallContext& c) { return c.arg(0, "P_RG_INSCRICAO"); });
}

}  // namespace korva::suite::packages
