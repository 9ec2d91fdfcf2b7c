// A recipe's type code, chosen from its categories.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/unicode.h"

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
