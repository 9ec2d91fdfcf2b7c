// The definition file writer and the cookbook name question.
#include "bookfiles/definition_file.h"

#include "bookfiles/book_file_writer.h"
#include "platform/console.h"
#include "platform/fatal.h"
#include "platform/files.h"

std::string read_cookbook_name() {
  std::string name;
  char c;
  while (read_stdin_byte(c) && c != '\n' && c != kTypedNameEnd) {
    // Dropped before the length check, so 127 characters followed by carriage return and line feed
    // still pass; the 128th kept character fails.
    if (c == '\r') continue;
    if (name.size() == kLongestCookbookName) fail("cookbook name is longer than 127 characters");
    name.push_back(c);
  }
  return name;
}

// Checks run in file order and stop at the first fault. `name` is set only after all of them pass,
// so an unset name marks a fault, while an empty cookbook name is a set, empty string.
DefinitionContents parse_definition(std::string_view bytes) {
  DefinitionContents contents;
  if (!bytes.starts_with(kNameKey)) {
    contents.fault = "the first line does not begin with \"name: \"";
    return contents;
  }
  // The name runs to the first carriage return or line feed; it is what
  // trevano took from typed input, so it has at most 127 characters and no
  // Ctrl-Z, and the line ends in carriage return and line feed.
  std::size_t line_end = bytes.find_first_of("\r\n", kNameKey.size());
  // With no line end the name takes the rest, and the line-end check below then faults at the end
  // of the bytes: byte 7 for "name: X".
  if (line_end == std::string_view::npos) line_end = bytes.size();
  std::string_view name = bytes.substr(kNameKey.size(), line_end - kNameKey.size());
  if (name.size() > kLongestCookbookName) {
    contents.fault_offset = kNameKey.size() + kLongestCookbookName;
    contents.fault = "the name is longer than " + std::to_string(kLongestCookbookName) +
                     " characters";
    return contents;
  }
  if (std::size_t mark = name.find(kTypedNameEnd); mark != std::string_view::npos) {
    contents.fault_offset = kNameKey.size() + mark;
    contents.fault = "the name holds a Ctrl-Z, which ends typed input";
    return contents;
  }
  if (bytes.substr(line_end, kDefinitionLineEnd.size()) != kDefinitionLineEnd) {
    contents.fault_offset = line_end;
    contents.fault = "the first line does not end in carriage return and line feed";
    return contents;
  }
  // The check above found both bytes of the line end, so this is at most the size and substr
  // cannot throw.
  std::size_t second_line = line_end + kDefinitionLineEnd.size();
  std::string_view rest = bytes.substr(second_line);
  if (!rest.starts_with(kCompressedLine) ||
      rest.substr(kCompressedLine.size()) != kDefinitionLineEnd) {
    contents.fault_offset = second_line;
    contents.fault = "the second line is not \"compressed: 0\", or more follows it";
    return contents;
  }
  contents.name = name;
  return contents;
}

void write_definition(const std::string& book_name) {
  Result<UniqueFd> file = create_or_truncate(definition_file_name(book_name));
  if (!file) fail("cannot create .DEF file");
  BookFileWriter definition(std::move(*file));

  write_stdout("Enter a name for the cookbook: ");
  // The prompt ends in no line feed, so it is flushed before the wait for input.
  flush_stdout();
  std::string name = read_cookbook_name();

  definition.write(kNameKey);
  definition.write(name);
  definition.write(kDefinitionLineEnd);
  definition.write(kCompressedLine);
  definition.write(kDefinitionLineEnd);
  // Needed for the bytes to reach the file: the writer's destructor closes without flushing.
  definition.close();
}
