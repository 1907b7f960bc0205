#include "Paginador.h"

namespace report::detail {

Paginador::Paginador(double alto, Hoja hoja) : alto_(alto), hoja_(std::move(hoja)) {}

Paginador::~Paginador() = default;

void Paginador::banda(Banda&& banda) {
    lineas_ += banda.lineas();
    ++bandas_;
    const double alto = banda.alto;
    const bool espera = !marcos_.empty() && marcos_.back().espera;
    anade(std::move(banda), alto);
    if (espera) cierraMarco();  // the band was what the block waited for
}

void Paginador::abre(bool conSiguiente) {
    Marco marco;
    if (!marcos_.empty() && marcos_.back().grupo) {
        auto grupo = std::make_unique<Grupo>();
        grupo->conSiguiente = conSiguiente;
        marco.grupo = grupo.get();
        marcos_.back().grupo->piezas.emplace_back(std::move(grupo));
    } else {
        marco.propio = std::make_unique<Grupo>();
        marco.propio->conSiguiente = conSiguiente;
        marco.grupo = marco.propio.get();
    }
    marcos_.push_back(std::move(marco));
}

void Paginador::cierra() {
    if (marcos_.empty()) return;
    if (marcos_.back().espera) cierraMarco();  // closed before anything followed it
    if (marcos_.empty()) return;
    Marco& marco = marcos_.back();
    if (marco.grupo && marco.grupo->conSiguiente) {
        marco.espera = true;
        return;
    }
    cierraMarco();
}

void Paginador::salto() {
    while (!marcos_.empty()) cierraMarco();
    if (!vacia()) salto_ = true;
}

void Paginador::termina() {
    while (!marcos_.empty()) cierraMarco();
    if (!vacia() || paginas_ == 0) nuevaPagina();
}

// A piece goes into the innermost gathered block, whose height and that of every
// block around it grow; with no block gathered it goes onto the page.
void Paginador::anade(Pieza pieza, double alto) {
    if (marcos_.empty() || !marcos_.back().grupo) {
        coloca(std::move(pieza));
        return;
    }
    marcos_.back().grupo->piezas.push_back(std::move(pieza));
    for (auto it = marcos_.rbegin(); it != marcos_.rend() && it->grupo; ++it) it->grupo->alto += alto;
    suelta();
}

void Paginador::suelta() {
    for (std::size_t k = 0; k < marcos_.size(); ++k) {
        Marco& marco = marcos_[k];
        if (!marco.propio) continue;
        if (marco.propio->alto <= alto_) return;
        Grupo grupo = std::move(*marco.propio);
        marco.propio.reset();
        marco.grupo = nullptr;
        // the block open inside it goes on being gathered, on its own now, after
        // what goes before it at the top of a page
        if (k + 1 < marcos_.size() && !grupo.piezas.empty()) {
            auto* abierto = std::get_if<std::unique_ptr<Grupo>>(&grupo.piezas.back());
            if (abierto && abierto->get() == marcos_[k + 1].grupo) {
                marcos_[k + 1].propio = std::move(*abierto);
                marcos_[k + 1].arriba = true;
                grupo.piezas.pop_back();
            }
        }
        if (!vacia() && !marco.arriba) nuevaPagina();
        for (Pieza& p : grupo.piezas) coloca(std::move(p), true);
    }
}

// Closes the innermost open block; a block that waited for what follows it closes
// with the block that followed.
void Paginador::cierraMarco() {
    Marco marco = std::move(marcos_.back());
    marcos_.pop_back();
    if (marco.propio) colocaGrupo(std::move(*marco.propio), marco.arriba);
    if (!marcos_.empty() && marcos_.back().espera) cierraMarco();
}

void Paginador::coloca(Pieza&& pieza, bool arriba) {
    if (Banda* b = std::get_if<Banda>(&pieza)) colocaBanda(std::move(*b));
    else colocaGrupo(std::move(*std::get<std::unique_ptr<Grupo>>(pieza)), arriba);
}

// A block that does not fit in what is left of the page starts the next one,
// whether it fits there or is taller than a page; but one taller than a page that
// comes inside a block begun at the top of a page (after what is kept with it)
// goes on where it is, since it breaks wherever it starts.
void Paginador::colocaGrupo(Grupo&& grupo, bool arriba) {
    saltaSiToca();
    const bool alto = grupo.alto > alto_;
    if (!vacia() && grupo.alto > alto_ - y_ && !(arriba && alto)) nuevaPagina();
    const bool desdeArriba = vacia() || (arriba && alto);
    for (Pieza& p : grupo.piezas) coloca(std::move(p), desdeArriba);
}

void Paginador::colocaBanda(Banda&& banda) {
    saltaSiToca();
    if (!vacia() && banda.alto > alto_ - y_) nuevaPagina();
    if (vacia()) {
        // the blank above a band is left out at the top of a page
        Desplaza(banda.trazos, 0, -banda.margen);
        banda.alto -= banda.margen;
        banda.margen = 0;
    }
    while (banda.alto > alto_) {
        auto [arriba, abajo] = Corta(std::move(banda), alto_ - y_);
        const double alto = arriba.alto;
        pagina_.push_back({y_, std::move(arriba)});
        y_ += alto;
        nuevaPagina();
        banda = std::move(abajo);
    }
    const double alto = banda.alto;
    pagina_.push_back({y_, std::move(banda)});
    y_ += alto;
}

void Paginador::saltaSiToca() {
    if (!salto_) return;
    salto_ = false;
    nuevaPagina();
}

void Paginador::nuevaPagina() {
    hoja_(pagina_);
    ++paginas_;
    pagina_.clear();
    y_ = 0;
}

}  // namespace report::detail
