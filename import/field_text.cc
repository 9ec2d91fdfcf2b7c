// Text fields tidied in place where they can be, as a long field must not
// be held twice.
#include "import/field_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "import/text_fields.h"
#include "text/byte_words.h"
#include "text/clean_text.h"
#include "text/unicode.h"

// Each line's blanks collapsed and control characters dropped; a run of
// empty lines kept as one paragraph break ("\n\n"). Made in place, so
// that a long text is not held twice: a line of UTF-8 never grows as it is
// cleaned. Should one grow (a stray byte made UTF-8), the rest is made
// apart, never over what is still to be read.
std::string tidy_text(std::string text) {
  std::string line, out;  // `out` only once the text outgrows its place
  std::size_t made = 0, read = 0, dropped = 0;
  bool paragraph_ends = false;
  while (read < text.size()) {
    const std::size_t end = std::min(text.find('\n', read), text.size());
    // Cleaned, a line holds no blank but spaces, which squeezing trims.
    clean_text_into(std::string_view(text).substr(read, end - read), Charset::kCp1252, dropped, line);
    squeeze(line);
    read = end + 1;
    if (line.empty()) {
      paragraph_ends = true;
      continue;
    }
    const std::string_view gap = made == 0 && out.empty() ? "" : paragraph_ends ? "\n\n" : "\n";
    paragraph_ends = false;
    if (out.empty() && made + gap.size() + line.size() <= std::min(read, text.size())) {
      made = std::copy(line.begin(), line.end(), std::copy(gap.begin(), gap.end(), text.begin() + made)) - text.begin();
      continue;
    }
    if (out.empty()) out.assign(text, 0, made);
    out.append(gap).append(line);
  }
  if (!out.empty()) return out;
  text.resize(made);
  return text;
}

// Whether `text` is one line that html_text and tidy_text both give back
// as it is, as most fields are: UTF-8 without a control character, a
// no-break space, markup, a reference, or blanks at its ends or doubled.
bool is_plain_line(std::string_view text) {
  // What each byte is: one sweep ORs them, with no branch per byte of
  // the words that need it.
  // 0xC2 leads U+0080 to U+00BF, of which only the C1 controls and the
  // no-break space are tidied: "\u00bd" is not.
  enum : unsigned char { kAscii = 0, kHigh = 1, kStop = 2, kLatinLead = 4 };
  static constexpr auto kKinds = [] {
    std::array<unsigned char, 256> kinds{};
    for (std::size_t byte = 0; byte < kinds.size(); ++byte)
      kinds[byte] = byte < 0x20 || byte == 0x7F || byte == '<' || byte == '&' ? kStop
                    : byte == 0xC2                                            ? kHigh | kLatinLead
                    : byte >= 0x80                                            ? kHigh
                                                                              : kAscii;
    return kinds;
  }();
  // Most of a field is printable ASCII without markup, which is passed
  // over eight bytes at a time: such bytes' kind is kAscii. Each word's
  // blanks are marked too, with those of the word before, for two that
  // stand together.
  unsigned char seen = kAscii;
  std::uint64_t blanks_before = 0, doubled = 0;
  std::size_t swept = 0;
  for (; swept + 8 <= text.size(); swept += 8) {
    const std::uint64_t word = load_word(text.data() + swept);
    if (!is_printable_ascii(word) || (bytes_equal(word, '<') | bytes_equal(word, '&')))
      for (const char c : text.substr(swept, 8)) seen |= kKinds[static_cast<unsigned char>(c)];
    const std::uint64_t blanks = exact_bytes_equal(word, ' ');
    doubled |= (blanks & (blanks >> 8)) | (blanks & (blanks_before >> 56));
    blanks_before = blanks;
  }
  for (const char c : text.substr(swept)) {
    seen |= kKinds[static_cast<unsigned char>(c)];
    const std::uint64_t blank = c == ' ' ? 0x80 : 0;
    doubled |= blank & (blanks_before >> 56);
    blanks_before = blank << 56;
  }
  if ((seen & kStop) || doubled || text.empty() || text.front() == ' ' || text.back() == ' ') return false;
  if (seen & kLatinLead)
    for (std::size_t at = text.find('\xC2'); at != std::string_view::npos; at = text.find('\xC2', at + 1))
      if (at + 1 == text.size() || static_cast<unsigned char>(text[at + 1]) <= 0xA0) return false;
  return !(seen & kHigh) || is_valid_utf8(text);
}

// The parts of `text` between each `separator`, trimmed, empty ones left out.
std::vector<std::string> parts_of(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  while (!text.empty()) {
    const std::size_t end = text.find(separator);
    if (std::string_view part = trim(text.substr(0, end)); !part.empty()) parts.emplace_back(part);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + separator.size());
  }
  return parts;
}

// Every line and paragraph break made a blank: each line trimmed, empty
// ones left out. Made in place, as the text never grows: a long field is
// not held twice.
std::string one_line(std::string text) {
  std::size_t made = 0;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    // What is written lies before `line`, which lies before `rest`.
    if (const std::string_view line = trim(rest.substr(0, end)); !line.empty()) {
      if (made > 0) text[made++] = ' ';
      std::memmove(text.data() + made, line.data(), line.size());
      made += line.size();
    }
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  text.resize(made);
  return text;
}

// The first `length` bytes of one_line(text), or all of it if shorter,
// made of no more of `text` than it takes: one_line of a text's start is
// the start of one_line of the text.
std::string one_line_start(std::string_view text, std::size_t length) {
  for (std::size_t taken = length + 1;; taken *= 2) {
    std::string start = one_line(std::string(text.substr(0, taken)));
    if (start.size() >= length || taken >= text.size()) return start.substr(0, length);
  }
}
