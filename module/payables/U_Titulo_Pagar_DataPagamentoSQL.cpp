/*
 * Builds the Oracle query texts behind the receipts, including the latest payment date of a title.
 * Nothing is run here: each function returns a text with named parameters for the caller to bind.
 * The texts are put together from shared fragments that choose the titles, filter the payee and
 * fetch the payee's data, and these work only where the title table has the alias T and the
 * settlement type table the alias TB. The receipts read the result columns by name, so a renamed
 * column alias must be changed there too.
 */
#include "module/payables/U_Titulo_Pagar_DataPagamentoSQL.h"

namespace ReciboSQL {

namespace {

// The listed titles of the user's companies (alias T).
const char* const kListados =
    "T.SEQUENCIAL_TITULO_PAGAR IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 0)\n"
    "   AND T.CODIGO_EMPRESA IN (SELECT EP.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS EP)";
// ... of one payee.
const char* const kDoFavorecido = "NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) = :CODIGO_FORNECEDOR";

// Decodes the literals as UTF-8, so accented letters such as those in the "Endereço" alias reach
// the database intact.
QString s(const char* t) { return QString::fromUtf8(t); }

// A date as "17 de dezembro de 2026".
QString porExtenso(const QString& data) {
  // The argument is an SQL expression, not a value, and arg puts it in place of each %1. Months
  // '01' to '11' are matched by DECODE and '12' falls to the default, so 5 March 2026 gives "05 de
  // março de 2026". Recibo wraps its parameter in NVL because a Null date would still produce the
  // default month, without day or year.
  return QStringLiteral(
             "TO_CHAR(%1, 'DD') || ' de ' || DECODE(TO_CHAR(%1, 'MM'), '01', 'janeiro', '02', 'fevereiro', '03', "
             "'março', '04', 'abril', '05', 'maio', '06', 'junho', '07', 'julho', '08', 'agosto', '09', 'setembro', "
             "'10', 'outubro', '11', 'novembro', 'dezembro') || ' de ' || TO_CHAR(%1, 'YYYY')")
      .arg(data);
}

// The payee's own data, from its supplier (F) or its customer's entity, with the entity's
// address (EN); the joins are those of kFavorecidoJoins.
const char* const kFavorecidoColunas =
    "       CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN EN.NOME ELSE F.RAZAO_SOCIAL END RAZAO_SOCIAL_FORNECEDOR,\n"
    "       EN.ENDERECO || CASE WHEN EN.NUMERO IS NOT NULL THEN ', ' || EN.NUMERO END ENDERECO_FORNECEDOR,\n"
    "       EN.UF, EN.CIDADE CIDADE_FORNECEDOR, EN.FONE,\n"
    "       CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN EN.CPF_CNPJ ELSE F.CGC END CNPJ,\n"
    "       CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN EN.TIPO_ENTIDADE ELSE F.TIPO_PESSOA END TIPO_PESSOA,\n"
    "       CASE WHEN T.CODIGO_CLIENTE IS NULL THEN F.CODIGO_BANCO END CODIGO_BANCO,\n"
    "       CASE WHEN T.CODIGO_CLIENTE IS NULL THEN F.CODIGO_AGENCIA || '-' || F.DIGITO_AGENCIA END CODIGO_AGENCIA,\n"
    "       CASE WHEN T.CODIGO_CLIENTE IS NULL THEN F.CONTA_CORRENTE_FORNECEDOR || '-' || F.DIGITO_CONTA_CORRENTE END\n"
    "         CONTA_CORRENTE_FORNECEDOR,\n"
    "       CASE WHEN (CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN EN.TIPO_ENTIDADE ELSE F.TIPO_PESSOA END) = 'J'\n"
    "            THEN KORVA.FORMATA_CNPJ(CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN EN.CPF_CNPJ ELSE F.CGC END)\n"
    "            ELSE KORVA.FORMATA_CPF(CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN EN.CPF_CNPJ ELSE F.CGC END) END CGC,\n"
    "       EM.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, EM.CIDADE CIDADE_EMPRESA,\n";
// Goes right after the title table T. EN must stay last, since its condition uses CL or F
// depending on whether the title has a customer. The left joins keep a title whose payee data is
// incomplete, whereas the company is required: a title without its row in EMPRESA drops out.
const char* const kFavorecidoJoins =
    "  JOIN KORVA_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
    "  LEFT JOIN KORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
    "  LEFT JOIN KORVA_VEN.CLIENTE CL ON CL.CODIGO_CLIENTE = T.CODIGO_CLIENTE\n"
    "  LEFT JOIN KORVA_VEN.ENTIDADE EN\n"
    "    ON EN.ID_ENTIDADE = CASE WHEN T.CODIGO_CLIENTE IS NOT NULL THEN CL.ID_ENTIDADE ELSE F.ID_ENTIDADE END\n";

// The settlement types whose payments a receipt of the date lists.
const char* const kTipoBanco = "TB.PAGAR = 1 AND TB.TIPO IN ('B', 'C', 'D')";

}  // namespace

// The inner query gives one row per title and the outer one groups them by payee, company and
// whether they are settled, so one payee can have several rows. The MAX calls only carry the
// descriptive columns through the grouping. The sort must start with the payee, as the receipt
// groups break on it.
QString Recibo() {
  // A template for one column: %1 is the package function and %2 the column name. Its arguments
  // are the payee and the date only, so the rows of one payee receive the same text even when they
  // differ by company or settlement. X.CODIGO_FORNECEDOR needs no aggregate because it is a
  // grouping column.
  const QString concatena = QStringLiteral("KORVA_FIN.PKG_TITULO_PAGAR.%1(X.CODIGO_FORNECEDOR, :DATA) %2,\n");
  // VALOR_TOTAL is the sum of one row's group, while VALOR_TITULO adds those sums up again over
  // the payee. A payee with 300 in settled titles and 200 in open ones gets two rows, with
  // VALOR_TOTAL 300 and 200 but VALOR_TITULO 500 on both, so the receipt can read the payee's
  // total from whichever row is current.
  return s("SELECT /*PRG #4043*/ X.CODIGO_FORNECEDOR, X.CODIGO_EMPRESA, X.BAIXA_LIQUIDADA,\n"
           "       MAX(X.RAZAO_SOCIAL_FORNECEDOR) RAZAO_SOCIAL_FORNECEDOR, MAX(X.ENDERECO_FORNECEDOR) ENDERECO_FORNECEDOR,\n"
           "       MAX(X.UF) UF, MAX(X.CIDADE_FORNECEDOR) CIDADE_FORNECEDOR, MAX(X.CNPJ) CNPJ, MAX(X.FONE) FONE,\n"
           "       MAX(X.TIPO_PESSOA) TIPO_PESSOA, MAX(X.CODIGO_BANCO) CODIGO_BANCO, MAX(X.CODIGO_AGENCIA) CODIGO_AGENCIA,\n"
           "       MAX(X.CONTA_CORRENTE_FORNECEDOR) CONTA_CORRENTE_FORNECEDOR, MAX(X.CGC) CGC,\n"
           "       MAX(X.RAZAO_SOCIAL_EMPRESA) RAZAO_SOCIAL_EMPRESA, MAX(X.CIDADE_EMPRESA) CIDADE_EMPRESA,\n"
           "       SUM(X.VALOR_LIQUIDO) VALOR_LIQUIDO, SUM(X.ACRESCIMOS) ACRESCIMOS, SUM(X.DESCONTOS) DESCONTOS,\n") +
         concatena.arg(QStringLiteral("CONCATENA_NUMERO_TITULO"), QStringLiteral("NUMERO_TITULO")) +
         concatena.arg(QStringLiteral("CONCATENA_DATA_EMISSAO"), QStringLiteral("EMISSAO")) +
         concatena.arg(QStringLiteral("CONCATENA_DATA_VENCIMENTO"), QStringLiteral("VENCIMENTO")) +
         concatena.arg(QStringLiteral("CONCATENA_OBS_TITULO_RECIBO"), QStringLiteral("OBSERVACAO")) +
         s("       SUM(X.VALOR) VALOR_TOTAL,\n"
           "       SUM(SUM(X.VALOR)) OVER (PARTITION BY X.CODIGO_FORNECEDOR) VALOR_TITULO,\n       ") +
         porExtenso(QStringLiteral("NVL(:DATA, TRUNC(SYSDATE))")) +
         s(" ATUAL_EMISSAO\n"
           "  FROM (SELECT NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) CODIGO_FORNECEDOR, T.CODIGO_EMPRESA,\n") +
         s(kFavorecidoColunas) +
         s("       KORVA_FIN.VALOR_LIQUIDO_PAGAR(T.SEQUENCIAL_TITULO_PAGAR) VALOR_LIQUIDO,\n"
           "       CASE WHEN TRUNC(SYSDATE) > TRUNC(T.DATA_VENCIMENTO_ORIGINAL)\n"
           "            THEN NVL(T.MULTA, 0) + (TRUNC(SYSDATE) - TRUNC(T.DATA_VENCIMENTO_ORIGINAL)) * NVL(T.MORA_DIARIA, 0)\n"
           "            ELSE 0 END + NVL(T.VALOR_JUROS, 0) ACRESCIMOS,\n"
           "       CASE WHEN NVL(T.VALOR, 0) = KORVA_FIN.VALOR_LIQUIDO_PAGAR(T.SEQUENCIAL_TITULO_PAGAR) THEN 0\n"
           "            ELSE (NVL(T.DATA_BAIXA, SYSDATE) - T.DATA_VENCIMENTO) * NVL(T.DESCONTO, 0) END\n"
           "       + NVL(T.ABATIMENTO, 0)\n"
           "       + CASE WHEN TRUNC(SYSDATE) < TRUNC(T.DATA_VENCIMENTO_ORIGINAL)\n"
           "              THEN (TRUNC(T.DATA_VENCIMENTO_ORIGINAL) - TRUNC(SYSDATE)) * NVL(T.DESCONTO_DIARIO, 0)\n"
           "              ELSE 0 END DESCONTOS,\n"
           "       T.VALOR, CASE WHEN T.DATA_BAIXA IS NOT NULL THEN 1 ELSE 0 END BAIXA_LIQUIDADA\n"
           "  FROM KORVA_FIN.TITULO_PAGAR T\n") +
         s(kFavorecidoJoins) + s(" WHERE ") + s(kListados) +
         s("\n   AND (:FILTRA_DATA = 0 OR EXISTS (SELECT 1 FROM KORVA_FIN.PAGAMENTO_TITULO P\n"
           "         WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND TRUNC(P.DATA) = TRUNC(:DATA)))) X\n"
           " GROUP BY X.CODIGO_FORNECEDOR, X.CODIGO_EMPRESA, X.BAIXA_LIQUIDADA\n"
           " ORDER BY X.CODIGO_FORNECEDOR, X.CODIGO_EMPRESA, X.BAIXA_LIQUIDADA");
}

// One row per title, not grouped, sorted by title number because layout A starts a new receipt
// when that number changes. The amounts depend on the database's current day, so the same title
// can give other figures tomorrow.
QString ReciboLayoutA() {
  // The sums are made one level above Y because Oracle does not let a column alias be used in the
  // SELECT list that defines it. GREATEST holds the days overdue at 0 for a title not yet due:
  // three days late at a daily MORA_DIARIA of 2.00 gives JUROS 6.00, and one due next week gives
  // 0.
  return s("SELECT /*PRG #4043*/ Y.*, Y.JUROS + Y.MULTA ACRESCIMOS,\n"
           "       Y.DESCONTO + Y.ABATIMENTO + Y.DESCONTO_DIARIO DESCONTOS,\n"
           "       Y.VALOR + Y.JUROS + Y.MULTA - Y.DESCONTO - Y.ABATIMENTO - Y.DESCONTO_DIARIO VALOR_LIQUIDO\n"
           "  FROM (SELECT T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, NVL(T.VALOR, 0) VALOR, T.DATA_VENCIMENTO,\n"
           "               NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR) CODIGO_FORNECEDOR, T.CODIGO_EMPRESA,\n") +
         s(kFavorecidoColunas) +
         s("       GREATEST(TRUNC(SYSDATE) - TRUNC(T.DATA_VENCIMENTO_ORIGINAL), 0) * NVL(T.MORA_DIARIA, 0) JUROS,\n"
           "       CASE WHEN NVL(T.VALOR, 0) = NVL(T.VALOR_LIQUIDO, 0) THEN 0\n"
           "            ELSE GREATEST(TRUNC(SYSDATE) - TRUNC(T.DATA_VENCIMENTO_ORIGINAL), 0) * NVL(T.MULTA, 0) END MULTA,\n"
           "       CASE WHEN NVL(T.VALOR, 0) = NVL(T.VALOR_LIQUIDO, 0) THEN 0\n"
           "            ELSE GREATEST(TRUNC(SYSDATE) - TRUNC(T.DATA_VENCIMENTO_ORIGINAL), 0) * NVL(T.DESCONTO, 0) END DESCONTO,\n"
           "       NVL(T.ABATIMENTO, 0) ABATIMENTO,\n"
           "       CASE WHEN TRUNC(SYSDATE) < TRUNC(T.DATA_VENCIMENTO_ORIGINAL)\n"
           "            THEN (TRUNC(T.DATA_VENCIMENTO_ORIGINAL) - TRUNC(SYSDATE)) * NVL(T.DESCONTO_DIARIO, 0)\n"
           "            ELSE 0 END DESCONTO_DIARIO,\n"
           "       'Recebemos de ' || UPPER(EM.RAZAO_SOCIAL) RECEBEMOS_DE,\n"
           "       UPPER(EM.CIDADE) || ', ' || ") +
         porExtenso(QStringLiteral("T.DATA_VENCIMENTO")) +
         s(" DATA_VENCIMENTO_DESC\n"
           "  FROM KORVA_FIN.V_TITULO_PAGAR T\n") +
         s(kFavorecidoJoins) + s(" WHERE ") + s(kListados) +
         s(") Y\n"
           " ORDER BY Y.NUMERO_TITULO, Y.SEQUENCIAL_TITULO_PAGAR");
}

// The net money received: the payments standing and the invoice payments (a reversed payment
// has already left them, so its reversal adds nothing), with the deduction occurrences.
QString Pagamento() {
  // %1 is the alias of the table that holds the title's number. The fragment ends with the WHERE
  // clause, so further joins have to come before it, as the occurrence branch does.
  const QString deTitulo = QStringLiteral(" JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = %1.SEQUENCIAL_TITULO_PAGAR\n"
                                          " WHERE ") + s(kListados) + QStringLiteral(" AND ") + s(kDoFavorecido) +
                           QStringLiteral("\n");
  // UNION ALL is essential: two payments of 150 must add up to 300, and UNION would merge them
  // into one. NVL turns the sum of no rows into 0. There is no date condition, so payments of the
  // listed titles count whatever day they were made. TO_NUMBER fails on text that is not a number,
  // so the conditions on O must keep such complements out.
  return s("SELECT /*PRG #4043*/ NVL(SUM(X.VALOR), 0) VALOR_PAGO\n"
           "  FROM (SELECT P.VALOR_LIQUIDO VALOR FROM KORVA_FIN.PAGAMENTO_TITULO P\n") +
         deTitulo.arg(QStringLiteral("P")) +
         s("        UNION ALL\n"
           "        SELECT P.VALOR_LIQUIDO FROM KORVA_FIN.PAGAMENTO_FATURA P\n") +
         deTitulo.arg(QStringLiteral("P")) +
         s("        UNION ALL\n"
           "        SELECT TO_NUMBER(H.COMPLEMENTO) FROM KORVA_FIN.HISTORICO_OCORRENCIA H\n"
           "          JOIN KORVA_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR\n"
           "           AND O.COMPLEMENTO = 1 AND O.TIPO_COMPLEMENTO = 'N' AND O.ATUALIZA_TITULO = 1\n"
           "           AND O.CAMPO_MODIFICACAO = 'A'\n") +
         deTitulo.arg(QStringLiteral("H")) + s("       ) X");
}

// Four kinds of entry become lines of the same shape: title payments, invoice payments, reversals
// and occurrences. They share one template so that the columns agree in number, order and type, as
// UNION ALL requires.
QString FormaPagamento() {
  // Closes each of the four branches, so it has to follow their joins, and each branch must name
  // the title table T.
  const QString filtro = QStringLiteral(" WHERE ") + s(kListados) + QStringLiteral(" AND ") + s(kDoFavorecido) +
                         QStringLiteral("\n");
  // One line: its settlement type, its document (movement kind in parentheses and number), its
  // date and amount.
  const QString linha = QStringLiteral(
      "SELECT %1 DATA_ORDEM, 'Tipo: ' || RPAD(NVL(%2, ' '), 30) TIPO,\n"
      "       'Documento: ' || RPAD(%3, 35) DOCUMENTO,\n"
      "       'Data: ' || TO_CHAR(%1, 'DD/MM/YYYY') DATA,\n"
      "       'Valor : ' || TO_CHAR(%4, 'FM99G999G990D00') VALOR\n");
  // Oracle treats Null as empty text when concatenating, so a payment without a bank movement
  // still gets "() " and keeps its line. The type, in contrast, needs the NVL in the template,
  // because RPAD of Null is Null and the column would lose its width.
  const QString movimento = QStringLiteral("'(' || %1.TIPO_MOVIMENTO || ') ' || %1.NUMERO_DOCUMENTO");
  // DATA_ORDEM carries the real date for sorting and is left out of the result. Sorting by the
  // printed text would put 02/01/2026 before 31/12/2025. The amount mask has room for eight digits
  // before the decimals; a larger amount would print as # signs.
  return s("SELECT /*PRG #4043*/ X.TIPO, X.DOCUMENTO, X.DATA, X.VALOR FROM (\n") +
         linha.arg(QStringLiteral("P.DATA"), QStringLiteral("TB.DESCRICAO"), movimento.arg(QStringLiteral("MB")),
                   QStringLiteral("P.VALOR_LIQUIDO")) +
         s("  FROM KORVA_FIN.PAGAMENTO_TITULO P\n"
           "  JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR\n"
           "  LEFT JOIN KORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA\n"
           "  LEFT JOIN KORVA_FIN.MOVIMENTO_BANCARIO MB ON MB.ID_MOVIMENTO_BANCARIO = P.ID_MOVIMENTO_BANCARIO\n") +
         filtro + s(" UNION ALL\n") +
         linha.arg(QStringLiteral("P.DATA"), QStringLiteral("TB.DESCRICAO"),
                   QStringLiteral("'(' || E.CODIGO_ESPECIE || ') ' || T.NUMERO_TITULO"), QStringLiteral("P.VALOR_LIQUIDO")) +
         s("  FROM KORVA_FIN.PAGAMENTO_FATURA P\n"
           "  JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR\n"
           "  LEFT JOIN KORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
           "  LEFT JOIN KORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA\n") +
         filtro + s(" UNION ALL\n") +
         // A reversal shows the movement it reversed and the one it generated.
         linha.arg(QStringLiteral("EP.DATA"), QStringLiteral("TB.DESCRICAO"), movimento.arg(QStringLiteral("MB")),
                   QStringLiteral("R.VALOR_LIQUIDO")) +
         s("  FROM KORVA_FIN.ESTORNO_PAGAMENTO_TITULO R\n"
           "  JOIN KORVA_FIN.ESTORNO_PAGAMENTO EP ON EP.ID_ESTORNO_PAGAMENTO = R.ID_ESTORNO_PAGAMENTO\n"
           "  JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = R.SEQUENCIAL_TITULO_PAGAR\n"
           "  JOIN KORVA_FIN.MOVIMENTO_BANCARIO MB\n"
           "    ON MB.ID_MOVIMENTO_BANCARIO IN (R.ID_MOVIMENTO_ESTORNADO, R.ID_MOVIMENTO_GERADO)\n"
           "  LEFT JOIN KORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA\n") +
         filtro + s(" UNION ALL\n") +
         linha.arg(QStringLiteral("H.DATA"), QStringLiteral("O.DESCRICAO"), QStringLiteral("'(OCOR.)'"),
                   QStringLiteral("TO_NUMBER(H.COMPLEMENTO)")) +
         s("  FROM KORVA_FIN.HISTORICO_OCORRENCIA H\n"
           "  JOIN KORVA_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR\n"
           "   AND O.COMPLEMENTO = 1 AND O.TIPO_COMPLEMENTO = 'N' AND O.ATUALIZA_TITULO = 1 AND O.CAMPO_MODIFICACAO = 'A'\n"
           "  JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = H.SEQUENCIAL_TITULO_PAGAR\n") +
         filtro + s(") X\n ORDER BY X.DATA_ORDEM");
}

// Works in layers: the payments of the date, then their total and the number of payments per
// title, then the description that depends on that number. Each layer exists because the next one
// uses its column aliases. TB is an inner join since the type decides which payments count, while
// the bank tables are left joins, so a payment without a movement is kept.
QString HistoricoPagamento() {
  // Payments and invoice payments keep the same columns.
  const QString parte = QStringLiteral(
      "SELECT P.DATA DATA_PAGAMENTO, T.DATA_BAIXA, P.VALOR_LIQUIDO, T.SEQUENCIAL_TITULO_PAGAR, T.OBSERVACAO,\n"
      "       'Título No. ' || T.NUMERO_TITULO || ': ' NUMERO_TITULO,\n"
      "       TB.DESCRICAO || CASE WHEN TB.CODIGO_TIPO_BAIXA = 29 THEN '' ELSE ' Nº ' || MB.NUMERO_DOCUMENTO END\n"
      "       || ' do Banco ' || CB.CODIGO_BANCO || ' - ' || B.NOME DESCRICAO_BASE,\n"
      "       P.VALOR_LIQUIDO VALOR_PAGAMENTO, I.CIFRA\n"
      "  FROM KORVA_FIN.%1 P\n"
      "  JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR\n"
      "  JOIN KORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA\n"
      "  LEFT JOIN KORVA_FIN.MOVIMENTO_BANCARIO MB ON MB.ID_MOVIMENTO_BANCARIO = P.ID_MOVIMENTO_BANCARIO\n"
      "  LEFT JOIN KORVA_FIN.CONTA_BANCARIA CB ON CB.ID_CONTA_BANCARIA = MB.ID_CONTA_BANCARIA\n"
      "  LEFT JOIN KORVA_FIN.BANCO B ON B.CODIGO_BANCO = CB.CODIGO_BANCO\n"
      "  LEFT JOIN KORVA_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE\n"
      " WHERE %2 AND %3 AND TRUNC(P.DATA) = TRUNC(:DATA) AND %4\n");
  // Counts the payments of the title in the row on whatever date, not just those of :DATA. A title
  // paid in part last month and again on the date counts 2, which is how historicoPagamento tells
  // a final payment from a total one. The inner alias must be TB because the type condition refers
  // to it.
  const QString contagem = QStringLiteral(
      "(SELECT COUNT(*) FROM KORVA_FIN.%1 Q JOIN KORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = Q.CODIGO_TIPO_BAIXA\n"
      "   WHERE Q.SEQUENCIAL_TITULO_PAGAR = X.SEQUENCIAL_TITULO_PAGAR AND %2)");
  // The four values are filled in by a single arg call, so the two branches differ only in the
  // payment table they read.
  auto de = [&](const char* tabela) {
    return parte.arg(QString::fromLatin1(tabela), s(kListados), s(kDoFavorecido), s(kTipoBanco));
  };
  // Both payment tables are counted: one title payment and one invoice payment of the same title
  // make 2.
  const QString qtd = contagem.arg(QStringLiteral("PAGAMENTO_TITULO"), s(kTipoBanco)) + QStringLiteral(" + ") +
                      contagem.arg(QStringLiteral("PAGAMENTO_FATURA"), s(kTipoBanco));
  // SUM with an empty OVER () puts the total of the whole result on each row. The amount joins the
  // description only when the title has more than one payment; with a single one the receipt's
  // total already says it. The sort by title and then date keeps a title's rows together, which
  // the remarks of layout C depend on.
  return s("SELECT /*PRG #4043*/ Y.*,\n"
           "       Y.DESCRICAO_BASE || CASE WHEN Y.QTD_BAIXAS > 1\n"
           "         THEN ' no valor de ' || Y.CIFRA || TO_CHAR(Y.VALOR_PAGAMENTO, 'FM99G999G990D00') END DESCRICAO\n"
           "  FROM (SELECT X.*, SUM(X.VALOR_LIQUIDO) OVER () TOTAL_VALOR_LIQUIDO,\n       ") +
         qtd + s(" QTD_BAIXAS\n          FROM (") + de("PAGAMENTO_TITULO") + s("        UNION ALL\n") +
         de("PAGAMENTO_FATURA") + s("               ) X) Y\n ORDER BY Y.SEQUENCIAL_TITULO_PAGAR, Y.DATA_PAGAMENTO");
}

// Works on the one title given in :CHAVE, without the restriction to listed titles or permitted
// companies. MAX over no payments still returns one row, so a title never paid gives a Null date
// and not an empty result.
QString UltimoPagamento() {
  // Uses the same settlement type condition as HistoricoPagamento, so the date found is one for
  // which that query can have payments to show.
  const QString parte = QStringLiteral(
      "SELECT P.DATA FROM KORVA_FIN.%1 P JOIN KORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA\n"
      " WHERE P.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND %2\n");
  return s("SELECT /*PRG #4043*/ MAX(X.DATA) ULTIMA_DATA FROM (") +
         parte.arg(QStringLiteral("PAGAMENTO_TITULO"), s(kTipoBanco)) + s(" UNION ALL\n") +
         parte.arg(QStringLiteral("PAGAMENTO_FATURA"), s(kTipoBanco)) + s(") X");
}

// The quoted aliases keep their mixed case and accents in Oracle; unquoted they would become upper
// case. The receipt header reads "Filial" by that name, and its phone line takes FAX, which is
// filled from FONE.
QString EmpresaReport() {
  // The length of the number decides its format: a CPF has 11 digits and a CNPJ 14, so only a
  // longer number than 11 is formatted as a CNPJ.
  return s("SELECT /*PRG #4043*/ E.CODIGO_EMPRESA, E.RAZAO_SOCIAL, E.UF,\n"
           "       E.ENDERECO || ', ' || E.NUMERO \"Filial\",\n"
           "       E.CIDADE || '-' || E.CEP \"Endereço\",\n"
           "       E.CIDADE, E.CIDADE || ' - ' || E.UF CIDADE_UF, E.FONE FAX, E.CGC,\n"
           "       CASE WHEN LENGTH(E.CGC) > 11 THEN KORVA.FORMATA_CNPJ(E.CGC) ELSE KORVA.FORMATA_CPF(E.CGC) END\n"
           "         CGC_FORMATADO,\n"
           "       E.INSCRICAO_ESTADUAL, KORVA.FORMATA_RG_INSCRICAO(E.INSCRICAO_ESTADUAL) INSCRICAO_FORMATADA\n"
           "  FROM KORVA_FIS.EMPRESA E\n"
           " WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA");
}

// Returns the company's columns as stored, while EmpresaReport formats the tax number and state
// registration for printing.
QString Firma() {
  return s("SELECT /*PRG #4043*/ E.RAZAO_SOCIAL, E.ENDERECO, E.NUMERO, E.CIDADE, E.FONE, E.CGC, E.INSCRICAO_ESTADUAL\n"
           "  FROM KORVA_FIS.EMPRESA E\n"
           " WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA");
}

}  // namespace ReciboSQL
