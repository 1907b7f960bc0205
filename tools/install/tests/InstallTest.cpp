#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <map>

#include "ModIni.h"
#include "ModVar.h"
#include "dbbuild/DbBuild.h"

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
