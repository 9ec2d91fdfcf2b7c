// The hooks into cpp-httplib: accepted connections sent to the waiting
// room, requests answered on the workers in order, and what each request
// and response is kept from or given before the library goes on.
#include "serve/closing_server.h"

#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <memory>
#include <string>

#include "serve/fast_gzip.h"
#include "serve/host_check.h"
#include "serve/waiting_room.h"

namespace {

using Clock = ServedConnection::Clock;
using Connection = WaitingRoom::Connection;

// A connection's requests are answered on one worker at a time, so what a
// route says of it, or asks of it, can be told through the thread.
thread_local bool close_requested = false;
thread_local socket_t answered_socket = INVALID_SOCKET;
// The Accept-Encoding of the request being answered, kept from the library.
thread_local std::string accepted_encoding;

// A body shorter than this goes uncompressed even to another machine:
// what gzip saves on it is less than a packet.
constexpr std::size_t kGzipFrom = 4 * 1024;

Clock::duration duration_of(time_t seconds, time_t microseconds = 0) {
  return std::chrono::seconds(seconds) + std::chrono::microseconds(microseconds);
}

// What the library would otherwise do with a request that costs more
// than it gives: compress (Debian's build picks Brotli at its slowest
// quality) and answer ranges (as multipart, or a chunked page's whole body
// as 206). A server may ignore Range; a page is sent whole.
void keep_from_library(httplib::Request& request) {
  accepted_encoding = request.get_header_value("Accept-Encoding");
  request.headers.erase("Accept-Encoding");
  request.ranges.clear();
}

// Gzip at its fastest for a client on another machine that takes it, on a
// page large enough, never on an event stream (whose events must go out
// as they come); on loopback, nothing.
void gzip_for_another_machine(const httplib::Request& request, httplib::Response& response) {
  const std::string type = response.get_header_value("Content-Type");
  if (is_loopback(request.remote_addr) || !accepts_gzip(accepted_encoding) ||
      !type.starts_with("text/") || type.starts_with("text/event-stream"))
    return;
  if (response.is_chunked_content_provider_) {
    response.content_provider_ = gzipped(std::move(response.content_provider_));
  } else if (response.body.size() >= kGzipFrom) {
    response.body = FastGzip().compress(response.body, true);
    response.headers.erase("Content-Length");
    response.set_header("Content-Length", std::to_string(response.body.size()));
  } else {
    return;
  }
  response.set_header("Content-Encoding", "gzip");
  response.set_header("Vary", "Accept-Encoding");
}

// HTTP/1.0 has no chunks: the body goes plain, ended by the close.
void send_plain_to_http_1_0(const httplib::Request& request, httplib::Response& response) {
  if (request.version != "HTTP/1.0" || !response.is_chunked_content_provider_) return;
  response.is_chunked_content_provider_ = false;
  response.headers.erase("Transfer-Encoding");
  close_requested = true;
}

// A response after which its connection is closed says so.
void say_when_closing(httplib::Response& response) {
  if (!close_requested) return;
  response.headers.erase("Keep-Alive");
  if (!response.has_header("Connection")) response.set_header("Connection", "close");
}

}  // namespace

// The task queue the library is given: its jobs (each accepted socket)
// and ours (each connection whose request has come) share the workers.
// At shutdown the waiting room closes first, so that no job comes after
// the workers end.
class ConnectionWorkers : public httplib::TaskQueue {
 public:
  using Answer = std::function<void(Connection)>;

  ConnectionWorkers(std::size_t workers, Answer answer)
      : pool_(workers), answer_(std::move(answer)), room_([this](Connection connection) {
          pool_.enqueue([this, connection] { answer_(connection); });
        }) {}

  void enqueue(std::function<void()> job) override { pool_.enqueue(std::move(job)); }
  void shutdown() override {
    room_.stop();
    pool_.shutdown();
  }
  void admit(Connection connection) { room_.admit(std::move(connection)); }

 private:
  httplib::ThreadPool pool_;
  Answer answer_;
  WaitingRoom room_;
};

ClosingServer::ClosingServer(std::size_t workers) {
  // The library makes its queue as it starts to listen, on a socket it
  // listens on with a backlog of 5: a burst of connections past it waits
  // for the client's SYN to be sent again, a second or more. The backlog
  // is widened here, at the one point between its listen() and accept().
  new_task_queue = [this, workers] {
    ::listen(svr_sock_, SOMAXCONN);
    workers_ = new ConnectionWorkers(workers, [this](Connection connection) {
      if (answer_requests(*connection)) admit_for_next(std::move(connection));
    });
    return workers_;
  };
  // After the library has set a response's length and framing, before it
  // writes the response.
  set_post_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    gzip_for_another_machine(request, response);
    send_plain_to_http_1_0(request, response);
    say_when_closing(response);
  });
}

void ClosingServer::close_after_this_response() { close_requested = true; }

bool ClosingServer::client_has_gone() {
  pollfd one{answered_socket, POLLIN | POLLRDHUP, 0};
  return ::poll(&one, 1, 0) > 0 && (one.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

bool ClosingServer::process_and_close_socket(socket_t sock) {
  admit_for_next(std::make_shared<ServedConnection>(
      sock, keep_alive_max_count_, duration_of(write_timeout_sec_, write_timeout_usec_)));
  return true;
}

void ClosingServer::admit_for_next(Connection connection) {
  connection->wait_for_next(Clock::now() + duration_of(keep_alive_timeout_sec_));
  workers_->admit(std::move(connection));
}

bool ClosingServer::answer_requests(ServedConnection& connection) {
  answered_socket = connection.socket();
  while (connection.requests_left > 0 && svr_sock_ != INVALID_SOCKET) {
    --connection.requests_left;
    connection.start_request(Clock::now() + duration_of(read_timeout_sec_, read_timeout_usec_));
    bool closed_by_request = false, read_whole = false;
    close_requested = false;
    accepted_encoding.clear();
    // The library calls this only for a request whose line and headers it
    // could read.
    const bool answered = process_request(connection, connection.requests_left == 0,
                                          closed_by_request, [&](httplib::Request& request) {
                                            read_whole = true;
                                            keep_from_library(request);
                                          });
    if (!answered || closed_by_request || !read_whole || close_requested) return false;
    if (!connection.head_ready()) return !connection.client_done_sending();
  }
  return false;
}
