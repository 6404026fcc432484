// What happened to the title: its payments and reversals, cancelled settlements, conversions,
// entry notes and advance balance, the currency routines and panels, and the printed payment
// history. Every dataset here is read only and is reopened with the title.
#include <QScopeGuard>

#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/framework/RelatorioPincel.h"
#include "module/framework/U_Preview.h"
#include "module/payables/C_Titulo_Pagar_Detalhe_Partes.h"
#include "module/payables/U_Titulo_Pagar.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "module/payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"
#include "platform/db/Errors.h"
#include "platform/report/Report.h"
#include "platform/ui/Prompts.h"

using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Query;
using namespace titulo_detalhe;

namespace {

// Mask for the amounts that use it in the AfterOpen handlers below. The conversion grids and the
// printed report carry their own masks, with a second section for negative amounts, so a change
// here reaches neither of them.
const QString kMoeda = QStringLiteral("##,###,##0.00");

// Meant for AfterOpen handlers. A name the query does not have is skipped, so one list can serve a
// statement that lacks some of the columns. The names are read as Latin-1, so only plain ASCII
// names will match; an accented column such as "Emissão" would not be found.
void formata(Query* q, std::initializer_list<const char*> campos, const QString& formato) {
  for (const char* c : campos)
    if (korva::db::Field* f = q->FindField(QString::fromLatin1(c))) f->SetDisplayFormat(formato);
}

// The bank, branch, account and document of a bank movement M, each 0 when missing.
QString contaDoMovimento() {
  // The fragment expects the aliases M, CC and AG that juntaMovimento joins, and it ends in a
  // comma, so another column has to follow it. A payment without a bank movement shows bank 0,
  // branch 0, account 0 and the document "(0) 0".
  return QStringLiteral(
      "       NVL(AG.CODIGO_BANCO, 0) CODIGO_BANCO, NVL(AG.CODIGO_AGENCIA, '0') CODIGO_AGENCIA,\n"
      "       NVL(CC.NUMERO_CONTA, '0') NUMERO_CONTA,\n"
      "       '(' || NVL(M.CODIGO_ESPECIE_MOVIMENTO, '0') || ') ' || NVL(M.DOCUMENTO, '0') DOCUMENTO,\n");
}
QString juntaMovimento(const char* coluna) {
  // All three joins are outer and chained: without a movement there is no account, and without an
  // account no branch, yet the payment row stays. An inner join here would drop such payments from
  // the history and from the settled sum. The column goes in as SQL text, so it must be an
  // expression of the calling statement and never user input.
  return QStringLiteral(
             "  LEFT JOIN KORVA_FIN.MOVIMENTO_BANCARIO M ON M.ID_MOVIMENTO_BANCARIO = %1\n"
             "  LEFT JOIN KORVA_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = M.SEQUENCIAL_CONTA_CORRENTE\n"
             "  LEFT JOIN KORVA_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA\n")
      .arg(QLatin1String(coluna));
}
// Increases, discounts, net and gross of the payment row named by alias.
QString valores(const char* alias) {
  // arg() replaces each %1 with the same alias. VALOR_LIQUIDO and VALOR are taken as stored, not
  // computed from the increases and discounts, which count as 0 when null. T.DESCONTO_DIARIO does
  // not follow the alias: the calling statement must join TITULO_PAGAR as T. The text contributes
  // five columns and ends in a comma.
  return QStringLiteral(
             "       NVL(%1.ACRESCIMO1, 0) + NVL(%1.ACRESCIMO2, 0) ACRESCIMOS,\n"
             "       NVL(%1.DESCONTO1, 0) + NVL(%1.DESCONTO2, 0) DESCONTOS,\n"
             "       %1.VALOR_LIQUIDO VALOR_LIQUIDO, %1.VALOR VALOR_BRUTO, T.DESCONTO_DIARIO,\n")
      .arg(QLatin1String(alias));
}

// The payments of the title: its own, its invoices' (approved and waiting), the reversed ones
// and their reversals (shown with the item's amounts; the settled sum takes them back).
QString sqlBaixa() {
  // Used as the document of invoice payments, which have no bank movement to name. It needs the
  // aliases E and T. E is joined with an outer join, and Oracle concatenates null as nothing, so
  // title 123 without a kind reads "() 123" and is still listed.
  const QString documentoFatura = QStringLiteral(
      "'(' || E.CODIGO_ESPECIE || ') ' || T.NUMERO_TITULO");
  // A title in MOEDA_ESTRANGEIRA1 shows that currency's symbol; every other code, and also a null
  // one, falls to the ELSE and shows the national symbol. The branch using it must cross join
  // CONFIG_KORVA as K, and a second row in that table would repeat the payments.
  const QString cifraFatura = QStringLiteral(
      "       (SELECT I.CIFRA FROM KORVA_FIN.INDICE I WHERE I.CODIGO_INDICE =\n"
      "          CASE WHEN T.CODIGO_INDICE = K.MOEDA_ESTRANGEIRA1 THEN T.CODIGO_INDICE ELSE K.MOEDA_NACIONAL END) CIFRA,\n");
  // Each reversal item yields two rows by calling this twice: flag 0 with the movement that was
  // reversed, flag 1 with the movement the reversal generated. Both carry the item's own amounts,
  // so an item of 100 adds 100 and takes back 100. Dropping either call would leave the settled
  // sum off by that amount.
  auto estorno = [&](int flag, const char* movimento, const char* data) {
    // The data argument must supply exactly four columns: date, settlement type, user and creation
    // time. All branches of the union have 21 columns matched by position, and their names come
    // from the first branch, so a column added or moved in one branch has to be added or moved in
    // the others too. The NULLs here hold the places of columns a reversal does not fill.
    return QStringLiteral("SELECT %1 ESTORNO, 'Aprovado' SITUACAO, %2,\n")
               .arg(flag)
               .arg(QLatin1String(data)) +
           valores("X") + contaDoMovimento() +
           QStringLiteral(
               "       X.VALOR_COTACAO, NULL OBSERVACAO, I.CIFRA, NULL CONCILIADO, NULL ORIGEM_LANCAMENTO,\n"
               "       NULL DESCRICAO_ORIGEM_LANCAMENTO\n"
               "  FROM KORVA_FIN.ESTORNO_PAGAMENTO_TITULO X\n"
               "  JOIN KORVA_FIN.ESTORNO_PAGAMENTO EP ON EP.ID_ESTORNO_PAGAMENTO = X.ID_ESTORNO_PAGAMENTO\n"
               "  JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = X.SEQUENCIAL_TITULO_PAGAR\n") +
           juntaMovimento(movimento) +
           QStringLiteral(
               "  LEFT JOIN KORVA_FIN.INDICE I ON I.CODIGO_INDICE = X.MOEDA_PAGAMENTO\n"
               " WHERE X.SEQUENCIAL_TITULO_PAGAR = :sequencial\n");
  };
  // VALOR_ABERTO and VALOR_LIQUIDADO repeat on each row, so the screen and the report can read
  // them from any record. A foreign title's open value is converted to national currency: value
  // 1000, settled 400 and rate 5 give (1000 - 400) * 5 = 3000. The settled sum skips rows awaiting
  // approval: an approved 500, a waiting 200 and a reversed pair of 100 give 500 + 0 + 100 - 100 =
  // 500. Without any payment there is no row, and so no open value either.
  return QStringLiteral(
             "SELECT /*PRG #4044*/ B.*,\n"
             "       (SELECT CASE WHEN NVL(T.CODIGO_INDICE, K.MOEDA_NACIONAL) <> K.MOEDA_NACIONAL\n"
             "                    THEN (T.VALOR - ROUND(KORVA_FIN.PKG_TITULO_PAGAR.VALOR_LIQUIDADO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE, T.CODIGO_INDICE), 2))\n"
             "                         * KORVA_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE)\n"
             "                    ELSE KORVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR) END\n"
             "          FROM KORVA_FIN.TITULO_PAGAR T CROSS JOIN KORVA.CONFIG_KORVA K\n"
             "         WHERE T.SEQUENCIAL_TITULO_PAGAR = :sequencial) VALOR_ABERTO,\n"
             "       SUM(CASE WHEN B.SITUACAO <> 'Aprovado' THEN 0 WHEN B.ESTORNO = 1 THEN -B.VALOR_LIQUIDO\n"
             "                ELSE B.VALOR_LIQUIDO END) OVER () VALOR_LIQUIDADO\n"
             "  FROM (SELECT 0 ESTORNO, 'Aprovado' SITUACAO, pagamento_titulo.DATA, pagamento_titulo.CODIGO_TIPO_BAIXA,\n"
             "               pagamento_titulo.USUARIO, pagamento_titulo.DATA_CRIACAO,\n") +
         valores("pagamento_titulo") + contaDoMovimento() +
         // The filter line is written against the alias pagamento_titulo (payments not tied to a
         // modality row are read through it).
         QStringLiteral(
             "       pagamento_titulo.VALOR_COTACAO, pagamento_titulo.OBSERVACAO, I.CIFRA,\n"
             "       CASE WHEN M.SITUACAO = 'C' THEN '*' END CONCILIADO,\n"
             "       NULL ORIGEM_LANCAMENTO, NULL DESCRICAO_ORIGEM_LANCAMENTO\n"
             "  FROM KORVA_FIN.PAGAMENTO_TITULO pagamento_titulo\n"
             "  JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = pagamento_titulo.SEQUENCIAL_TITULO_PAGAR\n") +
         juntaMovimento("pagamento_titulo.SEQUENCIAL_MOVIMENTO_BANCARIO") +
         QStringLiteral(
             "  LEFT JOIN KORVA_FIN.INDICE I ON I.CODIGO_INDICE = pagamento_titulo.MOEDA_PAGAMENTO\n"
             " WHERE pagamento_titulo.SEQUENCIAL_TITULO_PAGAR = :sequencial\n"
             "/*FILTRO*/\n"
             "UNION ALL\n"
             "SELECT 0, 'Aprovado', R.DATA, R.CODIGO_TIPO_BAIXA, R.USUARIO, R.DATA_CRIACAO,\n") +
         valores("R") +
         QStringLiteral("       0, NULL, '0',\n       CASE WHEN D.NUMERO_NOTA IS NOT NULL THEN '(DEV-NF: ' || TO_CHAR(D.NUMERO_NOTA) || ')'\n"
                        "            ELSE ") +
         documentoFatura + QStringLiteral(" END,\n       R.VALOR_COTACAO, R.OBSERVACAO,\n") + cifraFatura +
         QStringLiteral(
             "       NULL, R.ORIGEM_LANCAMENTO, CASE WHEN R.ORIGEM_LANCAMENTO = 'LTR' THEN 'Receber' ELSE 'Pagar' END\n"
             "  FROM KORVA_FIN.PAGAMENTO_FATURA R\n"
             "  JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = R.SEQUENCIAL_TITULO_PAGAR\n"
             "  LEFT JOIN KORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
             "  LEFT JOIN KORVA_MAT.NOTA_DEVOLUCAO_ABATIMENTO D ON D.ID_PAGAMENTO_FATURA = R.ID_PAGAMENTO_FATURA\n"
             " CROSS JOIN KORVA.CONFIG_KORVA K\n"
             " WHERE R.SEQUENCIAL_TITULO_PAGAR = :sequencial\n"
             "UNION ALL\n"
             "SELECT 0, 'Aguardando Aprovação', R.DATA, R.CODIGO_TIPO_BAIXA, R.USUARIO, R.DATA_CRIACAO,\n") +
         valores("R") + QStringLiteral("       0, NULL, '0', ") + documentoFatura +
         QStringLiteral(",\n       R.VALOR_COTACAO, R.OBSERVACAO,\n") + cifraFatura +
         QStringLiteral(
             "       NULL, NULL, 'Pagar'\n"
             "  FROM KORVA_GER.PAGAMENTO_FATURA_WF R\n"
             "  JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = R.SEQUENCIAL_TITULO_PAGAR\n"
             "  LEFT JOIN KORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
             " CROSS JOIN KORVA.CONFIG_KORVA K\n"
             " WHERE R.SEQUENCIAL_TITULO_PAGAR = :sequencial AND R.SITUACAO = 'P'\n"
             "UNION ALL\n") +
         estorno(0, "X.ID_MOVIMENTO_ESTORNADO", "M.DATA, X.CODIGO_TIPO_BAIXA, M.USUARIO_CRIACAO, M.DATA_CRIACAO") +
         QStringLiteral("UNION ALL\n") +
         estorno(1, "X.ID_MOVIMENTO_GERADO", "EP.DATA, X.CODIGO_TIPO_BAIXA, EP.USUARIO_CRIACAO, EP.DATA_CRIACAO") +
         QStringLiteral(") B\n ORDER BY B.DATA, B.DATA_CRIACAO");
}

// The titles of a conversion on one side (origin: with the item's value; destination: with
// their own value, once each).
QString sqlConversao(bool origem) {
  // DISTINCT folds the rows the item join multiplies. A destination title fed by three items
  // appears once, because T.VALOR is the same in each row; an origin title stays on several rows
  // when its items differ in value. The quoted aliases are also the field names: "Chave" and
  // "Valor" are looked up by the cell colouring, the formats and the header texts, so renaming one
  // here breaks those lookups.
  return QStringLiteral(
             "SELECT /*PRG #4044*/ DISTINCT T.SEQUENCIAL_TITULO_PAGAR \"Chave\", F.RAZAO_SOCIAL \"Fornecedor\",\n"
             "       T.DATA_EMISSAO \"Emissão\", T.DATA_VENCIMENTO \"Vencimento\", %1 \"Valor\",\n"
             "       T.CODIGO_EMPRESA_LOCAL \"Local\", T.CODIGO_EMPRESA \"Empresa\", T.NUMERO_TITULO \"Número Título\",\n"
             "       C.SEQUENCIAL_CONVERSAO \"Conversão\", C.DATA \"Data\", E.CODIGO_ESPECIE \"Esp\"\n"
             "  FROM KORVA_FIN.CONVERSAO_TITULO_PAGAR C\n"
             "  JOIN KORVA_FIN.ITEM_CONVERSAO_PAGAR IT ON IT.SEQUENCIAL_CONVERSAO = C.SEQUENCIAL_CONVERSAO\n"
             "  JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = IT.%2 AND T.CODIGO_EMPRESA = C.CODIGO_EMPRESA\n"
             "  LEFT JOIN KORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
             "  LEFT JOIN KORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
             " WHERE C.SEQUENCIAL_CONVERSAO = :SEQUENCIAL_CONVERSAO\n"
             " ORDER BY 1")
      .arg(origem ? QStringLiteral("IT.VALOR") : QStringLiteral("T.VALOR"),
           origem ? QStringLiteral("SEQUENCIAL_TITULO_ORIGEM") : QStringLiteral("SEQUENCIAL_TITULO_DESTINO"));
}

// The entry notes the title pays: the note it names (without due-date rows), those of its
// due-date rows, and every note of a settlement it pays.
QString sqlNotaEntrada() {
  // These eight columns open each of the three branches, which then add paid value, advance and
  // purchase order in that order. The union matches by position, so the three must change
  // together.
  const QString colunas = QStringLiteral(
      "SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO,\n"
      "       N.CODIGO_CATEGORIA || ' - ' || CT.DESCRICAO DESC_CATEGORIA, N.VALOR_TOTAL,\n");
  // SUBSTR keeps the joined list of purchase orders to 250 characters; a longer list is cut,
  // possibly in the middle of a number.
  const QString ordens = QStringLiteral(
      "       SUBSTR(KORVA_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA(N.SEQUENCIAL_NOTA_ENTRADA), 1, 250) ORDEM_COMPRA\n");
  const QString categoria = QStringLiteral(
      "  LEFT JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CT ON CT.CODIGO_CATEGORIA = N.CODIGO_CATEGORIA\n");
  // Added to the first two branches so that a title used as a settlement's payment form gets its
  // notes from the third branch alone. Without it, a note both named by the title and part of the
  // settlement would be listed twice, since UNION ALL keeps duplicates.
  const QString semAcerto = QStringLiteral(
      "   AND NOT EXISTS (SELECT 1 FROM KORVA_PEC.ACERTO_FORMA_PAGAMENTO AF\n"
      "                    WHERE AF.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)\n");
  // The first branch steps aside when the note has due-date rows of any title, not just of this
  // one; its paid value is then the note's total. The second shows what this title paid on each
  // due-date row, with the advance column summing what all advance titles (ORIGEM 'A') paid on the
  // same note. The third lists all notes of the settlement, with the settlement's own advance
  // value and its order and date in the purchase order column.
  return QStringLiteral("SELECT /*PRG #4044*/ X.* FROM (\n") + colunas +
         QStringLiteral("       N.VALOR_TOTAL VALOR_PAGO, CASE WHEN T.ORIGEM = 'A' THEN T.VALOR END ADIANTAMENTO,\n") +
         ordens +
         QStringLiteral("  FROM KORVA_FIN.TITULO_PAGAR T\n"
                        "  JOIN KORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA\n") +
         categoria +
         QStringLiteral(" WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
                        "   AND NOT EXISTS (SELECT 1 FROM KORVA_MAT.VENCIMENTOS_NOTA V\n"
                        "                    WHERE V.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)\n") +
         semAcerto + QStringLiteral("UNION ALL\n") + colunas +
         QStringLiteral(
             "       V.VALOR_PAGO,\n"
             "       (SELECT SUM(V2.VALOR_PAGO) FROM KORVA_MAT.VENCIMENTOS_NOTA V2\n"
             "          JOIN KORVA_FIN.TITULO_PAGAR T2 ON T2.SEQUENCIAL_TITULO_PAGAR = V2.SEQUENCIAL_TITULO_PAGAR\n"
             "         WHERE V2.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND T2.ORIGEM = 'A') ADIANTAMENTO,\n") +
         ordens +
         QStringLiteral("  FROM KORVA_MAT.VENCIMENTOS_NOTA V\n"
                        "  JOIN KORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = V.SEQUENCIAL_NOTA_ENTRADA\n") +
         categoria + QStringLiteral(" WHERE V.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n") + semAcerto +
         QStringLiteral("UNION ALL\n") + colunas +
         QStringLiteral(
             "       N.VALOR_TOTAL, A.VALOR_ADIANTAMENTO,\n"
             "       A.ID_ORDEM_COMPRA_GADO || ' - ' || TO_CHAR(A.DATA, 'DD/MM/YYYY')\n"
             "  FROM KORVA_PEC.ACERTO A\n"
             "  JOIN KORVA_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = A.ID_ACERTO\n"
             "  JOIN KORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = AN.SEQUENCIAL_NOTA_ENTRADA\n") +
         categoria +
         QStringLiteral(
             " WHERE EXISTS (SELECT 1 FROM KORVA_PEC.ACERTO_FORMA_PAGAMENTO AF\n"
             "                WHERE AF.ID_ACERTO = A.ID_ACERTO AND AF.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)\n"
             ") X\n ORDER BY X.DATA_EMISSAO, X.NOTA_ENTRADA");
}

// The advance's balance: six contributions of an advance value, a compensated and a refunded
// amount, summed by advance value.
QString sqlTotal() {
  // Starts with AND, so it must directly follow a WHERE condition and needs the title aliased as
  // T. It lets through advances (ORIGEM 'A') whose supplier, company and cost rows exist and which
  // no travel advance uses. A null SITUACAO_APROVACAO fails the test against 'R' and drops the
  // title as well. With false, at least one cost row must also have its EMPENHO; with true, any
  // cost row will do.
  auto qualifica = [](bool qualquerCusto) {
    return QStringLiteral(
               "   AND T.ORIGEM = 'A' AND T.SITUACAO_APROVACAO <> 'R'\n"
               "   AND EXISTS (SELECT 1 FROM KORVA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR)\n"
               "   AND EXISTS (SELECT 1 FROM KORVA_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = T.CODIGO_EMPRESA)\n"
               "   AND EXISTS (SELECT 1 FROM KORVA_FIN.CUSTO_TITULO_PAGAR C%1\n"
               "                WHERE C.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)\n"
               "   AND NOT EXISTS (SELECT 1 FROM KORVA_FIN.ADIANTAMENTO_FORNECEDOR AF\n"
               "                     JOIN KORVA_VEN.ADIANTAMENTO_VIAGEM AV ON AV.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR\n"
               "                    WHERE AF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)\n")
        .arg(qualquerCusto ? QString()
                           : QStringLiteral(" JOIN KORVA_GER.EMPENHO G ON G.CODIGO_EMPENHO = C.CODIGO_EMPENHO"));
  };
  // What due-date rows already paid with this advance. NVL makes it 0 when there are none; without
  // it the subtraction in the occurrence branch would give null, which the outer sum then counts
  // as 0 compensated.
  const QString pagos = QStringLiteral(
      "NVL((SELECT SUM(V.VALOR_PAGO) FROM KORVA_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR), 0)");
  // Example: an advance of 1000 with due-date rows of 300 and 200 and a receivable of 150 still
  // open by 50 has 500 compensated, 100 refunded and SALDO 1000 - 600 = 400. The occurrence branch
  // writes off the rest: with 300 paid it adds 700, so the balance becomes 0. A note named by the
  // title counts at most the advance, so 1200 against 1000 counts 1000. The last branch adds
  // zeros, so an untouched advance still returns a row. Rows are grouped by advance value, so two
  // different values would give two rows.
  return QStringLiteral(
             "SELECT /*PRG #4044*/ X.VALOR_ADIANTAMENTO, SUM(NVL(X.COMPENSADO, 0)) T_COMPENSADO,\n"
             "       SUM(NVL(X.RESARCIDO, 0)) T_RESARCIDO,\n"
             "       X.VALOR_ADIANTAMENTO - (SUM(NVL(X.COMPENSADO, 0)) + SUM(NVL(X.RESARCIDO, 0))) SALDO\n"
             "  FROM (SELECT AF.VALOR_ADIANTAMENTO, 0 COMPENSADO,\n"
             "               TR.VALOR - KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TR.SEQUENCIAL_TITULO_RECEBER, SYSDATE) RESARCIDO\n"
             "          FROM KORVA_FIN.TITULO_PAGAR T\n"
             "          JOIN KORVA_FIN.ADIANTAMENTO_FORNECEDOR AF ON AF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR\n"
             "          JOIN KORVA_FIN.ADIANTAMENTO_RESARCIMENTO AR ON AR.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR\n"
             "          JOIN KORVA_FIN.TITULO_RECEBER TR ON TR.SEQUENCIAL_TITULO_RECEBER = AR.SEQUENCIAL_TITULO_RECEBER\n"
             "         WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE\n") +
         qualifica(false) +
         QStringLiteral(
             "        UNION ALL\n"
             "        SELECT T.VALOR, V.VALOR_PAGO, 0\n"
             "          FROM KORVA_FIN.TITULO_PAGAR T\n"
             "          JOIN KORVA_MAT.VENCIMENTOS_NOTA V ON V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR\n"
             "          JOIN KORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = V.SEQUENCIAL_NOTA_ENTRADA\n"
             "         WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE\n") +
         qualifica(false) +
         QStringLiteral(
             "        UNION ALL\n"
             "        SELECT T.VALOR, T.VALOR - ") + pagos + QStringLiteral(", 0\n"
             "          FROM KORVA_FIN.TITULO_PAGAR T\n"
             "          JOIN KORVA_FIN.HISTORICO_OCORRENCIA H ON H.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR\n"
             "          JOIN KORVA_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
             "                                     AND P.OCORRENCIA_ADIANTAMENTO = H.ID_OCORRENCIA_PAGAR\n"
             "         WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE\n") +
         qualifica(true) +
         QStringLiteral(
             "        UNION ALL\n"
             "        SELECT T.VALOR, CASE WHEN N.VALOR_TOTAL <= T.VALOR THEN N.VALOR_TOTAL ELSE T.VALOR END, 0\n"
             "          FROM KORVA_FIN.TITULO_PAGAR T\n"
             "          JOIN KORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA\n"
             "         WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE\n"
             "           AND NOT EXISTS (SELECT 1 FROM KORVA_MAT.VENCIMENTOS_NOTA V\n"
             "                            WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)\n") +
         qualifica(false) +
         QStringLiteral(
             "        UNION ALL\n"
             "        SELECT T.VALOR, PA.VALOR_PAGO, 0\n"
             "          FROM KORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO PA\n"
             "          JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = PA.SEQUENCIAL_TITULO_ADIANTAMENTO\n"
             "         WHERE PA.SEQUENCIAL_TITULO_ADIANTAMENTO = :CHAVE\n"
             "        UNION ALL\n"
             "        SELECT T.VALOR, 0, 0\n"
             "          FROM KORVA_FIN.TITULO_PAGAR T\n"
             "         WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND T.SEQUENCIAL_NOTA_ENTRADA IS NULL\n"
             "           AND NOT EXISTS (SELECT 1 FROM KORVA_FIN.ADIANTAMENTO_FORNECEDOR AF\n"
             "                             JOIN KORVA_FIN.ADIANTAMENTO_RESARCIMENTO AR\n"
             "                               ON AR.ID_ADIANTAMENTO_FORNECEDOR = AF.ID_ADIANTAMENTO_FORNECEDOR\n"
             "                            WHERE AF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)\n") +
         qualifica(false) + QStringLiteral("       ) X\n GROUP BY X.VALOR_ADIANTAMENTO");
}

}  // namespace

// The statements and events of this window's history datasets and the currency panels.
void TF_Titulo_Pagar_Detalhe::DescrevePagamentos() {
  // AbreBaixa sets this text again before each opening, since sql_baixa may have replaced it.
  // Setting it here gives the query a statement before that first opening.
  Q_Baixa->SQL().SetText(sqlBaixa());
  Q_Baixa->AfterOpen = [this](Dataset&) { Q_BaixaAfterOpen(); };
  // ID_DOCUMENTO holds the title's key only in rows with TIPO 'P'; without that condition,
  // documents of other types that share the number would be listed.
  Q_HistoricoCancelamento->SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ H.DATA_CRIACAO, H.USUARIO, H.DATA, H.VALOR\n"
      "  FROM KORVA_FIN.HISTORICO_CANCELAMENTO_LIQUIDA H\n"
      " WHERE H.TIPO = 'P' AND H.ID_DOCUMENTO = :sequencial_titulo\n"
      " ORDER BY H.DATA_CRIACAO DESC"));
  Q_HistoricoCancelamento->AfterOpen = [this](Dataset&) { formata(Q_HistoricoCancelamento, {"VALOR"}, kMoeda); };
  // The title's cancelled electronic-payment items, newest first.
  Q_HistoricoCancelamentoPagFor->SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ I.ID_ITEM_PAGAMENTO_ELETRONICO, I.DATA_CANCELAMENTO, I.USUARIO_CANCELAMENTO USUARIO, I.VALOR\n"
      "  FROM KORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
      " WHERE I.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar AND I.DATA_CANCELAMENTO IS NOT NULL\n"
      " ORDER BY I.DATA_CANCELAMENTO DESC"));
  Q_HistoricoCancelamentoPagFor->AfterOpen = [this](Dataset&) {
    formata(Q_HistoricoCancelamentoPagFor, {"VALOR"}, kMoeda);
  };
  // VALOR_CAMBIO is the value passed in when ORIGEM is 'T'; any other origin, a null one included,
  // takes the rate from VALOR_INDICE. The parameters are filled by Q_CotacaoBeforeOpen, so callers
  // just close and open the query.
  Q_Cotacao->SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ CASE WHEN :ORIGEM = 'T' THEN :VALOR ELSE KORVA_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE) END VALOR_CAMBIO,\n"
      "       KORVA_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE) COTACAO_HOJE\n"
      "  FROM DUAL"));
  Q_Cotacao->BeforeOpen = [this](Dataset&) { Q_CotacaoBeforeOpen(); };
  Q_Cotacao->AfterOpen = [this](Dataset&) { formata(Q_Cotacao, {"VALOR_CAMBIO", "COTACAO_HOJE"}, QStringLiteral(",0.00")); };
  Q_ConversaoOrigem->SQL().SetText(sqlConversao(true));
  Q_ConversaoDestino->SQL().SetText(sqlConversao(false));
  Q_ConversaoOrigem->AfterOpen = [this](Dataset&) { formata(Q_ConversaoOrigem, {"Valor"}, QStringLiteral(",0.00;-,0.00")); };
  Q_ConversaoDestino->AfterOpen = [this](Dataset&) {
    formata(Q_ConversaoDestino, {"Valor"}, QStringLiteral(",0.00;-,0.00"));
  };
  Q_NotaEntrada->SQL().SetText(sqlNotaEntrada());
  // The key is read at each opening, so a plain Close and Open follows the current title without
  // the caller passing anything.
  Q_NotaEntrada->BeforeOpen = [this](Dataset&) {
    Q_NotaEntrada->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(Chave());
  };
  Q_NotaEntrada->AfterOpen = [this](Dataset&) {
    formata(Q_NotaEntrada, {"VALOR_TOTAL", "VALOR_PAGO", "ADIANTAMENTO"}, QStringLiteral(",0.00"));
    framework::Habilita(SpeedButton7, TemLinhas(Q_NotaEntrada));
  };
  // The single name CHAVE stands in each of the six branches; AbreTotalAdiantamento supplies it
  // once through reabre.
  Q_Total->SQL().SetText(sqlTotal());
  Q_Total->AfterOpen = [this](Dataset&) { Q_TotalAfterOpen(); };
  // The approval history's opening gives the balance its formats again.
  Q_HistoricoAprovacao->AfterOpen = [this](Dataset&) { Q_TotalAfterOpen(); };
  // Runs the other way from the balance: it lists the titles that were paid using this advance,
  // while PA.VALOR_PAGO is the same amount the fifth branch of sqlTotal counts as compensated.
  Q_TipoBaixa->SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ PA.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, T.DATA_BAIXA, F.RAZAO_SOCIAL, PA.VALOR_PAGO\n"
      "  FROM KORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO PA\n"
      "  JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = PA.SEQUENCIAL_TITULO_PAGAR\n"
      "  LEFT JOIN KORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
      " WHERE PA.SEQUENCIAL_TITULO_ADIANTAMENTO = :CHAVE\n"
      " ORDER BY PA.SEQUENCIAL_TITULO_PAGAR"));
  Q_TipoBaixa->AfterOpen = [this](Dataset&) { formata(Q_TipoBaixa, {"VALOR_PAGO"}, QStringLiteral(",0.00")); };
  // Must exist before DescrevePaineisMoeda runs further down, because the two rate texts are bound
  // to it there.
  DS_Cotacao = Fonte(Q_Cotacao);

  DBGrid1->OnDrawColumnCell = [this](QObject* s, int r, korva::ui::GridColumn& c, korva::ui::CellStyle& st) {
    DBGrid1DrawColumnCell(s, r, c, st);
  };
  dbg_Origem->OnDrawColumnCell = [this](QObject* s, int r, korva::ui::GridColumn& c, korva::ui::CellStyle& st) {
    dbg_OrigemDrawColumnCell(s, r, c, st);
  };
  dbg_Destino->OnDrawColumnCell = [this](QObject* s, int r, korva::ui::GridColumn& c, korva::ui::CellStyle& st) {
    dbg_DestinoDrawColumnCell(s, r, c, st);
  };
  b_imprimir->OnClick = [this](QObject* s) { b_imprimirClick(s); };
  // The menu item goes through the button instead of calling the handler, so a disabled button
  // also blocks printing from the menu.
  MenuItem6->OnClick = [this](QObject*) {
    if (b_imprimir->isEnabled()) b_imprimir->Click();
  };
  SpeedButton6->OnClick = [this](QObject* s) { SpeedButton6Click(s); };
  Vencimentos1->OnClick = [this](QObject* s) { Vencimentos1Click(s); };

  // Both calls come after the assignments above: the panels need DS_Cotacao, and the report is
  // built on Q_Baixa.
  DescrevePaineisMoeda();
  CriaRelatorio();
}

// The legend, the national and foreign settled amounts and the rate, side by side under the
// payments; ConfiguraPaineisMoeda places them for the title's currency.
void TF_Titulo_Pagar_Detalhe::DescrevePaineisMoeda() {
  // Taken before Panel3 moves into pMoedaNacional below; afterwards parentWidget() would return
  // that new panel, and the strip would be inserted in the wrong place.
  QWidget* baixo = Panel3->parentWidget();
  auto* faixa = new QWidget(baixo);
  faixa->setObjectName(QStringLiteral("pPaineisMoeda"));
  // The strip has no layout of its own. Its children are placed by the coordinates in
  // ConfiguraPaineisMoeda, which count on the width of 760 and panels 110 high.
  faixa->setFixedSize(760, 112);
  auto painel = [faixa](const char* nome) {
    auto* p = new korva::ui::Panel(faixa, QString::fromLatin1(nome));
    p->setFixedHeight(110);
    return p;
  };
  pLegenda = painel("pLegenda");
  auto* ll = new QVBoxLayout(pLegenda);
  ll->addWidget(rotulo(pLegenda, "Label53", QStringLiteral("Legenda")));
  Label29->setParent(pLegenda);
  Label30->setParent(pLegenda);
  ll->addWidget(Label29);
  ll->addWidget(Label30);
  ll->addStretch();
  pMoedaNacional = painel("pMoedaNacional");
  // Qt hides a widget when its parent changes, which is why show() follows. Panel3 is placed by
  // hand, since pMoedaNacional has no layout.
  Panel3->setParent(pMoedaNacional);
  Panel3->move(0, 0);
  Panel3->show();
  pCotacao = painel("pCotacao");
  auto* lc = new QVBoxLayout(pCotacao);
  lc->addWidget(rotulo(pCotacao, "Label54", QStringLiteral("Cotação")));
  DBText44 = texto_(pCotacao, "DBText44");
  DBText44->SetDataSource(DS_Cotacao);
  DBText44->SetDataField(QStringLiteral("VALOR_CAMBIO"));
  lc->addWidget(DBText44);
  lc->addStretch();
  pMoedaEstrangeira = painel("pMoedaEstrangeira");
  auto* le = new QVBoxLayout(pMoedaEstrangeira);
  le->addWidget(rotulo(pMoedaEstrangeira, "Label55", QStringLiteral("Cotação Hoje")));
  DBText45 = texto_(pMoedaEstrangeira, "DBText45");
  DBText45->SetDataSource(DS_Cotacao);
  DBText45->SetDataField(QStringLiteral("COTACAO_HOJE"));
  le->addWidget(DBText45);
  le->addStretch();
  if (auto* l = qobject_cast<QBoxLayout*>(baixo->layout())) l->insertWidget(0, faixa);
  // Starts in the national arrangement, with both rate panels hidden, so the panels have a valid
  // geometry before a title's currency is known.
  ConfiguraPaineisMoeda(false);

  // The conversion's key, date and value of the current destination title above its grids.
  if (auto* lc = qobject_cast<QBoxLayout*>(tbs_Conversao->layout())) {
    auto* cabecalho = new QWidget(tbs_Conversao);
    auto* lh = linha(cabecalho);
    int i = 0;
    // These are column aliases of sqlConversao, used both as captions and as field names. They
    // contain accents, hence fromUtf8 here where other field lists use fromLatin1.
    for (const char* campo : {"Conversão", "Data", "Valor"}) {
      // The counter rises here and is read again for the text below, so caption and value share a
      // number: LabelConversao1 with DBTextConversao1. The temporary byte array behind constData()
      // lives until the end of the full statement, long enough for the call but not for keeping
      // the pointer in a variable.
      lh->addWidget(rotulo(cabecalho, QStringLiteral("LabelConversao%1").arg(++i).toLatin1().constData(),
                           QString::fromUtf8(campo)));
      auto* t = texto_(cabecalho, QStringLiteral("DBTextConversao%1").arg(i).toLatin1().constData());
      t->SetDataSource(DS_ConversaoDestino);
      t->SetDataField(QString::fromUtf8(campo));
      lh->addWidget(t);
    }
    lh->addStretch();
    // Inserted at position 0 so that the header stands above the grids already in the tab's
    // layout.
    lc->insertWidget(0, cabecalho);
  }

  // The advance's balance in its four amounts.
  if (auto* lt = qobject_cast<QBoxLayout*>(p_Total->layout())) {
    int i = 0;
    for (const auto& [campo, titulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"VALOR_ADIANTAMENTO", "Valor Título"}, {"T_COMPENSADO", "Compensado"}, {"T_RESARCIDO", "Ressarcido"}}) {
      auto* t = texto_(p_Total, QStringLiteral("DBTextTotal%1").arg(++i).toLatin1().constData());
      t->SetDataSource(DS_Total);
      t->SetDataField(QString::fromLatin1(campo));
      // Pairs go to the front of the existing layout: amount 1 takes positions 0 and 1, amount 2
      // takes 2 and 3, amount 3 takes 4 and 5. Widgets already there, whatever they are, move
      // behind them. The caption has to be inserted before its value, or the value's index would
      // not hold.
      lt->insertWidget(2 * (i - 1), rotulo(p_Total, QStringLiteral("LabelTotal%1").arg(i).toLatin1().constData(),
                                           QString::fromUtf8(titulo)));
      lt->insertWidget(2 * (i - 1) + 1, t);
    }
  }
}

QVariant TF_Titulo_Pagar_Detalhe::Chave() const {
  // Returns an invalid QVariant while MainTable is not set, so the opening steps can call it
  // without checking first. It reads the current row each time; nothing is cached.
  return MainTable ? MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsVariant() : QVariant();
}

// ---- opening steps

void TF_Titulo_Pagar_Detalhe::AbreTotalAdiantamento() { reabre(Q_Total, "CHAVE", Chave()); }

void TF_Titulo_Pagar_Detalhe::AbreBaixa() {
  // Closed before the statement and its parameters change; the parameters are set after the text
  // because they belong to it.
  Q_Baixa->Close();
  Q_Baixa->SQL().SetText(sql_baixa.isEmpty() ? sqlBaixa() : sql_baixa);
  Q_Baixa->ParamByName(QStringLiteral("sequencial")).SetValue(Chave());
  // The day comes from the server, so the workstation's clock does not influence the rate or the
  // settled value, and it is cut to midnight so that :HOJE carries no time of day.
  Q_Baixa->ParamByName(QStringLiteral("HOJE")).SetValue(DataHoraServidor().date().startOfDay());
  Q_Baixa->Open();
}

void TF_Titulo_Pagar_Detalhe::AbreHistoricoPagamentos() {
  // Reopened without setting parameters: Q_CotacaoBeforeOpen reads the origin, value and currency
  // afresh each time.
  Q_Cotacao->Close();
  Q_Cotacao->Open();
  reabre(Q_HistoricoCancelamentoPagFor, "sequencial_titulo_pagar", Chave());
}

void TF_Titulo_Pagar_Detalhe::AbreNotasEntrada() {
  Q_NotaEntrada->Close();
  Q_NotaEntrada->Open();
  reabre(Q_TipoBaixa, "CHAVE", Chave());
}

// The conversion the title took part in, from either side.
void TF_Titulo_Pagar_Detalhe::AbreConversao() {
  // A local query, released on return or when an exception leaves the method.
  std::unique_ptr<Query> q = std::make_unique<Query>(QStringLiteral("Data_Base"));
  q->SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ MAX(I.SEQUENCIAL_CONVERSAO) SEQUENCIAL_CONVERSAO FROM KORVA_FIN.ITEM_CONVERSAO_PAGAR I\n"
      " WHERE I.SEQUENCIAL_TITULO_ORIGEM = :chave OR I.SEQUENCIAL_TITULO_DESTINO = :chave"));
  q->ParamByName(QStringLiteral("chave")).SetValue(Chave());
  q->Open();
  // MAX without GROUP BY always returns one row, so there is no check for an empty result; a title
  // in no conversion gives null, which equals nothing in SQL and leaves both grids empty. If the
  // title took part in conversions 12 and 15, only 15 is shown.
  const QVariant conversao = q->FieldByName(QStringLiteral("SEQUENCIAL_CONVERSAO")).AsVariant();
  reabre(Q_ConversaoOrigem, "SEQUENCIAL_CONVERSAO", conversao);
  reabre(Q_ConversaoDestino, "SEQUENCIAL_CONVERSAO", conversao);
}

void TF_Titulo_Pagar_Detalhe::AbreHistoricoCancelamento() {
  reabre(Q_HistoricoCancelamento, "sequencial_titulo", Chave());
}

// ---- dataset events

void TF_Titulo_Pagar_Detalhe::Q_BaixaAfterOpen() {
  // VALOR_ABERTO and VALOR_LIQUIDADO are the outer columns of the statement, the others come from
  // its union. Formats are applied here since the fields are known once the query is open.
  formata(Q_Baixa,
          {"ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO", "VALOR_BRUTO", "DESCONTO_DIARIO", "VALOR_ABERTO", "VALOR_COTACAO",
           "VALOR_LIQUIDADO"},
          kMoeda);
  // "Em Aberto": the payments' open value, or the title's updated value without payments.
  if (TemLinhas(Q_Baixa)) {
    // Source and field are both set in either branch because DBText11 keeps its binding between
    // titles. Setting only one would leave it looking for VALOR_ABERTO in the title's row, or for
    // VALOR_ATUALIZADO in the payments.
    DBText11->SetDataSource(DS_Baixa);
    DBText11->SetDataField(QStringLiteral("VALOR_ABERTO"));
  } else {
    DBText11->SetDataSource(FonteTitulo());
    DBText11->SetDataField(QStringLiteral("VALOR_ATUALIZADO"));
  }
}

void TF_Titulo_Pagar_Detalhe::Q_CotacaoBeforeOpen() {
  // The radio group's position is translated to its stored value. The range check covers a group
  // with nothing chosen, index -1, and a list of values shorter than the items; both would
  // otherwise read outside Values().
  const int origem = RG_Origem->ItemIndex();
  Q_Cotacao->ParamByName(QStringLiteral("ORIGEM"))
      .SetValue(origem >= 0 && origem < RG_Origem->Values().size() ? RG_Origem->Values()[origem] : QString());
  Q_Cotacao->ParamByName(QStringLiteral("VALOR")).SetValue(Campo("VALOR_CAMBIO").AsVariant());
  Q_Cotacao->ParamByName(QStringLiteral("HOJE")).SetValue(Campo("DATA_EMISSAO").AsVariant());
  Q_Cotacao->ParamByName(QStringLiteral("CODIGO_INDICE")).SetValue(Campo("CODIGO_INDICE").AsVariant());
}

void TF_Titulo_Pagar_Detalhe::Q_TotalAfterOpen() {
  formata(Q_Total, {"SALDO", "VALOR_ADIANTAMENTO", "T_RESARCIDO", "T_COMPENSADO"}, kMoeda);
}

// ---- currency routines

QString TF_Titulo_Pagar_Detalhe::CifraMoeda(const QVariant& CodigoIndice) {
  std::unique_ptr<Query> q = std::make_unique<Query>(QStringLiteral("Data_Base"));
  q->SQL().SetText(QStringLiteral("SELECT CIFRA FROM KORVA_FIN.INDICE WHERE CODIGO_INDICE = :CODIGO_MOEDA"));
  q->ParamByName(QStringLiteral("CODIGO_MOEDA")).SetValue(CodigoIndice);
  q->Open();
  // An empty text stands for a currency without a row, so callers get no error and may show the
  // amount without a symbol.
  return q->IsEmpty() ? QString() : q->FieldAt(0).AsString();
}

// Today's rate of the currency; a currency without one counts as 1.
double TF_Titulo_Pagar_Detalhe::CotacaoIndice(const QVariant& CodigoIndice) {
  std::unique_ptr<Query> q = std::make_unique<Query>(QStringLiteral("Data_Base"));
  q->SQL().SetText(QStringLiteral("SELECT KORVA_FIN.VALOR_INDICE(:INDICE, :DATA) FROM DUAL"));
  q->ParamByName(QStringLiteral("INDICE")).SetValue(CodigoIndice);
  q->ParamByName(QStringLiteral("DATA")).SetValue(DataHoraServidor().date().startOfDay());
  q->Open();
  // A select from DUAL returns one row, so a missing rate arrives as null rather than as an empty
  // result; both are covered. The fallback of 1 leaves an amount multiplied by the rate unchanged,
  // where 0 would wipe it out.
  return q->IsEmpty() || q->FieldAt(0).IsNull() ? 1 : q->FieldAt(0).AsFloat();
}

// Can be called again for each title: visibility and geometry are set in both directions, so
// switching from a foreign title to a national one leaves nothing behind.
void TF_Titulo_Pagar_Detalhe::ConfiguraPaineisMoeda(bool Estrangeira) {
  pLegenda->setVisible(true);
  pMoedaNacional->setVisible(true);
  pCotacao->setVisible(Estrangeira);
  pMoedaEstrangeira->setVisible(Estrangeira);
  if (Estrangeira) {
    // Raised one after the other, so pMoedaNacional ends on top of its siblings.
    for (QWidget* w : std::initializer_list<QWidget*>{pCotacao, pMoedaEstrangeira, pMoedaNacional}) w->raise();
    // The foreign arrangement fills the strip exactly: legend 0 to 180, national 185 to 594, rate
    // 602 to 678, today's rate 680 to 760. Widening one panel means moving those to its right.
    pCotacao->setGeometry(602, 0, 76, 110);
    pMoedaEstrangeira->setGeometry(680, 0, 80, 110);
    pMoedaNacional->setGeometry(185, 0, 409, 110);
    pLegenda->setGeometry(0, 0, 180, 110);
  } else {
    pLegenda->setGeometry(0, 0, 180, 110);
    pMoedaNacional->setGeometry(185, 0, 608, 110);
  }
}

// The exchange-closing fields belong to a title in a foreign currency; a national title has
// them emptied, unless it is only being viewed: then the row stays as stored.
void TF_Titulo_Pagar_Detalhe::VerificaFechamentoCambio() {
  // The present state is the starting value and survives if CONFIG_KORVA has no row. isVisibleTo
  // asks about the panel relative to its parent, so the answer is right even while the tab or
  // window itself is not on screen.
  bool mostra = pnlFechamentoCambio->isVisibleTo(pnlFechamentoCambio->parentWidget());
  try {
    std::unique_ptr<Query> q = std::make_unique<Query>(QStringLiteral("Data_Base"));
    q->SQL().SetText(QStringLiteral("SELECT /*PRG #4044*/ MOEDA_NACIONAL FROM KORVA.CONFIG_KORVA"));
    q->Open();
    if (!q->IsEmpty()) {
      korva::db::Field& indice = Campo("CODIGO_INDICE");
      // The nulls are compared before the numbers, so a code missing on just one side counts as a
      // different currency rather than being compared by its numeric reading.
      mostra = indice.IsNull() != q->FieldAt(0).IsNull() || indice.AsFloat() != q->FieldAt(0).AsFloat();
    }
  } catch (const std::exception&) {
    mostra = false;
  }
  pnlFechamentoCambio->setVisible(mostra);
  if (mostra) return;
  // A row already being edited goes on to be emptied even when one of the three conditions would
  // bar the change; a row that is only displayed stops here.
  if ((!AtivaOuDesativa || NO_Update || SomenteLeitura()) && !EmEdicao()) return;
  // Fields already empty are left alone: the row gains no change to be asked about at closing.
  korva::db::Field& data = Campo("DATA_FECHAMENTO_CAMBIO");
  korva::db::Field& valor = Campo("VALOR_FECHAMENTO_CAMBIO");
  if (data.IsNull() && (valor.IsNull() || SinalValor(kCasasTaxa, valor.AsFloat()) == 0)) return;
  // Comes after both early returns, so a row that needs no clearing is not put into edit, and
  // before the two writes below, which need the row in edit.
  EditaLinha();
  data.Clear();
  valor.SetAsFloat(0);
}

// Compensations of the title against receivables: receipts joined with its payments by
// transactions of a compensation settlement type.
int TF_Titulo_Pagar_Detalhe::QtdeTitulosCompensados() {
  std::unique_ptr<Query> q = std::make_unique<Query>(QStringLiteral("Data_Base"));
  // Counts joined rows, not distinct titles: one receipt whose transaction covers two payments of
  // this title counts 2. That is enough for the test against 0 below, but not for a figure shown
  // as a number of titles.
  q->SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ COUNT(*) QTDE\n"
      "  FROM KORVA_FIN.RECEBIMENTO_FATURA RF\n"
      "  JOIN KORVA_FIN.TRANSACAO_RECEBER_PAGAR TRP ON TRP.ID_RECEBIMENTO_FATURA = RF.ID_RECEBIMENTO_FATURA\n"
      "  JOIN KORVA_FIN.TRANSACAO_TITULO_PAGAR TTP ON TTP.ID_TRANSACAO = TRP.ID_TRANSACAO\n"
      "  JOIN KORVA_FIN.PAGAMENTO_TITULO P ON P.ID_PAGAMENTO_TITULO = TTP.ID_PAGAMENTO_TITULO\n"
      "  JOIN KORVA_FIN.TRANSACAO_TIPO_BAIXA TTB ON TTB.ID_TRANSACAO = TRP.ID_TRANSACAO\n"
      "  JOIN KORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = TTB.CODIGO_TIPO_BAIXA\n"
      " WHERE P.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR AND TB.TIPO = 'CD'"));
  q->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(Chave());
  q->Open();
  const int qtde = q->FieldAt(0).AsInteger();
  // Besides returning the count, the method switches this panel, both on and off, so calling it
  // only to read the number also changes the window.
  pnlOrdemVenda->setVisible(qtde > 0);
  return qtde;
}

// ---- grids

void TF_Titulo_Pagar_Detalhe::DBGrid1DrawColumnCell(QObject*, int, korva::ui::GridColumn&, korva::ui::CellStyle& Style) {
  // Selection turns the text white only while the grid has the focus. Without the focus, a
  // selected reversal keeps its red.
  if (Style.Selected && DBGrid1->hasFocus()) {
    Style.FontColor = Qt::white;
    return;
  }
  // Reads the query's current record, so the query has to stand on the row being drawn. Only the
  // reversal itself, ESTORNO 1, is red; the payment it reversed comes with 0 and stays black. A
  // statement without the column leaves all rows black.
  korva::db::Field* estorno = Q_Baixa->FindField(QStringLiteral("ESTORNO"));
  Style.FontColor = estorno && estorno->AsInteger() == 1 ? QColor(Qt::red) : QColor(Qt::black);
}

namespace {

// A conversion row of the edited title is navy and bold; the focused selection white.
void corDaConversao(korva::ui::DbGrid* grade, Query* q, const QVariant& chave, korva::ui::CellStyle& Style) {
  // Bold is cleared explicitly here, so the selected row of the edited title is not drawn bold as
  // well as white.
  if (Style.Selected && grade->hasFocus()) {
    Style.FontColor = Qt::white;
    Style.Bold = false;
    return;
  }
  korva::db::Field* c = q->FindField(QStringLiteral("Chave"));
  // An invalid key converts to 0, so a null "Chave" is ruled out first instead of being compared
  // as a number. Otherwise a row without a key could be marked as the edited title.
  const bool proprio = c && !c->IsNull() && c->AsFloat() == chave.toDouble();
  Style.FontColor = proprio ? QColor(0, 0, 128) : QColor(Qt::black);
  Style.Bold = proprio;
}

}  // namespace

void TF_Titulo_Pagar_Detalhe::dbg_OrigemDrawColumnCell(QObject*, int, korva::ui::GridColumn&,
                                                       korva::ui::CellStyle& Style) {
  corDaConversao(dbg_Origem, Q_ConversaoOrigem, Chave(), Style);
}

void TF_Titulo_Pagar_Detalhe::dbg_DestinoDrawColumnCell(QObject*, int, korva::ui::GridColumn&,
                                                        korva::ui::CellStyle& Style) {
  corDaConversao(dbg_Destino, Q_ConversaoDestino, Chave(), Style);
}

// ---- entry notes

void TF_Titulo_Pagar_Detalhe::SpeedButton6Click(QObject*) {
  if (!Q_NotaEntrada->Active() || Q_NotaEntrada->IsEmpty()) return;
  // A note number below 1 is not taken as a real note, so the due-date window is not opened for
  // it.
  if (Q_NotaEntrada->FieldByName(QStringLiteral("NOTA_ENTRADA")).AsFloat() < 1) return;
  // QPointer becomes null if the window is destroyed while it is open, for example by closing
  // itself; the guard below then frees nothing, which avoids a double delete.
  QPointer<TF_Titulo_Pagar_Vencimentos_Notas_Entrada> janela =
      korva::ui::Form::Create<TF_Titulo_Pagar_Vencimentos_Notas_Entrada>(nullptr);
  F_Titulo_Pagar_Vencimentos_Notas_Entrada = janela;
  // Runs on each way out of the method, including an exception from the key assignment or from
  // ShowModal.
  auto libera = qScopeGuard([&janela] {
    if (janela) janela->Free();
  });
  // Handed over before ShowModal, which returns only when the window is closed; an assignment
  // after it would come too late.
  janela->pb_Sequencial_Nota_Entrada = Q_NotaEntrada->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).AsInteger();
  janela->ShowModal();
}

void TF_Titulo_Pagar_Detalhe::Vencimentos1Click(QObject*) {
  if (SpeedButton6->isEnabled()) SpeedButton6->Click();
}

// ---- the printed payment history

void TF_Titulo_Pagar_Detalhe::CriaRelatorio() {
  using namespace korva::report;
  // relatorio_ owns the report and RB_Relatorio is only a plain pointer into it, valid as long as
  // relatorio_ holds this object. The report is built once and reused, so b_imprimirClick has to
  // undo what an earlier print changed.
  relatorio_ = std::make_shared<Report>();
  RB_Relatorio = relatorio_.get();
  Report& r = *RB_Relatorio;
  r.Name = QStringLiteral("RB_Relatorio");
  r.DocumentName = QStringLiteral("Histórico Pagamento");
  r.PaperSize = QPageSize::A4;
  r.MarginLeft = r.MarginTop = r.MarginRight = r.MarginBottom = 6.35;
  // The detail band follows Q_Baixa, the same query as the grid, so the printout has the rows now
  // on screen, in the same order.
  r.DataSet = Q_Baixa;
  r.BeforePrint = [this](Report&) { RB_RelatorioBeforePrint(); };
  const QString valor = QStringLiteral("#,0.00;-#,0.00");
  // The title's fields are bound to its row when the report is printed.
  korva::db::Dataset* titulo = nullptr;

  Band* cabecalho = r.AddBand(BandKind::PageHeader, QStringLiteral("ppHeaderBand1"), 126);
  framework::Pincel c = framework::pincel(cabecalho, 7);
  c.poe<Image>(QStringLiteral("ppImage1"), 0, 0, 120, 48)->Stretch = true;
  QFont grande = c.negrito;
  grande.setPointSize(12);
  Label* nome = c.rotulo(QStringLiteral("ppLabelTitulo"), QStringLiteral("Histórico Pagamento"), 130, 4, 400);
  nome->Font = grande;
  nome->Height = 22;
  c.rotulo(QStringLiteral("ppLabelEmpresa"), QStringLiteral("Empresa:"), 130, 34, 70);
  c.dado(QStringLiteral("ppDBEmpresa"), titulo, QStringLiteral("RAZAO_SOCIAL_EMPRESA"), 202, 34, 380);
  c.rotulo(QStringLiteral("ppLabelFornecedor"), QStringLiteral("Fornecedor:"), 130, 50, 70);
  c.dado(QStringLiteral("ppDBFornecedor"), titulo, QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"), 202, 50, 380);
  c.rotulo(QStringLiteral("ppLabelVencimento"), QStringLiteral("Vencimento:"), 130, 66, 70);
  c.dado(QStringLiteral("ppDBVencimento"), titulo, QStringLiteral("DATA_VENCIMENTO"), 202, 66, 80,
         QStringLiteral("dd/mm/yyyy"));
  c.rotulo(QStringLiteral("ppLabelNumero"), QStringLiteral("N° Título:"), 300, 66, 60);
  c.dado(QStringLiteral("ppDBNumero"), titulo, QStringLiteral("NUMERO_TITULO"), 362, 66, 100);
  c.rotulo(QStringLiteral("ppLabelValor"), QStringLiteral("Valor:"), 480, 66, 40);
  c.dado(QStringLiteral("ppDBValor"), titulo, QStringLiteral("VALOR"), 522, 66, 80, valor);
  c.poe<Shape>(QStringLiteral("ppLine1"), 0, 102, cabecalho->Width(), 0, Shape::HorizontalLine);
  Band* detalhe = r.AddBand(BandKind::Detail, QStringLiteral("ppDetailBand1"), 14);
  // The captions sit at 106 in the header, between the lines at 102 and 122, and the fields go to
  // the detail band with the same widths, so caption and value stay in one column. The thirteen
  // widths add up to 742; widening one column means taking the space from another.
  framework::colunas(cabecalho, 106, detalhe, Q_Baixa, QStringLiteral("pp"),
                     {{"Conc.", "CONCILIADO", 26, "", false},
                      {"Data", "DATA", 60, "dd/mm/yyyy", false},
                      {"Tipo", "CODIGO_TIPO_BAIXA", 28, "", false},
                      {"Moeda", "CIFRA", 32, "", false},
                      {"Bruto", "VALOR_BRUTO", 64, "#,0.00;-#,0.00", true},
                      {"Acréscimos", "ACRESCIMOS", 62, "#,0.00;-#,0.00", true},
                      {"Descontos", "DESCONTOS", 58, "#,0.00;-#,0.00", true},
                      {"Líquido", "VALOR_LIQUIDO", 64, "#,0.00;-#,0.00", true},
                      {"Banco", "CODIGO_BANCO", 36, "", false},
                      {"Agência", "CODIGO_AGENCIA", 46, "", false},
                      {"Conta", "NUMERO_CONTA", 58, "", false},
                      {"Documento", "DOCUMENTO", 112, "", false},
                      {"Usuário", "USUARIO", 96, "", false}});
  c.poe<Shape>(QStringLiteral("ppLine2"), 0, 122, cabecalho->Width(), 0, Shape::HorizontalLine);

  // Summary rows: "Original", "Atualizado", the settled amounts and the open value.
  Band* resumo = r.AddBand(BandKind::Summary, QStringLiteral("ppSummaryBand1"), mmToUnits(32));
  framework::Pincel s = framework::pincel(resumo, 7);
  s.poe<Shape>(QStringLiteral("ppLine3"), 0, 2, resumo->Width(), 0, Shape::HorizontalLine);
  // Creates a pair named ppLabel plus nome and ppDB plus nome. b_imprimirClick finds the rows
  // again by these two prefixes, so a new or renamed row must keep the pattern.
  auto linhaResumo = [&](const char* nome, const QString& texto, double mm, korva::db::Dataset* ds, const char* campo) {
    const double topo = mmToUnits(mm);
    s.rotulo(QStringLiteral("ppLabel") + QString::fromLatin1(nome), texto, 400, topo, 120);
    s.dado(QStringLiteral("ppDB") + QString::fromLatin1(nome), ds, QString::fromLatin1(campo), 522, topo, 100, valor,
           Alignment::Right);
  };
  linhaResumo("Original", QStringLiteral("Original"), 1.5, titulo, "VALOR");
  linhaResumo("Atualizado", QStringLiteral("Atualizado"), 9.5, titulo, "VALOR_LIQUIDO");
  // The two settled rows and the open value stand 4.23 mm apart: 17.73, 21.96 and 26.19. The same
  // positions are repeated in b_imprimirClick, where rows move up when one is hidden, so the two
  // places must agree.
  linhaResumo("LiquidadoNacional", QStringLiteral("Liquidado"), 17.73, Q_Resumo, "VALOR_LIQUIDADO_N");
  linhaResumo("LiquidadoEstrangeira", QStringLiteral("Liquidado"), 21.96, Q_Resumo, "VALOR_LIQUIDADO1_E");
  linhaResumo("EmAberto", QStringLiteral("Em Aberto"), 26.19, Q_Baixa, "VALOR_ABERTO");

  Band* rodape = r.AddBand(BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 20);
  framework::Pincel f = framework::pincel(rodape, 7);
  f.poe<Shape>(QStringLiteral("ppLine4"), 0, 1, rodape->Width(), 0, Shape::HorizontalLine);
  f.rotulo(QStringLiteral("ppLabelProduto"), QStringLiteral("KORVA - Sistemas Corporativos (RB)"), 0, 4, 220, false);
  auto* emissao = f.poe<SysData>(QStringLiteral("ppSystemVariable1"), 240, 4, 200, 14, SysData::DateTime);
  emissao->Prefix = QStringLiteral("Emissão : ");
  emissao->Font = f.normal;
  f.poe<SysData>(QStringLiteral("ppSystemVariable2"), 620, 4, 120, 14, SysData::PageNumberOfCount)->Font = f.normal;
}

// The company's logo on a shown logo not yet filled; one that cannot be read prints none.
void TF_Titulo_Pagar_Detalhe::RB_RelatorioBeforePrint() {
  // The cast is unchecked: it relies on CriaRelatorio having created ppImage1 as an Image and on
  // the name staying the same.
  auto* logo = static_cast<korva::report::Image*>(RB_Relatorio->FindElement(QStringLiteral("ppImage1")));
  if (logo->Visible) framework::carregaLogotipo(logo);
}

void TF_Titulo_Pagar_Detalhe::b_imprimirClick(QObject*) {
  if (!TemLinhas(Q_Baixa)) {
    korva::ui::MessageDlg(QStringLiteral("Não há Dados para Imprimir! "), korva::ui::MsgType::Information,
                          korva::ui::mbOK);
    // Leaves by exception after the message, before any report element is touched or a preview is
    // created.
    throw korva::Abort();
  }
  using korva::report::DataText;
  using korva::report::Label;
  auto elemento = [this](const char* nome) { return RB_Relatorio->FindElement(QString::fromLatin1(nome)); };
  // Moves and shows a caption together with its value. The element found is used without a null
  // check, so nome must be one of the rows CriaRelatorio created.
  auto poeLinha = [&](const char* nome, bool visivel, double mm) {
    for (const QString& prefixo : {QStringLiteral("ppLabel"), QStringLiteral("ppDB")}) {
      korva::report::Element* e = RB_Relatorio->FindElement(prefixo + QString::fromLatin1(nome));
      e->Visible = visivel;
      e->Top = korva::report::mmToUnits(mm);
    }
  };
  // The summary follows the screen's settled rows.
  poeLinha("LiquidadoNacional", true, 17.73);
  // The full layout is restored first because the report keeps the positions and visibility of the
  // last print. Without this, a title settled in both currencies would still miss the row hidden
  // for the previous one.
  poeLinha("LiquidadoEstrangeira", true, 21.96);
  poeLinha("EmAberto", true, 26.19);
  // With both rows shown they share this plain caption. When only one remains, the branches below
  // replace it with the text of the label on screen.
  static_cast<Label*>(elemento("ppLabelLiquidadoNacional"))->Caption = QStringLiteral("Liquidado");
  static_cast<Label*>(elemento("ppLabelLiquidadoEstrangeira"))->Caption = QStringLiteral("Liquidado");
  // The test is made relative to Panel3, so it still answers correctly when the panel or its tab
  // is not displayed. A row counts as absent only if both its label and its value are hidden. The
  // open value then moves up from 26.19 to 21.96. If neither row is shown on screen, this first
  // branch wins and the national row is printed.
  if (!LbEstrangeira1->isVisibleTo(Panel3) && !DBText27->isVisibleTo(Panel3)) {
    poeLinha("LiquidadoEstrangeira", false, 21.96);
    poeLinha("EmAberto", true, 21.96);
    static_cast<Label*>(elemento("ppLabelLiquidadoNacional"))->Caption = LbNacional->text();
  } else if (!LbNacional->isVisibleTo(Panel3) && !DBText10->isVisibleTo(Panel3)) {
    poeLinha("LiquidadoNacional", false, 17.73);
    poeLinha("LiquidadoEstrangeira", true, 17.73);
    poeLinha("EmAberto", true, 21.96);
    // Here the foreign row takes the national one's place at 17.73, so the summary has no gap in
    // the middle.
    static_cast<Label*>(elemento("ppLabelLiquidadoEstrangeira"))->Caption = LbEstrangeira1->text();
  }
  // These seven elements were created with a null dataset in CriaRelatorio. Any new field of the
  // title in the report has to be added to this list, or it stays unbound.
  for (const char* nome : {"ppDBEmpresa", "ppDBFornecedor", "ppDBVencimento", "ppDBNumero", "ppDBValor", "ppDBOriginal",
                           "ppDBAtualizado"})
    static_cast<DataText*>(elemento(nome))->DataSet = MainTable;
  QPointer<TF_Preview> preview = new TF_Preview(this);
  F_Preview = preview;
  // Frees the preview also when Execute throws; the QPointer covers the case where the preview, a
  // child of this window, was already destroyed.
  auto libera = qScopeGuard([&preview] {
    if (preview) preview->Free();
  });
  preview->Execute(*RB_Relatorio);
}
