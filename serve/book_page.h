// The book page (/book): the folder's built book (BOOK.DAT with its
// BOOK.DEF), its contents and pages as trevano-view reads them, and which
// recipes are newer than it.
#pragma once

#include "pages/render.h"
#include "serve/recipe_cache.h"

// Writes the page through `out` as it is read, a page of the book at a
// time.
void write_book_page(const FolderState& folder, const TextSink& out);
