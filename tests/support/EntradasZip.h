#pragma once
// Reads an archive back for the tests: entry name -> bytes.
#include <zip.h>

#include <filesystem>
#include <map>
#include <string>

namespace prueba_zip {

// Empty when the archive cannot be opened.
inline std::map<std::string, std::string> Entradas(const std::filesystem::path& archivo) {
    std::map<std::string, std::string> out;
    int e = 0;
    zip_t* za = zip_open(archivo.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &e);
    if (!za) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, i, 0, &st);
        std::string bytes(st.size, '\0');
        zip_file_t* f = zip_fopen_index(za, i, 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        out[st.name] = bytes;
    }
    zip_discard(za);
    return out;
}

}  // namespace prueba_zip
