// The order of a whole build: the data file, every recipe, the definition
// file.
#pragma once

#include <string>

#include "bookfiles/staging_file.h"

// What a run knows from its start: the book name exactly as given on the
// command line, and the staging file named before any file is created.
struct BuildContext {
  BuildContext(std::string book, std::string staging_name, std::size_t staging_slot)
      : book_name(std::move(book)), staging(std::move(staging_name), staging_slot) {}

  std::string book_name;
  StagingFile staging;
};

// Builds the book in the current folder. Returns only after a complete
// build; any failure goes through `fail`.
void build_cookbook(BuildContext& context);
