-- Second database: a table named like the left-out one in another case.
CREATE TABLE Obliga (CAMPO TEXT(50) CHECK(length(CAMPO) <= 50));
INSERT INTO Obliga VALUES ('sí');
