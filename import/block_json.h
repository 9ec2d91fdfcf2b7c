// The JSON of a JSON-LD block as a parser can take it: out of the wrappers
// pages put around a script, unescaped where a page escaped it as HTML,
// its raw control characters escaped and, where it does not parse, its
// trailing commas dropped, as browsers and search engines read past them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The JSON of a block, read in place where it can be: a copy is made only
// of one escaped as HTML or holding raw control characters.
class BlockJson {
 public:
  explicit BlockJson(std::string_view text);
  std::string_view text() const { return text_(); }
  // Drops the trailing commas of a text that does not parse; whether it
  // held any.
  bool drop_trailing_commas();
  std::size_t trailing_commas() const { return dropped_commas_.size(); }
  // Where the byte at `offset` of text() stood in the block's text, so
  // that a place the parser names can be told in the page; none where the
  // block was unescaped from HTML, whose entities are not kept apart.
  std::optional<std::size_t> place_in_block(std::size_t offset) const;

 private:
  std::string_view text_() const { return changed_ ? std::string_view(*changed_) : json_; }
  std::string_view json_;
  std::size_t unwrapped_at_;  // where json_ begins in the block's text
  std::optional<std::string> changed_;
  bool unescaped_ = false;  // from HTML
  // Where the control characters escaped stood in json_, and the commas
  // dropped in the text they were dropped from.
  std::vector<std::size_t> escaped_controls_, dropped_commas_;
};
