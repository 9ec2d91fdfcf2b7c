// The check of a recipe written, over its page as it is made.
#include "import/written_check.h"

#include <algorithm>
#include <optional>

#include "translate/overstrike.h"
#include "translate/page_format.h"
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

// The header block is three lines: the ".RH" line, the title in bold,
// and the title with the short description.
constexpr std::size_t kHeaderLines = 3;

// Whether the first lines of a page are the header block meant, read back
// as the viewer reads it. The first two lines are kept in one string, with
// room made at once for them as meant, until the third comes.
class BlockCheck {
 public:
  explicit BlockCheck(const PageHeader& meant) : meant_(meant) {}

  // Line `n` of the page, 0 to 2, and whether it was cut.
  void take(std::size_t n, std::string_view line, bool cut) {
    cut_ = cut_ || cut;
    if (n == 0) {
      kept_.reserve(line.size() + 3 * meant_.title.size());
      rh_length_ = line.size();
    }
    if (n < kHeaderLines - 1) {
      kept_.append(line);
      return;
    }
    const std::string_view kept = kept_;
    const std::optional<PageHeader> read =
        match_header_block(kept.substr(0, rh_length_), kept.substr(rh_length_), line);
    as_meant_ = !cut_ && read && read->title == meant_.title &&
                read->type_code == meant_.type_code && read->shortdesc == meant_.shortdesc;
  }
  bool as_meant() const { return as_meant_; }

 private:
  const PageHeader& meant_;
  std::string kept_;
  std::size_t rh_length_ = 0;
  bool cut_ = false, as_meant_ = false;
};

}  // namespace

std::string check_written(std::string_view source, const PageHeader& header,
                          const std::vector<std::string>& headings) {
  BlockCheck block(header);
  std::string bold;
  std::size_t lines = 0, headings_found = 0;
  bool headings_as_meant = true;
  CutPageLines page(longest_line_meant(header, headings), [&](std::string_view line, bool cut) {
    if (lines < kHeaderLines) return block.take(lines++, line, cut);
    if (!headings_as_meant) return;
    if (!struck_text(line, Style::kBold, bold) || bold.empty()) return;
    // A line cut short that is bold as far as it was kept is a heading
    // longer than any meant.
    const std::string_view heading = std::string_view(bold).substr(bold.front() == ' ' ? 1 : 0);
    headings_as_meant = !cut && headings_found < headings.size() && heading == headings[headings_found];
    ++headings_found;
  });
  RecipeSource in(source);
  const Translation translation = translate_kept(in, true, &page);
  page.end();
  for (const Diagnostic& found : translation.findings)
    return "the recipe written would not build cleanly: line " + std::to_string(found.line) +
           ": " + found.message;
  if (lines < kHeaderLines || !block.as_meant())
    return "the recipe written does not give the header block meant";
  if (!headings_as_meant || headings_found != headings.size())
    return "the recipe written does not give the headings meant";
  return "";
}
