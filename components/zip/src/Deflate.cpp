#include "Deflate.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace compresor::deflate {

namespace {

// The window of deflate: what a block may refer back to.
constexpr std::size_t kDiccionario = 32768;

bool Lee(int fd, unsigned char* p, std::size_t n, std::uint64_t desde) {
    while (n > 0) {
        const ssize_t r = ::pread(fd, p, n, static_cast<off_t>(desde));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;  // an error, or the file got shorter
        p += r;
        n -= static_cast<std::size_t>(r);
        desde += static_cast<std::uint64_t>(r);
    }
    return true;
}

// One deflate state, reset for every block.
class Deflador {
public:
    Deflador() { listo_ = deflateInit2(&s_, kNivel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
    ~Deflador() {
        if (listo_) deflateEnd(&s_);
    }
    Deflador(const Deflador&) = delete;
    Deflador& operator=(const Deflador&) = delete;

    // Deflates the n bytes after the `previo` bytes of dictionary at `datos`.
    bool Bloque(const unsigned char* datos, std::size_t previo, std::size_t n, bool ultimo,
                std::vector<unsigned char>& salida) {
        if (!listo_ || deflateReset(&s_) != Z_OK) return false;
        if (previo > 0 && deflateSetDictionary(&s_, datos, static_cast<uInt>(previo)) != Z_OK) return false;
        salida.resize(deflateBound(&s_, static_cast<uLong>(n)) + 64);
        s_.next_in = const_cast<Bytef*>(datos + previo);
        s_.avail_in = static_cast<uInt>(n);
        s_.next_out = salida.data();
        s_.avail_out = static_cast<uInt>(salida.size());
        // A sync flush ends the block on a byte boundary without ending the
        // stream; the last block finishes it.
        const int flush = ultimo ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            const int r = ::deflate(&s_, flush);
            if (r == Z_STREAM_ERROR) return false;
            if (ultimo ? r == Z_STREAM_END : s_.avail_in == 0 && s_.avail_out > 0) break;
            if (s_.avail_out > 0 && r == Z_BUF_ERROR) return false;
            const std::size_t usado = salida.size() - s_.avail_out;
            salida.resize(salida.size() * 2);
            s_.next_out = salida.data() + usado;
            s_.avail_out = static_cast<uInt>(salida.size() - usado);
        }
        salida.resize(salida.size() - s_.avail_out);
        return true;
    }

private:
    z_stream s_{};
    bool listo_ = false;
};

// A block in flight: its input with the dictionary before it, its output.
struct Hueco {
    std::vector<unsigned char> entrada, salida;
    std::size_t largo = 0;
    std::uint32_t crc = 0;
    bool listo = false;
};

class Trabajo {
public:
    Trabajo(int fd, std::uint64_t tamano, std::size_t bloque)
        : fd_(fd), tamano_(tamano), bloque_(bloque), bloques_(tamano == 0 ? 1 : (tamano - 1) / bloque + 1) {}

    std::uint64_t Bloques() const { return bloques_; }

    // Reads and deflates block k into h.
    bool Prepara(std::uint64_t k, Hueco& h, Deflador& d) const {
        const std::uint64_t inicio = k * bloque_;
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(bloque_, tamano_ - inicio));
        const auto previo = static_cast<std::size_t>(std::min<std::uint64_t>(kDiccionario, inicio));
        h.entrada.resize(previo + n);
        if (!Lee(fd_, h.entrada.data(), previo + n, inicio - previo)) return false;
        h.largo = n;
        h.crc = static_cast<std::uint32_t>(crc32_z(0, h.entrada.data() + previo, n));
        return d.Bloque(h.entrada.data(), previo, n, k + 1 == bloques_, h.salida);
    }

private:
    int fd_;
    std::uint64_t tamano_;
    std::size_t bloque_;
    std::uint64_t bloques_;
};

// Adds a written block to the CRC of the blocks before it.
std::uint32_t Combina(std::uint64_t k, std::uint32_t crc, const Hueco& h) {
    return k == 0 ? h.crc : static_cast<std::uint32_t>(crc32_combine(crc, h.crc, static_cast<z_off_t>(h.largo)));
}

bool Secuencial(const Trabajo& t, const Escritor& escribe, std::uint32_t& crc) {
    Deflador d;
    Hueco h;
    for (std::uint64_t k = 0; k < t.Bloques(); ++k) {
        if (!t.Prepara(k, h, d) || !escribe(h.salida.data(), h.salida.size())) return false;
        crc = Combina(k, crc, h);
    }
    return true;
}

// The threads deflate the blocks in any order, at most one per slot; the
// calling thread writes them in order and frees their slots.
class Paralelo {
public:
    Paralelo(const Trabajo& t, unsigned hilos) : t_(t), huecos_(2 * static_cast<std::size_t>(hilos)) {
        try {
            for (unsigned i = 0; i < hilos; ++i) hilos_.emplace_back([this] { Trabaja(); });
        } catch (const std::system_error&) {
            // Fewer threads than asked: the ones started do the work.
        }
    }
    ~Paralelo() {
        {
            std::lock_guard<std::mutex> l(m_);
            parar_ = true;
        }
        cv_.notify_all();
        for (std::thread& h : hilos_) h.join();
    }
    Paralelo(const Paralelo&) = delete;
    Paralelo& operator=(const Paralelo&) = delete;

    bool Arrancado() const { return !hilos_.empty(); }

    bool Escribe(const Escritor& escribe, std::uint32_t& crc) {
        for (std::uint64_t k = 0; k < t_.Bloques(); ++k) {
            Hueco& h = huecos_[k % huecos_.size()];
            {
                std::unique_lock<std::mutex> l(m_);
                cv_.wait(l, [&] { return fallo_ || h.listo; });
                if (fallo_) return false;
            }
            if (!escribe(h.salida.data(), h.salida.size())) return false;
            crc = Combina(k, crc, h);
            {
                std::lock_guard<std::mutex> l(m_);
                h.listo = false;
                ++escritos_;
            }
            cv_.notify_all();
        }
        return true;
    }

private:
    void Trabaja() {
        Deflador d;
        for (;;) {
            std::uint64_t k = 0;
            {
                std::unique_lock<std::mutex> l(m_);
                cv_.wait(l, [&] {
                    return parar_ || fallo_ || siguiente_ >= t_.Bloques() || siguiente_ < escritos_ + huecos_.size();
                });
                if (parar_ || fallo_ || siguiente_ >= t_.Bloques()) return;
                k = siguiente_++;
            }
            Hueco& h = huecos_[k % huecos_.size()];
            bool hecho = false;
            try {
                hecho = t_.Prepara(k, h, d);
            } catch (...) {
                // Out of memory: the packing fails as a whole.
                hecho = false;
            }
            {
                std::lock_guard<std::mutex> l(m_);
                if (hecho) h.listo = true;
                else fallo_ = true;
            }
            cv_.notify_all();
        }
    }

    const Trabajo& t_;
    std::vector<Hueco> huecos_;
    std::vector<std::thread> hilos_;
    std::mutex m_;
    std::condition_variable cv_;
    std::uint64_t siguiente_ = 0, escritos_ = 0;
    bool fallo_ = false, parar_ = false;
};

}  // namespace

bool Comprime(int fd, std::uint64_t tamano, unsigned hilos, const Escritor& escribe, std::uint32_t& crc,
              std::size_t bloque) {
    if (bloque == 0) return false;
    crc = 0;
    const Trabajo t(fd, tamano, bloque);
    const auto n = static_cast<unsigned>(std::min<std::uint64_t>(std::max(hilos, 1u), t.Bloques()));
    if (n > 1) {
        Paralelo p(t, n);
        if (p.Arrancado()) return p.Escribe(escribe, crc);
    }
    return Secuencial(t, escribe, crc);
}

}  // namespace compresor::deflate
