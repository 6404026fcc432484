-- Schema KORVA_FIS: companies and fiscal data.

-- version 2
CREATE TABLE KORVA_FIS.EMPRESA (
  CODIGO_EMPRESA NUMBER NOT NULL,
  RAZAO_SOCIAL VARCHAR2(100) NOT NULL,
  CGC VARCHAR2(20),
  INSCRICAO_ESTADUAL VARCHAR2(20),
  ENDERECO VARCHAR2(100),
  NUMERO VARCHAR2(10),
  CIDADE VARCHAR2(60),
  UF VARCHAR2(2),
  CEP VARCHAR2(10),
  FAX VARCHAR2(20),
  ID_PAIS NUMBER,
  CODIGO_INDICE NUMBER,
  LOGOTIPO BLOB,
  HOST_SMTP VARCHAR2(100),
  PORTA_SMTP NUMBER,
  POSSUI_CONEXAO_SEGURA_SSL NUMBER(1),
  PORTA_POP3 NUMBER,
  PORTA_INTERNET NUMBER,
  UTILIZA_AUTENTICACAO_SERVIDOR NUMBER(1),
  GRAVAR_SENHA_AUTENTICACAO NUMBER(1),
  SENHA_AUTENTICACAO VARCHAR2(200),
  CONSTRAINT PK_EMPRESA PRIMARY KEY (CODIGO_EMPRESA)
);

-- version 3
-- Inconsistencies of a failed online accounting, recorded by PKG_INCONSISTENCIA_CONTABIL for the
-- session that hit them and listed by the error window: private to each session.
CREATE GLOBAL TEMPORARY TABLE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (
  CODIGO_EMPRESA NUMBER,
  DATA DATE,
  CHAVE VARCHAR2(100),
  ESPECIE VARCHAR2(30),
  DOCUMENTO VARCHAR2(60),
  DESCRICAO_ERRO VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;

-- version 5
-- The purchase-order detail window: each area of the window adds its objects below its own mark.

-- (frame: the window's show, close and situations)



-- (header fields, general page and monitoring)



-- (items, negotiated prices, payment terms and discount tables)



-- (advances, receptions, payee bank accounts and ICMS guides)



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
-- The company's phone and the buyer's address its order mails go from.
ALTER TABLE KORVA_FIS.EMPRESA ADD FONE VARCHAR2(20);
ALTER TABLE KORVA_FIS.EMPRESA ADD E_MAIL_COMPRADOR VARCHAR2(100);

-- (billing release, settlement release and lot cancellation)

-- (settlement viewer)
-- Ledger accounts of a company's chart (CONTA is the commitment code of the unified chart; an
-- account's children extend its number).
CREATE TABLE KORVA_FIS.CONTA_CONTABIL (
  CODIGO_CONTA_CONTABIL NUMBER NOT NULL,
  CODIGO_EMPRESA NUMBER NOT NULL,
  CONTA NUMBER NOT NULL,
  DESCRICAO VARCHAR2(100),
  CONSTRAINT PK_CONTA_CONTABIL PRIMARY KEY (CODIGO_CONTA_CONTABIL)
);
CREATE INDEX KORVA_FIS.IX_CONTA_CONTABIL_EMPRESA ON CONTA_CONTABIL (CODIGO_EMPRESA, CONTA);
-- The branches of a company.
CREATE TABLE KORVA_FIS.FILIAL (
  CODIGO_EMPRESA NUMBER NOT NULL,
  CODIGO_EMPRESA_FILIAL NUMBER NOT NULL,
  CONSTRAINT PK_FILIAL PRIMARY KEY (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL)
);

-- (text-printer weighing lists)

-- (end of version 11)

-- version 12
-- The settlement statement, slaughter reports, monitoring, payable titles and postal codes: each area adds its objects below its own mark.

-- (settlement statement and its e-mail)
-- The company's trade name, shown on the settlement statement and its e-mail.
ALTER TABLE KORVA_FIS.EMPRESA ADD NOME_FANTASIA VARCHAR2(100);

-- (slaughter reports H, M and N)

-- (monitoring requests and signature card)

-- (payable titles: record and list window)
-- Named accounting parameters (a number, a text or a date each).
CREATE TABLE KORVA_FIS.PARAMETRO_CONTABIL (
  NOME VARCHAR2(60) NOT NULL,
  VALOR_N NUMBER,
  VALOR_C VARCHAR2(200),
  VALOR_D DATE,
  CONSTRAINT PK_PARAMETRO_CONTABIL PRIMARY KEY (NOME)
);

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

-- Whether a ledger account takes cost centres, and the ledger histories a cost-split row may
-- name.
ALTER TABLE KORVA_FIS.CONTA_CONTABIL ADD POSSUI_CENTRO_CUSTO NUMBER(1);
CREATE TABLE KORVA_FIS.HISTORICO (
  ID_HISTORICO NUMBER NOT NULL,
  CODIGO_HISTORICO NUMBER,
  DESCRICAO VARCHAR2(200),
  CONSTRAINT PK_HISTORICO PRIMARY KEY (ID_HISTORICO)
);

-- (title payments, currency and entry notes)

-- (order advances and payee accounts)
-- Cost objects of a ledger account.
CREATE TABLE KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO (
  CODIGO_CONTA_CONTABIL NUMBER NOT NULL,
  CODIGO_OBJETO_CUSTO NUMBER NOT NULL,
  CONSTRAINT PK_CONTA_CONTABIL_OBJETO_CUSTO PRIMARY KEY (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO)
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
-- The local company's person type: the payer of Itaú's slips.
ALTER TABLE KORVA_FIS.EMPRESA ADD TIPO_PESSOA VARCHAR2(1);

-- (payment-form lists and tax codes)

-- (reader window)

-- (end of version 15)
