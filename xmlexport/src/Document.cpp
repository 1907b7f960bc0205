#include "Document.h"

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

#include "Errors.h"
#include "Text.h"
#include "clsMD5.h"
#include "com/Error.h"
#include "system/AtomicFile.h"

namespace Ordoxa3 {

namespace {

// The writer goes to any output with append(string_view); one that has
// LineEnded() hears of every line end.
template <class Out>
void EndLine(Out& out) {
    out.append(std::string_view("\r\n"));
    if constexpr (requires { out.LineEnded(); }) out.LineEnded();
}

template <class Out>
void Line(Out& out, std::initializer_list<std::string_view> partes) {
    for (auto p : partes) out.append(p);
    EndLine(out);
}

// One CMP line.
template <class Out>
void Escribe_Campo(Out& out, std::string_view columna, std::string_view valor) {
    out.append(std::string_view("<CMP ID='"));
    out.append(columna);
    out.append(std::string_view("' IMP='S' PRC='S'>"));
    AppendEscaped(out, valor);
    out.append(std::string_view("</CMP>"));
    EndLine(out);
}

// One CAMPOS element.
template <class Out>
void Escribe_Campos(Out& out, const std::vector<std::string>& columnas, const std::vector<std::string>& valores) {
    Line(out, {"<CAMPOS NUMERO='", std::to_string(valores.size()), "'>"});
    for (std::size_t i = 0; i < valores.size(); ++i) Escribe_Campo(out, columnas[i], valores[i]);
    Line(out, {"</CAMPOS>"});
}

// The lines of the databases section, written as the content comes.
template <class Out>
class Writer final : public Receiver {
public:
    explicit Writer(Out& out) : out_(out) {}

    void Databases(std::size_t numero) override {
        CheckCount(numero, kMaxItems);
        Line(out_, {"<BASES NUMERO='", std::to_string(numero), "'>"});
    }
    void Database(const std::string& nombre, std::size_t tablas) override {
        CheckCount(tablas, kMaxItems);
        Line(out_, {"<BASE NOMBRE=\"", nombre, "\">"});
        Line(out_, {"<TABLAS NUMERO='", std::to_string(tablas), "'>"});
    }
    void Table(const std::string& nombre, std::size_t filas) override {
        Line(out_, {"<TABLA NOMBRE=\"", nombre, "\">"});
        rows_ = filas;
        count_ = 0;
        if (rows_ == 0) return;
        CheckCount(rows_, kMaxRows);
        Line(out_, {"<REGISTROS NUMERO='", std::to_string(rows_), "'>"});
    }
    // One REGISTRO with its one field list.
    void Row(const std::vector<std::string>& columnas, const std::vector<std::string>& valores) override {
        if (++count_ > rows_) err::Raise(err::BadRecordNumber);  // more rows than were counted
        if (columnas.size() != valores.size()) err::Raise(err::InvalidCall);
        CheckCount(valores.size(), kMaxItems);
        Line(out_, {"<REGISTRO NOMBRE='", std::to_string(count_), "'>"});
        Escribe_Campos(out_, columnas, valores);
        Line(out_, {"</REGISTRO>"});
    }
    void EndTable() override {
        if (count_ != rows_) err::Raise(err::BadRecordNumber);  // fewer rows than were counted
        if (rows_ > 0) Line(out_, {"</REGISTROS>"});
        Line(out_, {"</TABLA>"});
    }
    void EndDatabase() override {
        Line(out_, {"</TABLAS>"});
        Line(out_, {"</BASE>"});
    }
    void EndDatabases() override { Line(out_, {"</BASES>"}); }

private:
    Out& out_;
    std::size_t rows_ = 0, count_ = 0;
};

// The lines before the databases section.
template <class Out>
void WriteHeader(Out& out, const T_Identificacion& identifica, const std::string& titulo) {
    CheckCount(identifica.size(), kMaxItems);
    Line(out, {"<?xml version='1.0'?>"});
    Line(out, {"<!-- ", titulo, " -->"});
    Line(out, {"<ENTIDAD>"});
    Line(out, {"<IDENTIFICACION>"});
    for (const auto& [nombre, valor] : identifica) Line(out, {"<", nombre, ">", valor, "</", nombre, ">"});
    Line(out, {"</IDENTIFICACION>"});
}

template <class Out>
void WriteDocument(Out& out, const T_Identificacion& identifica, const std::string& titulo,
                   const DatabaseSource& bases) {
    WriteHeader(out, identifica, titulo);
    Writer<Out> escritor(out);
    bases(escritor);
    Line(out, {"</ENTIDAD>"});
}

// The hashed text while it is made: UTF-8 lines in, handed on in blocks to a
// thread of its own, which turns each block in one pass into the section's
// UTF-16 bytes, kept when asked for, and into one Windows-1252 byte per
// UTF-16 unit for the digest, while the next block is made. The blocks are
// digested in the order they were made, so the digest is the one pass's.
class SectionInProgress {
public:
    // The appendix is hashed before the section but is not part of it.
    SectionInProgress(const std::string& apendice, Section* seccion) : section_(seccion) {
        md5_.MD5Init();
        const std::vector<std::uint8_t> bytes = Cadena_A_Bytes(apendice);
        if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) err::Raise(err::Overflow);
        md5_.Update(static_cast<std::int32_t>(bytes.size()), bytes.data(), bytes.size(), false);
        for (auto& b : blocks_) b.reserve(kBlock + 4096);
        pending_ = &blocks_[0];
        free_ = {&blocks_[1], &blocks_[2], &blocks_[3]};
        utf16_.reserve(2 * kBlock + 8192);
        bytes_.reserve(kBlock + 4096);
        thread_ = std::thread([this] { Consume(); });
    }
    ~SectionInProgress() { Stop(); }
    SectionInProgress(const SectionInProgress&) = delete;
    SectionInProgress& operator=(const SectionInProgress&) = delete;

    void append(std::string_view s) { pending_->append(s); }
    // At a line end the text holds whole characters and can be converted.
    void LineEnded() {
        if (pending_->size() >= kBlock) Hand();
    }
    std::string Finish() {
        Hand();
        Stop();
        if (failure_) std::rethrow_exception(failure_);
        md5_.MD5Final();
        return md5_.GetValues();
    }

private:
    static constexpr std::size_t kBlock = 1 << 16;

    // Queues the block made and takes a free one; a failure of the other
    // thread is raised here.
    void Hand() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (failure_) std::rethrow_exception(failure_);
        queue_.push_back(pending_);
        ready_.notify_one();
        spare_.wait(lock, [this] { return !free_.empty() || failure_; });
        if (failure_) std::rethrow_exception(failure_);
        pending_ = free_.back();
        free_.pop_back();
    }

    // Waits for the queued blocks and ends the other thread.
    void Stop() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            end_ = true;
        }
        ready_.notify_one();
        thread_.join();
    }

    void Consume() {
        for (;;) {
            std::string* bloque = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this] { return !queue_.empty() || end_; });
                if (queue_.empty()) return;
                bloque = queue_.front();
                queue_.pop_front();
            }
            try {
                Flush(*bloque);
            } catch (...) {
                // Kept to be raised in the thread that makes the text.
                std::lock_guard<std::mutex> lock(mutex_);
                failure_ = std::current_exception();
                spare_.notify_one();
                return;
            }
            bloque->clear();
            std::lock_guard<std::mutex> lock(mutex_);
            free_.push_back(bloque);
            spare_.notify_one();
        }
    }

    void Flush(std::string_view text) {
        // The buffers only grow, so that nothing is cleared or moved again.
        if (utf16_.size() < 2 * text.size()) utf16_.resize(2 * text.size());
        if (bytes_.size() < text.size()) bytes_.resize(text.size());
        // A byte that is not UTF-8 counts as U+FFFD, as the document writes it.
        const auto [n16, nCp] = text::Utf16LEAndCp1252(text, utf16_.data(), bytes_.data());
        if (nCp > static_cast<std::size_t>(INT32_MAX)) err::Raise(err::Overflow);
        md5_.Update(static_cast<std::int32_t>(nCp), bytes_.data(), nCp, false);
        if (section_) section_->Append(std::string_view(utf16_.data(), n16));
    }

    Section* section_;
    clsMD5 md5_;
    // The block being made, and the others free or queued.
    std::array<std::string, 4> blocks_;
    std::string* pending_;
    std::vector<std::string*> free_;
    std::deque<std::string*> queue_;
    // Used by the other thread alone while it runs.
    std::string utf16_;
    std::vector<std::uint8_t> bytes_;

    std::mutex mutex_;
    std::condition_variable ready_, spare_;
    std::exception_ptr failure_;
    bool end_ = false;
    std::thread thread_;
};

// The document file while it is written: UTF-8 lines in, UTF-16LE bytes out
// to a new file beside the target, which takes the target's name at Finish.
// Until then the target is untouched; a file never finished is removed.
class DocumentFile {
public:
    explicit DocumentFile(const std::string& ruta) {
        const std::string::size_type barra = ruta.find_last_of('/');
        if (ruta.empty() || barra + 1 == ruta.size()) err::Raise(err::PathFileAccess);
        if (!file_.Open(ruta)) Fail();
        // made again by the next export; the archive packed from it is what is kept
        file_.Intermediate();
        pending_.reserve(kBlock + 4096);
        bytes_.reserve(2 * kBlock + 8192);
        bytes_.append("\xFF\xFE");
    }

    void append(std::string_view s) { pending_.append(s); }
    // At a line end the text holds whole characters and can be encoded.
    void LineEnded() {
        if (pending_.size() >= kBlock) Flush();
    }

    // The bytes of a section, already in UTF-16, after the text before them.
    void WriteSection(const Section& seccion) {
        Flush();
        for (std::uint64_t hecho = 0; hecho < seccion.Bytes();) {
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(2 * kBlock, seccion.Bytes() - hecho));
            bytes_.resize(n);
            if (!seccion.Read(bytes_.data(), n, hecho)) err::Raise(err::DeviceIO);
            if (!file_.Write(bytes_)) Fail();
            hecho += n;
        }
        bytes_.clear();
    }

    // Renamed once whole.
    void Finish() {
        Flush();
        if (!file_.Commit()) Fail();
    }

private:
    static constexpr std::size_t kBlock = 1 << 16;

    [[noreturn]] void Fail() {
        const int fallo = file_.Error();
        err::Raise(fallo == ENOENT ? err::PathNotFound : err::FromErrno(fallo));
    }

    void Flush() {
        text::AppendUtf16LE(bytes_, pending_);
        pending_.clear();
        if (!file_.Write(bytes_)) Fail();
        bytes_.clear();
    }

    sys::AtomicFile file_;
    std::string pending_, bytes_;
};

}  // namespace

void CheckCount(std::size_t n, std::size_t limite) {
    if (n > limite) err::Raise(err::Overflow);
}

void Walk(const Database& base, Receiver& receptor) {
    receptor.Database(base.Name, base.Tables.size());
    std::vector<std::string> columnas, valores;
    for (const auto& tabla : base.Tables) {
        receptor.Table(tabla.Name, tabla.Rows.size());
        for (const auto& registro : tabla.Rows) {
            columnas.clear();
            valores.clear();
            for (const auto& campo : registro) {
                columnas.push_back(campo.Name);
                valores.push_back(campo.Value);
            }
            receptor.Row(columnas, valores);
        }
        receptor.EndTable();
    }
    receptor.EndDatabase();
}

void Walk(const DatabaseList& bases, Receiver& receptor) {
    receptor.Databases(bases.size());
    for (const auto& base : bases) Walk(base, receptor);
    receptor.EndDatabases();
}

void WriteDatabases(std::string& out, const DatabaseList& bases) {
    Writer<std::string> escritor(out);
    Walk(bases, escritor);
}

std::string DocumentText(const T_Identificacion& identifica, const std::string& titulo, const DatabaseList& bases) {
    std::string out;
    WriteDocument(out, identifica, titulo, [&](Receiver& r) { Walk(bases, r); });
    return out;
}

std::string DocumentBytes(const std::string& textoUtf8) {
    std::string out("\xFF\xFE");
    text::AppendUtf16LE(out, textoUtf8);
    return out;
}

void Escribe_XML(const T_Identificacion& identifica, const std::string& titulo, const DatabaseSource& bases,
                 const std::string& ruta) {
    CheckCount(identifica.size(), kMaxItems);
    DocumentFile fichero(ruta);
    WriteDocument(fichero, identifica, titulo, bases);
    fichero.Finish();
}

void Escribe_XML(const T_Identificacion& identifica, const std::string& titulo, const Section& seccion,
                 const std::string& ruta) {
    CheckCount(identifica.size(), kMaxItems);
    DocumentFile fichero(ruta);
    WriteHeader(fichero, identifica, titulo);
    fichero.WriteSection(seccion);
    Line(fichero, {"</ENTIDAD>"});
    fichero.Finish();
}

Section::Section() : fd_(::memfd_create("Ordoxa3-seccion", MFD_CLOEXEC)) {}

Section::~Section() {
    Release();
}

Section::Section(Section&& otra) noexcept : fd_(otra.fd_), bytes_(otra.bytes_) {
    otra.fd_ = -1;
    otra.bytes_ = 0;
}

Section& Section::operator=(Section&& otra) noexcept {
    if (this != &otra) {
        Release();
        std::swap(fd_, otra.fd_);
        std::swap(bytes_, otra.bytes_);
    }
    return *this;
}

void Section::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    bytes_ = 0;
}

void Section::Append(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        const ssize_t w = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(bytes_));
        if (w < 0 && errno == EINTR) continue;
        // Out of memory for it: the section is not kept, the document will
        // be made from the databases.
        if (w <= 0) return Release();
        bytes.remove_prefix(static_cast<std::size_t>(w));
        bytes_ += static_cast<std::uint64_t>(w);
    }
}

bool Section::Read(char* destino, std::size_t n, std::uint64_t desde) const {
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

std::string HashDatabases(const std::string& apendice, const DatabaseSource& bases, Section* seccion) {
    SectionInProgress enCurso(apendice, seccion);
    Writer<SectionInProgress> escritor(enCurso);
    bases(escritor);
    return enCurso.Finish();
}

}  // namespace Ordoxa3
