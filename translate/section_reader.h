// The recipe section reader: classifies each line of a recipe, takes the
// type code, title and short description, and writes the page's header
// block and heading lines. Everything else is a body line.
//
// Directives (recipe_format.h) are tested in the order .TYPE, .TITLE,
// .SHORTDESC. A directive says what the next non-directive line is; after
// that line the reader is back in the body. The header block and headings
// are written as page_format.h describes.
#pragma once

#include <string>
#include <string_view>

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

  // Before each recipe: every section still to be given, reading the body.
  // The type code and title stay, but nothing uses them until the recipe
  // gives its own.
  void reset_for_recipe();
};

// Handles one recipe line (line end already removed), appending whatever
// page text it makes to `out`.
void handle_line(TranslationState& state, std::string_view line, std::string& out);

void take_type_code(TranslationState& state, std::string_view line);
void take_title(TranslationState& state, std::string_view line);
void take_shortdesc(TranslationState& state, std::string_view line, std::string& out);

// Fails unless the recipe gave its type code, title and short description.
void check_mandatory_sections(const TranslationState& state);

// Appends `text` in overstrike bold (c, backspace, c) and a line feed.
void write_bold_line(std::string_view text, std::string& out);
