// The page sink's buffer.
#include "translate/page_sink.h"

void PageSink::flush() {
  if (buffered_ == 0) return;
  take({buffer_.get(), buffered_});
  handed_on_ += buffered_;
  buffered_ = 0;
}

// A run longer than the buffer goes on as it is, after what is buffered.
void PageSink::write_through(std::string_view bytes) {
  flush();
  if (bytes.size() >= kBufferSize) {
    take(bytes);
    handed_on_ += bytes.size();
    return;
  }
  std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  buffered_ = bytes.size();
}
