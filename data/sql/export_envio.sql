-- The worker list of an entity in its export copy: the columns of the view
-- ENVIO with the types of the columns it reads, so that the start date stays
-- a date. The export creates it in the copy, after the entity's rows.
CREATE TABLE TBBSENVIO (
    BSQZACCI       TEXT(1)   CHECK(length(BSQZACCI) <= 1),
    DESCC          TEXT(255) CHECK(length(DESCC) <= 255),
    DESCE          TEXT(255) CHECK(length(DESCE) <= 255),
    BSQZNIF        TEXT(9)   CHECK(length(BSQZNIF) <= 9),
    BSQZDISCRI     TEXT(10)  CHECK(length(BSQZDISCRI) <= 10),
    BSQZIDPRO      LONG,
    BSQZIDEC       LONG,
    BSQZDNI        TEXT(9)   CHECK(length(BSQZDNI) <= 9),
    BSQZDNILTR     TEXT(1)   CHECK(length(BSQZDNILTR) <= 1),
    BSQZNOMBRE     TEXT(50)  CHECK(length(BSQZNOMBRE) <= 50),
    BSQZAPELLIDO1  TEXT(50)  CHECK(length(BSQZAPELLIDO1) <= 50),
    BSQZAPELLIDO2  TEXT(50)  CHECK(length(BSQZAPELLIDO2) <= 50),
    BSQZFECHA      DATETIME
)
