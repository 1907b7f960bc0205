#pragma once
// Damaged database files for the tests of read failures; link qztest_gui.
#include <QByteArray>
#include <QString>

#include <string>

namespace qztest {

// Damages the first page of a table of an encrypted database, as a bad
// sector would: reading the table fails, the rest of the file reads.
void Dana_Tabla(const QString& fichero, const QString& contrasena, const std::string& tabla);

// The bytes of a file, kept to be written back over it whole.
class Copia {
public:
    explicit Copia(const QString& fichero);
    // The file as it was kept, in place (open handles see it too).
    void Restaura() const;

private:
    QString fichero_;
    QByteArray bytes_;
};

}  // namespace qztest
