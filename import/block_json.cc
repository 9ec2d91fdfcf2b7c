// The mending of what real pages hold in their JSON and JSON forbids.
#include "import/block_json.h"

#include <cstdint>
#include <vector>

#include "import/html_text.h"
#include "import/text_fields.h"
#include "text/byte_words.h"

namespace {

// Whether a byte of `text` is a control character (below 0x20), as most
// blocks hold none: one sweep that keeps no state, eight bytes at a time,
// the marks of four words gathered before they are tested.
bool holds_control(std::string_view text) {
  return unmarked_length(text, [](std::uint64_t word) { return bytes_below(word, 0x20); }) < text.size();
}

// Where the strings of a JSON text stand, told a byte at a time, for the
// mending of what real pages hold and JSON forbids.
class JsonStrings {
 public:
  // Whether `c`, the text's next byte, stands in a string (its quotes do).
  bool holds(char c) {
    if (escaped_) {
      escaped_ = false;
    } else if (in_string_ && c == '\\') {
      escaped_ = true;
    } else if (c == '"') {
      in_string_ = !in_string_;
      return true;
    }
    return in_string_;
  }

 private:
  bool in_string_ = false, escaped_ = false;
};

// Raw control characters inside JSON strings escaped, which real pages
// hold and JSON forbids; everything else is left to the parser. Nothing
// when there are none, so that a block is not copied for nothing.
// `escaped` gets where each stood.
std::optional<std::string> escaped_raw_controls(std::string_view text, std::vector<std::size_t>& escaped) {
  std::optional<std::string> out;
  if (!holds_control(text)) return out;
  JsonStrings strings;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const auto byte = static_cast<unsigned char>(c);
    if (strings.holds(c) && byte < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      if (!out) out.emplace(text.substr(0, at));
      escaped.push_back(at);
      out->append("\\u00").push_back(kHex[byte >> 4]);
      out->push_back(kHex[byte & 0xF]);
      continue;
    }
    if (out) out->push_back(c);
  }
  return out;
}

// The text without its trailing commas, which JSON forbids and browsers
// and search engines take: those that stand outside strings before only
// blanks and a "}" or "]". Nothing where there are none; `dropped` gets
// where each stood.
std::optional<std::string> without_trailing_commas(std::string_view text, std::vector<std::size_t>& dropped) {
  std::optional<std::string> out;
  JsonStrings strings;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (!strings.holds(c) && c == ',') {
      const std::size_t next = text.find_first_not_of(" \t\n\r", at + 1);
      if (next != std::string_view::npos && (text[next] == '}' || text[next] == ']')) {
        if (!out) out.emplace(text.substr(0, at));
        dropped.push_back(at);
        continue;
      }
    }
    if (out) out->push_back(c);
  }
  return out;
}

// The JSON inside the wrappers pages put around a script's text: a comment,
// a CDATA section, or one hidden from scripts ("//<![CDATA[ ... //]]>").
std::string_view unwrapped(std::string_view body) {
  struct Wrapper {
    std::string_view open, close;
  };
  static constexpr Wrapper kWrappers[] = {
      {"//<![CDATA[", "//]]>"}, {"/*<![CDATA[*/", "/*]]>*/"}, {"<![CDATA[", "]]>"}, {"<!--", "-->"}};
  for (bool found = true; found;) {
    found = false;
    body = trim(body);
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    for (const Wrapper& wrapper : kWrappers)
      if (body.starts_with(wrapper.open)) {
        body.remove_prefix(wrapper.open.size());
        found = true;
        break;
      }
    body = trim(body);
    for (const Wrapper& wrapper : kWrappers)
      if (body.ends_with(wrapper.close)) {
        body.remove_suffix(wrapper.close.size());
        found = true;
        break;
      }
  }
  return body;
}


}  // namespace

BlockJson::BlockJson(std::string_view text)
    : json_(unwrapped(text)), unwrapped_at_(static_cast<std::size_t>(json_.data() - text.data())) {
  if (json_.starts_with("{&quot;") || json_.starts_with("[&quot;") || json_.starts_with("[{&quot;")) {
    changed_ = html_text(std::string(json_));
    unescaped_ = true;
  }
  if (std::optional<std::string> escaped = escaped_raw_controls(text_(), escaped_controls_))
    changed_ = std::move(escaped);
}

bool BlockJson::drop_trailing_commas() {
  if (std::optional<std::string> mended = without_trailing_commas(text_(), dropped_commas_))
    changed_ = std::move(mended);
  return !dropped_commas_.empty();
}

// Each change is undone, the last first: a dropped comma stood before the
// byte now in its place, an escaped control character was one byte where
// its escape stands.
std::optional<std::size_t> BlockJson::place_in_block(std::size_t offset) const {
  if (unescaped_) return std::nullopt;
  for (const std::size_t comma : dropped_commas_) {
    if (comma > offset) break;
    ++offset;
  }
  constexpr std::size_t kEscapeLength = std::string_view("\\u0000").size();
  std::size_t before = 0;  // escapes wholly before the offset
  for (const std::size_t control : escaped_controls_) {
    const std::size_t escape = control + before * (kEscapeLength - 1);
    if (offset < escape + kEscapeLength) {
      if (offset >= escape) return unwrapped_at_ + control;
      break;
    }
    ++before;
  }
  return unwrapped_at_ + offset - before * (kEscapeLength - 1);
}
