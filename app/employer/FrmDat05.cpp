/*
 * Page 5 lists the entity's bank accounts in a grid. The grid is bound through Carga_Lista to the
 * current NIF and discriminator, and shows only the four parts of each account.
 */
#include "employer/FrmDat05.h"

#include "shell/Textos.h"
#include "ui/Grid.h"

namespace {

// CUBAACT <> 0 keeps only active accounts. Carga_Lista binds the two placeholders to gsNIF and
// gsDiscri, in that order.
const char* const kSql =
    "SELECT * FROM TBBSCUBA WHERE CUBANIF = ? AND CUBADISCRI = ? AND CUBAACT <> 0 ORDER BY CUBANCU";

}  // namespace

ui::ControlTable FrmDat05::Controles() {
    static const std::vector<ui::ControlSpec> tabla = Controles_Pagina(5, {Lista("GridCuba")});
    return tabla;
}

FrmDat05::FrmDat05(QWidget* parent) : FrmDatos(5, Controles(), parent) {
    GridCuba = controles_.get<ui::Grid>(QStringLiteral("GridCuba"));
    // Load
    Inicializa_Pantalla();
    Carga_Cuentas();
}

void FrmDat05::Carga_Cuentas() {
    Carga_Lista(GridCuba, kSql);
    // Only columns 5 to 8 stay visible; they get the captions and widths below.
    for (int c : {1, 2, 3, 4, 9, 10}) GridCuba->Columns(c).SetVisible(false);
    // the four parts of the account: bank, branch, check digits, number
    constexpr int kTextos[4] = {127, 128, 129, 130};
    constexpr int kAnchos[4] = {1500, 1500, 1500, 3500};
    for (int i = 0; i < 4; ++i) {
        GridCuba->Columns(5 + i).SetCaption(Carga_Texto(kTextos[i]));
        GridCuba->Columns(5 + i).SetWidth(kAnchos[i]);
    }
    GridCuba->SetBold(true);
}
