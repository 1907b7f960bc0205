// Self-registration and class factories of the library.
#include "com/Module.h"
#include "Classes.h"

namespace {

using namespace qz8005lib;

// Registers each class identity under its ProgID with its one interface and a factory creating
// that class.
const com::Module gModule{
    {CLSID_QZADO05, "QZ8005LIB.QZADO05", {_QZADO05::IID}, &com::Create<QZADO05>},
    {CLSID_QZRQ05, "QZ8005LIB.QZRQ05", {_QZRQ05::IID}, &com::Create<QZRQ05>},
    {CLSID_cls8005, "QZ8005LIB.cls8005", {_cls8005::IID}, &com::Create<cls8005>},
};

}  // namespace

QZ_COM_ENTRY_POINTS(gModule)
