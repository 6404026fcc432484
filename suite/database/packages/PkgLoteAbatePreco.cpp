// The database side of the slaughter lots: the price rows made from a lot's carcass weighings
// ('M') and from its pens ('V'), the session switches that decide whether a weighing change
// makes them again (KORVA_PEC.PKG_LOTE_ABATE_PRECO.G_GERAR_REGISTROS, KORVA.PKG_RPL's
// replication mode), the numbering of a new lot, the moves of a lot in its day's slaughter
// order and the release and closing of a lot's weighing.
#include <sqlite3.h>

#include <QMap>
#include <optional>

#include "platform/db/Errors.h"
#include "platform/db/Session.h"
#include "platform/db/Value.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

using db::oracle::CallContext;

namespace {

const QString kGerarRegistros = QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE_PRECO.G_GERAR_REGISTROS");
const QString kReplicacao = QStringLiteral("KORVA.PKG_RPL.G_REPLICATION_MODE");
// The closings liberar_pesagem found in the running transaction, per lot: [date, user].
const QString kPesagemLiberada = QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.G_PESAGEM_LIBERADA");

using Row = std::vector<QVariant>;

struct Rows : db::ResultSink {
  std::vector<Row> rows;
  void columns(const std::vector<db::ColumnInfo>&) override {}
  bool wantsColumns() const override { return false; }
  void row(const db::RowReader& r) override {
    Row x;
    for (int i = 0; i < r.columnCount(); ++i) x.push_back(r.value(i));
    rows.push_back(std::move(x));
  }
};

std::vector<Row> select(db::Session& s, const char* sql, db::ParamMap p) {
  Rows out;
  s.execute(QString::fromUtf8(sql), &p, &out);
  return std::move(out.rows);
}

void exec(db::Session& s, const char* sql, db::ParamMap p) { s.execute(QString::fromUtf8(sql), &p); }

// A key part of a group: ids compare as numbers, null matches null.
QString chave(const QVariant& v) { return db::isNull(v) ? QStringLiteral("-") : QString::number(v.toDouble(), 'g', 17); }

struct Lote {
  QVariant ordem;
  bool liberado = false;
  bool pesoVivo = false;
  QVariant pesoFazenda;
  QVariant rendimento;
};

// Null when the lot does not exist.
std::optional<Lote> leLote(db::Session& s, const QVariant& lote) {
  const auto r = select(s,
                        "SELECT L.ID_ORDEM_COMPRA_GADO, NVL(L.DATA_LIBERACAO_FAT, L.DATA_LIBERACAO_FAT_WF),"
                        "       NVL(O.PESO_MORTO, 0), L.PESO_FAZENDA, L.RENDIMENTO_NEGOCIADO"
                        "  FROM KORVA_PEC.LOTE_ABATE L"
                        "  LEFT JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                        " WHERE L.ID_LOTE_ABATE = :l",
                        {{QStringLiteral("l"), lote}});
  if (r.empty()) return std::nullopt;
  return Lote{r[0][0], !db::isNull(r[0][1]), r[0][2].toInt() != 1, r[0][3], r[0][4]};
}

Lote exigeLote(CallContext& c, const QVariant& lote) {
  const auto l = db::isNull(lote) ? std::nullopt : leLote(c.session, lote);
  if (!l) throw db::DatabaseError(20001, QStringLiteral("Lote de abate %1 não encontrado.").arg(lote.toString()));
  return *l;
}

// The negotiated price of a species in the order: its first item of that species; 0 without one.
QVariant precoEspecie(db::Session& s, const QVariant& ordem, const QVariant& especie) {
  db::ParamMap p{{QStringLiteral("o"), ordem}, {QStringLiteral("e"), especie}};
  const QVariant v = s.scalar(QStringLiteral("SELECT I.VALOR_ARROBA FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO I"
                                             " WHERE I.ID_ORDEM_COMPRA_GADO = :o AND I.ID_ESPECIE_GADO = :e"
                                             " ORDER BY I.ID_ITEM_ORDEM_COMPRA_GADO"),
                              &p);
  return db::isNull(v) ? QVariant(0.0) : v;
}

// One price row the lot should have: its key columns, heads and gross weight.
struct Grupo {
  QVariant especie, classificacao, tipificacao, qualidade;
  QVariant cabecas, peso, desconto;
};

// Makes the lot's rows of one weight type agree with the groups: a group with a row keeps it
// (and whatever the window edited on it: prices, species of the invoice and of the price list,
// applied discount, Funrural, justification, settled heads once changed), only its heads and
// weights follow the group; a new group gets a new row; a row whose group is gone is removed.
// Rows made from condemned carcasses are not the groups' and stay as they are.
void sincroniza(db::Session& s, const QVariant& lote, const Lote& l, const char* tipo, const std::vector<Grupo>& grupos,
                bool porEspecie) {
  const auto existentes = select(s,
                                 "SELECT ID_LOTE_ABATE_PRECO, ID_ESPECIE_GADO, ID_CLASSIFICACAO_PESAGEM,"
                                 "       ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA"
                                 "  FROM KORVA_PEC.LOTE_ABATE_PRECO"
                                 " WHERE ID_LOTE_ABATE = :l AND TIPO_PESO = :t AND ID_LOTE_ABATE_PRECO_CONDENACAO IS NULL"
                                 " ORDER BY ID_LOTE_ABATE_PRECO",
                                 {{QStringLiteral("l"), lote}, {QStringLiteral("t"), QString::fromLatin1(tipo)}});
  auto chaveDe = [porEspecie](const QVariant& e, const QVariant& c, const QVariant& t, const QVariant& q) {
    return porEspecie ? chave(e) : chave(e) + u'|' + chave(c) + u'|' + chave(t) + u'|' + chave(q);
  };
  QMap<QString, QVariant> linhas;  // key -> the row kept for it
  std::vector<QVariant> sobras;
  for (const auto& r : existentes) {
    const QString k = chaveDe(r[1], r[2], r[3], r[4]);
    if (linhas.contains(k))
      sobras.push_back(r[0]);
    else
      linhas.insert(k, r[0]);
  }
  const bool vivo = QLatin1String(tipo) == QLatin1String("V");
  for (const Grupo& g : grupos) {
    const QString k = chaveDe(g.especie, g.classificacao, g.tipificacao, g.qualidade);
    db::ParamMap p{{QStringLiteral("n"), g.cabecas},
                   {QStringLiteral("p"), g.peso},
                   {QStringLiteral("r"), vivo ? l.rendimento : QVariant(100.0)}};
    if (linhas.contains(k)) {
      p.setValue(QStringLiteral("id"), linhas.take(k));
      // Settled heads follow the heads unless they were set apart from them.
      exec(s,
           vivo ? "UPDATE KORVA_PEC.LOTE_ABATE_PRECO"
                  "   SET QUANTIDADE_ACERTO = CASE WHEN QUANTIDADE_ACERTO IS NULL OR QUANTIDADE_ACERTO = QUANTIDADE"
                  "                                THEN :n ELSE QUANTIDADE_ACERTO END,"
                  "       QUANTIDADE = :n, PESO = :p, PERCENTUAL_APROVEITAMENTO = :r,"
                  "       PESO_LIQUIDO = (:p - :p * NVL(DESCONTO, 0) / 100) * NVL(:r, 0) / 100 - NVL(DESCONTO_PESO, 0)"
                  " WHERE ID_LOTE_ABATE_PRECO = :id"
                : "UPDATE KORVA_PEC.LOTE_ABATE_PRECO"
                  "   SET QUANTIDADE_ACERTO = CASE WHEN QUANTIDADE_ACERTO IS NULL OR QUANTIDADE_ACERTO = QUANTIDADE"
                  "                                THEN :n ELSE QUANTIDADE_ACERTO END,"
                  "       QUANTIDADE = :n, PESO = :p,"
                  "       PESO_LIQUIDO = :p - :p * NVL(DESCONTO, 0) / 100 - NVL(DESCONTO_PESO, 0)"
                  " WHERE ID_LOTE_ABATE_PRECO = :id",
           std::move(p));
      continue;
    }
    const QVariant preco = precoEspecie(s, l.ordem, g.especie);
    p.setValue(QStringLiteral("l"), lote);
    p.setValue(QStringLiteral("t"), QString::fromLatin1(tipo));
    p.setValue(QStringLiteral("e"), g.especie);
    p.setValue(QStringLiteral("c"), g.classificacao);
    p.setValue(QStringLiteral("ti"), g.tipificacao);
    p.setValue(QStringLiteral("q"), g.qualidade);
    p.setValue(QStringLiteral("d"), db::isNull(g.desconto) ? QVariant(0.0) : g.desconto);
    p.setValue(QStringLiteral("v"), preco);
    exec(s,
         vivo ? "INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_ESPECIE_GADO,"
                "  ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, QUANTIDADE, QUANTIDADE_ACERTO,"
                "  PESO, DESCONTO, DESCONTO_PESO, PERCENTUAL_APROVEITAMENTO, PESO_LIQUIDO, VALOR_UNITARIO_ORIGINAL,"
                "  VALOR_UNITARIO, ID_ESPECIE_GADO_NOTA, ESPECIE_PAUTA, VALOR_DESCONTO_FUNRURAL, RASTREADO)"
                " SELECT KORVA_PEC.SQ_LOTE_ABATE_PRECO.NEXTVAL, :l, :t, :e, :c, :ti, :q, :n, :n, :p, :d, 0, :r,"
                "        (:p - :p * :d / 100) * NVL(:r, 0) / 100, :v, :v, :e, :e, 0, NVL(L.RASTREADO, 0)"
                "   FROM KORVA_PEC.LOTE_ABATE L WHERE L.ID_LOTE_ABATE = :l"
              : "INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_ESPECIE_GADO,"
                "  ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, QUANTIDADE, QUANTIDADE_ACERTO,"
                "  PESO, DESCONTO, DESCONTO_PESO, PERCENTUAL_APROVEITAMENTO, PESO_LIQUIDO, VALOR_UNITARIO_ORIGINAL,"
                "  VALOR_UNITARIO, ID_ESPECIE_GADO_NOTA, ESPECIE_PAUTA, VALOR_DESCONTO_FUNRURAL, RASTREADO)"
                " SELECT KORVA_PEC.SQ_LOTE_ABATE_PRECO.NEXTVAL, :l, :t, :e, :c, :ti, :q, :n, :n, :p, :d, 0, :r,"
                "        :p - :p * :d / 100, :v, :v, :e, :e, 0, NVL(L.RASTREADO, 0)"
                "   FROM KORVA_PEC.LOTE_ABATE L WHERE L.ID_LOTE_ABATE = :l",
         std::move(p));
  }
  for (const QVariant& id : linhas) sobras.push_back(id);
  for (const QVariant& id : sobras)
    exec(s, "DELETE FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE_PRECO = :id", {{QStringLiteral("id"), id}});
}

// 'M' rows: one per species, class, typification and quality of the lot's weighings.
void geraPrecosCarcaca(db::Session& s, const QVariant& lote, const Lote& l) {
  std::vector<Grupo> grupos;
  for (const auto& r : select(s,
                              "SELECT CP.ID_ESPECIE_GADO, CP.ID_CLASSIFICACAO_PESAGEM, CP.ID_TIPIFICACAO_GADO,"
                              "       CP.ID_QUALIDADE_CARCACA, COUNT(*), SUM(NVL(CP.PESO1, 0) + NVL(CP.PESO2, 0)),"
                              "       MAX(T.DESCONTO)"
                              "  FROM KORVA_PEC.CARCACA_PESAGEM CP"
                              "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = CP.ID_TIPIFICACAO_GADO"
                              " WHERE CP.ID_LOTE_ABATE = :l"
                              " GROUP BY CP.ID_ESPECIE_GADO, CP.ID_CLASSIFICACAO_PESAGEM, CP.ID_TIPIFICACAO_GADO,"
                              "          CP.ID_QUALIDADE_CARCACA",
                              {{QStringLiteral("l"), lote}}))
    grupos.push_back({r[0], r[1], r[2], r[3], r[4], r[5], r[6]});
  sincroniza(s, lote, l, "M", grupos, false);
}

// 'V' rows of a live-weight order: one per species of the lot's pens, the farm weight shared
// by heads.
void geraPrecosVivo(db::Session& s, const QVariant& lote, const Lote& l) {
  std::vector<Grupo> grupos;
  for (const auto& r : select(s,
                              "SELECT IR.ID_ESPECIE_GADO, SUM(LC.QUANTIDADE),"
                              "       NVL(:pf, 0) * SUM(LC.QUANTIDADE) / MAX(T.CABECAS)"
                              "  FROM KORVA_PEC.LOTE_ABATE_CURRAL LC"
                              "  JOIN KORVA_PEC.ITEM_RECEBIMENTO_GADO IR"
                              "    ON IR.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO"
                              "  CROSS JOIN (SELECT SUM(X.QUANTIDADE) CABECAS FROM KORVA_PEC.LOTE_ABATE_CURRAL X"
                              "               WHERE X.ID_LOTE_ABATE = :l) T"
                              " WHERE LC.ID_LOTE_ABATE = :l"
                              " GROUP BY IR.ID_ESPECIE_GADO"
                              " HAVING SUM(LC.QUANTIDADE) > 0",
                              {{QStringLiteral("l"), lote}, {QStringLiteral("pf"), l.pesoFazenda}}))
    grupos.push_back({r[0], {}, {}, {}, r[1], r[2], {}});
  sincroniza(s, lote, l, "V", grupos, true);
}

bool replicando(const db::Session& s) { return s.packageVariable(kReplicacao).toInt() == 1; }

// The remembered closings go with the transaction they were found in: a commit or a rollback
// of the connection forgets them.
int esqueceLiberadas(void* session) {
  static_cast<db::Session*>(session)->setPackageVariable(kPesagemLiberada, QVariant());
  return 0;
}
void esqueceLiberadasAoDesfazer(void* session) { esqueceLiberadas(session); }

void gerarPrecosPesagem(db::Session& s, const QVariant& lote) {
  const auto l = leLote(s, lote);
  if (!l || l->liberado) return;
  geraPrecosCarcaca(s, lote, *l);
}

}  // namespace

void registerPkgLoteAbatePreco() {
  auto& r = db::oracle::PackageRegistry::instance();

  r.addVariable(kReplicacao, 0.0);
  r.addProcedure(QStringLiteral("KORVA.PKG_RPL.ENABLE_REPLICATION_MODE"),
                 [](CallContext& c) { c.session.setPackageVariable(kReplicacao, 1.0); });
  r.addProcedure(QStringLiteral("KORVA.PKG_RPL.DISABLE_REPLICATION_MODE"),
                 [](CallContext& c) { c.session.setPackageVariable(kReplicacao, 0.0); });

  // 1 when a change of weighings makes the lot's price rows again in this session.
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE_PRECO.GERA_REGISTROS"), [](CallContext& c) -> QVariant {
    return c.session.packageVariable(kGerarRegistros).toInt() == 1 && !replicando(c.session) ? 1.0 : 0.0;
  });
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE_PRECO.GERAR_PRECOS_PESAGEM"), [](CallContext& c) -> QVariant {
    gerarPrecosPesagem(c.session, c.arg(0, "P_ID_LOTE_ABATE"));
    return {};
  });

  // A lot's price rows made again: 'V' rows from its pens when its order is bought by live
  // weight, 'M' rows from its weighings. A lot released for billing is left as it is.
  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_ORDEM_COMPRA_GADO.GERAR_LOTE_ABATE_PRECO_LOTE"), [](CallContext& c) {
    const QVariant lote = c.arg(0, "P_ID_LOTE_ABATE");
    const Lote l = exigeLote(c, lote);
    if (l.liberado) return;
    if (l.pesoVivo) geraPrecosVivo(c.session, lote, l);
    geraPrecosCarcaca(c.session, lote, l);
  });

  // The next number of the lot's day among the lots of its order's company.
  r.addFunction(QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.NUMERAR_LOTE"), [](CallContext& c) -> QVariant {
    db::ParamMap p{{QStringLiteral("l"), c.arg(0, "P_ID_LOTE_ABATE")}};
    const QVariant n = c.session.scalar(
        QStringLiteral("SELECT NVL(MAX(L2.NUMERO_LOTE), 0) + 1"
                       "  FROM KORVA_PEC.LOTE_ABATE L"
                       "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                       "  JOIN KORVA_PEC.LOTE_ABATE L2 ON TRUNC(L2.DATA) = TRUNC(L.DATA)"
                       "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O2 ON O2.ID_ORDEM_COMPRA_GADO = L2.ID_ORDEM_COMPRA_GADO"
                       "                                    AND O2.CODIGO_EMPRESA = O.CODIGO_EMPRESA"
                       " WHERE L.ID_LOTE_ABATE = :l"),
        &p);
    p.setValue(QStringLiteral("n"), db::isNull(n) ? QVariant(1.0) : n);
    c.session.execute(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE SET NUMERO_LOTE = :n"
                                     " WHERE ID_LOTE_ABATE = :l AND NUMERO_LOTE IS NULL"),
                      &p);
    return n;
  });

  // Moves a lot one place earlier (ADIANTA) or later (RETARDA) in the slaughter order of its day,
  // company and line (0: every line): its SEQUENCIA swaps with its neighbour's. At either end
  // nothing changes.
  auto move = [](int passo) {
    return [passo](CallContext& c) {
      const QVariant lote = c.arg(0, "P_ID_LOTE_ABATE");
      const QVariant linha = c.arg(3, "P_ID_LINHA_PRODUCAO");
      const auto dia = select(c.session,
                              "SELECT L.ID_LOTE_ABATE, L.SEQUENCIA"
                              "  FROM KORVA_PEC.LOTE_ABATE L"
                              "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
                              " WHERE TRUNC(L.DATA) = TRUNC(:d) AND O.CODIGO_EMPRESA = :e"
                              "   AND (:lin = 0 OR O.ID_LINHA_PRODUCAO = :lin)"
                              " ORDER BY L.SEQUENCIA, L.NUMERO_LOTE, L.ID_LOTE_ABATE",
                              {{QStringLiteral("d"), c.arg(1, "P_DATA")},
                               {QStringLiteral("e"), c.arg(2, "P_CODIGO_EMPRESA")},
                               {QStringLiteral("lin"), db::isNull(linha) ? QVariant(0.0) : linha}});
      for (int i = 0; i < int(dia.size()); ++i) {
        if (db::isNull(lote) || dia[i][0].toDouble() != lote.toDouble()) continue;
        const int j = i + passo;
        if (j < 0 || j >= int(dia.size())) return;
        exec(c.session, "UPDATE KORVA_PEC.LOTE_ABATE SET SEQUENCIA = :s WHERE ID_LOTE_ABATE = :l",
             {{QStringLiteral("s"), dia[j][1]}, {QStringLiteral("l"), dia[i][0]}});
        exec(c.session, "UPDATE KORVA_PEC.LOTE_ABATE SET SEQUENCIA = :s WHERE ID_LOTE_ABATE = :l",
             {{QStringLiteral("s"), dia[i][1]}, {QStringLiteral("l"), dia[j][0]}});
        return;
      }
    };
  };
  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.ADIANTA_ABATE"), move(-1));
  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.RETARDA_ABATE"), move(+1));

  // The typification bonus of a lot's carcasses: here only the lot is checked.
  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_CARCACA_PESAGEM.ATUALIZA_BONUS_TIPIFICACAO"),
                 [](CallContext& c) { exigeLote(c, c.arg(0, "P_ID_LOTE_ABATE")); });

  // Opens a lot's weighing again, remembering for the rest of the transaction the closing it
  // found (the first one, when called twice).
  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.LIBERAR_PESAGEM"), [](CallContext& c) {
    const QVariant lote = c.arg(0, "P_ID_LOTE_ABATE");
    exigeLote(c, lote);
    const auto r = select(c.session,
                          "SELECT DATA_ENCERRAMENTO, USUARIO_ENCERRAMENTO FROM KORVA_PEC.LOTE_ABATE"
                          " WHERE ID_LOTE_ABATE = :l",
                          {{QStringLiteral("l"), lote}});
    sqlite3_commit_hook(c.session.raw(), esqueceLiberadas, &c.session);
    sqlite3_rollback_hook(c.session.raw(), esqueceLiberadasAoDesfazer, &c.session);
    QVariantMap liberadas = c.session.packageVariable(kPesagemLiberada).toMap();
    const QString k = chave(lote);
    if (!liberadas.contains(k)) liberadas.insert(k, QVariantList{r[0][0], r[0][1]});
    c.session.setPackageVariable(kPesagemLiberada, liberadas);
    exec(c.session,
         "UPDATE KORVA_PEC.LOTE_ABATE SET DATA_ENCERRAMENTO = NULL, USUARIO_ENCERRAMENTO = NULL"
         " WHERE ID_LOTE_ABATE = :l",
         {{QStringLiteral("l"), lote}});
  });

  // Prices the lot's carcasses and closes its weighing; after liberar_pesagem of the same lot
  // in the same transaction the closing it found is put back instead (none stays none).
  r.addProcedure(QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE.ENCERRAR_PESAGEM"), [](CallContext& c) {
    const QVariant lote = c.arg(0, "P_ID_LOTE_ABATE");
    const Lote l = exigeLote(c, lote);
    if (!l.liberado) geraPrecosCarcaca(c.session, lote, l);
    QVariantMap liberadas = c.session.packageVariable(kPesagemLiberada).toMap();
    const QString k = chave(lote);
    if (liberadas.contains(k)) {
      const QVariantList achado = liberadas.take(k).toList();
      c.session.setPackageVariable(kPesagemLiberada, liberadas.isEmpty() ? QVariant() : QVariant(liberadas));
      exec(c.session,
           "UPDATE KORVA_PEC.LOTE_ABATE SET DATA_ENCERRAMENTO = :d, USUARIO_ENCERRAMENTO = :u"
           " WHERE ID_LOTE_ABATE = :l",
           {{QStringLiteral("d"), achado.value(0)}, {QStringLiteral("u"), achado.value(1)}, {QStringLiteral("l"), lote}});
      return;
    }
    exec(c.session,
         "UPDATE KORVA_PEC.LOTE_ABATE SET DATA_ENCERRAMENTO = NVL(DATA_ENCERRAMENTO, SYSDATE),"
         "       USUARIO_ENCERRAMENTO = NVL(USUARIO_ENCERRAMENTO, USER)"
         " WHERE ID_LOTE_ABATE = :l",
         {{QStringLiteral("l"), lote}});
  });
}

}  // namespace korva::suite::packages
