/*
 * Damages a table of an encrypted database file in place, and keeps a file's bytes to put back
 * later. A test takes a Copia, damages the table, checks the read failure, then calls Restaura.
 */
#include "Dana.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include "ado/Connection.h"
#include "ado/Recordset.h"

namespace qztest {

// The engine is asked for the table's root page and the page size, and its connection is closed
// before the file is written raw. The root page must be above 1, because page 1 holds the file's
// header and schema.
void Dana_Tabla(const QString& fichero, const QString& contrasena, const std::string& tabla) {
    auto cn = ado::Connection::Create();
    ado::ConnectionParams datos;
    datos.dataSource = fichero.toStdString();
    datos.password = contrasena.toStdString();
    cn->Open(datos);
    auto rs =
        cn->Execute("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?", {ado::Variant(tabla)});
    ASSERT_FALSE(rs->Eof()) << tabla;
    const qint64 pagina = rs->Fields()[0].Value().AsLong();
    rs->Close();
    rs = cn->Execute("PRAGMA page_size");
    ASSERT_FALSE(rs->Eof());
    const qint64 tamano = rs->Fields()[0].Value().AsLong();
    rs->Close();
    cn->Close();
    ASSERT_GT(pagina, 1) << tabla;
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << fichero.toStdString();
    ASSERT_GE(f.size(), pagina * tamano) << tabla;
    // The write starts a quarter of the way into the root page. With 4096-byte pages and root page
    // 3, 64 bytes go at 2*4096 + 1024 = 9216.
    ASSERT_TRUE(f.seek((pagina - 1) * tamano + tamano / 4));
    ASSERT_EQ(f.write(QByteArray(64, '\x5a')), 64);
}

Copia::Copia(const QString& fichero) : fichero_(fichero) {
    QFile f(fichero);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fichero.toStdString();
    bytes_ = f.readAll();
}

// WriteOnly truncates the file, so the kept bytes replace it whole. An empty keep, left when the
// constructor could not read the file, leaves it empty.
void Copia::Restaura() const {
    QFile f(fichero_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << fichero_.toStdString();
    ASSERT_EQ(f.write(bytes_), bytes_.size());
}

}  // namespace qztest
