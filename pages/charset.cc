// Character set decoding into UTF-8.
#include "pages/charset.h"

#include "translate/page_parts.h"

namespace {

constexpr char32_t kReplacement = kReplacementCharacter;

unsigned char byte_at(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

bool is_control(char32_t code) {
  return (code < 0x20 && code != '\t') || (code >= 0x7F && code < 0xA0);
}

}  // namespace

Charset guess_charset(std::string_view bytes) {
  return is_valid_utf8(bytes) ? Charset::kUtf8 : Charset::kCp437;
}

std::size_t character_length(std::string_view bytes, Charset charset) {
  if (charset != Charset::kUtf8) return 1;
  std::size_t length = utf8_sequence_length(bytes);
  return length == 0 ? 1 : length;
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
  const char32_t code = code_page_character(byte, charset);  // U+FFFD if not valid UTF-8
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

// A line that starts afresh and holds nothing but ASCII gives the
// validator nothing but ASCII: unless a sequence is pending, it is passed
// over without decoding.
void CharsetGuesser::decode(std::string_view bytes) {
  auto validate = [&](std::string_view characters) { this->validate(characters); };
  bool at_line_start = false;  // the first run goes on with the line before
  split_lines(bytes, [&](std::string_view part, bool line_ends) {
    if (!at_line_start || !line_ends || utf8_.pending() || ascii_prefix_length(part) < part.size())
      overstrike_.feed(part, validate);
    if (line_ends) overstrike_.end_line(validate);
    at_line_start = true;
    return !utf8_.failed();
  });
}

// A piece of nothing but ASCII gives the validator nothing but ASCII, which
// is valid unless a sequence is pending. The reader starts afresh at every
// line, so its state at the end of the piece is that of the piece's last
// line alone: only that line need be read.
void CharsetGuesser::feed(std::string_view bytes) {
  if (utf8_.failed()) return;
  const std::size_t last_line = bytes.rfind('\n');
  if (last_line != std::string_view::npos && !utf8_.pending() &&
      overstrike_.holds_only_ascii() && ascii_prefix_length(bytes) == bytes.size()) {
    overstrike_.end_line([](std::string_view) {});
    return decode(bytes.substr(last_line + 1));
  }
  decode(bytes);
}

void CharsetGuesser::validate(std::string_view characters) {
  for (char byte : characters) utf8_.feed(byte);
}

Charset CharsetGuesser::guess() {
  overstrike_.end_line([&](std::string_view characters) { validate(characters); });
  return utf8_.valid() ? Charset::kUtf8 : Charset::kCp437;
}

Charset page_charset(std::string_view page, std::optional<Charset> asked) {
  if (asked) return *asked;
  CharsetGuesser guesser;
  guesser.feed(page);
  return guesser.guess();
}
