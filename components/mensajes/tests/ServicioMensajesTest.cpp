/*
 * GoogleTest cases for the message service, reached as the program reaches it: each test points
 * QZ_COM_REGISTRY at a file in its own temporary folder, registers the library there and creates
 * the service by class id. Show starts a 10 ms timer before the blocking Muestra_Mensaje call. Its
 * ticks run inside the box's modal event loop, record what the box looks like into Seen, and then
 * click, press Escape or close. The tests check icons, captions in both languages, answer codes,
 * line breaks, title width, plain text, and the refusal off the interface thread.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <thread>

#include "com/Runtime.h"
#include "mensajes/ServicioMensajes.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// What the user does with the box once it is on screen.
enum class Action { ClickFirst, ClickSecond, Escape, Close };

// What the box looked like.
struct Seen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The captions sorted left to right by screen position, not in the order the box lists them.
    QStringList buttons;  // in the box's layout order
    Qt::TextFormat format = Qt::AutoText;
    int width = 0;
};

// Buttons of a box from left to right, as the user sees them.
QList<QAbstractButton*> ButtonsInOrder(QMessageBox* box) {
    QList<QAbstractButton*> buttons = box->buttons();
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
        // Compares global x positions, which are meaningful only once the box is laid out on
        // screen.
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    return buttons;
}

// Each test registers the component in a temporary registry of its own and
// creates it by class identity, as the program does.
class ServicioMensajes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Offscreen unless a platform is already set, so the tests run without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "mensajes_tests";
        static char* argv[] = {name, nullptr};
        // Static argc and argv, because QApplication keeps references to them for as long as it
        // lives; one application serves the whole suite.
        if (!qApp) new QApplication(argc, argv);
    }

    void SetUp() override {
        dir_ = tmp_.dir();
        // The registry file is the test's own, so registrations never leak between tests.
        setenv("QZ_COM_REGISTRY", (dir_ / "components.reg").c_str(), 1);
        ASSERT_EQ(com::S_OK, com::RegisterServer(MENSAJES_LIBRARY));
        ASSERT_EQ(com::S_OK, com::CreateInstance(CLSID_ServicioMensajes, service_));
    }

    void TearDown() override {
        // The service is released before the registry variable is cleared.
        service_.reset();
        unsetenv("QZ_COM_REGISTRY");
    }

    // Shows a message and lets the user act on it once it is on screen.
    std::int32_t Show(std::string title, std::string message, std::int32_t kind, std::int32_t buttons,
                      std::string language, Action action, Seen* seen = nullptr) {
        bool acted = false;
        QTimer driver;
        driver.setInterval(10);
        // Runs while Muestra_Mensaje is blocked in the box's exec loop; the acted flag makes sure
        // only one action is taken.
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Waits for a visible modal message box; ticks before it appears do nothing.
            if (!box || !box->isVisible() || acted) return;
            acted = true;
            driver.stop();
            if (seen) {
                seen->title = box->windowTitle();
                seen->text = box->text();
                seen->icon = box->icon();
                seen->format = box->textFormat();
                seen->width = box->width();
                for (auto* b : ButtonsInOrder(box)) seen->buttons << b->text();
            }
            const auto ordered = ButtonsInOrder(box);
            switch (action) {
            case Action::ClickFirst: QTest::mouseClick(ordered.value(0), Qt::LeftButton); break;
            case Action::ClickSecond: QTest::mouseClick(ordered.value(1), Qt::LeftButton); break;
            case Action::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
            case Action::Close: box->close(); break;
            }
        });
        driver.start();
        const std::string languageBefore = language;
        const std::int32_t answer = service_->Muestra_Mensaje(title, message, kind, buttons, language);
        // If acted is still false, the call returned without a box ever being shown.
        EXPECT_TRUE(acted) << "no message box was shown";
        // The language is passed by reference; the service must leave it unchanged.
        EXPECT_EQ(languageBefore, language);
        return answer;
    }

    qztest::TempDir tmp_;
    fs::path dir_;
    com::Ptr<_ServicioMensajes> service_;
};

// The button of a question the user picks, by its caption.
Action ClickOn(const Seen& seen, const QString& caption) {
    // A caption found first maps to the first button; any other index, including -1 when the
    // caption is missing, maps to the second.
    return seen.buttons.indexOf(caption) == 0 ? Action::ClickFirst : Action::ClickSecond;
}

}  // namespace

TEST_F(ServicioMensajes, QuestionAnswersThreeOnlyForYes) {
    // Learn the layout once, then pick the buttons by caption.
    Seen seen;
    // The first showing, closed with Escape, is used only to learn the layout; its answer is not
    // checked.
    Show("Borrar", "\u00bfDesea borrar la persona seleccionada?", 3, 4, "C", Action::Escape, &seen);
    EXPECT_EQ(2, seen.buttons.size());
    ASSERT_TRUE(seen.buttons.contains(QString::fromUtf8("S\u00ed")));
    ASSERT_TRUE(seen.buttons.contains(QStringLiteral("No")));
    EXPECT_EQ(QMessageBox::Question, seen.icon);
    EXPECT_EQ(QStringLiteral("Borrar"), seen.title);
    EXPECT_EQ(QString::fromUtf8("\u00bfDesea borrar la persona seleccionada?"), seen.text);

    struct Case {
        Action action;
        std::int32_t answer;
    };
    const Case cases[] = {
        {ClickOn(seen, QString::fromUtf8("S\u00ed")), mensajes::RespuestaSi},
        {ClickOn(seen, QStringLiteral("No")), mensajes::RespuestaNo},
        {Action::Escape, mensajes::RespuestaNo},
        {Action::Close, mensajes::RespuestaNo},
    };
    // Each case shows a new box; Escape and closing the window must both answer No, like the No
    // button.
    for (const auto& c : cases) EXPECT_EQ(c.answer, Show("Borrar", "x", 3, 4, "C", c.action)) << int(c.action);
}

TEST_F(ServicioMensajes, BasqueQuestionHasBasqueCaptions) {
    Seen seen;
    Show("Ezabatu", "?", 3, 4, "E", Action::Escape, &seen);
    EXPECT_TRUE(seen.buttons.contains(QStringLiteral("Bai")));
    EXPECT_TRUE(seen.buttons.contains(QStringLiteral("Ez")));
    // The Bai button is picked by caption, so the test holds whichever side the layout places it
    // on.
    EXPECT_EQ(mensajes::RespuestaSi, Show("Ezabatu", "?", 3, 4, "E", ClickOn(seen, QStringLiteral("Bai"))));
}

TEST_F(ServicioMensajes, NoticeAndInformationShowOneButton) {
    struct Case {
        std::int32_t kind;
        const char* language;
        QMessageBox::Icon icon;
        const char* caption;
        Action action;
    };
    // Both kinds in both languages, with a click, Escape and close between them; every path must
    // answer Aceptar.
    const Case cases[] = {
        {0, "C", QMessageBox::Warning, "Aceptar", Action::ClickFirst},
        {0, "E", QMessageBox::Warning, "Onartu", Action::Escape},
        {2, "C", QMessageBox::Information, "Aceptar", Action::Close},
        {2, "E", QMessageBox::Information, "Onartu", Action::ClickFirst},
    };
    for (const auto& c : cases) {
        Seen seen;
        EXPECT_EQ(mensajes::RespuestaAceptar,
                  Show("Datos incompletos.", "Debe introducir el dato.", c.kind, 0, c.language, c.action, &seen));
        EXPECT_EQ(c.icon, seen.icon) << c.kind;
        EXPECT_EQ(QStringList{QString::fromLatin1(c.caption)}, seen.buttons) << c.kind << c.language;
    }
}

TEST_F(ServicioMensajes, CarriageReturnStartsANewLine) {
    for (const char* message : {"a\rb", "a\r\nb"}) {
        Seen seen;
        Show("t", message, 0, 0, "C", Action::ClickFirst, &seen);
        EXPECT_EQ(QStringLiteral("a\nb"), seen.text);
    }
    // Two texts of the table joined as the import question joins them.
    Seen seen;
    Show("Importar Entidad",
         "La entidad que est\u00e1 intentando importar ya ha sido importada anteriormente.\r"
         "Si continua se actualizar\u00e1n los datos de la entidad con los nuevos datos del fichero.",
         3, 4, "C", Action::Escape, &seen);
    // Two lines show that the single \r between the sentences became exactly one break.
    EXPECT_EQ(2, seen.text.split(QLatin1Char('\n')).size());
    EXPECT_TRUE(seen.text.startsWith(QString::fromUtf8("La entidad que est\u00e1")));
}

TEST_F(ServicioMensajes, ShortTextUnderALongTitleKeepsTheTitleWhole) {
    const QString title = QString::fromUtf8("Datuak ez daude osorik.");
    Seen seen;
    // Kind 1 matches none of the kinds, so the box shows no icon; buttons 0 gives the single
    // Onartu button.
    Show(title.toStdString(), "Datua sartu behar duzu.", 1, 0, "E", Action::ClickFirst, &seen);
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The margin of 100 is below the 140 the service adds, which leaves room for the box's own
    // margins.
    EXPECT_GT(seen.width, QFontMetrics(bold).horizontalAdvance(title) + 100);
}

TEST_F(ServicioMensajes, TextIsShownAsPlainText) {
    Seen seen;
    // Markup in both title and text; the text must come back as written, with the format set to
    // plain text.
    Show("<b>t</b>", "<< Anterior <b>x</b>", 0, 0, "C", Action::ClickFirst, &seen);
    EXPECT_EQ(QStringLiteral("<< Anterior <b>x</b>"), seen.text);
    EXPECT_EQ(Qt::PlainText, seen.format);
}

TEST_F(ServicioMensajes, OffTheInterfaceThreadShowsNothingAndAnswersNo) {
    std::int32_t answer = -1;
    // Called from a std::thread, off the interface thread, as a question: the service must answer
    // No without showing anything.
    std::thread worker([&] {
        std::string t = "t", m = "m", l = "C";
        std::int32_t kind = 3, buttons = 4;
        answer = service_->Muestra_Mensaje(t, m, kind, buttons, l);
    });
    worker.join();
    EXPECT_EQ(mensajes::RespuestaNo, answer);
    // No modal widget is left open after the refused call.
    EXPECT_EQ(nullptr, QApplication::activeModalWidget());
}
