-- Schema KORVA_VEN: entities (people and firms) and sales.

-- version 2
CREATE TABLE KORVA_VEN.ENTIDADE (
  ID_ENTIDADE NUMBER NOT NULL,
  CODIGO_ENTIDADE NUMBER NOT NULL,
  NOME VARCHAR2(100) NOT NULL,
  TIPO_ENTIDADE VARCHAR2(1),
  CPF_CNPJ VARCHAR2(20),
  INSCRICAO_ESTADUAL VARCHAR2(20),
  UF VARCHAR2(2),
  E_MAIL VARCHAR2(100),
  ATIVA NUMBER(1) DEFAULT 1,
  IGNORAR_CONSULTA_SEFAZ NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_ENTIDADE PRIMARY KEY (ID_ENTIDADE),
  CONSTRAINT UK_ENTIDADE_CODIGO UNIQUE (CODIGO_ENTIDADE)
);

-- version 3
-- Sales parameters per company: which processes consult the taxpayer registry.
CREATE TABLE KORVA_VEN.PARAMETROS (
  CODIGO_EMPRESA NUMBER NOT NULL,
  CONSULTAR_SEFAZ_CADASTRO NUMBER(1),
  CONSULTAR_SEFAZ_PEDIDO NUMBER(1),
  CONSULTAR_SEFAZ_ROMANEIO NUMBER(1),
  CONSULTAR_SEFAZ_EXPEDICAO NUMBER(1),
  CONSULTAR_SEFAZ_FAT_SAIDA NUMBER(1),
  CONSULTAR_SEFAZ_OC_ORIGINACAO NUMBER(1),
  CONSULTAR_SEFAZ_FAT_ORIGINACAO NUMBER(1),
  CONSTRAINT PK_PARAMETROS_VEN PRIMARY KEY (CODIGO_EMPRESA)
);

-- version 4
CREATE TABLE KORVA_VEN.TRANSPORTADORA (
  CODIGO_TRANSPORTADORA NUMBER NOT NULL,
  RAZAO_SOCIAL VARCHAR2(100) NOT NULL,
  CONSTRAINT PK_TRANSPORTADORA PRIMARY KEY (CODIGO_TRANSPORTADORA)
);

-- version 5
-- The purchase-order detail window: each area of the window adds its objects below its own mark.

-- (frame: the window's show, close and situations)
-- Kinds of relationship an entity can have (agent 6, owner 5 ...).
CREATE TABLE KORVA_VEN.TIPO_ENTIDADE (
  ID_TIPO_ENTIDADE NUMBER NOT NULL,
  CODIGO_TIPO_ENTIDADE NUMBER NOT NULL,
  DESCRICAO VARCHAR2(60),
  CONSTRAINT PK_TIPO_ENTIDADE PRIMARY KEY (ID_TIPO_ENTIDADE)
);



-- (header fields, general page and monitoring)



-- (items, negotiated prices, payment terms and discount tables)



-- (advances, receptions, payee bank accounts and ICMS guides)



-- (lots, lot prices, live weight, contract prices and settlements)



-- (end of version 5)

-- version 6
-- The order's header look-ups, its items and the item dialog: each area adds its objects below its own mark.

-- (header look-ups, searches and the receiving-order link)
-- The kinds an entity is related to (agent, owner ...), and the entities as other schemas read them.
CREATE TABLE KORVA_VEN.RELACIONAMENTO_ENTIDADE (
  ID_RELACIONAMENTO_ENTIDADE NUMBER NOT NULL,
  ID_ENTIDADE NUMBER NOT NULL,
  ID_TIPO_ENTIDADE NUMBER NOT NULL,
  CONSTRAINT PK_RELACIONAMENTO_ENTIDADE PRIMARY KEY (ID_RELACIONAMENTO_ENTIDADE)
);
CREATE INDEX KORVA_VEN.IX_RELACIONAMENTO_ENTIDADE ON RELACIONAMENTO_ENTIDADE (ID_ENTIDADE, ID_TIPO_ENTIDADE);
CREATE VIEW KORVA_VEN.V_ENTIDADE AS
  SELECT ID_ENTIDADE, CODIGO_ENTIDADE, NOME, TIPO_ENTIDADE, CPF_CNPJ, UF, ATIVA FROM KORVA_VEN.ENTIDADE;
-- The carrier's key as the order header looks it up.
ALTER TABLE KORVA_VEN.TRANSPORTADORA ADD SEQUENCIAL_TRANSPORTADORA NUMBER;
CREATE INDEX KORVA_VEN.IX_TRANSPORTADORA_SEQUENCIAL ON TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA);

-- (items: checks, quotas, price tables, totals and commission)

-- (item dialog, item buttons and negotiated prices)

-- (end of version 6)

-- version 7
-- Header checks before save, the taxpayer registry and re-authentication: each area adds its objects below its own mark.

-- (header checks before save)

-- (taxpayer registry)

-- (end of version 7)

-- version 11
-- Billing and settlement release, the settlement viewer, the text-printer weighing lists, the order report, search and forecast: each area adds its objects below its own mark.

-- (order search, slaughter forecast closing and reprogramming)

-- (order report and e-mail)
-- An entity's phone and fax.
ALTER TABLE KORVA_VEN.ENTIDADE ADD FONE VARCHAR2(20);
ALTER TABLE KORVA_VEN.ENTIDADE ADD FAX VARCHAR2(20);

-- (billing release, settlement release and lot cancellation)

-- (settlement viewer)

-- (text-printer weighing lists)

-- (end of version 11)

-- version 12
-- The settlement statement, slaughter reports, monitoring, payable titles and postal codes: each area adds its objects below its own mark.

-- (settlement statement and its e-mail)
-- More e-mails of an entity, by type ('PE' personal).
CREATE TABLE KORVA_VEN.ENTIDADE_EMAIL (
  ID_ENTIDADE_EMAIL NUMBER NOT NULL,
  ID_ENTIDADE NUMBER NOT NULL,
  TIPO VARCHAR2(2),
  E_MAIL VARCHAR2(200),
  CONSTRAINT PK_ENTIDADE_EMAIL PRIMARY KEY (ID_ENTIDADE_EMAIL)
);
-- The ledger of agents and carriers: commission ('CG') and freight ('FG') credits and debits of
-- a settlement; a row billed on an outgoing invoice has ID_NOTA_SAIDA.
CREATE TABLE KORVA_VEN.CONTA_CORRENTE_ENTIDADE (
  ID_CONTA_CORRENTE_ENTIDADE NUMBER NOT NULL,
  ID_ENTIDADE NUMBER,
  ID_TIPO_ENTIDADE NUMBER,
  ID_ACERTO NUMBER,
  TIPO VARCHAR2(2),
  ID_ESPECIE_COMISSAO NUMBER,
  VALOR NUMBER,
  DOCUMENTO VARCHAR2(30),
  ID_NOTA_SAIDA NUMBER,
  CONSTRAINT PK_CONTA_CORRENTE_ENTIDADE_VEN PRIMARY KEY (ID_CONTA_CORRENTE_ENTIDADE)
);

-- (slaughter reports H, M and N)

-- (monitoring requests and signature card)

-- (payable titles: record and list window)
-- Sales orders with the plant's and the customer's references.
CREATE TABLE KORVA_VEN.ORDEM_VENDA (
  ID_ORDEM_VENDA NUMBER NOT NULL,
  NUMERO_ORDEM_VENDA VARCHAR2(30),
  DESCRICAO VARCHAR2(100),
  NUMERO_REFERENCIA_FRIGORIFICO VARCHAR2(30),
  NUMERO_REFERENCIA_CLIENTE VARCHAR2(30),
  CONSTRAINT PK_ORDEM_VENDA PRIMARY KEY (ID_ORDEM_VENDA)
);
-- The invoices that carry an entry invoice to a sales order (only the link is kept).
CREATE TABLE KORVA_VEN.NOTA_FISCAL (
  ID_NOTA_FISCAL NUMBER NOT NULL,
  SEQUENCIAL_NOTA_ENTRADA NUMBER,
  ID_ORDEM_VENDA NUMBER,
  CONSTRAINT PK_NOTA_FISCAL PRIMARY KEY (ID_NOTA_FISCAL)
);
CREATE INDEX KORVA_VEN.IX_NOTA_FISCAL_NOTA_ENTRADA ON NOTA_FISCAL (SEQUENCIAL_NOTA_ENTRADA);

-- (payable-title editor)

-- (postal codes and the registry window)

-- (end of version 12)

-- version 13
-- Slaughter report N, the statement's summaries, monitoring status, the titles' listing and the editor's rules: each area adds its objects below its own mark.

-- (slaughter report N and the slaughter views)

-- (settlement statement: summaries and fetus weighings)

-- (monitoring: status and requests without an order)

-- (payable titles: listing and demo)

-- (payable-title editor: exits, origins, payee and saves)

-- (end of version 13)

-- version 14
-- The editor's last pieces, the title's modality rows and cost split, its payments history, the order's advances and the bank registry: each area adds its objects below its own mark.

-- (payable-title editor: rate search)

-- (title modality rows and cost split)

-- (title payments, currency and entry notes)
-- The value of a supplier advance; written here because the advance table is created further
-- down KORVA_FIN's part of this version, which runs before this script.
ALTER TABLE KORVA_FIN.ADIANTAMENTO_FORNECEDOR ADD VALOR_ADIANTAMENTO NUMBER(15,2);
-- Travel advances: supplier advances that are an employee's travel money.
CREATE TABLE KORVA_VEN.ADIANTAMENTO_VIAGEM (
  ID_ADIANTAMENTO_VIAGEM NUMBER NOT NULL,
  ID_ADIANTAMENTO_FORNECEDOR NUMBER,
  CONSTRAINT PK_ADIANTAMENTO_VIAGEM PRIMARY KEY (ID_ADIANTAMENTO_VIAGEM)
);

-- (order advances and payee accounts)

-- (bank registry and slip field table)

-- (title occurrences and attachments)

-- (end of version 14)

-- version 15
-- (payment-modality window)

-- (payment receipts and cheque request)
-- The address an entity signs receipts with, and the customers that may be a title's payee.
ALTER TABLE KORVA_VEN.ENTIDADE ADD ENDERECO VARCHAR2(100);
ALTER TABLE KORVA_VEN.ENTIDADE ADD NUMERO VARCHAR2(10);
ALTER TABLE KORVA_VEN.ENTIDADE ADD CIDADE VARCHAR2(60);
ALTER TABLE KORVA_VEN.ENTIDADE ADD CEP VARCHAR2(10);
CREATE TABLE KORVA_VEN.CLIENTE (
  CODIGO_CLIENTE NUMBER NOT NULL,
  ID_ENTIDADE NUMBER,
  CONSTRAINT PK_CLIENTE PRIMARY KEY (CODIGO_CLIENTE)
);

-- (installment generator)

-- (slip and bill codes)

-- (serial reader and payment-form rules)

-- (payment-form layout)

-- (payment-form lists and tax codes)

-- (reader window)

-- (end of version 15)
