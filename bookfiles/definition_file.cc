// The definition file writer and the cookbook name question.
#include "bookfiles/definition_file.h"

#include "platform/fatal.h"
#include "platform/console.h"
#include "platform/file_writer.h"
#include "platform/dos_text.h"
#include "platform/files.h"

std::string read_cookbook_name() {
  std::string name;
  char c;
  while (read_stdin_byte(c) && c != '\n' && c != kDosEndOfFile) {
    if (c == '\r') continue;
    if (name.size() == kLongestCookbookName) fail("cookbook name is longer than 127 characters");
    name.push_back(c);
  }
  return name;
}

DefinitionContents parse_definition(std::string_view bytes) {
  DefinitionContents contents;
  if (!bytes.starts_with(kNameKey)) {
    contents.fault = "the first line does not begin with \"name: \"";
    return contents;
  }
  std::size_t line_end = bytes.find(kDefinitionLineEnd);
  std::size_t stray = bytes.substr(0, line_end).find_first_of("\r\n");
  if (line_end == std::string_view::npos || stray != std::string_view::npos) {
    contents.fault_offset = stray != std::string_view::npos ? stray : bytes.size();
    contents.fault = "the first line does not end in carriage return and line feed";
    return contents;
  }
  std::size_t second_line = line_end + kDefinitionLineEnd.size();
  std::string_view rest = bytes.substr(second_line);
  if (!rest.starts_with(kCompressedLine) ||
      rest.substr(kCompressedLine.size()) != kDefinitionLineEnd) {
    contents.fault_offset = second_line;
    contents.fault = "the second line is not \"compressed: 0\", or more follows it";
    return contents;
  }
  contents.name = bytes.substr(kNameKey.size(), line_end - kNameKey.size());
  return contents;
}

void write_definition(const std::string& book_name) {
  int fd = create_or_truncate(definition_file_name(book_name));
  if (fd < 0) fail("cannot create .DEF file");
  FileWriter definition(fd);

  write_stdout("Enter a name for the cookbook: ");
  flush_stdout();
  std::string name = read_cookbook_name();

  definition.write(kNameKey);
  definition.write(name);
  definition.write(kDefinitionLineEnd);
  definition.write(kCompressedLine);
  definition.write(kDefinitionLineEnd);
  definition.close();
}
