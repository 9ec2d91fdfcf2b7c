// A page of page text a line at a time as it is written in runs (by the
// translator, or as a file is read), so that a reader of its lines holds
// no more than the line at hand, never the page.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "translate/page_sink.h"

using LineTaker = std::function<void(std::string_view)>;

// Gathers runs of bytes into whole lines, without their line feeds, for
// `take`, through the one line splitter of page_parts.h.
class LineGatherer {
 public:
  explicit LineGatherer(LineTaker take) : take_(std::move(take)) {}
  void feed(std::string_view run);
  // The last line, if it has no line feed.
  void finish();

 private:
  LineTaker take_;
  std::string line_;  // the line begun and not yet ended
};

// The translator's page, a line at a time.
class TranslatedLines final : public PageSink {
 public:
  explicit TranslatedLines(LineTaker take) : lines_(std::move(take)) {}
  // After the translation: the last line, if it has no line feed.
  void finish() { lines_.finish(); }

 private:
  void take(std::string_view run) override { lines_.feed(run); }
  LineGatherer lines_;
};
