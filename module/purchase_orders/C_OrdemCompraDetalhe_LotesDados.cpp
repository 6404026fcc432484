// The datasets of the lots page, the contract page and the slaughter-list prints: statements,
// parameters, update statements and data sources. Handlers are bound in TF_OrdemCompraDetalhe.
#include "module/purchase_orders/C_OrdemCompraDetalhe.h"

#include <initializer_list>

#include "module/core/Rotinas.h"
#include "module/purchase_order_dialogs/U_RelatorioRomaneioAbate.h"
#include "module/purchase_order_dialogs/U_RomaneioPesagemSQL.h"
#include "platform/textprint/TextPrinter.h"

using korva::db::DataSource;
using korva::db::Query;
using korva::db::UpdateSql;

namespace {

// Replaces the whole text of a statement by the given lines; it serves queries and the insert,
// update and delete texts alike. The lines are read as UTF-8 because some hold accented literals
// and column names, such as 'Não' and "Média", that must reach the database unchanged.
void linhas(korva::db::SqlLines& sql, std::initializer_list<const char*> texto) {
  sql.BeginUpdate();
  // Without the clear, describing a statement a second time would append to the first text and
  // give invalid SQL. The clear and the additions stand between BeginUpdate and EndUpdate so that
  // they count as one change of the list.
  sql.Clear();
  for (const char* l : texto) sql.Add(QString::fromUtf8(l));
  sql.EndUpdate();
}

}  // namespace

// A query of the window on the suite's database, named and with its statement.
#define CONSULTA(q, ...)                                        \
  q = Possui<Query>(QStringLiteral("Data_Base"));               \
  q->SetName(QStringLiteral(#q));                               \
  linhas(q->SQL(), {__VA_ARGS__})
// The same for a statement that arrives as one finished text, such as those of the romaneio
// functions. #q turns the member's name into the query's name, so renaming a member renames its
// query too. Both macros expand to several statements and leave the last semicolon to the caller:
// they cannot stand alone as the body of an if without braces. CONSULTA is variadic because the
// commas between its lines would otherwise be taken for separate macro arguments.
#define CONSULTA_SQL(q, texto)                                  \
  q = Possui<Query>(QStringLiteral("Data_Base"));               \
  q->SetName(QStringLiteral(#q));                               \
  q->SQL().SetText(texto)

// Creates the queries of the lots, their prices and totals, and the checks around a settlement. It
// sets texts and links and opens nothing; parameters are left for the code that opens each query.
// Q_LoteAbate lists the lots of an order, and the key of a lot then feeds the price, total and
// settlement queries. Q_AdiantamentoAcerto returns its sum as ADIANTAMENTO, the name of the
// parameter that Q_LoteAbatePreco subtracts from the total, so it has to be read before the prices
// are opened.
void TCF_OrdemCompraDetalhe::DescreveDadosLotes() {
  // The lots of the order. A dead-weight lot whose slaughter started without received heads is
  // left out; live-weight orders list every lot.
  CONSULTA(Q_LoteAbate,
           "SELECT /*PRG# 3362*/ X.* FROM (",
           "SELECT L.ID_LOTE_ABATE, L.NUMERO_LOTE, L.SEQUENCIA, L.DATA, L.DATA_INICIO, L.DATA_FIM,",
           "       L.ID_ORDEM_COMPRA_GADO, O.PESO_MORTO,",
           "       SUBSTR(KORVA_PEC.PKG_LOTE_ABATE.CURRAIS(L.ID_LOTE_ABATE), 1, 40) CURRAL,",
           "       SUBSTR(KORVA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO(O.ID_ORDEM_COMPRA_GADO, NULL, L.ID_LOTE_ABATE), 1, 200) ESPECIE,",
           "       NVL(KORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(L.ID_LOTE_ABATE),",
           "           NVL(O.NOME_PECUARISTA, DECODE(O.ID_ENTIDADE_PROPRIETARIO, NULL, A.NOME, P.NOME))) PECUARISTA,",
           "       A.NOME ASSESSOR,",
           "       NVL(KORVA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE(L.ID_LOTE_ABATE), PO.DESCRICAO) PROCEDENCIA,",
           "       (SELECT CI.NOME FROM KORVA_PEC.PROPRIEDADE_RURAL PR",
           "          JOIN KORVA_FIN.CEP CE ON CE.ID_CEP = PR.ID_CEP",
           "          JOIN KORVA_FIN.CIDADE CI ON CI.ID_CIDADE = CE.ID_CIDADE",
           "         WHERE PR.ID_PROPRIEDADE_RURAL = PRIMEIRO.ID_PROPRIEDADE_RURAL) CIDADE,",
           "       (SELECT CI.UF FROM KORVA_PEC.PROPRIEDADE_RURAL PR",
           "          JOIN KORVA_FIN.CEP CE ON CE.ID_CEP = PR.ID_CEP",
           "          JOIN KORVA_FIN.CIDADE CI ON CI.ID_CIDADE = CE.ID_CIDADE",
           "         WHERE PR.ID_PROPRIEDADE_RURAL = PRIMEIRO.ID_PROPRIEDADE_RURAL) UF,",
           "       (SELECT U.NOME FROM KORVA_PEC.PROPRIEDADE_RURAL PR",
           "          JOIN KORVA_FIN.CEP CE ON CE.ID_CEP = PR.ID_CEP",
           "          JOIN KORVA_FIN.CIDADE CI ON CI.ID_CIDADE = CE.ID_CIDADE",
           "          JOIN KORVA_FIN.UNIDADE_FEDERACAO U ON U.UF = CI.UF",
           "         WHERE PR.ID_PROPRIEDADE_RURAL = PRIMEIRO.ID_PROPRIEDADE_RURAL) \"NomeUF\",",
           "       (SELECT PR.DESCRICAO FROM KORVA_PEC.PROPRIEDADE_RURAL PR",
           "         WHERE PR.ID_PROPRIEDADE_RURAL = PRIMEIRO.ID_PROPRIEDADE_RURAL) PROPRIEDADE_RURAL,",
           "       NVL((SELECT SUM(LC.QUANTIDADE) FROM KORVA_PEC.LOTE_ABATE_CURRAL LC",
           "             WHERE LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE), 0) QUANTIDADE,",
           "       CASE WHEN EXISTS (SELECT 1 FROM KORVA_PEC.CARCACA_PESAGEM CP WHERE CP.ID_LOTE_ABATE = L.ID_LOTE_ABATE)",
           "            THEN 'ABATIDO' ELSE 'CURRAL' END SITUACAO_LOTE_GRID,",
           "       (SELECT SUM(I.QUANTIDADE) FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO I",
           "         WHERE I.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO) QUANTIDADE_PREVISTA,",
           "       O.SITUACAO SITUACAO_OC,",
           "       CASE WHEN EXISTS (SELECT 1 FROM KORVA_PEC.ACERTO_LOTE AL",
           "                           JOIN KORVA_PEC.ACERTO AC ON AC.ID_ACERTO = AL.ID_ACERTO",
           "                          WHERE AL.ID_LOTE_ABATE = L.ID_LOTE_ABATE",
           "                            AND AC.ENCERRADO = 1 AND NVL(AC.CANCELADO, 0) = 0)",
           "            THEN 1 ELSE 0 END EXISTE_ACERTO,",
           "       L.DATA_ENCERRAMENTO, L.USUARIO_ENCERRAMENTO,",
           "       NVL(L.DATA_LIBERACAO_FAT, L.DATA_LIBERACAO_FAT_WF) DATA_LIBERACAO_FAT,",
           "       L.OBSERVACOES_ACERTO, L.HABILITADO_UE,",
           "       NVL((SELECT PR.HABILITADO_UE FROM KORVA_PEC.PROPRIEDADE_RURAL PR",
           "             WHERE PR.ID_PROPRIEDADE_RURAL = PRIMEIRO.ID_PROPRIEDADE_RURAL), PO.HABILITADO_UE) PROPRIEDADE_HABILITADO_UE,",
           "       KORVA_PEC.PKG_LOTE_ABATE.QUANTIDADE_GRAXARIA(L.ID_LOTE_ABATE) quantidade_graxaria,",
           "       NVL(L.SITUACAO, 'A') SITUACAO_LOTE_ABATE,",
           "       DECODE(NVL(L.SITUACAO, 'A'), 'C', 'Sim', 'Não') SITUACAO_LOTE_DESCRICAO",
           "  FROM KORVA_PEC.LOTE_ABATE L",
           "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO",
           "  LEFT JOIN KORVA_VEN.ENTIDADE A ON A.ID_ENTIDADE = O.ID_ENTIDADE_ACESSOR",
           "  LEFT JOIN KORVA_VEN.ENTIDADE P ON P.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO",
           "  LEFT JOIN KORVA_PEC.PROPRIEDADE_RURAL PO ON PO.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL",
           // The first received item allocated to the lot gives its farm, city and state.
           "  LEFT JOIN (SELECT LC.ID_LOTE_ABATE, R.ID_PROPRIEDADE_RURAL,",
           "                    ROW_NUMBER() OVER (PARTITION BY LC.ID_LOTE_ABATE",
           "                                       ORDER BY LC.ID_LOTE_ABATE_CURRAL) ORDEM",
           "               FROM KORVA_PEC.LOTE_ABATE_CURRAL LC",
           "               JOIN KORVA_PEC.ITEM_RECEBIMENTO_GADO IR ON IR.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO",
           "               JOIN KORVA_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = IR.ID_RECEBIMENTO_GADO) PRIMEIRO",
           "    ON PRIMEIRO.ID_LOTE_ABATE = L.ID_LOTE_ABATE AND PRIMEIRO.ORDEM = 1",
           " WHERE L.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA",
           ") X",
           " WHERE NOT (NVL(X.PESO_MORTO, 0) = 1 AND X.DATA_INICIO IS NOT NULL AND X.QUANTIDADE = 0)",
           " ORDER BY X.SEQUENCIA");
  // The lots are filtered in an outer SELECT because QUANTIDADE is an alias of the inner one and
  // cannot be used in its own WHERE. It is 0 when nothing is allocated to the lot, so a
  // dead-weight lot with a start date and 0 heads drops out, while one with 0 heads and no start
  // date stays. The join to PRIMEIRO keeps row number 1 alone; without that condition a lot fed
  // from three pens would appear three times. Edits are held in the dataset until they are
  // applied.
  Q_LoteAbate->SetCachedUpdates(true);
  // Q_LoteAbate joins tables and calls functions, so no update can be derived from its text and
  // the statement is given by hand. Only these three columns of the lot are written; everything
  // else in the row is for display.
  Upd_LoteAbate_obsAcerto = Possui<UpdateSql>();
  // SITUACAO is filled from SITUACAO_LOTE_ABATE, which the query reads as NVL(SITUACAO, 'A').
  // Saving a lot whose situation was null therefore stores 'A', even if only its notes were
  // changed. The text shown to the user, SITUACAO_LOTE_DESCRICAO, is derived from the same code,
  // 'C' giving 'Sim', and is not written. The row is found by the key as it was read, through the
  // OLD_ prefix.
  linhas(Upd_LoteAbate_obsAcerto->ModifySQL(),
         {"UPDATE /*PRG# 3362*/ KORVA_PEC.LOTE_ABATE",
          "   SET OBSERVACOES_ACERTO = :OBSERVACOES_ACERTO,",
          "       HABILITADO_UE = :HABILITADO_UE,",
          "       SITUACAO = :SITUACAO_LOTE_ABATE",
          " WHERE ID_LOTE_ABATE = :OLD_ID_LOTE_ABATE"});
  Q_LoteAbate->SetUpdateObject(Upd_LoteAbate_obsAcerto);
  // Bound by the lots grid and by the notes memo of the settlement page, so it must exist before
  // that page is built. EXISTE_ACERTO in these rows is 1 only for a settlement that is closed and
  // not cancelled; an open settlement leaves it at 0, whereas Q_VerificaAcerto finds open ones as
  // well.
  DS_LoteAbate = Possui<DataSource>(Q_LoteAbate);

  // The advances already deducted in the lot's non-cancelled settlements.
  CONSULTA(Q_AdiantamentoAcerto,
           "SELECT /*PRG# 3362*/ NVL(SUM(A.VALOR_ADIANTAMENTO), 0) ADIANTAMENTO",
           "  FROM KORVA_PEC.ACERTO A",
           "  JOIN KORVA_PEC.ACERTO_LOTE AL ON AL.ID_ACERTO = A.ID_ACERTO",
           " WHERE AL.ID_LOTE_ABATE = :ID_LOTE_ABATE",
           "   AND NVL(A.CANCELADO, 0) = 0");

  // The lot's price rows of one weight type. The order's own type, and the dead-weight rows
  // of a live-weight order for reference.
  CONSULTA(Q_LoteAbatePreco,
           "SELECT /*PRG# 3362*/ Y.*,",
           "       Y.TOTAL_GERAL - Y.DESPESAS - Y.VALOR_ADIANTAMENTO - Y.VALOR_FUNRURAL - Y.VALOR_IRRF - Y.VALOR_CSLL",
           "         VALOR_TOTAL_GERAL",
           "  FROM (",
           "SELECT X.*,",
           "       SUM(X.QUANTIDADE) OVER () QUANTIDADE_TOTAL,",
           "       ROUND(SUM(X.TOTAL) OVER (), 2) TOTAL_GERAL,",
           "       CASE WHEN NVL(SUM(X.TOTAL) OVER (), 0) = 0 THEN 0",
           "            ELSE ROUND(SUM(X.TOTAL) OVER (PARTITION BY X.ID_ESPECIE_GADO) * 100 / SUM(X.TOTAL) OVER (), 2)",
           "       END PERCENTUAL_ESPECIE,",
           "       CASE WHEN NVL(SUM(X.TOTAL) OVER (), 0) = 0 THEN 0",
           "            ELSE ROUND(X.TOTAL * 100 / SUM(X.TOTAL) OVER (), 2) END PERCENTUAL_TOTAL,",
           "       CASE WHEN X.FUNRURAL = 0 THEN NVL(SUM(X.VALOR_DESCONTO_FUNRURAL) OVER (), 0)",
           "            ELSE X.FUNRURAL END VALOR_FUNRURAL",
           "  FROM (",
           "SELECT P.ID_LOTE_ABATE_PRECO, P.ID_LOTE_ABATE,",
           "       P.ID_CLASSIFICACAO_PESAGEM, C.DESCRICAO CLASSIFICACAO, P.ID_ESPECIE_GADO, E.DESCRICAO \"ESPECIE PESAGEM\",",
           "       P.ID_TIPIFICACAO_GADO, SUBSTR(T.DESCRICAO, 1, 3) TIPIFICACAO, T.DESCRICAO TIPIFICACAO_NORMAL,",
           "       P.ID_QUALIDADE_CARCACA, Q.DESCRICAO,",
           "       ID.FAIXA_IDADE, ID.DESCRICAO DESC_IDADE,",
           "       SUBSTR(DECODE(C.TIPO_DESCONTO, 'P', '%', KORVA_FIN.PKG_INDICE.CIFRA_MOEDA(O.CODIGO_INDICE)), 1, 5)",
           "         UNIDADE_DESCONTO,",
           "       CASE WHEN NVL(O.ID_CONTRATO_MP, 0) > 0 THEN 0",
           "            WHEN C.TIPO_DESCONTO = 'P' THEN C.PERCENTUAL_DESCONTO",
           "            ELSE KORVA_PEC.PKG_CLASSIFICACAO_PESAGEM.VALOR_DESCONTO_POR_INDICE(P.ID_CLASSIFICACAO_PESAGEM,",
           "                                                                              O.CODIGO_INDICE)",
           "       END DESCONTO_CLASSIFICACAO,",
           "       DECODE(P.TIPO_PESO, 'V', 0, T.DESCONTO) DESCONTO,",
           "       NVL(P.DESCONTO, 0) \"DESCONTO EFETUADO\",",
           "       P.DESCONTO_PESO, P.QUANTIDADE, NVL(P.QUANTIDADE_ACERTO, P.QUANTIDADE) QUANTIDADE_ACERTO,",
           "       P.PESO, P.PESO_LIQUIDO, P.PERCENTUAL_APROVEITAMENTO, P.VALOR_UNITARIO_ORIGINAL,",
           "       NEG.VALOR_NEGOCIADO,",
           "       NEG.VALOR_NEGOCIADO - ROUND(NEG.VALOR_NEGOCIADO * NVL(DECODE(P.TIPO_PESO, 'V', 0, T.DESCONTO), 0) / 100, 2)",
           "         + ROUND(NVL(DECODE(P.TIPO_BONUS, 'V', P.VALOR_BONUS, NEG.VALOR_NEGOCIADO * P.VALOR_BONUS / 100), 0), 2)",
           "         UNITARIO_CALCULADO,",
           "       P.VALOR_UNITARIO,",
           "       ROUND(P.PESO_LIQUIDO * P.VALOR_UNITARIO / " SQL_DIVISOR_UNIDADE_COMPRA("O.CODIGO_EMPRESA") ", 4) TOTAL,",
           "       P.ID_ESPECIE_GADO_NOTA, EN.DESCRICAO ESPECIE_NOTA,",
           "       P.ESPECIE_PAUTA, EP.DESCRICAO DESC_ESPECIE_PAUTA,",
           "       NVL((SELECT SUM(AC.VALOR_DESPESAS) FROM KORVA_PEC.ACERTO AC",
           "              JOIN KORVA_PEC.ACERTO_LOTE AL ON AL.ID_ACERTO = AC.ID_ACERTO",
           "             WHERE AL.ID_LOTE_ABATE = P.ID_LOTE_ABATE AND NVL(AC.CANCELADO, 0) = 0), 0) DESPESAS,",
           "       NVL(:ADIANTAMENTO, 0) VALOR_ADIANTAMENTO,",
           "       CASE WHEN NVL(O.FUNRURAL_LIVRE, 0) = 0 THEN",
           "         NVL((SELECT SUM(AC.VALOR_FUNRURAL) FROM KORVA_PEC.ACERTO AC",
           "                JOIN KORVA_PEC.ACERTO_LOTE AL ON AL.ID_ACERTO = AC.ID_ACERTO",
           "               WHERE AL.ID_LOTE_ABATE = P.ID_LOTE_ABATE AND NVL(AC.CANCELADO, 0) = 0), 0)",
           "       ELSE 0 END FUNRURAL,",
           "       P.VALOR_DESCONTO_FUNRURAL,",
           "       NVL((SELECT SUM(TE.IMPOSTO_CREDITADO) FROM KORVA_PEC.ACERTO AC",
           "              JOIN KORVA_PEC.ACERTO_LOTE AL ON AL.ID_ACERTO = AC.ID_ACERTO",
           "              JOIN KORVA_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = AC.ID_ACERTO",
           "              JOIN KORVA_MAT.TRIBUTACAO_ENTRADA TE ON TE.ID_NOTA_ENTRADA = AN.ID_NOTA_ENTRADA",
           "             WHERE AL.ID_LOTE_ABATE = P.ID_LOTE_ABATE AND NVL(AN.TIPO_NOTA, 'N') <> 'C'",
           "               AND TE.TIPO_TRIBUTACAO = 1 AND TE.TIPO_IMPOSTO = 5), 0) VALOR_IRRF,",
           "       NVL((SELECT SUM(TE.IMPOSTO_CREDITADO) FROM KORVA_PEC.ACERTO AC",
           "              JOIN KORVA_PEC.ACERTO_LOTE AL ON AL.ID_ACERTO = AC.ID_ACERTO",
           "              JOIN KORVA_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = AC.ID_ACERTO",
           "              JOIN KORVA_MAT.TRIBUTACAO_ENTRADA TE ON TE.ID_NOTA_ENTRADA = AN.ID_NOTA_ENTRADA",
           "             WHERE AL.ID_LOTE_ABATE = P.ID_LOTE_ABATE AND NVL(AN.TIPO_NOTA, 'N') <> 'C'",
           "               AND TE.TIPO_TRIBUTACAO = 1 AND TE.TIPO_IMPOSTO = 11), 0) VALOR_CSLL,",
           "       DECODE(NVL(P.RASTREADO, 0), 1, 'S', 'N') rastreado,",
           "       DECODE(P.TIPO_PESO, 'M', 'Morto', 'Vivo') TIPO_PESO,",
           "       P.ID_LOTE_ABATE_PRECO_CONDENACAO, P.JUSTIFICATIVA_ALTERACAO_VALOR, P.SITUACAO_APROVACAO,",
           "       P.TIPO_BONUS, P.VALOR_BONUS,",
           "       CASE WHEN NVL(P.VALOR_BONUS, 0) = 0 THEN NULL",
           "            WHEN P.TIPO_BONUS = 'V' THEN KORVA_FIN.PKG_INDICE.CIFRA_MOEDA(O.CODIGO_INDICE) ELSE '%' END UNIDADE_BONUS,",
           "       O.ID_CONTRATO_MP, NEG.VALOR_BASE,",
           "       P.VALOR_BONUS_DESCONTO, P.TIPO_VALOR,",
           "       CASE WHEN NVL(P.VALOR_BONUS_DESCONTO, 0) = 0 THEN NULL",
           "            WHEN P.TIPO_VALOR = 'V' THEN KORVA_FIN.PKG_INDICE.CIFRA_MOEDA(O.CODIGO_INDICE) ELSE '%' END",
           "         UNIDADE_BONUS_DESCONTO,",
           "       P.ACRESCIMO_HABILITACAO, P.TP_ACRESCIMO_HABILITACAO,",
           "       CASE WHEN NVL(P.ACRESCIMO_HABILITACAO, 0) = 0 THEN NULL",
           "            WHEN P.TP_ACRESCIMO_HABILITACAO = 'V' THEN KORVA_FIN.PKG_INDICE.CIFRA_MOEDA(O.CODIGO_INDICE)",
           "            ELSE '%' END UNIDADE_ACRESCIMO_HABILITACAO,",
           "       LA.DESCRICAO LINHA_ABATE, DA.SIGLA HABILITACAO,",
           "       P.TIPO_PESO TIPO_PESO_CODIGO",
           "  FROM KORVA_PEC.LOTE_ABATE_PRECO P",
           "  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = P.ID_LOTE_ABATE",
           "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO",
           // The negotiated price: the contract's price when the order has one, else the species'.
           "  JOIN (SELECT P2.ID_LOTE_ABATE_PRECO, B.VALOR_BASE,",
           "               CASE WHEN NVL(O2.ID_CONTRATO_MP, 0) > 0 THEN",
           "                 ROUND(B.VALOR_BASE",
           "                       + NVL(DECODE(P2.TIPO_VALOR, 'V', P2.VALOR_BONUS_DESCONTO,",
           "                                    P2.VALOR_BONUS_DESCONTO * B.VALOR_BASE / 100), 0)",
           "                       + NVL(DECODE(P2.TP_ACRESCIMO_HABILITACAO, 'V', P2.ACRESCIMO_HABILITACAO,",
           "                                    P2.ACRESCIMO_HABILITACAO * B.VALOR_BASE / 100), 0), 2)",
           "               ELSE P2.VALOR_UNITARIO_ORIGINAL END VALOR_NEGOCIADO",
           "          FROM KORVA_PEC.LOTE_ABATE_PRECO P2",
           "          JOIN KORVA_PEC.LOTE_ABATE L2 ON L2.ID_LOTE_ABATE = P2.ID_LOTE_ABATE",
           "          JOIN KORVA_PEC.ORDEM_COMPRA_GADO O2 ON O2.ID_ORDEM_COMPRA_GADO = L2.ID_ORDEM_COMPRA_GADO",
           "          JOIN (SELECT O3.ID_ORDEM_COMPRA_GADO,",
           "                       NVL(O3.VALOR_BASE_MACHO, 0)",
           "                       + NVL(O3.VALOR_BASE_MACHO, 0) * NVL(O3.PERCENTUAL_ACRESCIMO_FUNRURAL, 0) / 100",
           "                       + DECODE(O3.TIPO_AJUSTE_MACHO_PRAZO, 'V', NVL(O3.AJUSTE_MACHO_PRAZO, 0),",
           "                                NVL(O3.VALOR_BASE_MACHO, 0) * NVL(O3.AJUSTE_MACHO_PRAZO, 0) / 100) VALOR_BASE",
           "                  FROM KORVA_PEC.ORDEM_COMPRA_GADO O3) B ON B.ID_ORDEM_COMPRA_GADO = O2.ID_ORDEM_COMPRA_GADO",
           "         WHERE P2.ID_LOTE_ABATE = :ID_LOTE_ABATE) NEG ON NEG.ID_LOTE_ABATE_PRECO = P.ID_LOTE_ABATE_PRECO",
           "  LEFT JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = P.ID_CLASSIFICACAO_PESAGEM",
           "  LEFT JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = P.ID_ESPECIE_GADO",
           "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO",
           "  LEFT JOIN KORVA_PEC.QUALIDADE_CARCACA Q ON Q.ID_QUALIDADE_CARCACA = P.ID_QUALIDADE_CARCACA",
           "  LEFT JOIN KORVA_PEC.IDADE_GADO ID ON ID.ID_IDADE = P.ID_IDADE",
           "  LEFT JOIN KORVA_PEC.ESPECIE_GADO EN ON EN.ID_ESPECIE_GADO = P.ID_ESPECIE_GADO_NOTA",
           "  LEFT JOIN KORVA_PEC.ESPECIE_GADO EP ON EP.ID_ESPECIE_GADO = P.ESPECIE_PAUTA",
           "  LEFT JOIN KORVA_PEC.LINHA_ABATE LA ON LA.ID_LINHA_ABATE = P.ID_LINHA_ABATE",
           "  LEFT JOIN KORVA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = P.ID_DESTINO_ABATE",
           " WHERE P.ID_LOTE_ABATE = :ID_LOTE_ABATE",
           "   AND L.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO",
           "   AND O.CODIGO_EMPRESA = :CODIGO_EMPRESA",
           "   AND P.TIPO_PESO = :TIPO_PESO",
           "   AND (P.TIPO_PESO = DECODE(NVL(O.PESO_MORTO, 0), 1, 'M', 'V')",
           "        OR (NVL(O.PESO_MORTO, 0) = 0 AND P.TIPO_PESO = 'M'))",
           "   AND P.QUANTIDADE > 0",
           ") X",
           ") Y",
           " ORDER BY Y.TIPO_PESO_CODIGO, Y.ID_ESPECIE_GADO, Y.ID_LOTE_ABATE_PRECO");
  // Three levels, because an alias cannot be used at the level that defines it: the inner one
  // builds the rows, the middle one adds sums over the whole result, the outer one subtracts from
  // those sums. With rows of 600 and 400, TOTAL_GERAL is 1000 and PERCENTUAL_TOTAL is 60 and 40;
  // with 50 of expenses, 100 of advances, 15 of Funrural and no other tax, VALOR_TOTAL_GERAL is
  // 835 on both rows. A total of 0 gives 0 percent instead of a division by zero.
  Q_LoteAbatePreco->SetCachedUpdates(true);
  // How a unit price comes about under a contract: a base of 300 with 1.5 % for Funrural and a
  // term adjustment of 2 as an amount gives VALOR_BASE 300 + 4.5 + 2 = 306.5. A bonus of 3 with
  // TIPO_VALOR 'V' makes VALOR_NEGOCIADO 309.5; any other type is taken as a percentage of the
  // base. Without a contract the row's VALOR_UNITARIO_ORIGINAL is used. UNITARIO_CALCULADO then
  // takes off the typification discount and adds the row's bonus: from 300, 2 % off and 1 % on
  // give 300 - 6 + 3 = 297.
  Upd_LoteAbatePreco = Possui<UpdateSql>();
  // Writes the stored columns of a price row; joined descriptions, totals and percentages are
  // computed on reading and have no place here. The discount parameter is quoted because its field
  // name contains a space. DESCONTO_PESO and the bonus columns are read but not written, so a
  // change to them in the dataset is not saved by this statement. QUANTIDADE_ACERTO is read with
  // QUANTIDADE as its fallback, so saving a row stores that fallback where the column was null.
  linhas(Upd_LoteAbatePreco->ModifySQL(),
         {"UPDATE /*PRG# 3362*/ KORVA_PEC.LOTE_ABATE_PRECO",
          "   SET QUANTIDADE = :QUANTIDADE,",
          "       DESCONTO = :\"DESCONTO EFETUADO\",",
          "       PESO_LIQUIDO = :PESO_LIQUIDO,",
          "       ID_ESPECIE_GADO_NOTA = :ID_ESPECIE_GADO_NOTA,",
          "       ESPECIE_PAUTA = :ESPECIE_PAUTA,",
          "       VALOR_UNITARIO = :VALOR_UNITARIO,",
          "       QUANTIDADE_ACERTO = :QUANTIDADE_ACERTO,",
          "       PESO = :PESO,",
          "       VALOR_DESCONTO_FUNRURAL = NVL(:VALOR_DESCONTO_FUNRURAL, 0),",
          "       PERCENTUAL_APROVEITAMENTO = :PERCENTUAL_APROVEITAMENTO,",
          "       ID_CLASSIFICACAO_PESAGEM = :ID_CLASSIFICACAO_PESAGEM,",
          "       ID_TIPIFICACAO_GADO = :ID_TIPIFICACAO_GADO,",
          "       ID_QUALIDADE_CARCACA = :ID_QUALIDADE_CARCACA,",
          "       VALOR_UNITARIO_ORIGINAL = :VALOR_UNITARIO_ORIGINAL,",
          "       JUSTIFICATIVA_ALTERACAO_VALOR = :JUSTIFICATIVA_ALTERACAO_VALOR",
          " WHERE ID_LOTE_ABATE_PRECO = :OLD_ID_LOTE_ABATE_PRECO"});
  // The query returns rows with QUANTIDADE above 0, and this update can change that column: a row
  // saved with 0 heads is gone at the next opening.
  Q_LoteAbatePreco->SetUpdateObject(Upd_LoteAbatePreco);
  // Source of the price grid, which both price tabs share; :TIPO_PESO decides which rows it holds.
  // A live-weight order gives rows for 'V' and also for 'M', while a dead-weight order gives rows
  // for 'M' and none for 'V'. Order and company are compared too, so a lot key that does not
  // belong to them gives an empty grid.
  DS_LoteAbatePreco = Possui<DataSource>(Q_LoteAbatePreco);

  // Totals of the lot's rows of the order's own weight type, with Funrural and the bonus.
  CONSULTA(Q_TotalLAPreco,
           "SELECT /*PRG# 3362*/ B.*,",
           "       (B.total_geral - B.valor_funrural) + B.valor_bonus_fidelidade + B.valor_bonus_ue",
           "         + B.valor_bonus_qualidade valor_liquido",
           "  FROM (",
           "SELECT A.*,",
           "       CASE WHEN :programa_bonus = 1 AND :participa_programa_bonus = 1",
           "            THEN ROUND((A.total_geral - A.valor_funrural) * A.perc_bonus_fidelidade / 100, 2) ELSE 0 END",
           "         valor_bonus_fidelidade,",
           "       CASE WHEN :programa_bonus = 1 AND :participa_programa_bonus = 1 AND :propriedade_habilitado_ue = 1",
           "            THEN ROUND((A.total_geral - A.valor_funrural) * A.perc_bonus_ue / 100, 2) ELSE 0 END valor_bonus_ue,",
           "       CASE WHEN :programa_bonus = 1 AND :participa_programa_bonus = 1",
           "            THEN ROUND((A.total_geral - A.valor_funrural) * A.perc_bonus_qualidade / 100, 2) ELSE 0 END",
           "         valor_bonus_qualidade",
           "  FROM (",
           "SELECT NVL(T.total_geral, 0) total_geral, NVL(T.total_cabecas, 0) total_cabecas,",
           "       CASE WHEN NVL(S.funrural_acerto, 0) <> 0 THEN S.funrural_acerto ELSE NVL(T.funrural_linhas, 0) END",
           "         valor_funrural,",
           "       NVL(BO.perc_bonus_fidelidade, 0) perc_bonus_fidelidade, NVL(BO.perc_bonus_ue, 0) perc_bonus_ue,",
           "       NVL(BO.perc_bonus_qualidade, 0) perc_bonus_qualidade",
           "  FROM (SELECT SUM(E.total_especie) total_geral, SUM(E.cabecas) total_cabecas,",
           "               SUM(E.funrural) funrural_linhas",
           "          FROM (SELECT ROUND(SUM(P.PESO_LIQUIDO * P.VALOR_UNITARIO",
           "                                 / " SQL_DIVISOR_UNIDADE_COMPRA(":codigo_empresa") "), 4) total_especie,",
           "                       SUM(NVL(P.QUANTIDADE_ACERTO, P.QUANTIDADE)) cabecas,",
           "                       SUM(CASE WHEN NVL(O.FUNRURAL_LIVRE, 0) <> 0 THEN 0",
           "                                ELSE ROUND(P.PESO_LIQUIDO * P.VALOR_UNITARIO",
           "                                           / " SQL_DIVISOR_UNIDADE_COMPRA(":codigo_empresa") " * :aliquota_funrural / 100, 2) END) funrural",
           "                  FROM KORVA_PEC.LOTE_ABATE_PRECO P",
           "                  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = P.ID_LOTE_ABATE",
           "                  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO",
           "                 WHERE P.ID_LOTE_ABATE = :id_lote_abate",
           "                   AND L.ID_ORDEM_COMPRA_GADO = :id_ordem_compra_gado",
           "                   AND P.TIPO_PESO = DECODE(NVL(O.PESO_MORTO, 0), 1, 'M', 'V')",
           "                 GROUP BY P.ID_ESPECIE_GADO_NOTA) E) T",
           // The settlements' Funrural: each settlement's amount shared among its lots.
           "  LEFT JOIN (SELECT SUM(AC.VALOR_FUNRURAL / (SELECT COUNT(1) FROM KORVA_PEC.ACERTO_LOTE X",
           "                                             WHERE X.ID_ACERTO = AC.ID_ACERTO)) funrural_acerto",
           "               FROM KORVA_PEC.ACERTO AC",
           "               JOIN KORVA_PEC.ACERTO_LOTE AL ON AL.ID_ACERTO = AC.ID_ACERTO",
           "               JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = AC.ID_ORDEM_COMPRA_GADO",
           "               JOIN KORVA_PEC.PARAMETROS PA ON PA.CODIGO_EMPRESA = O.CODIGO_EMPRESA",
           "              WHERE AL.ID_LOTE_ABATE = :id_lote_abate AND NVL(AC.CANCELADO, 0) = 0",
           "                AND PA.IMPRIME_INSS = 1 AND NVL(O.FUNRURAL_LIVRE, 0) = 0) S ON 1 = 1",
           "  LEFT JOIN (SELECT MAX(BP.PERC_BONUS_FIDELIDADE) perc_bonus_fidelidade, MAX(BP.PERC_BONUS_UE) perc_bonus_ue,",
           "                    MAX(NVL(BL.PERC_BONUS_PESO, 0) + NVL(BL.PERC_BONUS_ACABAMENTO, 0)",
           "                        + NVL(BL.PERC_BONUS_IDADE, 0)) perc_bonus_qualidade",
           "               FROM KORVA_PEC.BONUS_PECUARISTA_LOTE BL",
           "               JOIN KORVA_PEC.BONUS_PECUARISTA BP ON BP.ID_BONUS_PECUARISTA = BL.ID_BONUS_PECUARISTA",
           "              WHERE BL.ID_LOTE_ABATE = :id_lote_abate) BO ON 1 = 1",
           ") A",
           ") B");
  // Q_TotalLAPreco returns exactly one row, even for a lot without prices: its three parts are
  // sums or maxima without grouping, joined on 1 = 1, and NVL turns their nulls into 0. Funrural
  // comes from the settlements when their share is not 0, else from the rate applied to the rows;
  // a settlement of 300 over three lots counts 100 here. The bonuses are percentages of the value
  // after Funrural: 1000 less 15 leaves 985, and 1 % of loyalty adds 9.85, so valor_liquido is
  // 994.85.
  DS_TotalLAPreco = Possui<DataSource>(Q_TotalLAPreco);

  // Heads and weight of the lot's rows of the order's own weight type, as stored.
  CONSULTA(Q_TotalLoteAbatePreco,
           "SELECT /*PRG# 3362*/ NVL(SUM(NVL(P.QUANTIDADE_ACERTO, P.QUANTIDADE)), 0) QUANTIDADE,",
           "       NVL(SUM(P.PESO), 0) PESO, NVL(SUM(P.QUANTIDADE), 0) QUANTIDADE_TOTAL",
           "  FROM KORVA_PEC.LOTE_ABATE_PRECO P",
           "  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = P.ID_LOTE_ABATE",
           "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO",
           " WHERE P.ID_LOTE_ABATE = :ID_LOTE_ABATE",
           "   AND L.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO",
           "   AND P.TIPO_PESO = DECODE(NVL(O.PESO_MORTO, 0), 1, 'M', 'V')",
           "   AND P.PESO <> 0");

  // The release of a single price row; the result is empty when that row has none, which the
  // caller must tell apart from a value. Q_LiberacaoCota reads the same table for the same key,
  // but takes VALOR_ARROBA_LIBERADO and mixes it with the releases of the order.
  CONSULTA(Q_LoteAbatePrecoLiberado,
           "SELECT /*PRG# 3362*/PRECO_LIBERADO",
           "  FROM KORVA_PEC.LOTE_ABATE_PRECO_LIBERADO",
           " WHERE ID_LOTE_ABATE_PRECO = :ID_LOTE_ABATE_PRECO");

  // The live-weight negotiation of each lot of the order.
  CONSULTA(Q_LoteAbateNegociacao,
           "SELECT /*PRG# 3362*/ X.*,",
           "       X.peso_fazenda - NVL(X.desconto_quilos, 0) peso_fazenda_liquido,",
           "       CASE WHEN NVL(X.peso_fazenda, 0) > 0 AND X.peso_fazenda - NVL(X.desconto_quilos, 0) <> 0",
           "            THEN ROUND(X.peso_abate / (X.peso_fazenda - NVL(X.desconto_quilos, 0)) * 100, 2)",
           "            ELSE 0 END rendimento",
           "  FROM (",
           "SELECT L.ID_LOTE_ABATE, L.SEQUENCIA, L.DATA,",
           "       SUBSTR(KORVA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO(L.ID_ORDEM_COMPRA_GADO, NULL, L.ID_LOTE_ABATE), 1, 200) ESPECIE,",
           "       L.PESO_FAZENDA peso_fazenda, L.RENDIMENTO_NEGOCIADO rendimento_negociado,",
           "       L.DATA_LIBERACAO_FAT data_liberacao_fat,",
           "       NVL((SELECT SUM(CP.PESO1 + NVL(CP.PESO2, 0)) FROM KORVA_PEC.CARCACA_PESAGEM CP",
           "             WHERE CP.ID_LOTE_ABATE = L.ID_LOTE_ABATE), 0) peso_abate,",
           "       NVL((SELECT SUM(RO.DESCONTO_QUILOS) FROM KORVA_PEC.REGISTRO_ABATE RA",
           "              JOIN KORVA_PEC.REGISTRO_ABATE_OCORRENCIA RO ON RO.ID_REGISTRO_ABATE = RA.ID_REGISTRO_ABATE",
           "             WHERE RA.ID_LOTE_ABATE = L.ID_LOTE_ABATE), 0) desconto_quilos",
           "  FROM KORVA_PEC.LOTE_ABATE L",
           " WHERE L.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA",
           ") X",
           " ORDER BY X.SEQUENCIA");
  // The net weight and the yield are computed outside the inner SELECT because they combine its
  // aliases. With 10000 from the farm, 200 of discount and 5292 of carcass, the net is 9800 and
  // the yield 5292 / 9800 * 100 = 54. A missing or zero farm weight, or a discount equal to it,
  // gives a yield of 0 instead of a division by zero. PESO2 may be null and is then counted as 0,
  // or the sum would lose the whole carcass. Changes stay in the dataset until they are applied.
  Q_LoteAbateNegociacao->SetCachedUpdates(true);
  // A separate update object from that of Q_LoteAbate, although both write KORVA_PEC.LOTE_ABATE:
  // the two datasets hold different fields of the lot.
  UPDSQL_LoteAbateNefociacao = Possui<UpdateSql>();
  // This statement and Upd_LoteAbate_obsAcerto set different columns of the same table, so saving
  // the negotiation cannot put back old notes or an old situation, and the reverse. Keep the two
  // lists apart: a column present in both would be overwritten by whichever dataset is applied
  // last with the value it had read. Net weight and yield are not stored; they follow from the
  // farm weight when the query is opened again.
  linhas(UPDSQL_LoteAbateNefociacao->ModifySQL(),
         {"UPDATE /*PRG# 3362*/ KORVA_PEC.LOTE_ABATE",
          "   SET PESO_FAZENDA = :peso_fazenda,",
          "       RENDIMENTO_NEGOCIADO = :rendimento_negociado",
          " WHERE ID_LOTE_ABATE = :OLD_id_lote_abate"});
  Q_LoteAbateNegociacao->SetUpdateObject(UPDSQL_LoteAbateNefociacao);
  // Source of the grid on the live-weight page per lot. The rows are chosen by order alone, with
  // no filter on the slaughter start or on received heads, so a lot left out of Q_LoteAbate can
  // still be listed here.
  DS_LoteAbateNegociacao = Possui<DataSource>(Q_LoteAbateNegociacao);

  // The order's live-weight results over every carcass weighing of its lots.
  CONSULTA(Q_TotaisNegociacaoPesoVivo,
           "SELECT /*PRG# 3362*/",
           "       CASE WHEN NVL(:PESO_ORIGEM, 0) = 0 THEN 0 ELSE X.peso_abate / :PESO_ORIGEM * 100 END RENDIMENTO_REAL,",
           "       ROUND((NVL(:PESO_ORIGEM, 0) - NVL(O.PESO_LIQUIDO_BALANCAO, 0)) / X.cabecas, 2) QUEBRA_PESO_VIAGEM_CB,",
           "       ROUND((NVL(:PESO_ORIGEM, 0) * ROUND(NVL(:RENDIMENTO_NEGOCIADO, 0) / 100, 2) - X.peso_abate) / X.cabecas, 2)",
           "         QUEBRA_SOBRA_CB,",
           "       O.PESO_LIQUIDO_BALANCAO",
           "  FROM (SELECT L.ID_ORDEM_COMPRA_GADO, SUM(CP.PESO1 + NVL(CP.PESO2, 0)) peso_abate, COUNT(1) cabecas",
           "          FROM KORVA_PEC.CARCACA_PESAGEM CP",
           "          JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = CP.ID_LOTE_ABATE",
           "         WHERE L.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO",
           "         GROUP BY L.ID_ORDEM_COMPRA_GADO) X",
           "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = X.ID_ORDEM_COMPRA_GADO");

  // The weight of the latest QUANTIDADE_ACERTO matching carcasses of the lot (the limit taken
  // after the ordering, so both databases pick the same rows); no row when none matches.
  CONSULTA(Q_BuscaPeso,
           "SELECT /*PRG# 3362*/ SUM(Y.PESO) PESO FROM (",
           "SELECT X.PESO FROM (",
           "SELECT CP.PESO1 + NVL(CP.PESO2, 0) PESO",
           "  FROM KORVA_PEC.CARCACA_PESAGEM CP",
           " WHERE CP.ID_LOTE_ABATE = :ID_LOTE_ABATE",
           "   AND CP.ID_CLASSIFICACAO_PESAGEM = :ID_CLASSIFICACAO_PESAGEM",
           "   AND CP.ID_TIPIFICACAO_GADO = :ID_TIPIFICACAO_GADO",
           "   AND CP.ID_ESPECIE_GADO = :ID_ESPECIE_GADO",
           "   AND CP.ID_QUALIDADE_CARCACA = :ID_QUALIDADE_CARCACA",
           " ORDER BY CP.ID_CARCACA_PESAGEM DESC",
           ") X",
           " WHERE ROWNUM <= :QUANTIDADE_ACERTO",
           ") Y",
           "HAVING COUNT(1) > 0");

  // The lot header the text lists print.
  CONSULTA_SQL(Q_PesagemCarcaca, romaneio::sqlCabecalhoLote());

  // Settlements of a lot that are not cancelled.
  CONSULTA(Q_VerificaAcerto,
           "SELECT /*PRG# 3362*/ A.ID_ACERTO",
           "  FROM KORVA_PEC.ACERTO A",
           "  JOIN KORVA_PEC.ACERTO_LOTE AL ON AL.ID_ACERTO = A.ID_ACERTO",
           " WHERE AL.ID_LOTE_ABATE = :ID_LOTE_ABATE",
           "   AND NVL(A.CANCELADO, 0) = 0");

  // Price rows of the order's lots without a discount negotiated in the order's tables.
  CONSULTA(Q_VerificaTabelaDesconto,
           "SELECT /*PRG# 3362*/ DISTINCT E.DESCRICAO ESPECIE, C.DESCRICAO CLASSIFICACAO, T.DESCRICAO TIPIFICACAO,",
           "       Q.DESCRICAO QUALIDADE",
           "  FROM KORVA_PEC.LOTE_ABATE_PRECO P",
           "  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = P.ID_LOTE_ABATE",
           "  LEFT JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = P.ID_ESPECIE_GADO",
           "  LEFT JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = P.ID_CLASSIFICACAO_PESAGEM",
           "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO",
           "  LEFT JOIN KORVA_PEC.QUALIDADE_CARCACA Q ON Q.ID_QUALIDADE_CARCACA = P.ID_QUALIDADE_CARCACA",
           " WHERE L.ID_ORDEM_COMPRA_GADO = :id_ordem_compra_gado",
           "   AND NOT EXISTS (SELECT 1 FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO OT",
           "                     JOIN KORVA_PEC.TABELA_DESCONTO TD ON TD.ID_TABELA_DESCONTO = OT.ID_TABELA_DESCONTO",
           "                    WHERE OT.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO",
           "                      AND TD.ID_CLASSIFICACAO_PESAGEM = P.ID_CLASSIFICACAO_PESAGEM",
           "                      AND TD.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO",
           "                      AND TD.ID_QUALIDADE_CARCACA = P.ID_QUALIDADE_CARCACA)",
           " ORDER BY 1, 2, 3, 4");

  // Incomplete price rows of a lot (rendering typifications aside). The lot's row stands alone
  // when it has no price rows: nothing is counted for it.
  CONSULTA(Q_VerificaPrecos,
           "SELECT /*PRG# 3362*/",
           "       SUM(CASE WHEN P.ID_LOTE_ABATE_PRECO IS NOT NULL",
           "                 AND (P.VALOR_UNITARIO IS NULL OR ROUND(P.VALOR_UNITARIO, 2) <= 0) THEN 1 ELSE 0 END)",
           "         \"Valor_Un_Null\",",
           "       SUM(CASE WHEN P.ID_LOTE_ABATE_PRECO IS NOT NULL AND P.ID_ESPECIE_GADO_NOTA IS NULL THEN 1 ELSE 0 END)",
           "         \"Especie_Nota_Null\",",
           "       SUM(CASE WHEN P.ID_LOTE_ABATE_PRECO IS NOT NULL AND P.ESPECIE_PAUTA IS NULL THEN 1 ELSE 0 END)",
           "         \"Especie_Pauta_Null\",",
           "       SUM(CASE WHEN P.ID_LOTE_ABATE_PRECO IS NOT NULL AND P.DESCONTO IS NULL THEN 1 ELSE 0 END) \"Desconto_Null\",",
           "       SUM(CASE WHEN P.ID_LOTE_ABATE_PRECO IS NOT NULL",
           "                 AND (P.PESO_LIQUIDO IS NULL OR TRUNC(P.PESO_LIQUIDO) <= 0) THEN 1 ELSE 0 END)",
           "         \"Peso_liquido_Null\",",
           "       MAX(NVL(L.SITUACAO, 'A')) situacao_lote",
           "  FROM KORVA_PEC.LOTE_ABATE L",
           "  LEFT JOIN KORVA_PEC.LOTE_ABATE_PRECO P ON P.ID_LOTE_ABATE = L.ID_LOTE_ABATE",
           "       AND P.TIPO_PESO = :TIPO_PESO AND P.QUANTIDADE > 0",
           "       AND NOT EXISTS (SELECT 1 FROM KORVA_PEC.TIPIFICACAO_GADO T",
           "                        WHERE T.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO AND T.GRAXARIA = 1)",
           " WHERE L.ID_LOTE_ABATE = :id_lote_abate");

  // The purchase quota of a date, company, species and state, newest first.
  CONSULTA(Q_ValorCota,
           "SELECT /*PRG# 3362*/ I.PRECO_AVISTA, I.PRECO_APRAZO",
           "  FROM KORVA_PEC.COTA_COMPRA_GADO C",
           "  JOIN KORVA_PEC.ITEM_COTA_COMPRA_GADO I ON I.ID_COTA_COMPRA_GADO = C.ID_COTA_COMPRA_GADO",
           " WHERE TRUNC(C.DATA) = TRUNC(:DATA_EMISSAO)",
           "   AND C.CODIGO_EMPRESA = :CODIGO_EMPRESA",
           "   AND I.ID_ESPECIE_GADO = :ID_ESPECIE_GADO",
           "   AND I.UF = :UF",
           " ORDER BY C.ID_COTA_COMPRA_GADO DESC");

  // The price releases that apply, newest key first: the order's releases for the payment
  // form and the price row's own, which counts for any payment form (as the price entry
  // accepts it). Its key and payment form tell the item check which limit a release raises.
  CONSULTA(Q_LiberacaoCota,
           "SELECT /*PRG# 3362*/ X.CHAVE, X.VALOR_ARROBA_LIBERADO, X.FORMA_PAGAMENTO FROM (",
           "SELECT LC.ID_LIBERACAO_COTA CHAVE, LC.VALOR_ARROBA_LIBERADO, LC.FORMA_PAGAMENTO",
           "  FROM KORVA_PEC.LIBERACAO_COTA LC",
           " WHERE LC.CODIGO_EMPRESA = :CODIGO_EMPRESA",
           "   AND LC.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO",
           "   AND LC.ID_ESPECIE_GADO = :ID_ESPECIE_GADO",
           "   AND LC.FORMA_PAGAMENTO = :FORMA_PAGAMENTO",
           "   AND TRUNC(LC.DATA_VENCIMENTO) = TRUNC(:DATA_ABATE)",
           "UNION ALL",
           "SELECT PL.ID_LOTE_ABATE_PRECO_LIBERADO CHAVE, PL.VALOR_ARROBA_LIBERADO, 'V' FORMA_PAGAMENTO",
           "  FROM KORVA_PEC.LOTE_ABATE_PRECO_LIBERADO PL",
           " WHERE PL.ID_LOTE_ABATE_PRECO = :ID_LOTE_ABATE_PRECO",
           ") X",
           " ORDER BY X.CHAVE DESC");

  // Sets the same situation on all the items of the order: the WHERE names the order and no item.
  // The statement is wrapped in a PL/SQL block, so the semicolons after the UPDATE and after END
  // are part of the text and must stay. The block does not commit; the change belongs to the
  // transaction of the code that executes it. An order without items changes nothing and raises no
  // error.
  CONSULTA(Q_AtualizaItem,
           "BEGIN",
           "  UPDATE KORVA_PEC.ITEM_ORDEM_COMPRA_GADO",
           "     SET SITUACAO = :situacao",
           "   WHERE ID_ORDEM_COMPRA_GADO = :id_ordem_compra_gado;",
           "END;");
}

// Creates the queries behind the contract page: the indicators, their average, the working days
// and the hedge contracts. Q_Indice and Q_ValorIndicadores take the same contract and period
// parameters and join the same two tables, so they need the same values when opened; otherwise the
// average would not describe the movements in the grid. A change to the filter of one belongs in
// the other as well.
void TCF_OrdemCompraDetalhe::DescreveDadosContratos() {
  // Indicator movements of the contract's indicators in the period.
  CONSULTA(Q_Indice,
           "SELECT /*PRG# 3362*/ DISTINCT M.id_indice_preco_mp_movimento, M.data_indicador,",
           "       I.DESCRICAO descricao_indice, M.uf, R.DESCRICAO regiao, M.valor_macho,",
           "       M.id_regiao_compra_materia_prima, M.valor_femea",
           "  FROM KORVA_PEC.INDICE_PRECO_MP_MOVIMENTO M",
           "  JOIN KORVA_PEC.CONTRATO_MP_INDICE_PRECO_MP CI ON CI.ID_INDICE_MP = M.ID_INDICE_MP",
           "  JOIN KORVA_PEC.INDICE_PRECO_MP I ON I.ID_INDICE_MP = M.ID_INDICE_MP",
           "  LEFT JOIN KORVA_PEC.REGIAO_COMPRA_MATERIA_PRIMA R",
           "    ON R.ID_REGIAO_COMPRA_MATERIA_PRIMA = CI.ID_REGIAO_COMPRA_MATERIA_PRIMA",
           " WHERE CI.ID_CONTRATO_MP = :id_contrato_mp",
           "   AND M.DATA_INDICADOR BETWEEN :data_inicial AND :data_final",
           " ORDER BY M.data_indicador, I.DESCRICAO");
  // Read-only, so it gets no update object. BETWEEN includes both dates of the period. DISTINCT is
  // needed because the join goes through the contract's indicator list: an indicator listed twice
  // with the same region would show each movement twice. The region comes from that list by a left
  // join, so an indicator without one still appears, with an empty region.
  DS_Indice = Possui<DataSource>(Q_Indice);

  // An average without grouping returns one row at all times: when the period has no movement both
  // values are null, so an empty result is no test for missing indicators. Null prices are ignored
  // by AVG and do not count as 0: for 300, null and 310 the result is 305.
  CONSULTA(Q_ValorIndicadores,
           "SELECT /*PRG# 3362*/ AVG(M.VALOR_MACHO) valor_macho, AVG(M.VALOR_FEMEA) valor_femea",
           "  FROM KORVA_PEC.INDICE_PRECO_MP_MOVIMENTO M",
           "  JOIN KORVA_PEC.CONTRATO_MP_INDICE_PRECO_MP CI ON CI.ID_INDICE_MP = M.ID_INDICE_MP",
           " WHERE CI.ID_CONTRATO_MP = :id_contrato_mp",
           "   AND M.DATA_INDICADOR BETWEEN :data_inicial AND :data_final");

  // The count is left to a database function that receives the company and the two dates, so the
  // rules for working days are not in this program. Selecting from dual gives one row with the
  // field dias.
  CONSULTA(Q_DiasUteis, "select KORVA.dias_uteis( :codigo_empresa  , :data_inicial  , :data_final  ) dias  from dual ");

  // The hedge contracts applied to the order.
  CONSULTA(Q_ContratoHedge,
           "SELECT /*PRG# 3362*/ oc.*, hg.id_contrato_hedge, hg.codigo_hedge, cn.observacao,",
           "       cn.valor_arroba_liberado, cn.data_trava, cn.valor_arroba",
           "  FROM KORVA_PEC.contrato_hedge_negociado_oc oc",
           "  JOIN KORVA_PEC.contrato_hedge_negociado cn ON cn.id_contrato_hedge_negociado = oc.id_contrato_hedge_negociado",
           "  JOIN KORVA_PEC.contrato_hedge hg ON hg.id_contrato_hedge = cn.id_contrato_hedge",
           " WHERE oc.id_ordem_compra_gado = :id_ordem_compra_gado",
           " ORDER BY oc.id_contrato_hedge_negociado_oc");
  // Rows can be added, changed and removed here, so the update object below gets three statements,
  // while those of the lots, prices and negotiation get an update alone. Until the changes are
  // applied they exist in the dataset and not in the table.
  Q_ContratoHedge->SetCachedUpdates(true);
  updContratoHedge = Possui<UpdateSql>();
  // Stores the link between the order and a negotiated hedge contract, with the weight used. The
  // statement takes the key from the record and generates none, so a new row must have its id,
  // contract and order filled in before it is applied. The code, the note and the @ values come
  // from the joined tables: a new row may carry them for display, but they are not inserted.
  linhas(updContratoHedge->InsertSQL(),
         {"INSERT /*PRG# 3362*/ INTO KORVA_PEC.contrato_hedge_negociado_oc",
          "  (id_contrato_hedge_negociado_oc, id_contrato_hedge_negociado, id_ordem_compra_gado, peso_utilizado)",
          "VALUES",
          "  (:id_contrato_hedge_negociado_oc, :id_contrato_hedge_negociado, :id_ordem_compra_gado, :peso_utilizado)"});
  // Sets all four columns, the key included, and finds the row by the key as it was read. The OLD_
  // prefix in the WHERE is what makes that work: with the plain parameter a changed key would look
  // for a row that does not exist yet.
  linhas(updContratoHedge->ModifySQL(),
         {"UPDATE /*PRG# 3362*/ KORVA_PEC.contrato_hedge_negociado_oc",
          "   SET id_contrato_hedge_negociado_oc = :id_contrato_hedge_negociado_oc,",
          "       id_contrato_hedge_negociado = :id_contrato_hedge_negociado,",
          "       id_ordem_compra_gado = :id_ordem_compra_gado,",
          "       peso_utilizado = :peso_utilizado",
          " WHERE id_contrato_hedge_negociado_oc = :OLD_id_contrato_hedge_negociado_oc"});
  // Removes the link alone. The negotiated contract and the hedge contract stay, so they can be
  // applied to an order again.
  linhas(updContratoHedge->DeleteSQL(),
         {"DELETE /*PRG# 3362*/ FROM KORVA_PEC.contrato_hedge_negociado_oc",
          " WHERE id_contrato_hedge_negociado_oc = :OLD_id_contrato_hedge_negociado_oc"});
  Q_ContratoHedge->SetUpdateObject(updContratoHedge);
  // Source of the hedge grid on the contract page. Its rows come in the order of the link's key,
  // so with rising keys a contract added later stands at the end after the query is opened again.
  DS_ContratoHedge = Possui<DataSource>(Q_ContratoHedge);
}

// Creates the queries of the slaughter lists and the text printer. They are for reading: none has
// cached updates or an update object. Q_LayoutM returns primeira_cabeca and ultima_cabeca, the
// first and last weighing of the lot, which are also the names of the range parameters in
// Q_TotalGeral, Q_Tipificacao and Q_Qualidade; those queries therefore depend on values known
// before them. Weights are in kilograms and are divided by 15 to give arrobas, so 258 kg print as
// 17.2.
void TCF_OrdemCompraDetalhe::DescreveDadosImpressao() {
  // The carcass weighings of a lot, numbered; a weighing without a slaughter record is left
  // out only by the list layout that prints the slaughter sequence.
  CONSULTA_SQL(Q_Principal, romaneio::sqlCarcacas(true));

  // Layout H: the carcasses of the lot and its two summaries, as the report prints them.
  CONSULTA_SQL(Q_RomaneioAbate, sqlRomaneioAbate());
  // The two summaries take their text from functions, as the carcass list of this layout does, so
  // a change to what they add up is made there and not in this method.
  CONSULTA_SQL(Q_ResumoRomaneioAbate, sqlResumoRomaneioAbate());
  CONSULTA_SQL(Q_ResumoRomaneioAbate2, sqlResumoRomaneioAbate2());

  // Layout M: one row per carcass with the lot's header and the window totals.
  CONSULTA(Q_LayoutM,
           "SELECT /*PRG# 3362*/ X.*,",
           "       MIN(X.id_carcaca_pesagem) OVER () primeira_cabeca, MAX(X.id_carcaca_pesagem) OVER () ultima_cabeca,",
           "       SUM(X.PESO_TOTAL) OVER () TOTAL_GERAL, SUM(X.ARROBA_TOTAL) OVER () TOTAL_GERAL_ARROBA,",
           "       ROUND(SUM(X.ARROBA_TOTAL) OVER () / COUNT(1) OVER (), 3) TOTAL_MEDIA_ARROBA,",
           "       TO_CHAR(COUNT(1) OVER (), '0000.0') QUANTIDADE_CABECA,",
           "       ROUND(SUM(X.PESO_TOTAL) OVER () / COUNT(1) OVER (), 2) TOTAL_GERAL_MEDIA,",
           "       COUNT(1) OVER (PARTITION BY X.ID_ESPECIE_GADO) QTD_ANIMAL_ESP,",
           "       SUM(X.PESO_TOTAL) OVER (PARTITION BY X.ID_ESPECIE_GADO) PESO_KG_ESP,",
           "       ROUND(SUM(X.PESO_TOTAL) OVER (PARTITION BY X.ID_ESPECIE_GADO)",
           "             / COUNT(1) OVER (PARTITION BY X.ID_ESPECIE_GADO), 2) MEDIA_KG_ESP,",
           "       SUM(X.ARROBA_TOTAL) OVER (PARTITION BY X.ID_ESPECIE_GADO) PESO_ARROBA_ESP,",
           "       ROUND(SUM(X.ARROBA_TOTAL) OVER (PARTITION BY X.ID_ESPECIE_GADO)",
           "             / COUNT(1) OVER (PARTITION BY X.ID_ESPECIE_GADO), 3) MEDIA_ARROBA_ESP",
           "  FROM (",
           "SELECT CP.id_carcaca_pesagem, ROW_NUMBER() OVER (ORDER BY CP.id_carcaca_pesagem) NUMERO_CARCACA,",
           "       L.ID_LOTE_ABATE, L.OBSERVACOES, DA.SIGLA || ' - ' || DA.DESCRICAO DESTINO,",
           "       SUBSTR(TRIM(NVL(KORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(L.ID_LOTE_ABATE), P.NOME)), 1, 100) PECUARISTA,",
           "       PR.DESCRICAO PROPRIEDADE, PR.ENDERECO, CI.NOME CIDADE, CI.UF,",
           "       TO_CHAR(L.DATA_INICIO, 'DD/MM/YYYY') DATA_INICIO, TO_CHAR(L.DATA_INICIO, 'HH24:MI') HORA_INICIO,",
           "       O.ID_ORDEM_COMPRA_GADO,",
           "       SUBSTR(KORVA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO(O.ID_ORDEM_COMPRA_GADO, NULL, L.ID_LOTE_ABATE), 1, 200)",
           "         ESPECIE_TEXTO,",
           "       CP.PESO1, NVL(CP.PESO2, 0) PESO2, CP.PESO1 + NVL(CP.PESO2, 0) PESO_TOTAL,",
           "       ROUND(TRUNC(CP.PESO1 / 15, 4), 3) ARROBA1, ROUND(TRUNC(NVL(CP.PESO2, 0) / 15, 4), 3) ARROBA2,",
           "       ROUND(TRUNC((CP.PESO1 + NVL(CP.PESO2, 0)) / 15, 4), 3) ARROBA_TOTAL,",
           "       L.NUMERO_LOTE, CP.ID_ESPECIE_GADO, E.DESCRICAO ESPECIE",
           "  FROM KORVA_PEC.CARCACA_PESAGEM CP",
           "  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = CP.ID_LOTE_ABATE",
           "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO",
           "  JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO",
           "  LEFT JOIN KORVA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = O.ID_DESTINO_ABATE",
           "  LEFT JOIN KORVA_VEN.ENTIDADE P ON P.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO",
           "  LEFT JOIN KORVA_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL",
           "  LEFT JOIN KORVA_FIN.CEP CE ON CE.ID_CEP = PR.ID_CEP",
           "  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.ID_CIDADE = CE.ID_CIDADE",
           " WHERE CP.ID_LOTE_ABATE = :id_lote_abate",
           ") X",
           " ORDER BY X.id_carcaca_pesagem");

  // Layout M totals per species in the weighing range, sanitary-slaughter animals included.
  CONSULTA(Q_TotalGeral,
           "SELECT /*PRG# 3362*/ X.ID_ESPECIE_GADO, E.DESCRICAO ESPECIE, SUM(X.PESO) TOTAL_KG,",
           "       TO_CHAR(SUM(X.CABECAS), '0000.0') CABECAS, ROUND(SUM(X.PESO) / SUM(X.CABECAS), 2) MEDIA_KG,",
           "       ROUND(SUM(X.PESO) / 15 / SUM(X.CABECAS), 3) MEDIA_ARROBA, ROUND(SUM(X.PESO) / 15, 3) TOTAL_ARROBA",
           "  FROM (SELECT CP.ID_ESPECIE_GADO, CP.PESO1 + NVL(CP.PESO2, 0) PESO, 1 CABECAS",
           "          FROM KORVA_PEC.CARCACA_PESAGEM CP",
           "         WHERE CP.ID_LOTE_ABATE = :lote_abate",
           "           AND CP.ID_CARCACA_PESAGEM BETWEEN :primeira_cabeca AND :ultima_cabeca",
           "        UNION ALL",
           "        SELECT S.ID_ESPECIE_GADO, S.PESO_MEDIO, 1",
           "          FROM KORVA_PEC.ABATE_SANITARIO S",
           "         WHERE S.ID_LOTE_ABATE = :lote_abate) X",
           "  JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = X.ID_ESPECIE_GADO",
           " GROUP BY X.ID_ESPECIE_GADO, E.DESCRICAO",
           " ORDER BY X.ID_ESPECIE_GADO");

  // Adds up the price rows of the lot, where Q_TotalGeral adds up weighings and sanitary-slaughter
  // animals, so the two can differ once a quantity or weight has been edited for the settlement.
  // Heads come from QUANTIDADE_ACERTO and fall back to QUANTIDADE when it is null. The DECODE
  // keeps rows of the order's own weight type; without it a live-weight order would also count its
  // dead-weight reference rows. For 5000 kg the arrobas are 5000 / 15 = 333.333. A lot without
  // price rows gives one row of nulls.
  CONSULTA(Q_TotalGeral_Classi,
           "SELECT /*PRG# 3362*/ SUM(NVL(P.QUANTIDADE_ACERTO, P.QUANTIDADE)) CABECAS, SUM(P.PESO) PESO,",
           "       ROUND(SUM(P.PESO) / 15, 3) ARROBAS",
           "  FROM KORVA_PEC.LOTE_ABATE_PRECO P",
           "  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = P.ID_LOTE_ABATE",
           "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO",
           " WHERE P.ID_LOTE_ABATE = :id_lote_abate",
           "   AND P.TIPO_PESO = DECODE(NVL(O.PESO_MORTO, 0), 1, 'M', 'V')");

  // Value per species from the gross weight PESO, so it is not the TOTAL of the price grid, which
  // uses PESO_LIQUIDO. SQL_DIVISOR_UNIDADE_COMPRA must expand to a string literal, because it is
  // joined to the texts around it at compile time; its argument is the SQL expression for the
  // company, here a column and in Q_TotalLAPreco a parameter. The alias "Valor T." has a space and
  // a dot, so it needs quotes and the same spelling in both SELECTs. TOTAL_ROMANEIO repeats the
  // sum of all species on each row.
  CONSULTA(Q_Animais_Detalhe,
           "SELECT /*PRG# 3362*/ X.*, SUM(X.\"Valor T.\") OVER () TOTAL_ROMANEIO",
           "  FROM (",
           "SELECT E.DESCRICAO \"Animal\",",
           "       ROUND(SUM(P.PESO * P.VALOR_UNITARIO / " SQL_DIVISOR_UNIDADE_COMPRA("O.CODIGO_EMPRESA") "), 3) \"Valor T.\"",
           "  FROM KORVA_PEC.LOTE_ABATE_PRECO P",
           "  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = P.ID_LOTE_ABATE",
           "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO",
           "  JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = P.ID_ESPECIE_GADO",
           " WHERE P.ID_LOTE_ABATE = :id_lote_abate",
           "   AND P.TIPO_PESO = DECODE(NVL(O.PESO_MORTO, 0), 1, 'M', 'V')",
           " GROUP BY E.DESCRICAO",
           ") X",
           " ORDER BY 1");

  // Condemned carcasses: rendering typifications, with the totals of all of them.
  CONSULTA(Q_Condenados,
           "SELECT /*PRG# 3362*/ X.*, SUM(X.QTD) OVER () TOTAL_QTD, SUM(X.PESO) OVER () TOTAL_PESO",
           "  FROM (",
           "SELECT C.DESCRICAO CLASSIFICACAO, E.DESCRICAO ESPECIE, T.DESCRICAO TIPIFICACAO,",
           "       COUNT(1) QTD, SUM(NVL(CP.PESO1, 0) + NVL(CP.PESO2, 0)) PESO,",
           "       ROUND(SUM(NVL(CP.PESO1, 0) + NVL(CP.PESO2, 0)) / 15 / COUNT(1), 3) \"Media@\"",
           "  FROM KORVA_PEC.CARCACA_PESAGEM CP",
           "  JOIN KORVA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = CP.ID_TIPIFICACAO_GADO",
           "  JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO",
           "  LEFT JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = CP.ID_CLASSIFICACAO_PESAGEM",
           " WHERE CP.ID_LOTE_ABATE = :id_lote_abate",
           "   AND T.GRAXARIA = 1",
           " GROUP BY C.DESCRICAO, E.DESCRICAO, T.DESCRICAO",
           ") X",
           " ORDER BY 1, 2, 3");

  // Per species of the weighing range: classification of the price rows, typification and
  // quality of the carcasses (each side half a head, side B with its own marks).
  CONSULTA(Q_Classificacao,
           "SELECT /*PRG# 3362*/ C.DESCRICAO CLASSIFICACAO, SUM(NVL(P.QUANTIDADE_ACERTO, P.QUANTIDADE)) \"Qtd\",",
           "       SUM(P.PESO) \"Peso\", ROUND(SUM(P.PESO) / SUM(NVL(P.QUANTIDADE_ACERTO, P.QUANTIDADE)), 2) \"Média\",",
           "       ROUND(SUM(P.PESO) / 15 / SUM(NVL(P.QUANTIDADE_ACERTO, P.QUANTIDADE)), 3) \"Média@\",",
           "       ROUND(SUM(P.PESO * P.VALOR_UNITARIO) / NULLIF(SUM(P.PESO), 0), 4) \"Valor@\",",
           "       ROUND(SUM(P.PESO * P.VALOR_UNITARIO / " SQL_DIVISOR_UNIDADE_COMPRA("O.CODIGO_EMPRESA") "), 2) \"Total@\"",
           "  FROM KORVA_PEC.LOTE_ABATE_PRECO P",
           "  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = P.ID_LOTE_ABATE",
           "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO",
           "  JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM C ON C.ID_CLASSIFICACAO_PESAGEM = P.ID_CLASSIFICACAO_PESAGEM",
           "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO",
           " WHERE P.ID_LOTE_ABATE = :id_lote_abate",
           "   AND P.ID_ESPECIE_GADO = :id_especie_gado",
           "   AND P.TIPO_PESO = DECODE(NVL(O.PESO_MORTO, 0), 1, 'M', 'V')",
           "   AND NVL(T.GRAXARIA, 0) <> 1",
           " GROUP BY C.DESCRICAO, C.PESO_INICIAL",
           " ORDER BY C.PESO_INICIAL");
  // A carcass is split into two halves of 0.5 head each, and side B takes the mark of the carcass
  // when it has none of its own. With weights 130 and 128 and no mark for B, one typification gets
  // 1 head and 258 kg; with another mark for B, each gets half a head, with 130 and 128. UNION ALL
  // is essential: a plain UNION would merge halves of equal weight and mark and lose them. A
  // carcass without PESO2 still counts both halves, the second with 0 kg. Rendering typifications
  // are left out here and listed by Q_Condenados.
  CONSULTA(Q_Tipificacao,
           "SELECT /*PRG# 3362*/ T.DESCRICAO TIPIFICACAO, SUM(X.CABECAS) \"Qtd\", SUM(X.PESO) \"Peso\"",
           "  FROM (SELECT CP.ID_TIPIFICACAO_GADO ID_TIPIFICACAO, 0.5 CABECAS, CP.PESO1 PESO",
           "          FROM KORVA_PEC.CARCACA_PESAGEM CP",
           "         WHERE CP.ID_LOTE_ABATE = :id_lote_abate AND CP.ID_ESPECIE_GADO = :id_especie_gado",
           "           AND CP.ID_CARCACA_PESAGEM BETWEEN :primeira_cabeca AND :ultima_cabeca",
           "        UNION ALL",
           "        SELECT NVL(CP.ID_TIPIFICACAO_GADO_B, CP.ID_TIPIFICACAO_GADO), 0.5, NVL(CP.PESO2, 0)",
           "          FROM KORVA_PEC.CARCACA_PESAGEM CP",
           "         WHERE CP.ID_LOTE_ABATE = :id_lote_abate AND CP.ID_ESPECIE_GADO = :id_especie_gado",
           "           AND CP.ID_CARCACA_PESAGEM BETWEEN :primeira_cabeca AND :ultima_cabeca) X",
           "  JOIN KORVA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = X.ID_TIPIFICACAO",
           " WHERE NVL(T.GRAXARIA, 0) <> 1",
           " GROUP BY T.DESCRICAO",
           " ORDER BY 1");
  // The same split into halves, by quality. The mean divides by heads and not by halves: a lone
  // side of 130 kg gives 130 / 0.5 = 260 per head, and a full carcass of 258 gives 258. The
  // divisor cannot be 0, as a group has at least one half. Rendering carcasses are not excluded
  // here, so the heads may exceed those of Q_Tipificacao for the same range; halves without any
  // quality are dropped by the join.
  CONSULTA(Q_Qualidade,
           "SELECT /*PRG# 3362*/ Q.DESCRICAO QUALIDADE, SUM(X.CABECAS) \"Qtd\", SUM(X.PESO) \"Peso\",",
           "       ROUND(SUM(X.PESO) / SUM(X.CABECAS), 2) \"Média\"",
           "  FROM (SELECT CP.ID_QUALIDADE_CARCACA ID_QUALIDADE, 0.5 CABECAS, CP.PESO1 PESO",
           "          FROM KORVA_PEC.CARCACA_PESAGEM CP",
           "         WHERE CP.ID_LOTE_ABATE = :id_lote_abate AND CP.ID_ESPECIE_GADO = :id_especie_gado",
           "           AND CP.ID_CARCACA_PESAGEM BETWEEN :primeira_cabeca AND :ultima_cabeca",
           "        UNION ALL",
           "        SELECT NVL(CP.ID_QUALIDADE_CARCACA_B, CP.ID_QUALIDADE_CARCACA), 0.5, NVL(CP.PESO2, 0)",
           "          FROM KORVA_PEC.CARCACA_PESAGEM CP",
           "         WHERE CP.ID_LOTE_ABATE = :id_lote_abate AND CP.ID_ESPECIE_GADO = :id_especie_gado",
           "           AND CP.ID_CARCACA_PESAGEM BETWEEN :primeira_cabeca AND :ultima_cabeca) X",
           "  JOIN KORVA_PEC.QUALIDADE_CARCACA Q ON Q.ID_QUALIDADE_CARCACA = X.ID_QUALIDADE",
           " GROUP BY Q.DESCRICAO",
           " ORDER BY 1");

  // Totals of the text-printer lists for a lot, a species and a range of weighings.
  CONSULTA_SQL(Q_Totalizacao, romaneio::sqlTotalizacao());
  // The totals of the text lists are built by the romaneio functions. Here they just get a query
  // and a name, so their parameters and fields have to be looked up there and not in this method.
  CONSULTA_SQL(Q_TotalEspecie, romaneio::sqlTotalEspecie());
  CONSULTA_SQL(Q_CalcTotalClassif, romaneio::sqlCalcTotalClassif());
  // Typification, quality and layout D are created with the same Contagem value. Change it for all
  // three together, or lists printed for the same lot would count heads by different rules.
  CONSULTA_SQL(Q_TotalTipificacao, romaneio::sqlTotalTipificacao(romaneio::Contagem::PorMetade));
  CONSULTA_SQL(Q_TotalQualidade, romaneio::sqlTotalQualidade(romaneio::Contagem::PorMetade));
  CONSULTA_SQL(Q_TotalLayout_D, romaneio::sqlTotalLayoutD(romaneio::Contagem::PorMetade));
  // The page of the lists: 66 lines of 90 columns at 10 characters per inch, through the queue.
  RDprint1 = Possui<korva::textprint::TextPrinter>();
  // Height and spacing belong together: 66 lines at six per inch fill a page of 11 inches, and 90
  // columns at 10 per inch take 9 inches. Changing the font or the line spacing alone would move
  // the page break of the lists.
  RDprint1->TamanhoQteLinhas = 66;
  RDprint1->TamanhoQteColunas = 90;
  RDprint1->TamanhoQteLPP = korva::textprint::Seis;
  RDprint1->FonteTamanhoPadrao = korva::textprint::S10cpp;
  RDprint1->UsaGerenciadorImpr = true;

  // Every lot settled together with the given one, in settlements not cancelled.
  CONSULTA(Q_AcertoLote,
           "SELECT /*PRG# 3362*/ LA.NUMERO_LOTE, LA.ID_LOTE_ABATE",
           "  FROM KORVA_PEC.ACERTO_LOTE AL",
           "  JOIN KORVA_PEC.ACERTO A ON A.ID_ACERTO = AL.ID_ACERTO",
           "  JOIN KORVA_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = AL.ID_LOTE_ABATE",
           " WHERE AL.ID_ACERTO IN (SELECT X.ID_ACERTO FROM KORVA_PEC.ACERTO_LOTE X WHERE X.ID_LOTE_ABATE = :ID_LOTE_ABATE)",
           "   AND NVL(A.SITUACAO_ACERTO, 'A') <> 'C'",
           " ORDER BY LA.NUMERO_LOTE");
}
