// The table of trevano-view's modes, and the command line made from it.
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

constexpr std::string_view kAbout =
    "BOOK names BOOK.DAT and BOOK.DEF in the current folder. Pages are read as\n"
    "UTF-8 when they are valid UTF-8, as code page 437 otherwise; --charset\n"
    "utf-8, cp437 or latin1 says which to use.\n";

// A line of the synopsis for each mode, and the options: each mode's, and
// --charset. The synopsis says what the modes do and kAbout what --charset
// does, so the options have no words of their own.
CommandLine made_command_line() {
  CommandLine line{"trevano-view", {}, kAbout, {}, ""};
  const std::string charset = "[" + std::string(kCharsetOption) + " NAME]";
  for (const ViewMode& mode : kModes) {
    std::string form;
    auto add = [&form](std::string_view words) {
      if (!words.empty()) form.append(form.empty() ? "" : " ").append(words);
    };
    add(mode.option);
    if (mode.takes_charset) add(charset);
    add(mode.operands);
    line.synopsis.push_back({std::move(form), std::string(mode.summary)});
    if (!mode.option.empty()) line.options.push_back({mode.option, "", ""});
  }
  line.options.push_back({kCharsetOption, "NAME", ""});
  return line;
}

}  // namespace

std::span<const ViewMode> view_modes() { return kModes; }

const CommandLine& view_command_line() {
  static const CommandLine line = made_command_line();
  return line;
}
