#include "ModMunicipio.h"

#include <QLabel>
#include <QPushButton>

#include "ModIni.h"
#include "ModVar.h"
#include "Textos.h"
#include "ado/Recordset.h"
#include "ui/Controls.h"

bool Busca_Municipio(const QString& psCodigo, QString& psMunicipio, QString& psProvincia) {
    psMunicipio.clear();
    psProvincia.clear();
    if (!goADO) return false;
    ado::ConnectionPtr cn;
    const ado::ConnectionParams datos = Datos_Conexion(gsUbica + gsBaseAux, gsBaseSys, gsClave);
    if (goADO->ConectaADO(cn, datos.dataSource, datos.systemDatabase, datos.password) != 0) return false;
    bool hallado = false;
    ado::RecordsetPtr rs;
    if (goADO->RsADO(rs, cn, "SELECT MUNIMUNI, MUNIPROV FROM TBBSMUNI WHERE MUNICINE = ?", QZ8005LIB::Solo_Lectura,
                     {ado::Variant(psCodigo.toStdString())}) == 0) {
        try {
            if (!(rs->Bof() && rs->Eof())) {
                psMunicipio = QString::fromStdString(rs->Fields()["MUNIMUNI"].Value().AsText());
                psProvincia = QString::fromStdString(rs->Fields()["MUNIPROV"].Value().AsText());
                hallado = true;
            }
        } catch (...) {
            psMunicipio.clear();
            psProvincia.clear();
        }
        try {
            rs->Close();
        } catch (...) {
        }
    }
    goADO->DesConectaADO(cn);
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
