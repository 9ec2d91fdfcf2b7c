// Tests of eight bytes at once, for the loops that pass over long runs of
// plain text. A word is eight bytes of text loaded by load_word, the first
// byte lowest on any host. Each test gives a mark, the high bit, in each
// byte that passes it. The marks are exact up to the first byte that
// passes; a byte above it may be marked falsely (the subtraction borrows
// from the passing byte), so only the lowest mark, first_marked, tells
// where: any mark at all tells that some byte passes.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

inline constexpr std::uint64_t kEachByte = 0x0101010101010101;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080;

// The bytes of a `Word` of text, the first byte lowest on any host.
template <class Word>
inline std::uint64_t load_bytes(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    if constexpr (sizeof word == 8) word = __builtin_bswap64(word);
    else if constexpr (sizeof word == 4) word = __builtin_bswap32(word);
    else word = __builtin_bswap16(word);
  }
  return word;
}

inline std::uint64_t load_word(const char* bytes) { return load_bytes<std::uint64_t>(bytes); }

// The `count` bytes at `bytes`, one to seven, as the low bytes of a word
// whose other bytes are 0, for the end of a text: two loads that may
// overlap, where they give the same bytes in the same places, so that no
// byte past the end is read.
inline std::uint64_t load_short(const char* bytes, std::size_t count) {
  if (count >= 4)
    return load_bytes<std::uint32_t>(bytes) |
           load_bytes<std::uint32_t>(bytes + count - 4) << 8 * (count - 4);
  if (count >= 2)
    return load_bytes<std::uint16_t>(bytes) |
           load_bytes<std::uint16_t>(bytes + count - 2) << 8 * (count - 2);
  return static_cast<unsigned char>(bytes[0]);
}

// Which byte of the word holds the lowest mark; `marks` is not 0.
inline std::size_t first_marked(std::uint64_t marks) {
  return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
}

// The bytes below `limit`, which is at most 0x80: such a byte borrows into
// its high bit, which it did not have.
inline constexpr std::uint64_t bytes_below(std::uint64_t word, unsigned char limit) {
  return (word - kEachByte * limit) & ~word & kHighBits;
}

// The bytes equal to `c`: those that `c` turns to zero.
inline constexpr std::uint64_t bytes_equal(std::uint64_t word, char c) {
  return bytes_below(word ^ (kEachByte * static_cast<unsigned char>(c)), 1);
}

// The bytes equal to `c`, which is ASCII, marked just as bytes_equal marks
// them. No byte with a high bit is `c`, so the high bit kept is the word's
// own, as bytes_below keeps it: tests of several bytes then end in the
// same step, which is taken once for them all.
inline constexpr std::uint64_t ascii_bytes_equal(std::uint64_t word, char c) {
  return ((word ^ (kEachByte * static_cast<unsigned char>(c))) - kEachByte) & ~word & kHighBits;
}

// The bytes equal to `c`, each marked exactly: unlike bytes_equal, a
// byte above one that is `c` is never marked falsely, as nothing borrows
// from it; so every mark, not only the lowest, may be read.
inline constexpr std::uint64_t exact_bytes_equal(std::uint64_t word, char c) {
  const std::uint64_t zeros = word ^ (kEachByte * static_cast<unsigned char>(c));
  return ~(((zeros & ~kHighBits) + ~kHighBits) | zeros | ~kHighBits);
}

// The ASCII control characters: below a blank, and DEL.
inline constexpr std::uint64_t control_bytes(std::uint64_t word) {
  return bytes_below(word, 0x20) | ascii_bytes_equal(word, 0x7F);
}

// Whether all eight bytes are printable ASCII, in fewer steps than the
// tests above: no high bit, none below a blank (which borrows into one),
// and no DEL (which carries into one).
inline constexpr bool is_printable_ascii(std::uint64_t word) {
  return ((word | (word - 0x20 * kEachByte) | (word + kEachByte)) & kHighBits) == 0;
}

// How many bytes of `text` come before the first that `marks` (one or
// more of the tests above, given a word) marks: its size if none does.
// The last bytes, fewer than a word, are tested as one word padded with
// 0: a mark in the padding lies past the end, and the padding, above the
// text's bytes, cannot change their marks (a borrow only goes up).
template <class Marks>
std::size_t unmarked_length(std::string_view text, Marks&& marks) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8)
    if (const std::uint64_t found = marks(load_word(text.data() + i))) return i + first_marked(found);
  if (i == text.size()) return i;
  const std::uint64_t found = marks(load_short(text.data() + i, text.size() - i));
  return found ? std::min(i + first_marked(found), text.size()) : text.size();
}

// Whether every byte of `text` is printable ASCII, a blank to a tilde.
// The last bytes, fewer than a word, are tested as one word padded with
// blanks, which pass.
inline bool is_printable_ascii(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8)
    if (!is_printable_ascii(load_word(text.data() + i))) return false;
  if (i == text.size()) return true;
  const std::size_t rest = text.size() - i;
  return is_printable_ascii(load_short(text.data() + i, rest) | kEachByte * ' ' << 8 * rest);
}
