-- Schema KORVA_PCP: production planning.

-- version 4
-- Production lines of a company (TIPO_PROCESSO 'M': raw-material intake).
CREATE TABLE KORVA_PCP.LINHA_PRODUCAO (
  ID_LINHA_PRODUCAO NUMBER NOT NULL,
  CODIGO_EMPRESA NUMBER NOT NULL,
  DESCRICAO VARCHAR2(100) NOT NULL,
  ATIVA NUMBER(1) DEFAULT 1,
  TIPO_PROCESSO VARCHAR2(1),
  PESAGEM_ITEM_RECEBIMENTO NUMBER(1),
  UTILIZA_INTEG_API_MORVELAN NUMBER(1),
  CONSTRAINT PK_LINHA_PRODUCAO PRIMARY KEY (ID_LINHA_PRODUCAO)
);

-- version 5
-- The purchase-order detail window: each area of the window adds its objects below its own mark.

-- (frame: the window's show, close and situations)



-- (header fields, general page and monitoring)



-- (items, negotiated prices, payment terms and discount tables)



-- (advances, receptions, payee bank accounts and ICMS guides)



-- (lots, lot prices, live weight, contract prices and settlements)



-- (end of version 5)
