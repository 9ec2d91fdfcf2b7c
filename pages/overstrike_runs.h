// A page line's overstrike read a run at a time: the plain stretches
// between backspaces are found with memchr and handed over whole, and a
// stretch of struck characters is told by its shape, three bytes each. It
// reads a line exactly as translate/page_parts.h's OverstrikeDecoder does,
// for the readers that must not pay a call for every byte.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "translate/page_parts.h"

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
