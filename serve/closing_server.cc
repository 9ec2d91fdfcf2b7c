// Serving one connection: its requests read one after another, through a
// stream over its socket with the server's timeouts.
#include "serve/closing_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

// A connection is served on one worker from its first request to its
// last, so what a route says of it can be told through the thread.
thread_local bool close_requested = false;

// Whether `sock` becomes ready for `events` within `milliseconds`.
bool ready_within(socket_t sock, short events, int milliseconds) {
  pollfd one{sock, events, 0};
  int ready;
  do {
    ready = ::poll(&one, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

int milliseconds_of(time_t seconds, time_t microseconds) {
  return static_cast<int>(seconds * 1000 + microseconds / 1000);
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

// The library reads a request's head a byte at a time, so reads are
// taken from a buffer filled a socket read at a time.
class SocketStream : public httplib::Stream {
 public:
  SocketStream(socket_t sock, int read_timeout_ms, int write_timeout_ms)
      : sock_(sock), read_timeout_ms_(read_timeout_ms), write_timeout_ms_(write_timeout_ms) {}

  bool is_readable() const override { return ready_within(sock_, POLLIN, read_timeout_ms_); }
  bool is_writable() const override { return ready_within(sock_, POLLOUT, write_timeout_ms_); }

  ssize_t read(char* ptr, size_t size) override {
    if (buffered_ == taken_) {
      if (!is_readable()) return -1;
      if (size >= buffer_.size()) return received(ptr, size);
      const ssize_t got = received(buffer_.data(), buffer_.size());
      if (got <= 0) return got;
      taken_ = 0;
      buffered_ = static_cast<std::size_t>(got);
    }
    const std::size_t count = std::min(size, buffered_ - taken_);
    std::memcpy(ptr, buffer_.data() + taken_, count);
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

 private:
  ssize_t received(char* into, std::size_t size) {
    ssize_t got;
    do {
      got = ::recv(sock_, into, size, 0);
    } while (got < 0 && errno == EINTR);
    return got;
  }

  socket_t sock_;
  int read_timeout_ms_, write_timeout_ms_;
  std::array<char, 4096> buffer_{};
  std::size_t taken_ = 0, buffered_ = 0;
};

}  // namespace

void ClosingServer::close_after_this_response() { close_requested = true; }

bool ClosingServer::next_request_comes(socket_t sock) const {
  // Looked at in slices, so that a server told to stop is not held up by
  // connections left idle.
  constexpr int kSliceMs = 50;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
  while (svr_sock_ != INVALID_SOCKET) {
    if (ready_within(sock, POLLIN, kSliceMs)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
  }
  return false;
}

bool ClosingServer::process_and_close_socket(socket_t sock) {
  SocketStream stream(sock, milliseconds_of(read_timeout_sec_, read_timeout_usec_),
                      milliseconds_of(write_timeout_sec_, write_timeout_usec_));
  bool answered = true;
  for (std::size_t left = keep_alive_max_count_; left > 0 && next_request_comes(sock); --left) {
    bool closed_by_request = false, read_whole = false;
    close_requested = false;
    // The library calls this only for a request whose line and headers it
    // could read.
    answered = process_request(stream, left == 1, closed_by_request,
                               [&](httplib::Request&) { read_whole = true; });
    if (!answered || closed_by_request || !read_whole || close_requested) break;
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return answered;
}
