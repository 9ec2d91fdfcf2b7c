// The ready-made listeners, and the messages built from parts.
#include "translate/diagnostics.h"

#include <algorithm>

#include "platform/fatal.h"
#include "translate/recipe_faults.h"

void FailOnError::report(const Diagnostic& diagnostic) {
  if (diagnostic.level == Level::kError) fail(diagnostic.message);
}

std::size_t CollectedDiagnostics::count(Level level) const {
  return static_cast<std::size_t>(std::count_if(
      found_.begin(), found_.end(), [&](const Diagnostic& d) { return d.level == level; }));
}

std::string directive_with_text(std::string_view directive) {
  return "the rest of this " + std::string(directive) + " line is ignored";
}

std::string missing_sections_note(std::string_view missing) {
  return "not given, or not followed by its line: " + std::string(missing);
}
