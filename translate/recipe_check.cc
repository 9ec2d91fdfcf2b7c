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
  return "note";
}

std::string finding_text(const Diagnostic& diagnostic) {
  std::string text = std::to_string(diagnostic.line) + ":";
  if (diagnostic.column > 0) text += std::to_string(diagnostic.column) + ":";
  text.append(" ").append(level_name(diagnostic.level)).append(": ");
  return text.append(diagnostic.message);
}

Diagnostic shared_title_warning(std::string_view title, std::size_t title_line,
                                std::string_view first_file, std::size_t first_line) {
  return {Level::kWarning,
          "the title " + printable(title) + " is also the title of " +
              printable(first_file) + ":" + std::to_string(first_line) +
              ", and the reader's index shows both alike",
          title_line, 0, kRuleDuplicateTitle.name};
}

namespace {

// The lines of a finding and its notes, each "FILE:" and `words` of it.
std::string lines_of(const RecipeFinding& finding,
                     std::string (*words)(const Diagnostic& diagnostic)) {
  const std::string file = printable(finding.file) + ":";
  std::string lines = file + words(finding.diagnostic) + "\n";
  for (const Diagnostic& note : finding.notes) lines += file + words(note) + "\n";
  return lines;
}

std::string finding_text_with_rule(const Diagnostic& diagnostic) {
  std::string text = finding_text(diagnostic);
  if (!diagnostic.rule.empty()) text.append(" [").append(diagnostic.rule).append("]");
  return text;
}

}  // namespace

std::string finding_lines(const RecipeFinding& finding) {
  return lines_of(finding, finding_text_with_rule);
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
  CheckListener(RecipeChecker& checker, const std::string& name)
      : checker_(checker), name_(name) {}

  bool wants_warnings() const override { return true; }
  void report(const Diagnostic& diagnostic) override {
    checker_.count(diagnostic);
    if (diagnostic.level == Level::kNote && !findings_.empty())
      findings_.back().notes.push_back(diagnostic);
    else
      findings_.push_back({name_, diagnostic, {}});
  }
  void header_block(std::string_view title, std::size_t title_line) override {
    auto [first, inserted] = checker_.titles_.try_emplace(std::string(title), name_, title_line);
    const auto& [file, first_line] = first->second;
    if (!inserted && file != name_)
      report(shared_title_warning(title, title_line, file, first_line));
  }

  // The findings in their file's order, handed on.
  void hand_on() {
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const RecipeFinding& a, const RecipeFinding& b) { return place(a) < place(b); });
    for (const RecipeFinding& finding : findings_) checker_.out_(finding);
  }

 private:
  RecipeChecker& checker_;
  const std::string& name_;
  std::vector<RecipeFinding> findings_;
};

RecipeChecker::RecipeChecker(LineSink out)
    : out_([out = std::move(out)](const RecipeFinding& finding) {
        out(lines_of(finding, finding_text));
      }) {}

bool RecipeChecker::check(int fd, const std::string& name, RecipeSource::FileKind kind) {
  CheckListener listener(*this, name);
  MeasuringPageSink page;
  RecipeSource in(fd, kind);
  const bool read = translate(in, listener, page);
  listener.hand_on();
  return read;
}

void RecipeChecker::count(const Diagnostic& diagnostic) {
  if (diagnostic.level == Level::kError) ++errors_;
  if (diagnostic.level == Level::kWarning) ++warnings_;
}
