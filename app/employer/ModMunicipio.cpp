/*
 * Helpers for municipality codes: they locate the code-tables file, warn when it cannot be read,
 * look a code up through a connection opened for each lookup, and style the labels and button that
 * show the result.
 */
#include "employer/ModMunicipio.h"

#include <QLabel>
#include <QPushButton>

#include "ado/Recordset.h"
#include "shell/ModConexion.h"
#include "shell/ModFallos.h"
#include "shell/ModIni.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "ui/Controls.h"

QString Fichero_Codigos() {
    return gsUbica + gsBaseAux;
}

void Avisa_Codigos_Ilegibles(int piTitulo) {
    Avisa_Lectura(piTitulo, 5044, Fichero_Codigos());
}

Consulta Busca_Municipio(const QString& psCodigo, QString& psMunicipio, QString& psProvincia) {
    psMunicipio.clear();
    psProvincia.clear();
    Consulta consulta = Consulta::NoExiste;
    const bool leida =
        Intenta(QStringLiteral("Looking municipality ") + psCodigo + QStringLiteral(" up in ") + Fichero_Codigos(),
                [&] {
                    Conexion cn(Datos_Conexion(Fichero_Codigos(), gsBaseSys, gsClave));
                    const ado::RecordsetPtr rs = cn.Lee("SELECT MUNIMUNI, MUNIPROV FROM TBBSMUNI WHERE MUNICINE = ?",
                                                        {ado::Variant(psCodigo.toStdString())});
                    // When there is no row, consulta stays NoExiste and both outputs stay empty.
                    if (rs->Bof() && rs->Eof()) return;
                    const QString municipio = QString::fromStdString(rs->Fields()["MUNIMUNI"].Value().AsText());
                    const QString provincia = QString::fromStdString(rs->Fields()["MUNIPROV"].Value().AsText());
                    // Both fields are read before either output is set, so a read that fails
                    // between them leaves both empty.
                    psMunicipio = municipio;
                    psProvincia = provincia;
                    consulta = Consulta::Hallado;
                });
    // A failed read answers Ilegible, whatever consulta had reached.
    return leida ? consulta : Consulta::Ilegible;
}

void Estilo_Municipio(QLabel* plEtiqueta) {
    QFont letra = plEtiqueta->font();
    letra.setBold(true);
    plEtiqueta->setFont(letra);
    QPalette azul = plEtiqueta->palette();
    // Dark blue is red 0, green 0, blue 192 of 255. It is set on the label's own copy of its
    // palette, so other widgets keep their colours.
    azul.setColor(QPalette::WindowText, QColor(0, 0, 192));
    plEtiqueta->setPalette(azul);
}

void Estilo_Boton_Municipio(QPushButton* pbBoton) {
    pbBoton->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
    if (pbBoton->icon().isNull()) pbBoton->setText(QStringLiteral("..."));
    pbBoton->setAccessibleName(ui::plainCaption(Carga_Texto(208)));
}
