// Reporting what the translation finds.
#include "translate/translation_state.h"

#include "translate/page_format.h"
#include "translate/recipe_faults.h"

void TranslationState::report(const RecipeRule& rule, std::string_view message,
                              std::size_t column) {
  // The fault is placed at `line`, so that must already be set to the line being handled.
  diagnostics.report({Level::kError, std::string(message), line, column, rule.name});
}

void TranslationState::warn(const RecipeRule& rule, std::string_view message,
                            std::size_t column) {
  if (warnings)
    diagnostics.report({Level::kWarning, std::string(message), line, column, rule.name});
}

void TranslationState::warn_of_backspace(std::string_view bytes, std::size_t column) {
  if (!warnings || backspace_warned_line == line) return;
  if (std::size_t at = bytes.find(kBackspace); at != std::string_view::npos) {
    // `at` counts from the start of `bytes`: with `column` 5 and a backspace at offset 2, the
    // warning names column 7.
    warn(kRuleBackspace, kBackspaceByte, column + at);
    backspace_warned_line = line;
  }
}
