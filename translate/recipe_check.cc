// The recipe checker.
#include "translate/recipe_check.h"

#include "translate/diagnostics.h"
#include "translate/page_sink.h"
#include "translate/recipe_source.h"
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
          title_line, 0};
}

// Hears the translation of one recipe and writes what it hears.
class CheckListener : public Diagnostics {
 public:
  CheckListener(RecipeChecker& checker, const std::string& name)
      : checker_(checker), name_(name) {}

  bool wants_warnings() const override { return true; }
  void report(const Diagnostic& diagnostic) override {
    checker_.finding(name_, diagnostic);
  }
  void header_block(std::string_view title, std::size_t title_line) override {
    auto [first, inserted] = checker_.titles_.try_emplace(std::string(title), name_, title_line);
    const auto& [file, first_line] = first->second;
    if (!inserted && file != name_)
      checker_.finding(name_, shared_title_warning(title, title_line, file, first_line));
  }

 private:
  RecipeChecker& checker_;
  const std::string& name_;
};

bool RecipeChecker::check(int fd, const std::string& name) {
  CheckListener listener(*this, name);
  MeasuringPageSink page;
  RecipeSource in(fd, RecipeSource::FileKind::kRegular);
  return translate(in, listener, page);
}

void RecipeChecker::finding(const std::string& name, const Diagnostic& diagnostic) {
  if (diagnostic.level == Level::kError) ++errors_;
  if (diagnostic.level == Level::kWarning) ++warnings_;
  out_(printable(name) + ":" + finding_text(diagnostic) + "\n");
}

