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
-- An employee's database user and purchase rights (1 = allowed).
ALTER TABLE KORVA_RH.FUNCIONARIO ADD USERNAME VARCHAR2(30);
ALTER TABLE KORVA_RH.FUNCIONARIO ADD PERMITE_ALTERAR_PRECOS_LOTE NUMBER(1);
ALTER TABLE KORVA_RH.FUNCIONARIO ADD CANCELAR_ORDEM_COMPRA_GADO NUMBER(1);
ALTER TABLE KORVA_RH.FUNCIONARIO ADD ALTERA_TAB_DESCONTO_GADO NUMBER(1);
ALTER TABLE KORVA_RH.FUNCIONARIO ADD PERMISSAO_ORDEM_COMPRA_GADO NUMBER(1);
CREATE INDEX KORVA_RH.IX_FUNCIONARIO_USERNAME ON FUNCIONARIO (USERNAME);



-- (header fields, general page and monitoring)



-- (items, negotiated prices, payment terms and discount tables)



-- (advances, receptions, payee bank accounts and ICMS guides)



-- (lots, lot prices, live weight, contract prices and settlements)



-- (end of version 5)

-- version 6
-- The order's header look-ups, its items and the item dialog: each area adds its objects below its own mark.

-- (header look-ups, searches and the receiving-order link)
-- The buyer's entity (active or not) and the dismissal that takes him off the buyers.
ALTER TABLE KORVA_RH.FUNCIONARIO ADD ID_ENTIDADE NUMBER;
ALTER TABLE KORVA_RH.FUNCIONARIO ADD DATA_DEMISSAO DATE;

-- (items: checks, quotas, price tables, totals and commission)

-- (item dialog, item buttons and negotiated prices)

-- (end of version 6)

-- version 7
-- Header checks before save, the taxpayer registry and re-authentication: each area adds its objects below its own mark.

-- (header checks before save)

-- (taxpayer registry)

-- (end of version 7)

-- version 9
-- Order situations and the detail window's actions, the list window's situation actions and the webhook: each area adds its objects below its own mark.

-- (order situations and the detail window's actions)
-- The right to change an order's negotiated values and terms, and so to open a closed or
-- approved order for modification (1 = allowed).
ALTER TABLE KORVA_RH.FUNCIONARIO ADD ALTERAR_VALOR_NEGOCIADO NUMBER(1);

-- (the list window's situation actions)

-- (webhook)

-- (end of version 9)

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
-- 1: the employee sees every payable title; 0 or empty: only those he created.
ALTER TABLE KORVA_RH.FUNCIONARIO ADD VISUALIZAR_TITULO_PAGAR NUMBER(1);

-- (payable-title editor)
-- 1: the employee may change the cost split of an approved or endorsed title.
ALTER TABLE KORVA_RH.FUNCIONARIO ADD ALTERAR_DISTRIBUICAO NUMBER(1);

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
-- Social-security payment codes offered on a modality row's tax guide.
CREATE TABLE KORVA_RH.PARAMETRO_PAGAMENTO_INSS (
  ID_PARAMETRO_PAGAMENTO_INSS NUMBER NOT NULL,
  CODIGO VARCHAR2(10),
  DESCRICAO VARCHAR2(500),
  CONSTRAINT PK_PARAMETRO_PAGAMENTO_INSS PRIMARY KEY (ID_PARAMETRO_PAGAMENTO_INSS)
);

-- Whether the user may change a title's cost split at all.
ALTER TABLE KORVA_RH.FUNCIONARIO ADD PERMITE_EXCLUIR_DISTRIB_FIN NUMBER(1);

-- (title payments, currency and entry notes)

-- (order advances and payee accounts)

-- (bank registry and slip field table)

-- (title occurrences and attachments)
-- 0 keeps the user from deleting a title's occurrences.
ALTER TABLE KORVA_RH.FUNCIONARIO ADD PERMITE_EXCLUIR_OCORRENCIA NUMBER(1);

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
