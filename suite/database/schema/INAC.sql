-- Schema INAC: what the slaughter schedule exports to the inspection service.

-- version 10
-- Slaughter lots, lot prices, the slaughter schedule and carcass weighings: each area adds its objects below its own mark.

-- (lots and lot prices: database side)
-- A day's slaughter schedule of a company once exported: the schedule may no longer change.
CREATE TABLE INAC.HISTORICO_EXPORTACAO_ESCALA (
  ID_HISTORICO_EXPORTACAO_ESCALA NUMBER NOT NULL,
  CODIGO_EMPRESA NUMBER NOT NULL,
  DATA_ABATE DATE NOT NULL,
  DATA_EXPORTACAO DATE,
  USUARIO VARCHAR2(30),
  CONSTRAINT PK_HISTORICO_EXPORTACAO_ESCALA PRIMARY KEY (ID_HISTORICO_EXPORTACAO_ESCALA)
);
CREATE INDEX INAC.IX_HISTORICO_EXPORTACAO_DIA ON HISTORICO_EXPORTACAO_ESCALA (DATA_ABATE, CODIGO_EMPRESA);

-- (end of version 10)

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

-- (payment-form layout)

-- (payment-form lists and tax codes)

-- (reader window)

-- (end of version 15)
