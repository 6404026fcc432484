/*
 * Builds Oracle SQL as plain strings; nothing here connects, binds or runs a statement, so the
 * caller must supply each named bind. Lista assembles the query line by line, taking its repeated
 * parts from RamoOrdemVenda and ListaDistinta, and the names Blocos returns must match the markers
 * in that text. Insere and Altera both walk the one column table of Colunas, so a column added
 * there reaches both statements according to its flags. The bind of a column is its name after a
 * colon, and the old key travels apart as :OLD_SEQUENCIAL_TITULO_PAGAR in the update and the
 * delete.
 */
#pragma once
// The statements of the payable-title list window: the list of titles with its 23 optional
// blocks (each "/*NAME(I)*/ ... /*NAME(F)*/" on one line of its own, so the criteria step can
// switch it and, for a search block, set the operator of that line), and the insert, update
// and delete statements of the title row. Kept apart so the benchmarks run the very same text.
#include <QString>
#include <QStringList>

#include "platform/db/RowVersion.h"

namespace TituloPagarSQL {

// The 23 optional blocks of the list, in the order the criteria step switches them off.
inline QStringList Blocos() {
  // The nine lettered blocks and the fourteen numbered ones make the 23. A name can stand on more
  // than one line of the list: CRITERIO-E and CRITERIO-01 each occur three times, in the two
  // sales-order branches and in the main WHERE, so switching one has to reach all its lines.
  QStringList b{QStringLiteral("CRITERIO-A"), QStringLiteral("CRITERIO-B"), QStringLiteral("CRITERIO-C"),
                QStringLiteral("CRITERIO-D"), QStringLiteral("CRITERIO-E"), QStringLiteral("CRITERIO-F"),
                QStringLiteral("CRITERIO-U"), QStringLiteral("CRITERIO-U2"), QStringLiteral("CRITERIO-R")};
  // The number is padded to two digits, so 0 gives CRITERIO-00 and 13 gives CRITERIO-13. Without
  // the padding, the names below ten would not match the markers in the list text.
  for (int i = 0; i <= 13; ++i) b << QStringLiteral("CRITERIO-%1").arg(i, 2, 10, QLatin1Char('0'));
  return b;
}

// One branch of the sales-order summary: the sales orders reached from a title through the
// invoices of its entry invoice (from: how the title reaches that entry invoice).
inline QStringList RamoOrdemVenda(const QString& from) {
  // The from line must define the aliases T2 (the title) and N2 (a row with
  // SEQUENCIAL_NOTA_ENTRADA), since the lines around it use both. The result is a list and not one
  // string, so that the later join puts each optional block on its own line. Blocks E and 01
  // narrow the summary to the titles the main WHERE keeps; if they were on here but off there, the
  // other titles would show no sales orders.
  return {QStringLiteral("        SELECT T2.SEQUENCIAL_TITULO_PAGAR, OV.ID_ORDEM_VENDA, OV.NUMERO_ORDEM_VENDA,"),
          QStringLiteral("               OV.NUMERO_REFERENCIA_FRIGORIFICO, OV.NUMERO_REFERENCIA_CLIENTE"),
          from,
          QStringLiteral("          JOIN KORVA_VEN.NOTA_FISCAL NF ON NF.SEQUENCIAL_NOTA_ENTRADA = N2.SEQUENCIAL_NOTA_ENTRADA"),
          QStringLiteral("          JOIN KORVA_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = NF.ID_ORDEM_VENDA"),
          QStringLiteral("         WHERE T2.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS EP)"),
          QStringLiteral("        /*CRITERIO-E(I)*/ AND T2.CODIGO_EMPRESA = :EMPRESA /*CRITERIO-E(F)*/"),
          QStringLiteral("        /*CRITERIO-01(I)*/ AND T2.SEQUENCIAL_TITULO_PAGAR = :CHAVE /*CRITERIO-01(F)*/")};
}

// A distinct list of one column of the sales-order summary, cut at 100 characters (the
// row number keeps each value once per title).
inline QString ListaDistinta(const QString& coluna, int numero) {
  // The CASE yields null for every repeat of a value and LISTAGG skips nulls, which is what makes
  // the list distinct. The first arg fills each %1 and the second fills %2, so NUMERO_ORDEM_VENDA
  // with 1 reads S.R1 = 1. The number must therefore be that of the ROW_NUMBER column partitioned
  // by the same column in Lista. The cut comes after the joining, so the last value may appear
  // only in part.
  return QStringLiteral("               SUBSTR(LISTAGG(CASE WHEN S.R%2 = 1 THEN S.%1 END, ', ') WITHIN GROUP (ORDER BY S.%1), 1, 100) %1")
      .arg(coluna)
      .arg(numero);
}

// Returns the whole list statement with all its blocks in place. It has two levels: the inner
// query X gathers the title, its names, its payments and its rates, and the outer one calculates
// with the results. The split is needed because Oracle does not let a select list use an alias
// defined in that same list, and the converted values need VALOR_CAMBIO, COTACAO_HOJE and
// VALOR_LIQUIDO by name.
inline QString Lista() {
  QStringList s;
  // A title whose index differs from the national currency is converted, the others pass as they
  // are. With VALOR 100, VALOR_CAMBIO 5, VALOR_LIQUIDO_DOLAR 40 and COTACAO_HOJE 6, VALOR_TITULO
  // is 500, VALOR_ATUALIZADO is (100 - 40) * 6 = 360 and VALOR_ATUALIZADO_DOLAR is 60. For a
  // national title the last one divides by the rate, and NULLIF turns a zero rate into an empty
  // value instead of a division error. In the favoured party's bank data, each field of the linked
  // account (CCE) wins, and the supplier record (FV) fills only the empty ones.
  s << QStringLiteral("SELECT /*PRG #4043*/ X.*,")
    << QStringLiteral("       CASE WHEN NVL(X.CODIGO_INDICE, 0) <> NVL(X.MOEDA_NACIONAL, 0)")
    << QStringLiteral("            THEN X.VALOR * X.VALOR_CAMBIO ELSE X.VALOR END VALOR_TITULO,")
    << QStringLiteral("       CASE WHEN NVL(X.CODIGO_INDICE, 0) <> NVL(X.MOEDA_NACIONAL, 0)")
    << QStringLiteral("            THEN (X.VALOR - X.VALOR_LIQUIDO_DOLAR) * X.COTACAO_HOJE ELSE X.VALOR_LIQUIDO END VALOR_ATUALIZADO,")
    << QStringLiteral("       CASE WHEN NVL(X.CODIGO_INDICE, 0) <> NVL(X.MOEDA_NACIONAL, 0)")
    << QStringLiteral("            THEN X.VALOR - X.VALOR_LIQUIDO_DOLAR ELSE X.VALOR_LIQUIDO / NULLIF(X.COTACAO_HOJE, 0) END VALOR_ATUALIZADO_DOLAR,")
    << QStringLiteral("       TO_CHAR(X.P_HOJE, 'DD/MM/YYYY') || ' - ' || TO_CHAR(X.COTACAO_HOJE, 'FM9990D000') COTACAO_DIA")
    << QStringLiteral("  FROM (")
    << QStringLiteral("SELECT T.*,")
    << QStringLiteral("       I.MASCARA, I.CIFRA, I.DESCRICAO DESCRICAO_INDICE,")
    << QStringLiteral("       ET.CODIGO_ESPECIE, ET.DESCRICAO DESCRICAO_ESPECIE_TITULO,")
    << QStringLiteral("       F.RAZAO_SOCIAL FAVORECIDO, F.NOME_FANTASIA NOME_FANTASIA_FORNECEDOR,")
    << QStringLiteral("       CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN C.CGC ELSE F.CGC END CGC_FORNECEDOR,")
    << QStringLiteral("       CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN C.NOME ELSE F.RAZAO_SOCIAL END RAZAO_SOCIAL_FORNECEDOR,")
    << QStringLiteral("       CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN C.TIPO_PESSOA ELSE F.TIPO_PESSOA END TIPO_PESSOA_FORNECEDOR,")
    << QStringLiteral("       CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN T.CODIGO_CLIENTE ELSE T.CODIGO_FORNECEDOR END CODIGO_CLIENTE_FORNECEDOR,")
    << QStringLiteral("       F.CODIGO_BANCO CODIGO_BANCO_F, F.CODIGO_AGENCIA CODIGO_AGENCIA_F, F.DIGITO_AGENCIA DIGITO_AGENCIA_F,")
    << QStringLiteral("       F.CONTA_CORRENTE_FORNECEDOR CONTA_CORRENTE_F, F.DIGITO_CONTA_CORRENTE DIGITO_CONTA_CORRENTE_F,")
    << QStringLiteral("       FV.RAZAO_SOCIAL RAZAO_FAVORECIDO,")
    << QStringLiteral("       NVL(CCE.CNPJ_CPF_FAVORECIDO, FV.CGC) CGC_FAVORECIDO,")
    << QStringLiteral("       NVL(CCE.CODIGO_BANCO, FV.CODIGO_BANCO) || '-' || BF.NOME BANCO_FAV,")
    << QStringLiteral("       NVL(CCE.AGENCIA, FV.CODIGO_AGENCIA) || '-' || NVL(CCE.DIGITO_AGENCIA, FV.DIGITO_AGENCIA) CODIGO_AGENCIA_FAV,")
    << QStringLiteral("       NVL(CCE.CONTA, FV.CONTA_CORRENTE_FORNECEDOR) || '-' || NVL(CCE.DIGITO_CONTA, FV.DIGITO_CONTA_CORRENTE) CONTA_CORRENTE_FAV,")
    << QStringLiteral("       NVL(CCE.TIPO_PESSOA_FAVORECIDO, FV.TIPO_PESSOA) TIPO_PESSOA_FAVORECIDO_CCE,")
    << QStringLiteral("       NVL(CCE.CODIGO_BANCO, FV.CODIGO_BANCO) CODIGO_BANCO_FAVORECIDO_CCE,")
    << QStringLiteral("       NVL(CCE.CONTA, FV.CONTA_CORRENTE_FORNECEDOR) CONTA_FAVORECIDO_CCE,")
    << QStringLiteral("       NVL(CCE.DIGITO_CONTA, FV.DIGITO_CONTA_CORRENTE) DIGITO_CONTA_FAVORECIDO_CCE,")
    << QStringLiteral("       NVL(CCE.AGENCIA, FV.CODIGO_AGENCIA) AGENCIA_FAVORECIDO_CCE,")
    << QStringLiteral("       NVL(CCE.DIGITO_AGENCIA, FV.DIGITO_AGENCIA) DIGITO_AGENCIA_CCE,")
    << QStringLiteral("       E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, EL.RAZAO_SOCIAL RAZAO_SOCIAL_LOCAL, B.NOME NOME_BANCO,")
    << QStringLiteral("       DECODE(T.SITUACAO_APROVACAO, 'N', 'Pendente', 'V', 'Vistado', 'A', 'Aprovado', 'R', 'Não Aprovado') SITUACAO,")
    << QStringLiteral("       (SELECT MAX(A.USUARIO) FROM KORVA_FIN.TITULO_PAGAR_APROVACAO A")
    << QStringLiteral("         WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'V'")
    << QStringLiteral("           AND A.DATA = (SELECT MAX(A2.DATA) FROM KORVA_FIN.TITULO_PAGAR_APROVACAO A2")
    << QStringLiteral("                          WHERE A2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A2.TIPO = 'V')) USUARIO_VISTO,")
    << QStringLiteral("       TO_CHAR((SELECT MAX(A.DATA) FROM KORVA_FIN.TITULO_PAGAR_APROVACAO A")
    << QStringLiteral("                 WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'V'), 'DD/MM/YYYY HH24:MI:SS') DATA_VISTO,")
    << QStringLiteral("       (SELECT MAX(A.USUARIO) FROM KORVA_FIN.TITULO_PAGAR_APROVACAO A")
    << QStringLiteral("         WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'A'")
    << QStringLiteral("           AND A.DATA = (SELECT MAX(A2.DATA) FROM KORVA_FIN.TITULO_PAGAR_APROVACAO A2")
    << QStringLiteral("                          WHERE A2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A2.TIPO = 'A')) USUARIO_APROVACAO,")
    << QStringLiteral("       TO_CHAR((SELECT MAX(A.DATA) FROM KORVA_FIN.TITULO_PAGAR_APROVACAO A")
    << QStringLiteral("                 WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'A'), 'DD/MM/YYYY HH24:MI:SS') DATA_APROVACAO,")
    << QStringLiteral("       (SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR_APROVACAO A")
    << QStringLiteral("         WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'V') EXISTE_VISTO,")
    << QStringLiteral("       (SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR_APROVACAO A")
    << QStringLiteral("         WHERE A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND A.TIPO = 'A') EXISTE_APROVACAO,")
    << QStringLiteral("       CASE WHEN T.DATA_BAIXA IS NULL AND EXISTS (SELECT 1 FROM KORVA_FIN.ITEM_PAGAMENTO_ELETRONICO IP")
    << QStringLiteral("         WHERE IP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND IP.RETORNO IS NULL) THEN 1 ELSE 0 END RETORNO,")
    << QStringLiteral("       DECODE(T.TIPO_DESCONTO, 'P', '%', 'V', '$') DESC_TIPO_DESCONTO,")
    << QStringLiteral("       TO_CHAR(T.DATA_REDIRECIONAMENTO, 'DD/MM/YYYY HH24:MI:SS') DATA_HORA_REDIRECIONAMENTO,")
    << QStringLiteral("       (SELECT CASE WHEN COUNT(DISTINCT M.DESCRICAO_MODALIDADE) > 1 THEN 'DIVERSAS' ELSE MAX(M.DESCRICAO_MODALIDADE) END")
    << QStringLiteral("          FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE M")
    << QStringLiteral("         WHERE M.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) DESCRICAO_MODALIDADE_PAGAMENTO,");
  // The title's payments: the one bank, branch, account and document they went through, or
  // "DIVERSOS"/"DIVERSAS" when they differ.
  auto pagamento = [&s](const QString& valor, const char* diversos, const char* nome, bool ultimo) {
    // COUNT(DISTINCT) leaves nulls out, so one empty and one filled value still show the filled
    // one, and a title without payments gives null. Inside this subquery CC is the bank account
    // and hides the CC of the main query, which is the exchange contract. The two-argument arg
    // fills both places in one pass, so a percent sign within valor would not be taken for a
    // placeholder. The alias is quoted, which makes Oracle keep its mixed case: whoever reads the
    // field by name in SQL must quote it too.
    s << QStringLiteral("       (SELECT CASE WHEN COUNT(DISTINCT %1) > 1 THEN '%2' ELSE MAX(%1) END").arg(valor, QLatin1String(diversos))
      << QStringLiteral("          FROM KORVA_FIN.PAGAMENTO_TITULO PT")
      << QStringLiteral("          JOIN KORVA_FIN.MOVIMENTO_BANCARIO MB ON MB.ID_MOVIMENTO_BANCARIO = PT.SEQUENCIAL_MOVIMENTO_BANCARIO")
      << QStringLiteral("          LEFT JOIN KORVA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = MB.SEQUENCIAL_CONTA_CORRENTE")
      << QStringLiteral("          LEFT JOIN KORVA_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA")
      << QStringLiteral("         WHERE PT.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) \"%1\"%2")
             .arg(QLatin1String(nome), ultimo ? QString() : QStringLiteral(","));
  };
  // TO_CHAR makes both results of the CASE text, because Oracle does not accept the word DIVERSOS
  // and a number as results of the same CASE.
  pagamento(QStringLiteral("TO_CHAR(AG.CODIGO_BANCO)"), "DIVERSOS", "Codigo_Banco_Pagamento", false);
  pagamento(QStringLiteral("AG.CODIGO_AGENCIA"), "DIVERSAS", "Codigo_Agencia_Pagamento", false);
  pagamento(QStringLiteral("CC.NUMERO_CONTA"), "DIVERSAS", "Numero_Conta_Pagamento", false);
  // Kind and document are compared as one text, so document 10 under two different kinds counts as
  // two values and shows DIVERSOS. The trailing comma is still wanted on this last payment column,
  // because the select list goes on with CONTRATO_CAMBIO.
  pagamento(QStringLiteral("'(' || MB.CODIGO_ESPECIE_MOVIMENTO || ') ' || MB.DOCUMENTO"), "DIVERSOS", "Documento_Pagamento",
            false);
  // The CONTRATO_CAMBIO column is a count of the contracts that point at the title, while the
  // joined CC is the one contract the title itself points at. VALOR_CAMBIO takes that contract's
  // rate only for origin T and when it has one, otherwise the index value at :HOJE; COTACAO_HOJE
  // is the index value at :HOJE in either case. The binds echoed as P_ columns stay in the
  // statement whichever blocks are off. :CODIGO_FORNECEDOR is not among them: it occurs only
  // within CRITERIO-10. Apart from the title's company, the tables are outer joined, so a title
  // without supplier, bank or contract stays listed.
  s << QStringLiteral("       (SELECT COUNT(*) FROM KORVA_FIN.CONTRATO_CAMBIO XC")
    << QStringLiteral("         WHERE XC.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) CONTRATO_CAMBIO,")
    << QStringLiteral("       OVS.NUMERO_ORDEM_VENDA, OVS.NUMERO_REFERENCIA_FRIGORIFICO, OVS.NUMERO_REFERENCIA_CLIENTE,")
    << QStringLiteral("       (SELECT MAX(CK.MOEDA_NACIONAL) FROM KORVA.CONFIG_KORVA CK) MOEDA_NACIONAL,")
    << QStringLiteral("       CASE WHEN T.ORIGEM = 'T' AND CC.VALOR_CAMBIO IS NOT NULL THEN CC.VALOR_CAMBIO")
    << QStringLiteral("            ELSE KORVA_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE) END VALOR_CAMBIO,")
    << QStringLiteral("       KORVA_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE) COTACAO_HOJE,")
    << QStringLiteral("       KORVA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE) VALOR_LIQUIDO,")
    << QStringLiteral("       ROUND(KORVA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE, T.CODIGO_INDICE), 2) VALOR_LIQUIDO_DOLAR,")
    << QStringLiteral("       KORVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE) VALOR_ABERTO,")
    << QStringLiteral("       T.VALOR VALOR_TOTAL,")
    << QStringLiteral("       :ABERTO P_ABERTO, :VENCIDO P_VENCIDO, :LIQUIDADO P_LIQUIDADO, :CHAVE P_CHAVE, :HOJE P_HOJE,")
    << QStringLiteral("       :USUARIO USUARIO, :EMPRESA P_EMPRESA, :NUMERO_TITULO P_NUMERO_TITULO, :CODIGO_ESPECIE P_CODIGO_ESPECIE,")
    << QStringLiteral("       :NUMERO_TITULO_BANCO P_NUMERO_TITULO_BANCO, :FAVORECIDO P_FAVORECIDO, :NOME_FANTASIA P_NOME_FANTASIA,")
    << QStringLiteral("       :DATA_EMISSAO P_DATA_EMISSAO, :DATA_VENCIMENTO P_DATA_VENCIMENTO, :DATA_BAIXA P_DATA_BAIXA,")
    << QStringLiteral("       :VALOR P_VALOR, :RETORNO_PAGFOR P_RETORNO_PAGFOR, :NUMERO_ORDEM_VENDA P_NUMERO_ORDEM_VENDA,")
    << QStringLiteral("       :NUMERO_REFERENCIA_FRIGORIFICO P_NUMERO_REF_FRIGORIFICO, :NUMERO_REFERENCIA_CLIENTE P_NUMERO_REFERENCIA_CLIENTE")
    << QStringLiteral("  FROM KORVA_FIN.TITULO_PAGAR T")
    << QStringLiteral("  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA")
    << QStringLiteral("  LEFT JOIN KORVA_FIS.EMPRESA EL ON EL.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL")
    << QStringLiteral("  LEFT JOIN KORVA_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE")
    << QStringLiteral("  LEFT JOIN KORVA_FIN.ESPECIE_TITULO ET ON ET.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO")
    << QStringLiteral("  LEFT JOIN KORVA_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO")
    << QStringLiteral("  LEFT JOIN KORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR")
    << QStringLiteral("  LEFT JOIN KORVA_MAT.FORNECEDOR FV ON FV.CODIGO_FORNECEDOR = T.CODIGO_FAVORECIDO")
    << QStringLiteral("  LEFT JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE")
    << QStringLiteral("  LEFT JOIN KORVA_FIN.CONTRATO_CAMBIO CC ON CC.ID_CONTRATO_CAMBIO = T.ID_CONTRATO_CAMBIO")
    << QStringLiteral("  LEFT JOIN KORVA_FIN.CONTA_CORRENTE_ENTIDADE CCE ON CCE.ID_CONTA_CORRENTE_ENTIDADE = T.ID_CONTA_CORRENTE_ENTIDADE")
    << QStringLiteral("  LEFT JOIN KORVA_FIN.BANCO BF ON BF.CODIGO_BANCO = NVL(CCE.CODIGO_BANCO, FV.CODIGO_BANCO)")
    << QStringLiteral("  LEFT JOIN (SELECT S.SEQUENCIAL_TITULO_PAGAR,")
    << ListaDistinta(QStringLiteral("NUMERO_ORDEM_VENDA"), 1) + QStringLiteral(",")
    << ListaDistinta(QStringLiteral("NUMERO_REFERENCIA_FRIGORIFICO"), 2) + QStringLiteral(",")
    << ListaDistinta(QStringLiteral("NUMERO_REFERENCIA_CLIENTE"), 3)
    << QStringLiteral("          FROM (SELECT U.*,")
    << QStringLiteral("                       ROW_NUMBER() OVER (PARTITION BY U.SEQUENCIAL_TITULO_PAGAR, U.NUMERO_ORDEM_VENDA ORDER BY U.ID_ORDEM_VENDA) R1,")
    << QStringLiteral("                       ROW_NUMBER() OVER (PARTITION BY U.SEQUENCIAL_TITULO_PAGAR, U.NUMERO_REFERENCIA_FRIGORIFICO ORDER BY U.ID_ORDEM_VENDA) R2,")
    << QStringLiteral("                       ROW_NUMBER() OVER (PARTITION BY U.SEQUENCIAL_TITULO_PAGAR, U.NUMERO_REFERENCIA_CLIENTE ORDER BY U.ID_ORDEM_VENDA) R3")
    << QStringLiteral("                  FROM (");
  // First way to the entry invoice: the title names it in its own SEQUENCIAL_NOTA_ENTRADA.
  s << RamoOrdemVenda(QStringLiteral(
           "          FROM KORVA_FIN.TITULO_PAGAR T2 JOIN KORVA_MAT.NOTA_ENTRADA N2 ON N2.SEQUENCIAL_NOTA_ENTRADA = T2.SEQUENCIAL_NOTA_ENTRADA"));
  // UNION, not UNION ALL: a sales order reached both ways with the same numbers comes out as one
  // row.
  s << QStringLiteral("        UNION");
  // Second way: an instalment row of the entry invoice names the title. It finds the invoice even
  // when the title's own SEQUENCIAL_NOTA_ENTRADA is empty.
  s << RamoOrdemVenda(QStringLiteral(
           "          FROM KORVA_FIN.TITULO_PAGAR T2 JOIN KORVA_MAT.VENCIMENTOS_NOTA N2 ON N2.SEQUENCIAL_TITULO_PAGAR = T2.SEQUENCIAL_TITULO_PAGAR"));
  // The two company conditions stand outside the blocks, so they apply whatever the criteria; an
  // empty local company falls back to the title's company. The test against the year 1500 passes
  // for a real settlement date and fails for a null one. B and C split the titles at :HOJE, and
  // one due on that very day passes B, provided :HOJE has no time of day, as due dates are written
  // through TRUNC. Block R repeats the condition behind the RETORNO column, so change the two
  // together. Blocks 11 to 13 filter outside X and compare the whole joined text, such as "10,
  // 11".
  s << QStringLiteral("                       ) U) S")
    << QStringLiteral("         GROUP BY S.SEQUENCIAL_TITULO_PAGAR) OVS ON OVS.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR")
    << QStringLiteral(" WHERE T.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS EP)")
    << QStringLiteral("   AND NVL(T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA) IN (SELECT EP.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS EP)")
    << QStringLiteral("/*CRITERIO-A(I)*/ AND T.DATA_BAIXA IS NULL /*CRITERIO-A(F)*/")
    << QStringLiteral("/*CRITERIO-B(I)*/ AND T.DATA_VENCIMENTO >= :HOJE /*CRITERIO-B(F)*/")
    << QStringLiteral("/*CRITERIO-C(I)*/ AND T.DATA_VENCIMENTO < :HOJE /*CRITERIO-C(F)*/")
    << QStringLiteral("/*CRITERIO-D(I)*/ AND T.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY') /*CRITERIO-D(F)*/")
    << QStringLiteral("/*CRITERIO-E(I)*/ AND T.CODIGO_EMPRESA = :EMPRESA /*CRITERIO-E(F)*/")
    << QStringLiteral("/*CRITERIO-F(I)*/ AND (T.DATA_VENCIMENTO >= :HOJE OR T.DATA_BAIXA > TO_DATE('01/01/1500', 'DD/MM/YYYY')) /*CRITERIO-F(F)*/")
    << QStringLiteral("/*CRITERIO-U(I)*/ AND T.USUARIO_CRIACAO = :USUARIO /*CRITERIO-U(F)*/")
    << QStringLiteral("/*CRITERIO-U2(I)*/ AND T.SEQUENCIAL_ESPECIE_TITULO IN (SELECT EU.ID_ESPECIE_TITULO FROM KORVA_FIN.ESPECIE_TITULO_USUARIO EU WHERE EU.USUARIO = :USUARIO) /*CRITERIO-U2(F)*/")
    << QStringLiteral("/*CRITERIO-R(I)*/ AND T.DATA_BAIXA IS NULL AND EXISTS (SELECT 1 FROM KORVA_FIN.ITEM_PAGAMENTO_ELETRONICO IR WHERE IR.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND IR.RETORNO IS NULL) /*CRITERIO-R(F)*/")
    << QStringLiteral("/*CRITERIO-00(I)*/ AND T.NUMERO_TITULO = :NUMERO_TITULO /*CRITERIO-00(F)*/")
    << QStringLiteral("/*CRITERIO-01(I)*/ AND T.SEQUENCIAL_TITULO_PAGAR = :CHAVE /*CRITERIO-01(F)*/")
    << QStringLiteral("/*CRITERIO-02(I)*/ AND ET.CODIGO_ESPECIE = :CODIGO_ESPECIE /*CRITERIO-02(F)*/")
    << QStringLiteral("/*CRITERIO-03(I)*/ AND T.NUMERO_TITULO_BANCO = :NUMERO_TITULO_BANCO /*CRITERIO-03(F)*/")
    << QStringLiteral("/*CRITERIO-04(I)*/ AND F.RAZAO_SOCIAL = :FAVORECIDO /*CRITERIO-04(F)*/")
    << QStringLiteral("/*CRITERIO-05(I)*/ AND F.NOME_FANTASIA = :NOME_FANTASIA /*CRITERIO-05(F)*/")
    << QStringLiteral("/*CRITERIO-06(I)*/ AND T.DATA_EMISSAO = :DATA_EMISSAO /*CRITERIO-06(F)*/")
    << QStringLiteral("/*CRITERIO-07(I)*/ AND T.DATA_VENCIMENTO = :DATA_VENCIMENTO /*CRITERIO-07(F)*/")
    << QStringLiteral("/*CRITERIO-08(I)*/ AND T.DATA_BAIXA = :DATA_BAIXA /*CRITERIO-08(F)*/")
    << QStringLiteral("/*CRITERIO-09(I)*/ AND T.VALOR = :VALOR /*CRITERIO-09(F)*/")
    << QStringLiteral("/*CRITERIO-10(I)*/ AND TO_CHAR(T.CODIGO_FORNECEDOR) = :CODIGO_FORNECEDOR /*CRITERIO-10(F)*/")
    << QStringLiteral("       ) X")
    << QStringLiteral(" WHERE 1 = 1")
    << QStringLiteral("/*CRITERIO-11(I)*/ AND X.NUMERO_ORDEM_VENDA = :NUMERO_ORDEM_VENDA /*CRITERIO-11(F)*/")
    << QStringLiteral("/*CRITERIO-12(I)*/ AND X.NUMERO_REFERENCIA_FRIGORIFICO = :NUMERO_REFERENCIA_FRIGORIFICO /*CRITERIO-12(F)*/")
    << QStringLiteral("/*CRITERIO-13(I)*/ AND X.NUMERO_REFERENCIA_CLIENTE = :NUMERO_REFERENCIA_CLIENTE /*CRITERIO-13(F)*/")
    << QStringLiteral("/* Clausula ORDER BY */")
    << QStringLiteral("ORDER BY X.DATA_VENCIMENTO, X.SEQUENCIAL_TITULO_PAGAR");
  // The line break is part of the contract: it keeps each block on a line of its own. The WHERE 1
  // = 1 above serves the same switching, since each block begins with AND and the outer WHERE must
  // stay valid with blocks 11 to 13 all off. The key after the due date in the ORDER BY gives
  // titles due on the same day a fixed order.
  return s.join(QLatin1Char('\n'));
}

// Columns of the row the statements write: I insert, U update (the key by its old value),
// with the value each writes ("%1": the bound value of that column).
struct Coluna {
  // Used both as the column name and, after a colon, as the bind name, so a misspelling breaks the
  // statement and the binding alike.
  const char* nome;
  bool insere;
  // False for what is fixed once the title exists: its key, its entry invoice, its supplier
  // advance, its SEQUENCIAL_ROMANEIO and CODIGO_USUARIO. An update leaves those columns untouched,
  // whatever the edited row holds.
  bool altera;
  // An expression has to contain %1, or the bound value never reaches the statement. "TRUNC(%1)"
  // on DATA_EMISSAO becomes TRUNC(:DATA_EMISSAO), which drops the time of day.
  const char* valor;  // nullptr: the bound value as it is
};

// Hands out the table and puts its length in n. The array is static, so the pointer stays valid
// for the whole run and the caller must not free it.
inline const Coluna* Colunas(int& n) {
  // The order here is the order of the columns in both statements. A NUMERO_TITULO_BANCO left
  // empty is stored as a single dot, so a search for titles without a bank number has to look for
  // the dot and not for null.
  static const Coluna c[] = {
      {"SEQUENCIAL_TITULO_PAGAR", true, false, nullptr},
      {"CODIGO_EMPRESA", true, true, nullptr},
      {"CODIGO_EMPRESA_LOCAL", true, true, nullptr},
      {"CODIGO_FORNECEDOR", true, true, nullptr},
      {"CODIGO_FAVORECIDO", true, true, nullptr},
      {"ID_CONTA_CORRENTE_ENTIDADE", true, true, nullptr},
      {"NUMERO_TITULO", true, true, nullptr},
      {"NUMERO_TITULO_BANCO", true, true, "NVL(%1, '.')"},
      {"SEQUENCIAL_ESPECIE_TITULO", true, true, nullptr},
      {"ORIGEM", true, true, nullptr},
      {"DATA_EMISSAO", true, true, "TRUNC(%1)"},
      {"DATA_VENCIMENTO_ORIGINAL", true, true, "TRUNC(%1)"},
      {"DATA_VENCIMENTO", true, true, "TRUNC(%1)"},
      {"VALOR", true, true, nullptr},
      {"CODIGO_INDICE", true, true, nullptr},
      {"MULTA", true, true, "NVL(%1, 0)"},
      {"MORA_DIARIA", true, true, "NVL(%1, 0)"},
      {"JUROS_MULTA", true, true, "NVL(%1, 0)"},
      {"JUROS_MORA", true, true, "NVL(%1, 0)"},
      {"VALOR_JUROS", true, true, "NVL(%1, 0)"},
      {"DESCONTO", true, true, nullptr},
      {"TIPO_DESCONTO", true, true, nullptr},
      {"DATA_DESCONTO", true, true, "TRUNC(%1)"},
      {"DESCONTO_DIARIO", true, true, "NVL(%1, 0)"},
      {"ABATIMENTO", true, true, "NVL(%1, 0)"},
      {"DESPESAS", true, true, "NVL(%1, 0)"},
      {"COMPRA_GADO_APROVADA", true, true, nullptr},
      {"CODIGO_EMPENHO", true, true, nullptr},
      {"CODIGO_OBJETO_CUSTO", true, true, nullptr},
      {"SEQUENCIAL_NOTA_ENTRADA", true, false, nullptr},
      {"SEQUENCIAL_TRIBUTACAO_ENTRADA", true, true, nullptr},
      {"ID_CONTRATO", true, true, nullptr},
      {"ID_CONTRATO_CAMBIO", true, true, nullptr},
      {"DATA_FECHAMENTO_CAMBIO", true, true, nullptr},
      {"VALOR_FECHAMENTO_CAMBIO", true, true, nullptr},
      {"ID_ADIANTAMENTO_FORNECEDOR", true, false, nullptr},
      {"SEQUENCIAL_ROMANEIO", true, false, nullptr},
      {"ID_ORDEM_VENDA", true, true, nullptr},
      {"ID_CTE_VIAGEM", true, true, nullptr},
      {"ID_BOLETIM_OCORRENCIA_DEV", true, true, nullptr},
      {"ID_BOLETIM_OCORRENCIA_GNRE", true, true, nullptr},
      {"DOCUMENTO", true, true, nullptr},
      {"OBSERVACAO", true, true, nullptr},
      {"OBSERVACAO_PAGFOR", true, true, nullptr},
      {"MODALIDADE_PAGAMENTO", true, true, nullptr},
      {"CODIGO_BANCO", true, true, nullptr},
      {"CODIGO_BANCO_FORNECEDOR", true, true, nullptr},
      {"CODIGO_AGENCIA_FORNECEDOR", true, true, nullptr},
      {"DIGITO_AGENCIA_FORNECEDOR", true, true, nullptr},
      {"CONTA_CORRENTE_FORNECEDOR", true, true, nullptr},
      {"DIGITO_CONTA_FORNECEDOR", true, true, nullptr},
      {"TIPO_CONTA", true, true, nullptr},
      {"RAZAO_SOCIAL_FAVORECIDO", true, true, nullptr},
      {"TIPO_PESSOA_FAVORECIDO", true, true, nullptr},
      {"CNPJ_CPF_FAVORECIDO", true, true, nullptr},
      {"NOSSO_NUMERO", true, true, nullptr},
      {"CARTEIRA", true, true, nullptr},
      {"CAMPO_LIVRE", true, true, nullptr},
      {"FATOR_VENCIMENTO", true, true, nullptr},
      {"DIGITO_CODIGO_BARRA", true, true, nullptr},
      {"VALOR_DOCUMENTO", true, true, nullptr},
      {"TAXA_BOLETO", true, true, nullptr},
      {"VALOR_CARTEIRA", true, true, nullptr},
      {"TIPO_DOCUMENTO", true, true, nullptr},
      {"FINALIDADE_DOC", true, true, nullptr},
      {"INSTRUCAO", true, true, nullptr},
      {"CODIGO_USUARIO", true, false, nullptr},
      {"USUARIO_CRIACAO", true, true, nullptr},
  };
  // The length can be taken only here, where c is still an array; through the returned pointer
  // sizeof would measure the pointer. It follows the table, so a new row needs no change
  // elsewhere.
  n = static_cast<int>(sizeof(c) / sizeof(c[0]));
  return c;
}

// Names and values grow in two lists, one entry each per column, so the nth value always belongs
// to the nth name. A condition that skipped only one of the two would shift the values that follow
// into the wrong columns.
inline QString Insere() {
  int n = 0;
  const Coluna* c = Colunas(n);
  QStringList nomes, valores;
  for (int i = 0; i < n; ++i) {
    if (!c[i].insere) continue;
    const QString nome = QLatin1String(c[i].nome);
    const QString bind = u':' + nome;
    nomes << nome;
    // The insert writes 0 for an empty document value; the update keeps it as it is.
    if (nome == u"VALOR_DOCUMENTO") valores << QStringLiteral("NVL(%1, 0)").arg(bind);
    else valores << (c[i].valor ? QString::fromLatin1(c[i].valor).arg(bind) : bind);
  }
  // The text comes out as (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, ...) VALUES
  // (:SEQUENCIAL_TITULO_PAGAR, :CODIGO_EMPRESA, ...), one entry to a line.
  return QStringLiteral("INSERT /*PRG #4043*/ INTO KORVA_FIN.TITULO_PAGAR\n  (") + nomes.join(QStringLiteral(",\n   ")) +
         QStringLiteral(")\nVALUES\n  (") + valores.join(QStringLiteral(",\n   ")) + QStringLiteral(")");
}

// Each altered column is set on every save, changed or not, so the caller binds the complete row
// and not just the edited fields. When the key or the row version does not match, Oracle reports
// no error but updates zero rows, so a refused save shows only in the count of affected rows.
inline QString Altera() {
  int n = 0;
  const Coluna* c = Colunas(n);
  QStringList sets;
  for (int i = 0; i < n; ++i) {
    if (!c[i].altera) continue;
    const QString nome = QLatin1String(c[i].nome);
    const QString bind = u':' + nome;
    // The update writes 0 for an empty exchange closing rate; the insert keeps it empty.
    QString valor = c[i].valor ? QString::fromLatin1(c[i].valor).arg(bind) : bind;
    // The table holds one expression per column for both statements, so a column they write
    // differently is singled out by name, here and for VALOR_DOCUMENTO in Insere. This line
    // replaces whatever the table gave, and must come before the value joins sets.
    if (nome == u"VALOR_FECHAMENTO_CAMBIO") valor = QStringLiteral("NVL(%1, 0)").arg(bind);
    sets << nome + QStringLiteral(" = ") + valor;
  }
  // A title another session saved since the editor read it is not overwritten: the save is refused.
  return QStringLiteral("UPDATE /*PRG #4043*/ KORVA_FIN.TITULO_PAGAR SET\n  ") + sets.join(QStringLiteral(",\n  ")) +
         QStringLiteral("\nWHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR\n  AND ") +
         korva::db::rowVersionCondition(QStringLiteral("VERSAO_REGISTRO"));
}

// The title's child rows go with it (their keys cascade).
inline QString Exclui() {
  // Takes the key from the same :OLD_ bind as the update. A title that is already gone gives zero
  // rows, not an error.
  return QStringLiteral(
      "DELETE /*PRG #4043*/ FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR");
}

}  // namespace TituloPagarSQL
