// The gzip stream, on zlib's deflate.
#include "serve/fast_gzip.h"

#include <zlib.h>

#include <new>
#include <stdexcept>

#include "text/ascii_case.h"

namespace {

// deflateInit2's window bits, plus 16: a gzip header and trailer.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kMemoryLevel = 8;  // zlib's default

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Whether one element of Accept-Encoding ("gzip;q=0.5") has a weight of 0.
bool weighs_nothing(std::string_view parameters) {
  // Lowering ASCII letters keeps every byte in its place, so the position found in the lowered
  // copy also holds in `parameters`, and Q= is found as well as q=.
  const std::size_t q = lower_ascii(parameters).find("q=");
  if (q == std::string::npos) return false;
  const std::string_view weight = trimmed(parameters.substr(q + 2));
  // Only zeros and dots in the weight make it nothing: 0.000 leaves no other character, while 0.5
  // stops at the 5.
  return weight.find_first_not_of("0.") == std::string_view::npos;
}

}  // namespace

struct FastGzip::State {
  z_stream stream{};
};

FastGzip::FastGzip() : state_(std::make_unique<State>()) {
  // The window bits ask for gzip framing, so deflate itself writes the header first and the
  // checksum and length at the end.
  const int status = deflateInit2(&state_->stream, Z_BEST_SPEED, Z_DEFLATED, kGzipWindowBits,
                                  kMemoryLevel, Z_DEFAULT_STRATEGY);
  if (status == Z_MEM_ERROR) throw std::bad_alloc();
  if (status != Z_OK) throw std::runtime_error("zlib refused to start a gzip stream");
}

FastGzip::~FastGzip() { deflateEnd(&state_->stream); }

std::string FastGzip::compress(std::string_view data, bool last) {
  z_stream& stream = state_->stream;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char buffer[16 * 1024];
  int status;
  // A full buffer may mean that more output is waiting, so the loop goes round again. Without
  // `last` it ends once a pass leaves room in the buffer; with `last` it goes on until zlib
  // reports the stream's end.
  do {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
    // Z_BUF_ERROR is let through: when the pass before filled the buffer exactly and nothing is
    // left, deflate returns it, adds no bytes, and the loop ends.
    if (status == Z_STREAM_ERROR) throw std::runtime_error("zlib's gzip stream broke");
    out.append(buffer, sizeof buffer - stream.avail_out);
  } while (stream.avail_out == 0 || (last && status != Z_STREAM_END));
  return out;
}

bool accepts_gzip(std::string_view accept_encoding) {
  while (!accept_encoding.empty()) {
    const std::size_t comma = accept_encoding.find(',');
    const std::string_view element = accept_encoding.substr(0, comma);
    // The last element has no comma after it and leaves the rest empty, which ends the loop.
    accept_encoding = comma == std::string_view::npos ? "" : accept_encoding.substr(comma + 1);
    const std::size_t semicolon = element.find(';');
    const std::string_view name = trimmed(element.substr(0, semicolon));
    if ((equals_ignoring_case(name, "gzip") || name == "*") &&
        !(semicolon != std::string_view::npos && weighs_nothing(element.substr(semicolon + 1))))
      return true;
  }
  return false;
}

httplib::ContentProvider gzipped(httplib::ContentProvider page) {
  // A std::function must be copyable and FastGzip is not, so the stream is held by a shared
  // pointer. Each call for another piece then continues the same stream.
  return [page = std::move(page), gzip = std::make_shared<FastGzip>()](
             std::size_t offset, std::size_t length, httplib::DataSink& sink) {
    // The library takes an empty write for the end of a chunked body.
    auto send = [&sink](const std::string& bytes) {
      return bytes.empty() || sink.write(bytes.data(), bytes.size());
    };
    httplib::DataSink through;
    through.write = [&](const char* data, std::size_t size) {
      return send(gzip->compress({data, size}, false));
    };
    // The stream's remaining bytes and trailer must go out before the sink is told the body is
    // over; if that write fails, done is not passed on.
    through.done = [&] {
      if (send(gzip->compress({}, true))) sink.done();
    };
    through.is_writable = [&] { return sink.is_writable(); };
    return page(offset, length, through);
  };
}
