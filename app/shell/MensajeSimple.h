#pragma once
#include <QMessageBox>
#include <QString>

#include <functional>

// The plain message box of the screens that run before the message service exists.

using MensajeSimple =
    std::function<void(QWidget* padre, const QString& titulo, const QString& texto, QMessageBox::Icon icono)>;

void Muestra_Mensaje_Simple(QWidget* padre, const QString& titulo, const QString& texto,
                            QMessageBox::Icon icono = QMessageBox::Critical);

// Replaces how the box is shown (tests record it instead); an empty function
// restores the real box. Answers the one it replaces.
MensajeSimple Cambia_Mensaje_Simple(MensajeSimple nuevo);
