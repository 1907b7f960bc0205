#include "editors/FrmContrato.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "ado/Variant.h"
#include "editors/CajaLineas.h"
#include "editors/FrmRel80.h"
#include "editors/ListasCodigo.h"
#include "employer/ModMunicipio.h"
#include "resources/Recursos.h"
#include "shell/Lineas.h"
#include "shell/ModFallos.h"
#include "shell/ModIni.h"
#include "shell/ModUtil.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "ui/PictureButton.h"
#include "ui/TextBox.h"
#include "ui/TitleBar.h"

namespace {

// The title bars of the three frames of lines T and I, and their subtitles.
const char* const kBarras[3] = {"BarraKW22", "BarraKW23", "BarraKW24"};
constexpr int kSubtitulos[3] = {211, 222, 225};

// The captions of a page's boxes and lists.
QList<QLabel*> Etiquetas(const QWidget* pagina) {
    return pagina->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Etiqueta_\\d+$")));
}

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

// A box read as a 16-bit integer, rounded: a number beyond the type's bounds
// is taken as the bound, and so still fails a limit that lies before it.
long Entero16(const QString& psTexto) {
    return std::clamp<long>(Entero_Texto(psTexto), std::numeric_limits<std::int16_t>::min(),
                            std::numeric_limits<std::int16_t>::max());
}

// Whether step `paso` fails for box `caja` of the page.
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
    // Entero16 lies within 16 bits: exact as a double.
    case Prueba::EnteroMayor: return static_cast<double>(Entero16(texto(caja))) > paso.numero;
    case Prueba::EnteroMenor: return static_cast<double>(Entero16(texto(caja))) < paso.numero;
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
    : ui::ChildScreen(parent), controles_(this, linea.controles), campos_(new Campos(this)), linea_(linea) {
    BarraKW21 = controles_.get<ui::TitleBar>(QStringLiteral("BarraKW21"));
    for (int i = 0; i < 2; ++i) {
        Boton[i] = controles_.get<ui::PictureButton>(QStringLiteral("Boton"), i);
        connect(Boton[i], &QPushButton::clicked, this, [this, i] { Boton_Click(i); });
    }
    BotonMun = controles_.get<QPushButton>(QStringLiteral("BotonMun"));
    LblMUNICIPIO = controles_.get<QLabel>(QStringLiteral("LblMUNICIPIO"));
    campos_->Cambia_Municipio(LblMUNICIPIO);
    connect(BotonMun, &QPushButton::clicked, this, [this] { campos_->Elige_Municipio(8); });
}

void FrmContrato::Prepara() {
    Prepara_Linea();
    // Tab order: reading order
    QWidget* previo = nullptr;
    for (const char* nombre : linea_.orden) {
        auto* w = findChild<QWidget*>(QLatin1String(nombre));
        // a tab control takes the Tab through its tab bar
        if (qobject_cast<QTabWidget*>(w)) w = w->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
        if (!w) continue;
        if (previo) QWidget::setTabOrder(previo, w);
        previo = w;
    }
    Inicializa_Pantalla();
    Carga_Listas();
}

void FrmContrato::Inicializa_Pantalla() {
    controles_.loadCaptions(&Carga_Texto);
    Barra_Linea(BarraKW21);
    for (QLabel* l : Etiquetas(this)) l->setWordWrap(true);
    Estilo_Municipio(LblMUNICIPIO);
    Boton[0]->setText(QStringLiteral("<< ") + Carga_Texto(9008));
    Boton[0]->setIcon(Icono(QStringLiteral("ANTERIOR")));
    Boton[1]->setText(Carga_Texto(9010));
    Boton[1]->setIcon(Icono(QStringLiteral("GENERAR")));
    Estilo_Linea();
    // each box that the table of controls cannot name, named by its label
    for (const Nombra& n : linea_.nombres) {
        auto* etiqueta = findChild<QLabel*>(QStringLiteral("Etiqueta_%1").arg(n.etiqueta));
        auto* control = findChild<QWidget*>(QLatin1String(n.control));
        if (!etiqueta || !control) continue;
        if (QLatin1String(n.control).startsWith(QLatin1String("Dato"))) etiqueta->setBuddy(control);
        control->setAccessibleName(ui::plainCaption(etiqueta->text()));
    }
}

void FrmContrato::Carga_Listas() {
    listas_ = true;
    const std::span<const Lista> listas = linea_.listas;
    auto lista = [this](const Lista& l) { return findChild<QComboBox*>(QLatin1String(l.nombre)); };
    for (auto it = listas.begin(); it != listas.end(); ++it) {
        QComboBox* destino = lista(*it);
        // a table read for an earlier list fills this one by copy: each table is read once
        const auto leida = std::find_if(listas.begin(), it, [&it](const Lista& l) {
            return std::string_view(l.tabla) == it->tabla && l.ancho == it->ancho;
        });
        if (leida == it) {
            if (!Carga_Lista(destino, QLatin1String(it->tabla), it->ancho)) listas_ = false;
            continue;
        }
        const QComboBox* origen = lista(*leida);
        destino->clear();
        for (int i = 0; i < origen->count(); ++i) destino->addItem(origen->itemText(i), origen->itemData(i));
    }
    // told once for the page: its lists lie in one file
    if (!listas_)
        if (const Linea* l = Linea_Abierta())
            Avisa_Lectura(l->titulo, 5043, QString::fromStdString(Datos_Aplicacion(gsBaseSys).dataSource));
}

void FrmContrato::Modo_Consulta() {
    // a list that could not be read would store an empty code over the worker's own
    if (!listas_ && !gbSoloLectura) Boton[1]->setEnabled(false);
    if (!gbSoloLectura) return;
    campos_->Bloquea();
    Boton[1]->setText(Carga_Texto(9001));
    Boton[1]->setIcon(Icono(QStringLiteral("PANPRIN")));
    BotonMun->hide();
}

bool FrmContrato::Valida_Datos() {
    return Valida_Pasos(this, *campos_, linea_.pasos, linea_.nombres, [this](int p) { Pon_Delante(p); });
}

void FrmContrato::Situa_Foco() {
    campos_->Situa_Foco();
}

void FrmContrato::Boton_Click(int index) {
    if (index == 0) Vuelve_Persona(*this, listas_);
    else Graba_Contrato(*this);
}

FrmContratoTI::FrmContratoTI(const PaginaLinea& linea, QWidget* parent) : FrmContrato(linea, parent) {
    for (int i = 0; i < 3; ++i) BarraKW[i] = controles_.get<ui::TitleBar>(QLatin1String(kBarras[i]));
    CmboTipo = controles_.get<QComboBox>(QLatin1String(linea.listas.front().nombre));
    CmboSector = controles_.get<QComboBox>(QStringLiteral("CmboSector"));
    CmboTitAc = controles_.get<QComboBox>(QStringLiteral("CmboTitAc"));
    CmboGCOT = controles_.get<QComboBox>(QStringLiteral("CmboGCOT"));
    for (int i = 0; i < 2; ++i) OptJC[i] = controles_.get<QRadioButton>(QStringLiteral("OptJC"), i);
}

void FrmContratoTI::Prepara_Linea() {
    campos_->Cambia_Suma(14, {12, 13});
}

void FrmContratoTI::Estilo_Linea() {
    move(0, 0);
    for (int i = 0; i < 3; ++i) {
        BarraKW[i]->setTitleSize(8);
        BarraKW[i]->setTitleBold(true);
        BarraKW[i]->setColorScheme(0);
        BarraKW[i]->setTitulo(Carga_Texto(210));
        BarraKW[i]->setSubtitulo(Carga_Texto(kSubtitulos[i]));
    }
    for (QLabel* l : Etiquetas(this)) Negrita(l);
    for (QRadioButton* o : OptJC) Negrita(o);
    Estilo_Boton_Municipio(BotonMun);
}
