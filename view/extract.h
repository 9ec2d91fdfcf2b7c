// Turning a page back into the recipe source that trevano translates into
// exactly that page, and writing a whole book out as recipe files.
//
// The source reads as a person would have written it: a header block
// becomes .TYPE, .TITLE and .SHORTDESC sections where it stands, a bold
// line a heading, underlined runs \IT{...} spans, a tab marker with an
// underlined rest {IG}; everything else is copied as it is. Where a page's
// text would turn into markup when rebuilt (a plain line that begins with a
// dot, the text {IG} or \IT{), an empty span \IT{} placed in it keeps it
// plain. Every source is translated again, in memory, by the builder's own
// code and compared with the page, so a source that would not rebuild the
// page is never passed off as one that does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ExtractedRecipe {
  std::string source;  // lines ending in carriage return and line feed
  std::string title;   // of its first header block, or empty
  // What no recipe can give and is therefore not kept; empty if the source
  // rebuilds the page byte for byte.
  std::vector<std::string> problems;
};

ExtractedRecipe extract_recipe(std::string_view page);

// The page that trevano makes of `source`, or nothing if it fails.
bool rebuild_page(std::string_view source, std::string& page);

// The file name of page `number` of `count`: the zero-padded number, so
// that the names sort in page order, then the title's bytes that are safe in
// a file name, then ".REC". Never a path, never hidden.
std::string recipe_file_name(std::size_t number, std::size_t count, std::string_view title);

// A shell command that types `name` and a line feed into trevano in a
// folder: printf with every byte that is not plain ASCII written as an
// octal escape, so that the name comes back byte for byte (and a leading
// "-" too, which printf would take for an option).
std::string rebuild_command(std::string_view cookbook_name, std::string_view book);

// What to tell the user about rebuilding the book from an extracted folder:
// the command above where the shell is a POSIX one; elsewhere, in words.
std::string rebuild_hint(std::string_view cookbook_name, std::string_view book);
