// Little-endian 32-bit integers: the byte order of every multi-byte number
// in the files we write, whatever the host's own order.
#pragma once

#include <array>
#include <cstdint>

inline std::array<char, 4> encode_le32(std::uint32_t value) {
  return {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff),
          static_cast<char>((value >> 16) & 0xff), static_cast<char>((value >> 24) & 0xff)};
}

inline std::uint32_t decode_le32(const char bytes[4]) {
  auto byte = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
  return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}
