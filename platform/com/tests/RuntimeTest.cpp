/*
 * Exercises the runtime end to end, using a test component library and a library that has no entry
 * points. The Runtime fixture points QZ_COM_REGISTRY at a fresh temporary registry for each test,
 * so registrations never leak between tests. The plain TEST cases cover Guid parsing and Error,
 * which need no registry. Tests register either through a library's own entry point or by calling
 * RegisterClasses directly, then check lookups, creation, reference counts, result codes and the
 * registry's text.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestComponent.h"
#include "com/Error.h"
#include "com/Runtime.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace com;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets a registry file of its own in a temporary folder.
class Runtime : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tmp_.dir();
        registry_ = dir_ / "components.reg";
        // The last argument overwrites any value already set, so RegistryPath picks this file for
        // the whole test.
        setenv("QZ_COM_REGISTRY", registry_.c_str(), 1);
    }
    void TearDown() override { unsetenv("QZ_COM_REGISTRY"); }
    // ASSERT_EQ inside a helper returns only from the helper, so the calling test carries on after
    // a failed registration.
    static void RegisterTestComponent() { ASSERT_EQ(S_OK, RegisterServer(TEST_COMPONENT)); }
    qztest::TempDir tmp_;
    fs::path dir_;
    fs::path registry_;
};

}  // namespace

TEST(Guid, ParsesAndFormats) {
    constexpr Guid g = makeGuid("{84C8276D-6463-415D-870C-02BB40D3CBFF}");
    EXPECT_EQ("{84C8276D-6463-415D-870C-02BB40D3CBFF}", g.toString());
    // Lower-case text without braces parses to the same value as the upper-case braced form.
    EXPECT_EQ(g, Guid::parse("84c8276d-6463-415d-870c-02bb40d3cbff"));
    EXPECT_EQ(0x84C8276Du, g.data1);
    EXPECT_EQ(0xFFu, g.data4[7]);
    // The bad texts cover a wrong length, a non-hex digit, a wrong separator, wrong brackets, and
    // dashes moved out of place.
    for (const char* bad : {"", "{84C8276D-6463-415D-870C-02BB40D3CBF}", "{84C8276D-6463-415D-870C-02BB40D3CBFG}",
                            "{84C8276D+6463-415D-870C-02BB40D3CBFF}", "(84C8276D-6463-415D-870C-02BB40D3CBFF)",
                            "00000000-0000-0000-0000--00000000000", "00000000-0000-0000-0000-00000000000-",
                            "00000000-0000-0000-00000-0000000000", "{00000000-0000-0000-0000-0000000-0000}"})
        EXPECT_FALSE(Guid::parse(bad).has_value()) << bad;
    // Taken from a longer text, without a terminating zero after it.
    const std::string line = "00000000-0000-0000-0000--000000000001";
    // The view stops where the string goes on, so the stray dash at position 24 must be caught
    // inside the view alone.
    EXPECT_FALSE(Guid::parse(std::string_view(line).substr(0, 36)).has_value());
}

TEST_F(Runtime, CreatesRegisteredClassAndReleasesIt) {
    RegisterTestComponent();
    RegisteredClass entry;
    ASSERT_TRUE(LookupClass(CLSID_Calculator, entry));
    EXPECT_EQ("QzTest.Calculator", entry.progId);
    // The stored library is the normalized absolute path, whatever form TEST_COMPONENT takes.
    EXPECT_EQ(AbsolutePath(TEST_COMPONENT), entry.library);

    bool destroyed = false;
    {
        Ptr<ICalculator> calc;
        ASSERT_EQ(S_OK, CreateInstance(CLSID_Calculator, calc));
        EXPECT_EQ(5, calc->Add(2, 3));
        calc->WatchDestruction(&destroyed);

        // An interface answers for its base, and IUnknown gives one identity.
        Ptr<IScaledCalculator> scaled;
        ASSERT_EQ(S_OK, calc.query(scaled));
        EXPECT_EQ(70, scaled->Scale(7));
        Ptr<ICalculator> again;
        EXPECT_EQ(S_OK, scaled.query(again));
        Ptr<IUnknown> u1, u2;
        calc.query(u1);
        scaled.query(u2);
        // Both IUnknown queries return the same pointer, because Object always answers IUnknown by
        // casting through its first interface.
        EXPECT_EQ(u1.get(), u2.get());

        // RTLD_NOLOAD returns a handle only for a library that is already loaded, which also shows
        // that CreateInstance loaded it.
        void* h = dlopen(TEST_COMPONENT, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(nullptr, h);
        auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(dlsym(h, "DllCanUnloadNow"));
        // Each live Object counts in the library's module count, so unloading is refused while the
        // calculator is alive.
        EXPECT_EQ(S_FALSE, canUnload());
        calc.reset();
        scaled.reset();
        again.reset();
        u1.reset();
        // Five pointers each hold a reference, so the object goes only when the last one, u2, is
        // released.
        EXPECT_FALSE(destroyed);
        u2.reset();
        EXPECT_TRUE(destroyed);
        // With the object and its factory both gone, the count is back to zero.
        EXPECT_EQ(S_OK, canUnload());
    }
}

TEST_F(Runtime, FailuresAreResultCodes) {
    RegisterTestComponent();
    // The pointer starts non-null so the test can show that a failed call clears it.
    void* out = reinterpret_cast<void*>(1);
    constexpr Guid unknownIid = makeGuid("{11111111-2222-3333-4444-555555555555}");
    EXPECT_EQ(E_NOINTERFACE, CreateInstance(CLSID_Calculator, unknownIid, &out));
    EXPECT_EQ(nullptr, out);
    // This identity was never registered; here an interface id is used as a class id.
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CreateInstance(unknownIid, ICalculator::IID, &out));
    EXPECT_EQ(E_POINTER, CreateInstance(CLSID_Calculator, ICalculator::IID, nullptr));

    const Guid missing = makeGuid("{22222222-2222-3333-4444-555555555555}");
    const Guid noEntry = makeGuid("{33333333-2222-3333-4444-555555555555}");
    // These entries are written directly, bypassing any library. One points at a file that does
    // not exist, the other at a library without DllGetClassObject.
    ASSERT_EQ(S_OK, RegisterClasses({{missing, "QzTest.Missing", (dir_ / "absent.so").string(), {}},
                                     {noEntry, "QzTest.NoEntry", AbsolutePath(NO_ENTRY_LIBRARY), {}}}));
    EXPECT_EQ(E_MOD_NOT_FOUND, CreateInstance(missing, ICalculator::IID, &out));
    EXPECT_EQ(E_PROC_NOT_FOUND, CreateInstance(noEntry, ICalculator::IID, &out));
    EXPECT_EQ(nullptr, out);
}

TEST_F(Runtime, UnregisteringRemovesExactlyItsEntries) {
    const Guid foreign = makeGuid("{44444444-2222-3333-4444-555555555555}");
    // This entry belongs to another library and must survive the test component's unregistration.
    ASSERT_EQ(S_OK, RegisterClasses({{foreign, "QzTest.Foreign", "/opt/elsewhere/foreign.so", {ICalculator::IID}}}));
    RegisterTestComponent();
    RegisterTestComponent();  // again: entries replaced, not doubled
    // One foreign entry plus the test component's classes, which are counted once even though they
    // were registered twice.
    EXPECT_EQ(3u, RegisteredClasses().size());

    ASSERT_EQ(S_OK, UnregisterServer(TEST_COMPONENT));
    auto left = RegisteredClasses();
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(foreign, left[0].clsid);
    EXPECT_EQ("/opt/elsewhere/foreign.so", left[0].library);
    ASSERT_EQ(1u, left[0].interfaces.size());
    RegisteredClass entry;
    EXPECT_FALSE(LookupClass(CLSID_Calculator, entry));
}

TEST_F(Runtime, DamagedRegistryReadsAsNotRegisteredAndIsLeftAlone) {
    RegisterTestComponent();
    const std::string good = ReadFile(registry_);
    // The good text is the base for three damaged copies: one cut short inside the entry, one of
    // binary bytes, and one with a changed prog id letter that breaks the checksum.
    const std::string damaged[] = {
        good.substr(0, good.find("QzTest.Calculator") + 30),  // cut short
        std::string("\x00\xff\x13garbage\n\t\t\t\t\n", 16),   // binary
        [&] {
            std::string s = good;
            s[s.find("QzTest.Calculator") + 3] = 'X';
            return s;
        }(),
    };
    for (const auto& content : damaged) {
        { std::ofstream(registry_, std::ios::binary | std::ios::trunc) << content; }
        void* out = nullptr;
        EXPECT_EQ(REGDB_E_CLASSNOTREG, CreateInstance(CLSID_Calculator, ICalculator::IID, &out));
        // Lookups only read, so the damaged file stays byte for byte as it was.
        EXPECT_EQ(content, ReadFile(registry_));
    }
    fs::remove(registry_);
    void* out = nullptr;
    // With no file at all the class reads as unregistered, and the lookup does not create the
    // file.
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CreateInstance(CLSID_Calculator, ICalculator::IID, &out));
    EXPECT_FALSE(fs::exists(registry_));
}

TEST_F(Runtime, RegistrationOfLibrariesThatCannotRegister) {
    EXPECT_EQ(E_MOD_NOT_FOUND, RegisterServer((dir_ / "absent.so").string()));
    EXPECT_EQ(E_PROC_NOT_FOUND, RegisterServer(NO_ENTRY_LIBRARY));
    EXPECT_EQ(E_PROC_NOT_FOUND, UnregisterServer(NO_ENTRY_LIBRARY));
    // The failed registrations never reached the registry, so its file was never created.
    EXPECT_FALSE(fs::exists(registry_));
}

TEST_F(Runtime, RegistrationToolRegistersAndUnregisters) {
    const std::string tool = std::string(QZREGSVR) + " -s " + TEST_COMPONENT;
    // The registration tool runs as a separate process and is judged only by its exit status.
    ASSERT_EQ(0, std::system(tool.c_str()));
    RegisteredClass entry;
    EXPECT_TRUE(LookupClass(CLSID_Other, entry));
    ASSERT_EQ(0, std::system((std::string(QZREGSVR) + " -u -s " + TEST_COMPONENT).c_str()));
    EXPECT_FALSE(LookupClass(CLSID_Other, entry));
    // A library without entry points makes the tool exit non-zero; its error output is discarded.
    EXPECT_NE(0, std::system((std::string(QZREGSVR) + " -s " + NO_ENTRY_LIBRARY + " 2>/dev/null").c_str()));
}

TEST(Error, CarriesNumberAndDescription) {
    try {
        throw Error(-2147467259, "Error no especificado", "QZ8005LIB");
    } catch (const std::exception& e) {
        auto* err = dynamic_cast<const Error*>(&e);
        ASSERT_NE(nullptr, err);
        EXPECT_EQ(-2147467259, err->number());
        EXPECT_EQ("Error no especificado", err->description());
        // what() gives the description, because Error builds its base exception from it.
        EXPECT_STREQ("Error no especificado", e.what());
    }
    EXPECT_EQ("Clase no registrada.", ResultText(REGDB_E_CLASSNOTREG));
}

TEST_F(Runtime, AFolderThatMovesTakesTheLibrariesBesideItsRegistry) {
    const fs::path folder = dir_ / "QZ8005";
    fs::create_directories(folder / "lib");
    // The copy puts a library inside the registry's folder, so it is recorded relative to that
    // folder.
    fs::copy_file(TEST_COMPONENT, folder / "lib" / "calc.so");
    setenv("QZ_COM_REGISTRY", (folder / "components.reg").c_str(), 1);
    // Entries outside the registry's folder, as older registries held every one, stay absolute.
    const Guid foreign = makeGuid("{44444444-2222-3333-4444-555555555555}");
    ASSERT_EQ(S_OK, RegisterClasses({{foreign, "QzTest.Foreign", "/opt/elsewhere/foreign.so", {ICalculator::IID}}}));
    ASSERT_EQ(S_OK, RegisterServer((folder / "lib" / "calc.so").string()));
    const std::string text = ReadFile(folder / "components.reg");
    EXPECT_NE(std::string::npos, text.find("\tlib/calc.so\t")) << text;
    EXPECT_NE(std::string::npos, text.find("\t/opt/elsewhere/foreign.so\t")) << text;
    // No line holds the temporary folder's path, so nothing ties the file to the old place.
    EXPECT_EQ(std::string::npos, text.find(dir_.string())) << text;

    const fs::path moved = dir_ / "elsewhere" / "QZ8005";
    fs::create_directories(moved.parent_path());
    // The whole folder moves, registry and library together.
    fs::rename(folder, moved);
    setenv("QZ_COM_REGISTRY", (moved / "components.reg").c_str(), 1);
    RegisteredClass entry;
    ASSERT_TRUE(LookupClass(CLSID_Calculator, entry));
    // The relative entry now resolves under the new folder.
    EXPECT_EQ((moved / "lib" / "calc.so").string(), entry.library);
    ASSERT_TRUE(LookupClass(foreign, entry));
    EXPECT_EQ("/opt/elsewhere/foreign.so", entry.library);
    Ptr<ICalculator> calc;
    // Creation loads the copy from its new path, which is a different key in the load cache.
    ASSERT_EQ(S_OK, CreateInstance(CLSID_Calculator, calc));
    EXPECT_EQ(5, calc->Add(2, 3));
    calc.reset();
    // Unregistering from the new place removes the entries read from the old one.
    ASSERT_EQ(S_OK, UnregisterLibrary((moved / "lib" / "calc.so").string()));
    ASSERT_EQ(1u, RegisteredClasses().size());
    EXPECT_EQ(foreign, RegisteredClasses()[0].clsid);
}
