/*
 * Sets each global of shell/ModVar.h back to empty, zero or false, releases the shared object
 * handles and value-initializes the records. A case then starts without what an earlier case in
 * the same process left behind.
 */
#include "support/Globales.h"

#include "shell/ModVar.h"

namespace qztest {

void Reinicia_Globales() {
    gsFicheroIni.clear();
    gsNetConfig.clear();
    gsUbica.clear();
    gsExtenBas.clear();
    gsBaseDatos.clear();
    gsBaseAux.clear();
    gsBaseSys.clear();
    gsClave.clear();
    gsRutaImporta.clear();
    gsBaseExporta.clear();
    gsUbiExporta.clear();
    gsUbiTemporal.clear();
    gsNombreXml.clear();
    gsExtenXmlC.clear();
    gsUbiInforme.clear();
    gsInforme1.clear();
    gsInforme2.clear();
    gsDisquete.clear();
    gsUsuario.clear();
    giIdioma = 0;
    gsIdioma.clear();
    gsNIF.clear();
    gsDiscri.clear();
    gsFJ.clear();
    gsFJE.clear();
    gsRazon.clear();
    gsDepartamento.clear();
    gsNIFImportado.clear();
    gsDiscriImportado.clear();
    gbImportado = false;
    gsOperacion.clear();
    giProyecto = 0;
    gbSoloLectura = false;
    gsModo.clear();
    glIDEC = 0;
    giFilaRel = 0;
    gsSitMejora.clear();
    gsTipoComplemento.clear();
    gsSeleccion.clear();
    gsCodMunicipio.clear();
    gsMunicipio.clear();
    gsProvincia.clear();
    gbMunicipioElegido = false;
    gsFechaHoraExp.clear();
    gsTipoEnvio.clear();
    gsUbicacionEnvio.clear();
    gsFicheroEnvio.clear();
    gsHash.clear();
    // Resetting these handles drops this process's references to the shared objects. The record
    // assignments after them give every field its value-initialized state.
    goADO.reset();
    goRQ05.reset();
    goProyecto.reset();
    goMensaje.reset();
    gtProyecto = {};
    gt80T = {};
    gt80I = {};
    gt80C = {};
}

}  // namespace qztest
