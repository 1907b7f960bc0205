/*
 * Keeps the component registry, a text file with one checksummed line per class, and creates
 * objects through it. Reads parse the whole file each time and skip any line that fails its
 * checksum. Writes go through UpdateRegistry, which holds an exclusive lock on a side file while
 * it reads, changes and rewrites every entry. CreateInstance goes from LookupClass to LoadLibrary,
 * whose handles stay cached for the process, then to the library's DllGetClassObject and its class
 * factory. RegisterServer and UnregisterServer open a library and call its own entry point; for a
 * library built on Module, that entry point calls back into RegisterClasses or UnregisterLibrary
 * here.
 */
#include "com/Runtime.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "com/Module.h"
#include "system/AtomicFile.h"
#include "system/EventLog.h"

namespace com {

namespace {

// RegistryPath treats an empty value of this variable as unset.
constexpr const char* kRegistryVariable = "QZ_COM_REGISTRY";
constexpr const char* kRegistryFile = "components.reg";

// FNV-1a over an entry's fields: a line whose sum does not match (damaged or
// cut short) is not an entry.
std::string Checksum(const std::string& text) {
    // Every byte of the body goes into the sum, tabs included, so changing any field or moving
    // text between fields changes it.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    char buf[9];
    // The result is eight zero-padded upper-case hex digits. ParseEntry compares them as text, so
    // a lower-case checksum does not match.
    std::snprintf(buf, sizeof buf, "%08X", h);
    return buf;
}

// Empty parts are kept: "a", tab, tab, "b" gives three parts, and an empty string gives one. This
// is why a line with no interfaces still has five fields.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

// The folder of the registry file, ending in "/": a library in it (or below
// it) is recorded relative to it, so that the folder can move as a whole.
std::string RegistryFolder(const std::string& registry) {
    // The path is normalized first, so "/srv/app/./components.reg" gives "/srv/app/". The trailing
    // slash stops "/srv/app2/x.so" from matching the prefix "/srv/app".
    std::string folder = std::filesystem::path(AbsolutePath(registry)).parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string RecordedLibrary(const std::string& library, const std::string& folder) {
    const std::string file = AbsolutePath(library);
    // The file must be strictly longer than the folder, so the folder itself is never recorded as
    // an empty name. For example, folder "/srv/app/" and "/srv/app/lib/c.so" give "lib/c.so";
    // anything outside the folder stays absolute.
    if (file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0) return file.substr(folder.size());
    return file;
}

// One line per class: identity, prog id, library, interfaces, checksum.
std::string FormatEntry(const RegisteredClass& c, const std::string& folder) {
    std::string ifaces;
    for (const auto& i : c.interfaces) {
        if (!ifaces.empty()) ifaces += ',';
        ifaces += i.toString();
    }
    // The checksum covers the fields exactly as written, relative library included, which is the
    // text ParseEntry rebuilds from the first four fields.
    std::string body = c.clsid.toString() + '\t' + c.progId + '\t' + RecordedLibrary(c.library, folder) + '\t' + ifaces;
    return body + '\t' + Checksum(body);
}

// An entry read with its library as an absolute path: a relative one is taken
// from the registry's folder, an absolute one (as older registries hold) as it is.
bool ParseEntry(const std::string& rawLine, const std::string& folder, RegisteredClass& out) {
    std::string line = rawLine;
    // A trailing carriage return is dropped so that lines ending in CRLF still pass the checksum.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto fields = Split(line, '\t');
    // The header line written by UpdateRegistry has no tabs, so it splits into one field and is
    // skipped here like a damaged line.
    if (fields.size() != 5) return false;
    std::string body = fields[0] + '\t' + fields[1] + '\t' + fields[2] + '\t' + fields[3];
    if (Checksum(body) != fields[4]) return false;
    auto clsid = Guid::parse(fields[0]);
    // An empty library field rejects the line, which is why RegisterClasses refuses an empty
    // library.
    if (!clsid || fields[2].empty()) return false;
    RegisteredClass c;
    c.clsid = *clsid;
    c.progId = fields[1];
    // A relative path is joined to the registry's folder and normalized, so after the folder moves
    // the same line resolves to the new place.
    c.library = fields[2].front() == '/' ? fields[2] : AbsolutePath(folder + fields[2]);
    if (!fields[3].empty()) {
        for (const auto& text : Split(fields[3], ',')) {
            auto iid = Guid::parse(text);
            // One malformed interface identity discards the whole entry, not just that identity.
            if (!iid) return false;
            c.interfaces.push_back(*iid);
        }
    }
    out = std::move(c);
    return true;
}

std::vector<RegisteredClass> ReadRegistry(const std::string& path) {
    std::vector<RegisteredClass> entries;
    const std::string folder = RegistryFolder(path);
    // A missing or unreadable file yields no lines, so the result is an empty list and no error is
    // reported.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
        RegisteredClass c;
        if (ParseEntry(line, folder, c)) entries.push_back(std::move(c));
    }
    return entries;
}

// Rewrites the registry under an exclusive lock, through a temporary file.
template <class Change>
HRESULT UpdateRegistry(Change change) {
    const std::string path = RegistryPath();
    const std::string lockPath = path + ".lock";
    // The lock is held on a separate file that this code never deletes, so it stays the same file
    // while the registry itself is rewritten.
    int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd < 0) return REGDB_E_WRITEREGDB;
    if (::flock(lockFd, LOCK_EX) != 0) {
        ::close(lockFd);
        return REGDB_E_WRITEREGDB;
    }
    // The registry is read only after the lock is held, so a writer that finished just before is
    // not overwritten. Lines that fail to parse are not carried over, so this rewrite drops them.
    auto entries = ReadRegistry(path);
    change(entries);
    const std::string folder = RegistryFolder(path);
    std::string text = "; Component registry: identity, prog id, library, interfaces, checksum\n";
    for (const auto& e : entries) text += FormatEntry(e, folder) + '\n';
    HRESULT result = S_OK;
    int error = 0;
    // On failure the event log gets the path and the error text, and the caller gets
    // REGDB_E_WRITEREGDB.
    if (!sys::WriteFileAtomic(path, text, sys::AtomicFile::kModeOfTarget, false, &error)) {
        result = REGDB_E_WRITEREGDB;
        sys::ReportEvent("qzcom", sys::EventType::Error,
                         "Cannot write the component registry " + path + ": " + std::strerror(error));
    }
    ::flock(lockFd, LOCK_UN);
    ::close(lockFd);
    return result;
}

// This mutex guards the cache of loaded libraries. The map is a function-local static, so it is
// built on first use.
std::mutex gLoadMutex;
std::map<std::string, void*>& LoadedLibraries() {
    static std::map<std::string, void*> libraries;
    return libraries;
}

HRESULT LoadLibrary(const std::string& file, void*& handle) {
    std::lock_guard lock(gLoadMutex);
    auto& loaded = LoadedLibraries();
    if (auto it = loaded.find(file); it != loaded.end()) {
        handle = it->second;
        return S_OK;
    }
    std::error_code ec;
    // A missing path, a folder, or anything else that is not a regular file fails before dlopen is
    // tried, with the same code as a failed load.
    if (!std::filesystem::is_regular_file(file, ec)) return E_MOD_NOT_FOUND;
    // RTLD_NOW resolves every symbol at once, so a library with unresolved symbols fails here.
    // RTLD_LOCAL keeps its symbols out of the global scope, so each library's entry points are
    // reached only through its own handle.
    handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return E_MOD_NOT_FOUND;
    loaded[file] = handle;  // kept loaded for the life of the process
    return S_OK;
}

HRESULT CallRegistration(const std::string& library, const char* entry) {
    // This load is not cached and never closed. Making the path absolute gives it a slash, so
    // dlopen opens that file instead of searching the library paths for a bare name.
    void* handle = ::dlopen(AbsolutePath(library).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return E_MOD_NOT_FOUND;
    // Both registration entry points have the same signature, so one pointer type serves both.
    auto fn = reinterpret_cast<DllRegisterServerFn>(::dlsym(handle, entry));
    if (!fn) return E_PROC_NOT_FOUND;
    try {
        // An exception leaving the library becomes E_UNEXPECTED instead of reaching the caller.
        return fn();
    } catch (...) {
        return E_UNEXPECTED;
    }
}

}  // namespace

HRESULT RegisterServer(const std::string& library) {
    return CallRegistration(library, "DllRegisterServer");
}

HRESULT UnregisterServer(const std::string& library) {
    return CallRegistration(library, "DllUnregisterServer");
}

std::string RegistryPath() {
    // The order is: a non-empty QZ_COM_REGISTRY, then the folder of the library that contains this
    // function, then a bare name relative to the current folder.
    if (const char* env = std::getenv(kRegistryVariable); env && *env) return env;
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&RegistryPath), &info) && info.dli_fname) {
        auto folder = std::filesystem::path(AbsolutePath(info.dli_fname)).parent_path();
        return (folder / kRegistryFile).string();
    }
    return kRegistryFile;
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    auto abs = std::filesystem::absolute(path, ec);
    // When the path cannot be made absolute, it comes back unchanged.
    if (ec) return path;
    // Normalization is lexical only: "/a/b/../c" gives "/a/c" even if b is a symbolic link.
    return abs.lexically_normal().string();
}

bool LookupClass(const Guid& clsid, RegisteredClass& out) {
    // The file is read anew on every call, so changes by other processes show at once. If two
    // lines share an identity, the first one wins.
    for (auto& c : ReadRegistry(RegistryPath())) {
        if (c.clsid == clsid) {
            out = std::move(c);
            return true;
        }
    }
    return false;
}

std::vector<RegisteredClass> RegisteredClasses() {
    return ReadRegistry(RegistryPath());
}

HRESULT RegisterClasses(const std::vector<RegisteredClass>& classes) {
    // Every entry is checked before the registry is touched, so one bad entry leaves the file
    // unchanged. Tabs and line breaks would break the line format, and an empty library could be
    // written but never read back.
    for (const auto& c : classes) {
        if (c.library.empty() || c.library.find_first_of("\t\n\r") != std::string::npos ||
            c.progId.find_first_of("\t\n\r,") != std::string::npos)
            return E_INVALIDARG;
    }
    return UpdateRegistry([&](std::vector<RegisteredClass>& entries) {
        for (const auto& c : classes) {
            // Entries are replaced by identity: an earlier entry for the same class, from any
            // library, is removed, and the new one goes last.
            std::erase_if(entries, [&](const RegisteredClass& e) { return e.clsid == c.clsid; });
            entries.push_back(c);
        }
    });
}

HRESULT UnregisterLibrary(const std::string& library) {
    // ParseEntry returns libraries as normalized absolute paths, so the argument is normalized the
    // same way before comparing. A path reached through a different symbolic link does not match.
    const std::string file = AbsolutePath(library);
    return UpdateRegistry([&](std::vector<RegisteredClass>& entries) {
        std::erase_if(entries, [&](const RegisteredClass& e) { return e.library == file; });
    });
}

HRESULT CreateInstance(const Guid& clsid, const Guid& iid, void** ppv) {
    // ppv is cleared first so that every failure below leaves it null.
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    RegisteredClass entry;
    if (!LookupClass(clsid, entry)) return REGDB_E_CLASSNOTREG;
    void* handle = nullptr;
    // Failure codes pass through unchanged; E_MOD_NOT_FOUND means the file is missing or fails to
    // load.
    if (HRESULT h = LoadLibrary(entry.library, handle); Failed(h)) return h;
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(::dlsym(handle, "DllGetClassObject"));
    if (!getClassObject) return E_PROC_NOT_FOUND;
    try {
        // The Ptr releases the factory on every return path, after CreateInstance has taken its
        // own reference to the object.
        Ptr<IClassFactory> factory;
        HRESULT h = getClassObject(clsid, IClassFactory::IID, factory.put());
        if (Failed(h)) return h;
        // A success code with no factory is treated as a broken library.
        if (!factory) return E_UNEXPECTED;
        return factory->CreateInstance(nullptr, iid, ppv);
    } catch (...) {
        *ppv = nullptr;
        // ppv was cleared just above, in case the factory wrote to it before throwing.
        return E_UNEXPECTED;
    }
}

std::string ResultText(HRESULT h) {
    // Switching on the unsigned value lets the cases be written as hex codes. A code not listed,
    // such as 0x80001234, comes back as "Error 0x80001234.".
    switch (static_cast<std::uint32_t>(h)) {
    case 0x00000000: return "La operación se completó correctamente.";
    case 0x80004001: return "No implementado.";
    case 0x80004002: return "No se admite esta interfaz.";
    case 0x80004003: return "Puntero no válido.";
    case 0x80004005: return "Error no especificado.";
    case 0x8000FFFF: return "Error irrecuperable.";
    case 0x8007000E: return "Memoria insuficiente para completar esta operación.";
    case 0x80070057: return "Uno o más argumentos no son válidos.";
    case 0x80070005: return "Acceso denegado.";
    case 0x8007007E: return "No se puede encontrar el módulo especificado.";
    case 0x8007007F: return "No se encontró el procedimiento especificado.";
    case 0x80040110: return "La clase no admite agregación.";
    case 0x80040111: return "La clase no está disponible en este servidor.";
    case 0x80040154: return "Clase no registrada.";
    case 0x80040151: return "No se pudo escribir en el registro de componentes.";
    case 0x80040201: return "No se pudo registrar la clase.";
    default: break;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "Error 0x%08X.", static_cast<std::uint32_t>(h));
    return buf;
}

}  // namespace com
