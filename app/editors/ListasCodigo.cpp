/*
 * Fills combo boxes from code tables and reads codes back out of them. Each item is a code padded
 * to a given width, followed by its description in the user's language. An empty first item stands
 * for no choice, and every item keeps its code as item data. Showing and reading a code compare
 * the leading characters of the item text, so the width passed in must match the one used to load
 * the list.
 */
#include "editors/ListasCodigo.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

#include "ado/Recordset.h"
#include "shell/ModConexion.h"
#include "shell/ModFallos.h"
#include "shell/ModIni.h"
#include "shell/ModVar.h"

namespace {

bool Es_Codigo_Tabla(const QString& tabla) {
    // The table name is put straight into the SQL text, so only plain identifiers are accepted.
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return nombre.match(tabla).hasMatch();
}

// Characters of an item that hold its code.
QString Codigo_Item(const QString& item, int ancho) {
    // Example: at width 5, "A1   Name" gives "A1"; at width 3, "01 Name" gives "01".
    return ancho >= 5 ? item.left(4).trimmed() : item.left(2);
}

}  // namespace

bool Carga_Lista(QComboBox* pcLista, const QString& psTabla, int piAncho) {
    if (!pcLista) return false;
    // The list is cleared first, so any failure leaves it empty.
    pcLista->clear();
    const QString paso = QStringLiteral("Reading the code list ") + psTabla;
    if (!Es_Codigo_Tabla(psTabla)) {
        Registra_Fallo(paso, QStringLiteral("not a table name"));
        return false;
    }
    if (!Nuevo_ADO()) {
        Registra_Fallo(paso, QStringLiteral("no QZADO05 object"));
        return false;
    }
    const char* descripcion = gsIdioma == QLatin1String("C") ? "DESCC" : "DESCE";
    QStringList items;
    QStringList codigos;
    // Items are only added once the whole table has been read, so a failed read adds none.
    const bool leida = Intenta(paso, [&] {
        Conexion cn;
        const ado::RecordsetPtr rs = cn.Lee(("SELECT * FROM " + psTabla + " ORDER BY rowid").toStdString());
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString codigo = QString::fromStdString(rs->Fields()["ID_COD"].Value().AsText());
            const QString texto = QString::fromStdString(rs->Fields()[descripcion].Value().AsText());
            // Pads the code to the width before the description. Example: code "12" at width 5
            // becomes "12   " followed by the text.
            items << codigo + QString(std::max<qsizetype>(0, piAncho - codigo.size()), QLatin1Char(' ')) + texto;
            codigos << codigo;
        }
    });
    if (!leida) return false;
    pcLista->addItem(QString(), QString());
    for (qsizetype i = 0; i < items.size(); ++i) pcLista->addItem(items[i], codigos[i]);
    return true;
}

void Muestra_Codigo(QComboBox* pcLista, const QString& psCodigo, int piAncho) {
    if (!pcLista) return;
    if (psCodigo.isEmpty()) {
        // An empty code selects the empty item, or no item at all when the list is empty.
        pcLista->setCurrentIndex(pcLista->count() > 0 ? 0 : -1);
        return;
    }
    // The search starts at 1 to skip the empty item; a code that matches no item leaves nothing
    // selected.
    for (int i = 1; i < pcLista->count(); ++i) {
        if (Codigo_Item(pcLista->itemText(i), piAncho) == psCodigo) {
            pcLista->setCurrentIndex(i);
            return;
        }
    }
    pcLista->setCurrentIndex(-1);
}

QString Lee_Codigo(const QComboBox* pcLista, int piAncho) {
    // The empty item (index 0) and no selection (index -1) both read as an empty code.
    if (!pcLista || pcLista->currentIndex() < 1) return {};
    return Codigo_Item(pcLista->currentText(), piAncho);
}
