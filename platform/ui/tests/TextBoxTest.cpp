/*
 * Checks ui::TextBox and ui::MultiLineBox. A typing limit and a character filter apply to
 * everything the user enters, by keys, paste, input method or drop, but not to text the program
 * sets. Focus signals report moves inside a window, not a window losing and regaining activation.
 * enter() puts text through the same path as user input and reports whether anything was taken.
 * Window builds an active window with two boxes and a button and gives the first box the focus.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "ui/MultiLineBox.h"
#include "ui/TextBox.h"

namespace {

// Digits pass; Enter is refused.
QChar digits(QChar c, const QString&) {
    // A null QChar is the filter's refusal; the second argument, the text taken so far, goes
    // unused here.
    return c.isDigit() ? c : QChar();
}

// A window with two boxes and a button, shown and active.
struct Window {
    QWidget window;
    ui::TextBox* first = new ui::TextBox(&window);
    ui::TextBox* second = new ui::TextBox(&window);
    QPushButton* button = new QPushButton(QStringLiteral("OK"), &window);

    // The waits run in the constructor, so each test starts with the window active and the first
    // box focused; a failed wait is recorded without stopping the test.
    Window() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(button);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }));
    }
};

// Lets a test drop text as a drag would.
struct DropBox : ui::TextBox {
    using ui::TextBox::TextBox;
    // dropEvent is protected, hence the subclass; the event points at mime data that lives only
    // for this call.
    void drop(const QString& text) {
        QMimeData data;
        data.setText(text);
        QDropEvent event(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        dropEvent(&event);
    }
};

}  // namespace

// setText ignores the limit of 5. A key typed at the end of five characters is not taken. With
// everything selected the selection counts as removed first, so 7 fits. enter of seven characters
// over a one-character selection takes the first five and returns true, since some were taken.
TEST(TextBox, LimitsTheUsersInputOnly) {
    Window w;
    ui::TextBox& box = *w.first;
    box.setTypingLimit(5);
    box.setText(QStringLiteral("1.234.567,89"));
    EXPECT_EQ(box.text(), QStringLiteral("1.234.567,89"));

    box.setText(QStringLiteral("12345"));
    box.end(false);
    QTest::keyClick(&box, Qt::Key_6);
    EXPECT_EQ(box.text(), QStringLiteral("12345"));
    // what the input replaces counts as gone
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_7);
    EXPECT_EQ(box.text(), QStringLiteral("7"));
    box.setSelection(0, 1);
    EXPECT_TRUE(box.enter(QStringLiteral("abcdefg")));
    EXPECT_EQ(box.text(), QStringLiteral("abcde"));
}

TEST(TextBox, FiltersEveryWayInOneCharacterAtATime) {
    Window w;
    ui::TextBox& box = *w.first;
    box.setFilter(digits);

    QTest::keyClicks(&box, "4a8");
    EXPECT_EQ(box.text(), QStringLiteral("48"));

    box.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("4a8"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("48"));

    box.clear();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("1x2"));
    QApplication::sendEvent(&box, &commit);
    EXPECT_EQ(box.text(), QStringLiteral("12"));

    DropBox dropped;
    dropped.setFilter(digits);
    dropped.drop(QStringLiteral("9z9"));
    EXPECT_EQ(dropped.text(), QStringLiteral("99"));

    // the filter sees the characters of the same entry taken so far
    ui::TextBox comma;
    comma.setFilter([](QChar c, const QString& text) {
        // The second comma is refused because the text taken so far in the same entry already
        // holds the first one.
        return c == QLatin1Char(',') && text.contains(QLatin1Char(',')) ? QChar() : c;
    });
    comma.enter(QStringLiteral("12,5,"));
    EXPECT_EQ(comma.text(), QStringLiteral("12,5"));
}

// The Return key goes through the filter as well: when the filter refuses it, returnPressed is not
// emitted, while an identity filter lets it through.
TEST(TextBox, EnterRefusedByTheFilterDoesNothing) {
    Window w;
    w.first->setFilter(digits);
    QSignalSpy returns(w.first, &QLineEdit::returnPressed);
    QTest::keyClick(w.first, Qt::Key_Return);
    EXPECT_EQ(returns.count(), 0);
    w.second->setFilter([](QChar c, const QString&) { return c; });
    QSignalSpy passed(w.second, &QLineEdit::returnPressed);
    QTest::keyClick(w.second, Qt::Key_Return);
    EXPECT_EQ(passed.count(), 1);
}

// When read only, every way in takes nothing and enter reports false; the dropped box starts empty
// and stays empty.
TEST(TextBox, ReadOnlyTakesNothing) {
    Window w;
    ui::TextBox& box = *w.first;
    box.setText(QStringLiteral("ABC"));
    box.setReadOnly(true);
    EXPECT_FALSE(box.enter(QStringLiteral("X")));
    QTest::keyClicks(&box, "XY");
    QGuiApplication::clipboard()->setText(QStringLiteral("Z"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("ABC"));
    DropBox dropped;
    dropped.setReadOnly(true);
    dropped.drop(QStringLiteral("D"));
    EXPECT_EQ(dropped.text(), QString());
}

// gotFocus and lostFocus fire for a move from one box to the other, but not when another window
// takes the activation and gives it back, nor when the window is hidden.
TEST(TextBox, TellsOnlyFocusMovesInsideTheWindow) {
    Window w;
    QSignalSpy got(w.second, &ui::TextBox::gotFocus);
    QSignalSpy lost(w.first, &ui::TextBox::lostFocus);
    QTest::keyClick(w.first, Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.second->hasFocus(); }));
    EXPECT_EQ(got.count(), 1);
    EXPECT_EQ(lost.count(), 1);

    // another window over it, and back
    QSignalSpy lostSecond(w.second, &ui::TextBox::lostFocus);
    QSignalSpy gotSecond(w.second, &ui::TextBox::gotFocus);
    {
        QWidget other;
        QPushButton inOther(&other);
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
        inOther.setFocus();
    }
    w.window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w.window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.second->hasFocus(); }));
    EXPECT_EQ(lostSecond.count(), 0);
    EXPECT_EQ(gotSecond.count(), 0);

    // hiding the window moves no step
    w.window.hide();
    EXPECT_EQ(lostSecond.count(), 0);
}

// A message box over the page, and the focus put on another box meanwhile:
// when the page is active again, the box that had it is left, the other entered.
TEST(TextBox, FocusGivenWhileTheWindowWasInactiveIsAMove) {
    Window w;
    QSignalSpy lostFirst(w.first, &ui::TextBox::lostFocus);
    QSignalSpy gotSecond(w.second, &ui::TextBox::gotFocus);
    QSignalSpy gotFirst(w.first, &ui::TextBox::gotFocus);
    QStringList order;
    QObject::connect(w.first, &ui::TextBox::lostFocus, [&] { order << QStringLiteral("left"); });
    QObject::connect(w.second, &ui::TextBox::gotFocus, [&] { order << QStringLiteral("entered"); });
    {
        QWidget other;
        QPushButton inOther(&other);
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
        inOther.setFocus();
        // Focus set while the window is inactive takes effect only on reactivation, and both
        // signals then fire, leaving before entering.
        w.second->setFocus(Qt::OtherFocusReason);
    }
    w.window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w.window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.second->hasFocus(); }));
    EXPECT_EQ(order, (QStringList{QStringLiteral("left"), QStringLiteral("entered")}));
    EXPECT_EQ(gotFirst.count(), 0);

    // and the box is now the one the window gives back
    {
        QWidget other;
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    w.window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w.window));
    // The second box is the one reactivation restores, and that restore emits nothing new, so each
    // count stays at one.
    EXPECT_EQ(gotSecond.count(), 1);
    EXPECT_EQ(lostFirst.count(), 1);
}

// A page of a tab control turned away from the box that has the focus: the
// user has moved on, and the box is left; the window hidden moves no step.
TEST(TextBox, ATurnedPageLeavesItsBox) {
    QWidget window;
    auto* tabs = new QTabWidget(&window);
    auto* first = new QWidget;
    auto* second = new QWidget;
    tabs->addTab(first, QStringLiteral("1"));
    tabs->addTab(second, QStringLiteral("2"));
    auto* box = new ui::TextBox(first);
    new ui::TextBox(second);
    tabs->resize(300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy lost(box, &ui::TextBox::lostFocus);
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box->hasFocus());
    // Turning away the page that holds the focused box counts as leaving that box.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(lost.count(), 1);
    tabs->setCurrentIndex(0);
    box->setFocus(Qt::TabFocusReason);
    window.hide();
    EXPECT_EQ(lost.count(), 1);
}

// focusLater, called inside lostFocus, returns the focus only after the move to the second box has
// finished, so the second box holds it first.
TEST(TextBox, FocusLaterComesBackAfterTheChange) {
    Window w;
    QObject::connect(w.first, &ui::TextBox::lostFocus, w.first, [&] { w.first->focusLater(); });
    w.second->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(w.second->hasFocus());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.first->hasFocus(); }));
}

TEST(TextBox, DroppedFocusClickDoesNotReachTheButton) {
    Window w;
    QSignalSpy clicks(w.button, &QPushButton::clicked);
    // dropFocusClick discards the click that took the focus away, so the button never registers
    // it; once first's connections are removed, the next click reaches the button.
    QObject::connect(w.first, &ui::TextBox::lostFocus, w.first, [&] {
        ui::dropFocusClick();
        w.first->focusLater();
    });
    QTest::mouseClick(w.button, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.first->hasFocus(); }));
    EXPECT_EQ(clicks.count(), 0);
    // the next click goes through
    w.first->disconnect();
    QTest::mouseClick(w.button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

// A line break counts as two toward the limit of six. The filter leaves 1 and 2, Return adds a
// break to make four, and the paste adds 3 and 4 to make six. With the box full, enter returns
// false.
TEST(MultiLineBox, FiltersAllButLineBreaksAndCountsABreakAsTwo) {
    QWidget window;
    auto* box = new ui::MultiLineBox(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
    box->setFilter(digits);
    box->setTypingLimit(6);

    QTest::keyClicks(box, "1a2");
    QTest::keyClick(box, Qt::Key_Return);
    QGuiApplication::clipboard()->setText(QStringLiteral("3x4\r\n5"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // 1 2 CR LF 3 4: the break of the paste would pass the limit
    EXPECT_EQ(box->text(), QStringLiteral("12\r\n34"));
    EXPECT_FALSE(box->enter(QStringLiteral("6")));

    // the program's own text is taken whole, its breaks kept as CR LF
    box->setText(QStringLiteral("AB\rC\r\nD"));
    EXPECT_EQ(box->text(), QStringLiteral("AB\r\nC\r\nD"));
    box->setReadOnly(true);
    EXPECT_FALSE(box->enter(QStringLiteral("1")));
}
