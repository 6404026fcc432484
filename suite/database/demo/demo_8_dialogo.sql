-- Item dialog: a species no longer bought, which the dialog refuses and its search leaves out.

INSERT INTO KORVA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO, ATIVO) VALUES (3, 'Ovino', 0);
