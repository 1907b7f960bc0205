/*
 * Checks ui::Navigator, which places ChildScreen widgets in frameless subwindows of a QMdiArea.
 * The tests cover opening at the origin or maximized, hiding and showing, finding screens by type,
 * and closing. Pantalla counts calls to its shown() hook, which lets a test see when the navigator
 * treats a screen as shown again. The fixture builds a main window around the area, creates the
 * navigator on it and waits until the window is on screen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/Navigator.h"

// Waits until the condition holds, at most five seconds, and fails the test
// when it never does.
#define ESPERA(condicion) EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condicion); }, 5000)) << #condicion

namespace {

// veces counts shown() calls, and the button closes the screen through the navigator that opened
// it.
class Pantalla : public ui::ChildScreen {
    Q_OBJECT

public:
    explicit Pantalla(QSize size = QSize(300, 200)) {
        resize(size);
        boton = new QPushButton(QStringLiteral("Salir"), this);
        connect(boton, &QPushButton::clicked, this, [this] { navigator()->close(this); });
    }
    int veces = 0;
    QPushButton* boton;

protected:
    void shown() override { ++veces; }
};

// A second screen type with no behaviour, so find has two types to tell apart.
class Otra : public ui::ChildScreen {
    Q_OBJECT
};

class Navegador : public ::testing::Test {
protected:
    void SetUp() override {
        ventana.resize(700, 500);
        area = new QMdiArea(&ventana);
        ventana.setCentralWidget(area);
        nav = new ui::Navigator(area);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    }

    // Once a screen is opened, its parent widget is the subwindow frame; for any other parent the
    // cast gives null.
    QMdiSubWindow* marco(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }

    QMainWindow ventana;
    QMdiArea* area = nullptr;
    ui::Navigator* nav = nullptr;
};

}  // namespace

// shown() runs once on open and again only when a hidden screen is shown. A modal box closing over
// the screen and show() on a screen already shown both leave the count alone, and screenShown
// follows the same rule.
TEST_F(Navegador, ShownRunsOnOpenAndOnReturnOnly) {
    auto* p = new Pantalla(QSize(320, 210));
    int avisos = 0;
    QObject::connect(nav, &ui::Navigator::screenShown, [&](ui::ChildScreen* s) { avisos += s == p; });
    nav->open(p);
    EXPECT_EQ(p->veces, 1);
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(p->navigator(), nav);
    EXPECT_TRUE(nav->isShown(p));
    ASSERT_TRUE(marco(p));
    EXPECT_EQ(marco(p)->geometry(), QRect(0, 0, 320, 210));
    EXPECT_EQ(p->size(), QSize(320, 210));
    EXPECT_FALSE(marco(p)->windowFlags() & Qt::WindowTitleHint);

    // a modal box over the screen that closes is no return to it
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    QMessageBox box(QMessageBox::Information, "Aviso", "Texto", QMessageBox::Ok, &ventana);
    box.exec();
    QApplication::processEvents();
    EXPECT_EQ(p->veces, 1);

    nav->hide(p);
    EXPECT_FALSE(nav->isShown(p));
    EXPECT_TRUE(nav->isOpen(p));
    EXPECT_FALSE(marco(p)->isVisible());
    nav->show(p);
    EXPECT_TRUE(nav->isShown(p));
    EXPECT_EQ(p->veces, 2);
    nav->show(p);  // already on show
    EXPECT_EQ(p->veces, 2);
    EXPECT_EQ(avisos, 2);
}

// A maximized frame fills the area's viewport and keeps filling it after the window resizes; the
// resize reaches the frame through events, hence the wait.
TEST_F(Navegador, MaximizedFillsTheWorkspace) {
    auto* p = new Pantalla;
    nav->open(p, ui::Navigator::Placement::Maximized);
    EXPECT_EQ(marco(p)->geometry(), area->viewport()->rect());
    ventana.resize(760, 540);
    ESPERA(marco(p)->geometry() == area->viewport()->rect());
    EXPECT_EQ(marco(p)->geometry(), area->viewport()->rect());
    EXPECT_EQ(p->size(), area->viewport()->size());
}

// Closing removes the screen from the navigator's list at once, but the screen and its frame are
// deleted later, so QPointers track them and the test waits for them to clear.
TEST_F(Navegador, CloseUnloadsAtOnceAndDeletesLater) {
    auto* p = new Pantalla;
    auto* o = new Otra;
    nav->open(p);
    nav->open(o);
    EXPECT_EQ(nav->find<Pantalla>(), p);
    EXPECT_EQ(nav->find<Otra>(), o);
    QPointer<Pantalla> vivo(p);
    QPointer<QMdiSubWindow> suyo(marco(p));

    // from its own button
    QTest::mouseClick(p->boton, Qt::LeftButton);
    EXPECT_EQ(nav->find<Pantalla>(), nullptr);
    EXPECT_FALSE(nav->isOpen(p));
    EXPECT_EQ(nav->screens(), QList<ui::ChildScreen*>{o});
    ESPERA(vivo.isNull());
    EXPECT_TRUE(suyo.isNull());
    EXPECT_EQ(area->subWindowList().size(), 1);

    nav->closeAll();
    EXPECT_TRUE(nav->screens().isEmpty());
    ESPERA(area->subWindowList().isEmpty());
}

// Hiding the screen itself also hides its frame, and the navigator's show brings both back and
// counts as a return. Closing a screen that deletes itself on close also removes its frame and its
// entry.
TEST_F(Navegador, AScreenThatClosesItselfLeavesNoEmptyWindow) {
    auto* p = new Pantalla;
    p->setAttribute(Qt::WA_DeleteOnClose);
    nav->open(p);
    QPointer<QMdiSubWindow> suyo(marco(p));
    p->hide();
    EXPECT_FALSE(suyo->isVisible());
    nav->show(p);
    EXPECT_TRUE(suyo->isVisible());
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->veces, 2);
    p->close();
    ESPERA(suyo.isNull());
    EXPECT_TRUE(nav->screens().isEmpty());
}

#include "NavigatorTest.moc"
