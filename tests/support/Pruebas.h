#pragma once
// Helpers of the screen tests.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `paso` on the modal window once it is on screen (inside its own loop),
// looking for it every 10 ms, at most five seconds.
inline void cuandoModal(std::function<void(QWidget*)> paso, int intentos = 500) {
    QTimer::singleShot(10, [paso = std::move(paso), intentos]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) paso(modal);
        else if (intentos > 0) cuandoModal(std::move(paso), intentos - 1);
    });
}

// Waits until the condition holds, at most five seconds, and fails the test
// when it never does. (QTRY_* report to Qt Test, not to GoogleTest.)
#define ESPERA(condicion) EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condicion); }, 5000)) << #condicion
