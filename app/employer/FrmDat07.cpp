/*
 * Page 7 lists the entity's documents with a delivered flag. Only the description column for the
 * interface language is shown, and it is widened to the rest of the grid.
 */
#include "employer/FrmDat07.h"

#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "ui/Grid.h"

namespace {

// The entity's documents with their descriptions in both languages; the
// delivered flag, a yes/no, shows as a check box.
const char* const kSql = "SELECT * FROM CONENDOC WHERE DOCUNIF = ? AND DOCUDISCRI = ? ORDER BY DOCUCODDOC";

constexpr int kEspanol = 5;
constexpr int kEuskera = 6;
constexpr int kEntregado = 7;

}  // namespace

ui::ControlTable FrmDat07::Controles() {
    static const std::vector<ui::ControlSpec> tabla = Controles_Pagina(7, {Lista("GridDoc")});
    return tabla;
}

FrmDat07::FrmDat07(QWidget* parent) : FrmDatos(7, Controles(), parent) {
    GridDoc = controles_.get<ui::Grid>(QStringLiteral("GridDoc"));
    // Load
    Inicializa_Pantalla();
    Carga_Documentacion();
}

void FrmDat07::Carga_Documentacion() {
    Carga_Lista(GridDoc, kSql);
    // room for long descriptions over several lines
    GridDoc->SetRowHeight(GridDoc->RowHeight() * 3);
    for (int c = 1; c <= 4; ++c) GridDoc->Columns(c).SetVisible(false);
    GridDoc->Columns(kEntregado).SetCaption(Carga_Texto(156));
    GridDoc->Columns(kEntregado).AutoSize();
    // Only "C" counts as Spanish; any other value of gsIdioma shows the Basque column.
    const bool espanol = gsIdioma == QLatin1String("C");
    GridDoc->Columns(espanol ? kEuskera : kEspanol).SetVisible(false);
    ui::GridColumn descripcion = GridDoc->Columns(espanol ? kEspanol : kEuskera);
    descripcion.SetVisible(true);
    descripcion.SetCaption(Carga_Texto(155));
    descripcion.SetWordWrap(true);
    // The width is the grid's width minus the delivered column and 700 twips. It is computed after
    // AutoSize, so it uses that column's final width.
    descripcion.SetWidth(GridDoc->WidthTwips() - GridDoc->Columns(kEntregado).Width() - 700);
}
