// Opening a book for reading.
#include "pages/book.h"

#include <new>

#include "bookfiles/data_format.h"
#include "bookfiles/definition_format.h"
#include "pages/charset.h"

namespace {

[[noreturn]] void view_fail(const std::string& file, const std::string& what) {
  throw ViewError(file + ": " + what);
}

// A sound definition file is at most a hundred and fifty bytes; reading a
// little more is enough to tell that a larger one is not sound.
constexpr std::size_t kDefinitionBytesRead = 4096;

// How much a reader of every page reads at a time: pages are a few
// kilobytes, and a read is a call to the system.
constexpr std::uint64_t kReadAhead = 256 * 1024;

}  // namespace

Book::Book(const std::string& book_name)
    : book_name_(book_name), data_name_(data_file_name(book_name)) {
  Result<ReadableFile> data = open_regular_file(data_name_);
  if (!data) view_fail(data_name_, data.reason());
  data_ = std::move(data->fd);
  size_ = data->size;
}

// A walk's next() gives nothing both at the end of the book and at a fault, so a loop over records
// must be followed by this call to tell the two apart.
void Book::require_sound(const RecordWalker& walk) const {
  if (walk.fault()) view_fail(data_name_, describe(*walk.fault()));
}

void Book::fail_changed() const { throw ViewError(data_name_ + " changed while it was read"); }

std::size_t Book::count_sound_records() const {
  RecordWalker walk = records();
  while (walk.next()) {
  }
  require_sound(walk);
  return walk.count();
}

void Book::fail_at(std::size_t number, const RecordFault& fault) const {
  view_fail(data_name_, describe({number, fault.offset, fault.what}));
}

// Page 3 takes three steps of the walk; page 0 takes none and leaves `record` empty. Records after
// the page wanted are not looked at, so a fault there does not stop it from being read.
std::string Book::page(std::size_t number) const {
  RecordWalker walk = records();
  std::optional<RecordSpan> record;
  for (std::size_t n = 1; n <= number && (record = walk.next()); ++n) {
  }
  if (number == 0 || !record) {
    // The rest is walked for two reasons: a damaged record is reported as such instead of as a
    // missing page, and the count in the message covers the whole book.
    while (walk.next()) {
    }
    require_sound(walk);
    view_fail(data_name_, "no page " + std::to_string(number) + " (the book has " +
                              std::to_string(walk.count()) + " pages)");
  }
  return page(number, *record);
}

std::string Book::page(std::size_t number, const RecordSpan& record) const {
  ReadAhead ahead;
  Result<Done> read = read_into(number, record, record.offset + kLengthPrefixSize,
                                record.length, ahead);
  // The fault is placed at the record's own offset, where its length prefix stands, not at the
  // text after it.
  if (!read) fail_at(number, {number, record.offset, read.reason()});
  return std::move(ahead.bytes);
}

std::string_view Book::page(std::size_t number, const RecordSpan& record,
                            ReadAhead& ahead) const {
  const std::uint64_t start = record.offset + kLengthPrefixSize;
  // The page must lie wholly within the bytes held. If they run from 1000 to 263144, a page of
  // 2000 bytes at 262000 ends at 264000, so a new read begins at 262000. Before the first read the
  // room is empty, which fails the test as well.
  if (start < ahead.start || start + record.length > ahead.start + ahead.bytes.size()) {
    // As far ahead as the file goes; a read that fails is tried again for
    // the page alone, so that only a fault of the page's own bytes ends the
    // reader.
    const std::uint64_t to_end = size_ - std::min(size_, start);
    // At least the page itself, even when it is longer than kReadAhead or runs past the size seen
    // at opening; in the latter case it is left to the read to fail.
    const auto size = static_cast<std::size_t>(
        std::max<std::uint64_t>(record.length, std::min<std::uint64_t>(kReadAhead, to_end)));
    Result<Done> read = read_into(number, record, start, size, ahead);
    if (!read && size > record.length) read = read_into(number, record, start, record.length, ahead);
    if (!read) fail_at(number, {number, record.offset, read.reason()});
  }
  // The view points into ahead.bytes, counted from where those bytes start in the file: a page at
  // 5000 with ahead.start at 1000 begins at index 4000.
  return std::string_view(ahead.bytes).substr(static_cast<std::size_t>(start - ahead.start),
                                              record.length);
}

Result<Done> Book::read_into(std::size_t number, const RecordSpan& record, std::uint64_t start,
                             std::size_t size, ReadAhead& ahead) const {
  try {
    ahead.bytes.resize(size);  // the room kept is not filled again
  } catch (const std::bad_alloc&) {
    view_fail(data_name_, "page " + std::to_string(number) + " of " +
                              std::to_string(record.length) + " bytes: out of memory");
  }
  ahead.start = start;
  Result<Done> read = read_exactly(data_.get(), ahead.bytes.data(), size, start);
  // After a failed read the room may hold a mix of old and new bytes. Emptying it makes the next
  // page fail the test for bytes held, so it is read afresh.
  if (!read) ahead.bytes.clear();
  return read;
}

PageSummary Book::summary(std::size_t number, const RecordSpan& record,
                          std::optional<Charset> asked) const {
  HeaderFinder header;
  CharsetGuesser charset;
  read_pieces(number, record, [&](std::string_view piece) {
    header.feed(piece);
    // With the character set given, reading can stop once the header is found. Without it the
    // whole page is read, since one byte near the end can still rule out UTF-8.
    if (asked) return !header.found();
    charset.feed(piece);
    return true;
  });
  return {header.finish(), asked ? *asked : charset.guess()};
}

void Book::read_pieces(std::size_t number, const RecordSpan& record,
                       const std::function<bool(std::string_view)>& take) const {
  PageReader reader(data_.get(), record);
  for (std::string_view piece = reader.next(); !piece.empty() && take(piece);
       piece = reader.next()) {
  }
  // An empty piece ends the loop for a fault as for the page's end, so the fault is asked for
  // afterwards. When `take` stops early, the bytes not yet read are not checked.
  if (reader.fault()) fail_at(number, *reader.fault());
}

DefinitionContents Book::definition() const {
  const std::string name = definition_file_name(book_name_);
  Result<ReadableFile> file = open_regular_file(name);
  if (!file) view_fail(name, file.reason());
  std::string bytes(
      static_cast<std::size_t>(std::min<std::uint64_t>(file->size, kDefinitionBytesRead)), '\0');
  if (Result<Done> read = read_exactly(file->fd.get(), bytes.data(), bytes.size(), 0); !read)
    view_fail(name, read.reason());
  // Contents that are not sound don't fail here: they come back without a name, and
  // cookbook_name() turns that into an error with the byte offset.
  return parse_definition(bytes);
}

std::string Book::cookbook_name() const {
  DefinitionContents contents = definition();
  if (!contents.name)
    view_fail(definition_file_name(book_name_),
              "byte " + std::to_string(contents.fault_offset) + ": " + contents.fault);
  return *contents.name;
}

std::string Book::display_name() const {
  const std::string name = cookbook_name();
  // The character set is guessed from the name's own bytes, not from the pages: UTF-8 if they are
  // valid as such, else code page 437.
  return decode_text(name, guess_charset(name));
}
