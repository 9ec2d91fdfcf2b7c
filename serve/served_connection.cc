// A connection's reads, through its buffer, and its writes, each bounded
// in time.
#include "serve/served_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

namespace {

// The most of a request's head gathered before the library is given it:
// past it the library reads the rest itself, and refuses a line too long.
constexpr std::size_t kHandOverBytes = 16 * 1024;

// Whether `sock` becomes ready for `events` within `milliseconds`.
bool ready_within(socket_t sock, short events, int milliseconds) {
  // A timeout gives 0 and a failed poll a negative number, and both count as not ready. A socket
  // in error or hung up also counts as ready, and the read or write that follows then reports it.
  pollfd one{sock, events, 0};
  int ready;
  do {
    ready = ::poll(&one, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

// For any other address family the ip becomes empty and the port is left as it was.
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

}  // namespace

// Rounded up, so that 0.4 ms left gives 1 and not a poll that returns at once. A moment already
// past gives 0, since poll takes a negative timeout as no limit.
int milliseconds_until(std::chrono::steady_clock::time_point when) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

ServedConnection::ServedConnection(socket_t sock, std::size_t most_requests,
                                   Clock::duration write_timeout)
    : requests_left(most_requests),
      sock_(sock),
      write_timeout_ms_(static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(write_timeout).count())) {}

// The connection owns its socket: nothing else may close it or use it after this.
ServedConnection::~ServedConnection() {
  ::shutdown(sock_, SHUT_RDWR);
  ::close(sock_);
}

// Takes what has already arrived, without waiting. The limit is tested before each read, so the
// buffer can pass it by up to one chunk less a byte. False means a failed read.
bool ServedConnection::take_in() {
  char chunk[4096];
  while (unread() < kHandOverBytes) {
    const ssize_t got = ::recv(sock_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (got > 0) {
      pending_.append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0) {
      // The client may close its sending side and still wait for an answer, so this is no failure.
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

// A blank line ends the head, with or without carriage returns. A head that reaches the limit
// counts as ready too, or it would be waited for without end.
bool ServedConnection::head_ready() const {
  const std::string_view rest = std::string_view(pending_).substr(taken_);
  return rest.size() >= kHandOverBytes || rest.find("\r\n\r\n") != std::string_view::npos ||
         rest.find("\n\n") != std::string_view::npos;
}

// Only bytes already read are dropped; the start of a next request that came with the last one
// stays.
void ServedConnection::wait_for_next(Clock::time_point deadline) {
  pending_.erase(0, taken_);
  taken_ = 0;
  head_deadline_ = deadline;
}

// Buffered bytes come first: the socket may have nothing more to give while they wait here.
bool ServedConnection::is_readable() const {
  return unread() > 0 || ready_within(sock_, POLLIN, milliseconds_until(read_deadline_));
}

bool ServedConnection::is_writable() const {
  return ready_within(sock_, POLLOUT, write_timeout_ms_);
}

// May return less than was asked: with 10 bytes buffered and 100 wanted it gives 10, and the
// socket is not touched until the buffer is empty.
ssize_t ServedConnection::read(char* ptr, size_t size) {
  if (unread() == 0) {
    if (!is_readable()) return -1;
    return received(ptr, size);
  }
  const std::size_t count = std::min(size, unread());
  std::memcpy(ptr, pending_.data() + taken_, count);
  taken_ += count;
  return static_cast<ssize_t>(count);
}

ssize_t ServedConnection::write(const char* ptr, size_t size) {
  if (!is_writable()) return -1;
  ssize_t sent;
  do {
    // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE, which by
    // default ends the process. Fewer bytes than `size` may be sent.
    sent = ::send(sock_, ptr, size, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent;
}

void ServedConnection::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    address_of(address, ip, port);
}

void ServedConnection::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    address_of(address, ip, port);
}

// This recv can block, so read() waits for the socket to be ready first. It gives 0 once the
// client has closed its side.
ssize_t ServedConnection::received(char* into, std::size_t size) {
  ssize_t got;
  do {
    got = ::recv(sock_, into, size, 0);
  } while (got < 0 && errno == EINTR);
  return got;
}
