// The recipe section reader: classifies each line of a recipe, takes the
// type code, title and short description, and writes the page's header
// block and heading lines. Everything else is a body line.
//
// Directives (recipe_format.h) are tested in the order .TYPE, .TITLE,
// .SHORTDESC. A directive says what the next non-directive line is; after
// that line the reader is back in the body. The header block and headings
// are written as page_format.h describes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "translate/recipe_faults.h"

class FileWriter;
class RecipeSource;

enum Section : short {
  SECTION_TYPE = 0,
  SECTION_TITLE = 1,
  SECTION_SHORTDESC = 2,
  SECTION_BODY = 3,
};

struct TranslationState {
  std::string type_code;
  std::string title;
  Section section = SECTION_BODY;
  bool has_shortdesc = false;
  bool has_title = false;
  bool has_type = false;

  // Who hears of faults and warnings: nobody means that the first fault
  // ends the run and warnings are not looked for.
  RecipeObserver* observer = nullptr;
  // The line being handled, for the faults.
  std::size_t line = 0;
  // Whether a warning of text before the first header block was given, and
  // the last line warned of a backspace: each is told once.
  bool warned_before_header = false;
  std::size_t backspace_warned_line = 0;

  // Before each recipe: every section still to be given, reading the body.
  // The type code and title stay, but nothing uses them until the recipe
  // gives its own.
  void reset_for_recipe();

  // Reports a fault of the current line. Without an observer it never
  // returns.
  void report(std::string_view message, std::size_t column = 0);
  // Gives a warning of the current line, if anybody listens.
  void warn(std::string_view message, std::size_t column = 0);
  // Warns of bytes of the current line's text, starting at `column`, that
  // the reader takes for something else (a backspace).
  void check_text(std::string_view bytes, std::size_t column);
};

// The section a line's beginning names, if it is a directive.
std::optional<Section> directive_at(std::string_view start);

// Handles the line `in` stands at the start of, writing whatever page text
// it makes to `out`.
void handle_line(TranslationState& state, RecipeSource& in, FileWriter& out);

// The section takers, with the line's text (line end removed). A fault is
// reported, and if that returns the value is taken all the same, so that
// one fault does not bring on others.
void take_type_code(TranslationState& state, std::string_view line);
void take_title(TranslationState& state, std::string_view line);
void take_shortdesc(TranslationState& state, std::string_view line, FileWriter& out);

// Reports a fault unless the recipe gave its type code, title and short
// description; `last_line` is the recipe's last line.
void check_mandatory_sections(TranslationState& state, std::size_t last_line);

// Which of ".TYPE", ".TITLE", ".SHORTDESC" the recipe did not give, joined
// with ", "; empty if it gave them all.
std::string missing_sections(const TranslationState& state);

// Writes the rest of the line in overstrike bold, then a line feed.
void write_bold_line(TranslationState& state, RecipeSource& in, FileWriter& out);
