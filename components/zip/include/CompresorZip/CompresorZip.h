#pragma once
// Interface of the zip component. Callers create it by class identity.
#include <cstdint>
#include <string>

#include "com/Guid.h"
#include "com/Unknown.h"

namespace compresor {

inline constexpr com::Guid CLSID_CompresorZip = com::makeGuid("{D5EE443F-551C-43E3-B4D5-1A26C1DEE201}");

struct _CompresorZip : com::IUnknown {
    static constexpr com::Guid IID = com::makeGuid("{05E3D118-0955-4F21-A937-CF0D4362E2E7}");

    // Makes a ZIP archive at `archivo` holding the one file `fichero` (a
    // relative name is taken from the current folder) under its bare name,
    // replacing an archive that was there. -1 (true) when the archive was
    // made, 0 when not; on 0 an earlier archive at that path is left as it was.
    virtual std::int16_t Crea_Zip(const std::string& fichero, const std::string& archivo) = 0;
};

}  // namespace compresor
