// main of the GUI tests: a QApplication, offscreen unless told otherwise.
// Built with QZ_PANTALLA_GRANDE, the offscreen screen is 1280 x 1024, larger
// than the main window, so that a maximized window is not already 800 x 600.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

int main(int argc, char** argv) {
    // Test discovery runs the program without the test's environment.
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    const bool fuera = plataforma.isEmpty() || plataforma == "offscreen";
#ifdef QZ_PANTALLA_GRANDE
    const QString config =
        QDir::temp().filePath(QStringLiteral("qzpantalla-%1.json").arg(QCoreApplication::applicationPid()));
    if (fuera) {
        QFile f(config);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "Pantalla", "x": 0, "y": 0, "width": 1280, "height": 1024}]})");
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    }
#else
    if (fuera) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    int resultado;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        resultado = RUN_ALL_TESTS();
    }
#ifdef QZ_PANTALLA_GRANDE
    if (fuera) QFile::remove(config);
#endif
    return resultado;
}
