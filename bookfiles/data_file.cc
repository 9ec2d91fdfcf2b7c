// The data file's record writer.
#include "bookfiles/data_file.h"

#include "bookfiles/book_file_writer.h"
#include "platform/fatal.h"
#include "platform/files.h"

UniqueFd create_data_file(const std::string& book_name) {
  Result<UniqueFd> file = create_or_truncate(data_file_name(book_name));
  if (!file) fail("cannot create cookbook");
  return std::move(*file);
}

void PageRecord::add(std::string_view bytes) {
  if (!prefix_at_) {
    // The prefix and the page's first bytes go into the data writer's
    // buffer together where they fit, so that filling the prefix in later
    // is a store, not a write to the file.
    if (kLengthPrefixSize + bytes.size() <= BookFileWriter::kBufferSize)
      data_.reserve(kLengthPrefixSize + bytes.size());
    prefix_at_ = data_.written();
    data_.write_le32(0);
  }
  data_.write(bytes);
  size_ += bytes.size();
}

void append_page(PageRecord& record) {
  if (!record.prefix_at_) record.add({});
  record.data_.write_le32_at(*record.prefix_at_, static_cast<std::uint32_t>(record.size_));
}
