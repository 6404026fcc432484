-- Demo data of the farms' monitoring: the monitoring service of company 1 (at a closed port of
-- this machine, so a request shows the connection failure), the farms' and ranchers' service
-- ids, requests in every state, the signature cards as PDF files.

-- The service and its four resources; company 1's parameters name it.
INSERT INTO KORVA_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA, DOMINIO)
VALUES (1800, 'SMGEO', 'https://127.0.0.1:9/smgeo', 'compras@frigorifico.example', 'troque-esta-senha', 'frigorifico');
INSERT INTO KORVA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, STORED_PROCEDURE)
VALUES (1801, 1800, 'autenticacao', '/login');
INSERT INTO KORVA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, STORED_PROCEDURE)
VALUES (1802, 1800, 'solicitacao', '/solicitacao');
INSERT INTO KORVA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, STORED_PROCEDURE)
VALUES (1803, 1800, 'solicitacao_consulta', '/solicitacao');
INSERT INTO KORVA_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, STORED_PROCEDURE)
VALUES (1804, 1800, 'monitoramento', '/monitoramento');
UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET NICEPLANET_ID_API = 1800 WHERE CODIGO_EMPRESA = 1;

-- Farms 1 to 5 and 7 are known to the service; Fazenda Pantanal (6) and Fazenda Bela Vista (8)
-- have a CAR the service does not know yet; the settlement orders' farms (1600 on) have no CAR.
-- Every rancher but the last is known.
UPDATE KORVA_PEC.PROPRIEDADE_RURAL SET CODIGO_FAZENDA_INTEGRACAO = 18000 + ID_PROPRIEDADE_RURAL
WHERE ID_PROPRIEDADE_RURAL IN (1, 2, 3, 4, 5, 7);
UPDATE KORVA_PEC.PECUARISTA SET ID_INTEGRACAO = 18100 + ID_ENTIDADE WHERE ID_ENTIDADE BETWEEN 10 AND 16;

-- STATUS holds the service's own word for the request; the badge reads the situations.
UPDATE KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO
SET STATUS = DECODE(SITUACAO_SOLICITACAO, 2, 'Concluído', 3, 'Concluído', 'Em processamento');
-- The farms' requests made before any order took them have no order.
UPDATE KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO SET ID_ORDEM_COMPRA_GADO = NULL WHERE ID_ORDEM_COMPRA_GADO = 0;

-- A newer request for some orders of company 1 that had none: answered with an alert (the badge
-- says "Não Solicitado"), or ended for insufficient data.
INSERT INTO KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO (ID_ORDEM_COMPRA_MONITORAMENTO, ID_ORDEM_COMPRA_GADO,
  ID_PROPRIEDADE_RURAL, ID_SOLICITACAO, DATA_SOLICITACAO, USUARIO_SOLICITACAO, SITUACAO_SOLICITACAO, DATA_CONCLUSAO,
  ID_MONITORAMENTO, SITUACAO_MONITORAMENTO, MENSAGEM, BIOMA, PARECER, TIPO_MONITORAMENTO, DATA_MONITORAMENTO, STATUS)
SELECT 18000 + O.ID_ORDEM_COMPRA_GADO, O.ID_ORDEM_COMPRA_GADO, O.ID_PROPRIEDADE_RURAL,
  'SOL-' || TO_CHAR(78000 + O.ID_ORDEM_COMPRA_GADO), O.DATA_COMPRA, :usuario, 2, O.DATA_COMPRA + 1,
  878000 + O.ID_ORDEM_COMPRA_GADO, 2, 'Desmatamento recente em área de reserva legal.', 'Cerrado',
  'Compra permitida com ressalvas; acompanhar a regularização.', 'Completo', O.DATA_COMPRA + 1, 'Concluído'
FROM KORVA_PEC.ORDEM_COMPRA_GADO O
WHERE O.CODIGO_EMPRESA = 1 AND MOD(O.ID_ORDEM_COMPRA_GADO, 20) = 4;
INSERT INTO KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO (ID_ORDEM_COMPRA_MONITORAMENTO, ID_ORDEM_COMPRA_GADO,
  ID_PROPRIEDADE_RURAL, ID_SOLICITACAO, DATA_SOLICITACAO, USUARIO_SOLICITACAO, SITUACAO_SOLICITACAO, DATA_CONCLUSAO,
  SITUACAO_MONITORAMENTO, MENSAGEM, PARECER, STATUS)
SELECT 18000 + O.ID_ORDEM_COMPRA_GADO, O.ID_ORDEM_COMPRA_GADO, O.ID_PROPRIEDADE_RURAL,
  'SOL-' || TO_CHAR(78000 + O.ID_ORDEM_COMPRA_GADO), O.DATA_COMPRA, :usuario, 3, O.DATA_COMPRA + 2, 0,
  'Dados insuficientes para a análise.', 'O CAR informado não corresponde ao polígono da propriedade.', 'Concluído'
FROM KORVA_PEC.ORDEM_COMPRA_GADO O
WHERE O.CODIGO_EMPRESA = 1 AND MOD(O.ID_ORDEM_COMPRA_GADO, 20) = 14;

-- Signature cards as PDF files: rancher 510 (entity 10) has a current one and an expired one,
-- 511 only an expired one, 512 a current one; the other ranchers have none.
UPDATE KORVA_PEC.PECUARISTA_ASSINATURA
SET CARTAO_ASSINATURA_NOME = 'cartao_assinatura_' || TO_CHAR(ID_PECUARISTA) || '_' || TO_CHAR(ID_PECUARISTA_ASSINATURA) || '.pdf',
    CARTAO_ASSINATURA_ARQUIVO = :cartao_assinatura;

-- Order 172 of rancher 10 goes to a destination that requires the card check (the
-- notice is green); the card of 511 on the other such orders has expired (red).
UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET ID_DESTINO_ABATE = 2 WHERE ID_ORDEM_COMPRA_GADO = 172;
