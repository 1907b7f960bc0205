/*
 * Reads and stores each user's language in table CONFIGURA, finding the row by USUARIO with a
 * parameterised query. Obten_Idioma makes its own QZADO05 object and throws on any failure.
 * Graba_Idioma goes through the shared goADO, logs failures and returns quietly. Both add the
 * user's row when it is missing.
 */
#include "shell/ModIdioma.h"

#include <string>

#include "com/Error.h"
#include "com/Runtime.h"
#include "shell/ModConexion.h"
#include "shell/ModFallos.h"
#include "shell/ModIni.h"
#include "shell/ModVar.h"

using namespace QZ8005LIB;

namespace {

constexpr const char* kSelect = "SELECT * FROM CONFIGURA WHERE USUARIO = ?";

}  // namespace

QString Obten_Idioma(const QString& psUsuario) {
    com::Ptr<_QZADO05> ado05;
    // A failed creation throws with the HRESULT's text before any connection is tried.
    if (const com::HRESULT h = com::CreateInstance(CLSID_QZADO05, ado05); com::Failed(h))
        throw com::Error(h, com::ResultText(h));

    const ado::ConnectionParams datos = Datos_Aplicacion(gsBaseSys);
    const std::string& base = datos.dataSource;
    Conexion cn(datos, ado05);
    if (!cn) throw com::Error(cn.Error(), "No se puede abrir la base de datos " + base + ".");
    ado::RecordsetPtr rs;
    const std::string usuario = psUsuario.toStdString();
    if (const std::int32_t n = cn.Abre(rs, kSelect, Sin_Bloqueo, {ado::Variant(usuario)}))
        throw com::Error(n, "No se puede leer la tabla CONFIGURA de " + base + ".");

    // A first-time user gets a row with IDIOMA "C" and NEGRITA true, and the answer is "1" without
    // reading the row back.
    if (rs->Eof()) {
        rs->AddNew();
        rs->Fields()["USUARIO"] = ado::Variant(usuario);
        rs->Fields()["IDIOMA"] = ado::Variant("C");
        rs->Fields()["NEGRITA"] = ado::Variant(true);
        rs->Update();
        return QStringLiteral("1");
    }
    const ado::Variant v = rs->Fields()["IDIOMA"].Value();
    const std::string* texto = v.TextPtr();
    // A Null or non-text IDIOMA has no text pointer, so it counts as "2".
    return texto && *texto == "C" ? QStringLiteral("1") : QStringLiteral("2");
}

void Graba_Idioma(const QString& psUsuario, int piIdioma) {
    // Without the shared object there is nothing to connect through, and nothing is logged.
    if (!goADO) return;
    const QString queSeHace = QStringLiteral("Storing the user's language");
    Conexion cn;
    if (!cn) {
        Registra_Fallo(queSeHace, cn.Error(), QStringLiteral("ConectaADO"));
        return;
    }
    const std::string usuario = psUsuario.toStdString();
    // Any value other than 1 is stored as "E".
    const char* letra = piIdioma == 1 ? "C" : "E";
    // on a failure the language of the running program changes all the same
    Intenta(queSeHace, [&] {
        ado::RecordsetPtr rs;
        if (const std::int32_t n = cn.Abre(rs, kSelect, Sin_Bloqueo, {ado::Variant(usuario)}))
            throw com::Error(n, "CONFIGURA could not be read");
        if (rs->Eof()) {
            rs->AddNew();
            rs->Fields()["USUARIO"] = ado::Variant(usuario);
            rs->Fields()["NEGRITA"] = ado::Variant(true);
        }
        rs->Fields()["IDIOMA"] = ado::Variant(letra);
        rs->Update();
    });
}
