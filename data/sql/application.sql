-- Tables and queries found only in the application database. Built after
-- entity_tables.sql and project_tables.sql; application_codes.sql fills the
-- code lists.

-- Last export of each entity. FECHAEXP is the text "dd/mm/yyyy hh:mm:ss";
-- UBICACION is a folder path, which may be longer than a TEXT column holds.
CREATE TABLE EXPORTA (
    NIF        TEXT(9)   CHECK(length(NIF) <= 9) NOT NULL,
    DISCRI     TEXT(10)  CHECK(length(DISCRI) <= 10) NOT NULL,
    UBICACION  LONGTEXT,  -- memo; LONGTEXT keeps text affinity
    FICHERO    TEXT(255) CHECK(length(FICHERO) <= 255),
    FECHAEXP   TEXT(19)  CHECK(length(FECHAEXP) <= 19),
    PRIMARY KEY (NIF, DISCRI)
);

-- Language of each user: IDIOMA "C" Spanish, "E" Basque.
CREATE TABLE CONFIGURA (
    USUARIO  TEXT(255) CHECK(length(USUARIO) <= 255) NOT NULL,
    IDIOMA   TEXT(1)   CHECK(length(IDIOMA) <= 1),
    NEGRITA  YESNO CHECK(NEGRITA IN (0, 1)),
    PRIMARY KEY (USUARIO)
);

-- Code lists: code, Spanish description, Basque description. Contract-type
-- codes have up to four characters, the others two.
CREATE TABLE TBAXTICT (
    ID_COD  TEXT(4)   CHECK(length(ID_COD) <= 4) NOT NULL PRIMARY KEY,
    DESCC   TEXT(255) CHECK(length(DESCC) <= 255),
    DESCE   TEXT(255) CHECK(length(DESCE) <= 255)
);
CREATE TABLE TBAXTICI (
    ID_COD  TEXT(4)   CHECK(length(ID_COD) <= 4) NOT NULL PRIMARY KEY,
    DESCC   TEXT(255) CHECK(length(DESCC) <= 255),
    DESCE   TEXT(255) CHECK(length(DESCE) <= 255)
);
CREATE TABLE TBAXSECT (
    ID_COD  TEXT(2)   CHECK(length(ID_COD) <= 2) NOT NULL PRIMARY KEY,
    DESCC   TEXT(255) CHECK(length(DESCC) <= 255),
    DESCE   TEXT(255) CHECK(length(DESCE) <= 255)
);
CREATE TABLE TBAXTIAT (
    ID_COD  TEXT(2)   CHECK(length(ID_COD) <= 2) NOT NULL PRIMARY KEY,
    DESCC   TEXT(255) CHECK(length(DESCC) <= 255),
    DESCE   TEXT(255) CHECK(length(DESCE) <= 255)
);
CREATE TABLE TBAXTIAC (
    ID_COD  TEXT(2)   CHECK(length(ID_COD) <= 2) NOT NULL PRIMARY KEY,
    DESCC   TEXT(255) CHECK(length(DESCC) <= 255),
    DESCE   TEXT(255) CHECK(length(DESCE) <= 255)
);
CREATE TABLE TBAXCAPR (
    ID_COD  TEXT(2)   CHECK(length(ID_COD) <= 2) NOT NULL PRIMARY KEY,
    DESCC   TEXT(255) CHECK(length(DESCC) <= 255),
    DESCE   TEXT(255) CHECK(length(DESCE) <= 255)
);

-- The three aid lines by letter, with their names in both languages.
CREATE TABLE TBAXLINEA (
    ID_COD  TEXT(1)   CHECK(length(ID_COD) <= 1) NOT NULL PRIMARY KEY,
    DESCC   TEXT(255) CHECK(length(DESCC) <= 255),
    DESCE   TEXT(255) CHECK(length(DESCE) <= 255)
);
INSERT INTO TBAXLINEA (ID_COD, DESCC, DESCE) VALUES
    ('T', 'Transformación de Contratos Temporales en Indefinidos', 'Aldi Baterako Kontratuak Mugagabeko Bihurtzea');
INSERT INTO TBAXLINEA (ID_COD, DESCC, DESCE) VALUES
    ('I', 'Contratación Indefinida', 'Kontratazio Mugagabea');
INSERT INTO TBAXLINEA (ID_COD, DESCC, DESCE) VALUES
    ('C', 'Mejora de la Calidad en el Empleo', 'Lanaren Kalitatea Hobetzea');

-- Documents an entity may have to present (DOCUCODDOC of TBBSDOCU).
CREATE TABLE TBAXDOCU (
    ID_COD  TEXT(10)  CHECK(length(ID_COD) <= 10) NOT NULL PRIMARY KEY,
    DESCC   TEXT(255) CHECK(length(DESCC) <= 255),
    DESCE   TEXT(255) CHECK(length(DESCE) <= 255)
);
INSERT INTO TBAXDOCU (ID_COD, DESCC, DESCE) VALUES
    ('01', 'Escritura de constitución y estatutos de la entidad, inscritos en el registro correspondiente',
           'Erakundearen eraketa-eskritura eta estatutuak, dagokion erregistroan inskribatuak');
INSERT INTO TBAXDOCU (ID_COD, DESCC, DESCE) VALUES
    ('02', 'Tarjeta de identificación fiscal (N.I.F.) de la entidad',
           'Erakundearen identifikazio fiskaleko txartela (IFZ)');
INSERT INTO TBAXDOCU (ID_COD, DESCC, DESCE) VALUES
    ('03', 'D.N.I. de la persona que firma la solicitud y documento que acredite su representación',
           'Eskabidea sinatzen duen pertsonaren NANa eta ordezkaritza egiaztatzen duen agiria');
INSERT INTO TBAXDOCU (ID_COD, DESCC, DESCE) VALUES
    ('04', 'Certificado de hallarse al corriente en el cumplimiento de las obligaciones tributarias',
           'Zerga-betebeharrak egunean dituela egiaztatzen duen ziurtagiria');
INSERT INTO TBAXDOCU (ID_COD, DESCC, DESCE) VALUES
    ('05', 'Certificado de hallarse al corriente en el pago de las cuotas de la Seguridad Social',
           'Gizarte Segurantzaren kuotak ordainduta dituela egiaztatzen duen ziurtagiria');
INSERT INTO TBAXDOCU (ID_COD, DESCC, DESCE) VALUES
    ('06', 'Impreso de alta de terceros con los datos de la cuenta bancaria para el abono de la ayuda',
           'Hirugarrenen altako inprimakia, laguntza ordaintzeko banku-kontuaren datuekin');
INSERT INTO TBAXDOCU (ID_COD, DESCC, DESCE) VALUES
    ('07', 'Declaración de otras ayudas solicitadas o concedidas para la misma finalidad',
           'Helburu bererako eskatutako edo emandako beste laguntzei buruzko aitorpena');
INSERT INTO TBAXDOCU (ID_COD, DESCC, DESCE) VALUES
    ('08', 'Informe de vida laboral de la empresa de los doce meses anteriores a la solicitud',
           'Enpresaren lan-bizitzaren txostena, eskabidearen aurreko hamabi hilabeteei buruzkoa');
INSERT INTO TBAXDOCU (ID_COD, DESCC, DESCE) VALUES
    ('09', 'Copia de los contratos de trabajo objeto de la ayuda y de su comunicación a la oficina de empleo',
           'Laguntzaren xede diren lan-kontratuen eta enplegu-bulegoari egindako jakinarazpenaren kopia');
INSERT INTO TBAXDOCU (ID_COD, DESCC, DESCE) VALUES
    ('10', 'Documentos de cotización (TC2) de los trabajadores objeto de la ayuda',
           'Laguntzaren xede diren langileen kotizazio-agiriak (TC2)');

-- Workers of the three aid lines, each with the letter and the names of its
-- line. BSQZFECHA is the start date of the worker's contract (BSQZFECINI),
-- Null when it was not given. Filtered by BSQZNIF and BSQZDISCRI.
CREATE VIEW ENVIO AS
    SELECT L.ID_COD AS BSQZACCI, L.DESCC AS DESCC, L.DESCE AS DESCE,
           D.BSQZNIF AS BSQZNIF, D.BSQZDISCRI AS BSQZDISCRI,
           D.BSQZIDPRO AS BSQZIDPRO, D.BSQZIDEC AS BSQZIDEC,
           D.BSQZDNI AS BSQZDNI, D.BSQZDNILTR AS BSQZDNILTR,
           D.BSQZNOMBRE AS BSQZNOMBRE, D.BSQZAPELLIDO1 AS BSQZAPELLIDO1,
           D.BSQZAPELLIDO2 AS BSQZAPELLIDO2, D.BSQZFECINI AS BSQZFECHA
      FROM TBBS80DT AS D INNER JOIN TBAXLINEA AS L ON L.ID_COD = 'T'
    UNION ALL
    SELECT L.ID_COD, L.DESCC, L.DESCE,
           D.BSQZNIF, D.BSQZDISCRI, D.BSQZIDPRO, D.BSQZIDEC,
           D.BSQZDNI, D.BSQZDNILTR, D.BSQZNOMBRE, D.BSQZAPELLIDO1,
           D.BSQZAPELLIDO2, D.BSQZFECINI
      FROM TBBS80DI AS D INNER JOIN TBAXLINEA AS L ON L.ID_COD = 'I'
    UNION ALL
    SELECT L.ID_COD, L.DESCC, L.DESCE,
           D.BSQZNIF, D.BSQZDISCRI, D.BSQZIDPRO, D.BSQZIDEC,
           D.BSQZDNI, D.BSQZDNILTR, D.BSQZNOMBRE, D.BSQZAPELLIDO1,
           D.BSQZAPELLIDO2, D.BSQZFECINI
      FROM TBBS80DC AS D INNER JOIN TBAXLINEA AS L ON L.ID_COD = 'C';

-- Documents of an entity with their descriptions: columns 1-4 the row's key
-- and code, 5 Spanish description, 6 Basque description, 7 delivered flag.
-- A code missing from TBAXDOCU keeps its row, with empty descriptions.
-- Filtered by DOCUNIF and DOCUDISCRI.
CREATE VIEW CONENDOC AS
    SELECT D.DOCUFJ AS DOCUFJ, D.DOCUNIF AS DOCUNIF, D.DOCUDISCRI AS DOCUDISCRI,
           D.DOCUCODDOC AS DOCUCODDOC, C.DESCC AS DESCC, C.DESCE AS DESCE,
           D.DOCUENTREGADO AS DOCUENTREGADO
      FROM TBBSDOCU AS D LEFT JOIN TBAXDOCU AS C ON C.ID_COD = D.DOCUCODDOC;
