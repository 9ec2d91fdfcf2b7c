// Writing JSON strings.
#include "text/json_text.h"

#include "text/unicode.h"

namespace {

// Builds a quoted JSON string in one pass from the front. Each step takes a whole valid UTF-8
// sequence or a single byte, so the loop moves on whatever the input holds.
constexpr char kHexDigits[] = "0123456789abcdef";

void append_u_escape(unsigned char byte, std::string& out) {
  out += "\\u00";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0xF];
}

// The escape of an ASCII byte, or nothing if it stands as it is.
std::string_view short_escape(char byte) {
  switch (byte) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: return "";
  }
}

}  // namespace

std::string json_string(std::string_view bytes) {
  std::string out = "\"";
  while (!bytes.empty()) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    std::size_t taken = 1;
    if (byte >= 0x80) {
      taken = utf8_sequence_length(bytes);
      // Only this byte is given up: the next one may begin a valid sequence, so reading resumes
      // there.
      if (taken == 0) {
        append_u_escape(byte, out);
        taken = 1;
      } else {
        out.append(bytes.substr(0, taken));
      }
    } else if (std::string_view escape = short_escape(bytes[0]); !escape.empty()) {
      out += escape;
    } else if (byte < 0x20 || byte == 0x7F) {
      append_u_escape(byte, out);
    } else {
      out += bytes[0];
    }
    bytes.remove_prefix(taken);
  }
  return out += '"';
}
