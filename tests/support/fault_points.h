// Fault injection over every point of a run: the run is repeated with the
// first, the second, ... call of a kind failing (through the preloaded
// fault shim), until a run meets fewer such calls than the one chosen.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

// A kind of call the fault shim fails (see fault_environment), with the
// errno it fails with, named for a parameterized test.
struct FaultKind {
  const char* name;
  const char* kind;
  int error;
  friend void PrintTo(const FaultKind& c, std::ostream* os) { *os << c.name; }
};

// Runs `run` with call n = 1, 2, ... of `kind` (see fault_environment)
// failing with `error`. `faulted` judges each run in which the fault was
// met, with its n; `clean` the last run, which met none. Returns how many
// runs met the fault.
inline int for_each_fault_point(const std::string& kind, int error,
                                const std::function<RunResult(RunOptions)>& run,
                                const std::function<void(const RunResult&, int)>& faulted,
                                const std::function<void(const RunResult&)>& clean) {
  TempDir marks;
  const std::string mark = marks.file("injected");
  int met = 0;
  for (int n = 1;; ++n) {
    RunOptions options;
    options.environment = fault_environment(kind, n, error, mark);
    RunResult result = run(options);
    if (!std::filesystem::exists(mark)) {
      clean(result);
      return met;
    }
    std::filesystem::remove(mark);
    ++met;
    faulted(result, n);
  }
}
