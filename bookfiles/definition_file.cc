// The definition file writer and the cookbook name question.
#include "bookfiles/definition_file.h"

#include "driver/fatal.h"
#include "platform/console.h"
#include "platform/file_writer.h"
#include "platform/files.h"

namespace {
constexpr char kDosEndOfFile = 26;
constexpr std::size_t kLongestName = 127;
}  // namespace

std::string definition_file_name(const std::string& book_name) {
  return book_name + ".DEF";
}

std::string read_cookbook_name() {
  std::string name;
  char c;
  while (read_stdin_byte(c) && c != '\n' && c != kDosEndOfFile) {
    if (c == '\r') continue;
    if (name.size() == kLongestName) fail("cookbook name is longer than 127 characters");
    name.push_back(c);
  }
  return name;
}

void write_definition(const std::string& book_name) {
  int fd = create_or_truncate(definition_file_name(book_name));
  if (fd < 0) fail("cannot create .DEF file");
  FileWriter definition(fd);

  write_stdout("Enter a name for the cookbook: ");
  flush_stdout();
  std::string name = read_cookbook_name();

  definition.write("name: ");
  definition.write(name);
  definition.write("\r\ncompressed: 0\r\n");
  definition.close();
}
