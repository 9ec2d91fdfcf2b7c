// The messages of what a recipe can get wrong: the faults the builder stops
// at, and the warnings a checker gives beside them.
#pragma once

#include <string>
#include <string_view>

constexpr std::string_view kTypeCodeWrongSize = ".TYPE code text is the wrong size";
constexpr std::string_view kTitleHasSpace = "recipe title cannot contain spaces";
constexpr std::string_view kShortdescBeforeType = ".SHORTDESC encountered before .TYPE";
constexpr std::string_view kShortdescBeforeTitle = ".SHORTDESC encountered before .TITLE";
constexpr std::string_view kMissingSection = "mandatory section not present or incomplete";
constexpr std::string_view kUnclosedSpan = "'}' missing (must be on same line as '{')";
constexpr std::string_view kUnreadableRecipe = "cannot read recipe file";
constexpr std::string_view kCannotOpenRecipe = "cannot open recipe file";
constexpr std::string_view kNoRecipeFiles = "no recipe files found";

// The line a failed build ends with on standard error, without its line
// end: "ERROR: " and the message of the fault it stopped at.
std::string build_failure_line(std::string_view message);

// What the builder accepts but a reader of the book would feel.
constexpr std::string_view kTextBeforeHeader =
    "text before the first header block stands above the page's header line";
constexpr std::string_view kLiteralMarker =
    "the cookbook reader takes this text for its own marker";
constexpr std::string_view kBackspaceByte =
    "a backspace byte makes the reader show the bytes around it struck over";

// "the rest of this .TYPE line is ignored", for the directive named.
std::string directive_with_text(std::string_view directive);

// The note that follows kMissingSection: which sections were not given.
std::string missing_sections_note(std::string_view missing);
