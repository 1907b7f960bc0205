/*
 * Page 6 lists the entity's CNAE activities and, below the frame, shows a CNAE-93 line and a
 * description for one of them. On load the principal activity fills both lines; after that, each
 * row change refills them for the row moved to. The CNAE-93 line is read from TBBSCNAE93 in the
 * code file, and a failed read is told to the user only once per page through avisado_.
 */
#include "employer/FrmDat06.h"

#include <QLabel>

#include "ado/Recordset.h"
#include "employer/ModMunicipio.h"
#include "shell/ModConexion.h"
#include "shell/ModFallos.h"
#include "shell/ModIni.h"
#include "shell/ModVar.h"
#include "shell/Textos.h"
#include "ui/Grid.h"

namespace {

using K = ui::ControlKind;

// The frame holds the list with its caption above and the caption of the
// activity below; the activity's two lines, as wide as the frame, lie under it.
constexpr int kAltoMarco = 3870;
// Controles_Pagina makes Marco the parent of these rows, so their positions are relative to the
// frame.
const std::vector<ui::ControlSpec> kEnMarco = {
    {"Etiqueta_0", K::Label, 120, 90, 11340, 285, 135, "GridCNAE"},
    {"GridCNAE", K::Grid, 120, 420, 11340, 3000},
    {"Etiqueta_1", K::Label, 120, 3480, 11340, 285, 136, "Etiqueta_3"},
};
// Page coordinates: the frame ends at 1140 + 3870 = 5010 twips, just above Etiqueta_2 at 5070.
const std::vector<ui::ControlSpec> kFuera = {
    {"Etiqueta_2", K::Label, 120, 5070, 11580, 495},
    {"Etiqueta_3", K::Label, 120, 5625, 11580, 735},
};

// Rows in the order of the import, which decides the last flagged one.
const char* const kSql = "SELECT * FROM TBBSCNAE WHERE CNAENIF = ? AND CNAEDISCRI = ? ORDER BY rowid";
const char* const kSqlCNAE93 = "SELECT ID_CNAE93, CNAE93DG, CNAE93DE FROM TBBSCNAE93 WHERE ID_CNAE93 = ?";

// Grid column numbers in the SELECT * order of TBBSCNAE, counted from 1.
constexpr int kCodigo = 4;
constexpr int kDescripcion = 5;
constexpr int kPrincipal = 6;

}  // namespace

ui::ControlTable FrmDat06::Controles() {
    static const std::vector<ui::ControlSpec> tabla = Controles_Pagina(6, kEnMarco, kFuera, kAltoMarco);
    return tabla;
}

FrmDat06::FrmDat06(QWidget* parent) : FrmDatos(6, Controles(), parent) {
    GridCNAE = controles_.get<ui::Grid>(QStringLiteral("GridCNAE"));
    connect(GridCNAE, &ui::Grid::RowChange, this, [this] { GridCNAE_RowChange(); });
    for (int i = 0; i < 4; ++i) Etiqueta[i] = controles_.get<QLabel>(QStringLiteral("Etiqueta"), i);
    // the activity's lines: dark blue on grey, wrapped
    for (QLabel* linea : {Etiqueta[2], Etiqueta[3]}) {
        linea->setAutoFillBackground(true);
        QPalette colores = linea->palette();
        colores.setColor(QPalette::Window, QColor(192, 192, 192));
        colores.setColor(QPalette::WindowText, QColor(0, 0, 128));
        linea->setPalette(colores);
        linea->setWordWrap(true);
        linea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        linea->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // Load
    Inicializa_Pantalla();
    Carga_Actividades();
    Muestra_Actividad_Principal();
}

void FrmDat06::Carga_Actividades() {
    Carga_Lista(GridCNAE, kSql);
    for (int c : {1, 2, 3, kPrincipal}) GridCNAE->Columns(c).SetVisible(false);
    GridCNAE->Columns(kCodigo).SetCaption(Carga_Texto(132));
    GridCNAE->Columns(kCodigo).SetWidth(800);
    GridCNAE->Columns(kCodigo).WidenToFit();  // the code and its caption whole
    GridCNAE->Columns(kDescripcion).SetCaption(Carga_Texto(133));
    // The description takes the rest of the width: a grid of 11340 twips whose code column keeps
    // 800 gives 11340 − (800 + 700) = 9840.
    GridCNAE->Columns(kDescripcion).SetWidth(GridCNAE->WidthTwips() - (GridCNAE->Columns(kCodigo).Width() + 700));
}

void FrmDat06::Muestra_Actividad_Principal() {
    const int filas = GridCNAE->RowCount();
    // With no rows, the activity lines are left untouched.
    if (filas == 0) return;
    // Every row in turn, so that the last flagged one stays shown; moves made
    // here raise no row change.
    for (int fila = 1; fila <= filas; ++fila) {
        GridCNAE->SetRow(fila);
        const ado::Variant principal = GridCNAE->Value(kPrincipal);
        // If no row is flagged, both lines stay as they were.
        if (principal.IsMissing() || !principal.AsBool()) continue;
        Etiqueta[3]->setText(GridCNAE->Text(kDescripcion));
        const QString codigo = GridCNAE->Text(kCodigo);
        // An empty code clears the CNAE-93 line without opening the code file.
        if (codigo.isEmpty()) Etiqueta[2]->clear();
        else Busca_CNAE93(codigo);
    }
    // Back to the first row; since this move raises no row change, the lines keep the principal
    // activity rather than row 1's.
    GridCNAE->SetRow(1);
}

void FrmDat06::GridCNAE_RowChange() {
    // Guards against an empty grid, where there is no row to read.
    if (GridCNAE->RowCount() == 0) return;
    Busca_CNAE93(GridCNAE->Text(kCodigo));
    Etiqueta[3]->setText(GridCNAE->Text(kDescripcion));
}

void FrmDat06::Busca_CNAE93(const QString& psCodigo) {
    QString linea;
    const bool leida =
        Intenta(QStringLiteral("Looking CNAE-93 activity ") + psCodigo + QStringLiteral(" up in ") + Fichero_Codigos(),
                [&] {
                    Conexion cn(Datos_Conexion(Fichero_Codigos(), gsBaseSys, gsClave));
                    const ado::RecordsetPtr rs = cn.Lee(kSqlCNAE93, {ado::Variant(psCodigo.toStdString())});
                    // A code absent from TBBSCNAE93 leaves linea empty.
                    if (rs->Eof()) return;
                    QStringList partes;
                    for (int i = 0; i < 3; ++i) partes << QString::fromStdString(rs->Fields()[i].Value().AsText());
                    // For example, the fields "A", "B" and "C" give "A - B - C".
                    linea = partes.join(QStringLiteral(" - "));
                });
    // Set even when the read fails, so a line left from an earlier row never stays shown.
    Etiqueta[2]->setText(linea);
    // Limits the warning to the first failed read of this page, however many rows fail.
    if (!leida && !avisado_) {
        avisado_ = true;
        Avisa_Codigos_Ilegibles(kTituloLectura);
    }
}
