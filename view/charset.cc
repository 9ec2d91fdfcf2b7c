// Character set decoding into UTF-8.
#include "view/charset.h"

#include <cstdint>
#include <cstring>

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

constexpr char32_t kReplacement = 0xFFFD;

unsigned char byte_at(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

// How long a UTF-8 sequence that begins with `lead` is, or 0 if no valid
// one begins with it.
std::size_t utf8_lead_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0.
std::size_t utf8_sequence_length(std::string_view bytes) {
  unsigned char lead = byte_at(bytes, 0);
  const std::size_t length = utf8_lead_length(lead);
  if (length <= 1) return length;
  const char32_t min = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (bytes.size() < length) return 0;
  char32_t code = lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte_at(bytes, i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte_at(bytes, i) & 0x3F);
  }
  bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code < min || code > 0x10FFFF || surrogate ? 0 : length;
}

void append_utf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | code >> 6));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | code >> 12));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool is_control(char32_t code) {
  return (code < 0x20 && code != '\t') || (code >= 0x7F && code < 0xA0);
}

// The code point of a valid UTF-8 sequence of `length` bytes.
char32_t decode_utf8(std::string_view bytes, std::size_t length) {
  char32_t code = byte_at(bytes, 0) & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) code = code << 6 | (byte_at(bytes, i) & 0x3F);
  return code;
}

}  // namespace

std::optional<Charset> charset_named(std::string_view name) {
  if (name == "utf-8") return Charset::kUtf8;
  if (name == "cp437") return Charset::kCp437;
  if (name == "latin1") return Charset::kLatin1;
  return std::nullopt;
}

bool is_valid_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t length = utf8_sequence_length(bytes);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

Charset guess_charset(std::string_view bytes) {
  return is_valid_utf8(bytes) ? Charset::kUtf8 : Charset::kCp437;
}

std::size_t character_length(std::string_view bytes, Charset charset) {
  if (charset != Charset::kUtf8) return 1;
  std::size_t length = utf8_sequence_length(bytes);
  return length == 0 ? 1 : length;
}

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
  if (pending_size_ < needed_) return;
  valid_ = utf8_sequence_length({pending_, pending_size_}) == needed_;
  pending_size_ = 0;
}

void append_character(std::string_view bytes, Charset charset, std::string& out) {
  unsigned char byte = byte_at(bytes, 0);
  std::size_t length = character_length(bytes, charset);
  if (length > 1) {
    if (is_control(decode_utf8(bytes, length)))
      append_utf8(kReplacement, out);
    else
      out.append(bytes.substr(0, length));
    return;
  }
  char32_t code = byte;
  if (byte >= 0x80) {
    if (charset == Charset::kCp437) code = kCp437High[byte - 0x80];
    if (charset == Charset::kUtf8) code = kReplacement;  // not valid UTF-8
  }
  append_utf8(is_control(code) ? kReplacement : code, out);
}

std::string decode_text(std::string_view bytes, Charset charset) {
  std::string out;
  while (!bytes.empty()) {
    append_character(bytes, charset, out);
    bytes.remove_prefix(character_length(bytes, charset));
  }
  return out;
}

namespace {

// Whether every byte is below 0x80, looked at eight at a time.
bool all_ascii(std::string_view bytes) {
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if (word & kHighs) return false;
  }
  for (; i < bytes.size(); ++i)
    if (byte_at(bytes, i) >= 0x80) return false;
  return true;
}

}  // namespace

// A line that starts afresh and holds nothing but ASCII gives the
// validator nothing but ASCII: unless a sequence is pending, it is passed
// over without decoding.
void CharsetGuesser::decode(std::string_view bytes) {
  auto validate = [&](StyledByte byte) { utf8_.feed(byte.byte); };
  bool at_line_start = false;  // the first run goes on with the line before
  split_lines(bytes, [&](std::string_view part, bool line_ends) {
    if (!at_line_start || !line_ends || utf8_.pending() || !all_ascii(part))
      overstrike_.feed(part, validate);
    if (line_ends) overstrike_.end_line(validate);
    at_line_start = true;
    return !utf8_.failed();
  });
}

// A piece of nothing but ASCII gives the validator nothing but ASCII, which
// is valid unless a sequence is pending. The decoder starts afresh at every
// line, so its state at the end of the piece is that of the piece's last
// line alone: only that line need be decoded.
void CharsetGuesser::feed(std::string_view bytes) {
  if (utf8_.failed()) return;
  const std::size_t last_line = bytes.rfind('\n');
  if (last_line != std::string_view::npos && !utf8_.pending() &&
      overstrike_.holds_only_ascii() && all_ascii(bytes)) {
    overstrike_.end_line([](StyledByte) {});
    return decode(bytes.substr(last_line + 1));
  }
  decode(bytes);
}

Charset CharsetGuesser::guess() {
  overstrike_.end_line([&](StyledByte byte) { utf8_.feed(byte.byte); });
  return utf8_.valid() ? Charset::kUtf8 : Charset::kCp437;
}

Charset page_charset(std::string_view page, std::optional<Charset> asked) {
  if (asked) return *asked;
  CharsetGuesser guesser;
  guesser.feed(page);
  return guesser.guess();
}
