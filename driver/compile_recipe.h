// The builder's use of the translator: one recipe file of the current
// folder into one record of the data file.
#pragma once

#include <string>

class BookFileWriter;
class StagingFile;

// Reads the named recipe, writes its page text into the staging file and,
// behind its length prefix, into the data file. The first fault of the
// recipe ends the run with its message.
void compile_recipe(const std::string& recipe_name, StagingFile& staging, BookFileWriter& data);
