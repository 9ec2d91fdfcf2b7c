// The translator: one recipe source in, one page of page text out. Every
// program that reads recipes goes through here (the builder, the checker,
// and whatever makes recipes and checks that they translate), so all of
// them read a recipe exactly alike.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "translate/diagnostics.h"

class PageSink;
class RecipeSource;

// Translates the recipe `in` into `page`, and tells `diagnostics` of every
// fault (and, if it asks, every warning): a missing mandatory section, and
// a page too large for the data file, are found at the end. Returns false
// if the recipe could not be read to its end; then nothing is reported and
// the page is not to be used. A listener that stops the translation
// (Diagnostics::stop) ends it after the line it stands at, without the
// checks at the end.
bool translate(RecipeSource& in, Diagnostics& diagnostics, PageSink& page);

// A header block's title as the recipe gives it, the line it stands at, and
// how many findings came before the block was written: where a finding of
// the block's own, heard at that moment, goes among the others.
struct GivenTitle {
  std::string title;
  std::size_t line = 0;
  std::size_t findings_before = 0;
  bool operator==(const GivenTitle&) const = default;
};

// A recipe translated with every finding kept: for a program that makes a
// recipe, or turns a page back into one, and checks that it translates.
struct Translation {
  bool read = false;  // what translate() returned
  std::string page;   // empty where the page went to the caller's sink
  std::vector<Diagnostic> findings;
  std::vector<GivenTitle> titles;  // of each header block, in order
  // The first .TITLE's title, header block or not; empty if none is given.
  std::string first_title;

  std::size_t count(Level level) const;
  bool operator==(const Translation&) const = default;
};

// Translates `in`, keeping every finding (warnings too if `with_warnings`)
// and the page: into Translation::page, or given `page`, there instead (a
// sink that compares the page as it comes keeps none of it).
Translation translate_kept(RecipeSource& in, bool with_warnings, PageSink* page = nullptr);

// translate_kept of `recipe` held in memory, read through a buffer of
// `capacity` bytes (by default one that holds it whole). The recipe is
// read where it stands, and the page is written into the result, never
// copied.
Translation translate_in_memory(std::string_view recipe, bool with_warnings,
                                std::optional<std::size_t> capacity = std::nullopt);
