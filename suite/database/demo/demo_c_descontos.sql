-- The orders' discount tables (company 1 keeps one per order; its table and the copies come with
-- the items). Every fourth order lacks the rows of the regular quality, so "Incluir" on its
-- "Tabela de Descontos" has rows to add; a few orders carry a percentage changed on the order.
DELETE FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO
 WHERE MOD(ID_ORDEM_COMPRA_GADO, 4) = 0
   AND ID_TABELA_DESCONTO IN (SELECT ID_TABELA_DESCONTO FROM KORVA_PEC.TABELA_DESCONTO WHERE ID_QUALIDADE_CARCACA = 2);
UPDATE KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO
   SET PERCENTUAL_DESCONTO = PERCENTUAL_DESCONTO + 0.5,
       DATA_ALTERACAO = DATA_CRIACAO + 1,
       USUARIO_ALTERACAO = :usuario
 WHERE MOD(ID_ORDEM_COMPRA_GADO, 5) = 1
   AND ID_TABELA_DESCONTO IN (11, 31);
