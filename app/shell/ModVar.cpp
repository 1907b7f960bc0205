#include "ModVar.h"

QString gsFicheroIni;
QString gsNetConfig;
QString gsUbica;
QString gsExtenBas;
QString gsBaseDatos;
QString gsBaseAux;
QString gsBaseSys;
QString gsClave;
QString gsRutaImporta;
QString gsBaseExporta;
QString gsUbiExporta;
QString gsUbiTemporal;
QString gsNombreXml;
QString gsExtenXmlC;
QString gsUbiInforme;
QString gsInforme1;
QString gsInforme2;

QString gsUsuario;
int giIdioma = 0;
QString gsIdioma;

QString gsNIF;
QString gsDiscri;
QString gsFJ;
QString gsRazon;
QString gsDepartamento;

QString gsNIFImportado;
QString gsDiscriImportado;
bool gbImportado = false;

QString gsOperacion;
int giProyecto = 0;
bool gbSoloLectura = false;
QString gsModo;
long glIDEC = 0;
int giFilaRel = 0;
QString gsSitMejora;
QString gsTipoComplemento;

QString gsSeleccion;
QString gsCodMunicipio;
QString gsMunicipio;
QString gsProvincia;
bool gbMunicipioElegido = false;

QString gsFechaHoraExp;
QString gsTipoEnvio;
QString gsUbicacionEnvio;
QString gsFicheroEnvio;
QString gsHash;
