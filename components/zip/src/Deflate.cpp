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
constexpr std::size_t kDictionary = 32768;

bool ReadAt(int fd, unsigned char* p, std::size_t n, std::uint64_t offset) {
    while (n > 0) {
        const ssize_t r = ::pread(fd, p, n, static_cast<off_t>(offset));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;  // an error, or the file got shorter
        p += r;
        n -= static_cast<std::size_t>(r);
        offset += static_cast<std::uint64_t>(r);
    }
    return true;
}

// One deflate state, reset for every block.
class Deflater {
public:
    Deflater() { ready_ = deflateInit2(&s_, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
    ~Deflater() {
        if (ready_) deflateEnd(&s_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Deflates the n bytes after the `before` bytes of dictionary at `data`.
    bool block(const unsigned char* data, std::size_t before, std::size_t n, bool last,
               std::vector<unsigned char>& output) {
        if (!ready_ || deflateReset(&s_) != Z_OK) return false;
        if (before > 0 && deflateSetDictionary(&s_, data, static_cast<uInt>(before)) != Z_OK) return false;
        output.resize(deflateBound(&s_, static_cast<uLong>(n)) + 64);
        s_.next_in = const_cast<Bytef*>(data + before);
        s_.avail_in = static_cast<uInt>(n);
        s_.next_out = output.data();
        s_.avail_out = static_cast<uInt>(output.size());
        // A sync flush ends the block on a byte boundary without ending the
        // stream; the last block finishes it.
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            const int r = ::deflate(&s_, flush);
            if (r == Z_STREAM_ERROR) return false;
            if (last ? r == Z_STREAM_END : s_.avail_in == 0 && s_.avail_out > 0) break;
            if (s_.avail_out > 0 && r == Z_BUF_ERROR) return false;
            const std::size_t usado = output.size() - s_.avail_out;
            output.resize(output.size() * 2);
            s_.next_out = output.data() + usado;
            s_.avail_out = static_cast<uInt>(output.size() - usado);
        }
        output.resize(output.size() - s_.avail_out);
        return true;
    }

private:
    z_stream s_{};
    bool ready_ = false;
};

// A block in flight: its input with the dictionary before it, its output.
struct Slot {
    std::vector<unsigned char> input, output;
    std::size_t length = 0;
    std::uint32_t crc = 0;
    bool ready = false;
};

class Job {
public:
    Job(int fd, std::uint64_t size, std::size_t blockSize)
        : fd_(fd), size_(size), blockSize_(blockSize), blocks_(size == 0 ? 1 : (size - 1) / blockSize + 1) {}

    std::uint64_t blocks() const { return blocks_; }

    // Reads and deflates block k into h.
    bool prepare(std::uint64_t k, Slot& h, Deflater& d) const {
        const std::uint64_t start = k * blockSize_;
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize_, size_ - start));
        const auto before = static_cast<std::size_t>(std::min<std::uint64_t>(kDictionary, start));
        h.input.resize(before + n);
        if (!ReadAt(fd_, h.input.data(), before + n, start - before)) return false;
        h.length = n;
        h.crc = static_cast<std::uint32_t>(crc32_z(0, h.input.data() + before, n));
        return d.block(h.input.data(), before, n, k + 1 == blocks_, h.output);
    }

private:
    int fd_;
    std::uint64_t size_;
    std::size_t blockSize_;
    std::uint64_t blocks_;
};

// Adds a written block to the CRC of the blocks before it.
std::uint32_t Combine(std::uint64_t k, std::uint32_t crc, const Slot& h) {
    return k == 0 ? h.crc : static_cast<std::uint32_t>(crc32_combine(crc, h.crc, static_cast<z_off_t>(h.length)));
}

bool Sequential(const Job& t, const Writer& sink, std::uint32_t& crc) {
    Deflater d;
    Slot h;
    for (std::uint64_t k = 0; k < t.blocks(); ++k) {
        if (!t.prepare(k, h, d) || !sink(h.output.data(), h.output.size())) return false;
        crc = Combine(k, crc, h);
    }
    return true;
}

// The threads deflate the blocks in any order, at most one per slot; the
// calling thread writes them in order and frees their slots.
class Parallel {
public:
    Parallel(const Job& t, unsigned threads) : t_(t), slots_(2 * static_cast<std::size_t>(threads)) {
        try {
            for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            // Fewer threads than asked: the ones started do the work.
        }
    }
    ~Parallel() {
        {
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        cv_.notify_all();
        for (std::thread& h : threads_) h.join();
    }
    Parallel(const Parallel&) = delete;
    Parallel& operator=(const Parallel&) = delete;

    bool started() const { return !threads_.empty(); }

    bool writeOut(const Writer& sink, std::uint32_t& crc) {
        for (std::uint64_t k = 0; k < t_.blocks(); ++k) {
            Slot& h = slots_[k % slots_.size()];
            {
                std::unique_lock<std::mutex> l(m_);
                cv_.wait(l, [&] { return failed_ || h.ready; });
                if (failed_) return false;
            }
            if (!sink(h.output.data(), h.output.size())) return false;
            crc = Combine(k, crc, h);
            {
                std::lock_guard<std::mutex> l(m_);
                h.ready = false;
                ++written_;
            }
            cv_.notify_all();
        }
        return true;
    }

private:
    void work() {
        Deflater d;
        for (;;) {
            std::uint64_t k = 0;
            {
                std::unique_lock<std::mutex> l(m_);
                cv_.wait(l,
                         [&] { return stop_ || failed_ || next_ >= t_.blocks() || next_ < written_ + slots_.size(); });
                if (stop_ || failed_ || next_ >= t_.blocks()) return;
                k = next_++;
            }
            Slot& h = slots_[k % slots_.size()];
            bool done = false;
            try {
                done = t_.prepare(k, h, d);
            } catch (...) {
                // Out of memory: the packing fails as a whole.
                done = false;
            }
            {
                std::lock_guard<std::mutex> l(m_);
                if (done) h.ready = true;
                else failed_ = true;
            }
            cv_.notify_all();
        }
    }

    const Job& t_;
    std::vector<Slot> slots_;
    std::vector<std::thread> threads_;
    std::mutex m_;
    std::condition_variable cv_;
    std::uint64_t next_ = 0, written_ = 0;
    bool failed_ = false, stop_ = false;
};

}  // namespace

bool Compress(int fd, std::uint64_t size, unsigned threads, const Writer& sink, std::uint32_t& crc,
              std::size_t blockSize) {
    if (blockSize == 0) return false;
    crc = 0;
    const Job t(fd, size, blockSize);
    const auto n = static_cast<unsigned>(std::min<std::uint64_t>(std::max(threads, 1u), t.blocks()));
    if (n > 1) {
        Parallel p(t, n);
        if (p.started()) return p.writeOut(sink, crc);
    }
    return Sequential(t, sink, crc);
}

}  // namespace compresor::deflate
