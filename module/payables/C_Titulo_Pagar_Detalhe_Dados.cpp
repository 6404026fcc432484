// The editor's datasets. Those of this window are described here with their statements; those
// of the title's payments, cost split, modality rows, occurrences, attachments, entry notes
// and conversions come with their own rules and stay closed until then (their pages empty).
#include "module/payables/C_Titulo_Pagar_Detalhe.h"

using korva::db::Query;

// Creates the editor's datasets and then the data sources through which the page routines show
// them. The pages take the DS_ pointers when they build their grids and texts, so this must run
// before them. Datasets made by name alone get an empty statement here, while the others carry SQL
// whose named parameters are still to be given a value. Several statements feed one another or a
// page: Q_ConfigKorva yields the two currencies that Q_Resumo takes as parameters, and the columns
// selected must keep the names the pages bind.
void TCF_Titulo_Pagar_Detalhe::DescreveDados() {
  // The empty default for the statement lets a dataset exist by name alone, so the data sources
  // further down have a query to be made from.
  auto consulta = [this](const char* nome, const QString& sql = {}) { return Consulta(nome, sql); };
  auto fonte = [this](Query* q) { return Fonte(q); };

  Q_Baixa = consulta("Q_Baixa");
  Q_ConversaoOrigem = consulta("Q_ConversaoOrigem");
  Q_ConversaoDestino = consulta("Q_ConversaoDestino");
  Q_NotaEntrada = consulta("Q_NotaEntrada");
  Q_TipoBaixa = consulta("Q_TipoBaixa");
  // A SUM without GROUP BY returns one row even when the title has no payment, but its value is
  // then null; NVL turns that into 0. The key parameter is called :Chave here, unlike in the other
  // statements.
  Q_Total = consulta("Q_Total", QStringLiteral(
      "SELECT /*PRG #4044*/ NVL(SUM(P.VALOR), 0) VALOR_PAGO FROM KORVA_FIN.PAGAMENTO_TITULO P\n"
      " WHERE P.SEQUENCIAL_TITULO_PAGAR = :Chave"));
  Q_HistoricoCancelamentoPagFor = consulta("Q_HistoricoCancelamentoPagFor");
  Q_HistoricoCancelamento = consulta("Q_HistoricoCancelamento");
  Q_Cotacao = consulta("Q_Cotacao");
  Q_Custo_Titulo_Pagar = consulta("Q_Custo_Titulo_Pagar", QStringLiteral(
      "SELECT /*PRG #4044*/ C.* FROM KORVA_FIN.CUSTO_TITULO_PAGAR C\n"
      " WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
      " ORDER BY C.CODIGO_OBJETO_CUSTO"));
  Q_Total_Custo = consulta("Q_Total_Custo");
  Q_Titulo_Modalidade = consulta("Q_Titulo_Modalidade");
  Q_Total_Modalidade = consulta("Q_Total_Modalidade");
  Q_HistoricoOcorrencia = consulta("Q_HistoricoOcorrencia");
  Q_TituloPagarAnexos = consulta("Q_TituloPagarAnexos");

  // The database package computes the amount for today. TRUNC drops the time from SYSDATE, so the
  // day is the server's and not the workstation's.
  Q_ValorAtualizado = consulta("Q_ValorAtualizado", QStringLiteral(
      "select /* PRG #4044 */ KORVA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE) )  valor_atualizado\n"
      "  from KORVA_FIN.titulo_pagar T\n"
      " where T.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar"));
  // DECODE has no default: 'J' gives the CNPJ mask, 'F' the CPF mask, and other values or null
  // give a null mask.
  Q_Aux = consulta("Q_Aux", QStringLiteral(
      "SELECT DECODE(:TIPO_ENTIDADE, 'J', C.MASCARA_CNPJ, 'F', C.MASCARA_CPF) MASCARA\n"
      "  FROM KORVA.CONFIG_KORVA C"));
  // Searches by destination, so a row is found when the title came out of a conversion, not when
  // it was only the origin of one.
  Q_Conversao = consulta("Q_Conversao", QStringLiteral(
      "SELECT /*PRG #4044*/ I.SEQUENCIAL_CONVERSAO, I.SEQUENCIAL_TITULO_ORIGEM, I.SEQUENCIAL_TITULO_DESTINO\n"
      "  FROM KORVA_FIN.ITEM_CONVERSAO_PAGAR I\n"
      " WHERE I.SEQUENCIAL_TITULO_DESTINO = :sequencial_titulo_pagar"));
  // The payments are numbered first (by their bank movement) and the first two in a foreign
  // currency give the two payment currencies.
  auto moedaDoPagamento = [](int numero) {
    // QString::arg replaces both %1 marks, so 2 gives "NUMERO = 2" and the alias
    // MOEDA_INTERNACIONAL2. The numbering sits in an inner select because a window function can't
    // be used in WHERE. With fewer foreign payments than the number asked for, the column is null.
    return QStringLiteral(
               "       (SELECT P.MOEDA_PAGAMENTO FROM (SELECT PT.MOEDA_PAGAMENTO,\n"
               "                 ROW_NUMBER() OVER (ORDER BY PT.SEQUENCIAL_MOVIMENTO_BANCARIO) NUMERO\n"
               "            FROM KORVA_FIN.PAGAMENTO_TITULO PT\n"
               "           WHERE PT.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar\n"
               "             AND PT.MOEDA_PAGAMENTO <> (SELECT K.MOEDA_NACIONAL FROM KORVA.CONFIG_KORVA K)) P\n"
               "         WHERE P.NUMERO = %1) MOEDA_INTERNACIONAL%1")
        .arg(numero);
  };
  // Each fragment already has its number filled in before being joined. The title parameter
  // therefore occurs twice in the finished statement, under the same name.
  Q_ConfigKorva = consulta("Q_ConfigKorva", QStringLiteral("SELECT /*PRG #4044*/ C.CONTA_MOEDA_INTERNACIONAL,\n") +
                                                moedaDoPagamento(1) + QStringLiteral(",\n") + moedaDoPagamento(2) +
                                                QStringLiteral("\n  FROM KORVA.CONFIG_KORVA C"));
  // Settled amounts by currency: the title's payments by their own currency, its invoice
  // payments by the title's currency.
  Q_Resumo = consulta("Q_Resumo", QStringLiteral(
      "SELECT /*PRG #4044*/ SUM(R.VALOR_NACIONAL) VALOR_LIQUIDADO_N,\n"
      "       CASE WHEN R.CONTA_MOEDA_INTERNACIONAL = 0 AND SUM(R.VALOR_ESTRANGEIRA1) <> 0\n"
      "            THEN SUM(R.VALOR_ESTRANGEIRA1) ELSE SUM(R.VALOR_INTERNACIONAL1) END VALOR_LIQUIDADO1_E,\n"
      "       CASE WHEN R.CONTA_MOEDA_INTERNACIONAL = 0 AND SUM(R.VALOR_ESTRANGEIRA2) <> 0\n"
      "            THEN SUM(R.VALOR_ESTRANGEIRA2) ELSE SUM(R.VALOR_INTERNACIONAL2) END VALOR_LIQUIDADO2_E\n"
      "  FROM (SELECT C.CONTA_MOEDA_INTERNACIONAL,\n"
      "               SUM(CASE WHEN P.MOEDA_PAGAMENTO = C.MOEDA_NACIONAL THEN P.VALOR_LIQUIDO END) VALOR_NACIONAL,\n"
      "               NVL(SUM(CASE WHEN P.MOEDA_PAGAMENTO = C.MOEDA_ESTRANGEIRA1 THEN P.VALOR_LIQUIDO END), 0) VALOR_ESTRANGEIRA1,\n"
      "               NVL(SUM(CASE WHEN P.MOEDA_PAGAMENTO = C.MOEDA_ESTRANGEIRA2 THEN P.VALOR_LIQUIDO END), 0) VALOR_ESTRANGEIRA2,\n"
      "               NVL(SUM(CASE WHEN P.MOEDA_PAGAMENTO = :moeda_internacional1 THEN P.VALOR_LIQUIDO END), 0) VALOR_INTERNACIONAL1,\n"
      "               NVL(SUM(CASE WHEN P.MOEDA_PAGAMENTO = :moeda_internacional2 THEN P.VALOR_LIQUIDO END), 0) VALOR_INTERNACIONAL2\n"
      "          FROM KORVA_FIN.PAGAMENTO_TITULO P\n"
      "         CROSS JOIN KORVA.CONFIG_KORVA C\n"
      "         WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial\n"
      "         GROUP BY C.CONTA_MOEDA_INTERNACIONAL\n"
      "        UNION ALL\n"
      "        SELECT C.CONTA_MOEDA_INTERNACIONAL,\n"
      "               SUM(CASE WHEN T.CODIGO_INDICE = C.MOEDA_ESTRANGEIRA1 THEN NULL ELSE F.VALOR_LIQUIDO END),\n"
      "               NVL(SUM(CASE WHEN T.CODIGO_INDICE = C.MOEDA_ESTRANGEIRA1 THEN F.VALOR_LIQUIDO END), 0),\n"
      "               NVL(SUM(CASE WHEN T.CODIGO_INDICE = C.MOEDA_ESTRANGEIRA2 THEN F.VALOR_LIQUIDO END), 0),\n"
      "               NVL(SUM(CASE WHEN T.CODIGO_INDICE = :moeda_internacional1 THEN F.VALOR_LIQUIDO END), 0),\n"
      "               NVL(SUM(CASE WHEN T.CODIGO_INDICE = :moeda_internacional2 THEN F.VALOR_LIQUIDO END), 0)\n"
      "          FROM KORVA_FIN.PAGAMENTO_FATURA F\n"
      "          JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR\n"
      "         CROSS JOIN KORVA.CONFIG_KORVA C\n"
      "         WHERE F.SEQUENCIAL_TITULO_PAGAR = :sequencial\n"
      "         GROUP BY C.CONTA_MOEDA_INTERNACIONAL) R\n"
      " GROUP BY R.CONTA_MOEDA_INTERNACIONAL"));
  // TOTAL_PAGO is a separate subselect repeated on each row: advances of 300 and 200 give two
  // rows, both with 500. The LEFT JOIN keeps an advance whose supplier isn't found.
  Q_TitulosAdiantamento = consulta("Q_TitulosAdiantamento", QStringLiteral(
      "SELECT /*PRG #4044*/ T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, T.VALOR, T.DATA_BAIXA,\n"
      "       T.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, A.VALOR_PAGO,\n"
      "       (SELECT SUM(A2.VALOR_PAGO) FROM KORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO A2\n"
      "         WHERE A2.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar) TOTAL_PAGO\n"
      "  FROM KORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO A\n"
      "  JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_ADIANTAMENTO\n"
      "  LEFT JOIN KORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
      " WHERE A.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar\n"
      " ORDER BY T.SEQUENCIAL_TITULO_PAGAR"));
  // A null or zero company takes the highest count of all companies: 1, 3 and null give 3. The
  // inner NVL counts a null setting as 1, and the outer one gives 1 when no row matches.
  Q_Parametros = consulta("Q_Parametros", QStringLiteral(
      "SELECT /*PRG #4044*/ NVL(MAX(NVL(P.QTDE_APROVACAO_FINANCEIRA, 1)), 1) QTDE_APROVACAO_FINANCEIRA\n"
      "  FROM KORVA_FIN.PARAMETROS P\n"
      " WHERE NVL(:codigo_empresa, 0) = 0 OR P.CODIGO_EMPRESA = :codigo_empresa"));
  // Positions 5 and 4 sort by ORDEM and then by date, so the creation row (1) stays ahead of the
  // approval rows (2) whatever their dates. UNION ALL takes its column names from the first
  // select, so the aliases belong there. A null or unlisted type reads as 'Pendente'.
  Q_HistoricoAprovacao = consulta("Q_HistoricoAprovacao", QStringLiteral(
      "SELECT /*PRG #4044*/ 'C' TIPO, 'Criação' DESCRICAO, T.USUARIO_CRIACAO USUARIO, T.DATA_CRIACAO DATA,\n"
      "       1 ORDEM, NULL ID_TITULO_PAGAR_APROVACAO\n"
      "  FROM KORVA_FIN.TITULO_PAGAR T\n"
      " WHERE T.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar\n"
      "UNION ALL\n"
      "SELECT A.TIPO,\n"
      "       CASE A.TIPO WHEN 'V' THEN 'Visto' WHEN 'A' THEN 'Aprovação' WHEN 'R' THEN 'Redirecionada'\n"
      "                   WHEN 'N' THEN 'Não Aprovado' ELSE 'Pendente' END,\n"
      "       A.USUARIO, A.DATA, 2, A.ID_TITULO_PAGAR_APROVACAO\n"
      "  FROM KORVA_FIN.TITULO_PAGAR_APROVACAO A\n"
      " WHERE A.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar\n"
      " ORDER BY 5, 4"));

  // Each source wraps a query assigned above, so the order of the two blocks matters. Queries that
  // no page displays, such as Q_Aux, Q_Parametros and Q_ConfigKorva, get no source here.
  DS_Baixa = fonte(Q_Baixa);
  DS_ConversaoOrigem = fonte(Q_ConversaoOrigem);
  DS_ConversaoDestino = fonte(Q_ConversaoDestino);
  DS_NotaEntrada = fonte(Q_NotaEntrada);
  DS_TipoBaixa = fonte(Q_TipoBaixa);
  DS_Total = fonte(Q_Total);
  DS_HistoricoCancelamentoPagFor = fonte(Q_HistoricoCancelamentoPagFor);
  DS_HistoricoCancelamento = fonte(Q_HistoricoCancelamento);
  DS_Custo_Titulo_Pagar = fonte(Q_Custo_Titulo_Pagar);
  DS_Total_Custo = fonte(Q_Total_Custo);
  DS_Titulo_Modalidade = fonte(Q_Titulo_Modalidade);
  DS_HistoricoOcorrencia = fonte(Q_HistoricoOcorrencia);
  DS_TituloPagarAnexos = fonte(Q_TituloPagarAnexos);
  DS_Resumo = fonte(Q_Resumo);
  DS_TitulosAdiantamento = fonte(Q_TitulosAdiantamento);
  DS_HistoricoAprovacao = fonte(Q_HistoricoAprovacao);
}
