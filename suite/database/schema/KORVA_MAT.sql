-- Schema KORVA_MAT: materials and the outside services the suite integrates with.

-- version 3
-- Outside services: an integration (its base address) and the resources it offers.
CREATE TABLE KORVA_MAT.INTEGRACAO_API (
  ID_INTEGRACAO_API NUMBER NOT NULL,
  NOME VARCHAR2(100) NOT NULL,
  URL VARCHAR2(400),
  CONSTRAINT PK_INTEGRACAO_API PRIMARY KEY (ID_INTEGRACAO_API)
);

CREATE TABLE KORVA_MAT.INTEGRACAO_RECURSO (
  ID_INTEGRACAO_RECURSO NUMBER NOT NULL,
  ID_INTEGRACAO_API NUMBER NOT NULL,
  NOME_RECURSO VARCHAR2(100) NOT NULL,
  CONSTRAINT PK_INTEGRACAO_RECURSO PRIMARY KEY (ID_INTEGRACAO_RECURSO)
);

-- version 4
-- Entry invoices (only what the purchase-order search reads).
CREATE TABLE KORVA_MAT.NOTA_ENTRADA (
  ID_NOTA_ENTRADA NUMBER NOT NULL,
  CODIGO_EMPRESA NUMBER,
  CODIGO_FORNECEDOR NUMBER,
  NUMERO_NOTA NUMBER,
  CONSTRAINT PK_NOTA_ENTRADA PRIMARY KEY (ID_NOTA_ENTRADA)
);

-- version 5
-- The purchase-order detail window: each area of the window adds its objects below its own mark.

-- (frame: the window's show, close and situations)



-- (header fields, general page and monitoring)



-- (items, negotiated prices, payment terms and discount tables)



-- (advances, receptions, payee bank accounts and ICMS guides)



-- (lots, lot prices, live weight, contract prices and settlements)



-- (end of version 5)
