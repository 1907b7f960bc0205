/*
 * Tests the ui helpers by building real widgets and driving them with QTest or with mouse events
 * sent as the window system would send them. The areas covered are twips conversion, the title
 * bar, the elided label, the double-click guard, modal dialogs, consult locks, close-button
 * removal, option buttons and picture buttons. Each test checks what a user or a screen reader
 * would meet: geometry, texts, window flags, signal counts or grabbed pixels. The LockedCombo
 * fixture gives each of its tests a combo that is shown, locked, and has a signal spy attached
 * only after the lock.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "ui/ConsultLock.h"
#include "ui/DoubleClick.h"
#include "ui/ElidedLabel.h"
#include "ui/Modal.h"
#include "ui/NoClose.h"
#include "ui/OptionButton.h"
#include "ui/PictureButton.h"
#include "ui/TitleBar.h"
#include "ui/Twips.h"

// Fifteen twips make a pixel, rounded to the nearest pixel.
TEST(Twips, ConvertsAtFifteenPerPixel) {
    struct Case {
        int twips, pixels;
    };
    // 7 and 8 twips straddle half a pixel (7/15 ≈ 0.47, 8/15 ≈ 0.53), so they land on 0 and 1 and
    // show rounding rather than truncation; 6615/15 = 441 exactly.
    for (const Case c : {Case{0, 0}, {15, 1}, {120, 8}, {6615, 441}, {855, 57}, {7, 0}, {8, 1}, {10785, 719}}) {
        EXPECT_EQ(ui::twipsToPixels(c.twips), c.pixels) << c.twips;
    }
    EXPECT_EQ(ui::pixelsToTwips(800), 12000);
    // Width and height convert like position: 3495/15 = 233 and 315/15 = 21.
    EXPECT_EQ(ui::twipsRect(120, 480, 3495, 315), QRect(8, 32, 233, 21));
    QWidget parent;
    QWidget child(&parent);
    ui::setTwipsGeometry(&child, 3720, 480, 3015, 2235);
    // 3720/15 = 248, 480/15 = 32, 3015/15 = 201, 2235/15 = 149, in the parent's coordinates.
    EXPECT_EQ(child.geometry(), QRect(248, 32, 201, 149));
}

TEST(TitleBar, KeepsItsPropertiesAndPaints) {
    ui::TitleBar bar;
    // The texts are set as dynamic properties and then read back through the accessor, so both
    // paths must reach the same value.
    bar.setProperty("titulo", QStringLiteral("Contrato:"));
    bar.setProperty("subtitulo", QStringLiteral("Tipo de contrato"));
    bar.setTitleSize(12);
    bar.setColorScheme(2);
    EXPECT_EQ(bar.titulo(), QStringLiteral("Contrato:"));
    EXPECT_EQ(bar.property("subtitulo").toString(), QStringLiteral("Tipo de contrato"));
    // The accessible name is the title and the subtitle joined by one space.
    EXPECT_EQ(bar.accessibleName(), QStringLiteral("Contrato: Tipo de contrato"));
    bar.resize(400, 24);
    const QImage image = bar.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // the dark scheme paints a dark band with light text somewhere on it
    EXPECT_LT(qGray(image.pixel(390, 5)), 120);
    // A title that fits carries no tip.
    EXPECT_EQ(bar.toolTip(), QString());
    // a text cut to the band is whole in its tip
    bar.setSubtitulo(QString(255, QLatin1Char('X')));
    // The tip is the title, a space, then the whole subtitle.
    EXPECT_EQ(bar.toolTip(), QStringLiteral("Contrato: ") + QString(255, QLatin1Char('X')));
    bar.setSubtitulo(QStringLiteral("Tipo"));
    // Shortening the subtitle clears the tip again.
    EXPECT_EQ(bar.toolTip(), QString());
}

TEST(ElidedLabel, ShowsWhatFitsAndKeepsTheSizeOfItsWindow) {
    QWidget ventana;
    auto* capa = new QHBoxLayout(&ventana);
    auto* etiqueta = new ui::ElidedLabel;
    etiqueta->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    capa->addWidget(etiqueta);
    ventana.resize(300, 40);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

    QString largo;
    while (largo.size() < 255) largo += QStringLiteral("CONSTRUCCIONES IBÁÑEZ & HIJOS ");
    largo.truncate(255);
    etiqueta->setFullText(largo);
    QApplication::processEvents();
    // Setting a long text must neither grow the window nor raise its minimum width.
    EXPECT_EQ(ventana.size(), QSize(300, 40));
    EXPECT_LE(ventana.minimumSizeHint().width(), 300);
    // The shown text ends in an ellipsis (U+2026) and fits the room inside the frame.
    EXPECT_TRUE(etiqueta->text().endsWith(QChar(0x2026))) << etiqueta->text().toStdString();
    EXPECT_LE(etiqueta->fontMetrics().horizontalAdvance(etiqueta->text()), etiqueta->contentsRect().width());
    EXPECT_EQ(etiqueta->fullText(), largo);
    EXPECT_EQ(etiqueta->toolTip(), largo);
    EXPECT_EQ(etiqueta->accessibleName(), largo);
    // more room shows more of it; a text that fits shows whole
    const QString antes = etiqueta->text();
    ventana.resize(600, 40);
    QApplication::processEvents();
    // Widening the window to 600 shows more characters of the same text.
    EXPECT_GT(etiqueta->text().size(), antes.size());
    etiqueta->setFullText(QStringLiteral("ARGIA"));
    EXPECT_EQ(etiqueta->text(), QStringLiteral("ARGIA"));
}

namespace {

// A press and a release of the left button as the window system sends them.
void Pulsa(QWindow* ventana, QPoint donde, int cuando) {
    // The press and the release share one position and one timestamp, so two calls whose times are
    // close read as a double-click.
    const QPointF global = ventana->mapToGlobal(QPointF(donde));
    qt_handleMouseEvent(ventana, donde, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, cuando);
    qt_handleMouseEvent(ventana, donde, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, cuando);
    // Delivers the queued window-system events before the caller checks anything.
    QApplication::processEvents();
}

// Counts the double-click events that reach it.
struct Dobles : QWidget {
    int veces = 0;
    void mouseDoubleClickEvent(QMouseEvent*) override { ++veces; }
};

}  // namespace

// ui::guardDoubleClicks is called before any widget is built.
TEST(DoubleClick, TheSecondPressStaysWithTheControlOfTheFirst) {
    ui::guardDoubleClicks();
    QWidget ventana;
    ventana.setGeometry(100, 100, 300, 200);
    // two screens in one place: the first one's button puts the second on show
    auto* primera = new QWidget(&ventana);
    auto* segunda = new QWidget(&ventana);
    for (QWidget* p : {primera, segunda}) p->setGeometry(0, 0, 300, 200);
    segunda->hide();
    auto* siguiente = new QPushButton(QStringLiteral("Siguiente"), primera);
    auto* grabar = new QPushButton(QStringLiteral("Grabar"), segunda);
    auto* pregunta = new QPushButton(QStringLiteral("Pregunta"), segunda);
    // Siguiente and Grabar occupy the same rectangle, 200..290 x 150..190, on the two screens.
    for (QPushButton* b : {siguiente, grabar}) b->setGeometry(200, 150, 90, 40);
    pregunta->setGeometry(10, 150, 90, 40);
    auto* lista = new Dobles;
    lista->setParent(segunda);
    lista->setGeometry(10, 10, 100, 100);
    int pulsados[3] = {};
    QObject::connect(siguiente, &QPushButton::clicked, [&] {
        ++pulsados[0];
        primera->hide();
        segunda->show();
    });
    QObject::connect(grabar, &QPushButton::clicked, [&] { ++pulsados[1]; });
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

    // (245,170) lies inside both buttons. The first press clicks Siguiente, which swaps the
    // screens, and the second press must not click Grabar or leave it held down.
    QTest::mouseDClick(ventana.windowHandle(), Qt::LeftButton, {}, QPoint(245, 170));
    EXPECT_EQ(pulsados[0], 1);
    EXPECT_EQ(pulsados[1], 0);
    EXPECT_FALSE(grabar->isDown());
    // the next click is a click
    QTest::mouseClick(ventana.windowHandle(), Qt::LeftButton, {}, QPoint(245, 170));
    EXPECT_EQ(pulsados[1], 1);

    // a double-click on one control reaches it whole
    QTest::mouseDClick(ventana.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
    // (50,50) lies inside the list's 10..110 square, so both presses go to the same control and it
    // sees exactly one double-click.
    EXPECT_EQ(lista->veces, 1);

    // nor does it answer a question that its first click asked
    QDialog dialogo(&ventana);
    auto* si = new QPushButton(QStringLiteral("Sí"), &dialogo);
    si->setGeometry(0, 0, 90, 40);
    QObject::connect(si, &QPushButton::clicked, [&] { ++pulsados[2]; });
    // The centre of Pregunta (half of 90x40) in global coordinates. The dialog is centred on that
    // point, so its Sí button, which fills the dialog, lies under the cursor.
    const QPoint punto = pregunta->mapToGlobal(QPoint(45, 20));
    dialogo.setGeometry(punto.x() - 45, punto.y() - 20, 90, 40);
    QObject::connect(pregunta, &QPushButton::clicked, [&] {
        // The zero-delay timer runs once exec() has started its loop. It presses at the same point
        // 1 ms after the first press (1000001 against 1000000), as the second half of a
        // double-click would, then closes the dialog.
        QTimer::singleShot(0, &dialogo, [&] {
            Pulsa(dialogo.windowHandle(), dialogo.mapFromGlobal(punto), 1000001);
            dialogo.reject();
        });
        dialogo.exec();
    });
    Pulsa(ventana.windowHandle(), ventana.mapFromGlobal(punto), 1000000);
    // The press that reached the new dialog must not click Sí.
    EXPECT_EQ(pulsados[2], 0);
}

TEST(Modal, AsksForACaptionAloneOrForNoTitleBar) {
    QWidget dueno;
    QDialog titulo(&dueno), nada(&dueno);
    ui::setModalFrame(&titulo, ui::ModalFrame::Caption);
    ui::setModalFrame(&nada, ui::ModalFrame::None);
    const Qt::WindowFlags botones = Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                    Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    for (QDialog* d : {&titulo, &nada}) {
        EXPECT_EQ(d->windowType(), Qt::Dialog);
        EXPECT_TRUE(d->isModal());
        EXPECT_EQ(d->parentWidget(), &dueno);  // transient for its owner
        // None of the system menu, minimise, maximise or close hints is left.
        EXPECT_FALSE(d->windowFlags() & botones);
        EXPECT_TRUE(ui::hasCloseButtonRemoved(d));
    }
    EXPECT_TRUE(titulo.windowFlags() & Qt::WindowTitleHint);
    EXPECT_FALSE(titulo.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(nada.windowFlags() & Qt::FramelessWindowHint);
    // the border it draws itself
    nada.resize(200, 100);
    const QImage imagen = nada.grab().toImage();
    // The frameless dialog draws its own border, so an edge pixel differs from a middle one.
    EXPECT_NE(imagen.pixelColor(0, 50), imagen.pixelColor(100, 50));
}

TEST(Modal, TakesItsFixedSizeAndIsCentredTheWayItAsks) {
    QWidget dueno;
    dueno.setGeometry(40, 30, 600, 400);
    const QPoint pantalla = dueno.screen()->availableGeometry().center();
    const QPoint sitio(7, 9);  // where a dialog is before it is centred
    // A null centre marks the case where the dialog must stay where it was put.
    struct Caso {
        ui::CenterOn como;
        bool conDueno;
        QPoint centro;
    } casos[] = {
        {ui::CenterOn::OwnerFrame, true, dueno.frameGeometry().center()},
        {ui::CenterOn::OwnerFrame, false, QPoint()},  // stays where it is
        {ui::CenterOn::OwnerElseScreen, true, dueno.geometry().center()},
        {ui::CenterOn::OwnerElseScreen, false, pantalla},
        {ui::CenterOn::Screen, true, pantalla},
    };
    for (const Caso& c : casos) {
        QDialog d(c.conDueno ? &dueno : nullptr);
        ui::makeModal(&d, ui::ModalFrame::Caption, QSize(200, 100));
        EXPECT_TRUE(d.isModal());
        EXPECT_EQ(d.minimumSize(), QSize(200, 100));
        EXPECT_EQ(d.maximumSize(), QSize(200, 100));
        d.move(sitio);
        // OwnerFrame centres on the owner's frame, while OwnerElseScreen centres on its client
        // geometry. Without an owner, OwnerFrame leaves the dialog at (7,9).
        ui::centerModal(&d, c.como);
        // Otherwise the dialog's centre meets the expected point; for 200x100, rect().center() is
        // (99,49), so pos = centre - (99,49).
        if (c.centro.isNull()) EXPECT_EQ(d.pos(), sitio);
        else EXPECT_EQ(d.pos(), c.centro - d.rect().center());
    }
}

TEST(Modal, AMinimisedModalWindowTakesTheMainWindowAndComesBackWithIt) {
    // the user brings back the main window, or the dialog alone, as from a task
    // list or after a window manager's late report that it was minimised
    for (const bool porElDialogo : {false, true}) {
        QWidget principal;
        principal.resize(400, 300);
        // The main window is set up to keep its modals in front before it is first shown.
        ui::keepModalsInFront(&principal);
        principal.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
        QDialog dialogo(&principal);
        ui::setModalFrame(&dialogo, ui::ModalFrame::Caption);
        dialogo.resize(200, 100);
        bool minimizada = false, vuelta = false;
        // The timer body runs inside the dialog's modal loop; reject() at its end lets exec()
        // return.
        QTimer::singleShot(0, &dialogo, [&] {
            // as a window manager that minimises the dialog alone would
            dialogo.showMinimized();
            // Minimising the dialog alone must take the main window with it. qWaitFor returns
            // false if that never happens before it times out.
            minimizada = QTest::qWaitFor([&] { return principal.isMinimized(); });
            if (porElDialogo) dialogo.showNormal();
            else principal.showNormal();
            vuelta = QTest::qWaitFor([&] {
                // When the main window is restored, the dialog must come back active as well; when
                // the dialog itself is restored, it is enough that neither stays minimised.
                return !principal.isMinimized() && !dialogo.isMinimized() && (porElDialogo || dialogo.isActiveWindow());
            });
            dialogo.reject();
        });
        dialogo.exec();
        EXPECT_TRUE(minimizada) << porElDialogo;
        EXPECT_TRUE(vuelta) << porElDialogo;
        EXPECT_FALSE(principal.isMinimized()) << porElDialogo;
    }
}

TEST(ConsultLock, TextBoxKeepsValueAndRefusesTyping) {
    QLineEdit box(QStringLiteral("VALOR"));
    // Locking leaves the box enabled, so focus and the value remain while typing and Backspace
    // change nothing.
    ui::lockTextBox(&box);
    EXPECT_TRUE(ui::isLocked(&box));
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, "XYZ");
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("VALOR"));
    EXPECT_TRUE(box.isEnabled());
    // Passing false unlocks the box.
    ui::lockTextBox(&box, false);
    EXPECT_FALSE(ui::isLocked(&box));
}

class LockedCombo : public ::testing::Test {
protected:
    void SetUp() override {
        combo.addItems(
            {QStringLiteral(""), QStringLiteral("01 UNO"), QStringLiteral("02 DOS"), QStringLiteral("03 TRES")});
        combo.setCurrentIndex(1);
        combo.resize(200, 24);
        combo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
        ui::lockComboBox(&combo);
        // The spy is attached after locking, so it counts only changes made during the test.
        spy = std::make_unique<QSignalSpy>(&combo, &QComboBox::currentIndexChanged);
    }
    QComboBox combo;
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(LockedCombo, RefusesMouseWheelAndKeys) {
    EXPECT_TRUE(ui::isLocked(&combo));
    EXPECT_TRUE(combo.isEnabled());

    // A click gives focus but opens no popup.
    QTest::mouseClick(&combo, Qt::LeftButton);
    EXPECT_FALSE(combo.view()->isVisible());
    EXPECT_TRUE(combo.hasFocus());

    // An angle delta of (0,-120) is one wheel notch downwards.
    QWheelEvent wheel(QPointF(10, 10), combo.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&combo, &wheel);

    // These keys move the selection or open the popup on an unlocked combo; Alt+Down and typing a
    // leading character are tried as well.
    for (Qt::Key key :
         {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_F4, Qt::Key_Space})
        QTest::keyClick(&combo, key);
    QTest::keyClick(&combo, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClicks(&combo, "0");

    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_FALSE(combo.view()->isVisible());
    // No index change was signalled, which covers changes that were made and then undone as well.
    EXPECT_EQ(spy->count(), 0);
}

TEST_F(LockedCombo, ProgramStillSetsItAndUnlockRestoresInput) {
    // The program can still change the selection of a locked combo.
    combo.setCurrentIndex(2);
    EXPECT_EQ(combo.currentText(), QStringLiteral("02 DOS"));
    ui::lockComboBox(&combo, false);
    EXPECT_FALSE(ui::isLocked(&combo));
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Down);
    // Once unlocked, Down moves from index 2 to index 3.
    EXPECT_EQ(combo.currentIndex(), 3);
}

TEST(ConsultLock, EditableComboRefusesTyping) {
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({QStringLiteral("UNO"), QStringLiteral("DOS")});
    combo.show();
    ui::lockComboBox(&combo);
    combo.setFocus();
    // In an editable combo, keys go to the line edit, and neither typing nor Down changes the
    // text.
    QTest::keyClicks(combo.lineEdit(), "X");
    QTest::keyClick(combo.lineEdit(), Qt::Key_Down);
    EXPECT_EQ(combo.currentText(), QStringLiteral("UNO"));
}

TEST(NoClose, RefusesTheWindowManagerButNotTheProgram) {
    QMainWindow window;
    ui::removeCloseButton(&window);
    EXPECT_TRUE(ui::hasCloseButtonRemoved(&window));
    // Only the close hint goes; the minimise button stays.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QCloseEvent request;
    // Marks the close request as coming from the window manager rather than from the program.
    QSpontaneKeyEvent::setSpontaneous(&request);
    qApp->notify(&window, &request);  // sendEvent() would clear the spontaneous flag
    // The window manager's request is refused and the window stays up.
    EXPECT_FALSE(request.isAccepted());
    EXPECT_TRUE(window.isVisible());

    // A close() made by the program still succeeds.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST(OptionButton, WrapsItsCaptionAndSelects) {
    QWidget frame;
    ui::OptionButton first(QStringLiteral("LOCAL: Seleccione esta opción cuando los datos de la solicitud "
                                          "estén ubicados en su equipo."),
                           &frame);
    QRadioButton second(QStringLiteral("RED"), &frame);
    // The caption wraps, so a narrow button needs more height than a wide one.
    EXPECT_GT(first.heightForWidth(150), first.heightForWidth(2000));
    first.setGeometry(0, 0, 200, first.heightForWidth(200));
    second.setGeometry(0, 80, 200, 20);
    second.setChecked(true);
    frame.show();
    // a click on the second line of the caption selects it
    QTest::mouseClick(&first, Qt::LeftButton, {}, QPoint(150, first.height() - 4));
    EXPECT_TRUE(first.isChecked());
    EXPECT_FALSE(second.isChecked());
    // The caption text itself is kept whole; only its layout wraps.
    EXPECT_EQ(first.text().left(6), QStringLiteral("LOCAL:"));
}

TEST(PictureButton, ClicksWithPictureAndCaption) {
    QPixmap pm(24, 24);
    pm.fill(Qt::green);
    ui::PictureButton button(QIcon(pm), QStringLiteral("Aceptar"));
    button.resize(121, 57);
    button.show();
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(button.text(), QStringLiteral("Aceptar"));
    EXPECT_FALSE(button.grab().isNull());
    // The size hint leaves room for the 24-pixel picture together with a line of caption.
    EXPECT_GE(button.sizeHint().height(), 24 + button.fontMetrics().height());
}
