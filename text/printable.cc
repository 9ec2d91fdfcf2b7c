// Bytes shown in messages as printable ASCII.
#include "text/printable.h"

// Escapes byte by byte without decoding UTF-8, so a two-byte letter gives two escapes, as
// \xc3\xa9, and a newline gives \x0a.
std::string printable(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      out.push_back(c);
    } else {
      out.append("\\x").push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xf]);
    }
  }
  return out;
}
