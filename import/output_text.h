// Text for the recipe files the importer writes, in the character set the
// user chose: code page 437 (the DOS reader's, the default), UTF-8 or
// Latin-1. What the set lacks is written as near as ASCII allows: curly
// quotes as straight ones, dashes as "-", "…" as "...", a vulgar fraction
// as "3/4", "œ" as "oe", an accented letter as its base letter. What is
// left becomes "?", and is counted.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/unicode.h"

class OutputText {
 public:
  explicit OutputText(Charset charset) : charset_(charset) {}

  // `utf8` in the output character set.
  std::string encode(std::string_view utf8);
  // The same, after what `out` holds: for a buffer used again.
  void append_encoded(std::string_view utf8, std::string& out);
  // The same in upper case, for a title: a letter whose capital the set
  // lacks keeps its base letter (ê becomes E in code page 437, é É).
  std::string encode_upper(std::string_view utf8);

  // How many characters became "?" since the last call.
  std::size_t take_unknown() {
    const std::size_t unknown = unknown_;
    unknown_ = 0;
    return unknown;
  }

 private:
  void append(char32_t code, std::string& out);
  Charset charset_;
  std::size_t unknown_ = 0;
};

// The ASCII that stands in for a character, if it has one: "3/4" for "¾",
// "e" for "é", "'" for "’".
std::optional<std::string> ascii_for(char32_t code);

// The capital of a Latin letter (ASCII, Latin-1 and Latin Extended-A), or
// the character itself.
char32_t latin_upper(char32_t code);
