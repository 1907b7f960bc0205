#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "Maqueta.h"

namespace report::detail {

// A band placed on a page: where its top goes.
struct Colocada {
    double y = 0;
    Banda banda;
};

// Breaks the flow into pages as it comes and hands each page over as soon as it
// is full, so that no more than a page and the block being gathered are held.
// A block goes whole onto the page when it fits there, else onto the next page;
// a block taller than a page starts a page and breaks where it must. A block kept
// with what follows holds the next band or block with it.
class Paginador : public Destino {
public:
    using Hoja = std::function<void(std::vector<Colocada>& pagina)>;
    Paginador(double alto, Hoja hoja);
    ~Paginador() override;

    void banda(Banda&& banda) override;
    void abre(bool conSiguiente) override;
    void cierra() override;
    // The next band starts a page, unless the current one is still empty.
    void salto();
    // Places what is still held and hands over the last page (one empty page when
    // nothing was laid out at all).
    void termina();

    int paginas() const { return paginas_; }
    long lineas() const { return lineas_; }  // lines of text laid out
    long bandas() const { return bandas_; }  // bands laid out

private:
    struct Grupo;
    using Pieza = std::variant<Banda, std::unique_ptr<Grupo>>;
    struct Grupo {
        std::vector<Pieza> piezas;
        double alto = 0;
        bool conSiguiente = false;
    };
    // An open block: gathered in its group, or let through once it proved taller
    // than a page.
    struct Marco {
        std::unique_ptr<Grupo> propio;  // the outermost gathered block owns its group
        Grupo* grupo = nullptr;         // null: let through
        bool espera = false;            // closed, waiting for what follows it
        bool arriba = false;            // inside a block let through at the top of a page
    };

    void anade(Pieza pieza, double alto);
    void suelta();  // lets the outermost gathered block through while it is taller than a page
    void cierraMarco();
    // arriba: what holds the piece began at the top of a page
    void coloca(Pieza&& pieza, bool arriba = false);
    void colocaGrupo(Grupo&& grupo, bool arriba = false);
    void colocaBanda(Banda&& banda);
    void saltaSiToca();
    void nuevaPagina();
    bool vacia() const { return pagina_.empty(); }

    double alto_;
    Hoja hoja_;
    std::vector<Marco> marcos_;
    std::vector<Colocada> pagina_;
    double y_ = 0;
    bool salto_ = false;
    int paginas_ = 0;
    long lineas_ = 0;
    long bandas_ = 0;
};

}  // namespace report::detail
