-- Order situations: the demo buyer may open a closed or approved order for modification
-- (re-authenticating first); the read-only user may not.
UPDATE KORVA_RH.FUNCIONARIO SET ALTERAR_VALOR_NEGOCIADO = 1 WHERE CODIGO_FUNCIONARIO = 1;
UPDATE KORVA_RH.FUNCIONARIO SET ALTERAR_VALOR_NEGOCIADO = 0 WHERE CODIGO_FUNCIONARIO = 2;
