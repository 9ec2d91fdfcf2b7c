// Reading one input of the importer: what format it is, by its content,
// and every recipe it holds, one at a time. MealMaster and MasterCook
// files stream a line at a time, so a file of any size is read in the
// memory of one recipe; a web page or JSON file is read whole, up to
// kLargestPage.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "import/format_reader.h"
#include "text/unicode.h"
#include "translate/line_reader.h"

// The largest web page or JSON file read.
constexpr std::size_t kLargestPage = 16 * 1024 * 1024;
// The most one recipe of a MealMaster or MasterCook file may hold; a larger
// one is left out, and the recipes after it are read.
constexpr std::size_t kLargestRecipe = 16 * 1024 * 1024;

struct InputOptions {
  // The character set of input that is not valid UTF-8; the format's own
  // if none (MealMaster code page 437, MasterCook Windows-1252, a web page
  // what it declares, else Windows-1252).
  std::optional<Charset> from;
};

// Reads the open file `fd`, shown as `name`; `kind` says whether it is
// known to be a regular file, whose end is the first read short of the
// buffer (so a small file costs one read, not two). Returns how many
// recipes it gave; an input that gives none has had its problem reported.
std::size_t read_input(int fd, LineReader::FileKind kind, const std::string& name,
                       const InputOptions& options, const InputEvents& events);
