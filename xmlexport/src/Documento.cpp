#include "Documento.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>

#include "Errores.h"
#include "Texto.h"
#include "clsMD5.h"
#include "com/Error.h"
#include "system/AtomicFile.h"

namespace Ordoxa3 {

namespace {

// The writer goes to any output with append(string_view); one that has
// FinDeLinea() hears of every line end.
template <class Out>
void FinLinea(Out& out) {
    out.append(std::string_view("\r\n"));
    if constexpr (requires { out.FinDeLinea(); }) out.FinDeLinea();
}

template <class Out>
void Linea(Out& out, std::initializer_list<std::string_view> partes) {
    for (auto p : partes) out.append(p);
    FinLinea(out);
}

// One CMP line.
template <class Out>
void Escribe_Campo(Out& out, std::string_view columna, std::string_view valor) {
    out.append(std::string_view("<CMP ID='"));
    out.append(columna);
    out.append(std::string_view("' IMP='S' PRC='S'>"));
    AnadeCodificado(out, valor);
    out.append(std::string_view("</CMP>"));
    FinLinea(out);
}

// One CAMPOS element.
template <class Out>
void Escribe_Campos(Out& out, const std::vector<std::string>& columnas, const std::vector<std::string>& valores) {
    Linea(out, {"<CAMPOS NUMERO='", std::to_string(valores.size()), "'>"});
    for (std::size_t i = 0; i < valores.size(); ++i) Escribe_Campo(out, columnas[i], valores[i]);
    Linea(out, {"</CAMPOS>"});
}

// The lines of the databases section, written as the content comes.
template <class Out>
class Escritor final : public Receptor {
public:
    explicit Escritor(Out& out) : out_(out) {}

    void Bases(std::size_t numero) override {
        Comprueba_Cuenta(numero, kMaxElementos);
        Linea(out_, {"<BASES NUMERO='", std::to_string(numero), "'>"});
    }
    void Base(const std::string& nombre, std::size_t tablas) override {
        Comprueba_Cuenta(tablas, kMaxElementos);
        Linea(out_, {"<BASE NOMBRE=\"", nombre, "\">"});
        Linea(out_, {"<TABLAS NUMERO='", std::to_string(tablas), "'>"});
    }
    void Tabla(const std::string& nombre, std::size_t filas) override {
        Linea(out_, {"<TABLA NOMBRE=\"", nombre, "\">"});
        filas_ = filas;
        numero_ = 0;
        if (filas_ == 0) return;
        Comprueba_Cuenta(filas_, kMaxRegistros);
        Linea(out_, {"<REGISTROS NUMERO='", std::to_string(filas_), "'>"});
    }
    // One REGISTRO with its one field list.
    void Fila(const std::vector<std::string>& columnas, const std::vector<std::string>& valores) override {
        if (++numero_ > filas_) err::Raise(err::BadRecordNumber);  // more rows than were counted
        if (columnas.size() != valores.size()) err::Raise(err::InvalidCall);
        Comprueba_Cuenta(valores.size(), kMaxElementos);
        Linea(out_, {"<REGISTRO NOMBRE='", std::to_string(numero_), "'>"});
        Escribe_Campos(out_, columnas, valores);
        Linea(out_, {"</REGISTRO>"});
    }
    void FinTabla() override {
        if (numero_ != filas_) err::Raise(err::BadRecordNumber);  // fewer rows than were counted
        if (filas_ > 0) Linea(out_, {"</REGISTROS>"});
        Linea(out_, {"</TABLA>"});
    }
    void FinBase() override {
        Linea(out_, {"</TABLAS>"});
        Linea(out_, {"</BASE>"});
    }
    void FinBases() override { Linea(out_, {"</BASES>"}); }

private:
    Out& out_;
    std::size_t filas_ = 0, numero_ = 0;
};

// The lines before the databases section.
template <class Out>
void EscribeCabecera(Out& out, const T_Identificacion& identifica, const std::string& titulo) {
    Comprueba_Cuenta(identifica.size(), kMaxElementos);
    Linea(out, {"<?xml version='1.0'?>"});
    Linea(out, {"<!-- ", titulo, " -->"});
    Linea(out, {"<ENTIDAD>"});
    Linea(out, {"<IDENTIFICACION>"});
    for (const auto& [nombre, valor] : identifica) Linea(out, {"<", nombre, ">", valor, "</", nombre, ">"});
    Linea(out, {"</IDENTIFICACION>"});
}

template <class Out>
void EscribeDocumento(Out& out, const T_Identificacion& identifica, const std::string& titulo, const Recorrido& bases) {
    EscribeCabecera(out, identifica, titulo);
    Escritor<Out> escritor(out);
    bases(escritor);
    Linea(out, {"</ENTIDAD>"});
}

// The hashed text while it is made: UTF-8 lines in, handed on in blocks to a
// thread of its own, which turns each block in one pass into the section's
// UTF-16 bytes, kept when asked for, and into one Windows-1252 byte per
// UTF-16 unit for the digest, while the next block is made. The blocks are
// digested in the order they were made, so the digest is the one pass's.
class SeccionEnCurso {
public:
    // The appendix is hashed before the section but is not part of it.
    SeccionEnCurso(const std::string& apendice, Seccion* seccion) : seccion_(seccion) {
        md5_.MD5Init();
        const std::vector<std::uint8_t> bytes = Cadena_A_Bytes(apendice);
        if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) err::Raise(err::Overflow);
        md5_.Update(static_cast<std::int32_t>(bytes.size()), bytes.data(), bytes.size(), false);
        for (auto& b : bloques_) b.reserve(kBloque + 4096);
        pendiente_ = &bloques_[0];
        libres_ = {&bloques_[1], &bloques_[2], &bloques_[3]};
        utf16_.reserve(2 * kBloque + 8192);
        bytes_.reserve(kBloque + 4096);
        hilo_ = std::thread([this] { Consume(); });
    }
    ~SeccionEnCurso() { Para(); }
    SeccionEnCurso(const SeccionEnCurso&) = delete;
    SeccionEnCurso& operator=(const SeccionEnCurso&) = delete;

    void append(std::string_view s) { pendiente_->append(s); }
    // At a line end the text holds whole characters and can be converted.
    void FinDeLinea() {
        if (pendiente_->size() >= kBloque) Entrega();
    }
    std::string Termina() {
        Entrega();
        Para();
        if (fallo_) std::rethrow_exception(fallo_);
        md5_.MD5Final();
        return md5_.GetValues();
    }

private:
    static constexpr std::size_t kBloque = 1 << 16;

    // Queues the block made and takes a free one; a failure of the other
    // thread is raised here.
    void Entrega() {
        std::unique_lock<std::mutex> cerrojo(mutex_);
        if (fallo_) std::rethrow_exception(fallo_);
        cola_.push_back(pendiente_);
        hay_.notify_one();
        libre_.wait(cerrojo, [this] { return !libres_.empty() || fallo_; });
        if (fallo_) std::rethrow_exception(fallo_);
        pendiente_ = libres_.back();
        libres_.pop_back();
    }

    // Waits for the queued blocks and ends the other thread.
    void Para() {
        if (!hilo_.joinable()) return;
        {
            std::lock_guard<std::mutex> cerrojo(mutex_);
            fin_ = true;
        }
        hay_.notify_one();
        hilo_.join();
    }

    void Consume() {
        for (;;) {
            std::string* bloque = nullptr;
            {
                std::unique_lock<std::mutex> cerrojo(mutex_);
                hay_.wait(cerrojo, [this] { return !cola_.empty() || fin_; });
                if (cola_.empty()) return;
                bloque = cola_.front();
                cola_.pop_front();
            }
            try {
                Vuelca(*bloque);
            } catch (...) {
                // Kept to be raised in the thread that makes the text.
                std::lock_guard<std::mutex> cerrojo(mutex_);
                fallo_ = std::current_exception();
                libre_.notify_one();
                return;
            }
            bloque->clear();
            std::lock_guard<std::mutex> cerrojo(mutex_);
            libres_.push_back(bloque);
            libre_.notify_one();
        }
    }

    void Vuelca(std::string_view texto) {
        // The buffers only grow, so that nothing is cleared or moved again.
        if (utf16_.size() < 2 * texto.size()) utf16_.resize(2 * texto.size());
        if (bytes_.size() < texto.size()) bytes_.resize(texto.size());
        // A byte that is not UTF-8 counts as U+FFFD, as the document writes it.
        const auto [n16, nCp] = texto::Utf16LEYCp1252(texto, utf16_.data(), bytes_.data());
        if (nCp > static_cast<std::size_t>(INT32_MAX)) err::Raise(err::Overflow);
        md5_.Update(static_cast<std::int32_t>(nCp), bytes_.data(), nCp, false);
        if (seccion_) seccion_->Anade(std::string_view(utf16_.data(), n16));
    }

    Seccion* seccion_;
    clsMD5 md5_;
    // The block being made, and the others free or queued.
    std::array<std::string, 4> bloques_;
    std::string* pendiente_;
    std::vector<std::string*> libres_;
    std::deque<std::string*> cola_;
    // Used by the other thread alone while it runs.
    std::string utf16_;
    std::vector<std::uint8_t> bytes_;

    std::mutex mutex_;
    std::condition_variable hay_, libre_;
    std::exception_ptr fallo_;
    bool fin_ = false;
    std::thread hilo_;
};

// The document file while it is written: UTF-8 lines in, UTF-16LE bytes out
// to a new file beside the target, which takes the target's name at Termina.
// Until then the target is untouched; a file never finished is removed.
class FicheroDocumento {
public:
    explicit FicheroDocumento(const std::string& ruta) {
        const std::string::size_type barra = ruta.find_last_of('/');
        if (ruta.empty() || barra + 1 == ruta.size()) err::Raise(err::PathFileAccess);
        if (!fichero_.Open(ruta)) Falla();
        // made again by the next export; the archive packed from it is what is kept
        fichero_.Intermediate();
        pendiente_.reserve(kBloque + 4096);
        bytes_.reserve(2 * kBloque + 8192);
        bytes_.append("\xFF\xFE");
    }

    void append(std::string_view s) { pendiente_.append(s); }
    // At a line end the text holds whole characters and can be encoded.
    void FinDeLinea() {
        if (pendiente_.size() >= kBloque) Vuelca();
    }

    // The bytes of a section, already in UTF-16, after the text before them.
    void EscribeSeccion(const Seccion& seccion) {
        Vuelca();
        for (std::uint64_t hecho = 0; hecho < seccion.Bytes();) {
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(2 * kBloque, seccion.Bytes() - hecho));
            bytes_.resize(n);
            if (!seccion.Lee(bytes_.data(), n, hecho)) err::Raise(err::DeviceIO);
            if (!fichero_.Write(bytes_)) Falla();
            hecho += n;
        }
        bytes_.clear();
    }

    // Renamed once whole.
    void Termina() {
        Vuelca();
        if (!fichero_.Commit()) Falla();
    }

private:
    static constexpr std::size_t kBloque = 1 << 16;

    [[noreturn]] void Falla() {
        const int fallo = fichero_.Error();
        err::Raise(fallo == ENOENT ? err::PathNotFound : err::DeErrno(fallo));
    }

    void Vuelca() {
        texto::AnadeUtf16LE(bytes_, pendiente_);
        pendiente_.clear();
        if (!fichero_.Write(bytes_)) Falla();
        bytes_.clear();
    }

    sys::AtomicFile fichero_;
    std::string pendiente_, bytes_;
};

}  // namespace

void Comprueba_Cuenta(std::size_t n, std::size_t limite) {
    if (n > limite) err::Raise(err::Overflow);
}

void Recorre(const Base& base, Receptor& receptor) {
    receptor.Base(base.Nombre, base.Tablas.size());
    std::vector<std::string> columnas, valores;
    for (const auto& tabla : base.Tablas) {
        receptor.Tabla(tabla.Nombre, tabla.Registros.size());
        for (const auto& registro : tabla.Registros) {
            columnas.clear();
            valores.clear();
            for (const auto& campo : registro) {
                columnas.push_back(campo.Nombre);
                valores.push_back(campo.Valor);
            }
            receptor.Fila(columnas, valores);
        }
        receptor.FinTabla();
    }
    receptor.FinBase();
}

void Recorre(const ListaBases& bases, Receptor& receptor) {
    receptor.Bases(bases.size());
    for (const auto& base : bases) Recorre(base, receptor);
    receptor.FinBases();
}

void Escribe_Bases(std::string& out, const ListaBases& bases) {
    Escritor<std::string> escritor(out);
    Recorre(bases, escritor);
}

std::string Texto_Documento(const T_Identificacion& identifica, const std::string& titulo, const ListaBases& bases) {
    std::string out;
    EscribeDocumento(out, identifica, titulo, [&](Receptor& r) { Recorre(bases, r); });
    return out;
}

std::string Bytes_Documento(const std::string& textoUtf8) {
    std::string out("\xFF\xFE");
    texto::AnadeUtf16LE(out, textoUtf8);
    return out;
}

void Escribe_XML(const T_Identificacion& identifica, const std::string& titulo, const Recorrido& bases,
                 const std::string& ruta) {
    Comprueba_Cuenta(identifica.size(), kMaxElementos);
    FicheroDocumento fichero(ruta);
    EscribeDocumento(fichero, identifica, titulo, bases);
    fichero.Termina();
}

void Escribe_XML(const T_Identificacion& identifica, const std::string& titulo, const Seccion& seccion,
                 const std::string& ruta) {
    Comprueba_Cuenta(identifica.size(), kMaxElementos);
    FicheroDocumento fichero(ruta);
    EscribeCabecera(fichero, identifica, titulo);
    fichero.EscribeSeccion(seccion);
    Linea(fichero, {"</ENTIDAD>"});
    fichero.Termina();
}

Seccion::Seccion() : fd_(::memfd_create("Ordoxa3-seccion", MFD_CLOEXEC)) {}

Seccion::~Seccion() {
    Suelta();
}

Seccion::Seccion(Seccion&& otra) noexcept : fd_(otra.fd_), bytes_(otra.bytes_) {
    otra.fd_ = -1;
    otra.bytes_ = 0;
}

Seccion& Seccion::operator=(Seccion&& otra) noexcept {
    if (this != &otra) {
        Suelta();
        std::swap(fd_, otra.fd_);
        std::swap(bytes_, otra.bytes_);
    }
    return *this;
}

void Seccion::Suelta() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    bytes_ = 0;
}

void Seccion::Anade(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        const ssize_t w = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(bytes_));
        if (w < 0 && errno == EINTR) continue;
        // Out of memory for it: the section is not kept, the document will
        // be made from the databases.
        if (w <= 0) return Suelta();
        bytes.remove_prefix(static_cast<std::size_t>(w));
        bytes_ += static_cast<std::uint64_t>(w);
    }
}

bool Seccion::Lee(char* destino, std::size_t n, std::uint64_t desde) const {
    while (n > 0) {
        const ssize_t r = ::pread(fd_, destino, n, static_cast<off_t>(desde));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        destino += r;
        n -= static_cast<std::size_t>(r);
        desde += static_cast<std::uint64_t>(r);
    }
    return true;
}

std::string Hash_Bases(const std::string& apendice, const Recorrido& bases, Seccion* seccion) {
    SeccionEnCurso enCurso(apendice, seccion);
    Escritor<SeccionEnCurso> escritor(enCurso);
    bases(escritor);
    return enCurso.Termina();
}

}  // namespace Ordoxa3
