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

#include "Comun.h"
#include "ado/Variant.h"
#include "com/Error.h"
#include "dbbuild/DbBuild.h"
#include "qzdata/DataSql.h"
#include "report/ControlInforme.h"

extern char** environ;

using namespace bench;

namespace {

const char* const kNif = " 95123456";
const char* const kSello = "G11 - 0123456789ABCDEF0123456789ABCDEF";
const char* const kLineas[3] = {"T", "I", "C"};

// --- The entity --------------------------------------------------------------

// The entity, filled in, and n workers in each line with every field the form
// prints; each line-C worker has two salary complements.
std::string Filas(int n) {
    const std::string desde = " FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                              std::to_string(n) + ") SELECT i FROM n);\n";
    const std::string nif = std::string("'") + kNif + "'";
    std::string sql =
        "INSERT INTO TBBSDAGE (DAGEFJ, DAGENIF, DAGEDISCRI, DAGERAZSOCIAL, DAGEDEPARTAMENTO) VALUES ('B', " + nif +
        ", '0', 'CONSTRUCCIONES IBÁÑEZ & HIJOS, S.L.', 'OBRAS');\n"
        "INSERT INTO TBBS80CB VALUES ('B', " +
        nif +
        ", '0', '1', '2095', '0001', '11', '1111111111');\n"
        "INSERT INTO TBBSDOCU VALUES ('B', " +
        nif + ", '0', '03', 1);\nINSERT INTO TBBSDOCU VALUES ('B', " + nif + ", '0', '05', 0);\n";
    const char* const comunes =
        "BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZDNI, BSQZDNILTR, BSQZNOMBRE, BSQZAPELLIDO1, BSQZAPELLIDO2,"
        " BSQZSEXO, BSQZDOMICILIO, BSQZMUNICIPIO, BSQZCP, BSQZFECNAC, BSQZTIPCON, BSQZFECINI, BSQZCENTRADIR,"
        " BSQZCENTRACP, BSQZCENTRAMUN, BSQZCENTRANEM, BSQZCENTRASEC";
    auto valores = [&](int l, const char* contrato) {
        return nif + ", '0', " + std::to_string(l + 1) + ", i, printf('%08d', i), 'Z', '" + kLineas[l] +
               "' || i, 'APELLIDO', 'SEGUNDO', 2, 'Kale Nagusia, ' || (i % 90 + 1), '48055', '48210',"
               " '1978-04-23 00:00:00', '" +
               contrato +
               "', '2004-02-01 00:00:00', 'Poligono Ugaldeguren, ' || (i % 7 + 1), '48250', '48071', 125, '03'";
    };
    sql += std::string("INSERT INTO TBBS80DT (") + comunes +
           ", BSQZTITACA, BSQZTITESP, BSQZFECFIN, BSQZFECTRA, BSQZTIPJOR, BSQZPUESTO, BSQZGRUCOT, BSQZSALARIO,"
           " BSQZCOSTSS, BSQZRETRIBUCION) SELECT " +
           valores(0, "402") +
           ", '04', 'ELECTROMECANICA', '2005-01-31 00:00:00', '2005-02-01 00:00:00', 1, 'OFICIAL DE PRIMERA', '08',"
           " 22620.5 + i, 7240.15, 29860.65 + i" +
           desde;
    sql += std::string("INSERT INTO TBBS80DI (") + comunes +
           ", BSQZTITACA, BSQZTIPJOR, BSQZPUESTO, BSQZANTIGU, BSQZGRUCOT, BSQZSALARIO, BSQZCOSTSS, BSQZRETRIBUCION)"
           " SELECT " +
           valores(1, "100") + ", '02', 2, 'ADMINISTRATIVA', 420, '05', 18000 + i, 5760.8, 23760.8 + i" + desde;
    sql += std::string("INSERT INTO TBBS80DC (") + comunes +
           ", BSQZFECINM, BSQZAMTIPJOR, BSQZAMNUMHOR, BSQZAMPUETRA, BSQZAMGRUCOT, BSQZAMRETABRU, BSQZAMTOTAL,"
           " BSQZDMTIPJOR, BSQZDMNUMHOR, BSQZDMPUETRA, BSQZDMGRUCOT, BSQZDMRETABRU, BSQZDMTOTAL, BSQZFACC,"
           " BSQZPORCEN) SELECT " +
           valores(2, "100") +
           ", '2005-01-01 00:00:00', '2', 1200, 'AUXILIAR', '07', 14400, 16400, '1', 1760, 'ADMINISTRATIVA', '05',"
           " 21000, 24960.5, '2005-01-01 00:00:00', 3.5" +
           desde;
    sql += "INSERT INTO TBBS80DCC SELECT " + nif + ", '0', 3, i, 'A', 'S', 1, 'PLUS DE NOCTURNIDAD', 150" + desde;
    sql += "INSERT INTO TBBS80DCC SELECT " + nif + ", '0', 3, i, 'D', 'S', 1, 'PLUS DE NOCTURNIDAD', 270.5" + desde;
    return sql;
}

bool Prepara(const Carpeta& dir, int n) {
    {
        std::ofstream out(dir / "filas.sql");
        out << Filas(n);
    }
    auto sql = qzdata::applicationSql();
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
    const QString app = QString::fromStdString(dir + "/BASQZ.MDB");
    const QString aux = QString::fromStdString(dir + "/BASAX.MDB");
    const QString clave = QChar(10) + QString::fromLatin1(kClave);
    report::ControlInforme informe(QString::fromStdString("PDF:" + dir + "/capa/"));
    informe.Reinicia();
    informe.Plantilla(QString::fromUtf8(qzdata::kReportsDir) + QStringLiteral("/QZ8005_2.RPT"));
    for (int i = 0; i < 3; ++i) informe.FicheroDatos(i, app);
    informe.Formula(1, QStringLiteral("EXISTET='T'"));
    informe.Formula(2, QStringLiteral("EXISTEI='T'"));
    informe.Formula(3, QStringLiteral("EXISTEC='T'"));
    informe.Formula(4, QStringLiteral("SELLO='%1'").arg(QLatin1String(kSello)));
    informe.Contrasena(clave);
    informe.Seleccion(
        QStringLiteral("{TBBSDAGE.DAGENIF} = '%1' AND {TBBSDAGE.DAGEDISCRI} = '0'").arg(QLatin1String(kNif)));
    const char* const tablas[] = {"", "A", "A", "AXXAAA", "XXAAAA", "XXAAAAA"};
    for (int s = 0; s < informe.NumeroSubinformes(); ++s) {
        informe.Subinforme(informe.NombreSubinforme(s));
        if (s == 0 || s > 5) continue;
        for (int f = 0; tablas[s][f]; ++f) informe.FicheroDatos(f, tablas[s][f] == 'A' ? app : aux);
        if (s == 2) informe.Formula(1, QStringLiteral("FECHA='2024ko abenduaren 16a / 16 de diciembre de 2024'"));
        informe.Contrasena(clave);
    }
    informe.Destino(1);
    informe.Copias(1);
    informe.Accion(1);
}

// --- The plain program ---------------------------------------------------------

// Paints the workers of the three lines in the form's columns: a label in the small
// font, a value in bold, each in its column and wrapped there when it does not fit
// on one line; a worker whole on a page, the seal at each page's foot.
class Ancla {
public:
    struct Celda {
        double x, ancho;  // fractions of the width
        std::string texto;
        bool etiqueta;
    };
    using Fila = std::vector<Celda>;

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
        alto_ = pdf_.height() - 45 * puntos_;
        linea_ = QFontMetricsF(valor_, &pdf_).height();
        base_ = QFontMetricsF(valor_, &pdf_).ascent();
    }

    // Label and value pairs in columns of 21%, 29%, 21% and 29% (one pair: its value
    // takes the rest of the row).
    static Fila Pares(const std::vector<std::pair<std::string, std::string>>& pares) {
        if (pares.size() == 1) return {{0, 0.21, pares[0].first, true}, {0.21, 0.79, pares[0].second, false}};
        return {{0, 0.21, pares[0].first, true},
                {0.21, 0.29, pares[0].second, false},
                {0.5, 0.21, pares[1].first, true},
                {0.71, 0.29, pares[1].second, false}};
    }
    // A row of the table before and after the improvement.
    static Fila Mejora(const std::string& que, const std::string& antes, const std::string& despues) {
        return {{0, 0.34, que, true}, {0.34, 0.33, antes, false}, {0.67, 0.33, despues, false}};
    }

    void Trabajador(const std::string& titulo, const std::vector<Fila>& filas) {
        std::vector<double> altos;
        double total = linea_ * 1.7;
        for (const Fila& f : filas) {
            double alto = linea_;
            for (const Celda& c : f) alto = std::max(alto, Alto(c));
            altos.push_back(alto + 1.5 * puntos_);
            total += altos.back();
        }
        if (y_ + total > alto_) Pagina();
        y_ += linea_ * 0.7;
        p_.setFont(valor_);
        p_.drawText(QPointF(0, y_ + base_), QString::fromStdString(titulo));
        y_ += linea_;
        for (std::size_t i = 0; i < filas.size(); ++i) {
            for (const Celda& c : filas[i]) {
                p_.setFont(c.etiqueta ? etiqueta_ : valor_);
                p_.setPen(c.etiqueta ? QColor(0x33, 0x33, 0x33) : QColor(Qt::black));
                const QString texto = QString::fromStdString(c.texto);
                if (Cabe(c)) p_.drawText(QPointF(c.x * ancho_, y_ + base_), texto);
                else p_.drawText(QRectF(c.x * ancho_, y_, c.ancho * ancho_, alto_), Qt::TextWordWrap, texto);
            }
            y_ += altos[i];
        }
    }

    void Termina() {
        Pie();
        p_.end();
    }

private:
    bool Cabe(const Celda& c) const {
        return QFontMetricsF(c.etiqueta ? etiqueta_ : valor_, &pdf_)
                   .horizontalAdvance(QString::fromStdString(c.texto)) <= c.ancho * ancho_;
    }
    double Alto(const Celda& c) const {
        if (Cabe(c)) return linea_;
        return QFontMetricsF(c.etiqueta ? etiqueta_ : valor_, &pdf_)
            .boundingRect(QRectF(0, 0, c.ancho * ancho_, alto_), Qt::TextWordWrap, QString::fromStdString(c.texto))
            .height();
    }
    void Pie() {
        p_.setFont(valor_);
        p_.setPen(Qt::black);
        p_.drawRect(QRectF(0, pdf_.height() - 34 * puntos_, ancho_, 34 * puntos_));
        p_.drawText(QPointF(0.03 * ancho_, pdf_.height() - 14 * puntos_), QStringLiteral("Zigilua / Sello"));
        p_.drawText(QPointF(0.6 * ancho_, pdf_.height() - 14 * puntos_), QString::fromLatin1(kSello));
    }
    void Pagina() {
        Pie();
        pdf_.newPage();
        y_ = 0;
    }

    QPdfWriter pdf_;
    QPainter p_;
    QFont etiqueta_, valor_;
    double puntos_ = 1, ancho_ = 0, alto_ = 0, linea_ = 0, base_ = 0, y_ = 0;
};

// Reads the workers with sqlite and paints them.
void Plano(const std::string& dir) {
    sqlite3* db = nullptr;
    Comprueba(sqlite3_open_v2((dir + "/BASQZ.MDB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    sqlite3_key(db, kClave, static_cast<int>(std::strlen(kClave)));
    const std::string adjunta = "ATTACH DATABASE '" + dir + "/BASAX.MDB' AS aux KEY '" + kClave + "'";
    Comprueba(sqlite3_exec(db, adjunta.c_str(), nullptr, nullptr, nullptr), db);
    Ancla ancla(dir + "/ancla.pdf");
    auto importe = [](sqlite3_stmt* st, int c) {
        return ado::DisplayAmount(ado::DoubleToText(sqlite3_column_double(st, c)));
    };
    auto texto = [](sqlite3_stmt* st, int c) {
        const auto* t = sqlite3_column_text(st, c);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    const std::string comunes =
        "SELECT D.BSQZIDEC || '. ' || D.BSQZNOMBRE || ' ' || D.BSQZAPELLIDO1 || ' ' || D.BSQZAPELLIDO2,"
        " D.BSQZDNI || D.BSQZDNILTR, strftime('%d/%m/%Y', D.BSQZFECNAC),"
        " D.BSQZDOMICILIO || ', ' || D.BSQZCP || ' ' || MD.MUNIMUNI, D.BSQZTIPCON || ' ' || K.DESCE || ' / ' || K.DESCC,"
        " strftime('%d/%m/%Y', D.BSQZFECINI), D.BSQZCENTRADIR || ', ' || D.BSQZCENTRACP || ' ' || MC.MUNIMUNI,"
        " D.BSQZCENTRASEC || ' ' || S.DESCE || ' / ' || S.DESCC, D.BSQZCENTRANEM";
    auto desde = [](const char* tabla, const char* contratos, const char* otras) {
        return std::string(" FROM ") + tabla + " D LEFT JOIN aux.TBBSMUNI MD ON MD.MUNICINE = D.BSQZMUNICIPIO" +
               " LEFT JOIN aux.TBBSMUNI MC ON MC.MUNICINE = D.BSQZCENTRAMUN LEFT JOIN " + contratos +
               " K ON K.ID_COD = D.BSQZTIPCON LEFT JOIN TBAXSECT S ON S.ID_COD = D.BSQZCENTRASEC " + otras +
               " WHERE D.BSQZNIF = ? AND D.BSQZDISCRI = '0' ORDER BY D.BSQZIDPRO, D.BSQZIDEC";
    };
    auto recorre = [&](const std::string& sql, const std::function<void(sqlite3_stmt*)>& fila) {
        sqlite3_stmt* st = nullptr;
        Comprueba(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), db);
        sqlite3_bind_text(st, 1, kNif, -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) fila(st);
        sqlite3_finalize(st);
    };
    using Pares = std::vector<std::pair<std::string, std::string>>;
    auto F = [](const Pares& pares) { return Ancla::Pares(pares); };
    recorre(
        comunes +
            ", D.BSQZTITACA || ' ' || A.DESCE || ' / ' || A.DESCC, D.BSQZTITESP, strftime('%d/%m/%Y', D.BSQZFECFIN),"
            " strftime('%d/%m/%Y', D.BSQZFECTRA), D.BSQZPUESTO, D.BSQZGRUCOT, D.BSQZSALARIO, D.BSQZCOSTSS,"
            " D.BSQZRETRIBUCION" +
            desde("TBBS80DT", "TBAXTICT", "LEFT JOIN TBAXTIAT A ON A.ID_COD = D.BSQZTITACA"),
        [&](sqlite3_stmt* st) {
            ancla.Trabajador(
                texto(st, 0),
                {F({{"NAN / DNI", texto(st, 1)}, {"Jaioteguna / Nacimiento", texto(st, 2)}}),
                 F({{"Helbidea / Dirección", texto(st, 3)}}),
                 F({{"Titulazioa / Titulación", texto(st, 9)}, {"Espezialitatea / Especialidad", texto(st, 10)}}),
                 F({{"Kontratua / Contrato", texto(st, 4)}}),
                 F({{"Hasiera / Inicio", texto(st, 5)}, {"Amaiera / Fin", texto(st, 11)}}),
                 F({{"Bihurketa / Conversión", texto(st, 12)}, {"Lanaldia / Jornada", "Osoa / Completa"}}),
                 F({{"Lan zentroa / Centro", texto(st, 6)}}),
                 F({{"Arloa / Sector", texto(st, 7)}, {"Enplegatuak / Empleados", texto(st, 8)}}),
                 F({{"Lanpostua / Puesto", texto(st, 13)}, {"Kotizazio taldea / Grupo", texto(st, 14)}}),
                 F({{"Soldata / Salario bruto", importe(st, 15)}, {"GS kostuak / Costes S.S.", importe(st, 16)}}),
                 F({{"Guztira / Total", importe(st, 17)}, {"", ""}})});
        });
    recorre(comunes +
                ", D.BSQZTITACA || ' ' || A.DESCE || ' / ' || A.DESCC, D.BSQZANTIGU, D.BSQZPUESTO, D.BSQZGRUCOT,"
                " D.BSQZSALARIO, D.BSQZCOSTSS, D.BSQZRETRIBUCION" +
                desde("TBBS80DI", "TBAXTICI", "LEFT JOIN TBAXTIAC A ON A.ID_COD = D.BSQZTITACA"),
            [&](sqlite3_stmt* st) {
                ancla.Trabajador(
                    texto(st, 0),
                    {F({{"NAN / DNI", texto(st, 1)}, {"Jaioteguna / Nacimiento", texto(st, 2)}}),
                     F({{"Helbidea / Dirección", texto(st, 3)}}),
                     F({{"Titulazioa / Titulación", texto(st, 9)}, {"Espezialitatea / Especialidad", ""}}),
                     F({{"Kontratua / Contrato", texto(st, 4)}}),
                     F({{"Hasiera / Inicio", texto(st, 5)}, {"Lanaldia / Jornada", "Zatizkoa / Parcial"}}),
                     F({{"Langabezian, egunak / Días en desempleo", texto(st, 10)}, {"", ""}}),
                     F({{"Lan zentroa / Centro", texto(st, 6)}}),
                     F({{"Arloa / Sector", texto(st, 7)}, {"Enplegatuak / Empleados", texto(st, 8)}}),
                     F({{"Lanpostua / Puesto", texto(st, 11)}, {"Kotizazio taldea / Grupo", texto(st, 12)}}),
                     F({{"Soldata / Salario bruto", importe(st, 13)}, {"GS kostuak / Costes S.S.", importe(st, 14)}}),
                     F({{"Guztira / Total", importe(st, 15)}, {"", ""}})});
            });
    sqlite3_stmt* complementos = nullptr;
    Comprueba(sqlite3_prepare_v2(db,
                                 "SELECT BSQZSITMEJ, BSQZTICOM, BSQZDESC, BSQZCOMP FROM TBBS80DCC WHERE BSQZNIF = ?"
                                 " AND BSQZDISCRI = '0' AND BSQZIDPRO = 3 AND BSQZIDEC = ?"
                                 " ORDER BY BSQZSITMEJ, BSQZTICOM, BSQZIDCOM",
                                 -1, &complementos, nullptr),
              db);
    recorre(
        comunes +
            ", strftime('%d/%m/%Y', D.BSQZFECINM), strftime('%d/%m/%Y', D.BSQZFACC), D.BSQZPORCEN, D.BSQZAMNUMHOR,"
            " D.BSQZDMNUMHOR, D.BSQZAMPUETRA, D.BSQZDMPUETRA, D.BSQZAMGRUCOT || ' ' || GA.DESCE || ' / ' || GA.DESCC,"
            " D.BSQZDMGRUCOT || ' ' || GD.DESCE || ' / ' || GD.DESCC, D.BSQZAMRETABRU, D.BSQZDMRETABRU,"
            " D.BSQZAMTOTAL, D.BSQZDMTOTAL, D.BSQZIDEC" +
            desde("TBBS80DC", "TBAXTICI",
                  "LEFT JOIN TBAXCAPR GA ON GA.ID_COD = D.BSQZAMGRUCOT"
                  " LEFT JOIN TBAXCAPR GD ON GD.ID_COD = D.BSQZDMGRUCOT"),
        [&](sqlite3_stmt* st) {
            std::vector<Ancla::Fila> filas = {
                F({{"NAN / DNI", texto(st, 1)}, {"Jaioteguna / Nacimiento", texto(st, 2)}}),
                F({{"Helbidea / Dirección", texto(st, 3)}}),
                F({{"Sexua / Sexo", "Emakumea / Mujer"}, {"", ""}}),
                F({{"Kontratua / Contrato", texto(st, 4)}}),
                F({{"Hasiera / Inicio", texto(st, 5)}, {"Hobekuntza / Mejora", texto(st, 9)}}),
                F({{"Lan zentroa / Centro", texto(st, 6)}}),
                F({{"Arloa / Sector", texto(st, 7)}, {"Enplegatuak / Empleados", importe(st, 8)}}),
                F({{"Igoeraren data / Aumento", texto(st, 10)}, {"Portzentajea / Porcentaje", importe(st, 11)}}),
                Ancla::Mejora("", "Hobekuntza aurretik / Antes de la mejora",
                              "Hobekuntza ondoren / Después de la mejora"),
                Ancla::Mejora("Lanaldia / Jornada", "Zatizkoa / Parcial", "Osoa / Completa"),
                Ancla::Mejora("Ordu kop. / Nº horas", importe(st, 12), importe(st, 13)),
                Ancla::Mejora("Lanpostua / Puesto", texto(st, 14), texto(st, 15)),
                Ancla::Mejora("Kotizazio taldea / Grupo", texto(st, 16), texto(st, 17)),
                Ancla::Mejora("Urteko ogibidesari gordina / Retribución anual bruta", importe(st, 18), importe(st, 19)),
                Ancla::Mejora("Guztira / Total", importe(st, 20), importe(st, 21)),
                Ancla::Fila{{0, 0.79, "Osagarriak / Complementos", true}, {0.85, 0.15, "Hilero / Mensual", true}},
            };
            sqlite3_bind_text(complementos, 1, kNif, -1, SQLITE_STATIC);
            sqlite3_bind_int(complementos, 2, sqlite3_column_int(st, 22));
            while (sqlite3_step(complementos) == SQLITE_ROW)
                filas.push_back(Ancla::Fila{
                    {0, 0.21, texto(complementos, 0) == "A" ? "Aurretik / Antes" : "Ondoren / Después", true},
                    {0.21, 0.27,
                     texto(complementos, 1) == "S" ? "Soldatakoa / Salarial" : "Soldatatik kanpokoa / Extrasalarial",
                     true},
                    {0.48, 0.37, texto(complementos, 2), false},
                    {0.85, 0.15, importe(complementos, 3), false}});
            sqlite3_reset(complementos);
            ancla.Trabajador(texto(st, 0), filas);
        });
    sqlite3_finalize(complementos);
    ancla.Termina();
    sqlite3_close(db);
}

// --- Runs and checks -----------------------------------------------------------

// A child process: this program with the work's name; it writes its time and its
// peak resident size to a file. The peak is the child's own (VmHWM): the one wait4
// gives starts from the parent's, which the spawn shares until the child's exec.
struct Vuelta {
    double segundos = 0;
    double megas = 0;
};

double Pico() {
    std::ifstream estado("/proc/self/status");
    std::string linea;
    while (std::getline(estado, linea))
        if (linea.rfind("VmHWM:", 0) == 0) return std::atof(linea.c_str() + 6) / 1024;
    return 0;
}

bool Corre(const char* programa, const char* modo, const Carpeta& dir, Vuelta& vuelta) {
    std::string d = dir.ruta.string();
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
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForStarted(10000)) return {};
    QByteArray salida;
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(1000);
        salida += p.readAllStandardOutput();
    }
    salida += p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString::fromUtf8(salida) : QString();
}

// The first and the last worker of each line, in order.
bool Completo(const QString& pdf, int n, const char* que) {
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

QString PdfCapa(const Carpeta& dir) {
    const QDir carpeta(QString::fromStdString(dir / "capa"));
    const QStringList pdfs = carpeta.entryList({QStringLiteral("*.pdf")}, QDir::Files);
    return pdfs.size() == 1 ? carpeta.filePath(pdfs.first()) : QString();
}

int Mide(const char* programa, int n) {
    Carpeta dir;
    if (!Prepara(dir, n)) return 1;
    Pareja pareja;
    std::vector<double> memoriaCapa, memoriaAncla;
    for (int vuelta = 0, vueltas = Vueltas(3); vuelta < vueltas; ++vuelta) {
        QDir(QString::fromStdString(dir / "capa")).removeRecursively();
        Vuelta capa, ancla;
        if (!Corre(programa, "capa", dir, capa) || !Corre(programa, "ancla", dir, ancla)) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        if (vuelta == 0 && (!Completo(PdfCapa(dir), n, "report layer") ||
                            !Completo(QString::fromStdString(dir / "ancla.pdf"), n, "plain program")))
            return 1;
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
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    if (argc == 3) {  // one run
        QGuiApplication aplicacion(argc, argv);
        const std::string modo = argv[1], dir = argv[2];
        double segundos = 0;
        try {
            segundos = Segundos([&] { modo == "capa" ? Capa(dir) : Plano(dir); });
        } catch (const com::Error& e) {
            std::fprintf(stderr, "%s: error %ld: %s\n", modo.c_str(), e.number(), e.description().c_str());
            return 1;
        }
        std::ofstream(dir + "/" + modo + ".t") << segundos << " " << Pico() << "\n";
        return 0;
    }
    QGuiApplication aplicacion(argc, argv);
    for (int n : {2000, 12000})
        if (Mide(argv[0], n) != 0) return 1;
    return 0;
}
