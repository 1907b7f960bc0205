#include "ImportaBases.h"

#include <QFile>

#include "ModVar.h"
#include "com/Runtime.h"

std::string Ruta_Local(const QString& ruta)
{
    return QFile::encodeName(ruta).toStdString();
}

std::string Base_Aplicacion()
{
    return Ruta_Local(gsUbica + gsBaseDatos);
}

bool Nuevo_ADO()
{
    com::Ptr<QZ8005LIB::_QZADO05> objeto;
    if (com::Failed(com::CreateInstance(QZ8005LIB::CLSID_QZADO05, objeto)))
        return false;
    goADO = std::move(objeto);
    return true;
}
