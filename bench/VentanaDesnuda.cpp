// The anchor of the start-up benchmark: a bare Qt window of 800 x 600 in a
// program that links Qt Widgets alone. Writes one byte to the descriptor given
// once the window has been painted, then ends.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <cstdlib>
#include <utility>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int fd = std::atoi(argv[1]);
    QApplication app(argc, argv);
    struct Ventana : QWidget {
        int fd = -1;
        bool event(QEvent* e) override {
            const bool hecho = QWidget::event(e);
            if (e->type() == QEvent::Paint && fd >= 0)
                QTimer::singleShot(0, this, [f = std::exchange(fd, -1)] {
                    const char c = '1';
                    _exit(::write(f, &c, 1) == 1 ? 0 : 1);
                });
            return hecho;
        }
    } ventana;
    ventana.fd = fd;
    ventana.resize(800, 600);
    ventana.show();
    return app.exec();
}
