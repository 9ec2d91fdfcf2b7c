// A recipe file as a stream of lines (line_reader.h), with the one rule
// recipe files add: a line that begins with the DOS end-of-file mark
// (Ctrl-Z) ends the recipe there and then.
#pragma once

#include <cstddef>
#include <string_view>

#include "translate/recipe_format.h"
#include "translate/line_reader.h"

class RecipeSource : public LineReader {
 public:
  explicit RecipeSource(int fd, FileKind kind = FileKind::kAny,
                        std::size_t capacity = kDefaultCapacity)
      : LineReader(fd, kind, capacity) {
    end_at_line_beginning_with(kRecipeEndMark);
  }
  explicit RecipeSource(std::string_view bytes) : LineReader(bytes) {
    end_at_line_beginning_with(kRecipeEndMark);
  }
  RecipeSource(std::string_view bytes, std::size_t capacity) : LineReader(bytes, capacity) {
    end_at_line_beginning_with(kRecipeEndMark);
  }
};
