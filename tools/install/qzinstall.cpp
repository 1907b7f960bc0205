// Lays out an installation's data around an installed program folder:
// the cipher key, the settings file with the per-installation database
// password, the data folders and the delivered databases. What exists is
// user data and is never replaced.
#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ModIni.h"
#include "ModUtil.h"
#include "dbbuild/DbBuild.h"
#include "qzdata/DataSql.h"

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

// The key file, made with a new key when missing; readable by its owner alone.
bool EnsureKey(const QString& file, QString& key) {
    if (QFile::exists(file)) {
        key = Lee_Clave_Cifrado(file);
        if (key.size() < 2) return Fail(QStringLiteral("the key file %1 cannot be read").arg(file));
        return true;
    }
    key = RandomText(9);
    const QString temp = file + QStringLiteral(".tmp");
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return Fail(QStringLiteral("cannot write ") + file);
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(key.toLatin1() + "\n");
    f.close();
    if (!QFile::rename(temp, file)) return Fail(QStringLiteral("cannot write ") + file);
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
    // Written under a temporary name, so an interrupted install leaves none.
    const QString temp = file + QStringLiteral(".tmp");
    QFile::remove(temp);
    for (const auto& s : settings) {
        if (!Escribe_Ini(QLatin1String(s.section), QLatin1String(s.key), s.value, temp)) {
            QFile::remove(temp);
            return Fail(QStringLiteral("cannot write ") + file);
        }
    }
    if (!QFile::rename(temp, file)) return Fail(QStringLiteral("cannot write ") + file);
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
        const QString temp = target + QStringLiteral(".tmp");
        QFile::remove(temp);
        if (!QFile::copy(source.filePath(name), temp)) return Fail(QStringLiteral("cannot write ") + target);
        QFile::remove(target);
        if (!QFile::rename(temp, target)) return Fail(QStringLiteral("cannot write ") + target);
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

    const std::string secret = password.toStdString();
    bool ok = EnsureDatabase(data + QStringLiteral("BASQZ.MDB"), secret, qzdata::applicationSql()) &&
              EnsureDatabase(data + QStringLiteral("BASAX.MDB"), secret, qzdata::auxiliarySql()) &&
              EnsureDatabase(data + QStringLiteral("DISK/BASEXP.MDB"), {}, qzdata::exportTemplateSql()) &&
              EnsureDatabase(data + QStringLiteral("IMPORTA/RQ05MUESTRA.MDB"), {}, qzdata::sampleSql());
    ok = ok && InstallReports(prefix, prefix + QStringLiteral("QZ8005.ini"));
    return ok ? 0 : 1;
}
