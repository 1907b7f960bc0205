/*
 * Shows plain messages through one replaceable function kept in a function-local static. While
 * that function is empty, a modal QMessageBox with a single OK button is shown instead.
 */
#include "shell/MensajeSimple.h"

namespace {

MensajeSimple& actual() {
    static MensajeSimple m;
    return m;
}

}  // namespace

void Muestra_Mensaje_Simple(QWidget* padre, const QString& titulo, const QString& texto, QMessageBox::Icon icono) {
    if (const MensajeSimple& m = actual()) {
        m(padre, titulo, texto, icono);
        return;
    }
    QMessageBox box(icono, titulo, texto, QMessageBox::Ok, padre);
    box.exec();
}

MensajeSimple Cambia_Mensaje_Simple(MensajeSimple nuevo) {
    MensajeSimple anterior = std::move(actual());
    actual() = std::move(nuevo);
    return anterior;
}
