// The faults a recipe can have, and where they go. The builder ends the run
// at the first one (with its message and nothing else); a checker can
// collect every fault of a recipe with its line and column instead, and the
// translation goes on after each as well as it can.
#pragma once

#include <cstddef>
#include <string_view>

constexpr std::string_view kTypeCodeWrongSize = ".TYPE code text is the wrong size";
constexpr std::string_view kTitleHasSpace = "recipe title cannot contain spaces";
constexpr std::string_view kShortdescBeforeType = ".SHORTDESC encountered before .TYPE";
constexpr std::string_view kShortdescBeforeTitle = ".SHORTDESC encountered before .TITLE";
constexpr std::string_view kMissingSection = "mandatory section not present or incomplete";
constexpr std::string_view kUnclosedSpan = "'}' missing (must be on same line as '{')";

struct RecipeFault {
  std::string_view message;
  std::size_t line;    // 1 for the first line of the recipe
  std::size_t column;  // 1 for a line's first byte; 0 where no column applies
};

class FaultSink {
 public:
  virtual ~FaultSink() = default;
  // Takes one fault; may end the run by throwing, or return to go on.
  virtual void report(const RecipeFault& fault) = 0;
};
