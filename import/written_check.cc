// The check of a recipe written, over its page as it is made.
#include "import/written_check.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "translate/overstrike.h"
#include "translate/page_sink.h"
#include "translate/recipe_source.h"
#include "translate/translate.h"

namespace {

// The lines of a page as the translator makes it, each kept only up to
// `longest` bytes and handed on to `visit(line, cut)` as it ends, with
// whether it was cut. A line that lies within one run of the page is
// handed on where it lies; only one that spans runs is gathered.
template <class Visit>
class CutPageLines : public PageSink {
 public:
  CutPageLines(std::size_t longest, Visit visit) : longest_(longest), visit_(std::move(visit)) {}

  // The page has been flushed: a last line without a line feed is a line
  // too.
  void end() {
    if (!line_.empty() || cut_) hand_on();
  }

 private:
  void take(std::string_view run) override {
    split_lines(run, [&](std::string_view bytes, bool ends) {
      if (ends && line_.empty() && !cut_) {
        visit_(bytes.substr(0, longest_), bytes.size() > longest_);
        return true;
      }
      const std::size_t room = longest_ - line_.size();
      line_.append(bytes.substr(0, room));
      cut_ = cut_ || bytes.size() > room;
      if (ends) hand_on();
      return true;
    });
  }
  void hand_on() {
    visit_(line_, cut_);
    line_.clear();
    cut_ = false;
  }

  std::size_t longest_;
  Visit visit_;
  std::string line_;
  bool cut_ = false;
};

// A length that no line of the page meant reaches: the header block's
// lines hold the title (struck, three bytes a character), the type code
// and the short description with the reader's markers, and a heading's
// line is its text struck, after a blank at most. A multiple of three, so
// that a line cut there ends on a whole struck character.
std::size_t longest_line_meant(const PageHeader& header, const std::vector<std::string>& headings) {
  std::size_t longest_heading = 0;
  for (const std::string& heading : headings) longest_heading = std::max(longest_heading, heading.size());
  const std::size_t markers =
      kRhPrefix.size() + kRhSuffix.size() + kTitleSeparator.size() + kEndMarker.size();
  return 3 * (header.title.size() + header.type_code.size() + header.shortdesc.size() +
              longest_heading + 1 + markers);
}

// Whether `line` is `text` struck in bold as the translator writes it:
// each byte, a backspace, the byte again. Such a line reads back as
// `text`, all of it bold, and no other line does.
bool is_struck_bold(std::string_view line, std::string_view text) {
  if (line.size() != 3 * text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (line[3 * i] != text[i] || line[3 * i + 1] != kBackspace || line[3 * i + 2] != text[i])
      return false;
  return true;
}

// Whether `line` is the heading meant as the translator writes it, struck
// in bold after a blank or not. A heading meant has no blank at either
// end, so a line that reads back as it is one of these two.
bool is_heading_meant(std::string_view line, std::string_view heading) {
  if (heading.empty() || heading.starts_with(' ')) return false;
  if (is_struck_bold(line, heading)) return true;
  return line.size() > 3 && is_struck_bold(line.substr(0, 3), " ") && is_struck_bold(line.substr(3), heading);
}

// Whether `line` is `parts` one after another.
bool is_joined(std::string_view line, std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) {
    if (!line.starts_with(part)) return false;
    line.remove_prefix(part.size());
  }
  return line.empty();
}

// The header block is three lines: the ".RH" line, the title in bold,
// and the title with the short description.
constexpr std::size_t kHeaderLines = 3;

// Whether line `n` of the header block is that of the block meant, as the
// translator writes it. The lines that read back as that block are these
// alone, the title holding no blank. Each is told as it comes, with no
// copy kept.
bool is_header_line_meant(std::size_t n, std::string_view line, const PageHeader& header) {
  switch (n) {
    case 0:
      return is_joined(line, {kRhPrefix, header.title, " ", header.type_code, kRhSuffix});
    case 1:
      return is_struck_bold(line, header.title);
    default:
      return is_joined(line, {header.title, kTitleSeparator, header.shortdesc, kEndMarker});
  }
}

}  // namespace

std::string check_written(std::string_view source, const PageHeader& header,
                          const std::vector<std::string>& headings) {
  std::size_t lines = 0, headings_found = 0;
  bool block_as_meant = header.title.find(' ') == std::string::npos, headings_as_meant = true;
  CutPageLines page(longest_line_meant(header, headings), [&](std::string_view line, bool cut) {
    if (lines < kHeaderLines) {
      block_as_meant = block_as_meant && !cut && is_header_line_meant(lines, line, header);
      ++lines;
      return;
    }
    if (!headings_as_meant) return;
    // The heading meant is told at once; any other line is read back.
    if (!cut && headings_found < headings.size() && is_heading_meant(line, headings[headings_found])) {
      ++headings_found;
      return;
    }
    const std::optional<std::string> bold = struck_text(line, Style::kBold);
    if (!bold || bold->empty()) return;
    // A line cut short that is bold as far as it was kept is a heading
    // longer than any meant.
    const std::string_view heading = std::string_view(*bold).substr(bold->front() == ' ' ? 1 : 0);
    headings_as_meant = !cut && headings_found < headings.size() && heading == headings[headings_found];
    ++headings_found;
  });
  RecipeSource in(source);
  const Translation translation = translate_kept(in, true, &page);
  page.end();
  for (const Diagnostic& found : translation.findings)
    return "the recipe written would not build cleanly: line " + std::to_string(found.line) +
           ": " + found.message;
  if (lines < kHeaderLines || !block_as_meant)
    return "the recipe written does not give the header block meant";
  if (!headings_as_meant || headings_found != headings.size())
    return "the recipe written does not give the headings meant";
  return "";
}
