-- Export template: the entity and project tables (entity_tables.sql,
-- project_tables.sql) and OBLIGA, which the export leaves out of its
-- document. TBBSENVIO must not exist here: the export makes it in its copy.
CREATE TABLE OBLIGA (
    TABLA  TEXT(50) CHECK(length(TABLA) <= 50),
    CAMPO  TEXT(50) CHECK(length(CAMPO) <= 50)
);
