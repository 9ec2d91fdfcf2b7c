// Checking recipes the way trevano reads them, with every fault found
// rather than the first: the builder's own translation runs with a
// listener that keeps each fault and warning, named by its rule
// (recipe_rules.h), and hands them on a file at a time in the order of the
// file: by line, and within a line by column, a finding of the whole line
// (no column) after those at a column of it. That is the order the
// translation finds them in but for the warning of a title given before,
// which is known only at the end of the header block. The first error is
// then the one the builder stops at. In the form editors and build tools
// read:
//
//   FILE:LINE:COLUMN: error: MESSAGE [rule]   (or FILE:LINE: where no column applies)
//   FILE:LINE: warning: MESSAGE [rule]
//   FILE:LINE: note: MESSAGE
//
// MESSAGE is trevano's own message for the fault; a note follows the
// finding it belongs to. The fault of a missing section, found at the
// recipe's end, stands at its last line.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "translate/diagnostics.h"
#include "translate/recipe_source.h"

// "error", "warning" or "note".
std::string_view level_name(Level level);

// One finding as a page of findings words it after the file's name, as
// the form above does: "LINE:COLUMN: level: MESSAGE [rule]" (or "LINE:
// level: MESSAGE [rule]" where no column applies), with no line end.
std::string finding_text(const Diagnostic& diagnostic);

// The warning for a header block whose title `title`, given at
// `title_line`, the recipe `first_file` gave first, at `first_line`: the
// reader's index of the book lists a page by its title, so two recipes
// should not share one.
Diagnostic shared_title_warning(std::string_view title, std::size_t title_line,
                                std::string_view first_file, std::size_t first_line);

// A finding of a checked recipe with the notes that belong to it.
struct RecipeFinding {
  std::string file;  // the name the recipe was checked by, as given
  Diagnostic diagnostic;
  std::vector<Diagnostic> notes;
};

// The escape sequences that set parts of a finding's lines off on a
// terminal, as GCC colours its messages: where it is, and the word of its
// level. All empty (the default) for plain text.
struct FindingColors {
  std::string_view place, error, warning, note;
  std::string_view off;  // after each part set off
};

// A finding and its notes in the form above, rule names and all, each line
// ending in "\n", the file's name made printable.
std::string finding_lines(const RecipeFinding& finding, const FindingColors& colors = {});

class RecipeChecker {
 public:
  using FindingSink = std::function<void(const RecipeFinding&)>;
  using LineSink = std::function<void(std::string_view)>;

  // `out` takes the findings.
  explicit RecipeChecker(FindingSink out) : out_(std::move(out)) {}
  // `out` takes each finding's finding_lines.
  explicit RecipeChecker(LineSink out);

  // Checks the recipe in the open file `fd` (a regular file, unless
  // `kind` says it may be anything, such as standard input), named `name`
  // in the findings. False if the file could not be read to its end: the
  // findings up to there stand, and nothing is said of its end.
  bool check(int fd, const std::string& name,
             RecipeSource::FileKind kind = RecipeSource::FileKind::kRegular);

  std::size_t errors() const { return errors_; }
  std::size_t warnings() const { return warnings_; }

 private:
  friend class CheckListener;
  void count(const Diagnostic& diagnostic);

  FindingSink out_;
  std::size_t errors_ = 0;
  std::size_t warnings_ = 0;
  // Where each title was first given a header block (shared_title_warning).
  std::map<std::string, std::pair<std::string, std::size_t>> titles_;
};
