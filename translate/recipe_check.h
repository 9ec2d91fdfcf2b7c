// Checking recipes the way trevano reads them, with every fault found
// rather than the first: the builder's own translation runs with a
// listener that writes each fault and warning as a line in the form editors
// and build tools read,
//
//   FILE:LINE:COLUMN: error: MESSAGE     (or FILE:LINE: where no column applies)
//   FILE:LINE: warning: MESSAGE
//   FILE:LINE: note: MESSAGE
//
// MESSAGE is trevano's own message for the fault. Lines come in the order
// of the recipe; the fault of a missing section, found at its end, stands at
// its last line. Nothing is written but these lines.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

struct Diagnostic;
enum class Level;

// "error", "warning" or "note".
std::string_view level_name(Level level);

// One finding as the checker words it after the file's name:
// "LINE:COLUMN: level: MESSAGE" (or "LINE: level: MESSAGE" where no column
// applies), with no line end.
std::string finding_text(const Diagnostic& diagnostic);

// The warning for a header block whose title `title`, given at
// `title_line`, the recipe `first_file` gave first, at `first_line`: the
// reader's index of the book lists a page by its title, so two recipes
// should not share one.
Diagnostic shared_title_warning(std::string_view title, std::size_t title_line,
                                std::string_view first_file, std::size_t first_line);

class RecipeChecker {
 public:
  // `out` takes the lines of findings.
  explicit RecipeChecker(std::function<void(std::string_view)> out) : out_(std::move(out)) {}

  // Checks the recipe in the open regular file `fd`, named `name` in the
  // findings. False if the file could not be read to its end: the findings
  // up to there stand, and nothing is said of its end.
  bool check(int fd, const std::string& name);

  std::size_t errors() const { return errors_; }
  std::size_t warnings() const { return warnings_; }

 private:
  friend class CheckListener;
  void finding(const std::string& name, const Diagnostic& diagnostic);

  std::function<void(std::string_view)> out_;
  std::size_t errors_ = 0;
  std::size_t warnings_ = 0;
  // Where each title was first given a header block (shared_title_warning).
  std::map<std::string, std::pair<std::string, std::size_t>> titles_;
};
