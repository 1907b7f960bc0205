#pragma once
#include <QIcon>
#include <QMainWindow>
#include <QMap>
#include <QMargins>
#include <QPointer>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "shell/Programa.h"
#include "ui/Navigator.h"

struct Lectura_Clave;

class QMdiArea;
class QTimer;
class QToolBar;
class QWindow;

namespace ado {
class ShareHold;
}

namespace report {
class Informe;
}

namespace ui {
class ElidedLabel;
class Navigator;
}  // namespace ui

// The entity list as the main window sees it: the screen the user always
// returns to, which tells whether it holds any entity.
class ListaEntidades : public ui::ChildScreen {
    Q_OBJECT

public:
    using ui::ChildScreen::ChildScreen;

    virtual bool Hay_Entidades() const = 0;
};

// The main window: runs the start-up, holds the toolbar through which the user
// leaves, imports, exports, picks the payment account and changes the language,
// the status bar and the workspace of the screens. Held at 800 x 600 pixels
// (frame included), centred, without a working close button.
class MDIQZ05 : public QMainWindow {
    Q_OBJECT

public:
    explicit MDIQZ05(const Instalacion& instalacion = Instalacion::DelPrograma());
    ~MDIQZ05() override;  // releases the four shared objects, and nothing else

    // The start-up. False when the program has ended during it: the first-run
    // dialog was cancelled (status 0), or a step failed, which a plain message
    // tells with the error's number and description (status 1).
    bool Carga();

    // Switches every button of the toolbar, separators included, off or on.
    void Estado_Barra(bool pbEstado);
    // One toolbar button, by its key, on or off.
    void Estado_Boton(const QString& psClave, bool pbEstado);

    // Text of panel 1 or 2 of the status bar; panel 2 shows the selected entity.
    void Texto_Panel(int piPanel, const QString& psTexto);
    QString Texto_Panel(int piPanel) const;

    // The screens of the workspace.
    ui::Navigator* Navegador() const { return Navegador_; }

    // The entity list, the screen the user always returns to: made anew by
    // this function each time it is shown (at start-up, after a language change).
    using FabricaPantalla = std::function<ListaEntidades*()>;
    void Cambia_Lista_Entidades(FabricaPantalla fabrica);
    void Muestra_Entidades();   // opens a fresh list
    void Descarga_Entidades();  // unloads the list

    // What the toolbar's "IMPORTA", "EXPORTA" and "CUENTA" do, given by the screens
    // that carry them out; a command without one does nothing.
    using Orden = std::function<void()>;
    void Cambia_Orden(const QString& psClave, Orden orden);

    // The screen registry: how a screen is shown, by its class name ("FrmDat01",
    // "FrmRel80", ...), given by the folder that holds it, so that one screen opens
    // another without knowing its folder. An empty function takes the screen away
    // again. A screen that answers (a modal picker) is given with Cambia_Selector:
    // its function shows it and returns its result as a std::any holding the
    // type that pantalla:: names for it, or an empty one when there is none
    // (cancelled). Cambia_Pantalla gives a screen that answers nothing.
    using Selector = std::function<std::any()>;
    void Cambia_Pantalla(const QString& psPantalla, Orden muestra);
    void Cambia_Selector(const QString& psPantalla, Selector elige);
    bool Hay_Pantalla(const QString& psPantalla) const;

    // What Muestra_Pantalla answers: true when the screen was given, and the
    // result that it returned.
    class Respuesta {
    public:
        Respuesta() = default;  // no screen given
        explicit Respuesta(std::any resultado) : mostrada_(true), resultado_(std::move(resultado)) {}

        explicit operator bool() const { return mostrada_; }
        // The result as a T; none when no screen was given, it answers nothing,
        // answered none or answered another type.
        template <class T>
        std::optional<T> Resultado() const {
            if (const T* r = std::any_cast<T>(&resultado_)) return *r;
            return std::nullopt;
        }

    private:
        bool mostrada_ = false;
        std::any resultado_;
    };
    // Shows the screen: false when none was given, else its result, e.g.
    // Muestra_Pantalla(pantalla::kMunicipios).Resultado<Municipio>().
    Respuesta Muestra_Pantalla(const QString& psPantalla);

    // The report control, printing to the printer of the settings (key
    // IMPRESORA of section Plataforma), made when first used.
    report::Informe& Informe();

    // The main window of the running program; nullptr when there is none.
    static MDIQZ05* actual();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Prepara_Ventana();
    void Carga_Idioma();
    static std::int32_t Desbloquea_Proyectos(const QString& psBase, const QString& psBaseSys, const QString& psClave);
    void Retiene_Base();
    void Barra_ButtonClick(const QString& psClave);
    bool Hay_Entidades() const;
    QSize Marco() const;
    void Ajusta_Tamano();
    void Centra();
    void Sigue_Marco();
    void Foco_Cambiado(QWindow* ventana);
    // Shows the failure that ends the start-up and writes it to the system log.
    void Error_Fatal(long plNumero, const QString& psDescripcion);
    // The key file that could not be read ends the start-up.
    void Fallo_Clave(const Lectura_Clave& plLectura);

    Instalacion instalacion_;
    bool mbSalir = false;

    QToolBar* Barra;
    QMap<QString, QIcon> Iconos;  // the toolbar's pictures by command
    ui::ElidedLabel* Panel_[2];
    QMdiArea* Area;
    ui::Navigator* Navegador_;

    FabricaPantalla fabricaEntidades_;
    QMap<QString, Orden> ordenes_;
    QMap<QString, Selector> pantallas_;
    QPointer<ListaEntidades> entidades_;
    QPointer<QWindow> ventanaAnterior_;
    QMargins marcoCentrado_;  // the frame as it was at the last centring
    // The window manager's frame can change after the move or resize that goes
    // with a change of state, with no event of its own: it is looked at again
    // for a while after each change of state.
    QTimer* vigiaMarco_;
    int vecesVigia_ = 0;
    // The application database counts as open in this program for its whole life,
    // so that another copy's exclusive open at its start-up fails.
    std::unique_ptr<ado::ShareHold> baseRetenida_;
    std::unique_ptr<report::Informe> Informe_;
};
