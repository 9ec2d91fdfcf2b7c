// Splitting a recipe file into lines.
#pragma once

#include <string>

class FileReader;

// Reads the next line of a recipe into `line`, without its line end: the
// line feed and one carriage return right before it. A last line without a
// line feed is taken whole, less a final carriage return. A line of any
// length is one line, and every byte of it, NUL included, is kept.
//
// Returns false at the end of the recipe: the end of the file, or a line
// that begins with the DOS end-of-file mark (Ctrl-Z, byte 26), which ends
// the recipe there and then.
bool next_recipe_line(FileReader& in, std::string& line);
