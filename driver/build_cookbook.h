// The order of a whole build: the data file, every recipe, the definition
// file.
#pragma once

#include <string>

#include "bookfiles/staging_file.h"

// What a run knows from its start: the book name exactly as given on the
// command line, and the staging file named before any file is created.
struct BuildContext {
  std::string book_name;
  StagingFile staging;
};

// Builds the book in the current folder. Returns only after a complete
// build; any failure goes through `fail`.
void build_cookbook(BuildContext& context);

// Removes what a failed run leaves: the staging file (if this run created
// it), the data file and the definition file of the book.
void remove_partial_book(BuildContext& context);
