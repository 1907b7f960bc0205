// The second form of the largest exportable entity (10,921 workers in each aid
// line) printed to PDF through the report layer, beside the same HTML printed
// by a bare QTextDocument: time and peak memory of each, in a process of its
// own. Not a test: run it by hand.
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextDocument>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "Motor.h"
#include "Plantilla.h"
#include "dbbuild/DbBuild.h"
#include "qzdata/DataSql.h"
#include "report/ControlInforme.h"

// Passed to posix_spawn so that each child runs with this process's environment.
extern char** environ;

namespace {

constexpr int kTrabajadores = 10921;
const QString kClave = QStringLiteral("clave-bench");
// The leading space is part of the value: it matches the DAGENIF written by Prepara and the
// selection set by Ajusta.
const QString kNif = QStringLiteral(" 95123456");

QString Plantilla() {
    return QString::fromUtf8(qzdata::kReportsDir) + QStringLiteral("/QZ8005_2.RPT");
}

// Writes the rows of one employer into filas.sql, then builds the application database from the
// program's own SQL plus that file, and builds the auxiliary database from its SQL alone. It
// returns false as soon as either build fails.
bool Prepara(const QString& dir) {
    const std::string sql = (dir + QStringLiteral("/filas.sql")).toStdString();
    {
        std::ofstream out(sql);
        out << "INSERT INTO TBBSDAGE (DAGEFJ, DAGENIF, DAGEDISCRI, DAGERAZSOCIAL) VALUES ('B', ' 95123456', '0',"
               " 'CONSTRUCCIONES IBÁÑEZ & HIJOS, S.L.');\n"
               "INSERT INTO TBBS80CB VALUES ('B', ' 95123456', '0', '1', '2095', '0001', '11', '1111111111');\n";
        // Each table is one aid line, numbered 1 to 3 in BSQZIDPRO. Only the first line gives its
        // workers contract type 401; the other two give 100.
        const char* const lineas[] = {"TBBS80DT", "TBBS80DI", "TBBS80DC"};
        for (int l = 0; l < 3; ++l) {
            for (int i = 1; i <= kTrabajadores; ++i) {
                out << "INSERT INTO " << lineas[l]
                    << " (BSQZNIF, BSQZDISCRI, BSQZIDPRO, BSQZIDEC, BSQZDNI, BSQZDNILTR, BSQZNOMBRE, BSQZAPELLIDO1,"
                       " BSQZAPELLIDO2, BSQZDOMICILIO, BSQZMUNICIPIO, BSQZCP, BSQZFECNAC, BSQZTIPCON, BSQZFECINI,"
                       " BSQZCENTRADIR, BSQZCENTRACP, BSQZCENTRAMUN, BSQZCENTRANEM, BSQZCENTRASEC)"
                       " VALUES (' 95123456', '0', "
                    << l + 1 << ", " << i << ", '" << 10000000 + i << "', 'T', 'NOMBRE" << i
                    << "', 'APELLIDO', 'SEGUNDO', 'Kale Nagusia, " << i % 100
                    << "', '48001', '48001', '1970-01-01 00:00:00', '" << (l == 0 ? "401" : "100")
                    << "', '2005-01-01 00:00:00', 'Poligono " << i % 7 << "', '48002', '48004', 25, '03');\n";
            }
        }
        for (int i = 1; i <= kTrabajadores; ++i)
            out << "INSERT INTO TBBS80DCC VALUES (' 95123456', '0', 3, " << i
                << ", 'D', 'S', 1, 'PLUS DE NOCTURNIDAD', 120.5);\n";
    }
    std::string error;
    auto app = qzdata::applicationSql();
    app.push_back(sql);
    // The && means the auxiliary database is not built when the application one fails; both builds
    // share the one error string.
    return dbbuild::BuildDatabase((dir + QStringLiteral("/BASQZ.MDB")).toStdString(), kClave.toStdString(), app,
                                  error) &&
           dbbuild::BuildDatabase((dir + QStringLiteral("/BASAX.MDB")).toStdString(), kClave.toStdString(),
                                  qzdata::auxiliarySql(), error);
}

// The settings of the second form, as the program sets them.
void Ajusta(report::Informe& informe, const QString& dir) {
    const QString app = dir + QStringLiteral("/BASQZ.MDB");
    const QString aux = dir + QStringLiteral("/BASAX.MDB");
    // Contrasena keeps only what follows the first line feed, so the password reaches the layer as
    // kClave with an empty workgroup part before it.
    const QString clave = QChar(10) + kClave;
    informe.Reinicia();
    informe.Plantilla(Plantilla());
    for (int i = 0; i < 3; ++i) informe.FicheroDatos(i, app);
    informe.Formula(1, QStringLiteral("EXISTET='T'"));
    informe.Formula(2, QStringLiteral("EXISTEI='T'"));
    informe.Formula(3, QStringLiteral("EXISTEC='T'"));
    informe.Formula(4, QStringLiteral("SELLO='G11 - 0123456789ABCDEF0123456789ABCDEF'"));
    informe.Contrasena(clave);
    informe.Seleccion(QStringLiteral("{TBBSDAGE.DAGENIF} = ' 95123456' AND {TBBSDAGE.DAGEDISCRI} = '0'"));
    // One entry per subreport in template order. Each letter is a table: 'A' reads the application
    // database and any other letter the auxiliary one. An empty entry selects the subreport but
    // sets no files or password.
    const QString tablas[] = {{},
                              QStringLiteral("A"),
                              QStringLiteral("A"),
                              QStringLiteral("AXXAAA"),
                              QStringLiteral("XXAAAA"),
                              QStringLiteral("XXAAAAA")};
    // Stops at six subreports, the size of tablas, even if the template has more.
    for (int s = 0; s < informe.NumeroSubinformes() && s < 6; ++s) {
        informe.Subinforme(informe.NombreSubinforme(s));
        if (tablas[s].isEmpty()) continue;
        for (int f = 0; f < tablas[s].size(); ++f)
            informe.FicheroDatos(f, tablas[s][f] == QLatin1Char('A') ? app : aux);
        // Only the subreport at index 2 gets this formula, and it goes into that subreport's own
        // slot 1.
        if (s == 2) informe.Formula(1, QStringLiteral("FECHA='16 de diciembre'"));
        informe.Contrasena(clave);
    }
    informe.Destino(1);
    informe.Copias(1);
}

// The HTML of the form, as the layer makes it, for the bare document.
bool EscribeHtml(const QString& dir) {
    // Builds the Motor's input directly rather than going through ControlInforme, so the HTML
    // comes from the same engine without any painting.
    report::detail::Modelo modelo = report::detail::LeePlantilla(Plantilla());
    std::vector<report::detail::Ajustes> ajustes(modelo.subinformes.size() + 1);
    const QString app = dir + QStringLiteral("/BASQZ.MDB");
    const QString aux = dir + QStringLiteral("/BASAX.MDB");
    // Entry 0 is the main report here, so each subreport's letters sit one place later than in
    // Ajusta's array.
    const QString tablas[] = {QStringLiteral("AAA"),    {},
                              QStringLiteral("A"),      QStringLiteral("A"),
                              QStringLiteral("AXXAAA"), QStringLiteral("XXAAAA"),
                              QStringLiteral("XXAAAAA")};
    for (std::size_t r = 0; r < ajustes.size(); ++r) {
        ajustes[r].contrasena = kClave;
        for (QChar c : tablas[r]) ajustes[r].ficheros.push_back(c == QLatin1Char('A') ? app : aux);
        // The list is cut or padded with empty names to the report's own table count, so a report
        // with more tables than letters leaves the extra tables without a file.
        ajustes[r].ficheros.resize(r == 0 ? modelo.principal.tablas.size() : modelo.subinformes[r - 1].tablas.size());
    }
    // Only EXISTET is set on the main report here; the other formulas Ajusta sets are not given to
    // the engine.
    ajustes[0].formulas = {{QStringLiteral("EXISTET"), QStringLiteral("T")}};
    std::vector<report::detail::Condicion> seleccion = {{0, QStringLiteral("DAGENIF"), kNif},
                                                        {0, QStringLiteral("DAGEDISCRI"), QStringLiteral("0")}};
    report::detail::Motor motor(modelo, ajustes, seleccion);
    QFile f(dir + QStringLiteral("/form.html"));
    QFile css(dir + QStringLiteral("/form.css"));
    // The HTML must not be empty (> 0), while an empty style sheet is accepted (>= 0).
    return f.open(QIODevice::WriteOnly) && f.write(motor.cuerpo().toUtf8()) > 0 && css.open(QIODevice::WriteOnly) &&
           css.write(modelo.estilo.toUtf8()) >= 0;
}

// Runs in a child process, so its peak memory is measured apart from the parent's. The time covers
// only the printing in the chosen mode; the data was prepared beforehand.
int Hijo(const std::string& modo, const QString& dir) {
    const auto t0 = std::chrono::steady_clock::now();
    if (modo == "capa") {
        // The "PDF:" setting makes the layer write one PDF file into dir/pdf/ in place of
        // printing.
        report::ControlInforme informe(QStringLiteral("PDF:") + dir + QStringLiteral("/pdf/"));
        Ajusta(informe, dir);
        informe.Accion(1);
    } else {
        QFile f(dir + QStringLiteral("/form.html"));
        QFile css(dir + QStringLiteral("/form.css"));
        if (!f.open(QIODevice::ReadOnly) || !css.open(QIODevice::ReadOnly)) return 1;
        QTextDocument documento;
        documento.setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
        documento.setHtml(QString::fromUtf8(f.readAll()));
        QPdfWriter pdf(dir + QStringLiteral("/simple.pdf"));
        documento.print(&pdf);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The line is left open on purpose: the parent finishes it with the peak memory once the child
    // exits.
    std::printf("%-6s %7.1f s", modo == "capa" ? "layer" : "bare", s);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Set before the QGuiApplication is built, so no display is needed to lay out and print.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacion(argc, argv);
    // Two arguments (mode and folder) mark a child started by the loop below.
    if (argc == 3) return Hijo(argv[1], QString::fromLocal8Bit(argv[2]));

    // mkdtemp overwrites the XXXXXX in place, so the template has to be a writable array.
    char plantilla[] = "/tmp/qzreportbenchXXXXXX";
    const QString dir = QString::fromLocal8Bit(mkdtemp(plantilla));
    std::printf("Second form, %d workers in each aid line, to PDF\n", kTrabajadores);
    std::fflush(stdout);
    if (!Prepara(dir) || !EscribeHtml(dir)) {
        std::fprintf(stderr, "the data could not be prepared\n");
        return 1;
    }
    // Each mode gets a fresh process, so ru_maxrss reports that mode alone.
    for (const char* modo : {"capa", "simple"}) {
        std::string d = dir.toStdString();
        char* args[] = {argv[0], const_cast<char*>(modo), d.data(), nullptr};
        pid_t pid;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, args, environ) != 0) return 1;
        int estado = 0;
        struct rusage uso {};
        // wait4 returns the child's resource use along with its status.
        wait4(pid, &estado, 0, &uso);
        if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
            std::printf("%s failed\n", modo);
            return 1;
        }
        // ru_maxrss is taken as kilobytes here, so dividing by 1024 gives the MB printed.
        std::printf(", peak memory %ld MB\n", uso.ru_maxrss / 1024);
        std::fflush(stdout);
    }
    // The folder is removed only on this path; every early return leaves it behind.
    QDir(dir).removeRecursively();
    return 0;
}
