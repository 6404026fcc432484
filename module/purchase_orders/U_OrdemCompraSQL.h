/*
 * Builds the Oracle query text for cattle purchase orders and returns it as QString; nothing here
 * connects, binds or runs, so the caller must supply a value for each named parameter. The order
 * list is nested: the innermost query reads and filters the tables, the next one derives columns
 * from its aliases, and the outer one exposes them all to further criteria. The two smaller
 * queries each take one order and return its negotiated prices or its payment terms. The functions
 * share no state and can be called in any order. Column aliases are the contract with the callers,
 * so renaming one, accents and case included, breaks whoever reads it.
 */
#pragma once
// The list statement of the purchase-order window: one row per order of a company, with the
// filters its locate action and search dialog set (a 0 switches a filter off), the planner
// item text and the position of each order within its slaughter day. The order a situation
// action is working on (:ID_ORDEM_EM_USO, 0 for none) stays listed whatever the search's
// criteria, so its reloads find it again and its writes land on its own row. The rancher of
// a settlement invoice is the invoice supplier's entity. The outermost SELECT
// only wraps the rest, so the criteria the filter dialog writes at its markers may name
// every column, the computed ones included, by its alias. Kept apart so the benchmarks run
// the very same text. Also the statements the detail window and the order report share.
#include <QString>
#include <QStringList>

// An installment beyond the day's cash, both taken to the cent: installments are stored
// unrounded, so 12345.6751 is within a cash of 12345.68 (the grid's STATUS_CX and the closing).
#define SQL_PARCELA_EXCEDE_CAIXA(parcela, caixa) "ROUND(NVL(" parcela ", 0), 2) > ROUND(NVL(" caixa ", 0), 2)"

namespace OrdemCompraSQL {

// The CPF or CNPJ of the rancher reduced to its digits: every character that is no digit
// stands in the second list without a partner in the third, so it goes.
inline const char* const kDigitos = "TRANSLATE(P.CPF_CNPJ, '0123456789' || P.CPF_CNPJ, '0123456789')";

// The company, the record type 'C' and the production line are tested outside the OR, so they bind
// the order in use as well; the other filters sit in its second branch and are skipped for that
// order. The date switches share one inclusive DATA_INICIO to DATA_FIM range and are joined by
// AND: with ABATE and EMISSAO both on, both dates must fall in it. The six SITUACAO slots have no
// off value: a slot bound to null matches nothing, and six nulls leave only the order in use.
inline QString ListaOrdens() {
  // The fragment names the alias P, so it can stand only in the innermost SELECT, where P is the
  // owner's ENTIDADE row. A stored '123.456.789-09' becomes '12345678909', whose length of 11
  // picks the CPF format. With no stored number the length is null, the test is not true and the
  // CNPJ branch is taken. All of this counts only when the property has no CNPJ_PROPRIEDADE, which
  // NVL prefers.
  const QString d = QString::fromLatin1(kDigitos);
  // Padding restores leading zeros before the number is cut at fixed positions: ten digits
  // '1234567890' become '01234567890' and print as 012.345.678-90. Without it the groups would
  // shift by one digit. The length test uses the unpadded digits, because LPAD to 11 would also
  // cut a 14-digit CNPJ down to 11 and make it pass for a CPF.
  const QString cpf = QStringLiteral("LPAD(%1, 11, '0')").arg(d);
  // An SQL expression, not the characters themselves: it is put in unquoted between || operators,
  // and the database produces the line break. Placed inside a quoted literal it would show up as
  // text.
  const QString crlf = QStringLiteral("CHR(13) || CHR(10)");
  // Returns a complete SQL string literal, its single quotes included, ready to follow THEN or
  // ELSE. An apostrophe in either argument would therefore end the literal early and break the
  // statement. The label goes through fromUtf8 because labels such as "Em Análise" have accents,
  // while the colour names are plain ASCII. Both places are filled by a single arg call, so a
  // percent sign in a label would not be taken for a placeholder.
  auto selo = [](const char* cor, const char* texto) {
    return QStringLiteral("'<P align=\"center\" bgcolor=\"clSilver\"><B><FONT color=\"%1\">%2</FONT></B></P>'")
        .arg(QLatin1String(cor), QString::fromUtf8(texto));
  };
  // INDICE and PARAMETROS are inner joins: an order whose currency index or company parameters
  // have no row is left out, even when it is the order in use. The other tables are outer joins,
  // so an order without an advisor, property, carrier or contract stays with nulls in those
  // columns. One row per order holds only while each joined table matches at most once, which is
  // why items and weighings, which can be many, are read through subqueries and EXISTS.
  QStringList s;
  // The nesting is needed because Oracle does not let a SELECT list use its own aliases:
  // "Distância Total" and the planner text can name X's columns only one level up. Both levels may
  // be called X, as each alias is seen only in its own query. campo_resource counts from 0 within
  // a day, so orders 501, 507 and 510 get 0, 1 and 2; orders without a slaughter date form one
  // group. It is numbered after the inner filters but before the criteria at the WHERE marker, so
  // those can leave gaps in the positions.
  s << QStringLiteral("SELECT /*PRG# 3356*/ * FROM (")
    << QStringLiteral("SELECT X.*,")
    << QStringLiteral("       X.\"Distância Terra\" + X.\"Distância Asfalto\" \"Distância Total\",")
    << QStringLiteral("       CASE X.STATUS_MONITORAMENTO")
    << QStringLiteral("         WHEN 'Liberado' THEN ") + selo("clGreen", "Liberado")
    << QStringLiteral("         WHEN 'Bloqueado' THEN ") + selo("clRed", "Bloqueado")
    << QStringLiteral("         WHEN 'Em Análise' THEN ") + selo("clBlue", "Em Análise")
    << QStringLiteral("         ELSE ") + selo("clYellow", "Não Solicitado")
    << QStringLiteral("       END || %1 ||").arg(crlf)
    << QStringLiteral("       '<P align=\"left\" >O.C: Nº ' || TO_CHAR(X.\"Número Ordem Compra\") || '</P>' || %1 ||").arg(crlf)
    << QStringLiteral("       '<P align=\"left\" >' || SUBSTR('Pec: ' || X.\"Pecuarista\", 1, 25) || '</P>' || %1 ||").arg(crlf)
    << QStringLiteral("       '<P align=\"left\" >' || SUBSTR('Ass: ' || X.\"Assessor Pecuário\", 1, 25) || '</P>' || %1 ||")
           .arg(crlf)
    << QStringLiteral("       '<P align=\"left\" >Cabeças: ' || TO_CHAR(X.CABECA) || '</P>' ||")
    << QStringLiteral("       CASE WHEN NVL(X.NEGOCIACAO_MERCADO_FUTURO, 0) = 1 THEN")
    << QStringLiteral("         %1 || '<BR><P align=\"center\" bgcolor=\"' ||").arg(crlf)
    << QStringLiteral("         DECODE(NVL(X.SITUACAO_NEGOCIACAO_M_FUTURO, 'P'), 'A', '#9EBD79', 'R', '#BD7176', '#FFF493') ||")
    << QStringLiteral("         '\"><B><FONT color=\"clBlack\">Mercado Futuro</FONT></B></P>'")
    << QStringLiteral("       END NUMERO_DESCRICAO_OC,")
    << QStringLiteral("       (ROW_NUMBER() OVER (PARTITION BY X.\"Data Abate\" ORDER BY X.\"Número Ordem Compra\")) - 1 campo_resource,")
    << QStringLiteral("       0 media_indicadores, 0 peso_aplicado_indicadores, 0 media_hedge, 0 peso_aplicado_hedge,")
    << QStringLiteral("       0 valor_fat_base, 0 valor_fat_prazo, 0 valor_fat_funrural, 0 valor_fat_acerto")
    << QStringLiteral("FROM (")
    << QStringLiteral("SELECT C.ID_ORDEM_COMPRA_GADO \"Número Ordem Compra\", C.ID_ORDEM_COMPRA_GADO, C.DATA_COMPRA \"Data\",")
    << QStringLiteral("       A.CODIGO_ENTIDADE \"Código Assessor\", A.NOME \"Assessor Pecuário\",")
    << QStringLiteral("       P.CODIGO_ENTIDADE \"Código Pecuarista\", P.NOME \"Pecuarista\",")
    << QStringLiteral("       DECODE(PC.PREVIDENCIA_CONTRIBUICAO, 'I', 'Contribuinte Individual', 'S', 'Segurado Especial',")
    << QStringLiteral("              'Não Informado') previdencia,")
    << QStringLiteral("       C.CODIGO_FUNCIONARIO \"Código Funcionário\", F.NOME \"Comprador Ordem Compra\",")
    << QStringLiteral("       NVL(PR.CNPJ_PROPRIEDADE, CASE WHEN LENGTH(%1) <= 11").arg(d)
    << QStringLiteral("         THEN SUBSTR(%1, 1, 3) || '.' || SUBSTR(%1, 4, 3) || '.' || SUBSTR(%1, 7, 3) || '-' || SUBSTR(%1, 10, 2)")
           .arg(cpf)
    << QStringLiteral("         ELSE KORVA.FORMATA_CNPJ(%1) END) CPF_CNPJ,").arg(d)
    << QStringLiteral("       PC.RG_INSCRICAO, C.USUARIO \"Comprador\",")
    << QStringLiteral("       KORVA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL(C.ID_PROPRIEDADE_RURAL, "
                      "C.CODIGO_EMPRESA, 'T') \"Distância Terra\",")
    << QStringLiteral("       KORVA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL(C.ID_PROPRIEDADE_RURAL, "
                      "C.CODIGO_EMPRESA, 'A') \"Distância Asfalto\",")
    << QStringLiteral("       NVL((SELECT ROUND(SUM(I.PESO_MEDIO * I.VALOR_ARROBA * I.QUANTIDADE), 2)")
    << QStringLiteral("              FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO I")
    << QStringLiteral("             WHERE I.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO), 0) \"Valor Total\",")
    << QStringLiteral("       C.SITUACAO \"Situação\",")
    << QStringLiteral("       SUBSTR(KORVA_PEC.PKG_ORDEM_COMPRA_GADO.DESCRICAO_SITUACAO(C.SITUACAO), 1, 10) \"Descrição Situação\",")
    << QStringLiteral("       C.CODIGO_EMPRESA \"Empresa\", C.ID_PROPRIEDADE_RURAL, PR.DESCRICAO \"Propriedade Rural\",")
    << QStringLiteral("       C.ID_ENTIDADE_ACESSOR, C.ID_ENTIDADE_PROPRIETARIO, C.QUANTIDADE_CAMINHAO \"Quantidade Caminhão\",")
    << QStringLiteral("       C.DATA_EMBARQUE \"Data Embarque\", C.DATA_ABATE \"Data Abate\",")
    << QStringLiteral("       C.PESAR_BALANCA \"Pesar Balança\", C.PESO_MORTO \"Peso Morto\", C.FUNRURAL_LIVRE \"Funrural\",")
    << QStringLiteral("       C.OBSERVACAO \"Observação\", C.OBSERVACAO_RECEBIMENTO \"Observação Recebimento\",")
    << QStringLiteral("       CI.NOME \"Cidade\", CI.UF,")
    << QStringLiteral("       C.ALIQUOTA_ICMS, C.REDUCAO_ICMS, C.VALOR_ICMS, C.VALOR_FUNRURAL, C.ALIQUOTA_FUNRURAL,")
    << QStringLiteral("       C.USUARIO_FECHAMENTO, C.DATA_FECHAMENTO, C.DATA_APROVACAO, C.USUARIO_APROVACAO,")
    << QStringLiteral("       C.DATA_EMISSAO, C.PORCENTAGEM_COMISSAO, C.VALOR_COMISSAO, C.KM_FRETE, C.VALOR_TOTAL_FRETE,")
    << QStringLiteral("       C.TOTAL_PAUTA, C.CABECA,")
    // The number of live weighings as the outer join to their count per order gives it: Null
    // for an order without any. Counted per listed order, so the cost follows the list, not the
    // whole weighing table.
    << QStringLiteral("       NULLIF((SELECT COUNT(1) FROM KORVA_PEC.PESAGEM_GADO PG")
    << QStringLiteral("                WHERE PG.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO), 0) \"Viagens\",")
    << QStringLiteral("       C.KM_FRETE * NULLIF((SELECT COUNT(1) FROM KORVA_PEC.PESAGEM_GADO PG")
    << QStringLiteral("                WHERE PG.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO), 0) \"Total Km\",")
    << QStringLiteral("       TO_CHAR(SYSDATE, 'DD') || ' de ' || TO_CHAR(SYSDATE, 'MONTH', 'NLS_DATE_LANGUAGE=PORTUGUESE') ||")
    << QStringLiteral("       ' de ' || TO_CHAR(SYSDATE, 'YYYY') \"Emissão\",")
    << QStringLiteral("       C.SITUACAO, C.COMPRA_TRANSFERENCIA,")
    << QStringLiteral("       C.CODIGO_INDICE \"Código Moeda\", ID.DESCRICAO \"Descrição Moeda\", C.TIPO_FRETE \"Tipo Frete\",")
    << QStringLiteral("       C.CODIGO_TRANSPORTADORA \"Código Transportadora\", TR.RAZAO_SOCIAL \"Razão Social Transportadora\",")
    << QStringLiteral("       C.ID_LINHA_PRODUCAO, C.TIPO_ABATE, C.PARTICIPA_PROGRAMA_BONUS,")
    << QStringLiteral("       PR.NUMERO_CAR, PR.LONGITUDE longitude, PR.LATITUDE latitude,")
    << QStringLiteral("       C.JUSTIFICATIVA_CANCELAMENTO justificativa_cancelamento, C.DATA_VALIDADE data_validade,")
    << QStringLiteral("       PAR.UTILIZA_VALIDADE_OC utiliza_validade_oc,")
    << QStringLiteral("       C.ID_ORDEM_RECEBIMENTO id_ordem_recebimento, R.PROCEDENCIA procedencia_ordem_recebimento,")
    << QStringLiteral("       C.ID_MODIFICA_OC id_modifica_oc,")
    << QStringLiteral("       NVL(C.DESCONSIDERA_DESPESA_ACESSORIA, 0) desconsidera_despesa_acessoria,")
    << QStringLiteral("       PR.CNPJ_PROPRIEDADE, P.TIPO_ENTIDADE, P.ID_ENTIDADE ID_PECUARISTA, PAR.HABILITADO_UE,")
    << QStringLiteral("       NVL(C.RASTREADO, 0) RASTREADO,")
    << QStringLiteral("       C.ID_DESTINO_ABATE, DL.SIGLA, DL.DESCRICAO DESCRICAO_DESTINO_ABATE, DL.EXIGE_CONFERENCIA_ASSINATURA,")
    << QStringLiteral("       KORVA_PEC.PKG_ESCALA_ORDEM_COMPRA.SITUACAO_PREVISAO_EMPRESA(C.ID_LINHA_PRODUCAO, C.DATA_ABATE) "
                      "SITUACAO_ESCALA_OC,")
    << QStringLiteral("       C.NUMERO_MONITORAMENTO_TAC, C.ID_ORDEM_COMPRA_INTEGRACAO,")
    << QStringLiteral("       C.PESO_ORIGEM, C.RENDIMENTO_NEGOCIADO, C.RENDIMENTO_REAL, C.QUEBRA_PESO_VIAGEM_CB, C.QUEBRA_SOBRA_CB,")
    << QStringLiteral("       C.PREJUIZO_LUCRO_LOTE, C.OBSERVACAO_TRANSPORTE, C.AUMENTO_DIMINUICAO_CUSTO, C.PESO_LIQUIDO_BALANCAO,")
    << QStringLiteral("       C.ID_ENTIDADE_RESPONSAVEL_ABATE, RESP_ABATE.NOME RESPONSAVEL_ABATE,")
    << QStringLiteral("       RESP_ABATE.CODIGO_ENTIDADE CODIGO_RESPONSAVEL_ABATE, C.PRIORIDADE_SOLICITACAO,")
    << QStringLiteral("       KORVA_PEC.PKG_ORDEM_COMPRA_MONITORAMENTO.STATUS_MONITORAMENTO(C.ID_ORDEM_COMPRA_GADO) "
                      "STATUS_MONITORAMENTO,")
    << QStringLiteral("       C.ID_PRECO_ORIGINACAO, C.JUSTIFICATIVA_ACIMA_TABELA,")
    << QStringLiteral("       PRR.DESCRICAO DESC_PROPRIEDADE_RECEBIMENTO, C.NUMERO_MONIT_TAC_RECEB, C.ID_PROPRIEDADE_RURAL_RECEB,")
    << QStringLiteral("       C.ID_ENTIDADE_PROPRIETARIO_RECEB, EPR.CODIGO_ENTIDADE CODIGO_ENTIDADE_RECEB, EPR.NOME NOME_ENTIDADE_RECEB,")
    << QStringLiteral("       C.NEGOCIACAO_MERCADO_FUTURO, C.SITUACAO_NEGOCIACAO_M_FUTURO,")
    << QStringLiteral("       C.RESPOSTA_NEGOCIACAO_M_FUTURO, C.JUSTIFICA_RECUSA_NEGOCIACAO,")
    << QStringLiteral("       CASE C.SITUACAO_NEGOCIACAO_M_FUTURO")
    << QStringLiteral("         WHEN 'A' THEN 'Aceita - ' || TO_CHAR(C.RESPOSTA_NEGOCIACAO_M_FUTURO, 'DD/MM/YYYY HH24:MI')")
    << QStringLiteral("         WHEN 'R' THEN 'Recusada - ' || TO_CHAR(C.RESPOSTA_NEGOCIACAO_M_FUTURO, 'DD/MM/YYYY HH24:MI')")
    << QStringLiteral("         ELSE 'Pendente' END DESCR_SIT_NEGOCIACAO_M_FUTURO,")
    << QStringLiteral("       C.IMPRIMIR_ETIQUETA_COURO imprimir_etiqueta_couro, C.DIAS_PRAZO_NEGOCIADO dias_prazo_negociado,")
    << QStringLiteral("       C.ID_CONTRATO_MP id_contrato_mp,")
    << QStringLiteral("       C.LIBERADO_PARA_ACERTO liberado_para_acerto, C.USUARIO_LIBERACAO_ACERTO, C.DATA_LIBERACAO_ACERTO,")
    << QStringLiteral("       C.PESO_APLICADO_CONTRATO, C.VALOR_BASE_MACHO, C.PERCENTUAL_ACRESCIMO_FUNRURAL, C.AJUSTE_MACHO_PRAZO,")
    << QStringLiteral("       C.TIPO_AJUSTE_MACHO_PRAZO, C.VERSAO_REGISTRO, C.VERSAO_REGISTRO_ANTERIOR,")
    << QStringLiteral("       MP.DIAS_MEDIA_INDICADORES dias_media_indicadores, MP.DATA_VIGENCIA_INICIAL data_vigencia_inicial,")
    << QStringLiteral("       MP.DATA_VIGENCIA_FINAL data_vigencia_final")
    << QStringLiteral("  FROM KORVA_PEC.ORDEM_COMPRA_GADO C")
    << QStringLiteral("  JOIN KORVA_FIN.INDICE ID ON ID.CODIGO_INDICE = C.CODIGO_INDICE")
    << QStringLiteral("  JOIN KORVA_PEC.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = C.CODIGO_EMPRESA")
    << QStringLiteral("  LEFT JOIN KORVA_VEN.ENTIDADE A ON A.ID_ENTIDADE = C.ID_ENTIDADE_ACESSOR")
    << QStringLiteral("  LEFT JOIN KORVA_VEN.ENTIDADE P ON P.ID_ENTIDADE = C.ID_ENTIDADE_PROPRIETARIO")
    << QStringLiteral("  LEFT JOIN KORVA_PEC.PECUARISTA PC ON PC.ID_ENTIDADE = C.ID_ENTIDADE_PROPRIETARIO")
    << QStringLiteral("  LEFT JOIN KORVA_VEN.ENTIDADE RESP_ABATE ON RESP_ABATE.ID_ENTIDADE = C.ID_ENTIDADE_RESPONSAVEL_ABATE")
    << QStringLiteral("  LEFT JOIN KORVA_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = C.ID_PROPRIEDADE_RURAL")
    << QStringLiteral("  LEFT JOIN KORVA_FIN.CEP CE ON CE.ID_CEP = PR.ID_CEP")
    << QStringLiteral("  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.ID_CIDADE = CE.ID_CIDADE")
    << QStringLiteral("  LEFT JOIN KORVA_PEC.PROPRIEDADE_RURAL PRR ON PRR.ID_PROPRIEDADE_RURAL = C.ID_PROPRIEDADE_RURAL_RECEB")
    << QStringLiteral("  LEFT JOIN KORVA_VEN.ENTIDADE EPR ON EPR.ID_ENTIDADE = C.ID_ENTIDADE_PROPRIETARIO_RECEB")
    << QStringLiteral("  LEFT JOIN KORVA_PEC.DESTINO_ABATE DL ON DL.ID_DESTINO_ABATE = C.ID_DESTINO_ABATE")
    << QStringLiteral("  LEFT JOIN KORVA_VEN.TRANSPORTADORA TR ON TR.CODIGO_TRANSPORTADORA = C.CODIGO_TRANSPORTADORA")
    << QStringLiteral("  LEFT JOIN KORVA_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO")
    << QStringLiteral("  LEFT JOIN KORVA_PEC.ORDEM_COMPRA_GADO R ON R.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_RECEBIMENTO")
    << QStringLiteral("  LEFT JOIN KORVA_PEC.CONTRATO_MP MP ON MP.ID_CONTRATO_MP = C.ID_CONTRATO_MP")
    << QStringLiteral(" WHERE C.CODIGO_EMPRESA = :EMPRESA")
    << QStringLiteral("   AND C.TIPO_REGISTRO = 'C'")
    << QStringLiteral("   AND (:ID_LINHA_PRODUCAO = 0 OR C.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO)")
    << QStringLiteral("   AND (C.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_EM_USO OR (")
    << QStringLiteral("       C.SITUACAO IN (:SITUACAO1, :SITUACAO2, :SITUACAO3, :SITUACAO4, :SITUACAO5, :SITUACAO6)")
    << QStringLiteral("   AND (:ORDEM_COMPRA = 0 OR C.DATA_COMPRA BETWEEN :DATA_INICIO AND :DATA_FIM)")
    << QStringLiteral("   AND (:ABATE = 0 OR C.DATA_ABATE BETWEEN :DATA_INICIO AND :DATA_FIM)")
    << QStringLiteral("   AND (:FECHAMENTO = 0 OR C.DATA_FECHAMENTO BETWEEN :DATA_INICIO AND :DATA_FIM)")
    << QStringLiteral("   AND (:EMISSAO = 0 OR C.DATA_EMISSAO BETWEEN :DATA_INICIO AND :DATA_FIM)")
    << QStringLiteral("   AND (:ASSESSOR = 0 OR NVL(C.ID_ENTIDADE_ACESSOR, 0) = :ASSESSOR)")
    << QStringLiteral("   AND (:ID_ORDEM_COMPRA_GADO = 0 OR C.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO)")
    << QStringLiteral("   AND (:ID_ESPECIE_GADO = 0 OR EXISTS (SELECT 1 FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO IE")
    << QStringLiteral("         WHERE IE.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO AND IE.ID_ESPECIE_GADO = :ID_ESPECIE_GADO))")
    << QStringLiteral("   AND ((:PROPRIETARIO_NOTA = 1 AND EXISTS (SELECT 1 FROM KORVA_PEC.ACERTO AC")
    << QStringLiteral("           JOIN KORVA_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = AC.ID_ACERTO")
    << QStringLiteral("           JOIN KORVA_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_ENTRADA = AN.ID_NOTA_ENTRADA")
    << QStringLiteral("          WHERE AC.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO AND AN.TIPO_NOTA <> 'C'")
    << QStringLiteral("            AND (:PROPRIETARIO = 0 OR EXISTS (SELECT 1 FROM KORVA_MAT.FORNECEDOR FO")
    << QStringLiteral("                  WHERE FO.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR AND FO.ID_ENTIDADE = :PROPRIETARIO))))")
    << QStringLiteral("     OR (:PROPRIETARIO_NOTA = 0 AND (:PROPRIETARIO = 0 OR NVL(C.ID_ENTIDADE_PROPRIETARIO, 0) = :PROPRIETARIO)))))")
    << QStringLiteral(") X")
    << QStringLiteral(") X")
    << QStringLiteral("/* Clausula WHERE */")
    << QStringLiteral("/* Clausula ORDER BY */");
  // Joining with line breaks keeps the last word of one piece apart from the first of the next, so
  // pieces need no trailing space. Until something is written at the ORDER BY marker the row order
  // is undefined. With PROPRIETARIO_NOTA at 1 an order needs a settlement invoice of a type other
  // than 'C', even when PROPRIETARIO is 0 and any supplier will do; at 0 the order's own owner is
  // compared. A null there satisfies neither branch, leaving only the order in use.
  return s.join(QLatin1Char('\n'));
}

// The order's negotiated prices per species (param id_ordem_compra_gado), the detail window's
// editable list; comRotulo adds the caption the order report prints above them.
inline QString NegociacaoEspecie(bool comRotulo = false) {
  // The text ends right after the last column, with no comma or line break, so that either the
  // caption column or the FROM clause can follow. Each later piece brings its own separator, and a
  // column added here must keep that ending.
  QString s = QStringLiteral(
      "SELECT ioc.id_preco_originacao_item_oc, ioc.valor_tabela, ioc.valor_negociado, ip.unidade_compra,\n"
      "       ioc.valor_margem_negociacao, e.id_especie_gado, e.descricao");
  // The caption depends on the order's term: 30 days give 'Preços Negociados com Prazo Mínimo de
  // 30 dias', while 0 or null gives the plain 'Preços Negociados'. It is repeated on each price
  // row, so an order without prices returns no caption either.
  if (comRotulo)
    s += QStringLiteral(
        ",\n       CASE WHEN NVL(oc.dias_prazo_negociado, 0) > 0\n"
        "            THEN 'Preços Negociados com Prazo Mínimo de ' || oc.dias_prazo_negociado || ' dias'\n"
        "            ELSE 'Preços Negociados' END label_precos_negociados");
  // Both joins are inner, so a negotiated price appears only if its price item and that item's
  // species exist. The species comes from the price item, not from the order's own items, so a
  // species can be listed here that the order does not buy.
  s += QStringLiteral(
      "\n  FROM KORVA_PEC.preco_originacao_item_oc ioc\n"
      "  JOIN KORVA_PEC.preco_originacao_item ip ON ip.id_preco_originacao_item = ioc.id_preco_originacao_item\n"
      "  JOIN KORVA_PEC.especie_gado e ON e.id_especie_gado = ip.id_especie_gado\n");
  // The alias oc is used only by the caption, so this join goes in under the same flag as the
  // column: one without the other would give an invalid statement or a needless read. It has to be
  // added before the WHERE piece below.
  if (comRotulo)
    s += QStringLiteral("  JOIN KORVA_PEC.ordem_compra_gado oc ON oc.id_ordem_compra_gado = ioc.id_ordem_compra_gado\n");
  // Sorting by species id keeps the rows in the same sequence from one reload to the next, as long
  // as no species appears twice; prices of the same species have no fixed order between them.
  s += QStringLiteral(
      " WHERE ioc.id_ordem_compra_gado = :id_ordem_compra_gado\n"
      " ORDER BY e.id_especie_gado");
  // The only parameter is the order id, with or without the caption, so callers bind both forms
  // alike.
  return s;
}

// The order's payment terms (params CODIGO_EMPRESA, whose day cash each installment shows, and
// ID_ORDEM_COMPRA_GADO).
inline QString FormaPagamento() {
  // CAIXA_DISPONIVEL comes from a scalar subquery on company and exact date: no row gives 0, while
  // two rows for the same day would make the whole query fail. The DECODE has no default, so a
  // FORMA_PAGAMENTO other than 'VI' or 'PR' gets a null description. The outer joins keep a term
  // whose payment form or title type is not found. The macro's arguments must be string literals,
  // since it works by joining adjacent literals at compile time. There is no ORDER BY, so callers
  // can't count on the sequence of the installments.
  return QStringLiteral(
      "SELECT /*PRG# 3362*/ P.CODIGO_FORMA_PAGAMENTO \"Código\", F.DESCRICAO \"Descrição\", P.DATA \"Data\",\n"
      "       P.PORCENTAGEM \"Percentual\", P.ID_FORMA_PAGAMEN_ORDEM_COMPRA, P.ID_ORDEM_COMPRA_GADO,\n"
      "       P.SEQUENCIAL_ESPECIE_TITULO, E.CODIGO_ESPECIE ESPECIE_TITULO, P.FORMA_PAGAMENTO, F.DIAS,\n"
      "       DECODE(P.FORMA_PAGAMENTO, 'VI', 'A Vista', 'PR', 'A Prazo') DESCRICAO_FORMA_PAGAMENTO,\n"
      "       NVL(P.VALOR_PARCELA, 0) VALOR_PARCELA,\n"
      "       NVL((SELECT A.CAIXA_DISPONIVEL\n"
      "              FROM KORVA_PEC.ALCADA_COMPRA_DIARIA A\n"
      "             WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
      "               AND A.DATA = P.DATA), 0) CAIXA_DISPONIVEL,\n"
      "       CASE WHEN " SQL_PARCELA_EXCEDE_CAIXA("P.VALOR_PARCELA", "P.CAIXA_DISPONIVEL") " THEN 'Excedido' ELSE 'OK' END STATUS_CX\n"
      "  FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA P\n"
      "  LEFT JOIN KORVA_MAT.FORMA_PAGAMENTO F ON F.CODIGO_FORMA_PAGAMENTO = P.CODIGO_FORMA_PAGAMENTO\n"
      "  LEFT JOIN KORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = P.SEQUENCIAL_ESPECIE_TITULO\n"
      " WHERE P.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO");
}

}  // namespace OrdemCompraSQL
