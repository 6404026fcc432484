-- Reasons a buyer gives for changing a lot's unit price.
INSERT INTO KORVA_PEC.MOTIVO_RECLASSIFICACAO (ID_MOTIVO_RECLASSIFICACAO, DESCRICAO) VALUES (1, 'Erro de digitação');
INSERT INTO KORVA_PEC.MOTIVO_RECLASSIFICACAO (ID_MOTIVO_RECLASSIFICACAO, DESCRICAO) VALUES (2, 'Reclassificação da carcaça');
INSERT INTO KORVA_PEC.MOTIVO_RECLASSIFICACAO (ID_MOTIVO_RECLASSIFICACAO, DESCRICAO) VALUES (3, 'Acordo comercial com o pecuarista');

-- Company 1's holidays: no working day for payments and the cash availability.
INSERT INTO KORVA.FERIADO (CODIGO_EMPRESA, DATA, DESCRICAO) VALUES (1, TO_DATE('25/12/2026', 'DD/MM/YYYY'), 'Natal');
INSERT INTO KORVA.FERIADO (CODIGO_EMPRESA, DATA, DESCRICAO) VALUES (1, TO_DATE('01/01/2027', 'DD/MM/YYYY'), 'Confraternização Universal');

-- The budget behind each day's cash: foreseen, bought and invoiced still to pay, and paid.
-- Days already gone have their payments done.
UPDATE KORVA_PEC.ALCADA_COMPRA_DIARIA
   SET CAIXA_PREVISTO = CAIXA_DISPONIVEL + 150000,
       VALOR_COMPRADO = 100000,
       VALOR_FATURADO = 50000,
       REALIZADO = CASE WHEN DATA < TRUNC(SYSDATE) THEN 150000 ELSE 0 END
 WHERE CODIGO_EMPRESA = 1;
