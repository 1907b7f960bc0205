#pragma once
#include <dlfcn.h>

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

// The classes of one component library and the work of its four entry
// points. Header-only on purpose: it runs inside the component library, so
// the object count it reads is that library's own.
class Module {
public:
    Module(std::initializer_list<ClassEntry> classes) : classes_(classes) {}

    HRESULT GetClassObject(const Guid& clsid, const Guid& iid, void** ppv) const {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        for (const auto& c : classes_) {
            if (c.clsid == clsid) {
                auto* factory = new Factory(c.create);
                HRESULT h = factory->QueryInterface(iid, ppv);
                factory->Release();
                return h;
            }
        }
        return CLASS_E_CLASSNOTAVAILABLE;
    }

    HRESULT CanUnloadNow() const { return detail::moduleCount() == 0 ? S_OK : S_FALSE; }

    HRESULT RegisterServer() const {
        std::string file = libraryFile();
        if (file.empty()) return SELFREG_E_CLASS;
        std::vector<RegisteredClass> entries;
        for (const auto& c : classes_) entries.push_back({c.clsid, c.progId, file, c.interfaces});
        return RegisterClasses(entries);
    }

    HRESULT UnregisterServer() const {
        std::string file = libraryFile();
        if (file.empty()) return SELFREG_E_CLASS;
        return UnregisterLibrary(file);
    }

    const std::vector<ClassEntry>& classes() const { return classes_; }

private:
    class Factory : public Object<IClassFactory> {
    public:
        explicit Factory(IUnknown* (*create)()) : create_(create) {}
        HRESULT CreateInstance(IUnknown* outer, const Guid& iid, void** ppv) override {
            if (!ppv) return E_POINTER;
            *ppv = nullptr;
            if (outer) return CLASS_E_NOAGGREGATION;
            IUnknown* object = nullptr;
            try {
                object = create_();
            } catch (...) {
                return E_OUTOFMEMORY;
            }
            if (!object) return E_OUTOFMEMORY;
            HRESULT h = object->QueryInterface(iid, ppv);
            object->Release();
            return h;
        }
        HRESULT LockServer(bool lock) override {
            if (lock) ++detail::moduleCount();
            else --detail::moduleCount();
            return S_OK;
        }

    private:
        IUnknown* (*create_)();
    };

    // Absolute path of the library file that holds this module.
    std::string libraryFile() const {
        Dl_info info{};
        if (!dladdr(static_cast<const void*>(this), &info) || !info.dli_fname) return {};
        return AbsolutePath(info.dli_fname);
    }

    std::vector<ClassEntry> classes_;
};

// Creation function for ClassEntry: a new T, handed out as its IUnknown.
template <class T>
IUnknown* Create() {
    T* object = new T();
    IUnknown* unknown = nullptr;
    object->QueryInterface(IUnknown::IID, reinterpret_cast<void**>(&unknown));
    object->Release();
    return unknown;
}

}  // namespace com

#define QZ_COM_EXPORT extern "C" __attribute__((visibility("default")))

// Defines the four entry points of a component library over a Module.
#define QZ_COM_ENTRY_POINTS(module) \
    QZ_COM_EXPORT ::com::HRESULT DllGetClassObject(const ::com::Guid& clsid, const ::com::Guid& iid, void** ppv) { \
        return (module).GetClassObject(clsid, iid, ppv); \
    } \
    QZ_COM_EXPORT ::com::HRESULT DllCanUnloadNow() { \
        return (module).CanUnloadNow(); \
    } \
    QZ_COM_EXPORT ::com::HRESULT DllRegisterServer() { \
        return (module).RegisterServer(); \
    } \
    QZ_COM_EXPORT ::com::HRESULT DllUnregisterServer() { \
        return (module).UnregisterServer(); \
    }
