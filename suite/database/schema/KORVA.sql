-- Schema KORVA: the suite's own tables (configuration, audit log, session parameters).
-- Sections are versions of the suite database; see SuiteDatabase.cpp for the convention.

-- version 1
CREATE TABLE KORVA.VERSAO_ESQUEMA (
  VERSAO NUMBER NOT NULL
);

-- Parameters the host leaves for the libraries it loads, per session.
CREATE GLOBAL TEMPORARY TABLE KORVA.KORVA_SESSION (
  NAME VARCHAR2(100),
  C_VALUE VARCHAR2(4000),
  N_VALUE NUMBER
) ON COMMIT PRESERVE ROWS;

-- IN-lists of a session, filled before a query reads them by key.
CREATE GLOBAL TEMPORARY TABLE KORVA.CLAUSULA_IN (
  CHAVE NUMBER,
  NUMERO NUMBER,
  DATA DATE,
  CARACTER VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;

CREATE TABLE KORVA.LOG_KORVA (
  USUARIO VARCHAR2(30),
  DATA DATE,
  FORM VARCHAR2(100),
  ACTION VARCHAR2(100),
  OBSERVACAO VARCHAR2(4000)
);

-- version 2
-- The installation's settings: one row.
CREATE TABLE KORVA.CONFIG_KORVA (
  ATIVA_LOG_AUDITORIA NUMBER(1),
  LAYOUT_ROMANEIO_ORDEM_COMPRA VARCHAR2(30),
  UTILIZA_RASTREABILIDADE NUMBER(1),
  GERA_FATURAMENTO_ORDEM_COMPRA NUMBER(1),
  MOEDA_NACIONAL NUMBER,
  MOEDA_ESTRANGEIRA1 NUMBER,
  MOEDA_ESTRANGEIRA2 NUMBER,
  CONTA_MOEDA_INTERNACIONAL NUMBER,
  MASCARA_CNPJ VARCHAR2(30),
  MASCARA_CPF VARCHAR2(30),
  CODIGO_PAIS_EMPRESA NUMBER,
  UTILIZA_ACADEMICO NUMBER(1),
  APROVACAO_PAGAMENTO NUMBER(1),
  UTILIZA_REPLICACAO_DADOS NUMBER(1),
  CALCULO_FATURAMENTO NUMBER,
  PLANO_CONTAS_UNIFICADO NUMBER(1),
  IMPRIME_RECIBO_PAGAR NUMBER
);

-- Insert, update and delete rights per database user (1 = denied); read by PKG_KORVA.
CREATE TABLE KORVA.DIREITO_USUARIO (
  USUARIO VARCHAR2(30) NOT NULL,
  NO_INSERT NUMBER(1),
  NO_UPDATE NUMBER(1),
  NO_DELETE NUMBER(1),
  CONSTRAINT PK_DIREITO_USUARIO PRIMARY KEY (USUARIO)
);

-- version 4
-- Companies a database user may work on (read by PERMISSAO_EMPRESA).
CREATE TABLE KORVA.USUARIO_EMPRESA (
  USUARIO VARCHAR2(30) NOT NULL,
  CODIGO_EMPRESA NUMBER NOT NULL,
  CONSTRAINT PK_USUARIO_EMPRESA PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);

-- version 5
-- The purchase-order detail window: each area of the window adds its objects below its own mark.

-- (frame: the window's show, close and situations)
ALTER TABLE KORVA.CONFIG_KORVA ADD UTILIZA_ORDEM_RECEBIMENTO NUMBER(1);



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
-- Registry answers kept for a day per CNPJ (as stored) and UF; DATA is the moment of insertion.
CREATE TABLE KORVA.CACHE_CADASTRO (
  CNPJ VARCHAR2(30) NOT NULL,
  UF VARCHAR2(2) NOT NULL,
  XML VARCHAR2(4000),
  DATA DATE DEFAULT SYSDATE NOT NULL
);
CREATE INDEX KORVA.IX_CACHE_CADASTRO ON CACHE_CADASTRO (CNPJ, UF);

-- (end of version 7)

-- version 8
-- Order situations, approval and the webhook; the justification and cash availability dialogs: each area adds its objects below its own mark.

-- (situations, approval and webhook)

-- (justification and cash availability dialogs)
-- A company's holidays: no working day for KORVA.DIAS_UTEIS and KORVA_FIN.PKG_FINANCEIRO.DIA_UTIL.
CREATE TABLE KORVA.FERIADO (
  CODIGO_EMPRESA NUMBER NOT NULL,
  DATA DATE NOT NULL,
  DESCRICAO VARCHAR2(100),
  CONSTRAINT PK_FERIADO PRIMARY KEY (CODIGO_EMPRESA, DATA)
);

-- (end of version 8)

-- version 9
-- Order situations and the detail window's actions, the list window's situation actions and the webhook: each area adds its objects below its own mark.

-- (order situations and the detail window's actions)

-- (the list window's situation actions)

-- (webhook)

-- (discount tables of the order)

-- (contract prices and hedge contracts)

-- (payment terms and installments)
-- The ledger accounts of cash and term purchases, whose minimum days a payment term must keep.
ALTER TABLE KORVA.CONFIG_KORVA ADD EMPENHO_A_VISTA NUMBER;
ALTER TABLE KORVA.CONFIG_KORVA ADD EMPENHO_A_PRAZO NUMBER;

-- (end of version 9)

-- version 10
-- Slaughter lots, lot prices, the slaughter schedule and carcass weighings: each area adds its objects below its own mark.

-- (lots and lot prices: database side)

-- (slaughter schedule, weighing and re-classification dialogs)

-- (lots page of the detail window)

-- (end of version 10)

-- version 11
-- Billing and settlement release, the settlement viewer and the text-printer weighing lists: each area adds its objects below its own mark.

-- (order search, slaughter forecast closing and reprogramming)

-- (order report and e-mail)

-- (billing release, settlement release and lot cancellation)

-- (settlement viewer)
-- The commitment group the settlement's payment lines choose from.
ALTER TABLE KORVA.CONFIG_KORVA ADD GRUPO_EMPENHO NUMBER;

-- (text-printer weighing lists)
-- The sub-layout of the default weighing list ("LAYOUT_A" to "LAYOUT_D", anything else the plain one).
ALTER TABLE KORVA.CONFIG_KORVA ADD LAYOUT_PESAGEM_CARCACA VARCHAR2(30);

-- (end of version 11)

-- version 12
-- The settlement statement, slaughter reports, monitoring, payable titles and postal codes: each area adds its objects below its own mark.

-- (settlement statement and its e-mail)
-- The e-mail outbox: a process reads the queued notifications and sends them; rows stay with ENVIADO 0
-- until then. Each process has its template text.
CREATE TABLE KORVA.AUTO_TEXTO (
  ID_AUTO_TEXTO NUMBER NOT NULL,
  NOME VARCHAR2(100),
  ASSUNTO VARCHAR2(400),
  MENSAGEM CLOB,
  CONSTRAINT PK_AUTO_TEXTO PRIMARY KEY (ID_AUTO_TEXTO)
);
CREATE TABLE KORVA.PROCESSO_NOTIFICACAO (
  ID_PROCESSO_NOTIFICACAO NUMBER NOT NULL,
  DESCRICAO VARCHAR2(100),
  REMETENTE_DEFAULT VARCHAR2(200),
  ID_AUTO_TEXTO NUMBER,
  CONSTRAINT PK_PROCESSO_NOTIFICACAO PRIMARY KEY (ID_PROCESSO_NOTIFICACAO)
);
CREATE TABLE KORVA.NOTIFICACAO (
  ID_NOTIFICACAO NUMBER NOT NULL,
  ID_PROCESSO_NOTIFICACAO NUMBER,
  DATA_CRIACAO DATE,
  USUARIO_CRIACAO VARCHAR2(30),
  TIPO VARCHAR2(1),
  REMETENTE VARCHAR2(200),
  DESTINATARIO VARCHAR2(2000),
  ASSUNTO VARCHAR2(400),
  MENSAGEM CLOB,
  ENVIADO NUMBER(1),
  TABELA VARCHAR2(60),
  CHAVE NUMBER,
  CODIGO_EMPRESA NUMBER,
  CONSTRAINT PK_NOTIFICACAO PRIMARY KEY (ID_NOTIFICACAO)
);
CREATE SEQUENCE KORVA.SQ_NOTIFICACAO;
CREATE TABLE KORVA.NOTIFICACAO_ANEXO (
  ID_NOTIFICACAO_ANEXO NUMBER NOT NULL,
  ID_NOTIFICACAO NUMBER NOT NULL,
  ANEXO BLOB,
  NOME_ARQUIVO VARCHAR2(200),
  CONSTRAINT PK_NOTIFICACAO_ANEXO PRIMARY KEY (ID_NOTIFICACAO_ANEXO)
);
CREATE INDEX KORVA.IX_NOTIFICACAO_ANEXO ON NOTIFICACAO_ANEXO (ID_NOTIFICACAO);
CREATE SEQUENCE KORVA.SQ_NOTIFICACAO_ANEXO;

-- (slaughter reports H, M and N)

-- (monitoring requests and signature card)

-- (payable titles: record and list window)
-- The session user's companies, as PERMISSAO_EMPRESA reads them.
CREATE VIEW KORVA.EMPRESAS_PERMITIDAS AS
  SELECT CODIGO_EMPRESA FROM KORVA.USUARIO_EMPRESA WHERE USUARIO = UPPER(USER);
-- Whether the payable-title list offers payment receipts.
ALTER TABLE KORVA.CONFIG_KORVA ADD RECIBO_TITULO_PAGAR NUMBER(1);

-- (payable-title editor)
-- The billing method is a text ("METODO_C"); the earlier numeric column stays under another
-- name, read by nothing.
ALTER TABLE KORVA.CONFIG_KORVA RENAME COLUMN CALCULO_FATURAMENTO TO CALCULO_FATURAMENTO_NUMERO;
ALTER TABLE KORVA.CONFIG_KORVA ADD CALCULO_FATURAMENTO VARCHAR2(30);
UPDATE KORVA.CONFIG_KORVA SET CALCULO_FATURAMENTO = TO_CHAR(CALCULO_FATURAMENTO_NUMERO);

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
-- 1: a modality row's payee CPF/CNPJ must carry valid check digits.
ALTER TABLE KORVA.CONFIG_KORVA ADD VALIDAR_CNPJ_CPF NUMBER(1);

-- Entry-note titles entered from this date on take their cost split from the note only.
ALTER TABLE KORVA.CONFIG_KORVA ADD DATA_SISTEMA_CUSTO_NE DATE;

-- (title payments, currency and entry notes)

-- (order advances and payee accounts)

-- (bank registry and slip field table)

-- (title occurrences and attachments)

-- (end of version 14)

-- version 15
-- (payment-modality window)

-- (payment receipts and cheque request)
-- The receipt layout is a text ("LAYOUT_B" ... "LAYOUT_F"); the earlier numeric column stays
-- under another name, read by nothing.
ALTER TABLE KORVA.CONFIG_KORVA RENAME COLUMN IMPRIME_RECIBO_PAGAR TO IMPRIME_RECIBO_PAGAR_NUMERO;
ALTER TABLE KORVA.CONFIG_KORVA ADD IMPRIME_RECIBO_PAGAR VARCHAR2(30);
UPDATE KORVA.CONFIG_KORVA SET IMPRIME_RECIBO_PAGAR = TO_CHAR(IMPRIME_RECIBO_PAGAR_NUMERO);

-- (installment generator)

-- (slip and bill codes)

-- (serial reader and payment-form rules)

-- (payment-form layout)

-- (payment-form lists and tax codes)

-- (reader window)

-- (end of version 15)
