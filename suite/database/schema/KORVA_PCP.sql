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
-- Sales contracts (SITUACAO 1 awaiting release, 2 in production, 3 suspended, 4 done; TIPO 'I'
-- home consumption, 'E' export).
CREATE TABLE KORVA_PCP.CONTRATO (
  ID_CONTRATO NUMBER NOT NULL,
  DESCRICAO VARCHAR2(100),
  DATA_CONTRATO DATE,
  VALOR NUMBER,
  SITUACAO NUMBER(1),
  TIPO VARCHAR2(1),
  CODIGO_INDICE NUMBER,
  ID_ENTIDADE_CLIENTE NUMBER,
  ID_ENTIDADE_REPRESENTANTE NUMBER,
  CONSTRAINT PK_CONTRATO PRIMARY KEY (ID_CONTRATO)
);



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
-- Billing and settlement release, the settlement viewer, the text-printer weighing lists, the order report, search and forecast: each area adds its objects below its own mark.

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

-- (order advances and payee accounts)

-- (bank registry and slip field table)

-- (title occurrences and attachments)

-- (end of version 14)

-- version 15
-- (payment-modality window)

-- (payment receipts and cheque request)

-- (installment generator)

-- (slip and bill codes)

-- (serial reader and payment-form rules)
-- A workstation's peripherals per company; the bar-code reader's port settings as stored (the
-- stop bits a number, parity and flow control by their Portuguese names).
CREATE TABLE KORVA_PCP.PARAMETRO_BALANCA (
  CODIGO_EMPRESA NUMBER NOT NULL,
  ESTACAO VARCHAR2(60) NOT NULL,
  PORTA_LEITOR VARCHAR2(60),
  BITS_SEGUNDOS_LEITOR NUMBER,
  BITS_DADOS_LEITOR NUMBER,
  BITS_PARADA_LEITOR NUMBER(3,1),
  PARIDADE_LEITOR VARCHAR2(20),
  CONTROLE_FLUXO_LEITOR VARCHAR2(20),
  CONSTRAINT PK_PARAMETRO_BALANCA PRIMARY KEY (CODIGO_EMPRESA, ESTACAO)
);

-- (payment-form layout)

-- (payment-form lists and tax codes)

-- (reader window)

-- (end of version 15)
