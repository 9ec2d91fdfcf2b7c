// Serving connections: a waiting room (one thread polling every
// connection that has no whole request yet) and a pool of workers that
// answer the requests whose heads have arrived, each connection's requests
// in order.
#include "serve/closing_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "serve/fast_gzip.h"
#include "serve/host_check.h"

namespace {

using Clock = std::chrono::steady_clock;

// A connection's requests are answered on one worker at a time, so what a
// route says of it, or asks of it, can be told through the thread.
thread_local bool close_requested = false;
thread_local socket_t answered_socket = INVALID_SOCKET;
// The Accept-Encoding of the request being answered, kept from the library.
thread_local std::string accepted_encoding;

// A body shorter than this goes uncompressed even to another machine:
// what gzip saves on it is less than a packet.
constexpr std::size_t kGzipFrom = 4 * 1024;

// The most of a request's head gathered in the waiting room: past it the
// library reads the rest on a worker, and refuses a line too long.
constexpr std::size_t kHandOverBytes = 16 * 1024;

// Whether `sock` becomes ready for `events` within `milliseconds`.
bool ready_within(socket_t sock, short events, int milliseconds) {
  pollfd one{sock, events, 0};
  int ready;
  do {
    ready = ::poll(&one, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

int milliseconds_until(Clock::time_point when) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now());
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

Clock::duration duration_of(time_t seconds, time_t microseconds = 0) {
  return std::chrono::seconds(seconds) + std::chrono::microseconds(microseconds);
}

void address_of(const sockaddr_storage& address, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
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
  response.headers.erase("Keep-Alive");
  response.set_header("Connection", "close");
  close_requested = true;
}

}  // namespace

// One client's connection: its socket, what has been read of it and not
// yet taken by the library, and the times its reads must end by. The
// library reads a request's head a byte at a time, so it reads from here.
class ServedConnection : public httplib::Stream {
 public:
  ServedConnection(socket_t sock, std::size_t most_requests, Clock::duration write_timeout)
      : requests_left(most_requests),
        sock_(sock),
        write_timeout_ms_(static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(write_timeout).count())) {}
  ~ServedConnection() override {
    ::shutdown(sock_, SHUT_RDWR);
    ::close(sock_);
  }
  ServedConnection(const ServedConnection&) = delete;
  ServedConnection& operator=(const ServedConnection&) = delete;

  // Reads what the socket holds, without waiting; false when it broke.
  bool take_in() {
    char chunk[4096];
    while (unread() < kHandOverBytes) {
      const ssize_t got = ::recv(sock_, chunk, sizeof chunk, MSG_DONTWAIT);
      if (got > 0) {
        pending_.append(chunk, static_cast<std::size_t>(got));
      } else if (got == 0) {
        client_done_sending_ = true;
        return true;
      } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        return true;
      } else if (errno != EINTR) {
        return false;
      }
    }
    return true;
  }

  // Whether the next request's head is here (or as much of it as the
  // library reads before refusing it).
  bool head_ready() const {
    const std::string_view rest = std::string_view(pending_).substr(taken_);
    return rest.size() >= kHandOverBytes || rest.find("\r\n\r\n") != std::string_view::npos ||
           rest.find("\n\n") != std::string_view::npos;
  }
  bool client_done_sending() const { return client_done_sending_; }

  // The next request's head is to be whole by `deadline`.
  void wait_for_next(Clock::time_point deadline) {
    pending_.erase(0, taken_);
    taken_ = 0;
    head_deadline_ = deadline;
  }
  Clock::time_point head_deadline() const { return head_deadline_; }
  // What the library reads past the head (a body) is to come by `deadline`.
  void start_request(Clock::time_point deadline) { read_deadline_ = deadline; }

  bool is_readable() const override {
    return unread() > 0 || ready_within(sock_, POLLIN, milliseconds_until(read_deadline_));
  }
  bool is_writable() const override { return ready_within(sock_, POLLOUT, write_timeout_ms_); }

  ssize_t read(char* ptr, size_t size) override {
    if (unread() == 0) {
      if (!is_readable()) return -1;
      return received(ptr, size);
    }
    const std::size_t count = std::min(size, unread());
    std::memcpy(ptr, pending_.data() + taken_, count);
    taken_ += count;
    return static_cast<ssize_t>(count);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t sent;
    do {
      sent = ::send(sock_, ptr, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      address_of(address, ip, port);
  }

  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      address_of(address, ip, port);
  }

  socket_t socket() const override { return sock_; }

  std::size_t requests_left;

 private:
  std::size_t unread() const { return pending_.size() - taken_; }

  ssize_t received(char* into, std::size_t size) {
    ssize_t got;
    do {
      got = ::recv(sock_, into, size, 0);
    } while (got < 0 && errno == EINTR);
    return got;
  }

  socket_t sock_;
  int write_timeout_ms_;
  std::string pending_;
  std::size_t taken_ = 0;
  bool client_done_sending_ = false;
  Clock::time_point head_deadline_, read_deadline_;
};

using Connection = std::shared_ptr<ServedConnection>;

namespace {

// The connections waiting for a request's head, all polled by one thread;
// one whose head has come is handed over, one whose deadline passes or
// whose client goes is closed.
class WaitingRoom {
 public:
  using HandOver = std::function<void(Connection)>;

  explicit WaitingRoom(HandOver hand_over)
      : hand_over_(std::move(hand_over)), wake_fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (wake_fd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
    thread_ = std::thread([this] { run(); });
  }
  ~WaitingRoom() {
    stop();
    ::close(wake_fd_);
  }
  WaitingRoom(const WaitingRoom&) = delete;
  WaitingRoom& operator=(const WaitingRoom&) = delete;

  // Once stopped, a connection admitted is closed at once.
  void admit(Connection connection) {
    {
      std::lock_guard hold(mutex_);
      if (stopped_) return;
      arriving_.push_back(std::move(connection));
    }
    wake();
  }

  // Closes every waiting connection and ends the thread.
  void stop() {
    {
      std::lock_guard hold(mutex_);
      stopped_ = true;
      arriving_.clear();
    }
    wake();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void wake() {
    const std::uint64_t one = 1;
    (void)!::write(wake_fd_, &one, sizeof one);
  }

  // Moves the connections admitted since into `waiting`; false once stopped.
  bool take_arrivals(std::vector<Connection>& waiting) {
    std::lock_guard hold(mutex_);
    if (stopped_) return false;
    for (Connection& connection : arriving_) waiting.push_back(std::move(connection));
    arriving_.clear();
    return true;
  }

  void run() {
    std::vector<Connection> waiting;
    std::vector<pollfd> polled;
    while (take_arrivals(waiting)) {
      polled.assign(1, pollfd{wake_fd_, POLLIN, 0});
      Clock::time_point soonest = Clock::now() + std::chrono::seconds(1);
      for (const Connection& connection : waiting) {
        polled.push_back(pollfd{connection->socket(), POLLIN, 0});
        soonest = std::min(soonest, connection->head_deadline());
      }
      if (::poll(polled.data(), polled.size(), milliseconds_until(soonest) + 1) < 0 && errno != EINTR)
        throw std::system_error(errno, std::generic_category(), "poll");
      std::uint64_t wakes;
      (void)!::read(wake_fd_, &wakes, sizeof wakes);
      look_at(waiting, polled);
    }
  }

  void look_at(std::vector<Connection>& waiting, const std::vector<pollfd>& polled) {
    const Clock::time_point now = Clock::now();
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      Connection& connection = waiting[i];
      if (polled[i + 1].revents != 0) {
        if (!connection->take_in()) {
          connection.reset();
          continue;
        }
        if (connection->head_ready()) {
          hand_over_(std::move(connection));
          continue;
        }
      }
      if (connection->client_done_sending() || now >= connection->head_deadline())
        connection.reset();
    }
    std::erase(waiting, nullptr);
  }

  HandOver hand_over_;
  int wake_fd_;
  std::mutex mutex_;
  std::vector<Connection> arriving_;
  bool stopped_ = false;
  std::thread thread_;
};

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
