// The one text layer of every program: Unicode text in UTF-8 (its
// validity, width and whole characters), and the 8-bit character sets
// recipes and books are written in: code page 437 (DOS, the cookbook
// reader's), Windows-1252 and Latin-1. Shared by the viewer, which shows
// pages, the importer, which writes them, and the console.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0.
std::size_t utf8_sequence_length(std::string_view bytes);
// How long a UTF-8 sequence that begins with `lead` is, or 0 if no valid
// one begins with it.
std::size_t utf8_lead_length(unsigned char lead);
// The code point of the valid UTF-8 sequence of `length` bytes at the start
// of `bytes`.
char32_t decode_utf8(std::string_view bytes, std::size_t length);
void append_utf8(char32_t code, std::string& out);
bool is_valid_utf8(std::string_view bytes);

// Whether bytes that arrive one at a time are valid UTF-8, all together.
class Utf8Validator {
 public:
  void feed(char byte);
  // Whether everything fed is valid, with no sequence left unfinished.
  bool valid() const { return valid_ && pending_size_ == 0; }
  // Whether something fed was invalid: nothing fed later changes that.
  bool failed() const { return !valid_; }
  // Whether a sequence is begun and not yet finished.
  bool pending() const { return pending_size_ != 0; }

 private:
  bool valid_ = true;
  char pending_[4] = {};
  std::size_t pending_size_ = 0;
  std::size_t needed_ = 0;
};

// How many bytes at the start of `utf8` end with a whole character: all of
// them, less a sequence begun at the end and not finished.
std::size_t whole_characters(std::string_view utf8);
// How many bytes at the start of `bytes` are below 0x80, looked at eight at
// a time.
std::size_t ascii_prefix_length(std::string_view bytes);
// The width of UTF-8 text in characters, a fair guess of its columns: every
// byte that does not continue a character counts one.
std::size_t utf8_width(std::string_view text);
// How many bytes of UTF-8 text hold its first `width` characters.
std::size_t utf8_prefix_bytes(std::string_view text, std::size_t width);

enum class Charset { kUtf8, kCp437, kCp1252, kLatin1 };

// "utf-8", "cp437", "cp1252" or "latin1", or one of their usual other
// names ("UTF8", "IBM437", "Windows-1252", "ISO-8859-1"), in any case; each
// program says which sets it takes.
std::optional<Charset> charset_named(std::string_view name);

// The character a byte stands for in an 8-bit set (bytes below 0x80 are
// ASCII in all of them); U+FFFD for the few bytes Windows-1252 leaves
// undefined, and for a byte of 0x80 or more alone in UTF-8.
char32_t code_page_character(unsigned char byte, Charset page);
// The byte that stands for `code` in an 8-bit set, if it has one.
std::optional<unsigned char> code_page_byte(char32_t code, Charset page);
// Bytes in an 8-bit set as UTF-8.
std::string code_page_to_utf8(std::string_view bytes, Charset page);
