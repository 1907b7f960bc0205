#include "ModMunicipio.h"

#include <QLabel>
#include <QPushButton>

#include "ModConexion.h"
#include "ModFallos.h"
#include "ModIni.h"
#include "ModVar.h"
#include "Textos.h"
#include "ado/Recordset.h"
#include "ui/Controls.h"

bool Busca_Municipio(const QString& psCodigo, QString& psMunicipio, QString& psProvincia) {
    psMunicipio.clear();
    psProvincia.clear();
    Conexion cn(Datos_Conexion(gsUbica + gsBaseAux, gsBaseSys, gsClave));
    bool hallado = false;
    Intenta(QStringLiteral("Looking municipality ") + psCodigo + QStringLiteral(" up"), [&] {
        const ado::RecordsetPtr rs = cn.Lee("SELECT MUNIMUNI, MUNIPROV FROM TBBSMUNI WHERE MUNICINE = ?",
                                            {ado::Variant(psCodigo.toStdString())});
        if (rs->Bof() && rs->Eof()) return;
        const QString municipio = QString::fromStdString(rs->Fields()["MUNIMUNI"].Value().AsText());
        const QString provincia = QString::fromStdString(rs->Fields()["MUNIPROV"].Value().AsText());
        psMunicipio = municipio;
        psProvincia = provincia;
        hallado = true;
    });
    return hallado;
}

void Estilo_Municipio(QLabel* plEtiqueta) {
    QFont letra = plEtiqueta->font();
    letra.setBold(true);
    plEtiqueta->setFont(letra);
    QPalette azul = plEtiqueta->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 192));
    plEtiqueta->setPalette(azul);
}

void Estilo_Boton_Municipio(QPushButton* pbBoton) {
    pbBoton->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
    if (pbBoton->icon().isNull()) pbBoton->setText(QStringLiteral("..."));
    pbBoton->setAccessibleName(ui::plainCaption(Carga_Texto(208)));
}
