// The one way a run fails: `fail` throws a FatalError, and a program's
// `main` catches it (below the programs a failure is caught only to fail
// again with more said). `main` reports `message_of` what was thrown on
// standard error and ends with its failure status. Code below the programs
// never exits the process, so it can be tested in-process.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A command line that cannot be run: a program ends it with its usage
// status.
class UsageError : public FatalError {
 public:
  using FatalError::FatalError;
};

[[noreturn]] void fail(const std::string& message);

// The message of whatever ended a run: a FatalError's own, or a plain one
// for anything that was not expected.
std::string message_of(std::exception_ptr thrown);
