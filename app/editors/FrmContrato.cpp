#include "FrmContrato.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "CajaLineas.h"
#include "FrmRel80.h"
#include "ModMunicipio.h"
#include "ModUtil.h"
#include "ModVar.h"
#include "Textos.h"
#include "ado/Variant.h"
#include "resources/Recursos.h"
#include "ui/PictureButton.h"
#include "ui/TextBox.h"
#include "ui/TitleBar.h"

namespace {

const char* const kBarras[3] = {"BarraKW22", "BarraKW23", "BarraKW24"};
constexpr int kSubtitulos[3] = {211, 222, 225};

// The date of a text as the data pages read it; a null date for a text that is none.
QDate Fecha_De(const QString& psTexto) {
    double fecha = 0;
    if (!Lee_Fecha(psTexto, fecha)) return {};
    const ado::DateParts d = ado::SplitDate(fecha);
    return {d.year, d.month, d.day};
}

void Negrita(QWidget* w) {
    QFont letra = w->font();
    letra.setBold(true);
    w->setFont(letra);
}

// A box's text: a one-line or a several-line box; "" for no box.
QString Texto_Caja(const QWidget* pagina, const Campos& campos, int caja) {
    if (const ui::TextBox* box = campos.Dato(caja)) return box->text();
    const auto* lineas = pagina->findChild<const CajaLineas*>(QStringLiteral("Dato_%1").arg(caja));
    return lineas ? lineas->text() : QString();
}

// A box read as a 16-bit integer.
long Entero16(const QString& psTexto) {
    return std::clamp<long>(Entero_Texto(psTexto), std::numeric_limits<std::int16_t>::min(),
                            std::numeric_limits<std::int16_t>::max());
}

bool Falla(const QWidget* pagina, const Campos& campos, const Paso& paso, int caja) {
    auto texto = [&](int i) { return Texto_Caja(pagina, campos, i); };
    auto limite = [&]() {
        return paso.fecha ? Fecha_De(QLatin1String(paso.fecha))
                          : Fecha_De(texto(paso.cajas.size() > 1 ? paso.cajas[1] : -1));
    };
    auto opcion = [&](std::size_t k) {
        const auto* o = k < paso.cajas.size()
                            ? pagina->findChild<const QRadioButton*>(QStringLiteral("OptJC_%1").arg(paso.cajas[k]))
                            : nullptr;
        return o && o->isChecked();
    };
    switch (paso.prueba) {
    case Prueba::SinElegir: {
        const auto* lista = pagina->findChild<const QComboBox*>(QLatin1String(paso.control));
        return !lista || lista->currentIndex() < 1;
    }
    case Prueba::Vacia: return texto(caja).isEmpty();
    case Prueba::NoFecha: return !Es_Fecha(texto(caja));
    case Prueba::Cero: return Importe_Texto(texto(caja)) == 0;
    case Prueba::SinJornada: return !opcion(0) && !opcion(1);
    case Prueba::Posterior: return Compara_Fechas(Fecha_De(texto(caja)), limite()) == QLatin1String(">");
    case Prueba::Anterior: return Compara_Fechas(Fecha_De(texto(caja)), limite()) == QLatin1String("<");
    case Prueba::Mayor: return Importe_Texto(texto(caja)) > paso.numero;
    case Prueba::Menor: return Importe_Texto(texto(caja)) < paso.numero;
    case Prueba::EnteroMayor: return Entero16(texto(caja)) > paso.numero;
    case Prueba::EnteroMenor: return Entero16(texto(caja)) < paso.numero;
    }
    return false;
}

// The label of a step's message for a box: the step's, or the box's own.
int Etiqueta_Paso(const Paso& paso, int caja, std::span<const Nombra> nombres) {
    if (paso.etiqueta != kSuEtiqueta) return paso.etiqueta;
    const std::string dato = "Dato_" + std::to_string(caja);
    for (const Nombra& n : nombres)
        if (dato == n.control) return n.etiqueta;
    return -1;
}

}  // namespace

bool Valida_Pasos(QWidget* pagina, Campos& campos, std::span<const Paso> pasos, std::span<const Nombra> nombres,
                  const std::function<void(int)>& delante) {
    for (const Paso& p : pasos) {
        // the box steps test each of their boxes in turn; the others, their first box
        const bool porCaja = p.prueba == Prueba::Vacia || p.prueba == Prueba::NoFecha || p.prueba == Prueba::Cero;
        const std::vector<int> cajas = porCaja ? p.cajas : std::vector<int>{p.cajas.empty() ? -1 : p.cajas.front()};
        for (int caja : cajas) {
            if (!Falla(pagina, campos, p, caja)) continue;
            const bool dato = p.control == std::string("Dato");
            campos.Anota_Fallo(p.titulo, Etiqueta_Paso(p, caja, nombres), p.texto, p.control, dato ? caja : -1);
            if (p.pagina != kSinPagina && delante) delante(p.pagina);
            return false;
        }
    }
    return true;
}

FrmContrato::FrmContrato(const PaginaLinea& linea, QWidget* parent)
    : ui::ChildScreen(parent), linea_(linea), controles_(this, linea.controles), campos_(new Campos(this)) {
    BarraKW21 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW21"));
    for (int i = 0; i < 3; ++i) BarraKW[i] = controles_.get<ui::TitleBar>(QLatin1String(kBarras[i]));
    CmboTipo = controles_.get<QComboBox>(QLatin1String(linea.lista));
    CmboSector = controles_.get<QComboBox>(QStringLiteral("CmboSector"));
    CmboTitAc = controles_.get<QComboBox>(QStringLiteral("CmboTitAc"));
    CmboGCOT = controles_.get<QComboBox>(QStringLiteral("CmboGCOT"));
    for (int i = 0; i < 2; ++i) {
        OptJC[i] = controles_.get<QRadioButton>(QStringLiteral("OptJC"), i);
        Boton[i] = controles_.get<ui::PictureButton>(QStringLiteral("Boton"), i);
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }
    BotonMun = controles_.get<QPushButton>(QStringLiteral("BotonMun"));
    LblMUNICIPIO = controles_.get<QLabel>(QStringLiteral("LblMUNICIPIO"));
    campos_->Cambia_Municipio(LblMUNICIPIO);
    connect(BotonMun, &QPushButton::clicked, this, [this] { campos_->Elige_Municipio(8); });
}

void FrmContrato::Prepara() {
    campos_->Cambia_Suma(14, {12, 13});
    // Tab order: reading order
    QWidget* previo = nullptr;
    for (const char* nombre : linea_.orden) {
        auto* w = findChild<QWidget*>(QLatin1String(nombre));
        if (!w) continue;
        if (previo) QWidget::setTabOrder(previo, w);
        previo = w;
    }
    Inicializa_Pantalla();
    Carga_TiposContrato();
    Carga_Sectores();
    Carga_Titulaciones();
    Carga_GruposCotizacion();
}

void FrmContrato::Inicializa_Pantalla() {
    move(0, 0);
    controles_.loadCaptions(&Carga_Texto);
    Barra_Linea(BarraKW21);
    for (int i = 0; i < 3; ++i) {
        BarraKW[i]->setTitleSize(8);
        BarraKW[i]->setTitleBold(true);
        BarraKW[i]->setColorScheme(0);
        BarraKW[i]->setTitulo(Carga_Texto(210));
        BarraKW[i]->setSubtitulo(Carga_Texto(kSubtitulos[i]));
    }
    for (QLabel* l : findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Etiqueta_\\d+$")))) {
        Negrita(l);
        l->setWordWrap(true);
    }
    for (QRadioButton* o : OptJC) Negrita(o);
    Estilo_Municipio(LblMUNICIPIO);
    Boton[0]->setText(QStringLiteral("<< ") + Carga_Texto(9008));
    Boton[0]->setIcon(Icono(QStringLiteral("ANTERIOR")));
    Boton[1]->setText(Carga_Texto(9010));
    Boton[1]->setIcon(Icono(QStringLiteral("GENERAR")));
    Estilo_Boton_Municipio(BotonMun);
}

void FrmContrato::Carga_TiposContrato() {
    Carga_Lista(CmboTipo, QLatin1String(linea_.tablaContrato), 5);
}

void FrmContrato::Carga_Sectores() {
    Carga_Lista(CmboSector, QStringLiteral("TBAXSECT"), 3);
}

void FrmContrato::Carga_Titulaciones() {
    Carga_Lista(CmboTitAc, QLatin1String(linea_.tablaTitulaciones), 3);
}

void FrmContrato::Carga_GruposCotizacion() {
    Carga_Lista(CmboGCOT, QStringLiteral("TBAXCAPR"), 3);
}

void FrmContrato::Modo_Consulta() {
    if (!gbSoloLectura) return;
    campos_->Bloquea();
    Boton[1]->setText(Carga_Texto(9001));
    Boton[1]->setIcon(Icono(QStringLiteral("PANPRIN")));
    BotonMun->hide();
}

bool FrmContrato::Valida_Datos() {
    return Valida_Pasos(this, *campos_, linea_.pasos);
}

void FrmContrato::Situa_Foco() {
    campos_->Situa_Foco();
}

void FrmContrato::Boton_Click(int index) {
    if (index == 0) Vuelve_Persona(*this);
    else Graba_Contrato(*this);
}
