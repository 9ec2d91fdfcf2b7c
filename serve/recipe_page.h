// A recipe's page (/recipe/NAME.REC): the page as the reader shows it,
// laid out by the viewer's HTML writer; beside it the source with its line
// numbers; and every finding at its line, as trevano-lint words it.
//
// The page is written out as it is made, in passes over the recipe's
// bytes (its findings and character sets first, then its page, then its
// source), so that a recipe of any size costs its longest line, never the
// page whole.
#pragma once

#include <string>
#include <string_view>

#include "pages/render.h"
#include "serve/shared_titles.h"

class RecipeSource;

// A recipe's bytes, read again from the start for each pass: a file held
// open, or bytes held in memory.
class RecipeBytes {
 public:
  explicit RecipeBytes(int fd) : fd_(fd) {}
  explicit RecipeBytes(std::string_view bytes) : bytes_(bytes) {}
  // The recipe from its start, for the translator. Fails (fatal.h) if the
  // file cannot be read from its start again.
  RecipeSource source() const;
  // Calls `take` with each piece of the bytes in order. Fails as source().
  void for_each_piece(const TextSink& take) const;

 private:
  int fd_ = -1;
  std::string_view bytes_;
};

// The page of a listed recipe that is not shown, saying `why`.
std::string withheld_recipe_page(std::string_view name, std::string_view why);

// Writes the page of the recipe `name` (as listed), whose bytes are
// `recipe`, through `out`, warned of the titles recipes before it gave
// first (`titles`, the folder's).
void write_recipe_page(std::string_view name, const RecipeBytes& recipe,
                       const FolderTitles& titles, const TextSink& out);
// The same page made whole, for a recipe known to be small.
std::string recipe_page(std::string_view name, const RecipeBytes& recipe,
                        const FolderTitles& titles);
