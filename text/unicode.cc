// UTF-8 and the 8-bit code pages.
#include "text/unicode.h"

#include <algorithm>
#include <array>

#include "text/ascii_case.h"
#include "text/byte_words.h"

namespace {

// Code page 437, bytes 128 to 255.
constexpr char32_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Windows-1252, bytes 0x80 to 0x9F; the rest of its upper half is
// Latin-1's.
constexpr char32_t kCp1252C1[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Where char is signed, a byte of 0x80 or more is negative, and tests such as lead < 0x80 would
// wrongly hold without the cast. `i` must be within `bytes`.
unsigned char byte_at(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

bool continues_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// 0xC0 and 0xC1 could begin only overlong forms of ASCII, and 0xF5 and above only code points past
// U+10FFFF, so they give 0, as a continuation byte does.
std::size_t utf8_lead_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The lead gives the length; the code point is then put together and held against what that length
// may encode. `bytes` must not be empty, as its first byte is read unchecked.
std::size_t utf8_sequence_length(std::string_view bytes) {
  unsigned char lead = byte_at(bytes, 0);
  const std::size_t length = utf8_lead_length(lead);
  if (length <= 1) return length;
  // The least code point that needs this length: E0 80 80 decodes to 0, below 0x800, and is
  // refused as overlong.
  const char32_t min = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (bytes.size() < length) return 0;
  // The mask keeps the lead's own bits, 0x0F for three bytes: E2 82 AC gives 2, then 0x82, then
  // 0x20AC.
  char32_t code = lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte_at(bytes, i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte_at(bytes, i) & 0x3F);
  }
  // Halves of UTF-16 pairs are not characters: ED A0 80 has the right shape but decodes to 0xD800.
  bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code < min || code > 0x10FFFF || surrogate ? 0 : length;
}

// Checks nothing: `length` must be what utf8_sequence_length gave for these bytes, and not 0.
char32_t decode_utf8(std::string_view bytes, std::size_t length) {
  if (length == 1) return byte_at(bytes, 0);
  char32_t code = byte_at(bytes, 0) & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) code = code << 6 | (byte_at(bytes, i) & 0x3F);
  return code;
}

// Takes the shortest form that fits: U+00E9 is below 0x800 and becomes C3 A9. `code` must be one
// that UTF-8 may hold.
void append_utf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | code >> 6));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | code >> 12));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | code >> 18));
    out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

std::size_t ascii_prefix_length(std::string_view bytes) {
  std::size_t i = 0;
  // A word is loaded only while all eight bytes lie within the text. One with a high bit set is
  // not counted; the loop below finds the exact byte in it, and also passes over a tail shorter
  // than eight.
  for (; i + 8 <= bytes.size(); i += 8)
    if (load_word(bytes.data() + i) & kHighBits) break;
  while (i < bytes.size() && byte_at(bytes, i) < 0x80) ++i;
  return i;
}

std::size_t utf8_width(std::string_view text) {
  std::size_t width = 0;
  for (char c : text) width += !continues_character(c);
  return width;
}

std::size_t utf8_prefix_bytes(std::string_view text, std::size_t width) {
  std::size_t end = 0;
  // Stops at the first byte of the character after the last one kept, so continuation bytes stay
  // with their lead: in "é€x" with a width of 2 it stops at byte 5. Text with fewer characters is
  // kept whole.
  for (std::size_t kept = 0; end < text.size(); ++end)
    if (!continues_character(text[end]) && kept++ == width) break;
  return end;
}

// Gathers a sequence until it has the length its lead promised, then judges it as a whole.
// `needed_` is at most 4, so `pending_` cannot overflow.
void Utf8Validator::feed(char byte) {
  if (!valid_) return;
  if (pending_size_ == 0) {
    const auto lead = static_cast<unsigned char>(byte);
    if (lead < 0x80) return;
    needed_ = utf8_lead_length(lead);
    if (needed_ == 0) {
      valid_ = false;
      return;
    }
  }
  pending_[pending_size_++] = byte;
  // A wrong byte inside a sequence is noticed only once the sequence is full: after E2, 'a' is
  // still pending and 'b' makes it fail.
  if (pending_size_ < needed_) return;
  valid_ = utf8_sequence_length({pending_, pending_size_}) == needed_;
  pending_size_ = 0;
}

std::size_t whole_characters(std::string_view utf8) {
  // A sequence begun in the last three bytes may be unfinished.
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, utf8.size()); ++back) {
    const char byte = utf8[utf8.size() - back];
    if (continues_character(byte)) continue;  // look further back
    const auto lead = static_cast<unsigned char>(byte);
    // For "x" and then E2 82, the lead is 2 back but needs 3, so the cut falls before it and 1
    // byte is whole.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length > back ? utf8.size() - back : utf8.size();
  }
  // Reached when the text is empty or the bytes looked at all continue a character: none of them
  // begins a sequence that could still be waiting for more.
  return utf8.size();
}

// Text is mostly ASCII with a letter of two bytes here and there ("café"):
// a run of ASCII is passed sixteen bytes a step, and a two-byte letter
// where it stands; only a longer sequence is decoded in full.
bool is_valid_utf8(std::string_view bytes) {
  const std::size_t size = bytes.size();
  for (std::size_t i = 0; i < size;) {
    if (i + 16 <= size) {
      const std::uint64_t low = load_word(bytes.data() + i) & kHighBits;
      const std::uint64_t high = load_word(bytes.data() + i + 8) & kHighBits;
      if ((low | high) == 0) {
        i += 16;
        continue;
      }
      // With no mark in the first word, the byte is in the second, hence the 8: after eleven ASCII
      // letters, `i` moves on by 8 + 3.
      i += low ? first_marked(low) : 8 + first_marked(high);  // to the first byte that is not ASCII
    }
    const unsigned char lead = byte_at(bytes, i);
    if (lead < 0x80) {
      ++i;
    } else if (lead >= 0xC2 && lead <= 0xDF && i + 1 < size && continues_character(bytes[i + 1])) {
      i += 2;
    } else if (const std::size_t length = utf8_sequence_length(bytes.substr(i)); length > 0) {
      i += length;
    } else {
      return false;
    }
  }
  return true;
}

std::optional<Charset> charset_named(std::string_view name) {
  struct Known {
    std::string_view name;
    Charset charset;
  };
  static constexpr Known kNames[] = {
      {"utf-8", Charset::kUtf8},        {"utf8", Charset::kUtf8},
      {"cp437", Charset::kCp437},       {"ibm437", Charset::kCp437},
      {"437", Charset::kCp437},         {"cp1252", Charset::kCp1252},
      {"windows-1252", Charset::kCp1252}, {"latin1", Charset::kLatin1},
      {"latin-1", Charset::kLatin1},    {"iso-8859-1", Charset::kLatin1},
      {"iso8859-1", Charset::kLatin1}};
  // Whole names are compared, so "utf" and "utf-8x" match nothing.
  for (const Known& known : kNames)
    if (equals_ignoring_case(name, known.name)) return known.charset;
  return std::nullopt;
}

char32_t code_page_character(unsigned char byte, Charset page) {
  // With ASCII gone, byte - 0x80 is within 0 to 127, the bounds of the table for code page 437.
  if (byte < 0x80) return byte;
  switch (page) {
    case Charset::kUtf8: return kReplacementCharacter;
    case Charset::kCp437: return kCp437High[byte - 0x80];
    case Charset::kCp1252: return byte < 0xA0 ? kCp1252C1[byte - 0x80] : byte;
    case Charset::kLatin1: return byte;
  }
  return byte;
}

namespace {

// The high bytes of an 8-bit code page by the character each stands for,
// sorted (of two bytes for one character, the lower first), so that a
// character is found in seven steps where a scan of the page took 128.
struct ByteOfCharacter {
  char32_t code;
  unsigned char byte;
};
using ReverseTable = std::array<ByteOfCharacter, 128>;

ReverseTable reverse_table(Charset page) {
  ReverseTable table{};
  // The counter is wider than a byte: an unsigned char would wrap from 0xFF to 0 and the loop
  // would not end.
  for (unsigned byte = 0x80; byte <= 0xFF; ++byte)
    table[byte - 0x80] = {code_page_character(static_cast<unsigned char>(byte), page),
                          static_cast<unsigned char>(byte)};
  // The table is filled in byte order, which a stable sort keeps among equal codes, such as the
  // U+FFFD of the undefined bytes in Windows-1252.
  std::stable_sort(table.begin(), table.end(),
                   [](const ByteOfCharacter& a, const ByteOfCharacter& b) { return a.code < b.code; });
  return table;
}

// Both tables are built once, on the first call. A page other than these two would get the
// Windows-1252 table, so code_page_byte deals with UTF-8 and Latin-1 before it asks.
const ReverseTable& reverse_table_of(Charset page) {
  static const ReverseTable kCp437Table = reverse_table(Charset::kCp437);
  static const ReverseTable kCp1252Table = reverse_table(Charset::kCp1252);
  return page == Charset::kCp437 ? kCp437Table : kCp1252Table;
}

}  // namespace

std::optional<unsigned char> code_page_byte(char32_t code, Charset page) {
  if (code < 0x80) return static_cast<unsigned char>(code);
  if (page == Charset::kLatin1) {
    if (code <= 0xFF) return static_cast<unsigned char>(code);
    return std::nullopt;
  }
  // UTF-8 has no byte of its own for a character past ASCII, and a byte a
  // code page leaves undefined stands for none.
  if (page == Charset::kUtf8 || code == kReplacementCharacter) return std::nullopt;
  const ReverseTable& table = reverse_table_of(page);
  const auto found = std::lower_bound(table.begin(), table.end(), code,
                                      [](const ByteOfCharacter& one, char32_t key) { return one.code < key; });
  // lower_bound gives the first entry not below `code`, which may be another character: U+20AC in
  // code page 437 lands on U+2219.
  if (found == table.end() || found->code != code) return std::nullopt;
  return found->byte;
}

std::string code_page_to_utf8(std::string_view bytes, Charset page) {
  std::string out;
  // A first guess, not a bound: a high byte becomes two or three bytes of UTF-8, and the string
  // grows if needed.
  out.reserve(bytes.size() + bytes.size() / 2);
  while (!bytes.empty()) {
    // ASCII is itself in every code page.
    const std::size_t ascii = ascii_prefix_length(bytes);
    out.append(bytes.substr(0, ascii));
    bytes.remove_prefix(ascii);
    // The text may end in ASCII, which leaves no high byte to read.
    if (bytes.empty()) break;
    append_utf8(code_page_character(byte_at(bytes, 0), page), out);
    bytes.remove_prefix(1);
  }
  return out;
}
