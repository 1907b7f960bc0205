/*
 * Builds and runs the address pages of the general data. Controles_Domicilio lays out a caption
 * and its boxes for each Linea, and the constructor then finds those controls again by name,
 * walking the lines in the same order, so both loops must stay in step. Datos_Entidad and
 * Datos_Persona_Contacto read the selected entity's records through goRQ05, and Comprueba_Registro
 * re-reads a row the library could not deliver so that the cause is reported. Muestra_Campos fills
 * the boxes in order and, at the municipality box, Busca_Municipio fills the name and province
 * labels; Bloquea_Datos makes every box read-only.
 */
#include "employer/FrmDomicilio.h"

#include <QLabel>
#include <QLineEdit>

#include "ado/Recordset.h"
#include "com/Error.h"
#include "com/Result.h"
#include "employer/ModMunicipio.h"
#include "shell/ModConexion.h"
#include "shell/ModFallos.h"
#include "shell/ModIni.h"
#include "shell/ModVar.h"
#include "ui/ConsultLock.h"

namespace {

using K = ui::ControlKind;

// kDato is indexed by box count and kEtiqueta by line, so a page holds at most ten boxes and ten
// lines.
const char* const kDato[] = {"Dato_0", "Dato_1", "Dato_2", "Dato_3", "Dato_4",
                             "Dato_5", "Dato_6", "Dato_7", "Dato_8", "Dato_9"};
const char* const kEtiqueta[] = {"Etiqueta_0", "Etiqueta_1", "Etiqueta_2", "Etiqueta_3", "Etiqueta_4",
                                 "Etiqueta_5", "Etiqueta_6", "Etiqueta_7", "Etiqueta_8", "Etiqueta_9"};

// The line whose caption is text 116 gets LblMUNICIPIO to the right of its last box.
constexpr int kTextoMunicipio = 116;
constexpr int kTextoProvincia = 117;

// Within the page's frame, in twips: captions on the left, boxes beside them,
// one line under the other.
constexpr int kArriba = 240;
// Line n sits at kArriba + n * kPaso, so the third line (n = 2) has its top at 240 + 900 = 1140
// twips.
constexpr int kPaso = 450;
constexpr int kAlto = 315;
constexpr int kEtiquetaIzquierda = 240;
constexpr int kEtiquetaAncho = 3000;
constexpr int kCajaIzquierda = 3360;
constexpr int kHueco = 120;
constexpr int kLblAncho = 5400;

// A box wide enough for its characters.
constexpr int Ancho(int piLargo) {
    // A 5-character box is 5 * 105 + 255 = 780 twips wide, and a 10-character box is 1305.
    return piLargo * 105 + 255;
}

}  // namespace

// Each line gets the caption Etiqueta_n, which names the control it stands for. On a line with a
// box, that is its first box; on the line without one, it is LblPROVINCIA.
std::vector<ui::ControlSpec> FrmDomicilio::Controles_Domicilio(int piPagina, std::span<const Linea> lineas) {
    std::vector<ui::ControlSpec> propios;
    int fila = 0;
    int caja = 0;
    for (const Linea& l : lineas) {
        const int arriba = kArriba + fila * kPaso;
        // caja is read before the boxes below increment it, so the caption names the first box of
        // its own line.
        const char* nombrado = l.largo ? kDato[caja] : "LblPROVINCIA";
        propios.push_back(
            {kEtiqueta[fila], K::Label, kEtiquetaIzquierda, arriba, kEtiquetaAncho, kAlto, l.texto, nombrado});
        // A line with no length is the province line: a wide label stands where the box would be.
        if (!l.largo) {
            propios.push_back({"LblPROVINCIA", K::Label, kCajaIzquierda, arriba, kLblAncho, kAlto});
        } else {
            int izquierda = kCajaIzquierda;
            propios.push_back({kDato[caja++], K::TextBox, izquierda, arriba, Ancho(l.largo), kAlto});
            // With a 9-character box, Ancho is 1200, so the letter box starts at 3360 + 1200 + 120
            // = 4680.
            izquierda += Ancho(l.largo) + kHueco;
            if (l.largoLetra) {
                propios.push_back({kDato[caja++], K::TextBox, izquierda, arriba, Ancho(l.largoLetra), kAlto});
                izquierda += Ancho(l.largoLetra) + kHueco;
            }
            if (l.texto == kTextoMunicipio)
                propios.push_back({"LblMUNICIPIO", K::Label, izquierda, arriba, kLblAncho, kAlto});
        }
        ++fila;
    }
    // Controles_Pagina adds the shared frame controls to these, and places the page's own controls
    // inside Marco.
    return Controles_Pagina(piPagina, propios);
}

// Dato[k] becomes box Dato_k and Etiqueta[n] becomes the caption of line n, because the lines are
// walked exactly as in Controles_Domicilio.
FrmDomicilio::FrmDomicilio(int piPagina, ui::ControlTable controles, std::span<const Linea> lineas, QWidget* parent)
    : FrmDatos(piPagina, controles, parent) {
    LblMUNICIPIO = controles_.get<QLabel>(QStringLiteral("LblMUNICIPIO"));
    LblPROVINCIA = controles_.get<QLabel>(QStringLiteral("LblPROVINCIA"));
    for (QLabel* lbl : {LblMUNICIPIO, LblPROVINCIA}) Estilo_Municipio(lbl);
    int fila = 0;
    for (const Linea& l : lineas) {
        Etiqueta.push_back(controles_.get<QLabel>(QStringLiteral("Etiqueta"), fila++));
        for (int largo : {l.largo, l.largoLetra}) {
            if (!largo) continue;
            // municipio_ records the position in Dato of the municipality line's box, which
            // Muestra_Campos watches for.
            if (l.texto == kTextoMunicipio) municipio_ = static_cast<int>(Dato.size());
            QLineEdit* caja = controles_.get<QLineEdit>(QStringLiteral("Dato"), static_cast<int>(Dato.size()));
            // A box accepts no more characters than it was sized for.
            caja->setMaxLength(largo);
            Dato.push_back(caja);
        }
    }
}

// goRQ05 fills a default record. When goRQ05 is absent, the empty record is returned without any
// message.
QZ8005LIB::T_clsDG FrmDomicilio::Datos_Entidad() {
    // an empty department: the key's first row, whatever its department
    QZ8005LIB::T_clsDG registro;
    const ado::ConnectionParams datos = Datos_Aplicacion(gsBaseSys);
    if (goRQ05 && !goRQ05->Recuperar_Datos_Entidad(gsNIF.toStdString(), gsDiscri.toStdString(), datos.dataSource,
                                                   registro, datos.systemDatabase, datos.password, {}))
        Comprueba_Registro("TBBSDAGE", "DAGENIF", "DAGEDISCRI");
    return registro;
}

// This is the same path as Datos_Entidad, but for the contact person's row in TBBSPECO.
QZ8005LIB::T_clsPC FrmDomicilio::Datos_Persona_Contacto() {
    QZ8005LIB::T_clsPC registro;
    const ado::ConnectionParams datos = Datos_Aplicacion(gsBaseSys);
    if (goRQ05 &&
        !goRQ05->Recuperar_Datos_Persona_Contacto(gsNIF.toStdString(), gsDiscri.toStdString(), datos.dataSource,
                                                  registro, datos.systemDatabase, datos.password))
        Comprueba_Registro("TBBSPECO", "PECONIF", "PECODISCRI");
    return registro;
}

void FrmDomicilio::Comprueba_Registro(const char* psTabla, const char* psNif, const char* psDiscri) {
    // The key goes in through the two markers. Only the table and column names are spliced into
    // the text.
    const std::string sql =
        std::string("SELECT * FROM ") + psTabla + " WHERE " + psNif + " = ? AND " + psDiscri + " = ?";
    Intenta_Lectura(kTituloLectura, QString::fromStdString(Datos_Aplicacion(gsBaseSys).dataSource),
                    QStringLiteral("Reading the entity's row of ") + QLatin1String(psTabla), [&] {
                        Conexion cn;
                        const ado::RecordsetPtr rs =
                            cn.Lee(sql, {ado::Variant(gsNIF.toStdString()), ado::Variant(gsDiscri.toStdString())});
                        if (rs->Eof()) return;  // none: the page shows empty boxes
                        // Reading every value lets a field the library could not read raise its
                        // own error with its cause. If all of them read, the throw below reports
                        // the library's failure on a readable row.
                        for (int i = 0; i < static_cast<int>(rs->Fields().Count()); ++i) rs->Fields()[i].Value();
                        throw com::Error(com::E_FAIL, "The data library could not read the row, which reads here");
                    });
}

// Only the shorter of the two lists is used: extra fields are ignored, and extra boxes keep their
// text. Setting the cursor to 0 shows the start of long texts.
void FrmDomicilio::Muestra_Campos(const std::vector<std::string>& campos) {
    for (size_t i = 0; i < Dato.size() && i < campos.size(); ++i) {
        Dato[i]->setText(QString::fromStdString(campos[i]));
        Dato[i]->setCursorPosition(0);
        if (static_cast<int>(i) == municipio_) Busca_Municipio(Dato[i]->text());
    }
}

// An empty code skips the lookup and clears both labels. Only an unreadable auxiliary database is
// told to the user.
void FrmDomicilio::Busca_Municipio(const QString& psCodigo) {
    QString municipio;
    QString provincia;
    const Consulta consulta =
        psCodigo.isEmpty() ? Consulta::NoExiste : ::Busca_Municipio(psCodigo, municipio, provincia);
    LblMUNICIPIO->setText(municipio);
    LblPROVINCIA->setText(provincia);
    if (consulta == Consulta::Ilegible) Avisa_Codigos_Ilegibles(kTituloLectura);
    // The check on municipio_ keeps pages without a municipality line out. Only a found code turns
    // its box background white.
    if (consulta == Consulta::Hallado && municipio_ >= 0) {
        QLineEdit* caja = Dato[static_cast<size_t>(municipio_)];
        QPalette blanco = caja->palette();
        blanco.setColor(QPalette::Base, Qt::white);
        caja->setPalette(blanco);
    }
}

// Boxes take focus only by click, so Tab passes over them.
void FrmDomicilio::Bloquea_Datos() {
    for (QLineEdit* caja : Dato) {
        ui::lockTextBox(caja);
        caja->setFocusPolicy(Qt::ClickFocus);
    }
}
