#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "com/Runtime.h"

namespace com {

// One creatable class of a component library.
struct ClassEntry {
    Guid clsid;
    const char* progId;
    std::vector<Guid> interfaces;
    IUnknown* (*create)();  // a new object holding one reference
};

// The classes of one component library and the work of its four entry points.
class Module {
public:
    Module(std::initializer_list<ClassEntry> classes) : classes_(classes) {}

    HRESULT GetClassObject(const Guid& clsid, const Guid& iid, void** ppv) const;
    HRESULT CanUnloadNow() const;
    HRESULT RegisterServer() const;
    HRESULT UnregisterServer() const;

    const std::vector<ClassEntry>& classes() const { return classes_; }

private:
    std::string libraryFile() const;
    std::vector<ClassEntry> classes_;
};

}  // namespace com

#define QZ_COM_EXPORT extern "C" __attribute__((visibility("default")))

// Defines the four entry points of a component library over a Module.
#define QZ_COM_ENTRY_POINTS(module)                                                       \
    QZ_COM_EXPORT ::com::HRESULT DllGetClassObject(const ::com::Guid& clsid,              \
                                                   const ::com::Guid& iid, void** ppv) {  \
        return (module).GetClassObject(clsid, iid, ppv);                                  \
    }                                                                                     \
    QZ_COM_EXPORT ::com::HRESULT DllCanUnloadNow() { return (module).CanUnloadNow(); }    \
    QZ_COM_EXPORT ::com::HRESULT DllRegisterServer() { return (module).RegisterServer(); } \
    QZ_COM_EXPORT ::com::HRESULT DllUnregisterServer() { return (module).UnregisterServer(); }
