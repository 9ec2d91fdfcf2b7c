// The ready-made listeners.
#include "translate/diagnostics.h"

#include "platform/fatal.h"

void FailOnError::report(const Diagnostic& diagnostic) {
  // Warnings and notes are dropped; an error ends the run.
  if (diagnostic.level == Level::kError) fail(diagnostic.message);
}
