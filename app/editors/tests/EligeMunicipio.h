#pragma once
// Chooses a municipality in the open municipality picker.
#include <QPushButton>
#include <QTest>

#include "ui/Grid.h"

namespace qztest {

// Selects the row of the code in the picker's list and presses its choose button.
inline void Elige_En_Buscador(QWidget* buscador, const QString& codigo) {
    auto* grid = buscador->findChild<ui::Grid*>("GridMun");
    for (int r = 1; r <= grid->RowCount(); ++r) {
        grid->SetRow(r);
        if (grid->Text(3) == codigo) break;
    }
    QTest::mouseClick(buscador->findChild<QPushButton*>("Boton_0"), Qt::LeftButton);
}

}  // namespace qztest
