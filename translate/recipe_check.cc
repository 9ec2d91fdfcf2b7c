// The recipe checker.
#include "translate/recipe_check.h"

#include <algorithm>
#include <limits>

#include "translate/page_sink.h"
#include "translate/recipe_rules.h"
#include "translate/translate.h"
#include "text/printable.h"

std::string_view level_name(Level level) {
  switch (level) {
    case Level::kError: return "error";
    case Level::kWarning: return "warning";
    case Level::kNote: return "note";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new level is left out.
  return "note";
}

namespace {

// "LINE:COLUMN:" or "LINE:".
std::string place_text(const Diagnostic& diagnostic) {
  std::string text = std::to_string(diagnostic.line) + ":";
  if (diagnostic.column > 0) text += std::to_string(diagnostic.column) + ":";
  return text;
}

// " [rule]", as GCC ends a warning with its option; nothing for a note.
std::string rule_text(const Diagnostic& diagnostic) {
  return diagnostic.rule.empty() ? "" : " [" + std::string(diagnostic.rule) + "]";
}

}  // namespace

std::string finding_text(const Diagnostic& diagnostic) {
  return place_text(diagnostic) + " " + std::string(level_name(diagnostic.level)) + ": " +
         diagnostic.message + rule_text(diagnostic);
}

Diagnostic shared_title_warning(std::string_view title, std::size_t title_line,
                                std::string_view first_file, std::size_t first_line) {
  // The column is 0, so the warning sorts after those at a column of the title's line.
  return {Level::kWarning,
          "the title " + printable(title) + " is also the title of " +
              printable(first_file) + ":" + std::to_string(first_line) +
              ", and the reader's index shows both alike",
          title_line, 0, kRuleDuplicateTitle.name};
}

namespace {

std::string_view level_color(Level level, const FindingColors& colors) {
  switch (level) {
    case Level::kError: return colors.error;
    case Level::kWarning: return colors.warning;
    case Level::kNote: return colors.note;
  }
  return colors.note;
}

// "FILE:LINE:COLUMN: level: MESSAGE [rule]", parts set off in `colors`.
std::string finding_line(const std::string& file, const Diagnostic& diagnostic,
                         const FindingColors& colors) {
  // `off` closes both coloured parts, the place and the level with its colon; message and rule
  // stay plain. With the default empty colours the same steps give plain text.
  std::string line = std::string(colors.place) + file + ":" + place_text(diagnostic) +
                     std::string(colors.off) + " ";
  line.append(level_color(diagnostic.level, colors))
      .append(level_name(diagnostic.level))
      .append(":")
      .append(colors.off)
      .append(" ")
      .append(diagnostic.message)
      .append(rule_text(diagnostic));
  return line + "\n";
}

}  // namespace

std::string finding_lines(const RecipeFinding& finding, const FindingColors& colors) {
  const std::string file = printable(finding.file);
  std::string lines = finding_line(file, finding.diagnostic, colors);
  for (const Diagnostic& note : finding.notes) lines += finding_line(file, note, colors);
  return lines;
}

namespace {

// Where a finding stands in its file's order: a finding of the whole line
// after those at a column of it.
std::pair<std::size_t, std::size_t> place(const RecipeFinding& finding) {
  const Diagnostic& at = finding.diagnostic;
  return {at.line, at.column > 0 ? at.column : std::numeric_limits<std::size_t>::max()};
}

}  // namespace

// Hears the translation of one recipe and keeps what it hears, each note
// with the finding before it.
class CheckListener : public Diagnostics {
 public:
  // The name is held by reference, so the caller's string must outlive the listener; in
  // RecipeChecker::check both last for the one call.
  CheckListener(RecipeChecker& checker, const std::string& name)
      : checker_(checker), name_(name) {}

  bool wants_warnings() const override { return true; }
  void report(const Diagnostic& diagnostic) override {
    checker_.count(diagnostic);
    // A note with no finding before it becomes a finding of its own rather than being lost.
    if (diagnostic.level == Level::kNote && !findings_.empty())
      findings_.back().notes.push_back(diagnostic);
    else
      findings_.push_back({name_, diagnostic, {}});
  }
  void header_block(std::string_view title, std::size_t title_line) override {
    // try_emplace leaves an existing entry alone, so a third recipe with the same title is also
    // measured against the first one, not the second.
    auto [first, inserted] = checker_.titles_.try_emplace(std::string(title), name_, title_line);
    const auto& [file, first_line] = first->second;
    // A recipe that repeats its own title is not warned. Recipes are told apart by name alone, so
    // two checked under one name count as the same recipe here.
    if (!inserted && file != name_)
      report(shared_title_warning(title, title_line, file, first_line));
  }

  // The findings in their file's order, handed on.
  void hand_on() {
    // Stable, so that findings at the same place keep the order they were heard in. Notes lie
    // inside their finding and move with it.
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const RecipeFinding& a, const RecipeFinding& b) { return place(a) < place(b); });
    for (const RecipeFinding& finding : findings_) checker_.out_(finding);
  }

 private:
  RecipeChecker& checker_;
  const std::string& name_;
  std::vector<RecipeFinding> findings_;
};

// Wraps the line sink as a finding sink, so that the listener has only one kind to call. The lines
// come in the default, empty colours.
RecipeChecker::RecipeChecker(LineSink out)
    : out_([out = std::move(out)](const RecipeFinding& finding) { out(finding_lines(finding)); }) {}

bool RecipeChecker::check(int fd, const std::string& name, RecipeSource::FileKind kind) {
  // The listener lives for one recipe, while the counts and titles_ stay in the checker. Recipes
  // whose titles are to be compared must therefore go through the same RecipeChecker.
  CheckListener listener(*this, name);
  MeasuringPageSink page;
  RecipeSource in(fd, kind);
  const bool read = translate(in, listener, page);
  // Called whether or not the file was read to its end, so what was heard before a failed read
  // still reaches the sink.
  listener.hand_on();
  return read;
}

void RecipeChecker::count(const Diagnostic& diagnostic) {
  if (diagnostic.level == Level::kError) ++errors_;
  if (diagnostic.level == Level::kWarning) ++warnings_;
}
