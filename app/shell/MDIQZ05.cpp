#include "shell/MDIQZ05.h"

#include <QHash>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <exception>
#include <filesystem>

#include "ado/Connection.h"
#include "ado/Retry.h"
#include "com/Error.h"
#include "com/Result.h"
#include "com/Runtime.h"
#include "employer/ModProyecto.h"
#include "report/ControlInforme.h"
#include "resources/Recursos.h"
#include "shell/FrmIdioma.h"
#include "shell/FrmUbiFich.h"
#include "shell/MensajeSimple.h"
#include "shell/ModFallos.h"
#include "shell/ModIdioma.h"
#include "shell/ModIni.h"
#include "shell/ModUtil.h"
#include "shell/ModUtilGui.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "shell/TextosQt.h"
#include "ui/Controls.h"
#include "ui/DoubleClick.h"
#include "ui/ElidedLabel.h"
#include "ui/Modal.h"
#include "ui/Navigator.h"
#include "ui/Twips.h"

namespace {

constexpr int kAncho = 800;
constexpr int kAlto = 600;
constexpr int kIntervaloVigia = 100;  // ms between looks at the frame after a change of state
constexpr int kVecesVigia = 10;
constexpr long kEnUso = -2147467259;  // exclusive open of a database that is open elsewhere

MDIQZ05* gVentana = nullptr;

// A start-up message: in the user's language once it is known, else in Spanish.
QString Texto_Arranque(int n) {
    return Texto_Id((giIdioma == 2 ? 20000 : 10000) + n);
}

// The toolbar's buttons, by their keys.
using K = ui::ControlKind;
constexpr ui::ControlSpec kBotones[] = {
    {.name = "SALIR", .kind = K::ToolButton, .caption = 9001},
    {.name = nullptr, .kind = K::Separator},
    {.name = "IMPORTA", .kind = K::ToolButton, .caption = 9012},
    {.name = nullptr, .kind = K::Separator},
    {.name = "EXPORTA", .kind = K::ToolButton, .caption = 9018},
    {.name = nullptr, .kind = K::Separator, .hidden = true},
    {.name = "CUENTA", .kind = K::ToolButton, .caption = 9021},
    {.name = nullptr, .kind = K::Separator},
    {.name = "IDIOMA", .kind = K::ToolButton, .caption = 9002},
};

// The workspace: the application-workspace colour with the program's emblem,
// faint, in the middle.
class AreaTrabajo : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    void paintEvent(QPaintEvent* event) override {
        QMdiArea::paintEvent(event);
        QPainter p(viewport());
        const int lado = qMin(160, qMin(viewport()->width(), viewport()->height()) / 2);
        if (lado < 16) return;
        const QRect r(QPoint(0, 0), QSize(lado, lado));
        p.setOpacity(0.16);
        Icono(QStringLiteral("0RQ05")).paint(&p, r.translated(viewport()->rect().center() - r.center()));
    }
};

template <class I>
void Crea(const com::Guid& clsid, com::Ptr<I>& objeto) {
    if (const com::HRESULT h = com::CreateInstance(clsid, objeto); com::Failed(h))
        throw com::Error(h, com::ResultText(h));
}

// The message service, whose library is loaded when the first message is
// shown: the start-up needs none. A class that is not registered, or whose
// library is missing, still ends the start-up, as creating it would.
class MensajesAlUsar : public com::Object<_ServicioMensajes> {
public:
    static void Prepara(com::Ptr<_ServicioMensajes>& objeto) {
        com::RegisteredClass clase;
        if (!com::LookupClass(CLSID_ServicioMensajes, clase))
            throw com::Error(com::REGDB_E_CLASSNOTREG, com::ResultText(com::REGDB_E_CLASSNOTREG));
        std::error_code ec;
        if (!std::filesystem::is_regular_file(clase.library, ec))
            throw com::Error(com::E_MOD_NOT_FOUND, com::ResultText(com::E_MOD_NOT_FOUND));
        objeto = com::Ptr<_ServicioMensajes>::attach(new MensajesAlUsar);
    }

    std::int32_t Muestra_Mensaje(std::string& titulo, std::string& mensaje, std::int32_t& tipo, std::int32_t& botones,
                                 std::string& idioma) override {
        if (!servicio_) {
            if (const com::HRESULT h = com::CreateInstance(CLSID_ServicioMensajes, servicio_); com::Failed(h)) {
                // a library that is there but does not load: the answer of a message not shown
                Registra_Fallo(QStringLiteral("Loading the message service"), h,
                               QString::fromStdString(com::ResultText(h)));
                return botones == mensajes::SiNo ? mensajes::RespuestaNo : mensajes::RespuestaAceptar;
            }
        }
        return servicio_->Muestra_Mensaje(titulo, mensaje, tipo, botones, idioma);
    }

private:
    com::Ptr<_ServicioMensajes> servicio_;
};

// A data folder that is not there, told with the setting that names it: after
// the program folder moved, the settings still name the old place. Spanish:
// the user's language is stored in the database it leads to.
QString Falta_Carpeta_Datos(const Instalacion& instalacion) {
    if (gsUbica.isEmpty() || QFileInfo(gsUbica).isDir()) return {};
    QString texto = Texto_Id(10000 + 5070)
                        .arg(QStringLiteral("UBICA"), QStringLiteral("Parametros"), instalacion.ficheroIni, gsUbica);
    // data on this computer, and the program folder holds the database the setting should name
    if (gsNetConfig != QStringLiteral("R") &&
        QFileInfo::exists(instalacion.carpeta + QStringLiteral("BASES/") + gsBaseDatos))
        texto += QLatin1Char(' ') + Texto_Id(10000 + 5071);
    return texto;
}

}  // namespace

MDIQZ05::MDIQZ05(const Instalacion& instalacion) : instalacion_(instalacion) {
    gVentana = this;
    setObjectName(QStringLiteral("MDIQZ05"));
    setWindowIcon(Icono(QStringLiteral("0RQ05")));
    setContextMenuPolicy(Qt::NoContextMenu);

    vigiaMarco_ = new QTimer(this);
    vigiaMarco_->setInterval(kIntervaloVigia);
    connect(vigiaMarco_, &QTimer::timeout, this, [this] {
        if (--vecesVigia_ <= 0) vigiaMarco_->stop();
        Sigue_Marco();
        if (isVisible()) Ajusta_Tamano();
    });

    Barra = new QToolBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setMovable(false);
    Barra->setFloatable(false);
    Barra->setFixedHeight(ui::twipsToPixels(600));
    Barra->setIconSize(QSize(24, 24));
    Barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Barra->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, Barra);
    connect(Barra, &QToolBar::actionTriggered, this,
            [this](QAction* accion) { Barra_ButtonClick(accion->objectName()); });

    auto* estado = new QStatusBar(this);
    estado->setObjectName(QStringLiteral("StatusBar1"));
    estado->setSizeGripEnabled(false);
    estado->setFixedHeight(ui::twipsToPixels(375));
    // a panel shows as much of its text as fits: the window keeps its size
    for (int i = 0; i < 2; ++i) {
        Panel_[i] = new ui::ElidedLabel(estado);
        Panel_[i]->setObjectName(QStringLiteral("Panel_%1").arg(i + 1));
        Panel_[i]->setContentsMargins(4, 0, 4, 0);
    }
    estado->addWidget(Panel_[0]);
    estado->addWidget(Panel_[1], 1);
    setStatusBar(estado);

    Area = new AreaTrabajo(this);
    Area->setObjectName(QStringLiteral("Area"));
    Area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCentralWidget(Area);
    Navegador_ = new ui::Navigator(Area);
    // What its bars and screens hold never sets a minimum size of the window,
    // which would make it larger than the size rule keeps it.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);

    connect(qApp, &QGuiApplication::focusWindowChanged, this, &MDIQZ05::Foco_Cambiado);
    ui::guardDoubleClicks();
    ui::keepModalsInFront(this);
}

MDIQZ05::~MDIQZ05() {
    goADO.reset();
    goRQ05.reset();
    goProyecto.reset();
    goMensaje.reset();
    if (gVentana == this) gVentana = nullptr;
}

report::Informe& MDIQZ05::Informe() {
    if (!Informe_)
        Informe_ = std::make_unique<report::ControlInforme>(Lee_Ini(QStringLiteral("Plataforma"),
                                                                    QStringLiteral("IMPRESORA"), gsFicheroIni),
                                                            &Texto_Formulario);
    return *Informe_;
}

MDIQZ05* MDIQZ05::actual() {
    return gVentana;
}

bool MDIQZ05::Carga() {
    try {
        Aplica_Idioma_Qt();  // Spanish until the user's language is known
        gsUsuario = Nombre_Usuario();
        // no key, no password: the start-up ends before it asks or opens anything
        const Lectura_Clave lectura = Lee_Fichero_Clave(instalacion_.ficheroClave);
        if (lectura.fallo != Lectura_Clave::Ninguno) {
            Fallo_Clave(lectura);
            return false;
        }
        const QString& clave = lectura.clave;
        Lee_Parametros(clave, instalacion_.ficheroIni);
        mbSalir = false;
        if (gsNetConfig.isEmpty()) {
            // the first run asks in Spanish, whatever the user's language
            gsIdioma = QStringLiteral("C");
            giIdioma = 1;
            gsSeleccion.clear();
            FrmUbiFich ubicacion;
            ubicacion.exec();
            if (gsSeleccion.isEmpty()) mbSalir = true;
        }
        if (mbSalir) {
            Termina_Programa(0);
            return false;
        }
        Lee_Parametros(clave, instalacion_.ficheroIni);
        if (const QString falta = Falta_Carpeta_Datos(instalacion_); !falta.isEmpty()) {
            Registra_Fallo(QStringLiteral("Starting"), falta);
            Muestra_Mensaje_Simple(nullptr, QStringLiteral("QZ8005"), falta, QMessageBox::Critical);
            Termina_Programa(1);
            return false;
        }
        Retiene_Base();
        Desbloquea_Proyectos(gsUbica + gsBaseDatos, Base_Sys_Ubicada(), gsClave);
        try {
            Carga_Idioma();
        } catch (const com::Error& e) {
            // the engine cannot tell a wrong password from a damaged file (the
            // flag clearing logged its words); the password comes from the
            // settings through the key file
            if (e.number() != ado::err::NotValidPassword) throw;
            Error_Fatal(e.number(), Texto_Arranque(5064).arg(gsUbica + gsBaseDatos, instalacion_.ficheroClave));
            return false;
        }
        Retiene_Base();  // another copy may have held it alone a moment before
        Prepara_Ventana();
        Crea(QZ8005LIB::CLSID_QZADO05, goADO);
        Crea(QZ8005LIB::CLSID_QZRQ05, goRQ05);
        Crea(QZ8005LIB::CLSID_cls8005, goProyecto);
        MensajesAlUsar::Prepara(goMensaje);
        Muestra_Entidades();
        return true;
    } catch (const com::Error& e) {
        Error_Fatal(e.number(), QString::fromStdString(e.description()));
    } catch (const std::exception& e) {
        Error_Fatal(com::E_FAIL, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void MDIQZ05::Error_Fatal(long plNumero, const QString& psDescripcion) {
    Registra_Fallo(QStringLiteral("Starting the program"), plNumero, psDescripcion);
    Muestra_Mensaje_Simple(nullptr, QStringLiteral("QZ8005"),
                           QStringLiteral("Error %1: %2").arg(plNumero).arg(psDescripcion), QMessageBox::Critical);
    Termina_Programa(1);
}

void MDIQZ05::Fallo_Clave(const Lectura_Clave& plLectura) {
    int texto = 5063;
    switch (plLectura.fallo) {
    case Lectura_Clave::Falta: texto = 5060; break;
    case Lectura_Clave::Vacio: texto = 5061; break;
    case Lectura_Clave::Ilegible: texto = 5062; break;
    default: break;
    }
    Registra_Fallo(QStringLiteral("Starting the program: reading the key file ") + instalacion_.ficheroClave,
                   plLectura.causa);
    Muestra_Mensaje_Simple(nullptr, QStringLiteral("QZ8005"), Texto_Arranque(texto).arg(instalacion_.ficheroClave),
                           QMessageBox::Critical);
    Termina_Programa(1);
}

void MDIQZ05::Carga_Idioma() {
    giIdioma = Obten_Idioma(gsUsuario).toInt();
    gsIdioma = giIdioma == 1 ? QStringLiteral("C") : QStringLiteral("E");
    Aplica_Idioma_Qt();
}

void MDIQZ05::Retiene_Base() {
    if (baseRetenida_) return;
    const QString base = gsUbica + gsBaseDatos;
    try {
        baseRetenida_ = std::make_unique<ado::ShareHold>(base.toStdString());
    } catch (const com::Error& e) {
        // missing or held alone elsewhere: the start-up reports what follows from it
        if (!ado::IsLockUnavailable(e)) return;
        // A data folder that takes no locks: programs of other computers would
        // not be kept apart there, so the start-up ends before anything is written.
        Registra_Fallo(QStringLiteral("Holding the application database ") + base, e.number(),
                       QString::fromStdString(e.description()));
        // in Spanish while the user's language is not known yet
        const QString texto = Texto_Id((giIdioma == 2 ? 20000 : 10000) + 5055);
        throw com::Error(e.number(), (texto + QLatin1Char('\n') + base).toStdString());
    }
}

// Clears the in-use flag of every project row on a connection that holds the
// database alone, so that no running copy of the program loses its aid line.
std::int32_t MDIQZ05::Desbloquea_Proyectos(const QString& psBase, const QString& psBaseSys, const QString& psClave) {
    try {
        auto cn = ado::Connection::Create();
        cn->SetParams(Datos_Conexion(psBase, psBaseSys, psClave));
        cn->SetMode(ado::adModeShareExclusive);
        cn->Open();
        Libera_Proyectos(cn);
        cn->Close();
        return 0;
    } catch (const com::Error& e) {
        // The start-up goes on whatever happened. Held by another copy of the
        // program is the usual case: its flags stay as they are.
        if (e.number() == kEnUso) Espera(0.5);
        else
            Registra_Fallo(QStringLiteral("Clearing the in-use flags of ") + psBase, e.number(),
                           QString::fromStdString(e.description()));
        return static_cast<std::int32_t>(e.number());
    }
}

void MDIQZ05::Prepara_Ventana() {
    // 800 x 574, which the size rule at once makes 800 x 600: straight to the
    // latter, so that a window on show does not shrink and grow again
    Ajusta_Tamano();
    Quita_Cerrar(this);
    setWindowTitle(Carga_Texto(1));
    Panel_[1]->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    Iconos.clear();
    Iconos.insert(QStringLiteral("SALIR"), Icono(QStringLiteral("SALIR")));
    Iconos.insert(QStringLiteral("IMPORTA"), Icono(QStringLiteral("IMPORTA")));
    Iconos.insert(QStringLiteral("EXPORTA"), Icono(QStringLiteral("ENVIO")));
    Iconos.insert(QStringLiteral("CUENTA"), Icono(QStringLiteral("CUENTA")));
    Iconos.insert(QStringLiteral("IDIOMA"), Icono(QStringLiteral("IDIOMA")));

    // Rebuilt in the new language; a button switched off by a screen stays off.
    const QList<QAction*> anteriores = Barra->actions();
    QHash<QString, bool> estados;
    for (const QAction* a : anteriores)
        if (!a->objectName().isEmpty()) estados.insert(a->objectName(), a->isEnabled());
    Barra->clear();
    qDeleteAll(anteriores);
    for (const ui::ControlSpec& b : kBotones) {
        if (b.kind == ui::ControlKind::Separator) {
            Barra->addSeparator()->setVisible(!b.hidden);
            continue;
        }
        const QString clave = QLatin1String(b.name);
        QAction* accion = Barra->addAction(Iconos.value(clave), Carga_Texto(b.caption));
        accion->setObjectName(clave);
        accion->setEnabled(estados.value(clave, true));
        if (QWidget* boton = Barra->widgetForAction(accion)) boton->setObjectName(clave);
    }
}

void MDIQZ05::Estado_Barra(bool pbEstado) {
    for (QAction* accion : Barra->actions()) accion->setEnabled(pbEstado);
}

void MDIQZ05::Estado_Boton(const QString& psClave, bool pbEstado) {
    for (QAction* accion : Barra->actions())
        if (accion->objectName() == psClave) accion->setEnabled(pbEstado);
}

void MDIQZ05::Texto_Panel(int piPanel, const QString& psTexto) {
    if (piPanel >= 1 && piPanel <= 2) Panel_[piPanel - 1]->setFullText(psTexto);
}

QString MDIQZ05::Texto_Panel(int piPanel) const {
    return piPanel >= 1 && piPanel <= 2 ? Panel_[piPanel - 1]->fullText() : QString();
}

void MDIQZ05::Cambia_Lista_Entidades(FabricaPantalla fabrica) {
    fabricaEntidades_ = std::move(fabrica);
}

void MDIQZ05::Muestra_Entidades() {
    if (!fabricaEntidades_) return;
    Descarga_Entidades();
    entidades_ = fabricaEntidades_();
    // it fills the workspace, whatever the frame the window manager gives the window
    Navegador_->open(entidades_, ui::Navigator::Placement::Maximized);
}

void MDIQZ05::Descarga_Entidades() {
    if (entidades_) Navegador_->close(entidades_);
    entidades_.clear();
}

void MDIQZ05::Barra_ButtonClick(const QString& psClave) {
    if (psClave == QLatin1String("SALIR")) {
        Termina_Programa(0);
    } else if (psClave == QLatin1String("IDIOMA")) {
        FrmIdioma idioma(this);
        idioma.exec();
        Prepara_Ventana();
    } else if (const Orden orden = ordenes_.value(psClave)) {
        // "EXPORTA" and "CUENTA" work on the entity selected in the list
        if (psClave != QLatin1String("IMPORTA") && !Hay_Entidades()) return;
        orden();
    }
}

bool MDIQZ05::Hay_Entidades() const {
    const ListaEntidades* lista = Navegador_->find<ListaEntidades>();
    return lista && lista->Hay_Entidades();
}

void MDIQZ05::Cambia_Orden(const QString& psClave, Orden orden) {
    ordenes_.insert(psClave, std::move(orden));
}

void MDIQZ05::Cambia_Pantalla(const QString& psPantalla, Orden muestra) {
    Selector elige;
    if (muestra) {
        elige = [orden = std::move(muestra)]() -> std::any {
            orden();
            return {};
        };
    }
    Cambia_Selector(psPantalla, std::move(elige));
}

void MDIQZ05::Cambia_Selector(const QString& psPantalla, Selector elige) {
    if (elige) pantallas_.insert(psPantalla, std::move(elige));
    else pantallas_.remove(psPantalla);
}

bool MDIQZ05::Hay_Pantalla(const QString& psPantalla) const {
    return pantallas_.contains(psPantalla);
}

MDIQZ05::Respuesta MDIQZ05::Muestra_Pantalla(const QString& psPantalla) {
    // a copy: the screen may give itself anew while it opens
    const Selector muestra = pantallas_.value(psPantalla);
    if (!muestra) return {};
    return Respuesta(muestra());
}

// What the window manager's frame adds to the window's size; nothing while
// the window has no frame yet.
QSize MDIQZ05::Marco() const {
    const QWindow* ventana = windowHandle();
    const QMargins m = ventana ? ventana->frameMargins() : QMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

// The window keeps 800 x 600 pixels, frame included, not maximized, centred;
// minimizing is allowed.
void MDIQZ05::Ajusta_Tamano() {
    if (isMinimized()) return;
    const bool maximizada = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (size() + Marco() == QSize(kAncho, kAlto) && !maximizada) return;
    if (height() + Marco().height() < ui::twipsToPixels(400)) return;
    if (maximizada) setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    resize(QSize(kAncho, kAlto) - Marco());
    Centra();
}

// The frame's top left corner at the centre less half the outer size, read
// from the frame as it is now (the client area is placed, the frame around it).
void MDIQZ05::Centra() {
    const QScreen* pantalla = screen();
    if (!pantalla) return;
    const QWindow* ventana = windowHandle();
    const QMargins m = ventana ? ventana->frameMargins() : QMargins();
    marcoCentrado_ = m;
    const QRect area = pantalla->geometry();
    const QSize exterior = size() + Marco();
    const QPoint esquina(area.x() + (area.width() - exterior.width()) / 2,
                         area.y() + (area.height() - exterior.height()) / 2);
    setGeometry(QRect(esquina + QPoint(m.left(), m.top()), size()));
}

// The window manager adds its frame after the window is first shown: the
// size and place are made again with it, once, before the user works in it.
void MDIQZ05::Sigue_Marco() {
    const QWindow* ventana = windowHandle();
    if (!ventana || !isVisible() || isMinimized() || ventana->frameMargins() == marcoCentrado_) return;
    Ajusta_Tamano();
    Centra();
}

bool MDIQZ05::event(QEvent* event) {
    const bool hecho = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
    case QEvent::UpdateRequest: Sigue_Marco(); break;
    default: break;
    }
    return hecho;
}

void MDIQZ05::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (event->size() + Marco() != QSize(kAncho, kAlto)) QTimer::singleShot(0, this, &MDIQZ05::Ajusta_Tamano);
}

void MDIQZ05::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        QTimer::singleShot(0, this, &MDIQZ05::Ajusta_Tamano);
    vecesVigia_ = kVecesVigia;
    vigiaMarco_->start();
}

void MDIQZ05::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    Centra();
}

// Back to the window from another window of the program (a dialog that
// closed), not from another program: centred again.
void MDIQZ05::Foco_Cambiado(QWindow* ventana) {
    const QPointer<QWindow> anterior = ventanaAnterior_;
    ventanaAnterior_ = ventana;
    if (!mbSalir && ventana && ventana == windowHandle() && anterior && anterior != ventana) Centra();
}
