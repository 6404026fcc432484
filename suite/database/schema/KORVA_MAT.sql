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
-- States with their ICMS rate on cattle.
CREATE TABLE KORVA_MAT.ESTADO (
  UF VARCHAR2(2) NOT NULL,
  NOME VARCHAR2(60),
  ALIQUOTA_ICMS_GADO NUMBER,
  CONSTRAINT PK_ESTADO PRIMARY KEY (UF)
);
-- Payment forms: 'VI' cash or 'PR' term, with the days of the term.
CREATE TABLE KORVA_MAT.FORMA_PAGAMENTO (
  CODIGO_FORMA_PAGAMENTO NUMBER NOT NULL,
  DESCRICAO VARCHAR2(60),
  DATA DATE,
  DIAS NUMBER,
  TIPO VARCHAR2(2),
  CONSTRAINT PK_FORMA_PAGAMENTO PRIMARY KEY (CODIGO_FORMA_PAGAMENTO)
);



-- (advances, receptions, payee bank accounts and ICMS guides)
-- Suppliers: the supplier side of an entity, with the bank data its payments go to.
CREATE TABLE KORVA_MAT.FORNECEDOR (
  CODIGO_FORNECEDOR NUMBER NOT NULL,
  ID_ENTIDADE NUMBER,
  RAZAO_SOCIAL VARCHAR2(100),
  CGC VARCHAR2(20),
  SITUACAO VARCHAR2(1),
  CODIGO_BANCO NUMBER,
  CODIGO_AGENCIA VARCHAR2(10),
  DIGITO_AGENCIA VARCHAR2(2),
  CONTA_CORRENTE_FORNECEDOR VARCHAR2(20),
  DIGITO_CONTA_CORRENTE VARCHAR2(2),
  TIPO_CONTA NUMBER(1),
  FORMA_LANCAMENTO VARCHAR2(1),
  TIPO_CHAVE VARCHAR2(2),
  CHAVE_PIX VARCHAR2(100),
  CONSTRAINT PK_FORNECEDOR PRIMARY KEY (CODIGO_FORNECEDOR)
);
CREATE INDEX KORVA_MAT.IX_FORNECEDOR_ENTIDADE ON FORNECEDOR (ID_ENTIDADE);

-- Entry invoices: their own key and number, operation code and ICMS, as the ICMS guides read them.
ALTER TABLE KORVA_MAT.NOTA_ENTRADA ADD SEQUENCIAL_NOTA_ENTRADA NUMBER;
ALTER TABLE KORVA_MAT.NOTA_ENTRADA ADD NOTA_ENTRADA NUMBER;
ALTER TABLE KORVA_MAT.NOTA_ENTRADA ADD CODIGO_NATUREZA_OPERACAO NUMBER;
ALTER TABLE KORVA_MAT.NOTA_ENTRADA ADD VALOR_ICMS NUMBER;
CREATE INDEX KORVA_MAT.IX_NOTA_ENTRADA_SEQUENCIAL ON NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA);



-- (lots, lot prices, live weight, contract prices and settlements)
-- Entry invoices: cancelled ('C') or not; the taxes credited on each (type 1: withheld; tax
-- 5 IRRF, 11 CSLL).
ALTER TABLE KORVA_MAT.NOTA_ENTRADA ADD SITUACAO VARCHAR2(1);
CREATE TABLE KORVA_MAT.TRIBUTACAO_ENTRADA (
  ID_TRIBUTACAO_ENTRADA NUMBER NOT NULL,
  ID_NOTA_ENTRADA NUMBER NOT NULL,
  TIPO_TRIBUTACAO NUMBER,
  TIPO_IMPOSTO NUMBER,
  IMPOSTO_CREDITADO NUMBER,
  CONSTRAINT PK_TRIBUTACAO_ENTRADA PRIMARY KEY (ID_TRIBUTACAO_ENTRADA)
);
CREATE INDEX KORVA_MAT.IX_TRIBUTACAO_ENTRADA_NOTA ON TRIBUTACAO_ENTRADA (ID_NOTA_ENTRADA);



-- (end of version 5)

-- version 6
-- The order's header look-ups, its items and the item dialog: each area adds its objects below its own mark.

-- (header look-ups, searches and the receiving-order link)
-- Warehouses; TERCEIROS 2 holds stock of others, kept for the related entity.
CREATE TABLE KORVA_MAT.ALMOXARIFADO (
  ID_ALMOXARIFADO NUMBER NOT NULL,
  DESCRICAO VARCHAR2(100),
  TERCEIROS NUMBER(1),
  ID_ENTIDADE_RELACIONADA NUMBER,
  CONSTRAINT PK_ALMOXARIFADO PRIMARY KEY (ID_ALMOXARIFADO)
);
CREATE TABLE KORVA_MAT.ENDERECO_ALMOXARIFADO (
  ID_ENDERECO_ALMOXARIFADO NUMBER NOT NULL,
  ID_ALMOXARIFADO NUMBER NOT NULL,
  DESCRICAO VARCHAR2(100),
  CONSTRAINT PK_ENDERECO_ALMOXARIFADO PRIMARY KEY (ID_ENDERECO_ALMOXARIFADO)
);
CREATE INDEX KORVA_MAT.IX_ENDERECO_ALMOXARIFADO ON ENDERECO_ALMOXARIFADO (ID_ALMOXARIFADO);
CREATE VIEW KORVA_MAT.V_ALMOXARIFADO AS
  SELECT ID_ALMOXARIFADO, DESCRICAO, TERCEIROS, ID_ENTIDADE_RELACIONADA FROM KORVA_MAT.ALMOXARIFADO;

-- (items: checks, quotas, price tables, totals and commission)

-- (item dialog, item buttons and negotiated prices)

-- (end of version 6)

-- version 7
-- Header checks before save, the taxpayer registry and re-authentication: each area adds its objects below its own mark.

-- (header checks before save)
-- The purchase order an entry invoice came from.
ALTER TABLE KORVA_MAT.NOTA_ENTRADA ADD ID_ORDEM_COMPRA_GADO NUMBER;
CREATE INDEX KORVA_MAT.IX_NOTA_ENTRADA_ORDEM ON NOTA_ENTRADA (ID_ORDEM_COMPRA_GADO);

-- (taxpayer registry)

-- (end of version 7)

-- version 9
-- Order situations and the detail window's actions, the list window's situation actions and the webhook: each area adds its objects below its own mark.

-- (order situations and the detail window's actions)

-- (the list window's situation actions)

-- (webhook)
-- Basic credentials of an outside API; a resource's service path, its last logged call and outcome.
ALTER TABLE KORVA_MAT.INTEGRACAO_API ADD USUARIO VARCHAR2(100);
ALTER TABLE KORVA_MAT.INTEGRACAO_API ADD SENHA VARCHAR2(100);
ALTER TABLE KORVA_MAT.INTEGRACAO_RECURSO ADD STORED_PROCEDURE VARCHAR2(400);
ALTER TABLE KORVA_MAT.INTEGRACAO_RECURSO ADD PONTEIRO_INTEGRACAO DATE;
ALTER TABLE KORVA_MAT.INTEGRACAO_RECURSO ADD ULTIMA_MENSAGEM VARCHAR2(200);
ALTER TABLE KORVA_MAT.INTEGRACAO_RECURSO ADD FREQUENCIA NUMBER;
ALTER TABLE KORVA_MAT.INTEGRACAO_RECURSO ADD ID_JOB NUMBER;
ALTER TABLE KORVA_MAT.INTEGRACAO_RECURSO ADD RESOLVE_AUTOMATICO NUMBER(1);
-- One row per call to an outside API: what was sent, what came back, and whether a later call
-- still has to settle it (RESOLVE_INTEGRACAO 1) or which one did (ID_RESOLVE_INTEGRACAO).
CREATE SEQUENCE KORVA_MAT.SQ_INTEGRACAO_LOG;
CREATE TABLE KORVA_MAT.INTEGRACAO_LOG (
  ID_INTEGRACAO_LOG NUMBER NOT NULL,
  ID_INTEGRACAO_RECURSO NUMBER NOT NULL,
  TIMESTAMP_LOG DATE,
  IDENTIFICADOR VARCHAR2(100),
  CHAVE VARCHAR2(100),
  SITUACAO VARCHAR2(100),
  JSON_ENVIO CLOB,
  JSON_RETORNO CLOB,
  MENSAGEM_RETORNO CLOB,
  RESOLVE_INTEGRACAO NUMBER(1),
  ID_RESOLVE_INTEGRACAO NUMBER,
  CONSTRAINT PK_INTEGRACAO_LOG PRIMARY KEY (ID_INTEGRACAO_LOG)
);
CREATE INDEX KORVA_MAT.IX_INTEGRACAO_LOG_PENDENTE ON INTEGRACAO_LOG (ID_INTEGRACAO_RECURSO, CHAVE, RESOLVE_INTEGRACAO);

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
-- The TFSA discount of an entry invoice.
ALTER TABLE KORVA_MAT.NOTA_ENTRADA ADD DESCONTO_TFSA NUMBER;

-- (slaughter reports H, M and N)

-- (monitoring requests and signature card)
-- The monitoring service's login (its domain) and the API whose resources a secondary API uses.
ALTER TABLE KORVA_MAT.INTEGRACAO_API ADD DOMINIO VARCHAR2(100);
ALTER TABLE KORVA_MAT.INTEGRACAO_API ADD ID_INTEGRACAO_API_PRINCIPAL NUMBER;

-- (payable titles: record and list window)
-- The supplier's trade name and person type (the payable-title list shows them).
ALTER TABLE KORVA_MAT.FORNECEDOR ADD NOME_FANTASIA VARCHAR2(100);
ALTER TABLE KORVA_MAT.FORNECEDOR ADD TIPO_PESSOA VARCHAR2(1);
-- Due-date rows of an entry invoice: each names the title it produced.
CREATE TABLE KORVA_MAT.VENCIMENTOS_NOTA (
  ID_VENCIMENTO_NOTA NUMBER NOT NULL,
  SEQUENCIAL_NOTA_ENTRADA NUMBER NOT NULL,
  SEQUENCIAL_TITULO_PAGAR NUMBER,
  DATA_VENCIMENTO DATE,
  VALOR NUMBER(15,2),
  CONSTRAINT PK_VENCIMENTOS_NOTA PRIMARY KEY (ID_VENCIMENTO_NOTA)
);
CREATE INDEX KORVA_MAT.IX_VENCIMENTOS_NOTA_TITULO ON VENCIMENTOS_NOTA (SEQUENCIAL_TITULO_PAGAR);

-- (payable-title editor)

-- (postal codes and the registry window)

-- (end of version 12)

-- version 13
-- Slaughter report N, the statement's summaries, monitoring status, the titles' listing and the editor's rules: each area adds its objects below its own mark.

-- (slaughter report N and the slaughter views)
-- Cold chambers, and the chamber a storage address lies in.
CREATE TABLE KORVA_MAT.CAMARA (
  ID_CAMARA NUMBER NOT NULL,
  DESCRICAO VARCHAR2(100),
  CONSTRAINT PK_CAMARA PRIMARY KEY (ID_CAMARA)
);
ALTER TABLE KORVA_MAT.ENDERECO_ALMOXARIFADO ADD ID_CAMARA NUMBER;

-- (settlement statement: summaries and fetus weighings)

-- (monitoring: status and requests without an order)

-- (payable titles: listing and demo)

-- (payable-title editor: exits, origins, payee and saves)
-- A supplier blocked for new operations although its register stays active.
ALTER TABLE KORVA_MAT.FORNECEDOR ADD BLOQUEADO NUMBER(1);

-- (end of version 13)

-- version 14
-- The editor's last pieces, the title's modality rows and cost split, its payments history, the order's advances and the bank registry: each area adds its objects below its own mark.

-- (payable-title editor: rate search)

-- (title modality rows and cost split)

-- An entry note's origin (its entry date comes with the payments' columns) and its financial
-- distribution (a share per commitment and cost object) that the note's titles take.
ALTER TABLE KORVA_MAT.NOTA_ENTRADA ADD ORIGEM VARCHAR2(1);
CREATE TABLE KORVA_MAT.NOTA_ENTRADA_CUSTO (
  ID_NOTA_ENTRADA_CUSTO NUMBER NOT NULL,
  SEQUENCIAL_NOTA_ENTRADA NUMBER NOT NULL,
  CODIGO_EMPENHO NUMBER,
  CODIGO_OBJETO_CUSTO NUMBER,
  VALOR NUMBER(15,2),
  CONSTRAINT PK_NOTA_ENTRADA_CUSTO PRIMARY KEY (ID_NOTA_ENTRADA_CUSTO)
);
CREATE INDEX KORVA_MAT.IX_NOTA_ENTRADA_CUSTO ON NOTA_ENTRADA_CUSTO (SEQUENCIAL_NOTA_ENTRADA);

-- (title payments, currency and entry notes)
-- Entry notes as the payables pages list them: kind, series, dates, category and total; the
-- categories; what each due-date row paid; the purchase orders a note delivered; return notes
-- that paid an invoice by deduction.
ALTER TABLE KORVA_MAT.NOTA_ENTRADA ADD ESPECIE VARCHAR2(5);
ALTER TABLE KORVA_MAT.NOTA_ENTRADA ADD SERIE VARCHAR2(5);
ALTER TABLE KORVA_MAT.NOTA_ENTRADA ADD DATA_ENTRADA DATE;
ALTER TABLE KORVA_MAT.NOTA_ENTRADA ADD DATA_EMISSAO DATE;
ALTER TABLE KORVA_MAT.NOTA_ENTRADA ADD CODIGO_CATEGORIA NUMBER;
ALTER TABLE KORVA_MAT.NOTA_ENTRADA ADD VALOR_TOTAL NUMBER(15,2);
CREATE TABLE KORVA_MAT.CATEGORIA_NOTA_ENTRADA (
  CODIGO_CATEGORIA NUMBER NOT NULL,
  DESCRICAO VARCHAR2(60),
  CONSTRAINT PK_CATEGORIA_NOTA_ENTRADA PRIMARY KEY (CODIGO_CATEGORIA)
);
ALTER TABLE KORVA_MAT.VENCIMENTOS_NOTA ADD VALOR_PAGO NUMBER(15,2);
CREATE INDEX KORVA_MAT.IX_VENCIMENTOS_NOTA_NOTA ON VENCIMENTOS_NOTA (SEQUENCIAL_NOTA_ENTRADA);
CREATE TABLE KORVA_MAT.ORDEM_COMPRA_ENTREGUE (
  ID_ORDEM_COMPRA_ENTREGUE NUMBER NOT NULL,
  SEQUENCIAL_NOTA_ENTRADA NUMBER NOT NULL,
  NUMERO_ORDEM_COMPRA NUMBER NOT NULL,
  CONSTRAINT PK_ORDEM_COMPRA_ENTREGUE PRIMARY KEY (ID_ORDEM_COMPRA_ENTREGUE)
);
CREATE INDEX KORVA_MAT.IX_ORDEM_COMPRA_ENTREGUE ON ORDEM_COMPRA_ENTREGUE (SEQUENCIAL_NOTA_ENTRADA);
CREATE TABLE KORVA_MAT.NOTA_DEVOLUCAO_ABATIMENTO (
  ID_NOTA_DEVOLUCAO_ABATIMENTO NUMBER NOT NULL,
  ID_PAGAMENTO_FATURA NUMBER NOT NULL,
  NUMERO_NOTA NUMBER,
  CONSTRAINT PK_NOTA_DEVOLUCAO_ABATIMENTO PRIMARY KEY (ID_NOTA_DEVOLUCAO_ABATIMENTO)
);
CREATE INDEX KORVA_MAT.IX_NOTA_DEVOLUCAO_ABATIMENTO ON NOTA_DEVOLUCAO_ABATIMENTO (ID_PAGAMENTO_FATURA);

-- (order advances and payee accounts)

-- (bank registry and slip field table)

-- (title occurrences and attachments)

-- An entry note's attached files.
CREATE TABLE KORVA_MAT.NOTA_ENTRADA_ANEXOS (
  ID_NOTA_ENTRADA_ANEXOS NUMBER NOT NULL,
  SEQUENCIAL_NOTA_ENTRADA NUMBER NOT NULL,
  DESCRICAO VARCHAR2(250),
  NOME_ARQUIVO VARCHAR2(250),
  ARQUIVO BLOB,
  CONSTRAINT PK_NOTA_ENTRADA_ANEXOS PRIMARY KEY (ID_NOTA_ENTRADA_ANEXOS)
);
CREATE INDEX KORVA_MAT.IX_NOTA_ENTRADA_ANEXOS ON NOTA_ENTRADA_ANEXOS (SEQUENCIAL_NOTA_ENTRADA);

-- (end of version 14)

-- version 15
-- (payment-modality window)

-- (payment receipts and cheque request)

-- (installment generator)

-- (slip and bill codes)

-- (serial reader and payment-form rules)

-- (payment-form layout)

-- (payment-form lists and tax codes)

-- (reader window)

-- (end of version 15)
