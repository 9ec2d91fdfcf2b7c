// A recipe's page (/recipe/NAME.REC): the page as the reader shows it,
// laid out by the viewer's HTML writer; beside it the source with its line
// numbers; and every finding at its line, as trevano-lint words it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "serve/shared_titles.h"

// The page of the listed recipe file `name`, translated now, warned of
// the titles recipes before it gave first (`titles`, the folder's); nothing
// if the file cannot be read.
std::optional<std::string> recipe_page(const std::string& name, const FolderTitles& titles);

// The page of a recipe whose source is `source`.
std::string recipe_page_of(std::string_view name, std::string_view source,
                           const FolderTitles& titles);
