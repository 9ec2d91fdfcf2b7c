// Laying out a page of page text for showing: its overstrike read as bold
// and underline, "{TAB}" as a tab, "{END}" dropped, and the ".RH" line as a
// title line "TITLE (TYPE)". All text comes out as UTF-8.
//
// A page is laid out a line at a time and handed to a writer as it goes,
// and the writers pass their text on in bounded pieces, so that showing a
// page costs little beyond holding the page itself.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "pages/charset.h"
#include "translate/overstrike.h"

// Where text goes: standard output, or a string in a test.
using TextSink = std::function<void(std::string_view)>;

// Receives a page as it is laid out.
class PageWriter {
 public:
  explicit PageWriter(TextSink sink) : sink_(std::move(sink)) {}
  virtual ~PageWriter() = default;

  virtual void title_line(std::string_view text) = 0;
  // Part of a body line, in one style.
  virtual void text(Style style, std::string_view text) = 0;
  virtual void end_line() = 0;
  // Passes on what is still held.
  void flush();

 protected:
  void put(std::string_view text);

 private:
  TextSink sink_;
  std::string held_;
};

// Plain text, one line each, the styles dropped.
class PlainWriter : public PageWriter {
 public:
  using PageWriter::PageWriter;
  void title_line(std::string_view text) override;
  void text(Style style, std::string_view text) override;
  void end_line() override;
};

// A writer that marks each run of bold or underlined text with a text that
// opens it and one that closes it.
class MarkupWriter : public PageWriter {
 public:
  struct Marks {
    std::string_view bold_on, bold_off, underline_on, underline_off;
  };
  MarkupWriter(TextSink sink, Marks marks) : PageWriter(std::move(sink)), marks_(marks) {}

 protected:
  // Closes the run in progress, if its style differs, and opens `style`.
  void switch_to(Style style);

 private:
  Marks marks_;
  Style current_ = Style::kPlain;
};

// Text for a terminal: bold and underline as its escape sequences, a title
// line in bold.
class TerminalWriter : public MarkupWriter {
 public:
  explicit TerminalWriter(TextSink sink);
  void title_line(std::string_view text) override;
  void text(Style style, std::string_view text) override;
  void end_line() override;
};

// Which lines of a page to lay out.
enum class Lines { kAll, kTitles, kBody };

void render_page(std::string_view page, Charset charset, PageWriter& out,
                 Lines which = Lines::kAll);
