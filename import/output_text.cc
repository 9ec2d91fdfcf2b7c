// Encoding into the output character set, with transliteration.
#include "import/output_text.h"

#include <array>

#include "text/unicode.h"

namespace {

// The base letters of U+00C0 to U+00FF, each of one or two letters.
constexpr std::array<const char*, 64> kLatin1Letters = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "x", "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", "/", "o", "u", "u", "u", "u", "y", "th", "y"};

// The base letters of U+0100 to U+017F (Latin Extended-A).
constexpr std::array<const char*, 128> kExtendedLetters = {
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",
    "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o",
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",
    "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",
    "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s"};

// `ascii_for` takes the first entry whose code matches, so a code entered twice would get the
// earlier text.
struct Stand {
  char32_t code;
  const char* ascii;
};

// Punctuation, fractions and signs that recipes hold.
constexpr Stand kStandIns[] = {
    {0x00A0, " "},   {0x00AB, "\""},  {0x00BB, "\""},  {0x00BC, "1/4"}, {0x00BD, "1/2"},
    {0x00BE, "3/4"}, {0x00B0, " deg"}, {0x00B7, "."},  {0x00A9, "(C)"}, {0x00AE, "(R)"},
    {0x2010, "-"},   {0x2011, "-"},   {0x2012, "-"},   {0x2013, "-"},   {0x2014, "-"},
    {0x2015, "-"},   {0x2018, "'"},   {0x2019, "'"},   {0x201A, "'"},   {0x201B, "'"},
    {0x201C, "\""},  {0x201D, "\""},  {0x201E, "\""},  {0x201F, "\""},  {0x2022, "*"},
    {0x2026, "..."}, {0x2032, "'"},   {0x2033, "\""},  {0x2039, "<"},   {0x203A, ">"},
    {0x2044, "/"},   {0x2212, "-"},   {0x00D7, "x"},   {0x2122, "(TM)"}, {0x20AC, "EUR"},
    {0x2009, " "},   {0x200A, " "},   {0x202F, " "},   {0x2002, " "},   {0x2003, " "},
    {0x2150, "1/7"}, {0x2151, "1/9"}, {0x2152, "1/10"}, {0x2153, "1/3"}, {0x2154, "2/3"},
    {0x2155, "1/5"}, {0x2156, "2/5"}, {0x2157, "3/5"}, {0x2158, "4/5"}, {0x2159, "1/6"},
    {0x215A, "5/6"}, {0x215B, "1/8"}, {0x215C, "3/8"}, {0x215D, "5/8"}, {0x215E, "7/8"},
    {0x2189, "0/3"}, {0xFB00, "ff"},  {0xFB01, "fi"},  {0xFB02, "fl"},
};

}  // namespace

// The table of signs is searched before the letter ranges, so an entry there wins: U+00D7 is found
// in it and never reaches `kLatin1Letters`, which holds "x" for it as well.
std::optional<std::string> ascii_for(char32_t code) {
  for (const Stand& stand : kStandIns)
    if (stand.code == code) return std::string(stand.ascii);
  // The range check keeps the index inside the 64 entries: U+00E9 gives 0xE9 - 0xC0 = 41, which is
  // "e".
  if (code >= 0xC0 && code <= 0xFF) return std::string(kLatin1Letters[code - 0xC0]);
  // U+0153 gives index 83, "oe"; the last code, U+017F, gives 127, the end of the table.
  if (code >= 0x100 && code <= 0x17F) return std::string(kExtendedLetters[code - 0x100]);
  // `append` turns this into "?", while `name_stem` in recipe_folder.cc leaves the character out
  // of the file name.
  return std::nullopt;
}

char32_t latin_upper(char32_t code) {
  if (code >= 'a' && code <= 'z') return code - 0x20;
  // U+00F7 is the division sign: taking 0x20 from it would give U+00D7, the multiplication sign. ß
  // (U+00DF) lies below the range and stays as it is.
  if (code >= 0xE0 && code <= 0xFE && code != 0xF7) return code - 0x20;
  // The capital of ÿ lies outside Latin-1; the usual step of 0x20 would land on ß.
  if (code == 0xFF) return 0x178;
  if (code >= 0x100 && code <= 0x17F) {
    // Capital and small alternate; the order flips from U+0139 to U+0148
    // and from U+0179 to U+017E.
    const bool odd_small = (code < 0x139 || (code > 0x148 && code < 0x179));
    // Without this line ı (U+0131) would become U+0130 and U+0149 would become U+0148, which are
    // different letters.
    if (code == 0x131 || code == 0x138 || code == 0x149 || code == 0x17F) return code;
    // œ, U+0153, is odd and becomes U+0152.
    if (odd_small && code % 2 == 1) return code - 1;
    // ž, U+017E, is even and becomes U+017D.
    if (!odd_small && code % 2 == 0) return code - 1;
  }
  return code;
}

// UTF-8 output returns at once, so `unknown_` grows for the code pages alone.
void OutputText::append(char32_t code, std::string& out) {
  if (charset_ == Charset::kUtf8) return append_utf8(code, out);
  if (std::optional<unsigned char> byte = code_page_byte(code, charset_)) {
    out.push_back(static_cast<char>(*byte));
  } else if (std::optional<std::string> ascii = ascii_for(code)) {
    out.append(*ascii);
  } else {
    out.push_back('?');
    ++unknown_;
  }
}

// Text that is not valid UTF-8 has already been decoded from its own
// character set by the reader; a stray byte here is unknown.
std::string OutputText::encode(std::string_view utf8) {
  std::string out;
  // A first guess at the size, not a limit: U+2152 takes three bytes in UTF-8 and becomes the four
  // of "1/10".
  out.reserve(utf8.size());
  append_encoded(utf8, out);
  return out;
}

void OutputText::append_encoded(std::string_view utf8, std::string& out) {
  while (!utf8.empty()) {
    // ASCII is itself in every output set.
    const std::size_t ascii = ascii_prefix_length(utf8);
    out.append(utf8.substr(0, ascii));
    utf8.remove_prefix(ascii);
    // The run may have reached the end of the text, and the decoding below needs at least one
    // byte.
    if (utf8.empty()) break;
    const std::size_t length = utf8_sequence_length(utf8);
    // No valid sequence starts here. Dropping a single byte keeps the loop moving and lets
    // decoding pick up again at the very next one.
    if (length == 0) {
      append(kReplacementCharacter, out);
      utf8.remove_prefix(1);
      continue;
    }
    append(decode_utf8(utf8, length), out);
    utf8.remove_prefix(length);
  }
}

std::string OutputText::encode_upper(std::string_view utf8) {
  std::string upper;
  upper.reserve(utf8.size());
  while (!utf8.empty()) {
    // ASCII, most of a title, is copied as it stands: its letters are
    // upper-cased with the stand-ins', below.
    const std::size_t ascii = ascii_prefix_length(utf8);
    upper.append(utf8.substr(0, ascii));
    utf8.remove_prefix(ascii);
    if (utf8.empty()) break;
    const std::size_t length = utf8_sequence_length(utf8);
    if (length == 0) {
      upper.push_back('?');
      utf8.remove_prefix(1);
      continue;
    }
    append_utf8(latin_upper(decode_utf8(utf8, length)), upper);
    utf8.remove_prefix(length);
  }
  std::string out = encode(upper);
  // A stand-in may be lower case ("ss" for ß).
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  return out;
}
