#pragma once
#include <QString>

#include <vector>

#include "ui/Controls.h"
#include "ui/Navigator.h"

class QFrame;

namespace ui {
class Grid;
class PictureButton;
class TitleBar;
}  // namespace ui

// One of the seven read-only pages of the selected entity's general data,
// which the user leafs through in a fixed order. The frame that every page
// shares: the entity's title bar, the page line, the page's frame and the
// buttons to the previous page, the next one and the main screen. A page opens
// its neighbour through the main window, by the neighbour's name.
class FrmDatos : public ui::ChildScreen {
    Q_OBJECT

public:
    static constexpr int kPaginas = 7;

    ~FrmDatos() override;

    // The page's number, 1 to 7.
    int Pagina() const { return pagina_; }

    // The name of page piPagina, "FrmDat01" to "FrmDat07": its class's, and the
    // one the main window shows it by (Conecta_Datos_Generales); the first is
    // pantalla::kDatosGenerales.
    static QString Pantalla(int piPagina);

    // The controls of a page: the frame's, then the page's own: those that lie
    // in the frame "Marco" (unless they name another parent of theirs) and those
    // that lie on the page beside it. The frame is piAltoMarco twips high.
    static std::vector<ui::ControlSpec> Controles_Pagina(int piPagina, std::vector<ui::ControlSpec> enMarco,
                                                         const std::vector<ui::ControlSpec>& fuera = {},
                                                         int piAltoMarco = kAltoMarco);

protected:
    FrmDatos(int piPagina, ui::ControlTable controles, QWidget* parent);

    // The window, the title bars, the captions of the page's controls and the
    // buttons with their texts and icons. The first step of every page's Load.
    void Inicializa_Pantalla();

    // Binds a list of the page to its statement on the selected entity's rows,
    // whose two markers take gsNIF and gsDiscri: the rows are read afresh and
    // the columns laid out anew, for the page to hide, caption and size. A
    // list that cannot be read is told (Lee_Rejilla).
    static void Carga_Lista(ui::Grid* rejilla, const char* psSql);

    // The title of the pages' messages.
    static constexpr int kTituloLectura = 9005;
    static constexpr int kAltoMarco = 5160;
    // A list that fills the page's frame.
    static constexpr ui::ControlSpec Lista(const char* psNombre) {
        return {psNombre, ui::ControlKind::Grid, 120, 120, 11340, kAltoMarco - 240};
    }

    ui::Controls controles_;
    ui::TitleBar* BarraKW21;
    ui::TitleBar* BarraKW22;
    QFrame* Marco;
    std::vector<ui::PictureButton*> Boton;

private:
    enum class Accion { Anterior, Siguiente, Principal };
    static std::vector<Accion> Botones(int piPagina);
    void Boton_Click(int index);
    void Pantalla_Principal();

    int pagina_;
};
