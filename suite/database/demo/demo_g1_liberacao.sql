-- Billing release, settlement release and lot cancellation (company 1). The received orders'
-- closed lots are ready for billing (order 120's, for one); the calculated orders' lots are
-- released (order 127's can be undone), order 115's is in a closed settlement. Order 102 is
-- bought under contract 901: its billing release is refused until its settlement is released
-- on the contract page. Order 126's lot is cancelled for billing and empty, so it can be
-- returned and cancelled again. Quotas and cash releases of the slaughter days come with the
-- items; here the price rows above their calculated price get a release of their own.

UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET LIBERADO_PARA_ACERTO = 0, USUARIO_LIBERACAO_ACERTO = NULL,
  DATA_LIBERACAO_ACERTO = NULL
WHERE ID_ORDEM_COMPRA_GADO = 102;

INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO_LIBERADO (ID_LOTE_ABATE_PRECO_LIBERADO, ID_LOTE_ABATE_PRECO, PRECO_LIBERADO,
  VALOR_ARROBA_LIBERADO)
SELECT 1100 + (P.ID_LOTE_ABATE - 1000) / 10, P.ID_LOTE_ABATE_PRECO, P.VALOR_UNITARIO, P.VALOR_UNITARIO
FROM KORVA_PEC.LOTE_ABATE_PRECO P
JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = P.ID_LOTE_ABATE
JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO
WHERE O.CODIGO_EMPRESA = 1 AND O.SITUACAO = 'RE' AND P.ID_LOTE_ABATE IN (1120, 1150, 1180)
  AND P.ID_LOTE_ABATE_PRECO = 2 * P.ID_LOTE_ABATE + 1;
