/*
 * Tests the failure logging of Intenta, the kLineas table and its lookups, and the Conexion
 * wrapper over ADO. Registro collects the log lines written while it exists. The connection tests
 * use the Instalado fixture, read its settings with its key and create the ADO objects before each
 * test. They check opening, one-value reads, parameters, read-only recordsets, error numbers and
 * that a connection closes the recordsets it opened when it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "com/Error.h"
#include "shell/Lineas.h"
#include "shell/ModConexion.h"
#include "shell/ModFallos.h"
#include "shell/ModIni.h"
#include "shell/ModVar.h"
#include "support/Instalado.h"
#include "support/Registro.h"

namespace {

TEST(Intenta, AFailedStepIsLoggedWithItsNumberAndDescription) {
    Registro registro;
    // Intenta returns true when the step does not throw, and logs nothing then.
    EXPECT_TRUE(Intenta(QStringLiteral("Reading the accounts"), [] {}));
    EXPECT_TRUE(registro.lineas.empty());
    // A com::Error is logged as the step's text, "error", its number and its description.
    EXPECT_FALSE(Intenta(QStringLiteral("Reading the accounts"), [] { throw com::Error(-2147467259, "En uso."); }));
    // A standard exception is logged under the same number as the previous case, followed by its
    // what() text.
    EXPECT_FALSE(Intenta(QStringLiteral("Storing"), [] { throw std::runtime_error("disco lleno"); }));
    ASSERT_EQ(registro.lineas.size(), 2u);
    EXPECT_EQ(registro.lineas[0], "Reading the accounts: error -2147467259: En uso.");
    EXPECT_EQ(registro.lineas[1], "Storing: error -2147467259: disco lleno");
}

TEST(Lineas, EachLineByItsNumberAndWordAndNoneOtherwise) {
    for (const Linea& l : kLineas) {
        // Each entry is found both by its project number and by its operation word, and its letter
        // is the word's first character.
        EXPECT_EQ(Linea_De_Proyecto(l.proyecto), &l);
        EXPECT_EQ(Linea_De_Operacion(QLatin1String(l.operacion)), &l);
        EXPECT_EQ(l.letra, l.operacion[0]);
    }
    for (int n : {0, 4, -1}) EXPECT_EQ(Linea_De_Proyecto(n), nullptr) << n;
    // The dialog modes' words and these other strings name no line.
    for (const char* w : {"", "IMPORTAR", "UBICAR", "transformacion", "T"})
        EXPECT_EQ(Linea_De_Operacion(QLatin1String(w)), nullptr) << w;
    gsOperacion = QStringLiteral("UBICAR");
    // gsOperacion picks the open line: UBICAR gives none and CALIDAD the third entry.
    EXPECT_EQ(Linea_Abierta(), nullptr);
    gsOperacion = QStringLiteral("CALIDAD");
    EXPECT_EQ(Linea_Abierta(), &kLineas[2]);
    // Cleared so later tests do not see an open line.
    gsOperacion.clear();
}

class ConexionTest : public Instalado {
protected:
    void SetUp() override {
        Instalado::SetUp();
        Lee_Parametros(clave, instalacion.ficheroIni);
        ASSERT_TRUE(Nuevo_ADO());
    }
};

TEST_F(ConexionTest, OpensReadsOneValueAndClosesWhatItOpened) {
    ado::RecordsetPtr rs;
    {
        Conexion cn;
        ASSERT_TRUE(cn.Abierta()) << cn.Error();
        EXPECT_GT(cn.Valor("SELECT COUNT(*) FROM TBAXSECT").AsLong(), 0);
        // The "?" takes the Variant as a parameter. No matching row gives an empty value rather
        // than an exception.
        EXPECT_TRUE(cn.Valor("SELECT ID_COD FROM TBAXSECT WHERE ID_COD = ?", {ado::Variant("no hay")}).IsEmpty());
        EXPECT_THROW(cn.Valor("SELECT NADA FROM NINGUNA"), com::Error);
        // Abre returns 0 on success.
        ASSERT_EQ(cn.Abre(rs, "SELECT * FROM CONFIGURA", QZ8005LIB::Sin_Bloqueo), 0);
        EXPECT_EQ(rs->State(), ado::adStateOpen);
    }
    // The recordset outlives the connection object but is no longer open once the connection is
    // destroyed.
    EXPECT_NE(rs->State(), ado::adStateOpen);
}

TEST_F(ConexionTest, AConnectionThatCannotOpenSaysSoAndOpensNothing) {
    // Points at a database that does not exist, so opening fails.
    Conexion cn(Datos_Conexion(carpeta + QStringLiteral("BASES/NO-EXISTE.MDB"), {}, contrasena));
    EXPECT_FALSE(cn.Abierta());
    // The failure is kept as a non-zero error number, and Abre and Valor then fail in turn.
    EXPECT_NE(cn.Error(), 0);
    ado::RecordsetPtr rs;
    EXPECT_NE(cn.Abre(rs, "SELECT * FROM CONFIGURA", QZ8005LIB::Sin_Bloqueo), 0);
    EXPECT_THROW(cn.Valor("SELECT 1"), com::Error);
}

TEST_F(ConexionTest, ReadingRaisesTheConnectionsOwnErrorOrTheStatements) {
    std::string descripcion;
    auto numero = [&descripcion](Conexion& cn, const char* sql) {
        try {
            cn.Lee(sql);
        } catch (const com::Error& e) {
            descripcion = e.description();
            return e.number();
        }
        return 0L;
    };
    Conexion cerrada(Datos_Conexion(carpeta + QStringLiteral("BASES/NO-EXISTE.MDB"), {}, contrasena));
    // On a closed connection, Lee throws with the connection's own stored error number.
    EXPECT_EQ(numero(cerrada, "SELECT 1"), cerrada.Error());

    Conexion cn;
    ASSERT_TRUE(cn.Abierta()) << cn.Error();
    EXPECT_EQ(numero(cn, "SELECT NADA FROM NINGUNA"), ado::err::NoSuchTable);
    // On an open connection the statement's error is raised, with a description from the engine
    // that names the missing table.
    EXPECT_NE(descripcion.find("NINGUNA"), std::string::npos) << descripcion;  // the engine's own words
    ado::RecordsetPtr rs = cn.Lee("SELECT ID_COD FROM TBAXSECT ORDER BY ID_COD");
    EXPECT_FALSE(rs->Eof());
    // Lee's recordset cannot add rows.
    EXPECT_THROW(rs->AddNew(), com::Error);  // read-only
}

}  // namespace
