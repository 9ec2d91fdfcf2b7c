// The frame of every page.
#include "serve/page_frame.h"

#include "pages/charset.h"
#include "pages/html.h"

std::string escaped(std::string_view text) {
  std::string out;
  append_escaped_html(out, text);
  return out;
}

std::string shown_name(std::string_view name) {
  // The charset is guessed from the name's own bytes, and decoding comes before escaping because
  // escaped() takes UTF-8.
  return escaped(decode_text(name, guess_charset(name)));
}

std::string url_encoded(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : name) {
    // Where char is signed, a byte from 0x80 up is negative; without the cast, `byte >> 4` would
    // index before kHex.
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                       (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                       c == '~';
    if (plain) {
      out.push_back(c);
    } else {
      out.push_back('%');
      // The high half goes first: '#' is 0x23, so it becomes "%23".
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xf]);
    }
  }
  return out;
}

// A '/' in the name turns into %2F, so the name stays a single path segment.
std::string recipe_url(std::string_view name) { return "/recipe/" + url_encoded(name); }

std::string page_start(std::string_view title, std::string_view before_content) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  // The title is escaped here, so callers pass plain text; `before_content` goes in as it stands
  // and must already be HTML.
  out.append(escaped(title));
  out.append(
      "</title>\n<link rel=\"stylesheet\" href=\"/serve.css\">\n"
      "<script src=\"/serve.js\" defer></script>\n</head>\n"
      "<body data-live-updates=\"0\">\n<nav><a href=\"/\">Recipes</a> "
      "<a href=\"/book\">Book</a></nav>\n");
  out.append(before_content);
  out.append("<main id=\"content\">\n");
  return out;
}

std::string page_end() { return "</main>\n</body>\n</html>\n"; }
