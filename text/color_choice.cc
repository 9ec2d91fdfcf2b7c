// Deciding whether to write escape sequences.
#include "text/color_choice.h"

// The match is exact, case included: "Auto" and "" both give nullopt.
std::optional<ColorWhen> color_when_named(std::string_view word) {
  if (word == "auto") return ColorWhen::kAuto;
  if (word == "always") return ColorWhen::kAlways;
  if (word == "never") return ColorWhen::kNever;
  return std::nullopt;
}

bool writes_color(ColorWhen when, bool to_terminal, const ColorEnvironment& environment) {
  if (when != ColorWhen::kAuto) return when == ColorWhen::kAlways;
  // Each pointer is tested before it is read, since an unset variable is null; a NO_COLOR of ""
  // counts as unset.
  const bool no_color = environment.no_color && *environment.no_color;
  const bool dumb = environment.term && std::string_view(environment.term) == "dumb";
  return to_terminal && !no_color && !dumb;
}
