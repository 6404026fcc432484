-- Schema KORVA_ACAD: the academic records (courses, grades, enrolments) that payable titles may name.

-- version 12
-- The settlement statement, slaughter reports, monitoring, payable titles and postal codes: each area adds its objects below its own mark.

-- (settlement statement and its e-mail)

-- (slaughter reports H, M and N)

-- (monitoring requests and signature card)

-- (payable titles: record and list window)
-- Courses of a company, their grades and the enrolments with the contracting person.
CREATE TABLE KORVA_ACAD.CURSO (
  ID_CURSO NUMBER NOT NULL,
  CODIGO_EMPRESA NUMBER NOT NULL,
  DESCRICAO VARCHAR2(100),
  CONSTRAINT PK_CURSO PRIMARY KEY (ID_CURSO)
);
CREATE TABLE KORVA_ACAD.SERIE (
  ID_SERIE NUMBER NOT NULL,
  ID_CURSO NUMBER NOT NULL,
  DESCRICAO VARCHAR2(100),
  CONSTRAINT PK_SERIE PRIMARY KEY (ID_SERIE)
);
CREATE TABLE KORVA_ACAD.MATRICULA (
  ID_MATRICULA NUMBER NOT NULL,
  ID_SERIE NUMBER NOT NULL,
  ID_PESSOA_CONTRATANTE NUMBER,
  CONSTRAINT PK_MATRICULA PRIMARY KEY (ID_MATRICULA)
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
-- The enrolled people, and each enrolment's year, pupil and situation.
CREATE TABLE KORVA_ACAD.PESSOA (
  ID_PESSOA NUMBER NOT NULL,
  NOME VARCHAR2(100),
  CONSTRAINT PK_PESSOA PRIMARY KEY (ID_PESSOA)
);
ALTER TABLE KORVA_ACAD.MATRICULA ADD ANO NUMBER(4);
ALTER TABLE KORVA_ACAD.MATRICULA ADD ID_PESSOA_MATRICULADA NUMBER;
ALTER TABLE KORVA_ACAD.MATRICULA ADD SITUACAO VARCHAR2(1);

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
