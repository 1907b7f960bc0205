-- Entity general data, as imported from a general-data file.
-- Shared by the application database, the general-data file and the export
-- template, so that rows copy between them column for column.
--
-- Types are the engine-neutral names the data layer reads values by:
-- TEXT(n), LONGTEXT (memo), BYTE, SHORT, LONG, DOUBLE, DATETIME, YESNO.
-- Dates are stored as 'YYYY-MM-DD HH:MM:SS', yes/no as 1/0. Every column
-- refuses a value of another kind: a text in a number column, anything but 0
-- or 1 in a yes/no column, anything but that form in a date column.
-- Entity key: *NIF (nine characters: "0" without legal-form letter, else a
-- blank, then the last eight characters of the tax number) and *DISCRI.

CREATE TABLE TBBSDAGE (
    DAGEFJ            TEXT(1)   CHECK(length(DAGEFJ) <= 1),
    DAGEFJE           TEXT(255) CHECK(length(DAGEFJE) <= 255),
    DAGENIF           TEXT(9)   CHECK(length(DAGENIF) <= 9),
    DAGEDISCRI        TEXT(10)  CHECK(length(DAGEDISCRI) <= 10),
    DAGEDISMC         TEXT(255) CHECK(length(DAGEDISMC) <= 255),
    DAGENREF          LONG CHECK(typeof(DAGENREF) IN ('integer', 'null')),
    DAGERAZSOCIAL     TEXT(255) CHECK(length(DAGERAZSOCIAL) <= 255),
    DAGEDEPARTAMENTO  TEXT(255) CHECK(length(DAGEDEPARTAMENTO) <= 255),
    DAGEDOMSOCIAL     TEXT(50)  CHECK(length(DAGEDOMSOCIAL) <= 50),
    DAGEMUNSOCIAL     TEXT(5)   CHECK(length(DAGEMUNSOCIAL) <= 5),
    DAGECPOSSOCIAL    TEXT(5)   CHECK(length(DAGECPOSSOCIAL) <= 5),
    DAGEWEBSOCIAL     TEXT(50)  CHECK(length(DAGEWEBSOCIAL) <= 50),
    DAGEEMAILSOCIAL   TEXT(50)  CHECK(length(DAGEEMAILSOCIAL) <= 50),
    DAGETFNOSOCIAL    TEXT(15)  CHECK(length(DAGETFNOSOCIAL) <= 15),
    DAGETFNOSOCIAL2   TEXT(15)  CHECK(length(DAGETFNOSOCIAL2) <= 15),
    DAGEFAXSOCIAL     TEXT(15)  CHECK(length(DAGEFAXSOCIAL) <= 15),
    DAGEDOMFISCAL     TEXT(50)  CHECK(length(DAGEDOMFISCAL) <= 50),
    DAGEMUNFISCAL     TEXT(5)   CHECK(length(DAGEMUNFISCAL) <= 5),
    DAGECPOSFISCAL    TEXT(5)   CHECK(length(DAGECPOSFISCAL) <= 5),
    DAGEEMAILFISCAL   TEXT(50)  CHECK(length(DAGEEMAILFISCAL) <= 50),
    DAGETFNOFISCAL    TEXT(15)  CHECK(length(DAGETFNOFISCAL) <= 15),
    DAGETFNOFISCAL2   TEXT(15)  CHECK(length(DAGETFNOFISCAL2) <= 15),
    DAGEFAXFISCAL     TEXT(15)  CHECK(length(DAGEFAXFISCAL) <= 15),
    DAGEDATOSCOR      YESNO CHECK(DAGEDATOSCOR IN (0, 1))
);
-- Not unique: one key may hold rows of several departments.
CREATE INDEX TBBSDAGE_KEY ON TBBSDAGE (DAGENIF, DAGEDISCRI);

-- Representatives; columns in this order (read by position).
CREATE TABLE TBBSREPR (
    REPRFJ      TEXT(1)   CHECK(length(REPRFJ) <= 1),
    REPRNIF     TEXT(9)   CHECK(length(REPRNIF) <= 9),
    REPRDISCRI  TEXT(10)  CHECK(length(REPRDISCRI) <= 10),
    REPRDNI     TEXT(9)   CHECK(length(REPRDNI) <= 9),
    REPRLETRA   TEXT(1)   CHECK(length(REPRLETRA) <= 1),
    REPRNOMBRE  TEXT(255) CHECK(length(REPRNOMBRE) <= 255),
    REPRTIRE    TEXT(255) CHECK(length(REPRTIRE) <= 255)
);
CREATE INDEX TBBSREPR_KEY ON TBBSREPR (REPRNIF, REPRDISCRI);

-- Activities; the sixth column is the principal-activity flag.
CREATE TABLE TBBSCNAE (
    CNAEFJ      TEXT(1)   CHECK(length(CNAEFJ) <= 1),
    CNAENIF     TEXT(9)   CHECK(length(CNAENIF) <= 9),
    CNAEDISCRI  TEXT(10)  CHECK(length(CNAEDISCRI) <= 10),
    CNAECOD     TEXT(10)  CHECK(length(CNAECOD) <= 10),
    CNAEDESC    TEXT(255) CHECK(length(CNAEDESC) <= 255),
    CNAEREEF    YESNO CHECK(CNAEREEF IN (0, 1))
);
CREATE INDEX TBBSCNAE_KEY ON TBBSCNAE (CNAENIF, CNAEDISCRI);

-- Bank accounts; columns in this order (read by position).
CREATE TABLE TBBSCUBA (
    CUBAFJ      TEXT(1)   CHECK(length(CUBAFJ) <= 1),
    CUBANIF     TEXT(9)   CHECK(length(CUBANIF) <= 9),
    CUBADISCRI  TEXT(10)  CHECK(length(CUBADISCRI) <= 10),
    CUBANCU     LONG CHECK(typeof(CUBANCU) IN ('integer', 'null')),
    CUBACEF     TEXT(4)   CHECK(length(CUBACEF) <= 4),
    CUBACS      TEXT(4)   CHECK(length(CUBACS) <= 4),
    CUBADIGC    TEXT(2)   CHECK(length(CUBADIGC) <= 2),
    CUBANCB     TEXT(10)  CHECK(length(CUBANCB) <= 10),
    CUBACGAS    YESNO CHECK(CUBACGAS IN (0, 1)),
    CUBAACT     YESNO CHECK(CUBAACT IN (0, 1))
);
CREATE UNIQUE INDEX TBBSCUBA_KEY ON TBBSCUBA (CUBANIF, CUBADISCRI, CUBANCU);

-- Documents to present.
CREATE TABLE TBBSDOCU (
    DOCUFJ         TEXT(1)  CHECK(length(DOCUFJ) <= 1),
    DOCUNIF        TEXT(9)  CHECK(length(DOCUNIF) <= 9),
    DOCUDISCRI     TEXT(10) CHECK(length(DOCUDISCRI) <= 10),
    DOCUCODDOC     TEXT(10) CHECK(length(DOCUCODDOC) <= 10),
    DOCUENTREGADO  YESNO CHECK(DOCUENTREGADO IN (0, 1))
);
CREATE INDEX TBBSDOCU_KEY ON TBBSDOCU (DOCUNIF, DOCUDISCRI);

-- Person responsible for notifications and the notification address.
CREATE TABLE TBBSPECO (
    PECOFJ      TEXT(1)  CHECK(length(PECOFJ) <= 1),
    PECONIF     TEXT(9)  CHECK(length(PECONIF) <= 9),
    PECODISCRI  TEXT(10) CHECK(length(PECODISCRI) <= 10),
    PECODNI     TEXT(8)  CHECK(length(PECODNI) <= 8),
    PECOLETRA   TEXT(1)  CHECK(length(PECOLETRA) <= 1),
    PECONOMBRE  TEXT(50) CHECK(length(PECONOMBRE) <= 50),
    PECODOM     TEXT(50) CHECK(length(PECODOM) <= 50),
    PECOMUN     TEXT(5)  CHECK(length(PECOMUN) <= 5),
    PECOCPOS    TEXT(5)  CHECK(length(PECOCPOS) <= 5),
    PECOEMAIL   TEXT(50) CHECK(length(PECOEMAIL) <= 50),
    PECOTFNO    TEXT(15) CHECK(length(PECOTFNO) <= 15),
    PECOTFNO2   TEXT(15) CHECK(length(PECOTFNO2) <= 15),
    PECOFAX     TEXT(15) CHECK(length(PECOFAX) <= 15)
);
CREATE INDEX TBBSPECO_KEY ON TBBSPECO (PECONIF, PECODISCRI);
