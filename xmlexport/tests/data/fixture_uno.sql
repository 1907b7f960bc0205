-- First database of the document test: columns created out of name order,
-- values that need escaping, a Null, an empty table and tables left out.
CREATE TABLE TBBSDAGE (
    ZNOTA     LONGTEXT,
    DAGENIF   TEXT(9) CHECK(length(DAGENIF) <= 9),
    CUENTA    LONG,
    BIMPORTE  DOUBLE,
    FECHA     DATETIME,
    ACTIVO    YESNO
);
INSERT INTO TBBSDAGE VALUES ('a<b&c', 'A1', 7, 1234.5, '2005-12-31 00:00:00', 1);
INSERT INTO TBBSDAGE VALUES ('&lt;', 'B2', -3, 0.25, '2005-01-02 10:20:30', 0);
INSERT INTO TBBSDAGE VALUES ('Cía "Uno" y l''Ñandú €', 'C3', NULL, NULL, NULL, NULL);
CREATE TABLE VACIA (X TEXT(5) CHECK(length(X) <= 5));
CREATE TABLE MSysX (X TEXT(5) CHECK(length(X) <= 5));
INSERT INTO MSysX VALUES ('no');
CREATE TABLE msys (X TEXT(5) CHECK(length(X) <= 5));
INSERT INTO msys VALUES ('no');
CREATE TABLE OBLIGA (TABLA TEXT(50) CHECK(length(TABLA) <= 50));
INSERT INTO OBLIGA VALUES ('no');
