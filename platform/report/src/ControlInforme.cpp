#include "report/ControlInforme.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <algorithm>
#include <optional>

#include "Maqueta.h"
#include "Motor.h"
#include "Paginador.h"
#include "Pdf.h"
#include "Plantilla.h"
#include "com/Error.h"
#include "report/Errores.h"

namespace report {

Informe::~Informe() = default;

namespace {

const QString kPdf = QStringLiteral("PDF:");
constexpr int kPuntos = 1200;  // resolution of a PDF file
// points: the box at each page's foot (12 mm high at least), the space between the
// body and it (4 mm), its padding (2 mm) and its frame
constexpr double kAltoPie = 34;
constexpr double kSeparacionPie = 11.3;
constexpr double kRellenoPie = 5.7;
constexpr double kRayaPie = 0.85;
constexpr double kSeparacionCabeza = 8.5;  // points: between the page head and the body (3 mm), its rule in it
constexpr int kMuestra = 8888888;          // the page numbers the head and foot are measured with

[[noreturn]] void Error(long numero, const QString& descripcion) {
    throw com::Error(numero, descripcion.toStdString());
}

}  // namespace

struct ControlInforme::Estado {
    QString impresora;
    Textos textos;
    QString fichero;
    std::optional<detail::Modelo> modelo;
    std::vector<detail::Ajustes> ajustes;  // main report, then each subreport
    std::vector<detail::Condicion> seleccion;
    int actual = 0;
    std::int32_t destino = 1;
    std::int16_t copias = 1;

    const detail::Modelo& cargado() const {
        if (!modelo) Error(err::SinPlantilla, QStringLiteral("No report template has been loaded"));
        return *modelo;
    }
    const detail::Informe& actualInforme() const {
        return actual == 0 ? cargado().principal : cargado().subinformes[actual - 1];
    }
};

ControlInforme::ControlInforme(const QString& psImpresora, Textos textos) : d_(std::make_unique<Estado>()) {
    d_->impresora = psImpresora;
    d_->textos = std::move(textos);
}

ControlInforme::~ControlInforme() = default;

void ControlInforme::Reinicia() {
    QString impresora = std::move(d_->impresora);
    Textos textos = std::move(d_->textos);
    *d_ = Estado();
    d_->impresora = std::move(impresora);
    d_->textos = std::move(textos);
}

void ControlInforme::Plantilla(const QString& psFichero) {
    Reinicia();
    detail::Modelo modelo = detail::LeePlantilla(psFichero, d_->textos);
    d_->fichero = psFichero;
    d_->ajustes.resize(modelo.subinformes.size() + 1);
    d_->ajustes[0].ficheros.resize(modelo.principal.tablas.size());
    for (std::size_t s = 0; s < modelo.subinformes.size(); ++s)
        d_->ajustes[s + 1].ficheros.resize(modelo.subinformes[s].tablas.size());
    d_->modelo = std::move(modelo);
}

void ControlInforme::FicheroDatos(int piIndice, const QString& psFichero) {
    const detail::Informe& r = d_->actualInforme();
    if (piIndice < 0 || piIndice >= int(r.tablas.size()))
        Error(err::IndiceTabla, QStringLiteral("The report has no table %1").arg(piIndice));
    d_->ajustes[d_->actual].ficheros[piIndice] = psFichero;
}

void ControlInforme::Formula(int piIndice, const QString& psFormula) {
    const detail::Informe& r = d_->actualInforme();
    if (piIndice < 0) Error(err::FormulaNoValida, QStringLiteral("No formula slot %1").arg(piIndice));
    const QString texto = psFormula.trimmed();
    const qsizetype igual = texto.indexOf(QLatin1Char('='));
    const QString nombre = texto.left(igual).trimmed();
    qsizetype pos = igual + 1;
    while (pos < texto.size() && texto.at(pos) == QLatin1Char(' ')) ++pos;
    QString valor;
    if (igual < 0 || !detail::EsNombre(nombre) || !detail::LeeLiteral(texto, pos, valor) || pos != texto.size())
        Error(err::FormulaNoValida, QStringLiteral("The formula %1 is not NAME='text'").arg(psFormula));
    if (r.buscaFormula(nombre) < 0)
        Error(err::FormulaDesconocida, QStringLiteral("The report has no formula %1").arg(nombre));
    d_->ajustes[d_->actual].formulas[nombre.toUpper()] = valor;
}

void ControlInforme::Contrasena(const QString& psTexto) {
    d_->cargado();
    const qsizetype salto = psTexto.indexOf(QLatin1Char('\n'));
    d_->ajustes[d_->actual].contrasena = salto < 0 ? psTexto : psTexto.mid(salto + 1);
}

void ControlInforme::Seleccion(const QString& psFormula) {
    const detail::Informe& principal = d_->cargado().principal;
    auto falla = [&] {
        Error(err::SeleccionNoValida,
              QStringLiteral("The selection %1 is not {TABLE.COLUMN} = 'text' joined by AND").arg(psFormula));
    };
    std::vector<detail::Condicion> condiciones;
    const QString& s = psFormula;
    qsizetype i = 0;
    auto blancos = [&] {
        while (i < s.size() && s.at(i).isSpace()) ++i;
    };
    blancos();
    while (i < s.size()) {
        if (s.at(i) != QLatin1Char('{')) falla();
        const qsizetype cierre = s.indexOf(QLatin1Char('}'), i);
        if (cierre < 0) falla();
        const QString campo = s.mid(i + 1, cierre - i - 1);
        const qsizetype punto = campo.indexOf(QLatin1Char('.'));
        const QString alias = campo.left(punto);
        const QString columna = campo.mid(punto + 1);
        if (punto < 0 || !detail::EsNombre(alias) || !detail::EsNombre(columna)) falla();
        const int tabla = principal.buscaTabla(alias);
        if (tabla < 0) falla();
        i = cierre + 1;
        blancos();
        if (i >= s.size() || s.at(i) != QLatin1Char('=')) falla();
        ++i;
        blancos();
        QString valor;
        if (!detail::LeeLiteral(s, i, valor)) falla();
        condiciones.push_back({tabla, columna, valor});
        blancos();
        if (i >= s.size()) break;
        if (s.mid(i, 3).compare(QLatin1String("AND"), Qt::CaseInsensitive) != 0 || i + 3 >= s.size() ||
            !s.at(i + 3).isSpace())
            falla();
        i += 3;
        blancos();
        if (i >= s.size()) falla();
    }
    d_->seleccion = std::move(condiciones);
}

int ControlInforme::NumeroSubinformes() {
    return int(d_->cargado().subinformes.size());
}

QString ControlInforme::NombreSubinforme(int piIndice) {
    const detail::Modelo& m = d_->cargado();
    if (piIndice < 0 || piIndice >= int(m.subinformes.size()))
        Error(err::SubinformeDesconocido, QStringLiteral("The report has no subreport %1").arg(piIndice));
    return m.subinformes[piIndice].nombre;
}

void ControlInforme::Subinforme(const QString& psNombre) {
    const detail::Modelo& m = d_->cargado();
    if (psNombre.isEmpty()) {
        d_->actual = 0;
        return;
    }
    for (std::size_t s = 0; s < m.subinformes.size(); ++s) {
        if (m.subinformes[s].nombre.compare(psNombre, Qt::CaseInsensitive) == 0) {
            d_->actual = int(s) + 1;
            return;
        }
    }
    Error(err::SubinformeDesconocido, QStringLiteral("The report has no subreport %1").arg(psNombre));
}

void ControlInforme::Destino(std::int32_t plDestino) {
    if (plDestino != 1) Error(err::ValorNoValido, QStringLiteral("Unknown destination %1").arg(plDestino));
    d_->destino = plDestino;
}

void ControlInforme::Copias(std::int16_t piCopias) {
    if (piCopias < 1) Error(err::ValorNoValido, QStringLiteral("Cannot print %1 copies").arg(piCopias));
    d_->copias = piCopias;
}

namespace {

// The first free <template>-<stamp>-<n>.pdf of the folder.
QString NombrePdf(const QString& carpeta, const QString& plantilla) {
    const QString base =
        QDir(carpeta).filePath(QFileInfo(plantilla).completeBaseName() + QLatin1Char('-') +
                               QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")));
    for (int n = 1;; ++n) {
        const QString nombre = base + QStringLiteral("-%1.pdf").arg(n);
        if (!QFileInfo::exists(nombre)) return nombre;
    }
}

// What went onto the device: its pages and the lines of text drawn on them.
struct Impreso {
    int paginas = 0;
    long lineas = 0;
};

}  // namespace

namespace {

// Lays the form out page by page and paints each page as soon as it is full, with
// the page head above the body and the box of the page foot below it, on A4 with
// the template's margins. When the head or the foot prints page numbers, the form
// is laid out once before, without painting, to count its pages. Every line laid
// out must have been painted, on as many pages as were laid out (and counted).
Impreso Imprime(const detail::Modelo& m, const std::vector<detail::Ajustes>& ajustes,
                const std::vector<detail::Condicion>& seleccion, QPagedPaintDevice& dispositivo, int copias) {
    dispositivo.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(m.margenes[0], m.margenes[1], m.margenes[2], m.margenes[3]),
                                          QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&dispositivo)) Error(err::ImpresionFallida, QStringLiteral("The printing could not begin"));
    const detail::Maquetista maquetista(m, dispositivo);
    detail::Motor motor(m, ajustes, seleccion, maquetista);

    // the head and the foot take the room they need with the widest page numbers
    const double ancho = dispositivo.width();
    const double relleno = maquetista.puntos(kRellenoPie);
    const double anchoPie = ancho - 2 * relleno;
    const detail::Caja muestraPie = motor.pagina(m.pie, anchoPie, kMuestra, kMuestra);
    const detail::Caja muestraCabeza = motor.pagina(m.cabeza, ancho, kMuestra, kMuestra);
    const double altoPie = std::max(maquetista.puntos(kAltoPie), muestraPie.alto + 2 * relleno);
    const double altoCabeza = muestraCabeza.alto > 0 ? muestraCabeza.alto + maquetista.puntos(kSeparacionCabeza) : 0;
    const double cuerpo = dispositivo.height() - altoCabeza - altoPie - maquetista.puntos(kSeparacionPie);
    if (cuerpo < dispositivo.height() / 2.0)
        Error(err::ImpresionFallida, QStringLiteral("The page head and foot leave no room for the form"));
    const QRectF caja(0, dispositivo.height() - altoPie, ancho, altoPie);

    int total = 0;  // pages of one copy
    bool vacio = false;
    if (m.numerado) {
        detail::Paginador cuenta(cuerpo, [](std::vector<detail::Colocada>&) {});
        motor.cuerpo(cuenta, ancho);
        cuenta.termina();
        total = cuenta.paginas();
        vacio = cuenta.bandas() == 0;
    }

    Impreso impreso;
    long lineasMargenes = 0;  // of the heads and feet laid out
    detail::Paginador paginador(cuerpo, [&](std::vector<detail::Colocada>& pagina) {
        if (impreso.paginas > 0 && !dispositivo.newPage())
            Error(err::ImpresionFallida,
                  QStringLiteral("The printing could not go on after page %1").arg(impreso.paginas));
        const int numero = total > 0 ? impreso.paginas % total + 1 : impreso.paginas + 1;
        ++impreso.paginas;
        p.setClipRect(QRectF(0, altoCabeza, ancho, cuerpo));
        for (const detail::Colocada& c : pagina)
            impreso.lineas += detail::Pinta(p, c.banda.trazos, QPointF(0, altoCabeza + c.y));
        p.setClipping(false);
        const detail::Caja cabeza = m.numerado ? motor.pagina(m.cabeza, ancho, numero, total) : muestraCabeza;
        const detail::Caja pie = m.numerado ? motor.pagina(m.pie, anchoPie, numero, total) : muestraPie;
        for (const detail::Caja* k : {&cabeza, &pie})
            for (const detail::Trazo& t : k->trazos) lineasMargenes += t.tipo == detail::Trazo::Linea;
        p.setPen(QPen(Qt::black, maquetista.puntos(kRayaPie)));
        if (altoCabeza > 0) {
            impreso.lineas += detail::Pinta(p, cabeza.trazos, QPointF(0, 0));
            const double raya = muestraCabeza.alto + maquetista.puntos(kSeparacionCabeza) / 3;
            p.setPen(QPen(Qt::black, maquetista.puntos(kRayaPie) / 2));
            p.drawLine(QPointF(0, raya), QPointF(ancho, raya));
            p.setPen(QPen(Qt::black, maquetista.puntos(kRayaPie)));
        }
        p.drawRect(caja);
        impreso.lineas += detail::Pinta(p, pie.trazos, caja.topLeft() + QPointF(relleno, (altoPie - pie.alto) / 2));
    });
    for (int copia = 0; copia < copias; ++copia) {
        if (copia > 0) paginador.salto();
        motor.cuerpo(paginador, ancho);
    }
    paginador.termina();
    if (!p.end()) Error(err::ImpresionFallida, QStringLiteral("The printing could not end"));

    const long dispuestas = paginador.lineas() + lineasMargenes;
    if (impreso.paginas != paginador.paginas() || impreso.lineas != dispuestas)
        Error(err::PaginasNoCuadran,
              QStringLiteral("The form laid out %1 lines on %2 pages, but %3 lines on %4 pages were printed")
                  .arg(dispuestas)
                  .arg(paginador.paginas())
                  .arg(impreso.lineas)
                  .arg(impreso.paginas));
    // every copy on the pages counted (copies that print nothing share one empty page)
    if (m.numerado && impreso.paginas != (vacio ? 1 : total * copias))
        Error(err::PaginasNoCuadran, QStringLiteral("The form was counted at %1 pages a copy, but laid out on %2")
                                         .arg(total)
                                         .arg(impreso.paginas));
    return impreso;
}

}  // namespace

void ControlInforme::Accion(std::int16_t piAccion) {
    const detail::Modelo& m = d_->cargado();
    if (piAccion != 1) Error(err::ValorNoValido, QStringLiteral("Unknown action %1").arg(piAccion));

    if (d_->impresora.startsWith(kPdf, Qt::CaseInsensitive)) {
        const QString carpeta = d_->impresora.mid(kPdf.size());
        if (carpeta.isEmpty() || !QDir().mkpath(carpeta))
            Error(err::PdfNoGrabable, QStringLiteral("The PDF folder %1 cannot be made").arg(carpeta));
        const QString nombre = NombrePdf(carpeta, d_->fichero);
        QSaveFile fichero(nombre);
        if (!fichero.open(QIODevice::WriteOnly))
            Error(err::PdfNoGrabable, QStringLiteral("The PDF file %1 cannot be written").arg(nombre));
        Impreso impreso;
        {
            QPdfWriter pdf(&fichero);
            pdf.setResolution(kPuntos);
            pdf.setTitle(QFileInfo(d_->fichero).completeBaseName());
            pdf.setCreator(QStringLiteral("QZ8005"));
            impreso = Imprime(m, d_->ajustes, d_->seleccion, pdf, d_->copias);
        }
        if (!fichero.commit())
            Error(err::PdfNoGrabable,
                  QStringLiteral("The PDF file %1 cannot be written: %2").arg(nombre, fichero.errorString()));
        detail::CompruebaPdf(nombre, impreso.paginas);
        return;
    }

    const QPrinterInfo info =
        d_->impresora.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(d_->impresora);
    if (info.isNull())
        Error(err::SinImpresora, d_->impresora.isEmpty() ? QStringLiteral("There is no default printer")
                                                         : QStringLiteral("There is no printer %1").arg(d_->impresora));
    QPrinter impresora(info, QPrinter::HighResolution);
    impresora.setDocName(QFileInfo(d_->fichero).completeBaseName());
    impresora.setCopyCount(d_->copias);
    const int copias = impresora.supportsMultipleCopies() ? 1 : d_->copias;
    try {
        Imprime(m, d_->ajustes, d_->seleccion, impresora, copias);
    } catch (...) {
        impresora.abort();  // the pages laid out so far are not sent
        throw;
    }
    if (impresora.printerState() == QPrinter::Error || impresora.printerState() == QPrinter::Aborted)
        Error(err::ImpresionFallida, QStringLiteral("The printer %1 refused the form").arg(info.printerName()));
}

}  // namespace report
