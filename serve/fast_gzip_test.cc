#include "serve/fast_gzip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

namespace {

std::string gunzip(const std::string& gzip) {
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data()));
  stream.avail_in = static_cast<uInt>(gzip.size());
  std::string out;
  char buffer[4096];
  int status;
  do {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
  } while (status == Z_OK);
  EXPECT_EQ(status, Z_STREAM_END) << "the stream is whole";
  inflateEnd(&stream);
  return out;
}

// A page given in pieces, as a streamed page is, comes out whole and as
// it went in; so does nothing at all.
TEST(FastGzip, PiecesMakeOneStream) {
  std::string page;
  for (int i = 0; i < 20000; ++i) page += "<li><a href=\"/recipe/R" + std::to_string(i) + ".REC\">x</a></li>\n";
  FastGzip gzip;
  std::string sent;
  for (std::size_t at = 0; at < page.size(); at += 64 * 1024)
    sent += gzip.compress(std::string_view(page).substr(at, 64 * 1024), false);
  sent += gzip.compress({}, true);
  EXPECT_LT(sent.size(), page.size() / 4);
  EXPECT_EQ(gunzip(sent), page);
  EXPECT_EQ(gunzip(FastGzip().compress({}, true)), "");
}

// A page streamed a piece a call, as the index is, and gzipped on its way:
// no write is empty (the library's end of a chunked body), and what is
// written is the page.
TEST(FastGzip, AStreamedPageGzippedOnItsWay) {
  const std::vector<std::string> pieces = {"<!DOCTYPE html>\n", std::string(100000, 'a'), "",
                                           "</html>\n"};
  httplib::ContentProvider provider =
      gzipped([&, next = std::size_t{0}](std::size_t, std::size_t, httplib::DataSink& sink) mutable {
        if (!pieces[next].empty() && !sink.write(pieces[next].data(), pieces[next].size()))
          return false;
        if (++next == pieces.size()) sink.done();
        return true;
      });
  std::string sent;
  bool done = false, an_empty_write = false;
  httplib::DataSink sink;
  sink.write = [&](const char* data, std::size_t size) {
    an_empty_write |= size == 0;
    sent.append(data, size);
    return true;
  };
  sink.done = [&] { done = true; };
  sink.is_writable = [] { return true; };
  for (std::size_t calls = 0; !done && calls < pieces.size(); ++calls)
    ASSERT_TRUE(provider(sent.size(), 0, sink));
  EXPECT_TRUE(done);
  EXPECT_FALSE(an_empty_write);
  EXPECT_EQ(gunzip(sent), pieces[0] + pieces[1] + pieces[3]);
}

TEST(FastGzip, AcceptEncoding) {
  struct Case {
    const char* header;
    bool accepted;
  };
  for (const Case& c : {Case{"gzip, deflate, br, zstd", true}, Case{"br;q=1.0, GZIP;q=0.5", true},
                        Case{"*", true}, Case{" gzip ", true}, Case{"", false},
                        Case{"br, zstd", false}, Case{"gzip;q=0", false},
                        Case{"gzip; q=0.000, br", false}, Case{"x-gzip2", false},
                        Case{"deflate, identity", false}})
    EXPECT_EQ(accepts_gzip(c.header), c.accepted) << c.header;
}

}  // namespace
