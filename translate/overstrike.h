// The one reader of a page line's overstrike (page_format.h), for every
// program that reads pages back: c, backspace, c is c in bold; underscore,
// backspace, c is c underlined. An underscore struck over itself is the same
// bytes either way: it is taken as underlined after an underlined byte, as
// bold otherwise, and all_struck and struck_text accept it as either.
//
// A line is read a run at a time: the plain stretches between backspaces are
// found with memchr and handed over whole, and a stretch of struck
// characters is told by its shape, three bytes each, so that no reader pays
// a call for every byte. A line that arrives in pieces is read alike by
// OverstrikePieces.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class Style : unsigned char { kPlain, kBold, kUnderline };

// Bytes [begin, end) of a line, all in one style. A struck run holds three
// bytes for each character, the character last.
struct OverstrikeRun {
  Style style;
  std::size_t begin;
  std::size_t end;
};

// The runs of `line` (without its line feed), in order, each as long as its
// style lasts; `runs` is cleared first, so that a caller can reuse it.
void overstrike_runs(std::string_view line, std::vector<OverstrikeRun>& runs);

// Calls `take(byte)` with the character of each struck triple of `run`.
template <class Take>
void for_each_struck(std::string_view line, const OverstrikeRun& run, Take&& take) {
  for (std::size_t i = run.begin + 2; i < run.end; i += 3) take(line[i]);
}

// The page bytes of characters [first, last) of the struck `run`.
std::string_view struck_bytes(std::string_view line, const OverstrikeRun& run, std::size_t first,
                              std::size_t last);

// Appends the characters of `run` to `text`: its bytes if it is plain, the
// characters struck if not.
void append_characters(std::string_view line, const OverstrikeRun& run, std::string& text);

// Whether every character of `runs` is struck in `style`, as a heading's
// (bold) or a tab tail's (underlined) are: no plain byte, and in the other
// style only underscores, which read either way.
bool all_struck(std::string_view line, std::span<const OverstrikeRun> runs, Style style);

// Whether every character of `line` is struck in `style`, as the translator
// writes a heading or the title of a header block; if so, `text` holds
// them. `text` is room kept by the caller, so that reading a line costs no
// allocation.
bool struck_text(std::string_view line, Style style, std::string& text);

// Reads a line that arrives in pieces, as overstrike_runs reads it whole:
// a triple cut between two pieces is held back (two bytes at most) until
// the next piece settles it. Hands on the line's characters, without their
// overstrike, to `take(characters)` in order, in pieces of its own.
class OverstrikePieces {
 public:
  template <class Take>
  void feed(std::string_view piece, Take&& take) {
    read(piece, [&](std::string_view bytes, const OverstrikeRun& run) {
      if (run.style == Style::kPlain)
        take(bytes.substr(run.begin, run.end - run.begin));
      else
        for_each_struck(bytes, run, [&](char byte) { take(std::string_view(&byte, 1)); });
    });
  }
  // The line has ended: what is held back is plain.
  template <class Take>
  void end_line(Take&& take) {
    take(std::string_view(held_, held_size_));
    held_size_ = 0;
    last_ = Style::kPlain;
  }
  // Whether every byte held back is below 0x80.
  bool holds_only_ascii() const;

 private:
  // Calls `take(bytes, run)` with each run settled, `bytes` being what the
  // run's offsets count in.
  using RunTaker = void (*)(void* taker, std::string_view bytes, const OverstrikeRun& run);
  template <class Take>
  void read(std::string_view piece, Take&& take) {
    read_erased(piece, &take, [](void* taker, std::string_view bytes, const OverstrikeRun& run) {
      (*static_cast<Take*>(taker))(bytes, run);
    });
  }
  void read_erased(std::string_view piece, void* taker, RunTaker take);

  char held_[2] = {};
  std::size_t held_size_ = 0;
  Style last_ = Style::kPlain;  // of the last byte settled
};
