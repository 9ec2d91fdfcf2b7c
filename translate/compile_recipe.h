// Translating one recipe file into one record of the data file.
#pragma once

#include <string>

class FileWriter;
class RecipeSource;
class StagingFile;
struct TranslationState;

// Reads the named recipe of the current folder, writes its page text into
// the staging file, checks that the three mandatory sections were given and
// appends the page to the data file.
void compile_recipe(const std::string& recipe_name, TranslationState& state,
                    StagingFile& staging, FileWriter& data);

// Reads a recipe from an open regular file, line by line, writes its page
// text to `page` and checks its mandatory sections. Faults go where `state`
// sends them.
void translate_recipe(int recipe_fd, TranslationState& state, FileWriter& page);
// The same from a source already open, a file or bytes in memory.
void translate_recipe(RecipeSource& in, TranslationState& state, FileWriter& page);
