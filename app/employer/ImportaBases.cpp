#include "ImportaBases.h"

#include <QFile>

#include "ModVar.h"

std::string Ruta_Local(const QString& ruta)
{
    return QFile::encodeName(ruta).toStdString();
}

std::string Base_Aplicacion()
{
    return Ruta_Local(gsUbica + gsBaseDatos);
}
