// The messages of a recipe's faults that are built from parts.
#include "translate/recipe_faults.h"

std::string directive_with_text(std::string_view directive) {
  return "the rest of this " + std::string(directive) + " line is ignored";
}

std::string missing_sections_note(std::string_view missing) {
  return "not given, or not followed by its line: " + std::string(missing);
}

std::string build_failure_line(std::string_view message) {
  return "ERROR: " + std::string(message);
}
