// The two rows measured on screens, offscreen:
// - the entity list bound to 32,765 entities (bind, lay out, show) beside the
//   sqlcipher command line running the list's statement;
// - the start-up of an installed program with 3 entities, from the start of
//   the process to the main window painted, beside a bare Qt window of the
//   same size, started and painted the same way, interleaved: the window in
//   this program (which loads the program's libraries), and the window in a
//   program that links Qt Widgets alone. Offscreen, or with "openbox" on a
//   private X server under the openbox window manager.
// Both screens run in a program folder laid out by the installation in a
// temporary folder. The start-ups run as child processes of this program.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include "Comun.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "com/Error.h"
#include "employer/ConectaImporta.h"
#include "employer/FrmEntid.h"
#include "resources/Recursos.h"
#include "shell/MDIQZ05.h"
#include "shell/ModIni.h"
#include "shell/ModUtil.h"
#include "shell/ModVar.h"
#include "shell/Programa.h"
#include "ui/Grid.h"

using namespace bench;

namespace {

// A program folder of its own; its application database and password.
struct Programa {
    Carpeta tmp;
    QString carpeta, base, contrasena;

    Programa() {
        carpeta = QString::fromStdString(tmp / "QZ8005/");
        if (QProcess::execute(QStringLiteral(QZINSTALL), {carpeta}) != 0) {
            std::fprintf(stderr, "installation failed\n");
            std::exit(1);
        }
        const Instalacion i = Instalacion::En(carpeta);
        Escribe_Ini(QStringLiteral("Parametros"), QStringLiteral("NETCONFIG"), QStringLiteral("L"), i.ficheroIni);
        contrasena = Cifra_Descifra(Lee_Clave_Cifrado(i.ficheroClave),
                                    Lee_Ini(QStringLiteral("Parametros"), QStringLiteral("BASPWD"), i.ficheroIni), 2);
        base = carpeta + QStringLiteral("BASES/BASQZ.MDB");
    }

    void Entidades(int n) const {
        auto cn = ado::Connection::Create();
        ado::ConnectionParams datos;
        datos.dataSource = base.toStdString();
        datos.password = contrasena.toStdString();
        cn->Open(datos);
        ado::Transaction t(cn);
        for (int i = 1; i <= n; ++i) {
            char nif[16];
            std::snprintf(nif, sizeof nif, " %08d", i);
            cn->Execute(
                "INSERT INTO TBBSDAGE (DAGEFJ, DAGENIF, DAGEDISCRI, DAGERAZSOCIAL, DAGEDEPARTAMENTO) "
                "VALUES ('A', ?, '001', ?, ?)",
                {ado::Variant(std::string(nif)), ado::Variant("EMPRESA DE PRUEBA " + std::to_string(i)),
                 ado::Variant(i % 3 ? std::string() : std::string("DEPARTAMENTO"))});
        }
        t.Commit();
        cn->Close();
    }
};

// Calls hecho once the window has been painted.
void Al_Pintar(QWidget* ventana, std::function<void()> hecho) {
    struct Filtro : QObject {
        std::function<void()> f;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && f) QTimer::singleShot(0, this, [g = std::exchange(f, {})] { g(); });
            return false;
        }
    };
    auto* filtro = new Filtro;
    filtro->setParent(ventana);
    filtro->f = std::move(hecho);
    ventana->installEventFilter(filtro);
}

// --- the entity list -------------------------------------------------------

// The list's grid as the program binds it: its connection text, statement and size.
struct Rejilla {
    ado::ConnectionParams conexion;
    QString sentencia;
    QSize tamano;
};

// Starts the program in this process to take the grid's binding from the list.
Rejilla De_La_Lista(const Programa& p) {
    MDIQZ05 ventana(Instalacion::En(p.carpeta));
    Conecta_Entidades(ventana);
    if (!ventana.Carga()) std::exit(1);
    ventana.show();
    ui::Grid* g = nullptr;
    while (!(g = ventana.findChild<ui::Grid*>(QStringLiteral("Entidades"))) || g->RowCount() == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return {g->Connection(), g->RecordSource(), g->size()};
}

std::vector<double> gLecturas;  // the Rebind part of each run

// Binds a grid to the list's statement, lays it out as the list does and shows it.
double Muestra_Rejilla(const Rejilla& r) {
    QElapsedTimer reloj;
    reloj.start();
    ui::Grid g;
    g.resize(r.tamano);
    g.SetDatos(r.conexion, r.sentencia);
    g.Rebind();
    gLecturas.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e9);
    for (int c = 1; c <= 7; ++c) g.Columns(c).SetVisible(false);
    g.SetRowHeight(499);
    g.Columns(8).AutoSize();
    g.Columns(9).SetWidth(g.WidthTwips() - g.Columns(8).Width() - 300);
    bool pintada = false;
    Al_Pintar(&g, [&] { pintada = true; });
    g.show();
    while (!pintada) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double s = static_cast<double>(reloj.nsecsElapsed()) / 1e9;
    if (g.RowCount() != kFilas) {
        std::fprintf(stderr, "the grid does not hold the entities: %s\n", g.LastError().toStdString().c_str());
        std::exit(1);
    }
    return s;
}

void Lista(int argc, char** argv) {
    QApplication app(argc, argv);
    giIdioma = 1;
    gsIdioma = QStringLiteral("C");
    Programa p;
    p.Entidades(kFilas);
    const std::string base = p.base.toStdString();
    const Rejilla rejilla = De_La_Lista(p);
    const std::string guion =
        std::string("PRAGMA key = '") + p.contrasena.toStdString() + "';\n" + rejilla.sentencia.toStdString() + ";\n";
    auto cli = [&] { return Ejecuta({"sqlcipher", base}, guion); };
    if (!cli()) {
        std::fprintf(stderr, "the sqlcipher command line is not available\n");
        std::exit(1);
    }
    Pareja pareja;
    for (int vuelta = Vueltas(7); vuelta > 0; --vuelta) {
        const double lista = Muestra_Rejilla(rejilla);
        const double ancla = Segundos(cli);
        pareja.Anade(lista, ancla);
    }
    std::printf("entity list: %d entities\n", kFilas);
    pareja.Imprime("the entity list grid (bind, lay out, show)", "ui::Grid bound as the list binds it",
                   "sqlcipher, the list's statement", 1.2);
    std::printf("  of which Rebind (the rows read into the grid) %.3f s (median)\n", Mediana(gLecturas));
}

// --- the start-up ----------------------------------------------------------

// In a child: the program's start-up on the folder, or a bare window; writes
// one byte to fd once the window is painted, then ends.
int Hijo(int argc, char** argv, const char* modo, const char* carpeta, int fd) {
    QApplication app(argc, argv);
    auto avisa = [fd] {
        const char c = '1';
        if (::write(fd, &c, 1) != 1) _exit(1);
        _exit(0);
    };
    if (std::strcmp(modo, "--desnuda") == 0) {
        QWidget ventana;
        ventana.resize(800, 600);
        Al_Pintar(&ventana, avisa);
        ventana.show();
        return app.exec();
    }
    // As the program's main does.
    QApplication::setApplicationName(QStringLiteral("QZ8005"));
    QApplication::setWindowIcon(Icono(QStringLiteral("0RQ05")));
    MDIQZ05 ventana(Instalacion::En(QString::fromLocal8Bit(carpeta)));
    Conecta_Entidades(ventana);
    Conecta_Importa(ventana);
    if (!ventana.Carga()) return 1;
    Al_Pintar(&ventana, avisa);
    ventana.show();
    return app.exec();
}

enum class Inicio { Programa, Desnuda, DesnudaSola };

// Starts this program as a child in the mode, or the bare window's own
// program; seconds until its window is painted.
double Arranca(Inicio inicio, const std::string& carpeta) {
    int tubo[2];
    if (pipe(tubo) != 0) return -1;
    const std::string fd = std::to_string(tubo[1]);
    std::fflush(stdout);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(tubo[0]);
        if (inicio == Inicio::DesnudaSola) execl(QZVENTANA, "qzbench_ventana", fd.c_str(), static_cast<char*>(nullptr));
        const char* modo = inicio == Inicio::Programa ? "--programa" : "--desnuda";
        execl("/proc/self/exe", "qzbench_pantallas", modo, carpeta.c_str(), fd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(tubo[1]);
    char c = 0;
    const bool ok = read(tubo[0], &c, 1) == 1;
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    close(tubo[0]);
    int estado = 0;
    waitpid(pid, &estado, 0);
    return ok ? s : -1;
}

void Arranque(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Programa p;
    p.Entidades(3);
    const std::string carpeta = p.carpeta.toStdString();
    Pareja pareja, sola;
    for (int vuelta = Vueltas(9); vuelta > 0; --vuelta) {
        const double programa = Arranca(Inicio::Programa, carpeta);
        const double ancla = Arranca(Inicio::Desnuda, carpeta);
        const double anclaSola = Arranca(Inicio::DesnudaSola, carpeta);
        if (programa < 0 || ancla < 0 || anclaSola < 0) {
            std::fprintf(stderr, "a start-up failed\n");
            std::exit(1);
        }
        pareja.Anade(programa, ancla);
        sola.Anade(programa, anclaSola);
    }
    const bool openbox = qgetenv("QT_QPA_PLATFORM") == "xcb";
    pareja.Imprime(openbox ? "start-up to the main window shown (3 entities), under openbox"
                           : "start-up to the main window shown (3 entities), offscreen",
                   "QZ8005 start-up", "a bare Qt window of 800 x 600", 1.5);
    std::printf("  %-44s %8.3f s\n", "the same window, Qt Widgets alone loaded", Mediana(sola.ancla));
    std::printf("  ratio to it (median of %zu paired runs)        %8.2f\n", sola.cociente.size(),
                Mediana(sola.cociente));
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The toolkit's notices of the offscreen platform would hide the figures.
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
        if (tipo == QtFatalMsg || tipo == QtCriticalMsg) std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    });
    if (argc == 4 && argv[1][0] == '-' && argv[1][1] == '-') return Hijo(1, argv, argv[1], argv[2], std::atoi(argv[3]));
    if (argc > 1 && std::strcmp(argv[1], "openbox") == 0) {
        // the start-ups again, on a private X server under openbox
        char yo[4096];
        const ssize_t n = readlink("/proc/self/exe", yo, sizeof yo - 1);
        if (n <= 0) return 1;
        yo[n] = '\0';
        execl(QZCONOPENBOX, "con_openbox.sh", yo, "arranque", static_cast<char*>(nullptr));
        std::fprintf(stderr, "%s cannot be run\n", QZCONOPENBOX);
        return 1;
    }
    try {
        const bool soloLista = argc > 1 && std::strcmp(argv[1], "lista") == 0;
        const bool soloArranque = argc > 1 && std::strcmp(argv[1], "arranque") == 0;
        if (!soloArranque) Lista(1, argv);
        if (!soloLista) Arranque(1, argv);
    } catch (const com::Error& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.number(), e.description().c_str());
        return 1;
    }
    return 0;
}
