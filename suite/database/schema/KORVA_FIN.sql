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
-- How a currency's values are shown (a display format).
ALTER TABLE KORVA_FIN.INDICE ADD MASCARA VARCHAR2(30);



-- (items, negotiated prices, payment terms and discount tables)
-- Kinds of payable titles.
CREATE TABLE KORVA_FIN.ESPECIE_TITULO (
  SEQUENCIAL_ESPECIE_TITULO NUMBER NOT NULL,
  CODIGO_ESPECIE VARCHAR2(10) NOT NULL,
  DESCRICAO VARCHAR2(60),
  CONSTRAINT PK_ESPECIE_TITULO PRIMARY KEY (SEQUENCIAL_ESPECIE_TITULO)
);



-- (advances, receptions, payee bank accounts and ICMS guides)
-- Banks.
CREATE TABLE KORVA_FIN.BANCO (
  CODIGO_BANCO NUMBER NOT NULL,
  NOME VARCHAR2(60) NOT NULL,
  CONSTRAINT PK_BANCO PRIMARY KEY (CODIGO_BANCO)
);

-- Registered bank accounts (or PIX keys) of an entity; ATIVA null counts as active.
CREATE SEQUENCE KORVA_FIN.SQ_CONTA_CORRENTE_ENTIDADE START WITH 1000;
CREATE TABLE KORVA_FIN.CONTA_CORRENTE_ENTIDADE (
  ID_CONTA_CORRENTE_ENTIDADE NUMBER NOT NULL,
  CODIGO_BANCO NUMBER,
  ID_ENTIDADE NUMBER NOT NULL,
  CONTA VARCHAR2(20),
  AGENCIA VARCHAR2(10),
  NOME VARCHAR2(100),
  ATIVA NUMBER(1),
  TIPO VARCHAR2(20),
  CNPJ_CPF_FAVORECIDO VARCHAR2(20),
  TIPO_PESSOA_FAVORECIDO VARCHAR2(1),
  DIGITO_AGENCIA VARCHAR2(2),
  DIGITO_CONTA VARCHAR2(2),
  TIPO_CONTA NUMBER(1),
  TIPO_CHAVE VARCHAR2(2),
  CHAVE_PIX VARCHAR2(100),
  CONSTRAINT PK_CONTA_CORRENTE_ENTIDADE PRIMARY KEY (ID_CONTA_CORRENTE_ENTIDADE)
);
CREATE INDEX KORVA_FIN.IX_CONTA_CORRENTE_ENTIDADE ON CONTA_CORRENTE_ENTIDADE (ID_ENTIDADE);



-- (lots, lot prices, live weight, contract prices and settlements)
-- The symbol of a currency ("R$", "US$").
ALTER TABLE KORVA_FIN.INDICE ADD CIFRA VARCHAR2(5);
-- The states and their names.
CREATE TABLE KORVA_FIN.UNIDADE_FEDERACAO (
  UF VARCHAR2(2) NOT NULL,
  NOME VARCHAR2(60),
  CONSTRAINT PK_UNIDADE_FEDERACAO PRIMARY KEY (UF)
);



-- (end of version 5)

-- version 6
-- The order's header look-ups, its items and the item dialog: each area adds its objects below its own mark.

-- (header look-ups, searches and the receiving-order link)

-- (items: checks, quotas, price tables, totals and commission)

-- (item dialog, item buttons and negotiated prices)

-- (end of version 6)

-- version 7
-- Header checks before save, the taxpayer registry and re-authentication: each area adds its objects below its own mark.

-- (header checks before save)

-- (taxpayer registry)
-- Customers: the state registration of a CNPJ with several registrations.
CREATE TABLE KORVA_FIN.CLIENTE (
  CODIGO_CLIENTE NUMBER NOT NULL,
  NOME VARCHAR2(100),
  CGC VARCHAR2(20),
  INSCRICAO_ESTADUAL VARCHAR2(20),
  CONSTRAINT PK_CLIENTE PRIMARY KEY (CODIGO_CLIENTE)
);
-- Cities by their IBGE code, as the registry names them.
ALTER TABLE KORVA_FIN.CIDADE ADD DESCRICAO VARCHAR2(60);
ALTER TABLE KORVA_FIN.CIDADE ADD CODIGO_MUNICIPIO_IBGE NUMBER(7);

-- (end of version 7)

-- version 9
-- Payment terms of the orders: each area adds its objects below its own mark.

-- (payment terms and installments)
-- Minimum days to a payable title's due date: the company's default, and per ledger account.
CREATE TABLE KORVA_FIN.PARAMETROS (
  CODIGO_EMPRESA NUMBER NOT NULL,
  DIAS_MINIMO_VENCIMENTO NUMBER,
  CONSTRAINT PK_PARAMETROS PRIMARY KEY (CODIGO_EMPRESA)
);
CREATE TABLE KORVA_FIN.PARAMETROS_EMPENHO (
  CODIGO_EMPRESA NUMBER NOT NULL,
  CODIGO_EMPENHO NUMBER NOT NULL,
  DIAS_MINIMO_VENCIMENTO NUMBER,
  CONSTRAINT PK_PARAMETROS_EMPENHO PRIMARY KEY (CODIGO_EMPRESA, CODIGO_EMPENHO)
);

-- (end of version 9)

-- version 11
-- Billing and settlement release, the settlement viewer and the text-printer weighing lists: each area adds its objects below its own mark.

-- (order search, slaughter forecast closing and reprogramming)

-- (order report and e-mail)

-- (billing release, settlement release and lot cancellation)

-- (settlement viewer)

-- (text-printer weighing lists)

-- (end of version 11)

-- version 12
-- The settlement statement, slaughter reports, monitoring, payable titles and postal codes: each area adds its objects below its own mark.

-- (settlement statement and its e-mail)

-- (slaughter reports H, M and N)

-- (monitoring requests and signature card)

-- (payable titles: record and list window)

-- (payable-title editor)

-- (postal codes and the registry window)

-- (end of version 12)
