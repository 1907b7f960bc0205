#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

// The start-up tests need a screen larger than the main window, so that a
// maximized window is not already 800 x 600.
int main(int argc, char** argv)
{
    const QString config = QDir::temp().filePath(QStringLiteral("qzarranque-screen-%1.json").arg(QCoreApplication::applicationPid()));
    {
        QFile f(config);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "Pantalla", "x": 0, "y": 0, "width": 1280, "height": 1024}]})");
    }
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    if (plataforma.isEmpty() || plataforma == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    int resultado;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        resultado = RUN_ALL_TESTS();
    }
    QFile::remove(config);
    return resultado;
}
