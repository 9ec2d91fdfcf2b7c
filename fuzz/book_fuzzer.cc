// Fuzz target: arbitrary bytes as a data file (and as a definition file),
// through everything trevano-view does with a book: walking the records,
// reading each page whole and in pieces, its header, its character set, its
// layout in every form, the HTML. A damaged or hostile book must never
// crash the reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

#include "bookfiles/definition_file.h"
#include "bookfiles/record_reader.h"
#include "platform/files.h"
#include "pages/html.h"
#include "pages/header_finder.h"
#include "pages/render.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  UniqueFd file(memfd_create("book", MFD_CLOEXEC));
  if (!file.valid() || write(file.get(), bytes.data(), size) != static_cast<ssize_t>(size))
    __builtin_trap();

  auto discard = [](std::string_view) {};
  HtmlWriter html(discard);
  html.begin_book("fuzz");
  RecordWalker walk(file.get(), size);
  for (std::size_t n = 1; std::optional<RecordSpan> record = walk.next(); ++n) {
    PageReader reader(file.get(), *record);
    HeaderFinder header;
    CharsetGuesser charset;
    std::string page;
    for (std::string_view piece = reader.next(); !piece.empty(); piece = reader.next()) {
      header.feed(piece);
      charset.feed(piece);
      page.append(piece);
    }
    PageHeader found = header.finish();
    html.contents_entry(n, decode_text(found.title, charset.guess()), found.shortdesc);
    TerminalWriter terminal(discard);
    render_page(page, page_charset(page), terminal);
    PlainWriter plain(discard);
    render_page(page, Charset::kUtf8, plain);
    html.page(n, page, Charset::kCp437);
  }
  html.end_book();
  html.flush();
  parse_definition(bytes);
  return 0;
}
