// Finding the recipe a URL asks for, and opening a listed recipe. The name
// from the URL never reaches the file system: it is compared with the
// folder's listing of recipe files, and what is opened is the listed name,
// and only if it is a regular file inside the folder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

// No recipe file name is longer (a longer request is not looked up).
constexpr std::size_t kLongestRecipeName = 255;

// The listed recipe equal to `requested`, byte for byte; nothing for a
// name that holds a slash or NUL, begins with a dot, is too long, is not a
// recipe file's name or is not listed. `listing` is sorted. Any other byte
// may stand in a name (a backslash, a colon), as the folder may hold it.
std::optional<std::string> look_up_recipe(std::string_view requested,
                                          const std::vector<std::string>& listing);

// Why a listed recipe is not shown: it is a link to a file outside the
// folder (which a shared folder of recipes could use to show any file the
// server can read).
constexpr std::string_view kOutsideTheFolder =
    "a link to a file outside the folder: its content is not shown";

// The listed recipe `name` of the current folder, open for reading, if it
// is a regular file whose real path, links followed, lies inside the
// folder; else why not (kOutsideTheFolder for a link out of it).
Result<ReadableFile> open_listed_recipe(const std::string& name);
