/*
 * The setup and takedown of the Instalado fixture. SetUp installs into a temporary folder, reads
 * the database password from the installation and points the component registry there. It also
 * swaps in hooks that record simple messages and program ends, which TearDown puts back.
 */
#include "Instalado.h"

#include <stdlib.h>

#include "support/Globales.h"

// The installation tool and the data access library, as the build made them.
void Instalado::SetUp() {
    ASSERT_TRUE(tmp.isValid());
    carpeta = tmp.path() + "/QZ8005/";
    ASSERT_TRUE(Instala(carpeta));
    instalacion = Instalacion::En(carpeta);
    clave = Lee_Clave_Cifrado(instalacion.ficheroClave);
    // The password is read enciphered from the settings file and undone with the installation's
    // key.
    contrasena = Cifra_Descifra(clave, Lee_Ini("Parametros", "BASPWD", instalacion.ficheroIni), 2);
    base = carpeta + "BASES/BASQZ.MDB";
    ASSERT_TRUE(QFile::exists(base));

    setenv("QZ_COM_REGISTRY", QFile::encodeName(carpeta + "components.reg").constData(), 1);
    // A subclass can clear registraLib or registraGuion before SetUp to leave either one out of
    // the registry.
    if (registraLib) RegistraLib();
    if (registraGuion) {
        ASSERT_TRUE(guion::Registra());
    }
    guion::Reinicia();

    previoMensaje = Cambia_Mensaje_Simple([this](QWidget*, const QString& t, const QString& x, QMessageBox::Icon i) {
        avisos.push_back({t, x, i});
    });
    previoFin = Cambia_Fin_Programa([this](int estado) { fines.push_back(estado); });
    qztest::Reinicia_Globales();
}

void Instalado::TearDown() {
    Cambia_Mensaje_Simple(previoMensaje);
    Cambia_Fin_Programa(previoFin);
    qztest::Reinicia_Globales();
    unsetenv("QZ_COM_REGISTRY");
}

bool Instalado::Instala(const QString& psCarpeta) {
    // True only when the tool starts and exits with status 0. A tool that cannot start or crashes
    // gives false.
    return QProcess::execute(QZINSTALL, {psCarpeta}) == 0;
}

void Instalado::RegistraLib() {
    ASSERT_EQ(com::S_OK, com::RegisterServer(QZ8005LIB_SO));
}
