/*
 * Builds the SQL text of the weighing list's header, its carcass rows and its totals; nothing here
 * runs a statement or binds a value. The totals share two FROM/WHERE blocks, kPesagens for the
 * weighings and kSanitarios for the sanitary animals, so a change to either filter reaches the
 * totals built on it. The tables by typification and quality go through porGrupo, which, like
 * sqlTotalLayoutD, has linhasContadas stack the counted rows before grouping them. The caller
 * binds the named parameters, and some names occur several times in one statement.
 */
#include "module/purchase_order_dialogs/U_RomaneioPesagemSQL.h"

namespace romaneio {

namespace {

// Weighings of the lot in the range, of the species when one is given.
const char* const kPesagens =
    "          FROM KORVA_PEC.CARCACA_PESAGEM CP\n"
    "         WHERE CP.ID_LOTE_ABATE = :LOTE_ABATE\n"
    "           AND NVL(:ID_ESPECIE_GADO, 0) IN (0, CP.ID_ESPECIE_GADO)\n"
    "           AND CP.ID_CARCACA_PESAGEM BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA\n";
// The species test puts the parameter on the left: null becomes 0, and 0 matches the literal 0 in
// the list for every row, while 3 matches just the rows whose species is 3. The alias S is fixed
// here, so the columns passed for this source must use it.
const char* const kSanitarios =
    "          FROM KORVA_PEC.ABATE_SANITARIO S\n"
    "         WHERE S.ID_LOTE_ABATE = :LOTE_ABATE\n"
    "           AND NVL(:ID_ESPECIE_GADO, 0) IN (0, S.ID_ESPECIE_GADO)\n";

// The rows a table groups, one per half carcass or per weighing, then one per sanitary animal:
// the columns given for each source, followed by the head count and the weight.
QString linhasContadas(Contagem contagem, const QString& colunasA, const QString& colunasB,
                       const QString& colunasSanitario) {
  // The three column lists must have the same number of columns in the same order, because UNION
  // ALL matches them by position. The result takes its column names from the first SELECT, so
  // aliases are needed in colunasA alone.
  QString sql;
  // A weighing of 120 and 118 gives two rows here, 0.5 head with 120 and 0.5 head with 118, and
  // each can fall in a different group. PorPesagem gives one row of 1 head with 238. Both add up
  // to the same heads and weight.
  if (contagem == Contagem::PorMetade) {
    sql += QStringLiteral("        SELECT %1, 0.5 CABECAS, CP.PESO1 PESO\n").arg(colunasA) + QLatin1String(kPesagens);
    sql += QStringLiteral("        UNION ALL\n");
    // A missing second weight still gives a row of half a head with weight 0, so that each
    // weighing adds up to one head in both ways of counting.
    sql += QStringLiteral("        SELECT %1, 0.5, NVL(CP.PESO2, 0)\n").arg(colunasB) + QLatin1String(kPesagens);
  } else {
    // The whole weight goes under the columns of colunasA, and colunasB is not used. NVL is needed
    // because a null PESO2 would make the sum null and lose PESO1 as well.
    sql += QStringLiteral("        SELECT %1, 1 CABECAS, CP.PESO1 + NVL(CP.PESO2, 0) PESO\n").arg(colunasA) +
           QLatin1String(kPesagens);
  }
  sql += QStringLiteral("        UNION ALL\n");
  // A sanitary animal is one row of a full head in both ways of counting, as it has a mean weight
  // and no halves.
  sql += QStringLiteral("        SELECT %1, 1, S.PESO_MEDIO\n").arg(colunasSanitario) + QLatin1String(kSanitarios);
  return sql;
}

// Heads and weight per description of a typification or quality.
QString porGrupo(Contagem contagem, const char* tabela, const char* chave, const char* colunaA, const char* colunaB) {
  // GRUPO is the name the outer join uses; as the first SELECT of the union sets the names, the
  // other two lists go without it.
  const QString a = QStringLiteral("CP.%1 GRUPO").arg(QLatin1String(colunaA));
  // Half B falls back to the carcass's own mark when it has none, so that its weight stays in the
  // table.
  const QString b = QStringLiteral("NVL(CP.%1, CP.%2)").arg(QLatin1String(colunaB), QLatin1String(colunaA));
  const QString s = QStringLiteral("S.%1").arg(QLatin1String(colunaA));
  // The inner join leaves out rows without a mark, so these tables can add up to less than
  // sqlTotalizacao. Grouping is by description, so two codes with the same text share a line. The
  // head sum needs no guard against zero, as every grouped row brings 0.5 or 1. The three texts go
  // in with a single arg call, which does not search the inserted SQL for further place markers.
  return QStringLiteral(
             "SELECT /*PRG# 3362*/ G.DESCRICAO, SUM(X.CABECAS) \"Quantidade\", SUM(X.PESO) \"Peso\",\n"
             "       ROUND(SUM(X.PESO) / SUM(X.CABECAS), 2) \"Média\"\n"
             "  FROM (\n%1"
             "       ) X\n"
             "  JOIN KORVA_PEC.%2 G ON G.%3 = X.GRUPO\n"
             " GROUP BY G.DESCRICAO\n"
             " ORDER BY G.DESCRICAO")
      .arg(linhasContadas(contagem, a, b, s), QLatin1String(tabela), QLatin1String(chave));
}

}  // namespace

// Gives at most one row per lot, provided the keys are unique: PRI keeps just the first pen of the
// lot, by ID_LOTE_ABATE_CURRAL, and F reduces the settlement's suppliers to one name with MAX.
// Without these two steps a lot with several pens or invoices would repeat its header.
QString sqlCabecalhoLote() {
  // The rancher is the invoice supplier if there is one, then the owner on the cattle receipt,
  // then the owner on the purchase order; the farm falls back from receipt to order in the same
  // way. The head count selects receipt items with IN, so an item spread over two pens is added
  // once. The NVL around the two 'C' tests keeps invoices whose type or status is null, which a
  // plain <> would drop.
  return QStringLiteral(
      "SELECT /*PRG# 3362*/ L.ID_LOTE_ABATE \"Lote\",\n"
      "       NVL(F.NOME, EP.NOME) \"Pecuarista\", L.NUMERO_LOTE, L.SEQUENCIA,\n"
      "       PR.DESCRICAO \"Propriedade Rural\", CI.NOME \"Cidade\", CI.UF,\n"
      "       L.ID_ORDEM_COMPRA_GADO \"Ordem Compra\",\n"
      "       (SELECT SUM(IR.QUANTIDADE) FROM KORVA_PEC.ITEM_RECEBIMENTO_GADO IR\n"
      "         WHERE IR.ID_ITEM_RECEBIMENTO_GADO IN (SELECT LC.ID_ITEM_RECEBIMENTO_GADO FROM KORVA_PEC.LOTE_ABATE_CURRAL LC\n"
      "                                                WHERE LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE)) \"Cabeças\",\n"
      "       SUBSTR(KORVA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO(L.ID_ORDEM_COMPRA_GADO, R.ID_PROPRIEDADE_RURAL,\n"
      "                                                     L.ID_LOTE_ABATE), 1, 200) \"Espécie\",\n"
      "       TO_CHAR(L.DATA_INICIO, 'DD/MM/YYYY') DATA_INICIO, TO_CHAR(L.DATA_INICIO, 'HH24:MI') HORA_INICIO,\n"
      "       O.DATA_ABATE, DA.SIGLA || ' - ' || DA.DESCRICAO DESCRICAO_DESTINO, L.OBSERVACOES\n"
      "  FROM KORVA_PEC.LOTE_ABATE L\n"
      "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
      "  LEFT JOIN KORVA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = O.ID_DESTINO_ABATE\n"
      "  LEFT JOIN (SELECT LC.ID_LOTE_ABATE, IR.ID_RECEBIMENTO_GADO,\n"
      "                    ROW_NUMBER() OVER (PARTITION BY LC.ID_LOTE_ABATE ORDER BY LC.ID_LOTE_ABATE_CURRAL) ORDEM\n"
      "               FROM KORVA_PEC.LOTE_ABATE_CURRAL LC\n"
      "               JOIN KORVA_PEC.ITEM_RECEBIMENTO_GADO IR\n"
      "                 ON IR.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO) PRI\n"
      "    ON PRI.ID_LOTE_ABATE = L.ID_LOTE_ABATE AND PRI.ORDEM = 1\n"
      "  LEFT JOIN KORVA_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = PRI.ID_RECEBIMENTO_GADO\n"
      "  LEFT JOIN KORVA_VEN.ENTIDADE EP ON EP.ID_ENTIDADE = NVL(R.ID_ENTIDADE_PROPRIETARIO, O.ID_ENTIDADE_PROPRIETARIO)\n"
      "  LEFT JOIN (SELECT AL.ID_LOTE_ABATE, MAX(E.NOME) NOME\n"
      "               FROM KORVA_PEC.ACERTO_LOTE AL\n"
      "               JOIN KORVA_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = AL.ID_ACERTO\n"
      "               JOIN KORVA_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_ENTRADA = AN.ID_NOTA_ENTRADA\n"
      "               JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = NE.CODIGO_FORNECEDOR\n"
      "              WHERE NVL(AN.TIPO_NOTA, 'N') <> 'C' AND NVL(NE.SITUACAO, 'N') <> 'C'\n"
      "              GROUP BY AL.ID_LOTE_ABATE) F ON F.ID_LOTE_ABATE = L.ID_LOTE_ABATE\n"
      "  LEFT JOIN KORVA_PEC.PROPRIEDADE_RURAL PR\n"
      "    ON PR.ID_PROPRIEDADE_RURAL = NVL(R.ID_PROPRIEDADE_RURAL, O.ID_PROPRIEDADE_RURAL)\n"
      "  LEFT JOIN KORVA_FIN.CEP CE ON CE.ID_CEP = PR.ID_CEP\n"
      "  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.ID_CIDADE = CE.ID_CIDADE\n"
      " WHERE L.ID_LOTE_ABATE = :id_lote_abate");
}

// Takes neither range nor species, unlike the totals. ROW_NUMBER is worked out after the WHERE
// clause, so "Item" runs 1, 2, 3 without gaps even when the filter drops weighings.
QString sqlCarcacas(bool filtraLayoutI) {
  // The species is an inner join, while class, quality, typification and slaughter record are left
  // joins, so a weighing lacking any of those four is still listed. "Peso@" divides the total by
  // 15: halves of 130 and 125 give 255 and 17.00. The optional filter must stay between WHERE and
  // ORDER BY, since it begins with AND; it has an effect only while the configuration names
  // LAYOUT_I.
  return QStringLiteral(
      "SELECT /*PRG# 3362*/ ROW_NUMBER() OVER (ORDER BY CP.ID_CARCACA_PESAGEM) \"Item\",\n"
      "       CP.ID_CARCACA_PESAGEM, CP.ID_LOTE_ABATE, CP.ID_ESPECIE_GADO, E.DESCRICAO \"Espécie\",\n"
      "       E.PESAGEM PESAGEM_UNICA, CP.CARCACA1 \"Número Carcaça1\", CP.PESO1 \"Peso\",\n"
      "       CP.CARCACA2 \"Número Carcaça2\", CP.PESO2 \"Peso2\", CP.PESO1 + NVL(CP.PESO2, 0) \"Total\",\n"
      "       ROUND((CP.PESO1 + NVL(CP.PESO2, 0)) / 15, 2) \"Peso@\",\n"
      "       CP.ID_TIPIFICACAO_GADO, T.DESCRICAO \"Tipificação\", CP.ID_QUALIDADE_CARCACA, Q.DESCRICAO \"Qualidade\",\n"
      "       CP.ID_CLASSIFICACAO_PESAGEM, C.DESCRICAO \"Classificação\", RA.SEQUENCIA_ABATE SEQUENCIA_ABATE_REGISTRO\n"
      "  FROM KORVA_PEC.CARCACA_PESAGEM CP\n"
      "  JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO\n"
      "  LEFT JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = CP.ID_CLASSIFICACAO_PESAGEM\n"
      "  LEFT JOIN KORVA_PEC.QUALIDADE_CARCACA Q ON Q.ID_QUALIDADE_CARCACA = CP.ID_QUALIDADE_CARCACA\n"
      "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = CP.ID_TIPIFICACAO_GADO\n"
      "  LEFT JOIN KORVA_PEC.REGISTRO_ABATE RA ON RA.ID_REGISTRO_ABATE = CP.ID_REGISTRO_ABATE\n"
      " WHERE CP.ID_LOTE_ABATE = :ID_LOTE_ABATE\n") +
         (filtraLayoutI ? QStringLiteral("   AND (NOT EXISTS (SELECT 1 FROM KORVA.CONFIG_KORVA K\n"
                                         "                     WHERE UPPER(K.LAYOUT_ROMANEIO_ORDEM_COMPRA) = 'LAYOUT_I')\n"
                                         "        OR RA.ID_REGISTRO_ABATE IS NOT NULL)\n")
                        : QString()) +
         QStringLiteral(" ORDER BY CP.ID_CARCACA_PESAGEM");
}

// Returns exactly one row even for an empty lot, since it aggregates without GROUP BY. That is why
// sums are wrapped in NVL and divisors in NULLIF: with no heads the totals are 0 and "Média" and
// "Média Arroba" are null.
QString sqlTotalizacao() {
  // ITEM is 1 for a weighing and 0 for a sanitary animal, so the *_ITENS sums and
  // MEDIA_ARROBA_ITEM cover weighings alone. With weighings of 240 and 260 and a sanitary animal
  // of 200, there are 3 heads and 700, but 2 items and 500, and the item mean is 500 / 2 / 15 =
  // 16.67. "TOTAL@" is cut, not rounded: 700 / 15 gives 46.66.
  return QStringLiteral(
             "SELECT /*PRG# 3362*/ NVL(SUM(X.CABECAS), 0) \"Qtde Cabeças\", NVL(SUM(X.PESO), 0) \"Total Final\",\n"
             "       ROUND(SUM(X.PESO) / NULLIF(SUM(X.CABECAS), 0), 2) \"Média\",\n"
             "       NVL(SUM(X.ITEM), 0) QTDE_CABECAS_ITENS, NVL(SUM(X.ITEM * X.PESO), 0) TOTAL_FINAL_ITENS,\n"
             "       ROUND(NVL(SUM(X.ITEM * X.PESO), 0) / DECODE(NVL(SUM(X.ITEM), 0), 0, 1, SUM(X.ITEM)) / 15, 2)\n"
             "         MEDIA_ARROBA_ITEM,\n"
             "       TRUNC(NVL(SUM(X.PESO), 0) / 15, 2) \"TOTAL@\",\n"
             "       ROUND(SUM(X.PESO) / NULLIF(SUM(X.CABECAS), 0) / 15, 2) \"Média Arroba\"\n"
             "  FROM (SELECT 1 CABECAS, 1 ITEM, CP.PESO1 + NVL(CP.PESO2, 0) PESO\n%1"
             "        UNION ALL\n"
             "        SELECT 1, 0, S.PESO_MEDIO\n%2"
             "       ) X")
      .arg(QLatin1String(kPesagens), QLatin1String(kSanitarios));
}

// Lists the species found in the range or among the sanitary animals. UNION, unlike UNION ALL,
// drops repeats, and IN keeps each species to one row. There is no species parameter, so kPesagens
// cannot be used here.
QString sqlTotalEspecie() {
  return QStringLiteral(
      "SELECT /*PRG# 3362*/ E.ID_ESPECIE_GADO, E.DESCRICAO\n"
      "  FROM KORVA_PEC.ESPECIE_GADO E\n"
      " WHERE E.ID_ESPECIE_GADO IN (SELECT CP.ID_ESPECIE_GADO\n"
      "                               FROM KORVA_PEC.CARCACA_PESAGEM CP\n"
      "                              WHERE CP.ID_LOTE_ABATE = :LOTE_ABATE\n"
      "                                AND CP.ID_CARCACA_PESAGEM BETWEEN :PRIMEIRA_CABECA AND :ULTIMA_CABECA\n"
      "                             UNION\n"
      "                             SELECT S.ID_ESPECIE_GADO\n"
      "                               FROM KORVA_PEC.ABATE_SANITARIO S\n"
      "                              WHERE S.ID_LOTE_ABATE = :LOTE_ABATE)\n"
      " ORDER BY E.ID_ESPECIE_GADO");
}

// Counts each weighing as one head and has no sanitary part. The inner join also leaves out
// weighings without a class. The inner SELECT is there because kPesagens brings its own FROM and
// WHERE, and the class is joined around it.
QString sqlCalcTotalClassif() {
  return QStringLiteral(
             "SELECT /*PRG# 3362*/ C.DESCRICAO, COUNT(1) \"Quantidade\", SUM(CP.PESO1 + NVL(CP.PESO2, 0)) \"Peso\",\n"
             "       ROUND(SUM(CP.PESO1 + NVL(CP.PESO2, 0)) / COUNT(1), 2) \"Média\"\n"
             "  FROM (SELECT CP.*\n%1) CP\n"
             "  JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = CP.ID_CLASSIFICACAO_PESAGEM\n"
             " GROUP BY C.DESCRICAO\n"
             " ORDER BY C.DESCRICAO DESC")
      .arg(QLatin1String(kPesagens));
}

// The carcass column is read from both the weighing and the sanitary table, so it must exist in
// both; the _B column belongs to the weighing alone.
QString sqlTotalTipificacao(Contagem contagem) {
  return porGrupo(contagem, "TIPIFICACAO_GADO", "ID_TIPIFICACAO_GADO", "ID_TIPIFICACAO_GADO", "ID_TIPIFICACAO_GADO_B");
}

QString sqlTotalQualidade(Contagem contagem) {
  return porGrupo(contagem, "QUALIDADE_CARCACA", "ID_QUALIDADE_CARCACA", "ID_QUALIDADE_CARCACA", "ID_QUALIDADE_CARCACA_B");
}

// Groups by four marks at once, so all three column lists must keep the order species, class,
// typification, quality.
QString sqlTotalLayoutD(Contagem contagem) {
  // Half B under its own typification; a sanitary animal has no weight class.
  const QString a = QStringLiteral(
      "CP.ID_ESPECIE_GADO ESPECIE, CP.ID_CLASSIFICACAO_PESAGEM CLASSE, CP.ID_TIPIFICACAO_GADO TIPIFICACAO, "
      "CP.ID_QUALIDADE_CARCACA QUALIDADE");
  // Typification is the only mark that can differ between the halves, so a carcass is split over
  // two lines just when its halves are typified differently.
  const QString b = QStringLiteral(
      "CP.ID_ESPECIE_GADO, CP.ID_CLASSIFICACAO_PESAGEM, NVL(CP.ID_TIPIFICACAO_GADO_B, CP.ID_TIPIFICACAO_GADO), "
      "CP.ID_QUALIDADE_CARCACA");
  // The NULL holds the place of the class; without it typification and quality would move one
  // column to the left.
  const QString s = QStringLiteral("S.ID_ESPECIE_GADO, NULL, S.ID_TIPIFICACAO_GADO, S.ID_QUALIDADE_CARCACA");
  // Left joins keep rows without class, typification or quality under an empty description, where
  // porGrupo drops them. A group of a single half head is divided by 1, so a lone half of 120
  // shows a mean of 120, while porGrupo would show 240; from one head on both use the real count,
  // so 360 over 1.5 heads gives 240.
  return QStringLiteral(
             "SELECT /*PRG# 3362*/ E.DESCRICAO \"Espécie\", C.DESCRICAO \"Classificação\", T.DESCRICAO \"Tipificação\",\n"
             "       Q.DESCRICAO \"Qualidade\", SUM(X.CABECAS) \"Quantidade\", SUM(X.PESO) \"Peso\",\n"
             "       ROUND(SUM(X.PESO) / DECODE(SUM(X.CABECAS), 0.5, 1, SUM(X.CABECAS)), 2) \"Média\"\n"
             "  FROM (\n%1"
             "       ) X\n"
             "  JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = X.ESPECIE\n"
             "  LEFT JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = X.CLASSE\n"
             "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = X.TIPIFICACAO\n"
             "  LEFT JOIN KORVA_PEC.QUALIDADE_CARCACA Q ON Q.ID_QUALIDADE_CARCACA = X.QUALIDADE\n"
             " GROUP BY E.DESCRICAO, C.DESCRICAO, T.DESCRICAO, Q.DESCRICAO\n"
             " ORDER BY 1, 2, 3, 4")
      .arg(linhasContadas(contagem, a, b, s));
}

}  // namespace romaneio
