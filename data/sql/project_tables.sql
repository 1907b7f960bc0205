-- The application's own tables: project rows, contracts of the three aid
-- lines, salary complements and the chosen payment account. Shared by the
-- application database and the export template.
--
-- Absent dates of the contract records are stored as Null; every other
-- column is always written with a value, so text columns accept ''. Number,
-- yes/no and date columns refuse a value of another kind.

-- One row per entity and aid line; columns in this order (the import inserts
-- them by position). The key makes a second insert for a key fail.
CREATE TABLE TBBS80PR (
    BSQZSERV     TEXT(10) CHECK(length(BSQZSERV) <= 10),
    BSQZTIPO     TEXT(10) CHECK(length(BSQZTIPO) <= 10),
    BSQZSUBTIPO  TEXT(10) CHECK(length(BSQZSUBTIPO) <= 10),
    BSQZANIO     TEXT(4)  CHECK(length(BSQZANIO) <= 4),
    BSQZNUMEXP   LONG CHECK(typeof(BSQZNUMEXP) IN ('integer', 'null')),
    BSQZNIF      TEXT(9)  CHECK(length(BSQZNIF) <= 9) NOT NULL,
    BSQZDISCRI   TEXT(10) CHECK(length(BSQZDISCRI) <= 10) NOT NULL,
    BSQZIDPRO    LONG CHECK(typeof(BSQZIDPRO) IN ('integer', 'null')) NOT NULL,
    BSQZACCI     TEXT(1)  CHECK(length(BSQZACCI) <= 1),
    BSQZBLOQUEO  YESNO CHECK(BSQZBLOQUEO IN (0, 1)),
    PRIMARY KEY (BSQZNIF, BSQZDISCRI, BSQZIDPRO)
);

-- Line T: a worker and the temporary contract that is transformed.
CREATE TABLE TBBS80DT (
    BSQZNIF          TEXT(9)   CHECK(length(BSQZNIF) <= 9) NOT NULL,
    BSQZDISCRI       TEXT(10)  CHECK(length(BSQZDISCRI) <= 10) NOT NULL,
    BSQZIDPRO        LONG CHECK(typeof(BSQZIDPRO) IN ('integer', 'null')) NOT NULL,
    BSQZIDEC         LONG CHECK(typeof(BSQZIDEC) IN ('integer', 'null')) NOT NULL,
    BSQZDNI          TEXT(9)   CHECK(length(BSQZDNI) <= 9),
    BSQZDNILTR       TEXT(1)   CHECK(length(BSQZDNILTR) <= 1),
    BSQZNOMBRE       TEXT(50)  CHECK(length(BSQZNOMBRE) <= 50),
    BSQZAPELLIDO1    TEXT(50)  CHECK(length(BSQZAPELLIDO1) <= 50),
    BSQZAPELLIDO2    TEXT(50)  CHECK(length(BSQZAPELLIDO2) <= 50),
    BSQZSEXO         BYTE CHECK(typeof(BSQZSEXO) IN ('integer', 'null')),
    BSQZDOMICILIO    TEXT(50)  CHECK(length(BSQZDOMICILIO) <= 50),
    BSQZMUNICIPIO    TEXT(5)   CHECK(length(BSQZMUNICIPIO) <= 5),
    BSQZCP           TEXT(5)   CHECK(length(BSQZCP) <= 5),
    BSQZFECNAC       DATETIME CHECK(datetime(BSQZFECNAC, '+0 days') IS BSQZFECNAC),
    BSQZTITACA       TEXT(2)   CHECK(length(BSQZTITACA) <= 2),
    BSQZTITESP       TEXT(50)  CHECK(length(BSQZTITESP) <= 50),
    BSQZPARENTESCO   TEXT(50)  CHECK(length(BSQZPARENTESCO) <= 50),
    BSQZTIPCON       TEXT(4)   CHECK(length(BSQZTIPCON) <= 4),
    BSQZFECINI       DATETIME CHECK(datetime(BSQZFECINI, '+0 days') IS BSQZFECINI),
    BSQZFECFIN       DATETIME CHECK(datetime(BSQZFECFIN, '+0 days') IS BSQZFECFIN),
    BSQZFECTRA       DATETIME CHECK(datetime(BSQZFECTRA, '+0 days') IS BSQZFECTRA),
    BSQZTIPJOR       SHORT CHECK(typeof(BSQZTIPJOR) IN ('integer', 'null')),
    BSQZHOCONT       LONG CHECK(typeof(BSQZHOCONT) IN ('integer', 'null')),
    BSQZHOCONV       LONG CHECK(typeof(BSQZHOCONV) IN ('integer', 'null')),
    BSQZCONVENIO     TEXT(50)  CHECK(length(BSQZCONVENIO) <= 50),
    BSQZCENTRADIR    TEXT(50)  CHECK(length(BSQZCENTRADIR) <= 50),
    BSQZCENTRACP     TEXT(5)   CHECK(length(BSQZCENTRACP) <= 5),
    BSQZCENTRAMUN    TEXT(5)   CHECK(length(BSQZCENTRAMUN) <= 5),
    BSQZCENTRANEM    LONG CHECK(typeof(BSQZCENTRANEM) IN ('integer', 'null')),
    BSQZCENTRASEC    TEXT(2)   CHECK(length(BSQZCENTRASEC) <= 2),
    BSQZPUESTO       TEXT(50)  CHECK(length(BSQZPUESTO) <= 50),
    BSQZGRUCOT       TEXT(2)   CHECK(length(BSQZGRUCOT) <= 2),
    BSQZSALARIO      DOUBLE CHECK(typeof(BSQZSALARIO) IN ('integer', 'real', 'null')),
    BSQZCOSTSS       DOUBLE CHECK(typeof(BSQZCOSTSS) IN ('integer', 'real', 'null')),
    BSQZRETRIBUCION  DOUBLE CHECK(typeof(BSQZRETRIBUCION) IN ('integer', 'real', 'null')),
    BSQZDAOK         YESNO CHECK(BSQZDAOK IN (0, 1)),
    PRIMARY KEY (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC)
);

-- Line I: a worker and the indefinite contract.
CREATE TABLE TBBS80DI (
    BSQZNIF          TEXT(9)   CHECK(length(BSQZNIF) <= 9) NOT NULL,
    BSQZDISCRI       TEXT(10)  CHECK(length(BSQZDISCRI) <= 10) NOT NULL,
    BSQZIDPRO        LONG CHECK(typeof(BSQZIDPRO) IN ('integer', 'null')) NOT NULL,
    BSQZIDEC         LONG CHECK(typeof(BSQZIDEC) IN ('integer', 'null')) NOT NULL,
    BSQZDNI          TEXT(9)   CHECK(length(BSQZDNI) <= 9),
    BSQZDNILTR       TEXT(1)   CHECK(length(BSQZDNILTR) <= 1),
    BSQZNOMBRE       TEXT(50)  CHECK(length(BSQZNOMBRE) <= 50),
    BSQZAPELLIDO1    TEXT(50)  CHECK(length(BSQZAPELLIDO1) <= 50),
    BSQZAPELLIDO2    TEXT(50)  CHECK(length(BSQZAPELLIDO2) <= 50),
    BSQZSEXO         BYTE CHECK(typeof(BSQZSEXO) IN ('integer', 'null')),
    BSQZDOMICILIO    TEXT(50)  CHECK(length(BSQZDOMICILIO) <= 50),
    BSQZMUNICIPIO    TEXT(5)   CHECK(length(BSQZMUNICIPIO) <= 5),
    BSQZCP           TEXT(5)   CHECK(length(BSQZCP) <= 5),
    BSQZFECNAC       DATETIME CHECK(datetime(BSQZFECNAC, '+0 days') IS BSQZFECNAC),
    BSQZTITACA       TEXT(2)   CHECK(length(BSQZTITACA) <= 2),
    BSQZTITESP       TEXT(50)  CHECK(length(BSQZTITESP) <= 50),
    BSQZPARENTESCO   TEXT(50)  CHECK(length(BSQZPARENTESCO) <= 50),
    BSQZTIPCON       TEXT(4)   CHECK(length(BSQZTIPCON) <= 4),
    BSQZFECINI       DATETIME CHECK(datetime(BSQZFECINI, '+0 days') IS BSQZFECINI),
    BSQZTIPJOR       SHORT CHECK(typeof(BSQZTIPJOR) IN ('integer', 'null')),
    BSQZHOCONT       LONG CHECK(typeof(BSQZHOCONT) IN ('integer', 'null')),
    BSQZHOCONV       LONG CHECK(typeof(BSQZHOCONV) IN ('integer', 'null')),
    BSQZCONVENIO     TEXT(50)  CHECK(length(BSQZCONVENIO) <= 50),
    BSQZCENTRADIR    TEXT(50)  CHECK(length(BSQZCENTRADIR) <= 50),
    BSQZCENTRACP     TEXT(5)   CHECK(length(BSQZCENTRACP) <= 5),
    BSQZCENTRAMUN    TEXT(5)   CHECK(length(BSQZCENTRAMUN) <= 5),
    BSQZCENTRANEM    LONG CHECK(typeof(BSQZCENTRANEM) IN ('integer', 'null')),
    BSQZCENTRASEC    TEXT(2)   CHECK(length(BSQZCENTRASEC) <= 2),
    BSQZPUESTO       TEXT(50)  CHECK(length(BSQZPUESTO) <= 50),
    BSQZANTIGU       LONG CHECK(typeof(BSQZANTIGU) IN ('integer', 'null')),
    BSQZGRUCOT       TEXT(2)   CHECK(length(BSQZGRUCOT) <= 2),
    BSQZSALARIO      DOUBLE CHECK(typeof(BSQZSALARIO) IN ('integer', 'real', 'null')),
    BSQZCOSTSS       DOUBLE CHECK(typeof(BSQZCOSTSS) IN ('integer', 'real', 'null')),
    BSQZRETRIBUCION  DOUBLE CHECK(typeof(BSQZRETRIBUCION) IN ('integer', 'real', 'null')),
    BSQZDAOK         YESNO CHECK(BSQZDAOK IN (0, 1)),
    PRIMARY KEY (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC)
);

-- Line C: a worker, the contract and the situation before (AM) and after (DM)
-- the improvement. Working day and annual hours of the contract are not kept.
CREATE TABLE TBBS80DC (
    BSQZNIF         TEXT(9)   CHECK(length(BSQZNIF) <= 9) NOT NULL,
    BSQZDISCRI      TEXT(10)  CHECK(length(BSQZDISCRI) <= 10) NOT NULL,
    BSQZIDPRO       LONG CHECK(typeof(BSQZIDPRO) IN ('integer', 'null')) NOT NULL,
    BSQZIDEC        LONG CHECK(typeof(BSQZIDEC) IN ('integer', 'null')) NOT NULL,
    BSQZDNI         TEXT(9)   CHECK(length(BSQZDNI) <= 9),
    BSQZDNILTR      TEXT(1)   CHECK(length(BSQZDNILTR) <= 1),
    BSQZNOMBRE      TEXT(50)  CHECK(length(BSQZNOMBRE) <= 50),
    BSQZAPELLIDO1   TEXT(50)  CHECK(length(BSQZAPELLIDO1) <= 50),
    BSQZAPELLIDO2   TEXT(50)  CHECK(length(BSQZAPELLIDO2) <= 50),
    BSQZSEXO        BYTE CHECK(typeof(BSQZSEXO) IN ('integer', 'null')),
    BSQZDOMICILIO   TEXT(50)  CHECK(length(BSQZDOMICILIO) <= 50),
    BSQZMUNICIPIO   TEXT(5)   CHECK(length(BSQZMUNICIPIO) <= 5),
    BSQZCP          TEXT(5)   CHECK(length(BSQZCP) <= 5),
    BSQZFECNAC      DATETIME CHECK(datetime(BSQZFECNAC, '+0 days') IS BSQZFECNAC),
    BSQZTITACA      TEXT(2)   CHECK(length(BSQZTITACA) <= 2),
    BSQZTITESP      TEXT(50)  CHECK(length(BSQZTITESP) <= 50),
    BSQZPARENTESCO  TEXT(50)  CHECK(length(BSQZPARENTESCO) <= 50),
    BSQZTIPCON      TEXT(4)   CHECK(length(BSQZTIPCON) <= 4),
    BSQZFECINI      DATETIME CHECK(datetime(BSQZFECINI, '+0 days') IS BSQZFECINI),
    BSQZFECINM      DATETIME CHECK(datetime(BSQZFECINM, '+0 days') IS BSQZFECINM),
    BSQZCONVENIO    TEXT(50)  CHECK(length(BSQZCONVENIO) <= 50),
    BSQZCENTRADIR   TEXT(50)  CHECK(length(BSQZCENTRADIR) <= 50),
    BSQZCENTRACP    TEXT(5)   CHECK(length(BSQZCENTRACP) <= 5),
    BSQZCENTRAMUN   TEXT(5)   CHECK(length(BSQZCENTRAMUN) <= 5),
    BSQZCENTRANEM   LONG CHECK(typeof(BSQZCENTRANEM) IN ('integer', 'null')),
    BSQZCENTRASEC   TEXT(2)   CHECK(length(BSQZCENTRASEC) <= 2),
    BSQZAMTIPJOR    TEXT(1)   CHECK(length(BSQZAMTIPJOR) <= 1),
    BSQZAMNUMHOR    LONG CHECK(typeof(BSQZAMNUMHOR) IN ('integer', 'null')),
    BSQZAMPUETRA    TEXT(50)  CHECK(length(BSQZAMPUETRA) <= 50),
    BSQZAMCATPR     TEXT(100) CHECK(length(BSQZAMCATPR) <= 100),
    BSQZAMGRUCOT    TEXT(2)   CHECK(length(BSQZAMGRUCOT) <= 2),
    BSQZAMRETABRU   DOUBLE CHECK(typeof(BSQZAMRETABRU) IN ('integer', 'real', 'null')),
    BSQZAMSALBAS    DOUBLE CHECK(typeof(BSQZAMSALBAS) IN ('integer', 'real', 'null')),
    BSQZAMCOMP      DOUBLE CHECK(typeof(BSQZAMCOMP) IN ('integer', 'real', 'null')),
    BSQZAMCOMEXT    DOUBLE CHECK(typeof(BSQZAMCOMEXT) IN ('integer', 'real', 'null')),
    BSQZAMPAEXT     DOUBLE CHECK(typeof(BSQZAMPAEXT) IN ('integer', 'real', 'null')),
    BSQZAMBASCOT    DOUBLE CHECK(typeof(BSQZAMBASCOT) IN ('integer', 'real', 'null')),
    BSQZAMTOTAL     DOUBLE CHECK(typeof(BSQZAMTOTAL) IN ('integer', 'real', 'null')),
    BSQZDMTIPJOR    TEXT(1)   CHECK(length(BSQZDMTIPJOR) <= 1),
    BSQZDMNUMHOR    LONG CHECK(typeof(BSQZDMNUMHOR) IN ('integer', 'null')),
    BSQZDMPUETRA    TEXT(50)  CHECK(length(BSQZDMPUETRA) <= 50),
    BSQZDMCATPR     TEXT(100) CHECK(length(BSQZDMCATPR) <= 100),
    BSQZDMGRUCOT    TEXT(2)   CHECK(length(BSQZDMGRUCOT) <= 2),
    BSQZDMRETABRU   DOUBLE CHECK(typeof(BSQZDMRETABRU) IN ('integer', 'real', 'null')),
    BSQZDMSALBAS    DOUBLE CHECK(typeof(BSQZDMSALBAS) IN ('integer', 'real', 'null')),
    BSQZDMCOMP      DOUBLE CHECK(typeof(BSQZDMCOMP) IN ('integer', 'real', 'null')),
    BSQZDMCOMEXT    DOUBLE CHECK(typeof(BSQZDMCOMEXT) IN ('integer', 'real', 'null')),
    BSQZDMPAEXT     DOUBLE CHECK(typeof(BSQZDMPAEXT) IN ('integer', 'real', 'null')),
    BSQZDMBASCOT    DOUBLE CHECK(typeof(BSQZDMBASCOT) IN ('integer', 'real', 'null')),
    BSQZDMTOTAL     DOUBLE CHECK(typeof(BSQZDMTOTAL) IN ('integer', 'real', 'null')),
    BSQZFACC        DATETIME CHECK(datetime(BSQZFACC, '+0 days') IS BSQZFACC),
    BSQZPORCEN      DOUBLE CHECK(typeof(BSQZPORCEN) IN ('integer', 'real', 'null')),
    BSQZDAOK        YESNO CHECK(BSQZDAOK IN (0, 1)),
    PRIMARY KEY (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC)
);

-- Salary complements of a line-C contract: situation "A" before / "D" after
-- the improvement, kind "S" salary / "E" extra-salary, numbered from 1.
CREATE TABLE TBBS80DCC (
    BSQZNIF     TEXT(9)   CHECK(length(BSQZNIF) <= 9) NOT NULL,
    BSQZDISCRI  TEXT(10)  CHECK(length(BSQZDISCRI) <= 10) NOT NULL,
    BSQZIDPRO   LONG CHECK(typeof(BSQZIDPRO) IN ('integer', 'null')) NOT NULL,
    BSQZIDEC    LONG CHECK(typeof(BSQZIDEC) IN ('integer', 'null')) NOT NULL,
    BSQZSITMEJ  TEXT(1)   CHECK(length(BSQZSITMEJ) <= 1) NOT NULL,
    BSQZTICOM   TEXT(1)   CHECK(length(BSQZTICOM) <= 1) NOT NULL,
    BSQZIDCOM   LONG CHECK(typeof(BSQZIDCOM) IN ('integer', 'null')) NOT NULL,
    BSQZDESC    TEXT(100) CHECK(length(BSQZDESC) <= 100),
    BSQZCOMP    DOUBLE CHECK(typeof(BSQZCOMP) IN ('integer', 'real', 'null')),
    PRIMARY KEY (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZSITMEJ, BSQZTICOM, BSQZIDCOM)
);

-- The payment account chosen for the entity, at most one row per entity.
-- Every column is written as text, the account's number BSQZNCU included.
CREATE TABLE TBBS80CB (
    BSQZFJ      TEXT(1)  CHECK(length(BSQZFJ) <= 1),
    BSQZNIF     TEXT(9)  CHECK(length(BSQZNIF) <= 9) NOT NULL,
    BSQZDISCRI  TEXT(10) CHECK(length(BSQZDISCRI) <= 10) NOT NULL,
    BSQZNCU     TEXT(11) CHECK(length(BSQZNCU) <= 11),
    BSQZCEF     TEXT(4)  CHECK(length(BSQZCEF) <= 4),
    BSQZCS      TEXT(4)  CHECK(length(BSQZCS) <= 4),
    BSQZDIGC    TEXT(2)  CHECK(length(BSQZDIGC) <= 2),
    BSQZNCB     TEXT(10) CHECK(length(BSQZNCB) <= 10),
    PRIMARY KEY (BSQZNIF, BSQZDISCRI)
);
