-- Schema KORVA_GER: ledger items shared by the suite's modules.

-- version 5
-- The purchase-order detail window: each area of the window adds its objects below its own mark.

-- (frame: the window's show, close and situations)



-- (header fields, general page and monitoring)



-- (items, negotiated prices, payment terms and discount tables)



-- (advances, receptions, payee bank accounts and ICMS guides)
-- Commitments (ledger items) that payable titles are booked to.
CREATE TABLE KORVA_GER.EMPENHO (
  CODIGO_EMPENHO NUMBER NOT NULL,
  DESCRICAO VARCHAR2(100) NOT NULL,
  ATIVO NUMBER(1),
  TIPO_EMPENHO_FINANCEIRO NUMBER(1),
  CONSTRAINT PK_EMPENHO PRIMARY KEY (CODIGO_EMPENHO)
);


-- (lots, lot prices, live weight, contract prices and settlements)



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

-- (end of version 7)

-- version 11
-- Billing and settlement release, the settlement viewer and the text-printer weighing lists: each area adds its objects below its own mark.

-- (order search, slaughter forecast closing and reprogramming)

-- (order report and e-mail)
-- Files attached to a workflow item: ID_TABELA_BASE names the kind of record (8 a purchase
-- order), CHAVE its key.
CREATE TABLE KORVA_GER.WORKFLOW_ANEXO (
  ID_WORKFLOW_ANEXO NUMBER NOT NULL,
  ID_TABELA_BASE NUMBER NOT NULL,
  CHAVE NUMBER NOT NULL,
  DATA_CRIACAO DATE,
  USUARIO_CRIACAO VARCHAR2(30),
  NOME_ANEXO VARCHAR2(100),
  ANEXO BLOB,
  CONSTRAINT PK_WORKFLOW_ANEXO PRIMARY KEY (ID_WORKFLOW_ANEXO)
);
CREATE INDEX KORVA_GER.IX_WORKFLOW_ANEXO_CHAVE ON WORKFLOW_ANEXO (ID_TABELA_BASE, CHAVE);
CREATE SEQUENCE KORVA_GER.SQ_WORKFLOW_ANEXO;

-- (billing release, settlement release and lot cancellation)

-- (settlement viewer)
-- The group a commitment belongs to.
ALTER TABLE KORVA_GER.EMPENHO ADD CODIGO_GRUPO_EMPENHO NUMBER;

-- (text-printer weighing lists)

-- (end of version 11)

-- version 12
-- The settlement statement, slaughter reports, monitoring, payable titles and postal codes: each area adds its objects below its own mark.

-- (settlement statement and its e-mail)

-- (slaughter reports H, M and N)

-- (monitoring requests and signature card)

-- (payable titles: record and list window)

-- (payable-title editor)
-- Apportionment tables offered on the payable-title editor's cost page.
CREATE TABLE KORVA_GER.TABELA_RATEIO (
  ID_TABELA_RATEIO NUMBER NOT NULL,
  DESCRICAO VARCHAR2(100),
  CONSTRAINT PK_TABELA_RATEIO PRIMARY KEY (ID_TABELA_RATEIO)
);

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

-- Cost objects, the commitment groups ("D" expenses, "I" non-operating) and the items of an
-- apportionment table.
CREATE TABLE KORVA_GER.OBJETO_CUSTO (
  CODIGO_OBJETO_CUSTO NUMBER NOT NULL,
  DESCRICAO VARCHAR2(100),
  ATIVO NUMBER(1),
  CONSTRAINT PK_OBJETO_CUSTO PRIMARY KEY (CODIGO_OBJETO_CUSTO)
);
CREATE TABLE KORVA_GER.GRUPO_EMPENHO (
  CODIGO_GRUPO_EMPENHO NUMBER NOT NULL,
  DESCRICAO VARCHAR2(100),
  TIPO VARCHAR2(1),
  CONSTRAINT PK_GRUPO_EMPENHO PRIMARY KEY (CODIGO_GRUPO_EMPENHO)
);
CREATE TABLE KORVA_GER.TABELA_RATEIO_ITEM (
  ID_TABELA_RATEIO_ITEM NUMBER NOT NULL,
  ID_TABELA_RATEIO NUMBER NOT NULL,
  CODIGO_EMPENHO NUMBER,
  CODIGO_OBJETO_CUSTO NUMBER,
  PERCENTUAL NUMBER(7,4),
  CONSTRAINT PK_TABELA_RATEIO_ITEM PRIMARY KEY (ID_TABELA_RATEIO_ITEM)
);
CREATE INDEX KORVA_GER.IX_TABELA_RATEIO_ITEM ON TABELA_RATEIO_ITEM (ID_TABELA_RATEIO);

-- (title payments, currency and entry notes)
-- Invoice payments waiting for approval in the workflow ("P" pending).
CREATE TABLE KORVA_GER.PAGAMENTO_FATURA_WF (
  ID_PAGAMENTO_FATURA_WF NUMBER NOT NULL,
  SEQUENCIAL_TITULO_PAGAR NUMBER NOT NULL,
  DATA DATE,
  VALOR NUMBER(15,2),
  VALOR_LIQUIDO NUMBER(15,2),
  ACRESCIMO1 NUMBER(15,2),
  ACRESCIMO2 NUMBER(15,2),
  DESCONTO1 NUMBER(15,2),
  DESCONTO2 NUMBER(15,2),
  VALOR_COTACAO NUMBER(15,6),
  CODIGO_TIPO_BAIXA NUMBER,
  OBSERVACAO VARCHAR2(500),
  SITUACAO VARCHAR2(1),
  USUARIO VARCHAR2(30),
  DATA_CRIACAO DATE,
  CONSTRAINT PK_PAGAMENTO_FATURA_WF PRIMARY KEY (ID_PAGAMENTO_FATURA_WF)
);
CREATE INDEX KORVA_GER.IX_PAGAMENTO_FATURA_WF ON PAGAMENTO_FATURA_WF (SEQUENCIAL_TITULO_PAGAR);

-- (order advances and payee accounts)
-- Commitments reachable per company through a cost object, and the employees of each cost object.
CREATE TABLE KORVA_GER.EMPENHO_CONTA (
  CODIGO_EMPENHO NUMBER NOT NULL,
  CODIGO_EMPRESA NUMBER NOT NULL,
  CODIGO_OBJETO_CUSTO NUMBER NOT NULL,
  CONSTRAINT PK_EMPENHO_CONTA PRIMARY KEY (CODIGO_EMPENHO, CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO)
);
CREATE TABLE KORVA_GER.OBJETO_CUSTO_FUNCIONARIO (
  CODIGO_OBJETO_CUSTO NUMBER NOT NULL,
  CODIGO_FUNCIONARIO NUMBER NOT NULL,
  CONSTRAINT PK_OBJETO_CUSTO_FUNCIONARIO PRIMARY KEY (CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO)
);

-- (bank registry and slip field table)

-- (title occurrences and attachments)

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
