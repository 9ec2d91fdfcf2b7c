// Where the page text of one recipe goes. The translator writes into the
// sink's own buffer with inline calls, and the sink hands on runs of bytes
// (a buffer's worth, or what is left at the end of the page) to whoever
// keeps the page: the builder's staging file and data file, a string in
// memory (translate_kept), or nothing at all when only the page's size matters. So the cost
// per byte is a copy, never a virtual call.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/output_buffer.h"

class PageSink : public OutputBuffer<PageSink> {
 public:
  virtual ~PageSink() = default;

  // The page's length so far, handed on or not.
  std::uint64_t size() const { return handed_on_ + buffered(); }

 protected:
  // The next run of the page's bytes, in order; never empty. The
  // translator flushes the sink at the end of the page.
  virtual void take(std::string_view run) = 0;

 private:
  friend class OutputBuffer<PageSink>;
  void drain(const char* data, std::size_t size) {
    take({data, size});
    handed_on_ += size;
  }

  std::uint64_t handed_on_ = 0;
};

// Keeps nothing: for a checker, to whom only the page's size matters.
class MeasuringPageSink : public PageSink {
 private:
  void take(std::string_view) override {}
};
