// Writing recipe source: the inverse of the translator. Given what a page
// should show (header blocks, headings, body lines made of plain text,
// underlined spans and a tab marker with its underlined tail), it writes
// the recipe lines that trevano translates into exactly that, with the
// escaping that keeps text plain: where text would otherwise turn into
// markup (a line that begins with a dot or a Ctrl-Z, or any inline token
// of the translator's table, body_markup.h), an empty span \IT{} breaks
// it without showing.
//
// Two modes:
//   kExact  the bytes given are the page's bytes: they pass unchanged,
//           backspaces and the reader's own markers included. For turning
//           a page back into its recipe.
//   kText   the text given is text for a person, from outside: control
//           characters (backspace, Ctrl-Z, tab, ...) are dropped, and the
//           reader's markers {TAB} and {END} are shown with their first
//           letter underlined ({\IT{T}AB}), so that their bytes never stand
//           in a page. For making recipes from other sources.
//
// Lines end in carriage return and line feed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "translate/page_parts.h"

// Whether a recipe can give this header block: a type code of 1 to 3
// characters, and no type code, title or short description that would be
// read as a directive or the end of the recipe.
bool recipe_can_give(const PageHeader& header);

// How many bytes of `text` come before its first control character (C0
// or DEL): its size if it has none.
std::size_t control_free_length(std::string_view text);

class SourceWriter {
 public:
  enum class Mode { kExact, kText };
  explicit SourceWriter(Mode mode) : mode_(mode) {}

  // The .TYPE, .TITLE and .SHORTDESC sections that give this header block
  // (only those that change what the recipe gave before). False, and
  // nothing written, if no recipe can give it: a type code of other than 1
  // to 3 characters, a text that would be read as a directive, and in text
  // mode a title with a blank, or a control character or reader's marker
  // in any of them (header lines take no markup to keep them off the page).
  bool header_block(const PageHeader& header);

  // A heading: `text` in bold on a line of its own. False, and nothing
  // written, if the line would be read as a directive instead.
  bool heading(std::string_view text);

  // A body line, in parts: plain text, underlined text, and last, if any, a
  // tab marker with its underlined tail.
  void plain(std::string_view text);
  void underlined(std::string_view text);
  void tab_tail(std::string_view text);
  void end_line();

  // A whole body line of plain text.
  void text_line(std::string_view text) {
    plain(text);
    end_line();
  }
  // An ingredient line: the amount and unit, then the tab marker and the
  // ingredient's name underlined.
  void ingredient(std::string_view amount, std::string_view name) {
    plain(amount);
    tab_tail(name);
    end_line();
  }

  const std::string& source() const { return out_; }
  std::string& source() { return out_; }

 private:
  // Writes the plain text held, breaking every token in it; `following`
  // is the source written right after it on the line. Most lines hold no
  // text back, so that is told here, before any call.
  void flush_plain(std::string_view following) {
    if (!plain_.empty()) write_held_plain(following);
  }
  void write_held_plain(std::string_view following);
  // Text as it may go into a recipe line in this mode.
  void append_cleaned(std::string_view text, std::string& out) const;
  // The held plain text from `at` on and then `following`, at least as
  // far as the longest token: a view of the text held where it reaches
  // that far, else made up in `crossing`.
  std::string_view text_at(std::size_t at, std::string_view following, std::string& crossing) const;
  void section(std::string_view directive, std::string_view text);

  Mode mode_;
  std::string out_;
  std::size_t line_start_ = 0;
  std::string plain_;  // plain text of the line not yet written
  std::string markup_;  // the markup that follows it, made up before it is written
  std::string clean_;   // an underlined run's text, cleaned
  std::optional<std::string> type_code_, title_;
};
