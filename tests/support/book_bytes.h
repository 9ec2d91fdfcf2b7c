// Bytes of book files for tests to compare with: overstruck page text and
// data file records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_order.h"
#include "translate/page_format.h"

// Every byte of `text` in overstrike bold (c, backspace, c) or underline
// (underscore, backspace, c).
inline std::string overstruck(std::string_view text, bool underline) {
  std::string out;
  for (char c : text) {
    out.push_back(underline ? kUnderscore : c);
    out.push_back(kBackspace);
    out.push_back(c);
  }
  return out;
}
inline std::string bold(std::string_view text) { return overstruck(text, false); }
inline std::string underlined(std::string_view text) { return overstruck(text, true); }

inline std::string le32(std::uint32_t n) {
  auto bytes = encode_le32(n);
  return {bytes.begin(), bytes.end()};
}

// One data file record: the page's length prefix and the page.
inline std::string record(std::string_view page) {
  return le32(static_cast<std::uint32_t>(page.size())) + std::string(page);
}

// The data file of `pages`: their records, one after another.
inline std::string data_file(const std::vector<std::string>& pages) {
  std::string data;
  for (const std::string& page : pages) data += record(page);
  return data;
}

// A page's header block as the translator writes it.
inline std::string header_block(const std::string& title, const std::string& type,
                                const std::string& shortdesc) {
  return ".RH userbook " + title + " " + type + " \"date\" 1993\n" + bold(title) + "\n" + title +
         " - " + shortdesc + "{END}\n";
}
