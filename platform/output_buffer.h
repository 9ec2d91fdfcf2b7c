// The buffer under every writer of many small pieces: its owner fills it
// with inline calls, so the cost per byte is a copy.
// What a full buffer does is the owner's: `Owner::drain(data, size)` takes
// the next run of bytes, in order, and a run larger than the buffer goes to
// it whole, after what is buffered.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

template <class Owner>
class OutputBuffer {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  OutputBuffer() : buffer_(new char[kBufferSize]) {}
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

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

  // Hands on whatever is buffered.
  void flush() {
    if (buffered_ == 0) return;
    owner().drain(buffer_.get(), buffered_);
    buffered_ = 0;
  }

 protected:
  ~OutputBuffer() = default;
  std::size_t buffered() const { return buffered_; }
  char* buffered_bytes() { return buffer_.get(); }

 private:
  Owner& owner() { return static_cast<Owner&>(*this); }

  void write_through(std::string_view bytes) {
    flush();
    if (bytes.size() >= kBufferSize) {
      owner().drain(bytes.data(), bytes.size());
      return;
    }
    std::memcpy(buffer_.get(), bytes.data(), bytes.size());
    buffered_ = bytes.size();
  }

  std::unique_ptr<char[]> buffer_;
  std::size_t buffered_ = 0;
};
