#include "Documento.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "Errores.h"
#include "Texto.h"
#include "com/Error.h"

namespace Ordoxa3 {

namespace {

constexpr char kFin[] = "\r\n";

void Linea(std::string& out, std::initializer_list<std::string_view> partes) {
    for (auto p : partes) out.append(p);
    out.append(kFin);
}

// One CMP line.
void Escribe_Campo(std::string& out, const Campo& campo) {
    out.append("<CMP ID='");
    out.append(campo.Nombre);
    out.append("' IMP='S' PRC='S'>");
    out.append(Codifica_XML(campo.Valor));
    out.append("</CMP>");
    out.append(kFin);
}

// One CAMPOS element.
void Escribe_Campos(std::string& out, const ListaCampos& campos) {
    Comprueba_Cuenta(campos.size(), kMaxElementos);
    Linea(out, {"<CAMPOS NUMERO='", std::to_string(campos.size()), "'>"});
    for (const auto& c : campos) Escribe_Campo(out, c);
    Linea(out, {"</CAMPOS>"});
}

// The field lists of one row (a row holds exactly one).
void Escribe_Registro(std::string& out, const ListaCampos& campos) { Escribe_Campos(out, campos); }

}  // namespace

void Comprueba_Cuenta(std::size_t n, std::size_t limite) {
    if (n > limite) err::Raise(err::Overflow);
}

std::string Codifica_XML(const std::string& texto) {
    // One pass that gives what the four replacements in turn give: the "&" of
    // "&lt;" and "&gt;" is escaped again by the third.
    std::string out;
    out.reserve(texto.size() + texto.size() / 8);
    for (char c : texto) {
        switch (c) {
        case '<': out.append("&amp;lt;"); break;
        case '>': out.append("&amp;gt;"); break;
        case '&': out.append("&amp;"); break;
        case '"': out.append("&quot;"); break;
        default: out.push_back(c);
        }
    }
    return out;
}

void Escribe_Bases(std::string& out, const ListaBases& bases) {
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

std::string Texto_Documento(const T_Identificacion& identifica, const std::string& titulo,
                            const ListaBases& bases) {
    Comprueba_Cuenta(identifica.size(), kMaxElementos);
    std::string out;
    Linea(out, {"<?xml version='1.0'?>"});
    Linea(out, {"<!-- ", titulo, " -->"});
    Linea(out, {"<ENTIDAD>"});
    Linea(out, {"<IDENTIFICACION>"});
    for (const auto& [nombre, valor] : identifica) Linea(out, {"<", nombre, ">", valor, "</", nombre, ">"});
    Linea(out, {"</IDENTIFICACION>"});
    Escribe_Bases(out, bases);
    Linea(out, {"</ENTIDAD>"});
    return out;
}

std::string Bytes_Documento(const std::string& textoUtf8) {
    std::string out;
    out.reserve(2 * textoUtf8.size() + 2);
    out.append("\xFF\xFE");
    texto::AnadeUtf16LE(out, textoUtf8);
    return out;
}

void Guarda_Fichero(const std::string& ruta, const std::string& bytes) {
    // The bytes go to a new file beside the target, which then takes its name.
    const std::string::size_type barra = ruta.find_last_of('/');
    const std::string carpeta = barra == std::string::npos ? std::string() : ruta.substr(0, barra + 1);
    const std::string nombre = barra == std::string::npos ? ruta : ruta.substr(barra + 1);
    if (nombre.empty()) err::Raise(err::PathFileAccess);
    struct stat st {};
    if (::stat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) err::Raise(err::PathFileAccess);

    static std::atomic<unsigned> serie{0};
    std::string temporal;
    int fd = -1;
    for (int intento = 0; intento < 100 && fd < 0; ++intento) {
        temporal = carpeta + "." + nombre + "." + std::to_string(::getpid()) + "-" +
                   std::to_string(serie++) + ".tmp";
        fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) err::Raise(errno == ENOENT ? err::PathNotFound : err::DeErrno(errno));

    std::size_t hecho = 0;
    int fallo = 0;
    while (hecho < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + hecho, bytes.size() - hecho);
        if (w < 0) {
            if (errno == EINTR) continue;
            fallo = errno;
            break;
        }
        hecho += static_cast<std::size_t>(w);
    }
    if (!fallo && ::fsync(fd) != 0) fallo = errno;
    if (::close(fd) != 0 && !fallo) fallo = errno;
    if (!fallo && ::rename(temporal.c_str(), ruta.c_str()) != 0) fallo = errno;
    if (fallo) {
        ::unlink(temporal.c_str());
        err::Raise(err::DeErrno(fallo));
    }
}

void Escribe_XML(const T_Identificacion& identifica, const std::string& titulo, const ListaBases& bases,
                 const std::string& ruta) {
    Guarda_Fichero(ruta, Bytes_Documento(Texto_Documento(identifica, titulo, bases)));
}

}  // namespace Ordoxa3
