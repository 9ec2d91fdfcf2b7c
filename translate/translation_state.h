// What the translation of one recipe knows as it goes: the sections given
// so far, the section the next line belongs to, and who hears of faults.
// Private to the translator: other programs call translate() (translate.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "translate/diagnostics.h"
#include "translate/recipe_rules.h"

enum Section : short {
  SECTION_TYPE = 0,
  SECTION_TITLE = 1,
  SECTION_SHORTDESC = 2,
  SECTION_BODY = 3,
};

struct TranslationState {
  explicit TranslationState(Diagnostics& listener)
      : diagnostics(listener), warnings(listener.wants_warnings()) {}

  std::string type_code;
  std::string title;
  Section section = SECTION_BODY;
  bool has_shortdesc = false;
  bool has_title = false;
  bool has_type = false;

  Diagnostics& diagnostics;
  // Whether warnings are looked for.
  const bool warnings;
  // The line being handled, and the one that gave the title.
  std::size_t line = 0;
  std::size_t title_line = 0;
  // Whether a warning of text before the first header block was given, and
  // the last line warned of a backspace: each is told once.
  bool warned_before_header = false;
  std::size_t backspace_warned_line = 0;

  // A fault of the current line. With the builder's listener it never
  // returns.
  void report(const RecipeRule& rule, std::string_view message, std::size_t column = 0);
  // A warning of the current line, if warnings are looked for.
  void warn(const RecipeRule& rule, std::string_view message, std::size_t column = 0);
  // Warns of a backspace among bytes of the current line's text, starting
  // at `column`: the reader would take it for overstrike.
  void warn_of_backspace(std::string_view bytes, std::size_t column);
};
