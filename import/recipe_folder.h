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
// A file is written whole or not at all: with no name, or under a
// temporary one, first, then given its name; a failure, or an interrupt,
// leaves no part of it. A file of the series that opens but cannot be read
// leaves the recipe unwritten: whether it is there already cannot be told.
// Every file operation goes through the FileSystem given (the system's
// unless a test gives one that fails).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/result.h"

class RecipeFolder {
 public:
  struct Options {
    bool dry_run = false;  // nothing is ever written
    bool replace = false;  // a file of the same title is replaced
  };
  // Reads the names in `path`. In a dry run a folder that is not there is
  // taken as empty.
  static Result<RecipeFolder> open(const std::string& path, Options options,
                                   FileSystem& files = real_file_system());

  enum class Outcome { kWritten, kReplaced, kAlreadyThere, kFailed };
  struct Placed {
    Outcome outcome;
    std::string name;  // the file's name; for kFailed, the one it was to have, if known
    // For kFailed: the file it failed on and what failed, "PIE2.REC: cannot
    // write: ..." or "PIE.REC: cannot read: ...".
    std::string why;
    // For kWritten: a file that was there before, of the same title, which
    // the new one is beside.
    std::string same_title;
  };
  // Writes `bytes` as a recipe file named after `title` (UTF-8), whose
  // .TITLE section holds `file_title`.
  Placed place(const std::string& title, const std::string& file_title, const std::string& bytes);

 private:
  // What is known of a file of the folder: learnt when a question needs it,
  // or at once for a file this run wrote.
  struct File {
    std::string name;
    bool written_here = false;
    std::uint64_t size = 0;  // once known
    std::optional<std::uint64_t> hash;
    bool title_read = false;
  };
  using Index = std::uint32_t;
  using ByKey = std::unordered_multimap<std::uint64_t, Index>;
  RecipeFolder(std::string path, Options options, FileSystem& files)
      : path_(std::move(path)), options_(options), file_system_(&files) {}
  // The next free number of `stem`; the titles of the files passed on the
  // way there are learnt.
  Result<unsigned> next_number(const std::string& stem);
  Result<bool> taken(const std::string& stem, unsigned n);
  // The file of `stem`'s series that holds these bytes, if any.
  Result<std::optional<Index>> already_there(const std::string& stem, const std::string& bytes,
                                             std::uint64_t hash);
  // The file of `stem`'s series, there before the run, that holds this title.
  std::optional<Index> titled(const std::string& stem, const std::string& file_title) const;
  void learn_sizes();
  std::string path_of(const File& file) const;
  Result<Done> hash_series(const std::string& stem, std::uint64_t size);
  Result<std::uint64_t> hash_of(File& file);
  Result<bool> holds(const File& file, const std::string& bytes) const;
  Result<Done> write(const std::string& name, const std::string& bytes, bool replacing);

  std::string path_;
  Options options_;
  FileSystem* file_system_;
  std::vector<File> files_;
  // Every entry's name in upper case, to its file.
  std::unordered_map<std::string, Index> names_;
  // Per prefix and width of number ("PANCAK/2" for PANCAK10...PANCAK99),
  // the number below which every such name is taken: names are only ever
  // added, so a search resumes there, and titles whose stems share a
  // prefix do not search the same names again.
  std::unordered_map<std::string, unsigned> taken_below_;
  // Per stem, the same for its whole series: the next recipe of a title
  // already placed starts its search past the names the last one took.
  std::unordered_map<std::string, unsigned> stem_taken_below_;
  // The recipe files there before the run by the key of each part of a
  // name series they are in (see `number_width_key`) and their size, until
  // their bytes are asked for; then all files by the hash of their bytes.
  bool sizes_known_ = false;
  std::map<std::pair<std::string, std::uint64_t>, std::vector<Index>> unhashed_;
  ByKey by_hash_;
  // The files there before the run whose titles were read, by title.
  std::unordered_multimap<std::string, Index> by_title_;
};

// The name stem a title gives: at most eight capital letters and digits.
std::string name_stem(const std::string& title);
