#include "Documento.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string_view>

#include "Errores.h"
#include "Texto.h"
#include "com/Error.h"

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

template <class Out>
void AnadeCodificado(Out& out, std::string_view texto) {
    // One pass that gives what the four replacements in turn give: the "&" of
    // "&lt;" and "&gt;" is escaped again by the third.
    std::size_t desde = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        std::string_view sustituto;
        switch (texto[i]) {
        case '<': sustituto = "&amp;lt;"; break;
        case '>': sustituto = "&amp;gt;"; break;
        case '&': sustituto = "&amp;"; break;
        case '"': sustituto = "&quot;"; break;
        default: continue;
        }
        out.append(texto.substr(desde, i - desde));
        out.append(sustituto);
        desde = i + 1;
    }
    out.append(texto.substr(desde));
}

// One CMP line.
template <class Out>
void Escribe_Campo(Out& out, const Campo& campo) {
    out.append(std::string_view("<CMP ID='"));
    out.append(std::string_view(campo.Nombre));
    out.append(std::string_view("' IMP='S' PRC='S'>"));
    AnadeCodificado(out, campo.Valor);
    out.append(std::string_view("</CMP>"));
    FinLinea(out);
}

// One CAMPOS element.
template <class Out>
void Escribe_Campos(Out& out, const ListaCampos& campos) {
    Comprueba_Cuenta(campos.size(), kMaxElementos);
    Linea(out, {"<CAMPOS NUMERO='", std::to_string(campos.size()), "'>"});
    for (const auto& c : campos) Escribe_Campo(out, c);
    Linea(out, {"</CAMPOS>"});
}

// The field lists of one row (a row holds exactly one).
template <class Out>
void Escribe_Registro(Out& out, const ListaCampos& campos) {
    Escribe_Campos(out, campos);
}

template <class Out>
void EscribeBases(Out& out, const ListaBases& bases) {
    Comprueba_Cuenta(bases.size(), kMaxElementos);
    Linea(out, {"<BASES NUMERO='", std::to_string(bases.size()), "'>"});
    for (const auto& base : bases) {
        Comprueba_Cuenta(base.Tablas.size(), kMaxElementos);
        Linea(out, {"<BASE NOMBRE=\"", base.Nombre, "\">"});
        Linea(out, {"<TABLAS NUMERO='", std::to_string(base.Tablas.size()), "'>"});
        for (const auto& tabla : base.Tablas) {
            Linea(out, {"<TABLA NOMBRE=\"", tabla.Nombre, "\">"});
            if (!tabla.Registros.empty()) {
                Comprueba_Cuenta(tabla.Registros.size(), kMaxRegistros);
                Linea(out, {"<REGISTROS NUMERO='", std::to_string(tabla.Registros.size()), "'>"});
                std::size_t numero = 0;
                for (const auto& registro : tabla.Registros) {
                    Linea(out, {"<REGISTRO NOMBRE='", std::to_string(++numero), "'>"});
                    Escribe_Registro(out, registro);
                    Linea(out, {"</REGISTRO>"});
                }
                Linea(out, {"</REGISTROS>"});
            }
            Linea(out, {"</TABLA>"});
        }
        Linea(out, {"</TABLAS>"});
        Linea(out, {"</BASE>"});
    }
    Linea(out, {"</BASES>"});
}

template <class Out>
void EscribeDocumento(Out& out, const T_Identificacion& identifica, const std::string& titulo,
                      const ListaBases& bases) {
    Comprueba_Cuenta(identifica.size(), kMaxElementos);
    Linea(out, {"<?xml version='1.0'?>"});
    Linea(out, {"<!-- ", titulo, " -->"});
    Linea(out, {"<ENTIDAD>"});
    Linea(out, {"<IDENTIFICACION>"});
    for (const auto& [nombre, valor] : identifica) Linea(out, {"<", nombre, ">", valor, "</", nombre, ">"});
    Linea(out, {"</IDENTIFICACION>"});
    EscribeBases(out, bases);
    Linea(out, {"</ENTIDAD>"});
}

// The document file while it is written: UTF-8 lines in, UTF-16LE bytes out
// to a new file beside the target, which takes the target's name at Termina.
// Until then the target is untouched; a file never finished is removed.
class FicheroDocumento {
public:
    explicit FicheroDocumento(const std::string& ruta) : ruta_(ruta) {
        const std::string::size_type barra = ruta.find_last_of('/');
        const std::string carpeta = barra == std::string::npos ? std::string() : ruta.substr(0, barra + 1);
        const std::string nombre = barra == std::string::npos ? ruta : ruta.substr(barra + 1);
        if (nombre.empty()) err::Raise(err::PathFileAccess);
        struct stat st {};
        if (::stat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) err::Raise(err::PathFileAccess);

        static std::atomic<unsigned> serie{0};
        for (int intento = 0; intento < 100 && fd_ < 0; ++intento) {
            temporal_ = carpeta + "." + nombre + "." + std::to_string(::getpid()) + "-" +
                        std::to_string(serie++) + ".tmp";
            fd_ = ::open(temporal_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST) break;
        }
        if (fd_ < 0) err::Raise(errno == ENOENT ? err::PathNotFound : err::DeErrno(errno));
        pendiente_.reserve(kBloque + 4096);
        bytes_.reserve(2 * kBloque + 8192);
        bytes_.append("\xFF\xFE");
    }
    ~FicheroDocumento() {
        if (fd_ >= 0) ::close(fd_);
        if (!terminado_) ::unlink(temporal_.c_str());
    }
    FicheroDocumento(const FicheroDocumento&) = delete;
    FicheroDocumento& operator=(const FicheroDocumento&) = delete;

    void append(std::string_view s) { pendiente_.append(s); }
    // At a line end the text holds whole characters and can be encoded.
    void FinDeLinea() {
        if (pendiente_.size() >= kBloque) Vuelca();
    }

    void Termina() {
        Vuelca();
        int fd = fd_;
        fd_ = -1;
        int fallo = ::fsync(fd) != 0 ? errno : 0;
        if (::close(fd) != 0 && !fallo) fallo = errno;
        if (!fallo && ::rename(temporal_.c_str(), ruta_.c_str()) != 0) fallo = errno;
        if (fallo) err::Raise(err::DeErrno(fallo));
        terminado_ = true;
    }

private:
    static constexpr std::size_t kBloque = 1 << 16;

    void Vuelca() {
        texto::AnadeUtf16LE(bytes_, pendiente_);
        pendiente_.clear();
        std::size_t hecho = 0;
        while (hecho < bytes_.size()) {
            ssize_t w = ::write(fd_, bytes_.data() + hecho, bytes_.size() - hecho);
            if (w < 0) {
                if (errno == EINTR) continue;
                err::Raise(err::DeErrno(errno));
            }
            hecho += static_cast<std::size_t>(w);
        }
        bytes_.clear();
    }

    std::string ruta_, temporal_;
    int fd_ = -1;
    bool terminado_ = false;
    std::string pendiente_, bytes_;
};

}  // namespace

void Comprueba_Cuenta(std::size_t n, std::size_t limite) {
    if (n > limite) err::Raise(err::Overflow);
}

void Comprueba_Contenido(const T_Identificacion& identifica, const ListaBases& bases) {
    Comprueba_Cuenta(identifica.size(), kMaxElementos);
    Comprueba_Cuenta(bases.size(), kMaxElementos);
    for (const auto& base : bases) {
        Comprueba_Cuenta(base.Tablas.size(), kMaxElementos);
        for (const auto& tabla : base.Tablas) {
            Comprueba_Cuenta(tabla.Registros.size(), kMaxRegistros);
            for (const auto& registro : tabla.Registros) Comprueba_Cuenta(registro.size(), kMaxElementos);
        }
    }
}

std::string Codifica_XML(const std::string& texto) {
    std::string out;
    out.reserve(texto.size());
    AnadeCodificado(out, texto);
    return out;
}

void Escribe_Bases(std::string& out, const ListaBases& bases) { EscribeBases(out, bases); }

std::string Texto_Documento(const T_Identificacion& identifica, const std::string& titulo,
                            const ListaBases& bases) {
    std::string out;
    EscribeDocumento(out, identifica, titulo, bases);
    return out;
}

std::string Bytes_Documento(const std::string& textoUtf8) {
    std::string out("\xFF\xFE");
    texto::AnadeUtf16LE(out, textoUtf8);
    return out;
}

void Escribe_XML(const T_Identificacion& identifica, const std::string& titulo, const ListaBases& bases,
                 const std::string& ruta) {
    // Every counter is checked before the file is begun, so what can still
    // fail is the file itself.
    Comprueba_Contenido(identifica, bases);
    FicheroDocumento fichero(ruta);
    EscribeDocumento(fichero, identifica, titulo, bases);
    fichero.Termina();
}

}  // namespace Ordoxa3
