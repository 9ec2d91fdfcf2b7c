// The importer's shared text helpers.
#include "import/text_fields.h"

#include <algorithm>
#include <cstring>

#include "text/byte_words.h"

namespace {

bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool is_double_blank(std::string_view text, std::size_t at) {
  return text[at] == ' ' && text[at + 1] == ' ';
}

// Where the first run of two blanks in text[from, end) begins, or `end`;
// text[end - 1] is no blank, or text[end] is there to be read. Eight places at a time: the bytes at
// each place, and at the one after it, tested for blanks together. A test
// never misses a blank but may mark a byte above one falsely, so eight
// places with a mark are looked at one by one.
std::size_t double_blank(std::string_view text, std::size_t from, std::size_t end) {
  for (; from + 9 <= end; from += 8) {
    const std::uint64_t pairs = bytes_equal(load_word(text.data() + from), ' ') &
                                bytes_equal(load_word(text.data() + from + 1), ' ');
    if (pairs == 0) continue;
    for (std::size_t at = from; at < from + 8; ++at)
      if (is_double_blank(text, at)) return at;
  }
  while (from < end && !is_double_blank(text, from)) ++from;
  return from;
}

}  // namespace

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string squeezed(std::string_view text) {
  std::string out(text);
  squeeze(out);
  return out;
}

// Moves what lies between runs of two blanks or more whole: text mostly
// has none, and stays where it is.
void squeeze(std::string& text) {
  std::size_t from = 0, to = 0, end = text.size();
  while (from < end && text[from] == ' ') ++from;
  while (end > from && text[end - 1] == ' ') --end;
  while (from < end) {
    const std::size_t piece = from;
    // No blank ends the text, so a blank has a byte after it.
    from = double_blank(text, from, end);
    if (from < end) ++from;  // the run's first blank stands for it
    if (to != piece) std::memmove(text.data() + to, text.data() + piece, from - piece);
    to += from - piece;
    while (from < end && text[from] == ' ') ++from;
  }
  text.resize(to);
}

void append_squeezed(std::string& out, std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  while (!text.empty()) {
    // No blank ends the text, so a run of them has a byte after it.
    const std::size_t run = double_blank(text, 0, text.size());
    out.append(text.substr(0, run == text.size() ? run : run + 1));  // the run's first blank stands for it
    text.remove_prefix(run);
    while (text.starts_with(' ')) text.remove_prefix(1);
  }
}

bool contains_ignoring_case(std::string_view text, std::string_view part) {
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
    if (equals_ignoring_case(text.substr(i, part.size()), part)) return true;
  return false;
}

std::string counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::vector<std::string> comma_list(std::string_view text) {
  std::vector<std::string> parts;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    if (std::string_view one = trim(text.substr(0, comma)); !one.empty()) parts.emplace_back(one);
    text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
  }
  return parts;
}

bool is_numbered_step(std::string_view text) {
  std::size_t digits = 0;
  while (digits < text.size() && digits < 3 && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || digits >= text.size() || (text[digits] != '.' && text[digits] != ')')) return false;
  return digits + 1 == text.size() || text[digits + 1] == ' ';
}
