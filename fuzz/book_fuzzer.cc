// Fuzz target: arbitrary bytes as a data file (and as a definition file),
// through everything trevano-view does with a book: indexing the records,
// reading each page, its header, its layout in every form, the HTML. A
// damaged or hostile book must never crash the reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "bookfiles/definition_file.h"
#include "bookfiles/record_reader.h"
#include "platform/files.h"
#include "view/html.h"
#include "view/page_text.h"
#include "view/render.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  UniqueFd file(memfd_create("book", MFD_CLOEXEC));
  if (!file.valid() || write(file.get(), bytes.data(), size) != static_cast<ssize_t>(size))
    __builtin_trap();

  RecordIndex index = index_records(file.get(), size);
  std::vector<std::string> pages;
  for (const RecordSpan& span : index.records) {
    std::string page = read_page(file.get(), span);
    read_header(page);
    has_header_block(page);
    to_terminal_text(render_page(page, std::nullopt));
    to_plain_text(render_page(page, Charset::kUtf8));
    pages.push_back(std::move(page));
  }
  book_to_html("fuzz", pages, std::nullopt);
  parse_definition(bytes);
  return 0;
}
