/*
 * Helpers that work on whole screens. Bloquea_Controles walks every descendant widget of a screen
 * and locks or disables it according to its kind. Quita_Cerrar hands a window to
 * ui::removeCloseButton. Lee_Rejilla rebinds a grid and, when that fails, logs the grid's error
 * and warns the user.
 */
#include "shell/ModUtilGui.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

#include "shell/ModFallos.h"
#include "ui/ConsultLock.h"
#include "ui/Grid.h"
#include "ui/NoClose.h"

void Bloquea_Controles(QWidget* pfPantalla) {
    if (!pfPantalla) return;
    for (QWidget* w : pfPantalla->findChildren<QWidget*>()) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            ui::lockComboBox(combo);
        } else if (qobject_cast<QRadioButton*>(w)) {
            w->setEnabled(false);
        } else if (qobject_cast<QLineEdit*>(w)) {
            // the edit field inside a combo or spin box goes with its owner
            QWidget* owner = w->parentWidget();
            // An edit field inside a combo box or spin box is skipped here, because its owner is
            // handled by its own branch.
            if (!qobject_cast<QComboBox*>(owner) && !qobject_cast<QAbstractSpinBox*>(owner)) ui::lockTextBox(w);
        } else if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                   qobject_cast<QAbstractSpinBox*>(w)) {
            ui::lockTextBox(w);
        }
    }
}

void Quita_Cerrar(QWidget* pwVentana) {
    ui::removeCloseButton(pwVentana);
}

bool Lee_Rejilla(ui::Grid* pgRejilla, int piTitulo) {
    if (pgRejilla->Rebind()) return true;
    const QString fichero = QString::fromStdString(pgRejilla->Connection().dataSource);
    // The log names the grid by its objectName and the file by the connection's dataSource, the
    // same path the warning then shows.
    Registra_Fallo(QStringLiteral("Reading the list ") + pgRejilla->objectName() + QStringLiteral(" from ") + fichero,
                   pgRejilla->LastErrorNumber(), pgRejilla->LastError());
    Avisa_Lectura(piTitulo, 5043, fichero);
    return false;
}
