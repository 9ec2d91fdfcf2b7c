// The ready-made listeners.
#include "translate/diagnostics.h"

#include <algorithm>

#include "platform/fatal.h"

void FailOnError::report(const Diagnostic& diagnostic) {
  if (diagnostic.level == Level::kError) fail(diagnostic.message);
}

std::size_t CollectedDiagnostics::count(Level level) const {
  return static_cast<std::size_t>(std::count_if(
      found_.begin(), found_.end(), [&](const Diagnostic& d) { return d.level == level; }));
}
