// The one way a run fails: `fail` throws a FatalError, which only `main`
// catches. `main` then reports the message, removes what the run made and
// exits with status 255. Code below the driver never exits the process, so
// it can be tested in-process.
#pragma once

#include <stdexcept>
#include <string>

class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& message);
