-- Schema KORVA_FIN: payables and the finance settings.

-- version 3
-- Short due dates released for a user, per title (read by PKG_TITULO_PAGAR).
CREATE TABLE KORVA_FIN.LIBERACAO_VENCIMENTO (
  CODIGO_EMPRESA NUMBER NOT NULL,
  CODIGO_FORNECEDOR NUMBER NOT NULL,
  NUMERO_TITULO VARCHAR2(30) NOT NULL,
  USUARIO_LIBERADO VARCHAR2(30) NOT NULL,
  DATA_VENCIMENTO DATE NOT NULL
);

-- version 4
CREATE TABLE KORVA_FIN.CIDADE (
  ID_CIDADE NUMBER NOT NULL,
  NOME VARCHAR2(60) NOT NULL,
  UF VARCHAR2(2),
  CONSTRAINT PK_CIDADE PRIMARY KEY (ID_CIDADE)
);

-- Postal codes and the city of each.
CREATE TABLE KORVA_FIN.CEP (
  ID_CEP NUMBER NOT NULL,
  CEP VARCHAR2(10),
  ID_CIDADE NUMBER,
  CONSTRAINT PK_CEP PRIMARY KEY (ID_CEP)
);

-- Currencies and indexes.
CREATE TABLE KORVA_FIN.INDICE (
  CODIGO_INDICE NUMBER NOT NULL,
  DESCRICAO VARCHAR2(60) NOT NULL,
  CONSTRAINT PK_INDICE PRIMARY KEY (CODIGO_INDICE)
);

-- version 5
-- The purchase-order detail window: each area of the window adds its objects below its own mark.

-- (frame: the window's show, close and situations)



-- (header fields, general page and monitoring)



-- (items, negotiated prices, payment terms and discount tables)



-- (advances, receptions, payee bank accounts and ICMS guides)



-- (lots, lot prices, live weight, contract prices and settlements)



-- (end of version 5)
