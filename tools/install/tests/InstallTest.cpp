#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

#include "com/Runtime.h"
#include "dbbuild/DbBuild.h"
#include "shell/ModIni.h"
#include "shell/ModVar.h"

namespace {

int Install(const QString& prefix) {
    const std::string command = std::string("'") + QZINSTALL + "' '" + prefix.toStdString() + "' 2>/dev/null";
    return std::system(command.c_str());
}

// Rows of sqlite_master, or -1 when the file cannot be read with that key.
int TableCount(const QString& file, const QString& key) {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        if (!key.isEmpty()) {
            // The test's keys hold letters and digits only.
            const QByteArray pragma = "PRAGMA key = '" + key.toUtf8() + "';";
            sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            count = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return count;
}

std::map<QString, QByteArray> Snapshot(const QString& root) {
    std::map<QString, QByteArray> files;
    QDir dir(root);
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot)) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::ReadOnly);
        files[name] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    }
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (auto& [name, hash] : Snapshot(dir.filePath(sub))) files[sub + "/" + name] = hash;
    return files;
}

// A program folder under root whose path, with its last slash, is `length` bytes long.
QString FolderOfLength(const QString& root, int length) {
    QString folder = root + "/";
    while (folder.size() + 100 + 1 + 20 < length) folder += QString(100, 'n') + "/";
    return folder + QString(length - folder.size() - 1, 'q') + "/";
}

}  // namespace

// The data folder's longest database path is what the engine allows: an
// install into a folder one byte longer, or into one the settings file cannot
// hold, stops before it writes anything.
TEST(Install, AFolderTheDatabasesOrSettingsCannotUseWritesNothing) {
    QTemporaryDir tmp;
    const int longest = int(dbbuild::MaxDatabasePath()) - int(strlen("BASES/IMPORTA/RQ05MUESTRA.MDB"));
    const QString fits = FolderOfLength(tmp.path() + "/cabe", longest);
    ASSERT_EQ(fits.size(), longest);
    ASSERT_EQ(0, Install(fits));
    Lee_Parametros(Lee_Clave_Cifrado(fits + kFicheroClave), fits + "QZ8005.ini");
    EXPECT_EQ(gsUbica, fits + "BASES/");  // a value far beyond 254 characters, read whole
    EXPECT_GT(TableCount(gsRutaImporta + "RQ05MUESTRA.MDB", ""), 0);
    EXPECT_GT(TableCount(gsUbica + gsBaseDatos, gsClave), 0);

    for (const QString& folder : {FolderOfLength(tmp.path() + "/larga", longest + 1), tmp.path() + "/con\nsalto/",
                                  tmp.path() + QString::fromUtf8("/łódź/")}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_NE(0, Install(folder));
        // not even the first folder of the path is made
        EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/" + folder.mid(tmp.path().size() + 1).section('/', 0, 0)));
    }
}

TEST(Install, LaysOutSettingsKeyAndEncryptedDatabases) {
    QTemporaryDir tmp;
    const QString prefix = tmp.path() + "/QZ8005/";
    ASSERT_EQ(0, Install(prefix));

    struct stat st {};
    ASSERT_EQ(0, ::stat(QFile::encodeName(prefix + kFicheroClave).constData(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    const QString key = Lee_Clave_Cifrado(prefix + kFicheroClave);
    EXPECT_EQ(9, key.size());

    Lee_Parametros(key, prefix + "QZ8005.ini");
    EXPECT_EQ("", gsNetConfig);
    EXPECT_EQ(prefix + "BASES/", gsUbica);
    EXPECT_EQ("BASQZ.MDB", gsBaseDatos);
    EXPECT_EQ("BASAX.MDB", gsBaseAux);
    EXPECT_EQ("BASEXP.MDB", gsBaseExporta);
    for (const QString* v : {&gsRutaImporta, &gsUbiExporta, &gsUbiTemporal, &gsExtenXmlC, &gsUbiInforme, &gsInforme1,
                             &gsInforme2, &gsNombreXml})
        EXPECT_FALSE(v->isEmpty());
    EXPECT_TRUE(QDir(gsUbiTemporal).exists());
    EXPECT_NE(0, gsExtenXmlC.compare("zip", Qt::CaseInsensitive));
    // the extension the sending folder's cleanup looks for
    EXPECT_EQ(gsExtenXmlC, "S05");
    EXPECT_EQ(gsDisquete, "/media/floppy/");
    EXPECT_EQ(16, gsClave.size());
    // The stored password is not the password.
    EXPECT_FALSE(QFile(prefix + "QZ8005.ini").open(QIODevice::ReadOnly) &&
                 QFile(prefix + "QZ8005.ini").readAll().contains(gsClave.toLatin1()));

    EXPECT_GT(TableCount(gsUbica + gsBaseDatos, gsClave), 0);
    EXPECT_EQ(-1, TableCount(gsUbica + gsBaseDatos, ""));
    EXPECT_GT(TableCount(gsUbica + gsBaseAux, gsClave), 0);
    EXPECT_GT(TableCount(gsUbiExporta + gsBaseExporta, ""), 0);
    EXPECT_GT(TableCount(gsRutaImporta + "RQ05MUESTRA.MDB", ""), 0);

    // The printer: the system's default one.
    QFile ini(prefix + "QZ8005.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("[Plataforma]\r\nIMPRESORA=\r\n"));
    EXPECT_TRUE(QFile::exists(gsUbiInforme + gsInforme1));
    EXPECT_TRUE(QFile::exists(gsUbiInforme + gsInforme2));
}

TEST(Install, ReportTemplatesAreProgramFilesReplacedOnInstall) {
    QTemporaryDir tmp;
    const QString prefix = tmp.path() + "/";
    ASSERT_EQ(0, Install(prefix));
    const QString plantilla = prefix + "INFORMES/QZ8005_1.RPT";
    QFile f(plantilla);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray entregada = f.readAll();
    f.close();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("changed");
    f.close();
    ASSERT_EQ(0, Install(prefix));
    // the report folder of the settings, wherever it is
    ASSERT_TRUE(Escribe_Ini("Informe", "UBIRPT", prefix + "OTRA/", prefix + "QZ8005.ini"));
    ASSERT_EQ(0, Install(prefix));
    for (const QString& fichero : {plantilla, prefix + "OTRA/QZ8005_1.RPT"}) {
        QFile g(fichero);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << fichero.toStdString();
        EXPECT_EQ(g.readAll(), entregada) << fichero.toStdString();
    }
    EXPECT_TRUE(QFile::exists(prefix + "OTRA/QZ8005_2.RPT"));
}

TEST(Install, InstallingAgainReplacesNothing) {
    QTemporaryDir tmp;
    const QString prefix = tmp.path() + "/";
    ASSERT_EQ(0, Install(prefix));
    // User data: a changed setting and a changed database.
    ASSERT_TRUE(Escribe_Ini("Parametros", "NETCONFIG", "L", prefix + "QZ8005.ini"));
    {
        QFile f(prefix + "BASES/DISK/BASEXP.MDB");
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("user data");
    }
    QFile::remove(prefix + "BASES/BASAX.MDB");
    const auto before = Snapshot(prefix);

    ASSERT_EQ(0, Install(prefix));
    auto after = Snapshot(prefix);
    ASSERT_TRUE(after.count("BASES/BASAX.MDB"));  // a missing database is made again
    after.erase("BASES/BASAX.MDB");
    EXPECT_EQ(before, after);

    const QString key = Lee_Clave_Cifrado(prefix + kFicheroClave);
    Lee_Parametros(key, prefix + "QZ8005.ini");
    EXPECT_GT(TableCount(prefix + "BASES/BASAX.MDB", gsClave), 0);  // with the same password
}

// A registry line as older registries held every entry: the library's absolute path.
QByteArray AbsoluteEntry(const QString& clsid, const QString& library) {
    const QByteArray body = (clsid + "\tQZ8005LIB.QZADO05\t").toUtf8() + QFile::encodeName(library) + "\t";
    std::uint32_t h = 2166136261u;
    for (unsigned char c : body) {
        h ^= c;
        h *= 16777619u;
    }
    return body + "\t" + QByteArray::number(h, 16).toUpper().rightJustified(8, '0') + "\n";
}

// The program folder moved whole, then installed again at its new place: the
// settings of its own layout and its registered components follow it; the
// databases, the key, the password and every choice of the user stay.
TEST(Install, AMovedProgramFolderIsPointedAtItsNewPlace) {
    struct Case {
        const char* name;
        const char* netconfig;
        const char* ubica;  // "" for the installed one
    } cases[] = {{"local", "L", ""}, {"network", "R", "/srv/red/BASES/"}};
    const QString clsid = "{11111111-2222-3333-4444-555555555555}";
    for (const auto& c : cases) {
        QTemporaryDir tmp;
        const QString before = tmp.path() + "/antes/QZ8005/", after = tmp.path() + "/después/QZ8005/";
        ASSERT_EQ(0, Install(before)) << c.name;
        const QString ini = before + "QZ8005.ini";
        ASSERT_TRUE(Escribe_Ini("Parametros", "NETCONFIG", c.netconfig, ini));
        if (*c.ubica) {
            ASSERT_TRUE(Escribe_Ini("Parametros", "UBICA", c.ubica, ini));
        }
        ASSERT_TRUE(Escribe_Ini("Exporta", "UBIEXP", "/media/usb/", ini));  // chosen elsewhere
        ASSERT_TRUE(Escribe_Ini("Plataforma", "IMPRESORA", "PDF:" + before + "PDF/", ini));
        for (const auto& [file, bytes] :
             {std::pair{QString("QZ8005LIB.so"), QByteArray("library")},
              std::pair{QString("components.reg"), AbsoluteEntry(clsid, before + "QZ8005LIB.so")}}) {
            QFile f(before + file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const auto kept = Snapshot(before);
        const QString password = Lee_Ini("Parametros", "BASPWD", ini);
        ASSERT_TRUE(QDir().mkpath(tmp.path() + "/después"));
        ASSERT_TRUE(QDir().rename(before, after));

        ASSERT_EQ(0, Install(after)) << c.name;
        const QString moved = after + "QZ8005.ini";
        EXPECT_EQ(Lee_Ini("Parametros", "NETCONFIG", moved), c.netconfig) << c.name;
        EXPECT_EQ(Lee_Ini("Parametros", "UBICA", moved), *c.ubica ? QString(c.ubica) : after + "BASES/") << c.name;
        EXPECT_EQ(Lee_Ini("Parametros", "UBIDISK", moved), after + "BASES/DISK/") << c.name;
        EXPECT_EQ(Lee_Ini("Importa", "RUTA", moved), after + "BASES/IMPORTA/") << c.name;
        EXPECT_EQ(Lee_Ini("Exporta", "UBITMP", moved), after + "BASES/TEMP/") << c.name;
        EXPECT_EQ(Lee_Ini("Informe", "UBIRPT", moved), after + "INFORMES/") << c.name;
        EXPECT_EQ(Lee_Ini("Exporta", "UBIEXP", moved), "/media/usb/") << c.name;
        EXPECT_EQ(Lee_Ini("Plataforma", "IMPRESORA", moved), "PDF:" + before + "PDF/") << c.name;
        // Nothing but the settings and the registry changed: databases, key, password.
        auto now = Snapshot(after);
        now.erase("components.reg.lock");  // the registry's lock, made by its first change
        auto then = kept;
        for (const char* file : {"QZ8005.ini", "components.reg"}) {
            EXPECT_NE(now[file], then[file]) << c.name << " " << file;
            now.erase(file);
            then.erase(file);
        }
        EXPECT_EQ(now, then) << c.name;
        EXPECT_EQ(Lee_Ini("Parametros", "BASPWD", moved), password) << c.name;

        setenv("QZ_COM_REGISTRY", QFile::encodeName(after + "components.reg").constData(), 1);
        com::RegisteredClass entry;
        ASSERT_TRUE(com::LookupClass(*com::Guid::parse(clsid.toStdString()), entry)) << c.name;
        EXPECT_EQ(entry.library, QFile::encodeName(after + "QZ8005LIB.so").toStdString()) << c.name;
        unsetenv("QZ_COM_REGISTRY");
        QFile reg(after + "components.reg");
        ASSERT_TRUE(reg.open(QIODevice::ReadOnly));
        EXPECT_TRUE(reg.readAll().contains("\tQZ8005LIB.so\t")) << c.name;
    }
}
