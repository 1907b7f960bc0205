#include "ListasCodigo.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdint>

#include "ModConexion.h"
#include "ModFallos.h"
#include "ModIni.h"
#include "ModVar.h"
#include "ado/Recordset.h"

namespace {

bool Es_Codigo_Tabla(const QString& tabla) {
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return nombre.match(tabla).hasMatch();
}

// Characters of an item that hold its code.
QString Codigo_Item(const QString& item, int ancho) {
    return ancho >= 5 ? item.left(4).trimmed() : item.left(2);
}

}  // namespace

void Carga_Lista(QComboBox* pcLista, const QString& psTabla, int piAncho) {
    if (!pcLista) return;
    pcLista->clear();
    if (!Es_Codigo_Tabla(psTabla) || !Nuevo_ADO()) return;
    const QString paso = QStringLiteral("Reading the code list ") + psTabla;
    Conexion cn;
    ado::RecordsetPtr rs;
    const std::int32_t n =
        cn ? cn.Abre(rs, ("SELECT * FROM " + psTabla + " ORDER BY rowid").toStdString(), QZ8005LIB::Solo_Lectura)
           : cn.Error();
    if (n != 0) {
        Registra_Fallo(paso, n, cn ? QStringLiteral("RsADO") : QStringLiteral("ConectaADO"));
        return;
    }
    const char* descripcion = gsIdioma == QLatin1String("C") ? "DESCC" : "DESCE";
    QStringList items;
    QStringList codigos;
    const bool leida = Intenta(paso, [&] {
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString codigo = QString::fromStdString(rs->Fields()["ID_COD"].Value().AsText());
            const QString texto = QString::fromStdString(rs->Fields()[descripcion].Value().AsText());
            items << codigo + QString(std::max<qsizetype>(0, piAncho - codigo.size()), QLatin1Char(' ')) + texto;
            codigos << codigo;
        }
    });
    if (!leida) return;
    pcLista->addItem(QString(), QString());
    for (qsizetype i = 0; i < items.size(); ++i) pcLista->addItem(items[i], codigos[i]);
}

void Muestra_Codigo(QComboBox* pcLista, const QString& psCodigo, int piAncho) {
    if (!pcLista) return;
    if (psCodigo.isEmpty()) {
        pcLista->setCurrentIndex(pcLista->count() > 0 ? 0 : -1);
        return;
    }
    for (int i = 1; i < pcLista->count(); ++i) {
        if (Codigo_Item(pcLista->itemText(i), piAncho) == psCodigo) {
            pcLista->setCurrentIndex(i);
            return;
        }
    }
    pcLista->setCurrentIndex(-1);
}

QString Lee_Codigo(const QComboBox* pcLista, int piAncho) {
    if (!pcLista || pcLista->currentIndex() < 1) return {};
    return Codigo_Item(pcLista->currentText(), piAncho);
}
