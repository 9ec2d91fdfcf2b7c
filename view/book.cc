// Opening a book for reading.
#include "view/book.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

#include "bookfiles/data_format.h"
#include "view/charset.h"
#include "view/render.h"

namespace {

[[noreturn]] void view_fail(const std::string& file, const std::string& what) {
  throw ViewError(file + ": " + what);
}

}  // namespace

// The members are initialized in the order the class declares them, so data_name_ must stay
// declared before data_, which is opened from it.
Book::Book(const std::string& book_name)
    : book_name_(book_name),
      data_name_(data_file_name(book_name)),
      data_(open_for_reading(data_name_)) {
  if (!data_.valid()) view_fail(data_name_, std::strerror(errno));
  struct stat info;
  // A failed fstat leaves info unset, so it is tested before st_mode is read. Asking the open
  // descriptor, not the name, ties the size used below to the very file being read.
  if (fstat(data_.get(), &info) != 0 || !S_ISREG(info.st_mode))
    view_fail(data_name_, "not a regular file");
  // A fault in the records does not throw here: it stays in index_ until require_sound_records()
  // is called.
  index_ = index_records(data_.get(), static_cast<std::uint64_t>(info.st_size));
}

std::string Book::page(std::size_t number) const {
  // Zero is refused first because number - 1 would wrap around; in a book of 3 pages, 1 to 3
  // select records 0 to 2.
  if (number == 0 || number > page_count())
    view_fail(data_name_, "no page " + std::to_string(number) + " (the book has " +
                              std::to_string(page_count()) + " pages)");
  return read_page(data_.get(), index_.records[number - 1]);
}

DefinitionContents Book::definition() const {
  const std::string name = definition_file_name(book_name_);
  std::ifstream in(name, std::ios::binary);
  if (!in) view_fail(name, std::strerror(errno));
  // A sound definition file is a few hundred bytes at most; reading a little
  // more is enough to tell that a larger one is not sound.
  std::string bytes(4096, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer is the usual case; cutting to the count read keeps the zero
  // filling away from the parser.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return parse_definition(bytes);
}

std::string Book::display_name() const {
  DefinitionContents contents = definition();
  if (!contents.name)
    view_fail(definition_file_name(book_name_),
              "byte " + std::to_string(contents.fault_offset) + ": " + contents.fault);
  // The charset is guessed from the name's bytes alone: valid UTF-8 stays so, anything else is
  // read as code page 437.
  return decode_text(*contents.name, guess_charset(*contents.name));
}

void Book::require_sound_records() const {
  if (index_.fault) view_fail(data_name_, describe(*index_.fault));
}
