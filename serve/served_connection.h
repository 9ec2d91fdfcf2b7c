// One client's connection, as the HTTP library reads and writes it: its
// socket, what has been read of it and not yet taken, and the times its
// reads must end by. The library reads a request's head a byte at a time,
// so it reads from a buffer filled a socket read at a time; and what it
// leaves there (a request sent behind the last) is the next request's
// start.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

// Milliseconds from now until `when` (none if it has passed), rounded up,
// as poll() takes its timeout.
int milliseconds_until(std::chrono::steady_clock::time_point when);

class ServedConnection : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;

  // Takes `sock`, closed with the connection; its writes may wait
  // `write_timeout` each.
  ServedConnection(socket_t sock, std::size_t most_requests, Clock::duration write_timeout);
  ~ServedConnection() override;
  ServedConnection(const ServedConnection&) = delete;
  ServedConnection& operator=(const ServedConnection&) = delete;

  // Reads what the socket holds, without waiting; false when it broke.
  bool take_in();
  // Whether the next request's head is here (or as much of it as the
  // library reads before refusing a line too long).
  bool head_ready() const;
  // Whether the client has closed its side: nothing more will come.
  bool client_done_sending() const { return client_done_sending_; }

  // The next request's head is to be whole by `deadline`.
  void wait_for_next(Clock::time_point deadline);
  Clock::time_point head_deadline() const { return head_deadline_; }
  // What the library reads past the head (a body) is to come by `deadline`.
  void start_request(Clock::time_point deadline) { read_deadline_ = deadline; }

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return sock_; }

  std::size_t requests_left;

 private:
  std::size_t unread() const { return pending_.size() - taken_; }
  ssize_t received(char* into, std::size_t size);

  socket_t sock_;
  int write_timeout_ms_;
  std::string pending_;
  std::size_t taken_ = 0;
  bool client_done_sending_ = false;
  Clock::time_point head_deadline_, read_deadline_;
};
