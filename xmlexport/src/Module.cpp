// The library's two creatable classes and its four entry points.
#include "com/Module.h"
#include "clsMD5.h"
#include "clsXml3.h"

namespace Ordoxa3 {
namespace {

const com::Module gModule{
    {CLSID_clsXml3, "Ordoxa3.clsXml3", {_clsXml3::IID}, &com::Create<clsXml3>},
    {CLSID_clsMD5, "Ordoxa3.clsMD5", {_clsMD5::IID}, &com::Create<clsMD5>},
};

}  // namespace
}  // namespace Ordoxa3

QZ_COM_ENTRY_POINTS(Ordoxa3::gModule)
