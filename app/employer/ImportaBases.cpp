/*
 * Creates the data library's connections object and replaces the shared goADO only when creation
 * succeeds.
 */
#include "ImportaBases.h"

#include "ModVar.h"
#include "com/Runtime.h"

bool Nuevo_ADO()
{
    com::Ptr<QZ8005LIB::_QZADO05> objeto;
    if (com::Failed(com::CreateInstance(QZ8005LIB::CLSID_QZADO05, objeto)))
        return false;
    goADO = std::move(objeto);
    return true;
}
