-- Closing the slaughter forecast and reprogramming, on company 1's buffalo line (2), whose days
-- hold one generated order each: 1401 (closed) and 1402 (approved) join a received order on a
-- fully closed day (today + 5); the pending 1403 joins another received one on today + 4, whose
-- forecast therefore cannot be closed. Order 1404 has a
-- registered slaughter and 1405 a future-market negotiation the rancher accepted: neither can
-- be reprogrammed. Order 1406 is a plain pending order to move to another day.
INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, DATA_COMPRA,
  CODIGO_FUNCIONARIO, USUARIO, VALOR_TOTAL, SITUACAO, ID_PROPRIEDADE_RURAL, ID_ENTIDADE_ACESSOR,
  ID_ENTIDADE_PROPRIETARIO, QUANTIDADE_CAMINHAO, DATA_EMBARQUE, DATA_ABATE, PESAR_BALANCA, PESO_MORTO, FUNRURAL_LIVRE,
  ALIQUOTA_ICMS, REDUCAO_ICMS, VALOR_ICMS, VALOR_FUNRURAL, ALIQUOTA_FUNRURAL, DATA_EMISSAO, KM_FRETE,
  VALOR_TOTAL_FRETE, TOTAL_PAUTA, CABECA, COMPRA_TRANSFERENCIA, CODIGO_INDICE, TIPO_FRETE, CODIGO_TRANSPORTADORA,
  TIPO_ABATE, PARTICIPA_PROGRAMA_BONUS, DESCONSIDERA_DESPESA_ACESSORIA, RASTREADO, ID_DESTINO_ABATE,
  PRIORIDADE_SOLICITACAO, NEGOCIACAO_MERCADO_FUTURO, SITUACAO_NEGOCIACAO_M_FUTURO, IMPRIMIR_ETIQUETA_COURO,
  USUARIO_FECHAMENTO, DATA_FECHAMENTO, OBSERVACAO)
SELECT 1400 + N.N, 1, 2, TRUNC(SYSDATE) - 3, 1, :usuario, 36000, N.S, N.N, 20, 9 + N.N, 1,
  TRUNC(SYSDATE) + N.D - 1, TRUNC(SYSDATE) + N.D, 1, 1, 0, 0, 0, 0, 0, 0, TRUNC(SYSDATE) - 3, 40, 0, 0, 10, 0, 1,
  'C', 1, 'P', 0, 0, 0, 1, 0, N.F, DECODE(N.F, 1, 'A', NULL), 0,
  DECODE(N.S, 'PE', NULL, :usuario), DECODE(N.S, 'PE', NULL, TRUNC(SYSDATE) - 2), N.O
FROM (SELECT 1 N, 'FE' S, 5 D, 0 F, 'Dia fechado: previsão pode ser fechada' O FROM DUAL
      UNION ALL SELECT 2, 'AP', 5, 0, 'Dia fechado: previsão pode ser fechada' FROM DUAL
      UNION ALL SELECT 3, 'PE', 4, 0, 'Pendente: o dia não pode ser fechado' FROM DUAL
      UNION ALL SELECT 4, 'AP', 6, 0, 'Abate iniciado: não pode ser reprogramada' FROM DUAL
      UNION ALL SELECT 5, 'FE', 7, 1, 'Mercado futuro aceito: não pode ser reprogramada' FROM DUAL
      UNION ALL SELECT 6, 'PE', 9, 0, 'Reprogramar para outra data' FROM DUAL) N;

-- Twelve buffaloes of 17 arrobas at 180 each per order.
INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, ID_ESPECIE_GADO,
  ID_RACA, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, FORMA_PAGAMENTO, SITUACAO)
SELECT 140000 + ID_ORDEM_COMPRA_GADO - 1400, ID_ORDEM_COMPRA_GADO, 2, 4, 12, 17, 180, 'VI', 'O'
FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO BETWEEN 1401 AND 1406;

-- The slaughter of order 1404 has begun: its lot holds one slaughter record.
INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM) VALUES (1404, 1404, 'A');
INSERT INTO KORVA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, SEQUENCIA_ABATE) VALUES (1404, 1404, 1);
