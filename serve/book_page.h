// The book page (/book): the folder's built book (BOOK.DAT with its
// BOOK.DEF), its contents and pages as trevano-view reads them, and which
// recipes are newer than it.
#pragma once

#include <string>

#include "serve/recipe_cache.h"

std::string book_page(const FolderState& folder);
