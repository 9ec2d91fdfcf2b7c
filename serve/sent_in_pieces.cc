// Sending a page in pieces through cpp-httplib's chunked content provider.
#include "serve/sent_in_pieces.h"

#include <httplib.h>

#include "platform/console.h"
#include "platform/fatal.h"
#include "text/printable.h"

namespace {

// Thrown through the page's writer when the client is gone: nothing more
// of the page is wanted.
struct ClientGone {};

// Gathers what the writer gives into one piece and sends it through
// `sink` once it fills; a text longer than a piece goes out as it is.
class PieceSender {
 public:
  explicit PieceSender(httplib::DataSink& sink) : sink_(sink) { piece_.reserve(kSendPiece); }
  void take(std::string_view text) {
    if (piece_.size() + text.size() > kSendPiece) send_piece();
    if (text.size() >= kSendPiece) return send(text);
    piece_.append(text);
  }
  void send_piece() {
    send(piece_);
    piece_.clear();
  }

 private:
  void send(std::string_view text) {
    if (!text.empty() && !sink_.write(text.data(), text.size())) throw ClientGone{};
  }
  httplib::DataSink& sink_;
  std::string piece_;
};

}  // namespace

void send_in_pieces(httplib::Response& response, const char* content_type, std::string what,
                    PageWriting write) {
  response.set_chunked_content_provider(
      content_type, [what = std::move(what), write = std::move(write)](std::size_t,
                                                                        httplib::DataSink& sink) {
        PieceSender sender(sink);
        try {
          write([&](std::string_view text) { sender.take(text); });
          sender.send_piece();
        } catch (const ClientGone&) {
          return false;
        } catch (...) {
          write_stderr("trevano-serve: " + printable(what) + ": " +
                       message_of(std::current_exception()) + "\n");
          return false;
        }
        sink.done();
        return true;
      });
}
