// A zip component that never makes an archive, registered under the real
// one's identity by the tests. It answers ZIP_RESPUESTA: 0 by default, or
// true (-1) for one that claims an archive it did not make.
#include "CompresorZip/CompresorZip.h"
#include "com/Module.h"

#ifndef ZIP_RESPUESTA
#define ZIP_RESPUESTA 0
#endif

namespace {

class ZipFalso final : public com::Object<compresor::_CompresorZip> {
public:
    std::int16_t Crea_Zip(const std::string&, const std::string&) override { return ZIP_RESPUESTA; }
};

const com::Module gModule{
    {compresor::CLSID_CompresorZip,
     "CompresorZip.CompresorZip",
     {compresor::_CompresorZip::IID},
     &com::Create<ZipFalso>},
};

}  // namespace

QZ_COM_ENTRY_POINTS(gModule)
