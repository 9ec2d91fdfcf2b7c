// The folder the importer writes recipe files into.
//
// Names are DOS 8.3 and safe on every system: up to eight capital letters
// and digits taken from the title (its accented letters as their base
// letters), "RECIPE" for a title with none, then ".REC". No name, numbered
// or not, is a DOS device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9). A name taken in the folder
// (compared without case) gives way to the next: "PANCAKES.REC",
// "PANCAKE2.REC", ... "PANCAK10.REC". A file already there whose bytes are
// the recipe's is not written again: importing twice changes nothing. An
// existing file is never overwritten.
//
// A file is written whole or not at all: under a temporary name first,
// then given its name; a failure, or an interrupt, leaves no part of it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <optional>

#include "platform/result.h"

class RecipeFolder {
 public:
  // Reads the names in `path`; with `dry_run` nothing is ever written.
  static Result<RecipeFolder> open(const std::string& path, bool dry_run);

  enum class Outcome { kWritten, kAlreadyThere, kFailed };
  struct Placed {
    Outcome outcome;
    std::string name;  // the file's name, for kWritten and kAlreadyThere
    std::string why;   // for kFailed
  };
  // Writes `bytes` as a recipe file named after `title` (UTF-8).
  Placed place(const std::string& title, const std::string& bytes);

 private:
  RecipeFolder(std::string path, bool dry_run) : path_(std::move(path)), dry_run_(dry_run) {}
  // The name of a recipe file of the folder with these bytes, if any.
  std::optional<std::string> identical(const std::string& bytes) const;
  Result<Done> write_new(const std::string& name, const std::string& bytes);
  void add(const std::string& name, const std::string& bytes);

  std::string path_;
  bool dry_run_;
  // Every entry's name in upper case, to its name as it is.
  std::map<std::string, std::string> names_;
  // The recipe files by a hash of their bytes, read once when the folder
  // is opened, so that a recipe already there is found at once.
  std::multimap<std::uint64_t, std::string> by_hash_;
  // Where the search for a free name goes on, per stem: many recipes can
  // share one.
  std::map<std::string, unsigned> next_number_;
};

// The name stem a title gives: at most eight capital letters and digits.
std::string name_stem(const std::string& title);
