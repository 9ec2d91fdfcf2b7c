// What a recipe file is, and finding those of a folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

// The extension of a recipe file, matched in any case.
constexpr std::string_view kRecipeExtension = ".REC";

// What a build says when a folder has no recipe files, and when one of
// them cannot be opened.
constexpr std::string_view kNoRecipeFiles = "no recipe files found";
constexpr std::string_view kCannotOpenRecipe = "cannot open recipe file";

// The names of the recipe files in `folder`: entries whose name ends in
// ".REC" in any case and that are regular files once symbolic links are
// followed. Names beginning with "." are hidden and skipped. The names come
// sorted byte by byte, so the same folder always gives the same book. Fails
// unless the folder is read in full: a partial listing would silently give
// a book with recipes missing.
Result<std::vector<std::string>> recipe_files_in(const std::string& folder);

// What a build says when the folder cannot be read in full.
constexpr std::string_view kCannotReadFolder = "cannot read recipe folder";

// The recipe files of the current folder, as recipe_files_in finds them; a
// folder that cannot be read in full ends the run with kCannotReadFolder.
std::vector<std::string> find_recipe_files();

// Whether a name is that of a recipe file, by its name alone.
bool has_recipe_name(const std::string& name);
