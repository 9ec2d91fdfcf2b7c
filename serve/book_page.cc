// The book page.
#include "serve/book_page.h"

#include <algorithm>

#include "bookfiles/data_format.h"
#include "bookfiles/definition_format.h"
#include "pages/book.h"
#include "pages/book_html.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/folder_listing.h"
#include "platform/folder_watch.h"
#include "serve/page_frame.h"

namespace {

// The names of the books in the current folder: each data file that has
// its definition file beside it, in byte order.
std::vector<std::string> built_books() {
  Result<std::vector<std::string>> entries = folder_entries(".");
  // A folder that can't be listed looks the same as one without books.
  if (!entries) return {};
  const std::string data_end = data_file_name("");
  std::vector<std::string> books;
  for (const std::string& entry : *entries) {
    // With the ending .DAT, SOUP.DAT gives the book SOUP, while a file named just .DAT has no book
    // name and is passed over.
    if (!entry.ends_with(data_end) || entry.size() == data_end.size()) continue;
    std::string book = entry.substr(0, entry.size() - data_end.size());
    if (entry_exists(definition_file_name(book))) books.push_back(std::move(book));
  }
  // The listing's order is not relied on: book_page shows the first name, so sorting keeps its
  // choice the same from one request to the next.
  std::sort(books.begin(), books.end());
  return books;
}

std::string stale_note(const FolderState& folder, const std::string& book) {
  const std::optional<EntryStamp> data = file_stamp(data_file_name(book));
  if (!data) return "";
  std::string newer;
  for (const auto& recipe : folder.recipes) {
    // Equal times count as up to date; a recipe is named when its time is strictly later than the
    // data file's.
    if (recipe->stamp.modified <= data->modified) continue;
    if (!newer.empty()) newer += ", ";
    newer += "<a href=\"" + escaped(recipe_url(recipe->name)) + "\">" + shown_name(recipe->name) +
             "</a>";
  }
  if (newer.empty()) return "";
  return "<p id=\"stale\">Newer than the book: " + newer + ". Run <code>trevano " +
         shown_name(book) + "</code> to build it again.</p>\n";
}

// The book's contents and pages; a fault found part way (a damaged
// record) is shown where the reading stopped.
void write_book_contents(const Book& book, const TextSink& out) {
  book.count_sound_records();
  out("<h1>" + escaped(book.display_name()) + "</h1>\n<div id=\"book\">\n");
  HtmlWriter writer(out);
  try {
    write_book_contents_and_pages(book, std::nullopt, writer);
  } catch (...) {
    writer.flush();
    throw;
  }
  writer.flush();
  out("</div>\n");
}

}  // namespace

void write_book_page(const FolderState& folder, const TextSink& out) {
  out(page_start("Book"));
  const std::vector<std::string> books = built_books();
  if (books.empty()) {
    out("<div id=\"book\"><p>There is no built book here (a .DAT file with its .DEF). "
        "<code>trevano BOOK</code> builds one.</p></div>\n");
    return out(page_end());
  }
  out(stale_note(folder, books.front()));
  try {
    write_book_contents(Book(books.front()), out);
  } catch (...) {
    // A client gone makes this write fail too, and that ends the page.
    out("<div id=\"book\"><p class=\"error\">" + escaped(message_of(std::current_exception())) +
        "</p></div>\n");
  }
  out(page_end());
}
