// The second form of an entity with 2,000 and then 12,000 workers in each aid line,
// printed to PDF through the report layer as the program prints it, beside a plain
// program that paints the same lines page by page with QPdfWriter and QPainter:
// paired runs, interleaved, each run a process of its own (its time and its own
// peak memory). Each output is read back with pdftotext before any time is reported:
// the first and the last worker of every line must be in it, in order.
#include <spawn.h>
#include <sys/wait.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <fstream>
#include <functional>
#include <string>
#include <unordered_map>

#include "Comun.h"
#include "ado/Variant.h"
#include "com/Error.h"
#include "dbbuild/DbBuild.h"
#include "qzdata/DataSql.h"
#include "report/ControlInforme.h"
#include "shell/Textos.h"

// Declared for posix_spawn, which passes it as the child's environment, so the QT_QPA_PLATFORM
// value that main sets also reaches every child run.
extern char** environ;

using namespace bench;

namespace {

const char* const kNif = " 95123456";
const char* const kRazon = "CONSTRUCCIONES IBÁÑEZ & HIJOS, S.L.";
const char* const kDepartamento = "OBRAS";
const char* const kSello = "G11 - 0123456789ABCDEF0123456789ABCDEF";
const char* const kLineas[3] = {"T", "I", "C"};

// --- The entity --------------------------------------------------------------

// The entity, filled in, and n workers in each line with every field the form
// prints; each line-C worker has a salary complement before and after.
std::string Filas(int n) {
    // A recursive CTE counting i from 1 to n, for example 1..2000. Each INSERT ... SELECT below
    // ends with it, so each statement writes n rows whose values are built from i.
    const std::string desde = " FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                              std::to_string(n) + ") SELECT i FROM n);\n";
    // The NIF as a quoted SQL literal, kept exactly as kNif is, leading space included. Plano
    // binds the same kNif, so the rows it reads are the ones written here.
    const std::string nif = std::string("'") + kNif + "'";
    std::string sql =
        "INSERT INTO TBBSDAGE (DAGEFJ, DAGENIF, DAGEDISCRI, DAGERAZSOCIAL, DAGEDEPARTAMENTO) VALUES ('B', " + nif +
        ", '0', '" + kRazon + "', '" + kDepartamento +
        "');\n"
        "INSERT INTO TBBS80CB VALUES ('B', " +
        nif +
        ", '0', '1', '2095', '0001', '11', '1111111111');\n"
        "INSERT INTO TBBSDOCU VALUES ('B', " +
        nif + ", '0', '03', 1);\nINSERT INTO TBBSDOCU VALUES ('B', " + nif + ", '0', '05', 0);\n";
    // The columns the three worker tables share. valores gives their values in this same order,
    // and each INSERT then adds the line's own columns and values after them.
    const char* const comunes =
        "BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZDNI, BSQZDNILTR, BSQZNOMBRE, BSQZAPELLIDO1, BSQZAPELLIDO2,"
        " BSQZSEXO, BSQZDOMICILIO, BSQZMUNICIPIO, BSQZCP, BSQZFECNAC, BSQZPARENTESCO, BSQZTIPCON, BSQZFECINI,"
        " BSQZCONVENIO, BSQZCENTRADIR, BSQZCENTRACP, BSQZCENTRAMUN, BSQZCENTRANEM, BSQZCENTRASEC";
    // Line l becomes BSQZIDPRO l + 1 (T=1, I=2, C=3). For i = 7 on line T this gives BSQZIDEC 7,
    // DNI '00000007' and name 'T7', so Plano's title is "7. T7 APELLIDO SEGUNDO", the text
    // Completo looks for.
    auto valores = [&](int l, const char* contrato) {
        return nif + ", '0', " + std::to_string(l + 1) + ", i, printf('%08d', i), 'Z', '" + kLineas[l] +
               "' || i, 'APELLIDO', 'SEGUNDO', 2, 'Kale Nagusia, ' || (i % 90 + 1), '48055', '48210',"
               " '1978-04-23 00:00:00', 'NINGUNO', '" +
               contrato +
               "', '2004-02-01 00:00:00', 'CONVENIO PROVINCIAL DEL METAL', 'Poligono Ugaldeguren, ' || (i % 7 + 1),"
               " '48250', '48071', 1250, '03'";
    };
    // Line T (BSQZIDPRO 1): the common values, then the contract dates, hours, job, group and pay.
    // Salary and pay grow with i, so each worker has different amounts.
    sql += std::string("INSERT INTO TBBS80DT (") + comunes +
           ", BSQZTITACA, BSQZTITESP, BSQZFECFIN, BSQZFECTRA, BSQZTIPJOR, BSQZHOCONT, BSQZHOCONV, BSQZPUESTO,"
           " BSQZGRUCOT, BSQZSALARIO, BSQZCOSTSS, BSQZRETRIBUCION) SELECT " +
           valores(0, "402") +
           ", '04', 'ELECTROMECANICA', '2005-01-31 00:00:00', '2005-02-01 00:00:00', 1, 1760, 1792,"
           " 'OFICIAL DE PRIMERA', '08', 22620.5 + i, 7240.15, 29860.65 + i" +
           desde;
    // Line I (BSQZIDPRO 2) has no end or transformation date but has BSQZANTIGU, which Plano
    // prints in its own row.
    sql += std::string("INSERT INTO TBBS80DI (") + comunes +
           ", BSQZTITACA, BSQZTITESP, BSQZTIPJOR, BSQZHOCONT, BSQZHOCONV, BSQZPUESTO, BSQZANTIGU, BSQZGRUCOT,"
           " BSQZSALARIO, BSQZCOSTSS, BSQZRETRIBUCION) SELECT " +
           valores(1, "100") +
           ", '02', 'ADMINISTRACION', 2, 1200, 1720, 'ADMINISTRATIVA', 420, '05', 18000 + i, 5760.8, 23760.8 + i" +
           desde;
    // Line C (BSQZIDPRO 3) has an AM and a DM copy of each pay field, the pair Plano prints as the
    // "before and after" table.
    sql += std::string("INSERT INTO TBBS80DC (") + comunes +
           ", BSQZFECINM, BSQZAMTIPJOR, BSQZAMNUMHOR, BSQZAMPUETRA, BSQZAMCATPR, BSQZAMGRUCOT, BSQZAMRETABRU,"
           " BSQZAMSALBAS, BSQZAMCOMP, BSQZAMCOMEXT, BSQZAMPAEXT, BSQZAMBASCOT, BSQZAMTOTAL, BSQZDMTIPJOR,"
           " BSQZDMNUMHOR, BSQZDMPUETRA, BSQZDMCATPR, BSQZDMGRUCOT, BSQZDMRETABRU, BSQZDMSALBAS, BSQZDMCOMP,"
           " BSQZDMCOMEXT, BSQZDMPAEXT, BSQZDMBASCOT, BSQZDMTOTAL, BSQZFACC, BSQZPORCEN) SELECT " +
           valores(2, "100") +
           ", '2005-01-01 00:00:00', '2', 1200, 'AUXILIAR', 'AUXILIAR ADMINISTRATIVO', '07', 14400, 900, 150, 0,"
           " 200, 1250, 2500, '1', 1760, 'ADMINISTRATIVA', 'OFICIAL ADMINISTRATIVO', '05', 21000, 1300, 270.5, 0,"
           " 250, 1820.5, 3641, '2005-01-01 00:00:00', 3.5" +
           desde;
    // Two complements for each line-C worker (BSQZIDPRO 3, BSQZIDEC i): one with 'A' here and one
    // with 'D' on the next line. Plano's complement query reads them back in that order.
    sql += "INSERT INTO TBBS80DCC SELECT " + nif + ", '0', 3, i, 'A', 'S', 1, 'PLUS DE NOCTURNIDAD', 150" + desde;
    sql += "INSERT INTO TBBS80DCC SELECT " + nif + ", '0', 3, i, 'D', 'S', 1, 'PLUS DE NOCTURNIDAD', 270.5" + desde;
    return sql;
}

// Builds BASQZ.MDB from the application schema plus the generated rows, and BASAX.MDB from the
// auxiliary schema, both with kClave. Returns false and prints the builder's message if either
// build fails.
bool Prepara(const Carpeta& dir, int n) {
    {
        // The inner block closes the stream, so filas.sql is flushed to disk before BuildDatabase
        // reads it.
        std::ofstream out(dir / "filas.sql");
        out << Filas(n);
    }
    auto sql = qzdata::applicationSql();
    // Appended last, so the inserts run after the schema scripts have created their tables.
    sql.push_back(dir / "filas.sql");
    std::string error;
    if (!dbbuild::BuildDatabase(dir / "BASQZ.MDB", kClave, sql, error) ||
        !dbbuild::BuildDatabase(dir / "BASAX.MDB", kClave, qzdata::auxiliarySql(), error)) {
        std::fprintf(stderr, "fixture: %s\n", error.c_str());
        return false;
    }
    return true;
}

// --- The report layer, as Imprime_Solicitud sets the second form --------------------

void Capa(const std::string& dir) {
    // The one child run of the report layer. It only configures a ControlInforme, and the PDF is
    // expected to appear in dir/capa, where PdfCapa looks for it.
    const QString app = QString::fromStdString(dir + "/BASQZ.MDB");
    const QString aux = QString::fromStdString(dir + "/BASAX.MDB");
    // Every Contrasena call in this function gets this value: the key preceded by a line-feed
    // character.
    const QString clave = QChar(10) + QString::fromLatin1(kClave);
    // The destination names dir/capa/ as the folder that receives the PDF. Mide deletes that
    // folder before each round, so only this run's file is found there.
    report::ControlInforme informe(QString::fromStdString("PDF:" + dir + "/capa/"), &Texto_Formulario);
    informe.Reinicia();
    informe.Plantilla(QString::fromUtf8(qzdata::kReportsDir) + QStringLiteral("/QZ8005_2.RPT"));
    // The main report's first three data files all point to the application database.
    for (int i = 0; i < 3; ++i) informe.FicheroDatos(i, app);
    informe.Formula(1, QStringLiteral("EXISTET='T'"));
    informe.Formula(2, QStringLiteral("EXISTEI='T'"));
    informe.Formula(3, QStringLiteral("EXISTEC='T'"));
    informe.Formula(4, QStringLiteral("SELLO='%1'").arg(QLatin1String(kSello)));
    informe.Contrasena(clave);
    informe.Seleccion(
        QStringLiteral("{TBBSDAGE.DAGENIF} = '%1' AND {TBBSDAGE.DAGEDISCRI} = '0'").arg(QLatin1String(kNif)));
    // One string for each subreport index s. Character f of tablas[s] gives data file f: 'A' is
    // the application database and any other character is the auxiliary one. For example, s = 3
    // ("AXXAAAA") puts files 1 and 2 on BASAX and files 0 and 3 to 6 on BASQZ.
    const char* const tablas[] = {"", "A", "A", "AXXAAAA", "XXAAAAA", "XXAAAAA"};
    // Each subreport is selected by name before its files and key are set, so those calls apply to
    // it. Subreport 0 and any past index 5 are selected but get no files or key here.
    for (int s = 0; s < informe.NumeroSubinformes(); ++s) {
        informe.Subinforme(informe.NombreSubinforme(s));
        if (s == 0 || s > 5) continue;
        for (int f = 0; tablas[s][f]; ++f) informe.FicheroDatos(f, tablas[s][f] == 'A' ? app : aux);
        // Subreport 2 gets a fixed date text instead of the current date.
        if (s == 2) informe.Formula(1, QStringLiteral("FECHA='2024ko abenduaren 16a / 16 de diciembre de 2024'"));
        informe.Contrasena(clave);
    }
    // Set after every subreport has its files and key. The time of the run covers all these calls.
    informe.Destino(1);
    informe.Copias(1);
    informe.Accion(1);
}

// --- The plain program ---------------------------------------------------------

// Paints the workers of the three lines in the form's columns, under the form's
// captions: a label in the small font, a value in bold, each in its column and
// wrapped there when it does not fit on one line; a worker whole on a page, the
// entity at each page's head, the seal and "N / M" at its foot. It goes through
// the workers twice: once measuring, to count the pages, then painting.
class Ancla {
public:
    // One cell of a row. x and ancho are fractions of the page width. etiqueta selects the small
    // grey label font, otherwise the bold black value font.
    struct Celda {
        double x, ancho;  // fractions of the width
        QString texto;
        bool etiqueta;
    };
    using Fila = std::vector<Celda>;

    // Sizes are in device pixels at 1200 dpi, and puntos_ converts points to pixels (1200 / 72 ≈
    // 16.7). The body starts 20 pt below the top and ends 45 pt above the bottom. The foot box is
    // 34 pt high, which leaves an 11 pt gap above it.
    explicit Ancla(const std::string& pdf) : pdf_(QString::fromStdString(pdf)) {
        pdf_.setResolution(1200);
        pdf_.setPageSize(QPageSize(QPageSize::A4));
        pdf_.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        p_.begin(&pdf_);
        etiqueta_ = QFont(QStringLiteral("DejaVu Sans"));
        etiqueta_.setPointSizeF(7.5);
        valor_ = QFont(QStringLiteral("DejaVu Sans"));
        valor_.setPointSizeF(9);
        valor_.setBold(true);
        puntos_ = pdf_.logicalDpiY() / 72.0;
        ancho_ = pdf_.width();
        cabeza_ = 20 * puntos_;
        alto_ = pdf_.height() - 45 * puntos_ - cabeza_;
        // One line of the value font. It is the least height of a row and the unit for the space
        // above each worker's title.
        linea_ = QFontMetricsF(valor_, &pdf_).height();
        base_ = QFontMetricsF(valor_, &pdf_).ascent();
    }

    // Label and value pairs in columns of 21%, 29%, 21% and 29% (one pair: its value
    // takes the rest of the row).
    static Fila Pares(const std::vector<std::pair<QString, QString>>& pares) {
        // Only the first one or two pairs are used. A pair of empty strings, as sueldo passes,
        // still fills the right-hand columns, so the first pair keeps its 29% width.
        if (pares.size() == 1) return {{0, 0.21, pares[0].first, true}, {0.21, 0.79, pares[0].second, false}};
        return {{0, 0.21, pares[0].first, true},
                {0.21, 0.29, pares[0].second, false},
                {0.5, 0.21, pares[1].first, true},
                {0.71, 0.29, pares[1].second, false}};
    }
    // A label and its value in halves of the row.
    static Fila Mitades(const QString& etiqueta, const QString& valor) {
        // Each half gets 0.5 of the width, for rows whose label is too long for a 21% column.
        return {{0, 0.5, etiqueta, true}, {0.5, 0.5, valor, false}};
    }
    // A heading across the row.
    static Fila Titulo(const QString& texto) { return {{0, 1, texto, true}}; }
    // A row of the table before and after the improvement.
    static Fila Mejora(const QString& que, const QString& antes, const QString& despues) {
        // The first column is 34% wide and the two value columns share the remaining 66%.
        return {{0, 0.34, que, true}, {0.34, 0.33, antes, false}, {0.67, 0.33, despues, false}};
    }

    // First adds up the worker's height: 1.7 lines for the gap and title, plus each row's tallest
    // cell and 1.5 pt. If that does not fit below y_, the worker starts on a new page. Both passes
    // move y_ and break pages in the same way, so the counting pass finds the same page count the
    // painting pass uses.
    void Trabajador(const QString& titulo, const std::vector<Fila>& filas) {
        std::vector<double> altos;
        double total = linea_ * 1.7;
        for (const Fila& f : filas) {
            double alto = linea_;
            for (const Celda& c : f) alto = std::max(alto, Alto(c));
            altos.push_back(alto + 1.5 * puntos_);
            total += altos.back();
        }
        // A worker is never split between pages. It moves whole to the next page.
        if (y_ + total > alto_) Pagina();
        y_ += linea_ * 0.7;
        if (pinta_) {
            p_.setFont(valor_);
            p_.setPen(Qt::black);
            // The title's baseline is one ascent below the top of its line, offset by the header
            // band cabeza_.
            p_.drawText(QPointF(0, cabeza_ + y_ + base_), titulo);
        }
        y_ += linea_;
        for (std::size_t i = 0; i < filas.size(); ++i) {
            if (pinta_) {
                for (const Celda& c : filas[i]) {
                    p_.setFont(c.etiqueta ? etiqueta_ : valor_);
                    p_.setPen(c.etiqueta ? QColor(0x33, 0x33, 0x33) : QColor(Qt::black));
                    const double y = cabeza_ + y_;
                    // Text that fits is drawn on one line. Otherwise it wraps inside the column,
                    // in a rectangle of the same width Alto measured with, so the drawn height
                    // matches the height reserved for it.
                    if (Cabe(c)) p_.drawText(QPointF(c.x * ancho_, y + base_), c.texto);
                    else p_.drawText(QRectF(c.x * ancho_, y, c.ancho * ancho_, alto_), Qt::TextWordWrap, c.texto);
                }
            }
            // The painting pass advances by the heights measured above, not by what was drawn.
            y_ += altos[i];
        }
    }

    // The pages are counted: from the first again, painting.
    void Pinta() {
        // After the counting pass, pagina_ is the index of the last page, so two page breaks leave
        // it at 2 and give a total of 3. The reset lets the second pass over the same workers
        // start at page 1 and number its pages "k / 3".
        total_ = pagina_ + 1;
        pagina_ = 0;
        y_ = 0;
        pinta_ = true;
    }

    // Pagina draws the margins only of a page it leaves, so the last page gets its head and foot
    // here before end() closes the PDF. Call only after the painting pass.
    void Termina() {
        Margenes();
        p_.end();
    }

private:
    bool Cabe(const Celda& c) const {
        // Compares the text's width in its own font with the column's width, both in device
        // pixels.
        return QFontMetricsF(c.etiqueta ? etiqueta_ : valor_, &pdf_).horizontalAdvance(c.texto) <= c.ancho * ancho_;
    }
    double Alto(const Celda& c) const {
        if (Cabe(c)) return linea_;
        // Height of the text wrapped to the column's width. The rectangle's height (the body) only
        // bounds the measurement.
        return QFontMetricsF(c.etiqueta ? etiqueta_ : valor_, &pdf_)
            .boundingRect(QRectF(0, 0, c.ancho * ancho_, alto_), Qt::TextWordWrap, c.texto)
            .height();
    }
    // The entity at the page's head, the seal and the page's number at its foot.
    void Margenes() {
        // Drawn at absolute page positions, outside the body band: the header in the top 20 pt and
        // the foot in the box at the bottom. The page number uses total_ from the counting pass.
        p_.setPen(Qt::black);
        p_.setFont(etiqueta_);
        p_.drawText(QPointF(0, base_), QStringLiteral("IFZ / NIF"));
        p_.setFont(valor_);
        p_.drawText(QPointF(0.1 * ancho_, base_), QStringLiteral("B95123456"));
        const QString razon = QString::fromUtf8(kRazon) + QStringLiteral(" - ") + QString::fromUtf8(kDepartamento);
        p_.drawText(QRectF(0.3 * ancho_, 0, 0.7 * ancho_, linea_), Qt::AlignRight, razon);
        p_.drawLine(QPointF(0, linea_ + 3 * puntos_), QPointF(ancho_, linea_ + 3 * puntos_));
        p_.drawRect(QRectF(0, pdf_.height() - 34 * puntos_, ancho_, 34 * puntos_));
        p_.drawText(QPointF(0.03 * ancho_, pdf_.height() - 14 * puntos_), QStringLiteral("Zigilua / Sello"));
        p_.drawText(QPointF(0.5 * ancho_, pdf_.height() - 14 * puntos_), QString::fromLatin1(kSello));
        p_.drawText(QPointF(0.9 * ancho_, pdf_.height() - 14 * puntos_),
                    QStringLiteral("%1 / %2").arg(pagina_ + 1).arg(total_));
    }
    // In the counting pass only the page index and y_ change. In the painting pass the page being
    // left gets its margins before the writer starts a new one.
    void Pagina() {
        if (pinta_) {
            Margenes();
            pdf_.newPage();
        }
        ++pagina_;
        y_ = 0;
    }

    // The writer must exist before the painter. The members are built in the order they are
    // declared, so pdf_ is ready when the constructor begins painting on it.
    QPdfWriter pdf_;
    QPainter p_;
    QFont etiqueta_, valor_;
    // y_ is the offset inside the body, measured down from cabeza_.
    double puntos_ = 1, ancho_ = 0, alto_ = 0, cabeza_ = 0, linea_ = 0, base_ = 0, y_ = 0;
    bool pinta_ = false;
    int pagina_ = 0, total_ = 0;
};

// The columns of a statement by name.
class Columnas {
public:
    // The name-to-index map is built once per statement. Lookups use at(), so a name the SELECT
    // does not return throws std::out_of_range. Read values only while the statement is on a row.
    explicit Columnas(sqlite3_stmt* st) : st_(st) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) indice_[sqlite3_column_name(st, i)] = i;
    }
    QString operator()(const char* nombre) const {
        const auto* t = sqlite3_column_text(st_, indice_.at(nombre));
        // A NULL column gives a null QString instead of text.
        return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
    }
    QString importe(const char* nombre) const {
        // Numbers go through ado::DoubleToText and ado::DisplayAmount, so they show as the program
        // formats amounts, not as sqlite's text for the number.
        return QString::fromStdString(
            ado::DisplayAmount(ado::DoubleToText(sqlite3_column_double(st_, indice_.at(nombre)))));
    }
    int entero(const char* nombre) const { return sqlite3_column_int(st_, indice_.at(nombre)); }

private:
    sqlite3_stmt* st_;
    std::unordered_map<std::string, int> indice_;
};

// Reads the workers with sqlite and paints them, twice (counting, then painting).
void Plano(const std::string& dir) {
    sqlite3* db = nullptr;
    // Opened read-only, and the key is set before any query reads the encrypted file.
    Comprueba(sqlite3_open_v2((dir + "/BASQZ.MDB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    sqlite3_key(db, kClave, static_cast<int>(std::strlen(kClave)));
    const std::string adjunta = "ATTACH DATABASE '" + dir + "/BASAX.MDB' AS aux KEY '" + kClave + "'";
    // The auxiliary database is attached with the same key under the alias aux, which the
    // municipality joins name as aux.TBBSMUNI.
    Comprueba(sqlite3_exec(db, adjunta.c_str(), nullptr, nullptr, nullptr), db);
    Ancla ancla(dir + "/ancla.pdf");
    auto T = [](int n) { return Texto_Formulario(n); };
    // Columns every line shares. TITULO is "IDEC. NOMBRE APELLIDO1 APELLIDO2", the heading of each
    // worker and the text Completo searches for.
    const std::string comunes =
        "SELECT D.BSQZIDEC || '. ' || D.BSQZNOMBRE || ' ' || D.BSQZAPELLIDO1 || ' ' || D.BSQZAPELLIDO2 AS TITULO,"
        " D.BSQZDNI || D.BSQZDNILTR AS DNI, strftime('%d/%m/%Y', D.BSQZFECNAC) AS FECNAC, D.BSQZNOMBRE AS NOMBRE,"
        " D.BSQZAPELLIDO1 AS APE1, D.BSQZAPELLIDO2 AS APE2, D.BSQZDOMICILIO AS DOM, D.BSQZCP AS CP,"
        " D.BSQZMUNICIPIO || ' ' || MD.MUNIMUNI AS MUN, D.BSQZPARENTESCO AS PAR,"
        " D.BSQZTIPCON || ' ' || K.DESCE || ' / ' || K.DESCC AS TIPCON, strftime('%d/%m/%Y', D.BSQZFECINI) AS FECINI,"
        " D.BSQZCONVENIO AS CONV, D.BSQZCENTRADIR AS CDIR, D.BSQZCENTRACP AS CCP,"
        " D.BSQZCENTRAMUN || ' ' || MC.MUNIMUNI AS CMUN, D.BSQZCENTRANEM AS NEM,"
        " D.BSQZCENTRASEC || ' ' || S.DESCE || ' / ' || S.DESCC AS SECT, D.BSQZIDEC AS IDEC";
    // Joins the line's table to municipalities, contract types and sectors, plus the line's own
    // lookups in otras. LEFT JOIN keeps a worker even when a code has no description. The rows
    // come in IDPRO, IDEC order, so workers print in number order.
    auto desde = [](const char* tabla, const char* contratos, const char* otras) {
        return std::string(" FROM ") + tabla + " D LEFT JOIN aux.TBBSMUNI MD ON MD.MUNICINE = D.BSQZMUNICIPIO" +
               " LEFT JOIN aux.TBBSMUNI MC ON MC.MUNICINE = D.BSQZCENTRAMUN LEFT JOIN " + contratos +
               " K ON K.ID_COD = D.BSQZTIPCON LEFT JOIN TBAXSECT S ON S.ID_COD = D.BSQZCENTRASEC " + otras +
               " WHERE D.BSQZNIF = ? AND D.BSQZDISCRI = '0' ORDER BY D.BSQZIDPRO, D.BSQZIDEC";
    };
    // Runs one query bound to kNif and calls fila for each row, sharing one Columnas built from
    // the statement. The statement is finalized when the rows run out.
    auto recorre = [&](const std::string& sql, const std::function<void(const Columnas&)>& fila) {
        sqlite3_stmt* st = nullptr;
        Comprueba(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), db);
        sqlite3_bind_text(st, 1, kNif, -1, SQLITE_STATIC);
        const Columnas c(st);
        while (sqlite3_step(st) == SQLITE_ROW) fila(c);
        sqlite3_finalize(st);
    };
    using Pares = std::vector<std::pair<QString, QString>>;
    auto F = [](const Pares& pares) { return Ancla::Pares(pares); };
    // sexo adds a fixed pair of texts in the right-hand columns (used for line C). The other lines
    // get an empty pair so the row keeps four columns.
    auto persona = [&](const Columnas& c, bool sexo) {
        return std::vector<Ancla::Fila>{
            Ancla::Titulo(T(200)),
            F({{T(201), c("DNI")}, {T(205), c("FECNAC")}}),
            F({{T(202), c("NOMBRE")}, {T(203), c("APE1")}}),
            F({{T(204), c("APE2")}, sexo ? std::pair{T(254), T(256)} : std::pair{QString(), QString()}}),
            F({{T(206), c("DOM")}}),
            F({{T(207), c("CP")}, {T(208), c("MUN")}}),
            Ancla::Mitades(T(209), c("PAR")),
        };
    };
    auto centro = [&](const Columnas& c, std::vector<Ancla::Fila>& filas) {
        filas.push_back(Ancla::Titulo(T(222)));
        filas.push_back(F({{T(206), c("CDIR")}}));
        filas.push_back(F({{T(207), c("CCP")}, {T(208), c("CMUN")}}));
        // The NEM column is shown through the amount formatting.
        filas.push_back(F({{T(223), c.importe("NEM")}, {T(224), c("SECT")}}));
    };
    // lines T and I: the hours, the agreement, the work centre and the worker's job;
    // then the pay
    auto horasYPuesto = [&](const Columnas& c, std::vector<Ancla::Fila>& filas) {
        filas.push_back(F({{T(219), c.importe("HOCONT")}, {T(220), c.importe("HOCONV")}}));
        filas.push_back(F({{T(221), c("CONV")}}));
        centro(c, filas);
        filas.push_back(Ancla::Titulo(T(225)));
        filas.push_back(F({{T(226), c("TITACA")}}));
        filas.push_back(F({{T(227), c("TITESP")}, {T(228), c("PUESTO")}}));
        filas.push_back(F({{T(229), c("GRUPO")}}));
    };
    auto sueldo = [&](const Columnas& c, std::vector<Ancla::Fila>& filas) {
        filas.push_back(F({{T(230), c.importe("SALARIO")}, {T(231), c.importe("COSTSS")}}));
        filas.push_back(F({{T(232), c.importe("RET")}, {QString(), QString()}}));
    };
    const std::string grupo = " || ' ' || G.DESCE || ' / ' || G.DESCC";
    // Prepared once and run for each line-C worker, with the worker's number bound on each call.
    sqlite3_stmt* complementos = nullptr;
    Comprueba(sqlite3_prepare_v2(db,
                                 "SELECT BSQZSITMEJ, BSQZTICOM, BSQZDESC, BSQZCOMP FROM TBBS80DCC WHERE BSQZNIF = ?"
                                 " AND BSQZDISCRI = '0' AND BSQZIDPRO = 3 AND BSQZIDEC = ?"
                                 " ORDER BY BSQZSITMEJ, BSQZTICOM, BSQZIDCOM",
                                 -1, &complementos, nullptr),
              db);
    // The three lines in the order T, I, C, which is the order Completo expects the workers to
    // appear in the text.
    auto todos = [&] {
        recorre(comunes +
                    ", D.BSQZTITACA || ' ' || A.DESCE || ' / ' || A.DESCC AS TITACA, D.BSQZTITESP AS TITESP,"
                    " strftime('%d/%m/%Y', D.BSQZFECFIN) AS FECFIN, strftime('%d/%m/%Y', D.BSQZFECTRA) AS FECTRA,"
                    " D.BSQZHOCONT AS HOCONT, D.BSQZHOCONV AS HOCONV, D.BSQZPUESTO AS PUESTO, D.BSQZGRUCOT" +
                    grupo + " AS GRUPO, D.BSQZSALARIO AS SALARIO, D.BSQZCOSTSS AS COSTSS, D.BSQZRETRIBUCION AS RET" +
                    desde("TBBS80DT", "TBAXTICT",
                          "LEFT JOIN TBAXTIAT A ON A.ID_COD = D.BSQZTITACA"
                          " LEFT JOIN TBAXCAPR G ON G.ID_COD = D.BSQZGRUCOT"),
                [&](const Columnas& c) {
                    std::vector<Ancla::Fila> filas = persona(c, false);
                    filas.push_back(Ancla::Titulo(T(211)));
                    filas.push_back(F({{T(212), c("TIPCON")}}));
                    filas.push_back(F({{T(213), c("FECINI")}, {T(214), c("FECFIN")}}));
                    filas.push_back(F({{T(215), c("FECTRA")}, {T(216), T(217)}}));
                    horasYPuesto(c, filas);
                    sueldo(c, filas);
                    ancla.Trabajador(c("TITULO"), filas);
                });
        recorre(comunes +
                    ", D.BSQZTITACA || ' ' || A.DESCE || ' / ' || A.DESCC AS TITACA, D.BSQZTITESP AS TITESP,"
                    " D.BSQZHOCONT AS HOCONT, D.BSQZHOCONV AS HOCONV, D.BSQZPUESTO AS PUESTO, D.BSQZGRUCOT" +
                    grupo +
                    " AS GRUPO, D.BSQZANTIGU AS ANTIGU, D.BSQZSALARIO AS SALARIO, D.BSQZCOSTSS AS COSTSS,"
                    " D.BSQZRETRIBUCION AS RET" +
                    desde("TBBS80DI", "TBAXTICI",
                          "LEFT JOIN TBAXTIAC A ON A.ID_COD = D.BSQZTITACA"
                          " LEFT JOIN TBAXCAPR G ON G.ID_COD = D.BSQZGRUCOT"),
                [&](const Columnas& c) {
                    std::vector<Ancla::Fila> filas = persona(c, false);
                    filas.push_back(Ancla::Titulo(T(211)));
                    filas.push_back(F({{T(233), c("TIPCON")}}));
                    filas.push_back(F({{T(213), c("FECINI")}, {T(216), T(218)}}));
                    horasYPuesto(c, filas);
                    filas.push_back(F({{T(234), c.importe("ANTIGU")}, {QString(), QString()}}));
                    sueldo(c, filas);
                    ancla.Trabajador(c("TITULO"), filas);
                });
        std::string mejora;
        // Builds twenty columns, the ten AM ones first and then the ten DM ones. For example, ",
        // D.BSQZAMNUMHOR AS AMNUMHOR".
        for (const char* m : {"AM", "DM"})
            for (const char* campo :
                 {"NUMHOR", "PUETRA", "CATPR", "RETABRU", "SALBAS", "COMP", "COMEXT", "PAEXT", "BASCOT", "TOTAL"})
                mejora += std::string(", D.BSQZ") + m + campo + " AS " + m + campo;
        recorre(comunes + mejora +
                    ", strftime('%d/%m/%Y', D.BSQZFECINM) AS FECINM, strftime('%d/%m/%Y', D.BSQZFACC) AS FACC,"
                    " D.BSQZPORCEN AS PORCEN, D.BSQZAMGRUCOT || ' ' || GA.DESCE || ' / ' || GA.DESCC AS AMGRUPO,"
                    " D.BSQZDMGRUCOT || ' ' || GD.DESCE || ' / ' || GD.DESCC AS DMGRUPO" +
                    desde("TBBS80DC", "TBAXTICI",
                          "LEFT JOIN TBAXCAPR GA ON GA.ID_COD = D.BSQZAMGRUCOT"
                          " LEFT JOIN TBAXCAPR GD ON GD.ID_COD = D.BSQZDMGRUCOT"),
                [&](const Columnas& c) {
                    std::vector<Ancla::Fila> filas = persona(c, true);
                    filas.push_back(Ancla::Titulo(T(211)));
                    filas.push_back(F({{T(233), c("TIPCON")}}));
                    filas.push_back(F({{T(266), c("FECINI")}, {T(267), c("FECINM")}}));
                    filas.push_back(F({{T(221), c("CONV")}}));
                    centro(c, filas);
                    filas.push_back(Ancla::Mejora(QString(), T(235), T(236)));
                    filas.push_back(Ancla::Mejora(T(216), T(218), T(217)));
                    // Adds one before-and-after row for a field, taking AM and DM from the columns
                    // built by mejora. numero selects amount formatting instead of raw text.
                    auto ambas = [&](int n, const char* campo, bool numero) {
                        const std::string am = std::string("AM") + campo, dm = std::string("DM") + campo;
                        filas.push_back(numero ? Ancla::Mejora(T(n), c.importe(am.c_str()), c.importe(dm.c_str()))
                                               : Ancla::Mejora(T(n), c(am.c_str()), c(dm.c_str())));
                    };
                    ambas(237, "NUMHOR", true);
                    ambas(228, "PUETRA", false);
                    ambas(238, "CATPR", false);
                    filas.push_back(Ancla::Mejora(T(229), c("AMGRUPO"), c("DMGRUPO")));
                    ambas(239, "RETABRU", true);
                    ambas(240, "SALBAS", true);
                    ambas(241, "COMP", true);
                    ambas(242, "COMEXT", true);
                    ambas(243, "PAEXT", true);
                    ambas(244, "BASCOT", true);
                    ambas(232, "TOTAL", true);
                    filas.push_back(Ancla::Mejora(T(245), QString(), c("FACC")));
                    filas.push_back(Ancla::Mejora(T(246), QString(), c.importe("PORCEN")));
                    // Header of the complement rows. Its 0.48 and 0.85 columns line up with the
                    // description and amount cells below.
                    filas.push_back(Ancla::Fila{{0.48, 0.37, T(247), true}, {0.85, 0.15, T(248), true}});
                    sqlite3_bind_text(complementos, 1, kNif, -1, SQLITE_STATIC);
                    sqlite3_bind_int(complementos, 2, c.entero("IDEC"));
                    const Columnas k(complementos);
                    // Ordered by BSQZSITMEJ, so the worker's 'A' complement prints before the 'D'
                    // one.
                    while (sqlite3_step(complementos) == SQLITE_ROW)
                        filas.push_back(Ancla::Fila{{0, 0.21, k("BSQZSITMEJ") == "A" ? T(235) : T(236), true},
                                                    {0.21, 0.27, k("BSQZTICOM") == "S" ? T(241) : T(242), true},
                                                    {0.48, 0.37, k("BSQZDESC"), false},
                                                    {0.85, 0.15, k.importe("BSQZCOMP"), false}});
                    // Reset after the last row so the statement can be bound and stepped again for
                    // the next worker.
                    sqlite3_reset(complementos);
                    ancla.Trabajador(c("TITULO"), filas);
                });
    };
    // The same queries run twice: first to count pages, then to paint them with "N / M" known. The
    // time of this run covers both passes.
    todos();
    ancla.Pinta();
    todos();
    // sqlite3_close returns SQLITE_BUSY while a prepared statement is still open, so the statement
    // is finalized first.
    sqlite3_finalize(complementos);
    ancla.Termina();
    sqlite3_close(db);
}

// --- Runs and checks -----------------------------------------------------------

// A child process: this program with the work's name; it writes its time and its
// peak resident size to a file. The peak is the child's own (VmHWM): the one wait4
// gives starts from the parent's, which the spawn shares until the child's exec.
struct Vuelta {
    // Wall time of the work as the child measured it, and its peak resident size in MB.
    double segundos = 0;
    double megas = 0;
};

// VmHWM is given in kB, so "VmHWM:  153600 kB" gives 150. atof skips the spaces and stops at "
// kB". Returns 0 if the line is not found.
double Pico() {
    std::ifstream estado("/proc/self/status");
    std::string linea;
    while (std::getline(estado, linea))
        if (linea.rfind("VmHWM:", 0) == 0) return std::atof(linea.c_str() + 6) / 1024;
    return 0;
}

// Runs this program again as "programa modo dir", which main handles as a single run. Fails if the
// spawn fails, the child ends by a signal or with a non-zero code, or modo.t does not hold two
// numbers.
bool Corre(const char* programa, const char* modo, const Carpeta& dir, Vuelta& vuelta) {
    std::string d = dir.ruta.string();
    // The arguments are passed as non-const char*, as posix_spawn requires. They point into
    // strings that outlive the call.
    char* args[] = {const_cast<char*>(programa), const_cast<char*>(modo), d.data(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, programa, nullptr, nullptr, args, environ) != 0) return false;
    int estado = 0;
    if (waitpid(pid, &estado, 0) != pid || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return false;
    std::ifstream t(dir / (std::string(modo) + ".t"));
    return bool(t >> vuelta.segundos >> vuelta.megas);
}

// The text of a PDF file by pdftotext; empty when it cannot be read.
QString Texto(const QString& pdf) {
    QProcess p;
    // "-" sends the text to standard output, which is read here instead of from a file.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForStarted(10000)) return {};
    QByteArray salida;
    // Output is drained while the process runs, so a large PDF's text cannot fill the pipe and
    // stall pdftotext. The read after the loop collects whatever arrived at exit.
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(1000);
        salida += p.readAllStandardOutput();
    }
    salida += p.readAllStandardOutput();
    // A crash or a non-zero exit gives an empty string, which makes Completo report the first name
    // as missing.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString::fromUtf8(salida) : QString();
}

// The first and the last worker of each line, in order.
bool Completo(const QString& pdf, int n, const char* que) {
    // Each search starts at the previous match, so the names must appear in the order T1, Tn, I1,
    // In, C1, Cn. The space after the number keeps "1. T1 APELLIDO" from matching "11. T11
    // APELLIDO".
    const QString texto = Texto(pdf);
    qsizetype antes = 0;
    for (const char* l : kLineas) {
        for (int i : {1, n}) {
            const QString nombre = QStringLiteral("%1. %2%3 APELLIDO SEGUNDO").arg(i).arg(QLatin1String(l)).arg(i);
            const qsizetype en = texto.indexOf(nombre, antes);
            if (en < 0) {
                std::fprintf(stderr, "%s: %s is not in %s (%lld characters of text)\n", que, qPrintable(nombre),
                             qPrintable(pdf), static_cast<long long>(texto.size()));
                return false;
            }
            antes = en;
        }
    }
    return true;
}

// The report layer chooses the PDF's name, so the only *.pdf in capa is taken. No file, or more
// than one, gives an empty path, and Completo then fails.
QString PdfCapa(const Carpeta& dir) {
    const QDir carpeta(QString::fromStdString(dir / "capa"));
    const QStringList pdfs = carpeta.entryList({QStringLiteral("*.pdf")}, QDir::Files);
    return pdfs.size() == 1 ? carpeta.filePath(pdfs.first()) : QString();
}

// Builds one database for n workers, then runs the report layer and the plain program in turn in
// each round, each as its own process. The output is read back only in the first round, and any
// failure stops the measurement with 1.
int Mide(const char* programa, int n) {
    Carpeta dir;
    if (!Prepara(dir, n)) return 1;
    Pareja pareja;
    std::vector<double> memoriaCapa, memoriaAncla;
    for (int vuelta = 0, vueltas = Vueltas(3); vuelta < vueltas; ++vuelta) {
        // Cleared before each round so PdfCapa finds this round's PDF and not an earlier one.
        QDir(QString::fromStdString(dir / "capa")).removeRecursively();
        Vuelta capa, ancla;
        if (!Corre(programa, "capa", dir, capa) || !Corre(programa, "ancla", dir, ancla)) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        if (vuelta == 0 && (!Completo(PdfCapa(dir), n, "report layer") ||
                            !Completo(QString::fromStdString(dir / "ancla.pdf"), n, "plain program")))
            return 1;
        // The times are added as a pair from the same round. Memory is kept per program and
        // reported as its median.
        pareja.Anade(capa.segundos, ancla.segundos);
        memoriaCapa.push_back(capa.megas);
        memoriaAncla.push_back(ancla.megas);
    }
    char titulo[160];
    std::snprintf(titulo, sizeof titulo, "second form, %d workers in each aid line, to PDF (every worker read back)",
                  n);
    pareja.Imprime(titulo, "report layer (ControlInforme)", "QPdfWriter + QPainter, streamed", 1.5);
    std::printf("  peak memory: report layer %.0f MB (goal <= 150), plain program %.0f MB\n", Mediana(memoriaCapa),
                Mediana(memoriaAncla));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Without a display, Qt uses the offscreen platform unless one is already set. Children
    // inherit the setting through environ.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // The child side: runs one piece of work, times it and writes "seconds MB" to dir/modo.t,
    // which Corre reads back. An error from the report layer ends the child with code 1, so Corre
    // fails.
    if (argc == 3) {  // one run
        QGuiApplication aplicacion(argc, argv);
        const std::string modo = argv[1], dir = argv[2];
        double segundos = 0;
        try {
            // Any mode other than "capa" runs the plain program.
            segundos = Segundos([&] { modo == "capa" ? Capa(dir) : Plano(dir); });
        } catch (const com::Error& e) {
            std::fprintf(stderr, "%s: error %ld: %s\n", modo.c_str(), e.number(), e.description().c_str());
            return 1;
        }
        // Pico is read after the work, so it covers the whole run.
        std::ofstream(dir + "/" + modo + ".t") << segundos << " " << Pico() << "\n";
        return 0;
    }
    QGuiApplication aplicacion(argc, argv);
    // The smaller size runs first, and the first failure ends the program with 1.
    for (int n : {2000, 12000})
        if (Mide(argv[0], n) != 0) return 1;
    return 0;
}
