#include "FrmSelCu.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "ImportaBases.h"
#include "ModIni.h"
#include "ModVar.h"
#include "Textos.h"
#include "ado/ConnectionString.h"
#include "ado/Recordset.h"
#include "mensajes/ServicioMensajes.h"
#include "resources/Recursos.h"
#include "ui/ConsultLock.h"
#include "ui/Grid.h"
#include "ui/PictureButton.h"
#include "ui/TitleBar.h"
#include "ui/Twips.h"

using namespace QZ8005LIB;

namespace {

// Columns of TBBS80CB in the order of the boxes Dato(0) to Dato(7).
const char* const kColumnas[8] = {"BSQZCEF", "BSQZCS", "BSQZDIGC", "BSQZNCB",
                                  "BSQZFJ",  "BSQZNIF", "BSQZDISCRI", "BSQZNCU"};
// Column of the account list copied into each box: CUENTA is 1, then the
// columns of TBBSCUBA in the table's order.
constexpr int kColumnaLista[8] = {6, 7, 8, 9, 2, 3, 4, 5};

const char* const kCuentaAsignada = "SELECT * FROM TBBS80CB WHERE BSQZNIF = ? AND BSQZDISCRI = ?";

std::vector<ado::Variant> Clave()
{
    return {ado::Variant(gsNIF.toStdString()), ado::Variant(gsDiscri.toStdString())};
}

}  // namespace

FrmSelCu::FrmSelCu(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmSelCu"));
    setModal(true);
    setFixedSize(ui::twipsSize(9450, 5175));

    BarraKW21 = new ui::TitleBar(this);
    BarraKW21->setObjectName(QStringLiteral("BarraKW21"));
    BarraKW21->setColorScheme(2);
    BarraKW21->setTitleSize(12);
    ui::setTwipsGeometry(BarraKW21, 120, 60, 9210, 420);

    for (int i = 0; i < 6; ++i) {
        Etiqueta[i] = new QLabel(this);
        Etiqueta[i]->setObjectName(QStringLiteral("Etiqueta_%1").arg(i));
    }
    Etiqueta[0]->setWordWrap(true);
    ui::setTwipsGeometry(Etiqueta[0], 120, 540, 9210, 645);

    GridCuba = new ui::Grid(this);
    GridCuba->setObjectName(QStringLiteral("GridCuba"));
    ui::setTwipsGeometry(GridCuba, 120, 1260, 4695, 2175);

    QFont negrita = Etiqueta[5]->font();
    negrita.setBold(true);
    Etiqueta[5]->setFont(negrita);
    Etiqueta[5]->setWordWrap(true);
    QPalette verde = Etiqueta[5]->palette();
    verde.setColor(QPalette::WindowText, QColor(0, 128, 0));
    Etiqueta[5]->setPalette(verde);
    Etiqueta[5]->setBuddy(GridCuba);
    ui::setTwipsGeometry(Etiqueta[5], 120, 3480, 4695, 615);

    FrameRELE = new QFrame(this);
    FrameRELE->setObjectName(QStringLiteral("FrameRELE"));
    FrameRELE->setFrameShape(QFrame::StyledPanel);
    ui::setTwipsGeometry(FrameRELE, 6360, 1260, 2970, 2175);

    // the four visible boxes, each under its caption; the other four are hidden
    struct Caja {
        int left, top, width, chars;
    };
    constexpr Caja kCajas[4] = {{120, 420, 735, 4}, {1080, 420, 735, 4}, {2040, 420, 540, 2}, {120, 1260, 1695, 10}};
    for (int i = 0; i < 8; ++i) {
        Dato[i] = new QLineEdit(i < 4 ? static_cast<QWidget*>(FrameRELE) : this);
        Dato[i]->setObjectName(QStringLiteral("Dato_%1").arg(i));
        if (i < 4) {
            const Caja& c = kCajas[i];
            Dato[i]->setMaxLength(c.chars);
            ui::lockTextBox(Dato[i]);
            ui::setTwipsGeometry(Dato[i], c.left, c.top, c.width, 315);
            QLabel* rotulo = Etiqueta[i + 1];
            rotulo->setParent(FrameRELE);
            rotulo->setBuddy(Dato[i]);
            ui::setTwipsGeometry(rotulo, c.left, c.top - 255, c.width + 360, 255);
        } else {
            Dato[i]->hide();
        }
    }

    for (int i = 0; i < 3; ++i) {
        Boton[i] = new ui::PictureButton(this);
        Boton[i]->setObjectName(QStringLiteral("Boton_%1").arg(i));
        Boton[i]->setAutoDefault(false);
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }
    ui::setTwipsGeometry(Boton[0], 4905, 1920, 1380, 855);
    ui::setTwipsGeometry(Boton[1], 2520, 4200, 1815, 855);
    ui::setTwipsGeometry(Boton[2], 5115, 4200, 1815, 855);

    setTabOrder(GridCuba, Boton[0]);
    setTabOrder(Boton[0], Boton[1]);
    setTabOrder(Boton[1], Boton[2]);

    // Load
    Carga_Textos();
    Carga_Cuentas();
    if (!Recupera_Cuenta_Asignada())
        for (QLineEdit* d : Dato) d->clear();

    if (const QScreen* pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
}

void FrmSelCu::Carga_Textos()
{
    setWindowTitle(Carga_Texto(262));
    BarraKW21->setTitulo(Carga_Texto(262));
    BarraKW21->setSubtitulo(Carga_Texto(269));
    Boton[0]->setText(Carga_Texto(9020));
    Boton[0]->setIcon(Icono(QStringLiteral("SELEC")));
    Boton[1]->setText(Carga_Texto(9013));
    Boton[1]->setIcon(Icono(QStringLiteral("ACEPTAR")));
    Boton[2]->setText(Carga_Texto(9017));
    Boton[2]->setIcon(Icono(QStringLiteral("CANCELAR")));
    Etiqueta[0]->setText(Carga_Texto(261));
    Etiqueta[1]->setText(Carga_Texto(127));
    Etiqueta[2]->setText(Carga_Texto(128));
    Etiqueta[3]->setText(Carga_Texto(129));
    Etiqueta[4]->setText(Carga_Texto(130));
    Etiqueta[5]->setText(Carga_Texto(268));
}

void FrmSelCu::Carga_Cuentas()
{
    // "||" gives Null when any part is Null: such an account shows an empty entry
    GridCuba->SetDatos(QString::fromStdString(ado::BuildConnectionString(Datos_Aplicacion({}))),
                       QStringLiteral("SELECT CUBACEF || ' ' || CUBACS || ' ' || CUBADIGC || ' ' || CUBANCB "
                                      "AS CUENTA, TBBSCUBA.* FROM TBBSCUBA "
                                      "WHERE CUBANIF = ? AND CUBADISCRI = ? AND CUBAACT <> 0 ORDER BY CUBANCU"),
                       Clave());
    GridCuba->Rebind();
    GridCuba->Columns(1).SetCaption(Carga_Texto(262));
    GridCuba->Columns(1).SetWidth(GridCuba->WidthTwips() - 300);
    for (int i = 2; i <= 11; ++i) GridCuba->Columns(i).SetVisible(false);
    GridCuba->SetBold(true);
}

bool FrmSelCu::Recupera_Cuenta_Asignada()
{
    ado::ConnectionPtr cn;
    const ado::ConnectionParams datos = Datos_Aplicacion(gsBaseSys);
    if (!Nuevo_ADO() || goADO->ConectaADO(cn, datos.dataSource, datos.systemDatabase, datos.password) != 0)
        return false;
    bool leida = false;
    ado::RecordsetPtr rs;
    if (goADO->RsADO(rs, cn, kCuentaAsignada, Solo_Lectura, Clave()) == 0) {
        try {
            if (!rs->Eof())
                for (int i = 0; i < 8; ++i)
                    Dato[i]->setText(QString::fromStdString(rs->Fields()[kColumnas[i]].Value().AsText()));
            rs->Close();
            leida = true;
        } catch (...) {
        }
    }
    goADO->DesConectaADO(cn);
    return leida;
}

bool FrmSelCu::Graba_Cuenta_Asignada()
{
    ado::ConnectionPtr cn;
    const ado::ConnectionParams datos = Datos_Aplicacion(gsBaseSys);
    if (!Nuevo_ADO() || goADO->ConectaADO(cn, datos.dataSource, datos.systemDatabase, datos.password) != 0)
        return false;
    bool grabada = false;
    ado::RecordsetPtr rs;
    if (goADO->RsADO(rs, cn, kCuentaAsignada, Sin_Bloqueo, Clave()) == 0) {
        try {
            if (rs->Eof())
                rs->AddNew();
            for (int i = 0; i < 8; ++i)
                rs->Fields()[kColumnas[i]] = ado::Variant(Dato[i]->text().toStdString());
            rs->Update();
            grabada = true;
        } catch (...) {
            try {
                rs->CancelUpdate();
            } catch (...) {
            }
        }
        try {
            rs->Close();
        } catch (...) {
        }
    }
    goADO->DesConectaADO(cn);
    return grabada;
}

void FrmSelCu::Boton_Click(int index)
{
    switch (index) {
    case 0:  // choose: the current account into the boxes
        if (GridCuba->Row() == 0)
            return;
        for (int i = 0; i < 8; ++i) Dato[i]->setText(GridCuba->Text(kColumnaLista[i]));
        return;
    case 1:  // accept
        for (int i = 0; i < 4; ++i) {
            if (Dato[i]->text().isEmpty()) {
                Mensaje(6001, 5036, mensajes::Aviso, mensajes::Aceptar);
                return;
            }
        }
        if (Graba_Cuenta_Asignada())
            accept();
        return;
    default:  // cancel
        QDialog::reject();
    }
}

void FrmSelCu::reject()
{
    Boton_Click(2);
}
