// Gzip at zlib's fastest level, for a client on another machine. There
// the bytes saved can be worth their cost: at level 1 deflate runs at
// hundreds of megabytes a second, where the default level costs several
// times as much for a few percent fewer bytes (and Brotli's default, what
// cpp-httplib would pick, a hundred times). On loopback nothing is
// compressed at all.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <string_view>

class FastGzip {
 public:
  FastGzip();
  ~FastGzip();
  FastGzip(const FastGzip&) = delete;
  FastGzip& operator=(const FastGzip&) = delete;

  // The gzip bytes `data` adds to the stream (often none until enough has
  // come), and with `last` the rest and the stream's end.
  std::string compress(std::string_view data, bool last);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Whether an Accept-Encoding header accepts gzip: names it, or *, with a
// weight other than q=0.
bool accepts_gzip(std::string_view accept_encoding);

// A streamed page's provider whose chunks pass through one gzip stream on
// their way to the sink, ended when the page is done.
httplib::ContentProvider gzipped(httplib::ContentProvider page);
