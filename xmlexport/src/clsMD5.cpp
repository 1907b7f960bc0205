/*
 * Computes MD5 digests of a text or a file as 32 uppercase hex characters, sharing the state words
 * m_A to m_D, the 64-byte m_buffer and the checked 32-bit byte count m_contador. The order of
 * calls is MD5Init, then Update calls, then MD5Final, then GetValues. Text is first turned into
 * one Windows-1252 byte per UTF-16 unit. Files are read 64 bytes at a time, optionally after a key
 * block, and a trailing mark of a given length is left out of the hash and returned in m_strMarca.
 * File failures are stored in m_intError rather than thrown.
 */
#include "clsMD5.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "Errors.h"
#include "Text.h"
#include "com/Error.h"

namespace Ordoxa3 {

namespace {

// Rotation amounts of the four rounds, four per round, used as the s argument of MD5_STEP.
constexpr std::uint32_t S11 = 7, S12 = 12, S13 = 17, S14 = 22;
constexpr std::uint32_t S21 = 5, S22 = 9, S23 = 14, S24 = 20;
constexpr std::uint32_t S31 = 4, S32 = 11, S33 = 16, S34 = 23;
constexpr std::uint32_t S41 = 6, S42 = 10, S43 = 15, S44 = 21;

// Callers keep n in 1 to 31, because a shift of a 32-bit value by 32 is not defined.
inline std::uint32_t Rotl(std::uint32_t x, std::uint32_t n) {
    return (x << n) | (x >> (32 - n));
}
inline std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return (x & y) | (~x & z);
}
inline std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return (x & z) | (y & ~z);
}
inline std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return x ^ y ^ z;
}
inline std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return y ^ (x | ~z);
}

// Expands to two statements, so it must sit in braces or at statement level. The ac literal is
// cast so that the sums wrap modulo 2^32.
#define MD5_STEP(f, a, b, c, d, x, s, ac) \
    (a) += f((b), (c), (d)) + (x) + static_cast<std::uint32_t>(ac); \
    (a) = Rotl((a), (s)) + (b)

// Sixteen little-endian words of a 64-byte block.
inline void Decode(std::uint32_t* out, const std::uint8_t* in) {
    // Byte 4i is the lowest byte of word i, so the bytes 01 02 03 04 give 0x04030201.
    for (int i = 0; i < 16; ++i) {
        out[i] = std::uint32_t(in[4 * i]) | (std::uint32_t(in[4 * i + 1]) << 8) | (std::uint32_t(in[4 * i + 2]) << 16) |
                 (std::uint32_t(in[4 * i + 3]) << 24);
    }
}

// A 0x80 byte followed by 63 zero bytes. MD5Final feeds a prefix of it as padding.
const std::uint8_t kPad[64] = {0x80};

// A file read as bytes, failing as the run time's binary file access does.
class BinaryFile {
public:
    BinaryFile() = default;
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;
    ~BinaryFile() { Close(); }

    // A path that is not a regular file, such as a directory, raises PathFileAccess after its
    // descriptor is closed.
    void Open(const std::string& path) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) err::Raise(err::FromErrno(errno));
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            err::Raise(err::PathFileAccess);
        }
        fd_ = fd;
        pos_ = 0;
    }
    std::int64_t Longitud() const {
        if (fd_ < 0) err::Raise(err::BadFileNumber);
        struct stat st {};
        if (::fstat(fd_, &st) != 0) err::Raise(err::DeviceIO);
        return st.st_size;
    }
    // Position of the next read, counted from 1.
    void Seek(std::int64_t posicion) {
        if (fd_ < 0) err::Raise(err::BadFileNumber);
        if (posicion < 1) err::Raise(err::BadRecordNumber);
        pos_ = posicion - 1;
    }
    // Reads up to n bytes; past the end of the file the rest of dst stays.
    void Read(std::uint8_t* dst, std::size_t n) {
        if (fd_ < 0) err::Raise(err::BadFileNumber);
        std::size_t hecho = 0;
        while (hecho < n) {
            // pread takes an explicit offset, so the descriptor's own offset is never moved. The
            // loop continues after short reads and retries on EINTR.
            ssize_t r = ::pread(fd_, dst + hecho, n - hecho, pos_ + static_cast<off_t>(hecho));
            if (r < 0) {
                if (errno == EINTR) continue;
                err::Raise(err::DeviceIO);
            }
            if (r == 0) break;
            hecho += static_cast<std::size_t>(r);
        }
        // pos_ advances by the full n even at the end of the file, so a further read starts past
        // the end.
        pos_ += static_cast<std::int64_t>(n);
    }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    // -1 marks a closed file, which is why Close may run twice: explicitly and again in the
    // destructor.
    int fd_ = -1;
    std::int64_t pos_ = 0;
};

// Adds in 64 bits before checking. 2147483600 plus 64 exceeds INT32_MAX and raises Overflow
// instead of wrapping.
std::int32_t CheckedSum(std::int32_t a, std::int64_t b) {
    std::int64_t s = std::int64_t(a) + b;
    if (s > INT32_MAX || s < INT32_MIN) err::Raise(err::Overflow);
    return static_cast<std::int32_t>(s);
}

}  // namespace

std::vector<std::uint8_t> Cadena_A_Bytes(const std::string& text) {
    return text::ToCp1252PerUnit(text);
}

// An error number without text gives an empty string, because exceptions from err::Text are
// swallowed.
std::string clsMD5::strError() {
    if (m_intError == 0) return {};
    try {
        return err::Text(m_intError);
    } catch (...) {
        return {};
    }
}

void clsMD5::MD5Init() {
    m_contador = 0;
    m_A = 0x67452301u;
    m_B = 0xEFCDAB89u;
    m_C = 0x98BADCFEu;
    m_D = 0x10325476u;
}

// Copies as much of n as fits both in the buffer from dstPos and in the source from srcPos, then
// raises if that was less than n. For example, dstPos 60 with n 8 copies 4 bytes and then raises
// SubscriptOutOfRange.
void clsMD5::CopyToBuffer(std::int64_t dstPos, const std::uint8_t* src, std::size_t srcSize, std::int64_t srcPos,
                          std::int64_t n) {
    if (n <= 0) return;
    std::int64_t cabe = n;
    if (dstPos < 0 || dstPos > 64) cabe = 0;
    else cabe = std::min<std::int64_t>(cabe, 64 - dstPos);
    if (srcPos < 0 || srcPos > static_cast<std::int64_t>(srcSize)) cabe = 0;
    else cabe = std::min<std::int64_t>(cabe, static_cast<std::int64_t>(srcSize) - srcPos);
    if (cabe > 0) std::memcpy(m_buffer.data() + dstPos, src + srcPos, static_cast<std::size_t>(cabe));
    if (cabe < n) err::Raise(err::SubscriptOutOfRange);
}

// A null flag pointer selects the normal mode.
void clsMD5::MD5Update(std::int32_t InputLen, const std::vector<std::uint8_t>& InputBuffer, bool* p_booHacerMal) {
    Update(InputLen, InputBuffer.data(), InputBuffer.size(), p_booHacerMal && *p_booHacerMal);
}

// Fills the buffer from position c, transforms whole blocks and keeps the tail. For example, c 10
// with InputLen 200 tops up 54 bytes, transforms 64 bytes directly, passes the next 64 through the
// buffer and leaves 18 bytes at its start. The counter becomes 210, and 210 % 64 is 18.
void clsMD5::Update(std::int32_t InputLen, const std::uint8_t* data, std::size_t size, bool hacerMal) {
    const std::int32_t c = m_contador % 64;  // the sign of the counter, as the run time's Mod
    const std::int32_t p = 64 - c;
    // The counter is raised before any byte is copied, so an overflow raises with the buffer
    // untouched.
    m_contador = CheckedSum(m_contador, InputLen);
    if (InputLen >= p) {
        CopyToBuffer(c, data, size, 0, p);
        MD5Transform(m_buffer.data());
        std::int64_t i = p;
        for (; i + 63 < InputLen; i += 64) {
            // Input shorter than InputLen declares makes CopyToBuffer copy what exists and raise
            // SubscriptOutOfRange.
            if (i + 64 > static_cast<std::int64_t>(size)) {
                CopyToBuffer(0, data, size, i, 64);  // raises
            }
            if (i + 64 + 63 < InputLen) {
                MD5Transform(data + i);
            } else {
                // The loop's last block goes through the buffer; the faulty
                // mode leaves it there untransformed.
                std::memcpy(m_buffer.data(), data + i, 64);
                if (!hacerMal) MD5Transform(m_buffer.data());
            }
        }
        // The tail of 0 to 63 bytes waits at the start of the buffer for the next Update or for
        // MD5Final.
        CopyToBuffer(0, data, size, i, InputLen - i);
    } else {
        CopyToBuffer(c, data, size, 0, InputLen);
    }
}

void clsMD5::MD5Final() {
    // Multiplying by 8 must fit in 32 bits, so 268435456 bytes or more raise Overflow.
    const std::int64_t bits = std::int64_t(m_contador) * 8;
    if (bits > INT32_MAX || bits < INT32_MIN) err::Raise(err::Overflow);
    const std::int32_t c = m_contador % 64;
    // The system's own rule: at 56 nothing is padded, and past 56 the count
    // is taken from the whole counter. It departs from RFC 1321 for some
    // lengths and is part of the export format.
    if (c <= 56) {
        Update(56 - c, kPad, sizeof kPad, false);
    } else {
        // A counter of 60 pads 60 bytes to reach 120, which is 56 within the block. A counter of
        // 124 gives -4, which copies nothing but lowers the counter to 120.
        Update(static_cast<std::int32_t>(120 - std::int64_t(m_contador)), kPad, sizeof kPad, false);
    }
    // Only the low 32 bits of the bit count are written, and the upper four bytes stay zero.
    const auto b = static_cast<std::uint32_t>(static_cast<std::int32_t>(bits));
    const std::uint8_t longitud[8] = {
        std::uint8_t(b), std::uint8_t(b >> 8), std::uint8_t(b >> 16), std::uint8_t(b >> 24), 0, 0, 0, 0};
    // With the counter at 56 modulo 64, these 8 bytes complete the block and trigger the last
    // transform.
    Update(8, longitud, sizeof longitud, false);
}

// Each word is written low byte first, so an m_A of 0x67452301 gives "01234567".
std::string clsMD5::GetValues() {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(32);
    for (std::uint32_t w : {m_A, m_B, m_C, m_D}) {
        for (int i = 0; i < 4; ++i) {
            std::uint8_t byte = std::uint8_t(w >> (8 * i));
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::string clsMD5::DigestStrToHexStr(const std::string& SourceString, bool* p_booHacerMal) {
    MD5Init();
    if (p_booHacerMal && *p_booHacerMal) {
        // The faulty mode depends on the whole text going in one update.
        const std::vector<std::uint8_t> bytes = Cadena_A_Bytes(SourceString);
        if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) err::Raise(err::Overflow);
        Update(static_cast<std::int32_t>(bytes.size()), bytes.data(), bytes.size(), true);
    } else {
        // Otherwise updates in parts give the same state as one update, and
        // the text is converted a part at a time.
        constexpr std::size_t kChunk = 1 << 16;
        const std::string_view text(SourceString);
        std::vector<std::uint8_t> bytes;
        bytes.reserve(kChunk + 8);
        for (std::size_t i = 0; i < text.size();) {
            // Utf8CutPoint moves the cut past any partial character, so each part converts as it
            // would inside the whole text.
            const std::size_t fin = text::Utf8CutPoint(text, i + kChunk);
            bytes.clear();
            text::AppendCp1252PerUnit(bytes, text.substr(i, fin - i));
            Update(static_cast<std::int32_t>(bytes.size()), bytes.data(), bytes.size(), false);
            i = fin;
        }
    }
    MD5Final();
    return GetValues();
}

// Both arguments are written back, and bits is reduced modulo 32 first, so 33 becomes 1. C++ %
// keeps the sign, so -3 stays -3 and leaves value unchanged.
std::int32_t clsMD5::LongLeftRotate(std::int32_t& value, std::int32_t& bits) {
    bits = bits % 32;
    if (bits <= 0) return value;  // nothing to do for 0, and a negative count never steps
    value = static_cast<std::int32_t>(Rotl(static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(bits)));
    return value;
}

std::string clsMD5::DigestFileToHexStr(const std::string& FileName, std::int32_t p_lngLongitudMarca,
                                       const std::optional<std::string>& p_strClave) {
    m_intError = 0;
    m_strMarca.clear();
    // Every step runs; a failing one leaves its number and the next goes on.
    auto paso = [this](auto&& f) {
        try {
            f();
        } catch (const com::Error& e) {
            m_intError = (e.number() >= INT16_MIN && e.number() <= INT16_MAX)
                             ? static_cast<std::int16_t>(e.number())
                             : static_cast<std::int16_t>(err::Overflow);
        } catch (const std::bad_alloc&) {
            m_intError = err::OutOfMemory;
        } catch (...) {
            m_intError = err::DeviceIO;
        }
    };

    BinaryFile archivo;
    // If Open fails, later reads and the length query raise BadFileNumber and are recorded in
    // turn.
    paso([&] { archivo.Open(FileName); });
    paso([&] { MD5Init(); });
    if (p_strClave) {
        paso([&] {
            // The key block holds the low byte of each of the first 64 UTF-16 units, padded with
            // spaces. It counts as 64 bytes and is transformed before any file data.
            const std::u16string clave = text::ToUtf16(*p_strClave);
            for (std::size_t i = 0; i < 64; ++i) {
                m_buffer[i] = i < clave.size() ? static_cast<std::uint8_t>(clave[i] & 0xFF) : 0x20;
            }
            m_contador = CheckedSum(m_contador, 64);
            MD5Transform(m_buffer.data());
        });
    }

    std::int64_t L = 0;
    // L is the file length without the mark; if the length query fails, L stays 0.
    paso([&] { L = archivo.Longitud() - p_lngLongitudMarca; });
    const std::int64_t resto = L % 64;
    // This rounds up to whole blocks, so an L of 130 gives a remainder of 2 and 3 blocks. A zero
    // or negative L gives none.
    const std::int64_t bloques = L / 64 + (resto > 0 ? 1 : 0);
    for (std::int64_t k = 1; k <= bloques; ++k) {
        // Every block reads 64 bytes. For a partial last block, the bytes after resto are
        // overwritten by the padding in MD5Final.
        paso([&] { archivo.Read(m_buffer.data(), 64); });
        if (k < bloques) {
            paso([&] { m_contador = CheckedSum(m_contador, 64); });
            paso([&] { MD5Transform(m_buffer.data()); });
        } else {
            // Counting only resto bytes makes MD5Final pad from resto within the buffer.
            paso([&] { m_contador = CheckedSum(m_contador, resto > 0 ? resto : 64); });
            // A last block that is whole is part of the hashed bytes.
            if (resto == 0) paso([&] { MD5Transform(m_buffer.data()); });
            paso([&] { MD5Final(); });
        }
        // When more blocks remain at this point, MD5Final is not reached.
        if (k == INT16_MAX) {  // the 16-bit block counter cannot step further
            m_intError = err::Overflow;
            break;
        }
    }
    // An empty or negative length hashes only the padding, after the key block if there is one.
    if (bloques <= 0) paso([&] { MD5Final(); });

    if (p_lngLongitudMarca > 0) {
        // Positions are counted from 1, so L + 1 is the first byte of the mark.
        paso([&] { archivo.Seek(L + 1); });
        paso([&] { archivo.Read(m_buffer.data(), 64); });
        std::string marca;
        for (std::int32_t i = 0; i < p_lngLongitudMarca; ++i) {
            if (i >= 64) {
                m_intError = err::SubscriptOutOfRange;
                break;  // every further index fails the same way
            }
            marca += static_cast<char>(m_buffer[static_cast<std::size_t>(i)]);
        }
        // The first byte and the last two bytes of the mark are dropped, so a 10-byte mark keeps
        // bytes 1 to 7 for decoding.
        paso([&] {
            if (marca.size() < 3) err::Raise(err::InvalidCall);
            m_strMarca = text::FromCp1252(marca.substr(1, marca.size() - 3));
        });
    }
    archivo.Close();
    // The digest is returned even after failures, so callers must check m_intError or strError.
    return GetValues();
}

// Runs 64 steps in four rounds of 16 on copies of the state, rotating the roles of a, d, c and b,
// then adds the copies into the state modulo 2^32. The block pointer must have 64 readable bytes.
void clsMD5::MD5Transform(const std::uint8_t* block) {
    std::uint32_t x[16];
    Decode(x, block);
    std::uint32_t a = m_A, b = m_B, c = m_C, d = m_D;

    MD5_STEP(F, a, b, c, d, x[0], S11, 0xd76aa478);
    MD5_STEP(F, d, a, b, c, x[1], S12, 0xe8c7b756);
    MD5_STEP(F, c, d, a, b, x[2], S13, 0x242070db);
    MD5_STEP(F, b, c, d, a, x[3], S14, 0xc1bdceee);
    MD5_STEP(F, a, b, c, d, x[4], S11, 0xf57c0faf);
    MD5_STEP(F, d, a, b, c, x[5], S12, 0x4787c62a);
    MD5_STEP(F, c, d, a, b, x[6], S13, 0xa8304613);
    MD5_STEP(F, b, c, d, a, x[7], S14, 0xfd469501);
    MD5_STEP(F, a, b, c, d, x[8], S11, 0x698098d8);
    MD5_STEP(F, d, a, b, c, x[9], S12, 0x8b44f7af);
    MD5_STEP(F, c, d, a, b, x[10], S13, 0xffff5bb1);
    MD5_STEP(F, b, c, d, a, x[11], S14, 0x895cd7be);
    MD5_STEP(F, a, b, c, d, x[12], S11, 0x6b901122);
    MD5_STEP(F, d, a, b, c, x[13], S12, 0xfd987193);
    MD5_STEP(F, c, d, a, b, x[14], S13, 0xa679438e);
    MD5_STEP(F, b, c, d, a, x[15], S14, 0x49b40821);

    MD5_STEP(G, a, b, c, d, x[1], S21, 0xf61e2562);
    MD5_STEP(G, d, a, b, c, x[6], S22, 0xc040b340);
    MD5_STEP(G, c, d, a, b, x[11], S23, 0x265e5a51);
    MD5_STEP(G, b, c, d, a, x[0], S24, 0xe9b6c7aa);
    MD5_STEP(G, a, b, c, d, x[5], S21, 0xd62f105d);
    MD5_STEP(G, d, a, b, c, x[10], S22, 0x02441453);
    MD5_STEP(G, c, d, a, b, x[15], S23, 0xd8a1e681);
    MD5_STEP(G, b, c, d, a, x[4], S24, 0xe7d3fbc8);
    MD5_STEP(G, a, b, c, d, x[9], S21, 0x21e1cde6);
    MD5_STEP(G, d, a, b, c, x[14], S22, 0xc33707d6);
    MD5_STEP(G, c, d, a, b, x[3], S23, 0xf4d50d87);
    MD5_STEP(G, b, c, d, a, x[8], S24, 0x455a14ed);
    MD5_STEP(G, a, b, c, d, x[13], S21, 0xa9e3e905);
    MD5_STEP(G, d, a, b, c, x[2], S22, 0xfcefa3f8);
    MD5_STEP(G, c, d, a, b, x[7], S23, 0x676f02d9);
    MD5_STEP(G, b, c, d, a, x[12], S24, 0x8d2a4c8a);

    MD5_STEP(H, a, b, c, d, x[5], S31, 0xfffa3942);
    MD5_STEP(H, d, a, b, c, x[8], S32, 0x8771f681);
    MD5_STEP(H, c, d, a, b, x[11], S33, 0x6d9d6122);
    MD5_STEP(H, b, c, d, a, x[14], S34, 0xfde5380c);
    MD5_STEP(H, a, b, c, d, x[1], S31, 0xa4beea44);
    MD5_STEP(H, d, a, b, c, x[4], S32, 0x4bdecfa9);
    MD5_STEP(H, c, d, a, b, x[7], S33, 0xf6bb4b60);
    MD5_STEP(H, b, c, d, a, x[10], S34, 0xbebfbc70);
    MD5_STEP(H, a, b, c, d, x[13], S31, 0x289b7ec6);
    MD5_STEP(H, d, a, b, c, x[0], S32, 0xeaa127fa);
    MD5_STEP(H, c, d, a, b, x[3], S33, 0xd4ef3085);
    MD5_STEP(H, b, c, d, a, x[6], S34, 0x04881d05);
    MD5_STEP(H, a, b, c, d, x[9], S31, 0xd9d4d039);
    MD5_STEP(H, d, a, b, c, x[12], S32, 0xe6db99e5);
    MD5_STEP(H, c, d, a, b, x[15], S33, 0x1fa27cf8);
    MD5_STEP(H, b, c, d, a, x[2], S34, 0xc4ac5665);

    MD5_STEP(I, a, b, c, d, x[0], S41, 0xf4292244);
    MD5_STEP(I, d, a, b, c, x[7], S42, 0x432aff97);
    MD5_STEP(I, c, d, a, b, x[14], S43, 0xab9423a7);
    MD5_STEP(I, b, c, d, a, x[5], S44, 0xfc93a039);
    MD5_STEP(I, a, b, c, d, x[12], S41, 0x655b59c3);
    MD5_STEP(I, d, a, b, c, x[3], S42, 0x8f0ccc92);
    MD5_STEP(I, c, d, a, b, x[10], S43, 0xffeff47d);
    MD5_STEP(I, b, c, d, a, x[1], S44, 0x85845dd1);
    MD5_STEP(I, a, b, c, d, x[8], S41, 0x6fa87e4f);
    MD5_STEP(I, d, a, b, c, x[15], S42, 0xfe2ce6e0);
    MD5_STEP(I, c, d, a, b, x[6], S43, 0xa3014314);
    MD5_STEP(I, b, c, d, a, x[13], S44, 0x4e0811a1);
    MD5_STEP(I, a, b, c, d, x[4], S41, 0xf7537e82);
    MD5_STEP(I, d, a, b, c, x[11], S42, 0xbd3af235);
    MD5_STEP(I, c, d, a, b, x[2], S43, 0x2ad7d2bb);
    MD5_STEP(I, b, c, d, a, x[9], S44, 0xeb86d391);

    m_A += a;
    m_B += b;
    m_C += c;
    m_D += d;
}

}  // namespace Ordoxa3
