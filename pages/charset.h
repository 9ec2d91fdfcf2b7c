// Turning page bytes into text to show: pages hold 8-bit bytes whose
// character set the book does not record. A page that is valid UTF-8 is
// taken as UTF-8, any other as code page 437, the DOS character set.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/unicode.h"
#include "translate/overstrike.h"

// The character set to read `bytes` in when none is asked for.
Charset guess_charset(std::string_view bytes);

// How many bytes the character starting at `bytes[0]` takes (1 unless the
// charset is UTF-8 and the bytes are valid UTF-8).
std::size_t character_length(std::string_view bytes, Charset charset);

// Appends one character, `bytes[0, character_length)`, as UTF-8. Control
// characters other than tab (C0, DEL and C1, however they are encoded)
// become U+FFFD, so that no byte of a page can drive a terminal or break a
// document.
void append_character(std::string_view bytes, Charset charset, std::string& out);

// Decodes bytes with no overstrike, such as a title, into UTF-8.
std::string decode_text(std::string_view bytes, Charset charset);

// Guesses the character set of a page that arrives in pieces: UTF-8 if all
// its bytes, without the overstrike, are valid UTF-8, else code page 437.
// Only bytes of 0x80 or more can make a page other than UTF-8, so a piece
// without one is passed over a word at a time, and nothing is looked at
// once the page is known not to be UTF-8.
class CharsetGuesser {
 public:
  void feed(std::string_view bytes);
  Charset guess();

 private:
  // Feeds bytes through the overstrike reader into the validator.
  void decode(std::string_view bytes);
  // Feeds characters read into the validator.
  void validate(std::string_view characters);
  OverstrikePieces overstrike_;
  Utf8Validator utf8_;
};

// The character set a page is shown in: the one asked for, or else the one
// its bytes fit.
Charset page_charset(std::string_view page, std::optional<Charset> asked = std::nullopt);
