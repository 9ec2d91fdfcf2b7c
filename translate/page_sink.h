// Where the page text of one recipe goes. The translator writes into the
// sink's own buffer with inline calls, and the sink hands on runs of bytes
// (a buffer's worth, or what is left at the end of the page) to whoever
// keeps the page: the builder's staging file and data file, a string in
// memory, or nothing at all when only the page's size matters. So the cost
// per byte is a copy, never a virtual call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

class PageSink {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  PageSink() : buffer_(new char[kBufferSize]) {}
  virtual ~PageSink() = default;
  PageSink(const PageSink&) = delete;
  PageSink& operator=(const PageSink&) = delete;

  void write(std::string_view bytes) {
    if (bytes.size() <= kBufferSize - buffered_) {
      std::memcpy(buffer_.get() + buffered_, bytes.data(), bytes.size());
      buffered_ += bytes.size();
      return;
    }
    write_through(bytes);
  }
  void put(char byte) {
    if (buffered_ == kBufferSize) flush();
    buffer_[buffered_++] = byte;
  }
  // Room for `size` bytes (at most kBufferSize) to be filled in place, then
  // taken with commit(size): a writer of many small pieces spares a copy.
  char* reserve(std::size_t size) {
    if (buffered_ + size > kBufferSize) flush();
    return buffer_.get() + buffered_;
  }
  void commit(std::size_t size) { buffered_ += size; }

  // Hands on whatever is buffered; the translator calls it at the end of
  // the page.
  void flush();

  // The page's length so far, handed on or not.
  std::uint64_t size() const { return handed_on_ + buffered_; }

 protected:
  // The next run of the page's bytes, in order; never empty.
  virtual void take(std::string_view run) = 0;

 private:
  void write_through(std::string_view bytes);

  std::unique_ptr<char[]> buffer_;
  std::size_t buffered_ = 0;
  std::uint64_t handed_on_ = 0;
};

// Keeps the page in memory.
class StringPageSink : public PageSink {
 public:
  // The page once the translation has ended.
  const std::string& page() const { return page_; }

 private:
  void take(std::string_view run) override { page_.append(run); }
  std::string page_;
};

// Keeps nothing: for a checker, to whom only the page's size matters.
class MeasuringPageSink : public PageSink {
 private:
  void take(std::string_view) override {}
};
