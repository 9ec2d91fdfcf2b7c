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

// Chooses a recipe's type code: the one forced, else the first category
// (in the recipe's order) that the user's table or the built-in one knows,
// a category matching as a whole or by one of its words, case-blind; else
// kDefaultTypeCode. The user's codes are UTF-8, and kept in the output
// character set, as the recipe files hold them.
class TypeCodes {
 public:
  static constexpr std::string_view kDefaultTypeCode = "MI";

  explicit TypeCodes(Charset charset = Charset::kCp437) : charset_(charset) {}

  // False, and nothing forced, if `code` cannot be a type code.
  bool force(std::string_view code);
  // Adds the user's lines "category = CODE"; returns the number of the
  // first line that is not one, or 0.
  std::size_t add_user_table(std::string_view text);
  std::string code_for(const std::vector<std::string>& categories) const;

 private:
  // A code of 1 to 3 characters, without blanks or control characters, in
  // the output character set, if it is one there: the page holds at most
  // 3 bytes of it, and no "?" in place of a character.
  std::optional<std::string> encoded(std::string_view code) const;

  Charset charset_;
  std::optional<std::string> forced_;
  std::vector<std::pair<std::string, std::string>> user_;  // lower-case category, code
};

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
