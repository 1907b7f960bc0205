#include "editors/CajaLineas.h"

#include "editors/Conversiones.h"
#include "editors/ModCampos.h"

namespace {

// The upper-cased character, or a null one for what the stored text cannot hold.
QChar Mayuscula(QChar c, const QString&) {
    const short codigo = Codigo_Tecla(c, true);
    return codigo < 32 ? QChar() : Caracter_Codigo(codigo);
}

}  // namespace

CajaLineas::CajaLineas(QWidget* parent) : ui::MultiLineBox(parent) {
    setFilter(&Mayuscula);
    Pinta_Caja(this, false);
    // connected first: the box is painted before others hear of the move
    connect(this, &ui::MultiLineBox::gotFocus, this, [this] {
        if (isReadOnly()) return;
        Pinta_Caja(this, true);
        selectAll();
    });
    connect(this, &ui::MultiLineBox::lostFocus, this, [this] {
        if (!isReadOnly()) Pinta_Caja(this, false);
    });
}
