// Bytes cleaned in one pass, printable ASCII eight bytes at a time.
#include "text/clean_text.h"

#include "text/byte_words.h"

namespace {

// A byte that goes through clean_text as it is: printable ASCII, or a
// UTF-8 byte but the lead of U+0080 to U+00BF (C1 controls and U+00A0).
bool passes_as_is(unsigned char byte) { return byte >= 0x20 && byte != 0x7F && byte != 0xC2; }

// An ASCII control character as clean_text has it: a blank for those that
// part words, else left out, and counted.
void append_control(unsigned char byte, std::string& out, std::size_t& dropped) {
  if (byte == '\t' || byte == '\v' || byte == '\f' || byte == '\r')
    out.push_back(' ');
  else
    ++dropped;
}

bool is_printable_ascii_byte(unsigned char byte) { return byte >= 0x20 && byte < 0x7F; }

// How many bytes `text` begins with that are printable ASCII, told eight
// at a time.
std::size_t printable_ascii_length(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8)
    if (!is_printable_ascii(load_word(text.data() + i))) break;
  while (i < text.size() && is_printable_ascii_byte(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

// Copies the runs of `text` whose bytes `keep` passes to `out` whole, and
// hands each other byte's place to `other`, which says how many bytes it
// took. Every `keep` passes printable ASCII, which is skipped eight bytes
// at a time.
template <class Keep, class Other>
void copy_runs(std::string_view text, std::string& out, Keep keep, Other other) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t run = i;
    i += printable_ascii_length(text.substr(i));
    while (i < text.size() && keep(static_cast<unsigned char>(text[i]))) ++i;
    out.append(text, run, i - run);
    if (i < text.size()) i += other(i);
  }
}

// clean_text of valid UTF-8, in one pass.
void append_cleaned_utf8(std::string_view utf8, std::string& out, std::size_t& dropped) {
  copy_runs(utf8, out, passes_as_is, [&](std::size_t i) -> std::size_t {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
    if (byte != 0xC2) {
      append_control(byte, out, dropped);
      return 1;
    }
    if (next == 0xA0) {
      out.push_back(' ');
    } else if (next >= 0x80 && next < 0xA0) {
      ++dropped;  // a C1 control character
    } else {
      out.push_back(utf8[i]);
      return 1;
    }
    return 2;
  });
}

// clean_text of bytes in an 8-bit set, read and cleaned in the one pass.
void append_cleaned_code_page(std::string_view bytes, Charset page, std::string& out,
                              std::size_t& dropped) {
  copy_runs(bytes, out, is_printable_ascii_byte, [&](std::size_t i) -> std::size_t {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      append_control(byte, out, dropped);
      return 1;
    }
    const char32_t code = code_page_character(byte, page);
    if (code == 0xA0)
      out.push_back(' ');
    else if (code >= 0x80 && code < 0xA0)
      ++dropped;  // a C1 control character
    else
      append_utf8(code, out);
    return 1;
  });
}

}  // namespace

void clean_text_into(std::string_view bytes, Charset page, std::size_t& dropped, std::string& out) {
  out.clear();
  out.reserve(bytes.size());
  // Printable ASCII, most of a line or all of it, is valid UTF-8 and read
  // alike in every code page: it is copied before the rest is told.
  const std::size_t plain = printable_ascii_length(bytes);
  out.append(bytes.substr(0, plain));
  bytes.remove_prefix(plain);
  if (bytes.empty()) return;
  if (is_valid_utf8(bytes))
    append_cleaned_utf8(bytes, out, dropped);
  else
    append_cleaned_code_page(bytes, page, out, dropped);
}

std::string clean_text(std::string_view bytes, Charset page, std::size_t& dropped) {
  std::string out;
  clean_text_into(bytes, page, dropped, out);
  return out;
}
