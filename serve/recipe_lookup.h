// Finding the recipe a URL asks for. The name from the URL never reaches
// the file system: it is compared with the folder's listing of recipe
// files, and what is opened is the listed name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// No recipe file name is longer (a longer request is not looked up).
constexpr std::size_t kLongestRecipeName = 255;

// The listed recipe equal to `requested`, byte for byte; nothing for a
// name that holds a separator or NUL, begins with a dot, is too long, is
// not a recipe file's name or is not listed. `listing` is sorted.
std::optional<std::string> look_up_recipe(std::string_view requested,
                                          const std::vector<std::string>& listing);
