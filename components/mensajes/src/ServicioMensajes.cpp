/*
 * Message-service component: Muestra_Mensaje builds a modal QMessageBox from the title, text,
 * kind, buttons and language letter, runs it, and turns the button pressed into an answer code.
 * Helper functions turn carriage returns into line breaks, widen the box so the title fits, and
 * pick the icon for the kind. The Mensaje class is registered under CLSID_ServicioMensajes in
 * gModule, which the entry-point macro exports.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QString>
#include <QThread>
#include <QtDebug>

#include "com/Module.h"
#include "mensajes/ServicioMensajes.h"

namespace {

struct Captions {
    const char* si;
    const char* no;
    const char* aceptar;
};

constexpr Captions kSpanish{"S\u00ed", "No", "Aceptar"};
constexpr Captions kBasque{"Bai", "Ez", "Onartu"};

const Captions& CaptionsFor(const std::string& idioma) {
    // Only a first letter of E or e gives Basque; empty or any other letter gives Spanish.
    return (!idioma.empty() && (idioma[0] == 'E' || idioma[0] == 'e')) ? kBasque : kSpanish;
}

// Carriage returns (alone or before a line feed) become line breaks.
QString MessageText(const std::string& mensaje) {
    QString text = QString::fromStdString(mensaje);
    // \r\n is replaced first so it becomes one break, not two; "a\r\nb" and "a\rb" both become
    // "a\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Room the window manager's title bar takes besides the title: the window's
// icon and its buttons.
constexpr int kTitleBarExtra = 140;

// A message box takes the width of its text; a short text under a long title
// would have the title cut in the title bar, so the box is made wide enough.
void FitTitle(QMessageBox& box, const QString& title) {
    QFont bold = box.font();
    bold.setBold(true);
    // Example: a bold title 200 pixels wide asks for a box at least 340 pixels wide.
    const int width = QFontMetrics(bold).horizontalAdvance(title) + kTitleBarExtra;
    // The spacer goes into a new bottom row that spans every column; if the layout is not a grid,
    // the box is not widened.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

QMessageBox::Icon IconFor(std::int32_t tipo) {
    switch (tipo) {
    case mensajes::Aviso: return QMessageBox::Warning;
    case mensajes::Informacion: return QMessageBox::Information;
    case mensajes::Pregunta: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

class Mensaje : public com::Object<_ServicioMensajes> {
public:
    std::int32_t Muestra_Mensaje(std::string& titulo, std::string& mensaje, std::int32_t& tipo, std::int32_t& botones,
                                 std::string& idioma) override {
        // Only SiNo gives a yes/no question; any other buttons value gives a single Aceptar
        // button.
        const bool question = botones == mensajes::SiNo;
        // Returned when no box can be shown or an exception is thrown: No for a question, Aceptar
        // otherwise.
        const std::int32_t refused = question ? mensajes::RespuestaNo : mensajes::RespuestaAceptar;
        try {
            // A message box needs the widgets application and its thread.
            auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
            // Without a QApplication, or when called from another thread, only a warning is logged
            // and no box appears.
            if (!app || QThread::currentThread() != app->thread()) {
                qWarning("ServicioMensajes: no interface thread to show \"%s\"", titulo.c_str());
                return refused;
            }
            const Captions& captions = CaptionsFor(idioma);
            // Parented to the active modal dialog first, then to the active window; with neither,
            // the box is top-level.
            QWidget* parent = QApplication::activeModalWidget();
            if (!parent) parent = QApplication::activeWindow();

            QMessageBox box(IconFor(tipo), QString::fromStdString(titulo), MessageText(mensaje), QMessageBox::NoButton,
                            parent);
            // Plain text, so markup in the message is shown as written.
            box.setTextFormat(Qt::PlainText);
            FitTitle(box, box.windowTitle());
            if (question) {
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
                box.button(QMessageBox::Yes)->setText(QString::fromUtf8(captions.si));
                box.button(QMessageBox::No)->setText(QString::fromUtf8(captions.no));
                box.setDefaultButton(QMessageBox::Yes);
                box.setEscapeButton(QMessageBox::No);
            } else {
                box.setStandardButtons(QMessageBox::Ok);
                box.button(QMessageBox::Ok)->setText(QString::fromUtf8(captions.aceptar));
                box.setDefaultButton(QMessageBox::Ok);
                box.setEscapeButton(QMessageBox::Ok);
            }
            box.exec();
            // Anything but a click on Yes, including Escape or closing the window, answers No.
            if (question)
                return box.clickedButton() == box.button(QMessageBox::Yes) ? mensajes::RespuestaSi
                                                                           : mensajes::RespuestaNo;
            return mensajes::RespuestaAceptar;
        } catch (...) {
            return refused;
        }
    }
};

const com::Module gModule{
    {CLSID_ServicioMensajes, "ServicioMensajes.Mensaje", {_ServicioMensajes::IID}, &com::Create<Mensaje>},
};

}  // namespace

QZ_COM_ENTRY_POINTS(gModule)
