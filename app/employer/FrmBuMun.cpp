#include "FrmBuMun.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include "ModVar.h"
#include "ado/ConnectionString.h"
#include "ui/Grid.h"
#include "ui/NoClose.h"
#include "ui/PictureButton.h"
#include "ui/TitleBar.h"
#include "ui/Twips.h"

namespace {

// The dialog's texts, Spanish and Basque.
struct Literal {
    const char* c;
    const char* e;
};
QString Texto(const Literal& l)
{
    return QString::fromUtf8(gsIdioma == QLatin1String("E") ? l.e : l.c);
}

constexpr Literal kTitulo{"Búsqueda de Municipio", "Udalerriaren bilaketa"};
constexpr Literal kResultado{"Resultado de la búsqueda", "Bilaketaren emaitza"};
constexpr Literal kMunicipio{"Municipio", "Udalerria"};
constexpr Literal kProvincia{"Provincia", "Probintzia"};
constexpr Literal kBotones[3] = {{"Seleccionar", "Aukeratu"}, {"Cancelar", "Ezeztatu"}, {"Buscar", "Bilatu"}};
constexpr Literal kColumnas[3] = {{"MUNICIPIO", "UDALERRIA"}, {"PROVINCIA", "PROBINTZIA"}, {"CODIGO", "KODEA"}};
constexpr int kAnchos[3] = {4500, 3000, 1000};
constexpr Literal kAvisoTitulo{"Datos incompletos.", "Datuak ez daude osorik."};
constexpr Literal kAvisoTexto{"Debe seleccionar un municipio.", "Udalerri bat hautatu behar duzu."};

}  // namespace

FrmBuMun::FrmBuMun(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmBuMun"));
    setModal(true);
    setFixedSize(ui::twipsSize(9585, 4920));
    ui::removeCloseButton(this);

    BarraKW22 = new ui::TitleBar(this);
    BarraKW22->setObjectName(QStringLiteral("BarraKW22"));
    BarraKW22->setColorScheme(2);
    BarraKW22->setTitleSize(12);
    ui::setTwipsGeometry(BarraKW22, 120, 60, 9345, 360);

    for (int i = 0; i < 2; ++i) {
        Etiqueta[i] = new QLabel(this);
        Etiqueta[i]->setObjectName(QStringLiteral("Etiqueta_%1").arg(i));
    }
    TxtMunicipio = new QLineEdit(this);
    TxtMunicipio->setObjectName(QStringLiteral("TxtMunicipio"));
    TxtMunicipio->setMaxLength(50);
    TxtProvincia = new QLineEdit(this);
    TxtProvincia->setObjectName(QStringLiteral("TxtProvincia"));
    TxtProvincia->setMaxLength(50);
    Etiqueta[0]->setBuddy(TxtMunicipio);
    Etiqueta[1]->setBuddy(TxtProvincia);
    ui::setTwipsGeometry(Etiqueta[0], 120, 540, 1335, 315);
    ui::setTwipsGeometry(TxtMunicipio, 1500, 510, 5400, 315);
    ui::setTwipsGeometry(Etiqueta[1], 120, 930, 1335, 315);
    ui::setTwipsGeometry(TxtProvincia, 1500, 900, 5400, 315);

    BarraKW21 = new ui::TitleBar(this);
    BarraKW21->setObjectName(QStringLiteral("BarraKW21"));
    BarraKW21->setTitleSize(8);
    ui::setTwipsGeometry(BarraKW21, 120, 1320, 9345, 240);

    GridMun = new ui::Grid(this);
    GridMun->setObjectName(QStringLiteral("GridMun"));
    ui::setTwipsGeometry(GridMun, 120, 1560, 9345, 2310);

    for (int i = 0; i < 3; ++i) {
        Boton[i] = new ui::PictureButton(this);
        Boton[i]->setObjectName(QStringLiteral("Boton_%1").arg(i));
        Boton[i]->setAutoDefault(false);
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }
    ui::setTwipsGeometry(Boton[2], 7080, 480, 1695, 735);
    ui::setTwipsGeometry(Boton[0], 2880, 3990, 1695, 735);
    ui::setTwipsGeometry(Boton[1], 5010, 3990, 1695, 735);

    setTabOrder(TxtMunicipio, TxtProvincia);
    setTabOrder(TxtProvincia, Boton[2]);
    setTabOrder(Boton[2], GridMun);
    setTabOrder(GridMun, Boton[0]);
    setTabOrder(Boton[0], Boton[1]);

    // Load
    Prepara_Columnas();
    setWindowTitle(Texto(kTitulo));
    BarraKW22->setTitulo(Texto(kTitulo));
    BarraKW21->setTitulo(Texto(kResultado));
    Etiqueta[0]->setText(Texto(kMunicipio));
    Etiqueta[1]->setText(Texto(kProvincia));
    for (int i = 0; i < 3; ++i)
        Boton[i]->setText(Texto(kBotones[i]));
    GridMun->setAccessibleName(Texto(kResultado));

    if (parent)
        move(parent->window()->frameGeometry().center() - rect().center());
}

void FrmBuMun::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // once per showing, whatever activations follow
    if (mbMostrado)
        return;
    mbMostrado = true;
    TxtProvincia->setText(QStringLiteral("MORVEDA"));
    Busca_Municipios();
}

void FrmBuMun::Prepara_Columnas()
{
    for (int c = 1; c <= 3; ++c) {
        GridMun->Columns(c).SetCaption(Texto(kColumnas[c - 1]));
        GridMun->Columns(c).SetWidth(kAnchos[c - 1]);
    }
}

void FrmBuMun::Busca_Municipios()
{
    QString sql = QStringLiteral("SELECT MUNIMUNI, MUNIPROV, MUNICINE FROM TBBSMUNI");
    QStringList condiciones;
    std::vector<ado::Variant> parametros;
    if (!TxtMunicipio->text().trimmed().isEmpty()) {
        condiciones << QStringLiteral("MUNIMUNI LIKE ?");
        parametros.emplace_back((QLatin1Char('%') + TxtMunicipio->text() + QLatin1Char('%')).toStdString());
    }
    if (!TxtProvincia->text().trimmed().isEmpty()) {
        condiciones << QStringLiteral("MUNIPROV LIKE ?");
        parametros.emplace_back((QLatin1Char('%') + TxtProvincia->text() + QLatin1Char('%')).toStdString());
    }
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY MUNIPROV COLLATE SPANISH, MUNIMUNI COLLATE SPANISH");
    GridMun->SetDatos(QString::fromStdString(ado::BuildConnectionString(
                          QFile::encodeName(gsUbica + gsBaseAux).toStdString(), {}, gsClave.toStdString())),
                      sql, parametros);
    GridMun->Rebind();
    Prepara_Columnas();
    GridMun->ClearSortKeys();
    GridMun->SetSortKey(2);
}

void FrmBuMun::Boton_Click(int index)
{
    switch (index) {
    case 0:  // choose
        if (GridMun->Row() > 0 && !GridMun->Value(3).IsMissing()) {
            gsCodMunicipio = GridMun->Text(3);
            gsMunicipio = GridMun->Text(1);
            gsProvincia = GridMun->Text(2);
            gbMunicipioElegido = true;
            accept();
            return;
        }
        Mensaje(Texto(kAvisoTitulo), Texto(kAvisoTexto), mensajes::Aviso, mensajes::Aceptar);
        return;
    case 1:  // cancel
        QDialog::reject();
        return;
    default:  // search
        Busca_Municipios();
    }
}

void FrmBuMun::reject()
{
    Boton_Click(1);
}
