// Whether a program writes colour and other escape sequences, as Unix
// programs decide it: --color=always or never says so outright, and auto
// (the default) writes them only to a terminal, and never when NO_COLOR is
// set to anything but "" (no-color.org) or TERM is "dumb".
#pragma once

#include <optional>
#include <string_view>

#include "text/command_line.h"

enum class ColorWhen { kAuto, kAlways, kNever };

// The row of --color in a program's table of options.
inline constexpr OptionRow kColorOption{"--color", "auto|always|never",
                                        "when to colour (auto: on a terminal)"};

// "auto", "always" or "never"; nothing for another word.
std::optional<ColorWhen> color_when_named(std::string_view word);

// What the environment says, as getenv gives it (null where unset).
struct ColorEnvironment {
  const char* no_color;
  const char* term;
};

// Whether escape sequences are written, to an output that is a terminal or
// not.
bool writes_color(ColorWhen when, bool to_terminal, const ColorEnvironment& environment);
