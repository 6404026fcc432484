-- Schema KORVA_RH: employees.

-- version 4
CREATE TABLE KORVA_RH.FUNCIONARIO (
  CODIGO_FUNCIONARIO NUMBER NOT NULL,
  NOME VARCHAR2(100) NOT NULL,
  CONSTRAINT PK_FUNCIONARIO PRIMARY KEY (CODIGO_FUNCIONARIO)
);

-- version 5
-- The purchase-order detail window: each area of the window adds its objects below its own mark.

-- (frame: the window's show, close and situations)



-- (header fields, general page and monitoring)



-- (items, negotiated prices, payment terms and discount tables)



-- (advances, receptions, payee bank accounts and ICMS guides)



-- (lots, lot prices, live weight, contract prices and settlements)



-- (end of version 5)
