#include "employer/FrmDat01.h"

#include "shell/Textos.h"
#include "ui/Grid.h"

namespace {

// Rows in the order of the import.
const char* const kSql = "SELECT * FROM TBBSREPR WHERE REPRNIF = ? AND REPRDISCRI = ? ORDER BY rowid";

}  // namespace

ui::ControlTable FrmDat01::Controles() {
    static const std::vector<ui::ControlSpec> tabla = Controles_Pagina(1, {Lista("GridRepr")});
    return tabla;
}

FrmDat01::FrmDat01(QWidget* parent) : FrmDatos(1, Controles(), parent) {
    GridRepr = controles_.get<ui::Grid>(QStringLiteral("GridRepr"));
    // Load
    Inicializa_Pantalla();
    Carga_Representantes();
}

void FrmDat01::Carga_Representantes() {
    Carga_Lista(GridRepr, kSql);
    for (int c : {1, 2, 3, 7}) GridRepr->Columns(c).SetVisible(false);
    // the captions without their closing colon; the number and the letter
    // whole, wider than given when the font needs it
    GridRepr->Columns(4).SetCaption(Carga_Texto(110).chopped(1));
    GridRepr->Columns(4).SetWidth(1000);
    GridRepr->Columns(4).WidenToFit();
    GridRepr->Columns(5).SetCaption(Carga_Texto(112));
    GridRepr->Columns(5).SetWidth(700);
    GridRepr->Columns(5).WidenToFit();
    GridRepr->Columns(6).SetCaption(Carga_Texto(111).chopped(1));
    GridRepr->Columns(6).SetWidth(GridRepr->WidthTwips() -
                                  (GridRepr->Columns(4).Width() + GridRepr->Columns(5).Width() + 500));
}
