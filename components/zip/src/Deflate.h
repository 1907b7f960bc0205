#pragma once
// One deflate stream made on several cores at once.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace compresor::deflate {

// Deflate level 6, zip's own default. Measured on an export document of
// 130 MB (bench/qzbench_exporta --niveles): level 9 packs 1.30 MB in 1.4 s;
// level 6 1.55 MB in 0.64 s; levels 1 to 3 2.9 MB in 0.32 s (one core). Level
// 6 keeps the archive within a fifth of the smallest at less than half the
// time; going lower doubles its size.
inline constexpr int kLevel = 6;

// The part of the input that one core deflates at a time.
inline constexpr std::size_t kBlockSize = 1u << 20;

// Takes the stream's bytes in order; false stops the packing.
using Writer = std::function<bool(const unsigned char* data, std::size_t n)>;

// Deflates the first `size` bytes of the file `fd` (read by position) into
// one raw deflate stream handed to `sink` in order, and gives their CRC-32.
// The input is cut into blocks of `blockSize` bytes, deflated on up to `threads`
// threads at once: each block is primed with the 32 KiB before it and ends on
// a byte boundary, the last one ends the stream, so that the blocks join into
// one ordinary stream; the CRCs of the blocks are combined. The threads start
// and end within the call. False when the file cannot be read whole, zlib
// fails or `sink` answers false.
bool Compress(int fd, std::uint64_t size, unsigned threads, const Writer& sink, std::uint32_t& crc,
              std::size_t blockSize = kBlockSize);

}  // namespace compresor::deflate
