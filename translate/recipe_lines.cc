// The recipe line splitter.
#include "translate/recipe_lines.h"

#include "platform/dos_text.h"
#include "platform/file_reader.h"

bool next_recipe_line(FileReader& in, std::string& line) {
  line.clear();
  if (!in.read_line(line) || line[0] == kDosEndOfFile) return false;
  if (line.back() == '\n') line.pop_back();
  // A line of just a line feed is empty by now, and back() on an empty string is undefined.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}
