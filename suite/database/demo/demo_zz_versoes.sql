-- Run after every other demo script. The demo's titles and orders start without a version: the
-- demo scripts' own updates stamped them with the loading session's transaction, which no window
-- read, and a demo made twice holds the same rows.
UPDATE KORVA_FIN.TITULO_PAGAR SET VERSAO_REGISTRO = NULL, VERSAO_REGISTRO_ANTERIOR = NULL
 WHERE VERSAO_REGISTRO IS NOT NULL;
UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET VERSAO_REGISTRO = NULL, VERSAO_REGISTRO_ANTERIOR = NULL
 WHERE VERSAO_REGISTRO IS NOT NULL;
