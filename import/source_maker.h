// Turning an imported recipe into recipe source that trevano builds: the
// title, type code and short description, then the body in a fixed order
// (the whole description where the short one could not hold it, yield,
// times, ingredients, method, notes and the rest, source), all through the
// translator's own source writer in its text mode, so that no text from
// outside turns into markup. Body text is re-flowed to 76 columns.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/imported_recipe.h"
#include "import/output_text.h"
#include "import/type_codes.h"

struct SourceOptions {
  Charset charset = Charset::kCp437;
  bool keep_case = false;
};

struct MadeSource {
  std::string title;     // as written in the .TITLE section
  std::string source;    // the .REC file's bytes
  std::vector<std::string> warnings;
  std::string fault;     // why no source could be made; empty if made
};

MadeSource make_recipe_source(const ImportedRecipe& recipe, const TypeCodes& types,
                              const SourceOptions& options);

// Lines of at most `width` columns, broken at blanks and tabs; a word longer than
// the width stands whole on a line of its own. Continuation lines begin
// with `indent`. A column is a byte, or with `utf8` a character.
std::vector<std::string> reflow(std::string_view text, std::size_t width,
                                std::string_view indent = "", bool utf8 = false);
