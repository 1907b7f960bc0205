// Lays out an installation's data around an installed program folder:
// the cipher key, the settings file with the per-installation database
// password, the data folders and the delivered databases. What exists is
// user data and is never replaced. Run on a program folder that moved, it
// points the settings of the folder's own layout and the registered
// components at the new place.
#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "com/Runtime.h"
#include "dbbuild/DbBuild.h"
#include "qzdata/DataSql.h"
#include "settings/Cifrado.h"
#include "settings/Ini.h"
#include "system/AtomicFile.h"
#include "system/Codepage.h"
#include "system/System.h"

namespace {

QString RandomText(int length) {
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    std::random_device device;
    std::uniform_int_distribution<int> pick(0, int(sizeof alphabet) - 2);
    QString text;
    for (int i = 0; i < length; ++i) text += QLatin1Char(alphabet[pick(device)]);
    return text;
}

bool Fail(const QString& message) {
    std::fprintf(stderr, "qzinstall: %s\n", message.toLocal8Bit().constData());
    return false;
}

QString ErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The key file, made with a new key when missing; readable by its owner alone
// from the moment it exists.
bool EnsureKey(const QString& file, QString& key) {
    if (QFile::exists(file)) {
        key = Lee_Clave_Cifrado(file);
        if (key.size() < 2) return Fail(QStringLiteral("the key file %1 cannot be read").arg(file));
        return true;
    }
    key = RandomText(9);
    int error = 0;
    if (!sys::WriteFileAtomic(QFile::encodeName(file).toStdString(), (key.toLatin1() + "\n").toStdString(), 0600, false,
                              &error))
        return Fail(QStringLiteral("cannot write %1: %2").arg(file, ErrorText(error)));
    return true;
}

struct Setting {
    const char* section;
    const char* key;
    QString value;
};

// The settings file, written whole when missing. NETCONFIG stays empty so
// that the first start asks where the data lie.
bool EnsureSettings(const QString& prefix, const QString& file, const QString& key, QString& password) {
    if (QFile::exists(file)) {
        password = Cifra_Descifra(key, Lee_Ini(QStringLiteral("Parametros"), QStringLiteral("BASPWD"), file), 2);
        return true;
    }
    password = RandomText(16);
    const QString data = prefix + QStringLiteral("BASES/");
    const std::vector<Setting> settings = {
        {"Parametros", "NETCONFIG", QString()},
        {"Parametros", "UBICA", data},
        {"Parametros", "EXTENBAS", QStringLiteral("MDB")},
        {"Parametros", "BASQZ", QStringLiteral("BASQZ")},
        {"Parametros", "BASAX", QStringLiteral("BASAX")},
        {"Parametros", "BASSYS", QString()},
        {"Parametros", "BASPWD", Cifra_Descifra(key, password, 1)},
        {"Parametros", "UBIDISK", data + QStringLiteral("DISK/")},
        {"Importa", "RUTA", data + QStringLiteral("IMPORTA/")},
        {"Exporta", "BASEXP", QStringLiteral("BASEXP")},
        {"Exporta", "UBIEXP", data + QStringLiteral("DISK/")},
        {"Exporta", "UBITMP", data + QStringLiteral("TEMP/")},
        {"Exporta", "NOMBREXML", QStringLiteral("BSQZ80")},
        {"Exporta", "EXTENXMLC", QStringLiteral("S05")},
        {"Informe", "UBIRPT", prefix + QStringLiteral("INFORMES/")},
        {"Informe", "RPT1", QStringLiteral("QZ8005_1.RPT")},
        {"Informe", "RPT2", QStringLiteral("QZ8005_2.RPT")},
        {"Plataforma", "IMPRESORA", QString()},
        {"Plataforma", "DISQUETE", QStringLiteral("/media/floppy/")},
    };
    // Written whole, as successive settings writes would leave it, so that an
    // interrupted install leaves no settings file.
    QByteArray text;
    const char* section = nullptr;
    for (const auto& s : settings) {
        if (s.value.contains(QLatin1Char('\r')) || s.value.contains(QLatin1Char('\n')))
            return Fail(QStringLiteral("cannot write %1: a line break in %2").arg(file, s.value));
        if (!section || qstrcmp(section, s.section) != 0) text += QByteArray("[") + s.section + "]\r\n";
        section = s.section;
        text += QByteArray(s.key) + "=" + QByteArray::fromStdString(sys::Utf8ToCp1252(s.value.toStdString())) + "\r\n";
    }
    int error = 0;
    if (!sys::WriteFileAtomic(QFile::encodeName(file).toStdString(), text.toStdString(), sys::AtomicFile::kModeNew,
                              false, &error))
        return Fail(QStringLiteral("cannot write %1: %2").arg(file, ErrorText(error)));
    return true;
}

// A folder's path ending in "/", the real one when it exists, for comparisons.
QString SameFolder(const QString& folder) {
    const QString real = QFileInfo(folder).canonicalFilePath();
    QString path = real.isEmpty() ? QDir::cleanPath(folder) : real;
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// The settings that name places of the program folder's own layout. After the
// folder moved they still name the old one; the install moves each that lies
// inside it to the same place in the new one. The old folder is known from
// the report folder (OLD/INFORMES/, which only the install writes), else from
// a data folder that is not a network one (OLD/BASES/). A path elsewhere (a
// network data folder, one the user chose) and every other setting (the
// password, the names, the printer, the diskette) stay as they are.
bool RelocateSettings(const QString& prefix, const QString& file) {
    static const std::pair<const char*, const char*> kPaths[] = {
        {"Parametros", "UBICA"}, {"Parametros", "UBIDISK"}, {"Parametros", "BASSYS"}, {"Importa", "RUTA"},
        {"Exporta", "UBIEXP"},   {"Exporta", "UBITMP"},     {"Informe", "UBIRPT"},
    };
    const QString reports = QStringLiteral("INFORMES/"), data = QStringLiteral("BASES/");
    const QString reportFolder = Lee_Ini(QStringLiteral("Informe"), QStringLiteral("UBIRPT"), file);
    const QString dataFolder = Lee_Ini(QStringLiteral("Parametros"), QStringLiteral("UBICA"), file);
    QString old;
    if (reportFolder.endsWith(QLatin1Char('/') + reports)) old = reportFolder.chopped(reports.size());
    else if (Lee_Ini(QStringLiteral("Parametros"), QStringLiteral("NETCONFIG"), file) != QStringLiteral("R") &&
             dataFolder.endsWith(QLatin1Char('/') + data))
        old = dataFolder.chopped(data.size());
    if (!old.startsWith(QLatin1Char('/')) || SameFolder(old) == SameFolder(prefix)) return true;
    for (const auto& [section, key] : kPaths) {
        const QString value = Lee_Ini(QLatin1String(section), QLatin1String(key), file);
        if (!value.startsWith(old)) continue;
        const QString moved = prefix + value.mid(old.size());
        if (!Escribe_Ini(QLatin1String(section), QLatin1String(key), moved, file))
            return Fail(
                QStringLiteral("cannot write %1 [%2] %3").arg(file, QLatin1String(section), QLatin1String(key)));
        std::printf("qzinstall: [%s] %s: %s -> %s\n", section, key, value.toLocal8Bit().constData(),
                    moved.toLocal8Bit().constData());
    }
    return true;
}

// The components of a program folder that moved: an entry whose library is no
// longer there, where a library of its name lies in this folder, is registered
// from here, and so recorded relative to the registry (older registries held
// absolute paths).
bool RegisterMovedComponents(const QString& prefix) {
    const QString registry = prefix + QStringLiteral("components.reg");
    if (!QFile::exists(registry)) return true;  // the install's registration makes it
    ::setenv("QZ_COM_REGISTRY", QFile::encodeName(registry).constData(), 1);
    std::vector<com::RegisteredClass> moved;
    for (com::RegisteredClass c : com::RegisteredClasses()) {
        if (sys::FileExists(c.library)) continue;
        const std::string here =
            QFile::encodeName(prefix).toStdString() + c.library.substr(c.library.find_last_of('/') + 1);
        if (!sys::FileExists(here)) continue;
        std::printf("qzinstall: %s: %s -> %s\n", c.progId.c_str(), c.library.c_str(), here.c_str());
        c.library = here;
        moved.push_back(std::move(c));
    }
    if (moved.empty()) return true;
    if (const com::HRESULT h = com::RegisterClasses(moved); com::Failed(h))
        return Fail(QStringLiteral("cannot register the components in %1: %2")
                        .arg(registry, QString::fromStdString(com::ResultText(h))));
    return true;
}

bool EnsureDatabase(const QString& file, const std::string& password, const std::vector<std::string>& sql) {
    if (QFile::exists(file)) return true;
    std::string error;
    if (!dbbuild::BuildDatabase(QFile::encodeName(file).toStdString(), password, sql, error))
        return Fail(QStringLiteral("cannot build %1: %2").arg(file, QString::fromStdString(error)));
    return true;
}

// A program folder whose databases the engine can open and whose paths the
// settings file can hold, checked before anything is written.
bool CheckFolder(const QString& prefix) {
    const QString longest = prefix + QStringLiteral("BASES/IMPORTA/RQ05MUESTRA.MDB");
    const auto length = static_cast<std::size_t>(QFile::encodeName(longest).size());
    if (length > dbbuild::MaxDatabasePath())
        return Fail(QStringLiteral("the program folder %1 is too long: the database %2 would have a path of %3 bytes, "
                                   "and the database engine takes %4 at most")
                        .arg(prefix, longest)
                        .arg(length)
                        .arg(dbbuild::MaxDatabasePath()));
    if (!Cabe_En_Ini(longest))
        return Fail(QStringLiteral("the settings file cannot hold the path of the program folder %1").arg(prefix));
    return true;
}

// The report templates are program files: copied into the report folder of the
// settings on every install, replacing what is there.
bool InstallReports(const QString& prefix, const QString& settings) {
    QString folder = Lee_Ini(QStringLiteral("Informe"), QStringLiteral("UBIRPT"), settings);
    if (!folder.startsWith(QLatin1Char('/'))) folder = prefix + QStringLiteral("INFORMES/");
    if (!QDir().mkpath(folder)) return Fail(QStringLiteral("cannot create ") + folder);
    const QDir source(QString::fromUtf8(qzdata::kReportsDir));
    const QStringList templates = source.entryList({QStringLiteral("*.RPT")}, QDir::Files, QDir::Name);
    if (templates.isEmpty()) return Fail(QStringLiteral("no report templates in ") + source.path());
    for (const QString& name : templates) {
        const QString target = QDir(folder).filePath(name);
        int error = 0;
        if (!sys::CopyFile(QFile::encodeName(source.filePath(name)).toStdString(),
                           QFile::encodeName(target).toStdString(), false, &error))
            return Fail(QStringLiteral("cannot write %1: %2").arg(target, ErrorText(error)));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qzinstall PROGRAM-FOLDER\n");
        return 2;
    }
    QString prefix = QDir(QFile::decodeName(argv[1])).absolutePath();
    if (!prefix.endsWith(QLatin1Char('/'))) prefix += QLatin1Char('/');
    if (!CheckFolder(prefix)) return 1;
    const QString data = prefix + QStringLiteral("BASES/");
    for (const QString& folder : {data, data + QStringLiteral("DISK/"), data + QStringLiteral("TEMP/"),
                                  data + QStringLiteral("IMPORTA/"), prefix + QStringLiteral("INFORMES/")}) {
        if (!QDir().mkpath(folder)) return Fail(QStringLiteral("cannot create ") + folder), 1;
    }

    QString key, password;
    // Databases made with a password that a lost settings file held stay as
    // they are; the new password will not open them.
    if (!QFile::exists(prefix + QStringLiteral("QZ8005.ini")) &&
        (QFile::exists(data + QStringLiteral("BASQZ.MDB")) || QFile::exists(data + QStringLiteral("BASAX.MDB"))))
        std::fprintf(stderr,
                     "qzinstall: warning: the settings file was missing but the databases of %s exist; they are "
                     "kept, and the new settings file holds a new password that does not open them\n",
                     data.toLocal8Bit().constData());
    if (!EnsureKey(prefix + QLatin1String(kFicheroClave), key)) return 1;
    if (!EnsureSettings(prefix, prefix + QStringLiteral("QZ8005.ini"), key, password)) return 1;
    if (!RelocateSettings(prefix, prefix + QStringLiteral("QZ8005.ini")) || !RegisterMovedComponents(prefix)) return 1;

    const std::string secret = password.toStdString();
    bool ok = EnsureDatabase(data + QStringLiteral("BASQZ.MDB"), secret, qzdata::applicationSql()) &&
              EnsureDatabase(data + QStringLiteral("BASAX.MDB"), secret, qzdata::auxiliarySql()) &&
              EnsureDatabase(data + QStringLiteral("DISK/BASEXP.MDB"), {}, qzdata::exportTemplateSql()) &&
              EnsureDatabase(data + QStringLiteral("IMPORTA/RQ05MUESTRA.MDB"), {}, qzdata::sampleSql());
    ok = ok && InstallReports(prefix, prefix + QStringLiteral("QZ8005.ini"));
    return ok ? 0 : 1;
}
