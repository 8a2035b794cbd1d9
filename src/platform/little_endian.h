// Little-endian 16- and 32-bit values in byte buffers, the byte order of every stored table and of
// the fuzzers' framing. Reads take exactly two or four bytes at `p`; the caller checks the bounds.
#pragma once
#include <cstdint>
#include <vector>

constexpr uint16_t readLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The same two bytes as a two's-complement value.
constexpr int16_t readLeS16(const uint8_t* p) { return static_cast<int16_t>(readLe16(p)); }

constexpr uint32_t readLe32(const uint8_t* p) {
    return readLe16(p) | static_cast<uint32_t>(readLe16(p + 2)) << 16;
}

constexpr void writeLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

constexpr void writeLe32(uint8_t* p, uint32_t v) {
    writeLe16(p, static_cast<uint16_t>(v & 0xFFFF));
    writeLe16(p + 2, static_cast<uint16_t>(v >> 16));
}

inline void appendLe16(std::vector<uint8_t>& out, uint16_t v) {
    uint8_t bytes[2];
    writeLe16(bytes, v);
    out.insert(out.end(), bytes, bytes + 2);
}

inline void appendLe32(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t bytes[4];
    writeLe32(bytes, v);
    out.insert(out.end(), bytes, bytes + 4);
}
