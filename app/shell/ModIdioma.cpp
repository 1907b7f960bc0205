#include "ModIdioma.h"

#include <string>

#include "ModIni.h"
#include "ModVar.h"
#include "com/Error.h"
#include "com/Runtime.h"

using namespace QZ8005LIB;

namespace {

constexpr const char* kSelect = "SELECT * FROM CONFIGURA WHERE USUARIO = ?";

}  // namespace

QString Obten_Idioma(const QString& psUsuario) {
    com::Ptr<_QZADO05> ado05;
    if (const com::HRESULT h = com::CreateInstance(CLSID_QZADO05, ado05); com::Failed(h))
        throw com::Error(h, com::ResultText(h));

    const ado::ConnectionParams datos = Datos_Aplicacion(gsBaseSys);
    const std::string& base = datos.dataSource;
    ado::ConnectionPtr cn;
    if (const std::int32_t n = ado05->ConectaADO(cn, base, datos.systemDatabase, datos.password))
        throw com::Error(n, "No se puede abrir la base de datos " + base + ".");
    ado::RecordsetPtr rs;
    const std::string usuario = psUsuario.toStdString();
    if (const std::int32_t n = ado05->RsADO(rs, cn, kSelect, Sin_Bloqueo, {ado::Variant(usuario)}))
        throw com::Error(n, "No se puede leer la tabla CONFIGURA de " + base + ".");

    QString idioma;
    if (rs->Eof()) {
        rs->AddNew();
        rs->Fields()["USUARIO"] = ado::Variant(usuario);
        rs->Fields()["IDIOMA"] = ado::Variant("C");
        rs->Fields()["NEGRITA"] = ado::Variant(true);
        rs->Update();
        idioma = QStringLiteral("1");
    } else {
        const ado::Variant v = rs->Fields()["IDIOMA"].Value();
        const std::string* texto = v.TextPtr();
        idioma = texto && *texto == "C" ? QStringLiteral("1") : QStringLiteral("2");
    }
    rs->Close();
    ado05->DesConectaADO(cn);
    return idioma;
}

void Graba_Idioma(const QString& psUsuario, int piIdioma) {
    if (!goADO) return;
    ado::ConnectionPtr cn;
    const ado::ConnectionParams datos = Datos_Aplicacion(gsBaseSys);
    if (goADO->ConectaADO(cn, datos.dataSource, datos.systemDatabase, datos.password) != 0) return;
    const std::string usuario = psUsuario.toStdString();
    const char* letra = piIdioma == 1 ? "C" : "E";
    try {
        ado::RecordsetPtr rs;
        if (goADO->RsADO(rs, cn, kSelect, Sin_Bloqueo, {ado::Variant(usuario)}) == 0) {
            if (rs->Eof()) {
                rs->AddNew();
                rs->Fields()["USUARIO"] = ado::Variant(usuario);
                rs->Fields()["NEGRITA"] = ado::Variant(true);
            }
            rs->Fields()["IDIOMA"] = ado::Variant(letra);
            rs->Update();
            rs->Close();
        }
    } catch (const com::Error&) {
        // the language of the running program changes all the same
    }
    goADO->DesConectaADO(cn);
}
