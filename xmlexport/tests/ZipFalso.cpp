// A zip component that never makes an archive, registered under the real
// one's identity by the tests.
#include "CompresorZip/CompresorZip.h"
#include "com/Module.h"

namespace {

class ZipFalso final : public com::Object<compresor::_CompresorZip> {
public:
    std::int16_t Crea_Zip(const std::string&, const std::string&) override { return 0; }
};

const com::Module gModule{
    {compresor::CLSID_CompresorZip, "CompresorZip.CompresorZip", {compresor::_CompresorZip::IID},
     &com::Create<ZipFalso>},
};

}  // namespace

QZ_COM_ENTRY_POINTS(gModule)
