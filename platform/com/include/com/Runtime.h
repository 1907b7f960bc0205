#pragma once
#include <string>
#include <vector>

#include "com/Ptr.h"

namespace com {

// The registry file: where each class identity's library lies. Its place is
// QZ_COM_REGISTRY when set, else "components.reg" in the folder of this
// runtime library (the program folder of an installation).
std::string RegistryPath();

struct RegisteredClass {
    Guid clsid;
    std::string progId;
    std::string library;           // absolute path of the library file (recorded relative to
                                   // the registry's folder when it lies in it)
    std::vector<Guid> interfaces;  // interfaces the class implements
};

// Reads the entry of one class; false when it is not registered or the
// registry cannot be read (a damaged file reads as holding nothing).
bool LookupClass(const Guid& clsid, RegisteredClass& out);
std::vector<RegisteredClass> RegisteredClasses();

// Adds or replaces the entries of a library (keyed by class identity), or
// removes every entry that names the library. The file is rewritten whole.
HRESULT RegisterClasses(const std::vector<RegisteredClass>& classes);
HRESULT UnregisterLibrary(const std::string& library);

// Creation by class identity: registry, library (loaded once and kept),
// class factory, requested interface. Every failure is a result code.
HRESULT CreateInstance(const Guid& clsid, const Guid& iid, void** ppv);

template <class I>
HRESULT CreateInstance(const Guid& clsid, Ptr<I>& out) {
    return CreateInstance(clsid, I::IID, out.put());
}

// Runs a library's own DllRegisterServer / DllUnregisterServer, as regsvr32
// did: E_MOD_NOT_FOUND when it cannot be loaded, E_PROC_NOT_FOUND without the
// entry point, else the entry point's result. The library stays loaded.
HRESULT RegisterServer(const std::string& library);
HRESULT UnregisterServer(const std::string& library);

// Text of a result code, for messages.
std::string ResultText(HRESULT h);

// The path made absolute and free of "." and ".." parts (symbolic links kept).
std::string AbsolutePath(const std::string& path);

// Signatures of the four entry points every component library exports.
using DllGetClassObjectFn = HRESULT (*)(const Guid& clsid, const Guid& iid, void** ppv);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

}  // namespace com
