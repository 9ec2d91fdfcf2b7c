// The recipe source writer.
#include "translate/source_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/byte_words.h"
#include "translate/body_markup.h"
#include "translate/recipe_format.h"
#include "translate/section_reader.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// An empty span: writes nothing, and keeps the text around it from being
// read as markup.
constexpr std::string_view kEmptySpan = "\\IT{}";

// Whether `text` can stand as the line after a directive: not read as a
// directive itself, and not the end of the recipe.
bool can_follow_directive(std::string_view text) {
  return !directive_at(text) && !text.starts_with(kRecipeEndMark);
}

// The reader's markers, shown in text mode with their first letter
// underlined.
constexpr std::array<std::string_view, 2> kReaderMarkers = {kTabMarker, kEndMarker};

// The longest of the tokens and markers that flush_plain looks for.
std::size_t longest_looked_for() {
  std::size_t most = longest_body_token();
  for (std::string_view marker : kReaderMarkers) most = std::max(most, marker.size());
  return most;
}

// Where the next token or marker may begin, at or after `from`.
std::size_t token_start(std::string_view text, std::size_t from) {
  return from + plain_run(text.substr(std::min(from, text.size())));
}

bool starts_with_marker(std::string_view text) {
  for (std::string_view marker : kReaderMarkers)
    if (text.starts_with(marker)) return true;
  return false;
}

}  // namespace

std::size_t control_free_length(std::string_view text) {
  return unmarked_length(text, [](std::uint64_t word) { return control_bytes(word); });
}

namespace {

// Text that a header line can carry as it is: header lines take no markup,
// so neither a control character nor a reader's marker can be kept from
// the page there.
bool is_clean_text(std::string_view text) {
  if (control_free_length(text) != text.size()) return false;
  for (std::string_view marker : kReaderMarkers)
    if (text.find(marker) != std::string_view::npos) return false;
  return true;
}

}  // namespace

bool recipe_can_give(const PageHeader& header) {
  if (header.type_code.empty() || header.type_code.size() > kLongestTypeCode) return false;
  for (const std::string* text : {&header.type_code, &header.title, &header.shortdesc})
    if (!can_follow_directive(*text)) return false;
  return true;
}

bool SourceWriter::header_block(const PageHeader& header) {
  if (!recipe_can_give(header)) return false;
  if (mode_ == Mode::kText) {
    if (header.title.find(' ') != std::string::npos) return false;
    for (const std::string* text : {&header.type_code, &header.title, &header.shortdesc})
      if (!is_clean_text(*text)) return false;
  }
  if (!type_code_ || *type_code_ != header.type_code) {
    section(kTypeDirective, header.type_code);
    type_code_ = header.type_code;
  }
  if (!title_ || *title_ != header.title) {
    section(kTitleDirective, header.title);
    title_ = header.title;
  }
  section(kShortdescDirective, header.shortdesc);
  return true;
}

// The heading is made where it will stand, and taken back if it cannot
// be one.
bool SourceWriter::heading(std::string_view text) {
  const std::size_t start = out_.size();
  out_.push_back(kHeadingMark);
  append_cleaned(text, out_);
  const std::string_view line = std::string_view(out_).substr(start);
  if (line.size() == 1 || directive_at(line)) {
    out_.resize(start);
    return false;
  }
  out_.append(kLineEnd);
  line_start_ = out_.size();
  return true;
}

// Text with no control character and no byte that may begin a token or a
// marker is written as it stands, unless held text comes before it: no
// token can begin in it, whatever follows.
void SourceWriter::plain(std::string_view text) {
  if (plain_.empty() && clean_plain_run(text) == text.size())
    out_.append(text);
  else
    append_cleaned(text, plain_);
}

// Underlined text as spans. A "}" cannot stand in a span: in exact mode it
// is written as its overstruck bytes, which translate to themselves; in
// text mode a brace ends one span and stands plain before the next. As
// with the tab tail, the spans are made up before the plain text before
// them is written.
void SourceWriter::underlined(std::string_view text) {
  clean_.clear();
  append_cleaned(text, clean_);
  std::string_view rest = clean_;
  if (rest.empty()) return;
  markup_.clear();
  while (!rest.empty()) {
    std::size_t close = rest.find(kSpanClose);
    if (close != 0) {
      markup_.append(kSpanToken).append(rest.substr(0, close)).push_back(kSpanClose);
      if (close == std::string_view::npos) break;
    }
    if (mode_ == Mode::kExact) {
      const char struck[] = {kUnderscore, kBackspace, kSpanClose};
      markup_.append(struck, sizeof struck);
    } else {
      markup_.push_back(kSpanClose);
    }
    rest.remove_prefix(close + 1);
  }
  flush_plain(markup_);
  out_.append(markup_);
}

// The markup after plain text is made up before the plain text is written,
// so that the plain text is escaped against the source that truly follows
// it (say, "\IT" right before the tab token).
void SourceWriter::tab_tail(std::string_view text) {
  // Only the head of the markup bears on the plain text's escaping, so a
  // long tail goes into the source with no copy of its own.
  if (!plain_.empty()) {
    markup_.assign(kTabToken);
    append_cleaned(text.substr(0, longest_looked_for()), markup_);
    flush_plain(markup_);
  }
  out_.append(kTabToken);
  append_cleaned(text, out_);
}

void SourceWriter::end_line() {
  flush_plain({});
  // A body line must not begin as a heading, a directive or the end of the
  // recipe does.
  std::string_view line = std::string_view(out_).substr(line_start_);
  if (line.starts_with(kHeadingMark) || line.starts_with(kRecipeEndMark))
    out_.insert(line_start_, kEmptySpan);
  out_.append(kLineEnd);
  line_start_ = out_.size();
}

// Only the bytes that may begin a token or a marker are looked at; the
// text between goes out in one piece. A token is broken after its first
// byte by an empty span.
void SourceWriter::write_held_plain(std::string_view following) {
  std::string crossing;  // the held text's end and what follows, for a token across them
  std::size_t written = 0;
  for (std::size_t i = token_start(plain_, 0); i < plain_.size(); i = token_start(plain_, i + 1)) {
    const std::string_view rest = text_at(i, following, crossing);
    if (mode_ == Mode::kText && i + 1 < plain_.size() && starts_with_marker(rest)) {
      out_.append(plain_, written, i + 1 - written);
      out_.append(kSpanToken).push_back(plain_[i + 1]);
      out_.push_back(kSpanClose);
      written = i + 2;
      ++i;
    } else if (body_token_at(rest)) {
      out_.append(plain_, written, i + 1 - written);
      out_.append(kEmptySpan);
      written = i + 1;
    }
  }
  out_.append(plain_, written, std::string::npos);
  plain_.clear();
}

std::string_view SourceWriter::text_at(std::size_t at, std::string_view following,
                                       std::string& crossing) const {
  if (at + longest_looked_for() <= plain_.size()) return std::string_view(plain_).substr(at);
  crossing.assign(plain_, at).append(following.substr(0, longest_looked_for()));
  return crossing;
}

// The runs between control characters go in whole.
void SourceWriter::append_cleaned(std::string_view text, std::string& out) const {
  if (mode_ == Mode::kExact) {
    out.append(text);
    return;
  }
  while (!text.empty()) {
    const std::size_t run = control_free_length(text);
    out.append(text.substr(0, run));
    text.remove_prefix(std::min(run + 1, text.size()));
  }
}

void SourceWriter::section(std::string_view directive, std::string_view text) {
  out_.append(directive).append(kLineEnd).append(text).append(kLineEnd);
  line_start_ = out_.size();
}
