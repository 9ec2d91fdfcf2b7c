// Showing one page: laid out, or its bytes as stored.
#include "pages/book.h"
#include "view/view_mode.h"

// request.page must be set: it is dereferenced without a test.
int show_page(const Book& book, const ViewRequest& request, const ViewOutput& output) {
  std::string page = book.page(*request.page);
  Charset charset = page_charset(page, request.charset);
  if (output.terminal) {
    TerminalWriter out(output.out);
    render_page(page, charset, out);
    // The writer passes text on by itself only once 64 KiB are held, so this sends the rest, which
    // for a short page is all of it.
    out.flush();
  } else {
    PlainWriter out(output.out);
    render_page(page, charset, out);
    out.flush();
  }
  return 0;
}

int show_raw_page(const Book& book, const ViewRequest& request, const ViewOutput& output) {
  output.bytes(book.page(*request.page));
  return 0;
}
