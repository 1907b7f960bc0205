/*
 * Helpers shared by the tests: raw whole-file reads and writes, UTF-16LE bytes with the FF FE mark
 * and the way back to UTF-8, the databases section cut from a document's text, and the error
 * number that a call raises.
 */
#pragma once
// Helpers of the library's tests.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "com/Error.h"
#include "support/TempDir.h"

namespace prueba {

inline std::string Lee(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream truncates the file and closes at the end of the statement, so the bytes are
// in the file before the next line reads them.
inline void Escribe(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// The bytes of a UTF-16 text, little-endian after FF FE.
inline std::string Utf16LE(const std::u16string& s) {
    // Each code unit goes low byte first, so U+20AC gives AC 20; a character beyond 16 bits
    // arrives already as two units.
    std::string out("\xFF\xFE");
    for (char16_t c : s) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// UTF-16LE bytes (after the mark) back to UTF-8.
inline std::string DeUtf16LE(const std::string& bytes) {
    std::string out;
    // Starts after the two mark bytes; an odd last byte is left out.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        char32_t u = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        // A high surrogate joins the next unit: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // U+1F600.
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            char32_t lo = static_cast<unsigned char>(bytes[i + 2]) | (static_cast<unsigned char>(bytes[i + 3]) << 8);
            u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
            i += 2;
        }
        if (u < 0x80) out += static_cast<char>(u);
        else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (u >> 18));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// The databases section of a document's text, "<BASES NUMERO=" to the line end after "</BASES>".
inline std::string SeccionBases(const std::string& texto) {
    auto a = texto.find("<BASES NUMERO='");
    auto b = texto.find("</BASES>\r\n");
    if (a == std::string::npos || b == std::string::npos) return {};
    // The 10 counts "</BASES>" and its CR LF, so the section ends with its line end.
    return texto.substr(a, b + 10 - a);
}

template <class F>
long ErrorDe(F&& f) {
    try {
        f();
    } catch (const com::Error& e) {
        // Only com::Error is caught; a call that raises nothing gives 0, and other exceptions go
        // on.
        return e.number();
    }
    return 0;
}

// A temporary folder, removed with the object.
using Carpeta = qztest::TempDir;

}  // namespace prueba
