-- Tables of the auxiliary database; auxiliary_data.sql fills them.

-- Municipalities: five-digit code beginning with the province's "48".
CREATE TABLE TBBSMUNI (
    MUNICINE  TEXT(5)  CHECK(length(MUNICINE) <= 5) NOT NULL PRIMARY KEY,
    MUNIMUNI  TEXT(50) CHECK(length(MUNIMUNI) <= 50),
    MUNIPROV  TEXT(50) CHECK(length(MUNIPROV) <= 50)
);

-- CNAE-93 activities: code, Spanish and Basque descriptions.
CREATE TABLE TBBSCNAE93 (
    ID_CNAE93  TEXT(10)  CHECK(length(ID_CNAE93) <= 10) NOT NULL PRIMARY KEY,
    CNAE93DG   TEXT(255) CHECK(length(CNAE93DG) <= 255),
    CNAE93DE   TEXT(255) CHECK(length(CNAE93DE) <= 255)
);
