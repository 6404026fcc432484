-- Taxpayer registry: company 1 asks its eDoc manager whether a legal-entity rancher is an active
-- taxpayer before an order of origination is saved. The demo has no manager: the address is a
-- port nothing listens on, so such a save is refused for want of an answer.

INSERT INTO KORVA_NFE.PARAMETROS (CODIGO_EMPRESA, MENSAGEIRO, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, EDOC_USUARIO,
  EDOC_SENHA, CAMINHO_CERTIFICADO, SENHA_CERTIFICADO)
VALUES (1, 'M', '127.0.0.1', 9, 'FRIGODEMO', 'edoc.demo', 'demo-edoc-2026', NULL, NULL);

-- The consultation itself is switched on for purchase orders of origination.
UPDATE KORVA_VEN.PARAMETROS SET CONSULTAR_SEFAZ_OC_ORIGINACAO = 1 WHERE CODIGO_EMPRESA = 1;

-- Customers that are also legal-entity ranchers: the registration the registry's answer with
-- several registrations is matched against.
INSERT INTO KORVA_FIN.CLIENTE (CODIGO_CLIENTE, NOME, CGC, INSCRICAO_ESTADUAL)
VALUES (1, 'Fazendas Reunidas Rio Verde S/A', '04.252.011/0001-10', '13.345.678-9');
INSERT INTO KORVA_FIN.CLIENTE (CODIGO_CLIENTE, NOME, CGC, INSCRICAO_ESTADUAL)
VALUES (2, 'Agropecuária Três Irmãos Ltda', '33.000.167/0001-01', '10.123.456-7');

-- Cities by their IBGE codes, as the registry names them.
UPDATE KORVA_FIN.CIDADE SET DESCRICAO = NOME,
  CODIGO_MUNICIPIO_IBGE = DECODE(ID_CIDADE, 1, 5102504, 2, 5107602, 3, 5001102, NULL);
INSERT INTO KORVA_FIN.CIDADE (ID_CIDADE, NOME, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE)
VALUES (4, 'Cuiabá', 'Cuiabá', 'MT', 5103403);
INSERT INTO KORVA_FIN.CIDADE (ID_CIDADE, NOME, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE)
VALUES (5, 'Campo Grande', 'Campo Grande', 'MS', 5002704);
