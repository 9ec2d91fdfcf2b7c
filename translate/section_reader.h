// The recipe section reader: classifies each line of a recipe, takes the
// type code, title and short description, and writes the page's header
// block and heading lines. Everything else is a body line (body_markup.h).
//
// Directives (recipe_format.h) are tested in the order .TYPE, .TITLE,
// .SHORTDESC. A directive says what the next non-directive line is; after
// that line the reader is back in the body. The header block and headings
// are written as page_format.h describes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "translate/translation_state.h"

class PageSink;
class RecipeSource;

// The section a line's beginning names, if it is a directive.
std::optional<Section> directive_at(std::string_view start);

// Handles the line `in` stands at the start of, writing whatever page text
// it makes to `out`.
void handle_line(TranslationState& state, RecipeSource& in, PageSink& out);

// The section takers, with the line's text (line end removed). A fault is
// reported, and if that returns the value is taken all the same, so that
// one fault does not bring on others.
void take_type_code(TranslationState& state, std::string_view line);
void take_title(TranslationState& state, std::string_view line);
void take_shortdesc(TranslationState& state, std::string_view line, PageSink& out);

// Which of ".TYPE", ".TITLE", ".SHORTDESC" the recipe did not give, joined
// with ", "; empty if it gave them all.
std::string missing_sections(const TranslationState& state);

// Writes the rest of the line in overstrike bold, then a line feed.
void write_bold_line(TranslationState& state, RecipeSource& in, PageSink& out);
