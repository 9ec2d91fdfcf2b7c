// The table of trevano-view's modes, and the usage made from it.
#include "view/view_mode.h"

namespace {

// The usage lists the rows in this order. The two rows with an empty option differ only by their
// operands.
constexpr ViewMode kModes[] = {
    {"", "BOOK", true, "list the pages of BOOK", list_pages},
    {"", "BOOK N", true, "show page N", show_page},
    {"--raw", "BOOK N", false, "write page N as stored", show_raw_page},
    {"--html", "BOOK", true, "the whole book as one HTML page", write_html},
    {"--check", "BOOK", false, "check that the book files are sound", check_book},
    {"--source", "BOOK N", false, "write page N as a recipe source", write_source},
    {"--extract", "BOOK DIR", false,
     "write every page as a recipe file\ninto DIR, which must be new or empty", extract_book},
};

// Where the summaries begin, counted from the start of a usage line.
constexpr std::size_t kSummaryColumn = 51;

}  // namespace

std::span<const ViewMode> view_modes() { return kModes; }

std::string view_usage() {
  std::string usage;
  for (const ViewMode& mode : kModes) {
    // Only the first row finds the usage empty and gets the label; the others get seven spaces,
    // the width of "Usage: ".
    std::string line = usage.empty() ? "Usage: trevano-view" : "       trevano-view";
    if (!mode.option.empty()) line.append(" ").append(mode.option);
    if (mode.takes_charset) line.append(" [--charset NAME]");
    line.append(" ").append(mode.operands);
    // The synopsis is padded to column 51, or by one space if it is too long. The first row takes
    // 41 characters, so ten spaces follow.
    line.resize(std::max(line.size() + 1, kSummaryColumn), ' ');
    // A line feed in a summary is followed by 51 spaces, so the continuation starts under the
    // first line.
    for (char c : mode.summary)
      line += c == '\n' ? "\n" + std::string(kSummaryColumn, ' ') : std::string(1, c);
    usage.append(line).append("\n");
  }
  return usage +
         "\n"
         "BOOK names BOOK.DAT and BOOK.DEF in the current folder. Pages are read as\n"
         "UTF-8 when they are valid UTF-8, as code page 437 otherwise; --charset\n"
         "utf-8, cp437 or latin1 says which to use.\n";
}
