// The folder the importer writes recipe files into.
//
// Names are DOS 8.3 and safe on every system: up to eight capital letters
// and digits taken from the title (its accented letters as their base
// letters), "RECIPE" for a title with none, then ".REC". No name, numbered
// or not, is a DOS device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9). A name taken in the folder
// (compared without case) gives way to the next: "PANCAKES.REC",
// "PANCAKE2.REC", ... "PANCAK10.REC", the title's name series.
//
// Only the files of a recipe's own name series can be that recipe again:
// one of the same size whose bytes are the recipe's means it is there
// already, and importing twice changes nothing; one that holds the same
// title (as the translator reads it) is named beside the new file, or with
// `replace` replaced by it. Nothing else is ever overwritten. Opening the
// folder reads its listing only; a file is read when one of those
// questions is asked of it, a buffer at a time.
//
// A file is written whole or not at all: under a temporary name first,
// then given its name; a failure, or an interrupt, leaves no part of it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/result.h"

class RecipeFolder {
 public:
  struct Options {
    bool dry_run = false;  // nothing is ever written
    bool replace = false;  // a file of the same title is replaced
  };
  // Reads the names in `path`. In a dry run a folder that is not there is
  // taken as empty.
  static Result<RecipeFolder> open(const std::string& path, Options options);

  enum class Outcome { kWritten, kReplaced, kAlreadyThere, kFailed };
  struct Placed {
    Outcome outcome;
    std::string name;  // the file's name, but for kFailed the one it was to have
    std::string why;   // for kFailed
    // For kWritten: a file that was there before, of the same title, which
    // the new one is beside.
    std::string same_title;
  };
  // Writes `bytes` as a recipe file named after `title` (UTF-8), whose
  // .TITLE section holds `file_title`.
  Placed place(const std::string& title, const std::string& file_title, const std::string& bytes);

 private:
  // A file of a name series, whether the folder held it or this run wrote it.
  struct Member {
    std::string name;
    std::uint64_t size = 0;
    bool regular = true;
    bool written_here = false;
    bool title_read = false;
    std::string title;  // empty if the file gives none
  };
  // The files of one stem's series so far, and the number that comes next.
  struct Series {
    std::vector<Member> members;
    unsigned next = 1;
  };

  RecipeFolder(std::string path, Options options) : path_(std::move(path)), options_(options) {}
  // The series of `stem`, with every name the folder holds up to the next
  // free one.
  Series& series_of(const std::string& stem);
  bool holds_bytes(const Member& member, const std::string& bytes) const;
  const std::string& title_of(Member& member) const;
  Result<Done> write(const std::string& name, const std::string& bytes, bool replacing);

  std::string path_;
  Options options_;
  // Every entry's name in upper case, to its name as it is.
  std::map<std::string, std::string> names_;
  std::map<std::string, Series> series_;
};

// The name stem a title gives: at most eight capital letters and digits.
std::string name_stem(const std::string& title);
