// The faults a recipe can have, the warnings a checker gives beside them,
// and who hears of them. The builder listens to nothing: it ends the run at
// the first fault, with its message and nothing else. A checker listens:
// it hears every fault with its line and column, and the translation goes
// on after each as well as it can, so that one fault does not hide the
// next.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr std::string_view kTypeCodeWrongSize = ".TYPE code text is the wrong size";
constexpr std::string_view kTitleHasSpace = "recipe title cannot contain spaces";
constexpr std::string_view kShortdescBeforeType = ".SHORTDESC encountered before .TYPE";
constexpr std::string_view kShortdescBeforeTitle = ".SHORTDESC encountered before .TITLE";
constexpr std::string_view kMissingSection = "mandatory section not present or incomplete";
constexpr std::string_view kUnclosedSpan = "'}' missing (must be on same line as '{')";

// What the builder accepts but a reader of the book would feel.
constexpr std::string_view kTextBeforeHeader =
    "text before the first header block stands above the page's header line";
constexpr std::string_view kLiteralMarker =
    "the cookbook reader takes this text for its own marker";
constexpr std::string_view kBackspaceByte =
    "a backspace byte makes the reader show the bytes around it struck over";

// "the rest of this .TYPE line is ignored", for the directive named.
std::string directive_with_text(std::string_view directive);

struct RecipeFault {
  std::string message;
  std::size_t line;    // 1 for the first line of the recipe
  std::size_t column;  // 1 for a line's first byte; 0 where no column applies
};

class RecipeObserver {
 public:
  virtual ~RecipeObserver() = default;
  // A fault: the builder would stop here.
  virtual void fault(const RecipeFault& fault) = 0;
  virtual void warning(const RecipeFault& warning) = 0;
  // A header block for `title` was written at `line`.
  virtual void header_block(std::string_view title, std::size_t line) = 0;
};
