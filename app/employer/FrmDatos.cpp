#include "employer/FrmDatos.h"

#include <QFrame>

#include <algorithm>

#include "employer/FrmEntid.h"
#include "resources/Recursos.h"
#include "shell/MDIQZ05.h"
#include "shell/ModIni.h"
#include "shell/ModUtilGui.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "ui/Grid.h"
#include "ui/PictureButton.h"
#include "ui/TitleBar.h"

namespace {

using K = ui::ControlKind;

// The frame of a page, in twips: the two title bars across the top, the
// page's frame under them and the buttons along the bottom, the previous
// page always on the left, the main screen in the middle, the next page on
// the right.
constexpr ui::ControlSpec kBarraKW21 = {"BarraKW21", K::TitleBar, 120, 120, 11580, 480};
constexpr ui::ControlSpec kBarraKW22 = {"BarraKW22", K::TitleBar, 120, 660, 11580, 360};
constexpr int kMarcoArriba = 1140;
constexpr int kBotonArriba = 6480;
constexpr int kBotonAncho = 2415;
constexpr int kBotonAlto = 735;
constexpr int kBotonIzquierda[3] = {120, 4702, 9285};  // previous, main screen, next

const char* const kNombresBoton[3] = {"Boton_0", "Boton_1", "Boton_2"};

// The subtitle of each page: its text number; page 5 has a fixed text.
constexpr int kSubtitulos[FrmDatos::kPaginas] = {109, 113, 126, 125, 0, 131, 154};
const char* const kSubtituloCuentas = "Cuentas bancarias";

}  // namespace

std::vector<FrmDatos::Accion> FrmDatos::Botones(int piPagina) {
    if (piPagina == 1) return {Accion::Principal, Accion::Siguiente};
    if (piPagina == kPaginas) return {Accion::Anterior, Accion::Principal};
    return {Accion::Anterior, Accion::Siguiente, Accion::Principal};
}

std::vector<ui::ControlSpec> FrmDatos::Controles_Pagina(int piPagina, std::vector<ui::ControlSpec> enMarco,
                                                        const std::vector<ui::ControlSpec>& fuera, int piAltoMarco) {
    std::vector<ui::ControlSpec> tabla = {kBarraKW21,
                                          kBarraKW22,
                                          {"Marco", K::Frame, 120, kMarcoArriba, 11580, piAltoMarco}};
    for (ui::ControlSpec& c : enMarco) {
        if (!c.parent) c.parent = "Marco";
        tabla.push_back(c);
    }
    tabla.insert(tabla.end(), fuera.begin(), fuera.end());
    const std::vector<Accion> botones = Botones(piPagina);
    for (size_t i = 0; i < botones.size(); ++i) {
        const int lugar = botones[i] == Accion::Anterior ? 0 : botones[i] == Accion::Principal ? 1 : 2;
        tabla.push_back(
            {kNombresBoton[i], K::PictureButton, kBotonIzquierda[lugar], kBotonArriba, kBotonAncho, kBotonAlto});
    }
    return tabla;
}

FrmDatos::FrmDatos(int piPagina, ui::ControlTable controles, QWidget* parent)
    : ui::ChildScreen(parent), controles_(this, controles), pagina_(piPagina) {
    setObjectName(Pantalla(piPagina));
    BarraKW21 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW21"));
    BarraKW21->setTitleSize(14);
    BarraKW21->setColorScheme(2);
    BarraKW22 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW22"));
    BarraKW22->setTitleSize(12);
    BarraKW22->setColorScheme(1);
    Marco = controles_.get<QFrame>(QStringLiteral("Marco"));

    const std::vector<Accion> botones = Botones(piPagina);
    for (size_t i = 0; i < botones.size(); ++i) {
        auto* boton = controles_.get<ui::PictureButton>(QStringLiteral("Boton"), static_cast<int>(i));
        Boton.push_back(boton);
        connect(boton, &QPushButton::clicked, this, [this, i] { Boton_Click(static_cast<int>(i)); });
    }
    // Tab from left to right, as the buttons stand.
    std::vector<ui::PictureButton*> orden = Boton;
    std::sort(orden.begin(), orden.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (size_t i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
}

FrmDatos::~FrmDatos() = default;

QString FrmDatos::Pantalla(int piPagina) {
    return QStringLiteral("FrmDat%1").arg(piPagina, 2, 10, QLatin1Char('0'));
}

void FrmDatos::Inicializa_Pantalla() {
    // The navigator places the page at the top left of the workspace and
    // maximizes it (Conecta_Datos_Generales).
    BarraKW21->setTitulo((gsFJ + QStringLiteral(" ") + gsNIF).trimmed());
    BarraKW21->setSubtitulo((gsRazon + QStringLiteral(" ") + gsDepartamento).trimmed());

    BarraKW22->setTitulo(QStringLiteral("%1 / %2 ").arg(pagina_).arg(kPaginas));
    const int subtitulo = kSubtitulos[pagina_ - 1];
    BarraKW22->setSubtitulo(subtitulo ? Carga_Texto(subtitulo) : QString::fromLatin1(kSubtituloCuentas));

    controles_.loadCaptions(&Carga_Texto);
    // a list without a caption of its own goes by the page's
    for (ui::Grid* lista : findChildren<ui::Grid*>())
        if (lista->accessibleName().isEmpty()) lista->setAccessibleName(BarraKW22->subtitulo());

    const std::vector<Accion> botones = Botones(pagina_);
    for (size_t i = 0; i < botones.size(); ++i) {
        switch (botones[i]) {
        case Accion::Anterior:
            Boton[i]->setText(QStringLiteral("<< ") + Carga_Texto(9008));
            Boton[i]->setIcon(Icono(QStringLiteral("ANTERIOR")));
            break;
        case Accion::Siguiente:
            Boton[i]->setText(Carga_Texto(9009) + QStringLiteral(" >>"));
            Boton[i]->setIcon(Icono(QStringLiteral("SIGUIENTE")));
            break;
        case Accion::Principal:
            Boton[i]->setText(Carga_Texto(9014));
            Boton[i]->setIcon(Icono(QStringLiteral("PANPRIN")));
            break;
        }
    }
}

void FrmDatos::Carga_Lista(ui::Grid* rejilla, const char* psSql) {
    // The application database, with no workgroup file.
    rejilla->SetDatos(Datos_Aplicacion({}), QString::fromLatin1(psSql),
                      {ado::Variant(gsNIF.toStdString()), ado::Variant(gsDiscri.toStdString())});
    Lee_Rejilla(rejilla, kTituloLectura);
}

void FrmDatos::Boton_Click(int index) {
    const Accion accion = Botones(pagina_)[static_cast<size_t>(index)];
    if (accion == Accion::Principal) {
        Pantalla_Principal();
        return;
    }
    // The page goes and its neighbour is built anew, reading its data again.
    const QString vecina = Pantalla(accion == Accion::Anterior ? pagina_ - 1 : pagina_ + 1);
    ui::Navigator* navegador = navigator();
    MDIQZ05* mdi = MDIQZ05::actual();
    if (!navegador || !mdi || !mdi->Hay_Pantalla(vecina)) return;
    navegador->close(this);
    mdi->Muestra_Pantalla(vecina);
}

void FrmDatos::Pantalla_Principal() {
    ui::Navigator* navegador = navigator();
    if (navegador) navegador->close(this);
    // The toolbar and the empty panel first: showing the list sets the
    // buttons it governs and the panel of its current entity again.
    MDIQZ05* mdi = MDIQZ05::actual();
    if (mdi) {
        mdi->Estado_Barra(true);
        mdi->Texto_Panel(2, QString());
    }
    if (FrmEntid* lista = navegador ? navegador->find<FrmEntid>() : nullptr) navegador->show(lista);
    else if (mdi) mdi->Muestra_Entidades();
}
