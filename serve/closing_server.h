// cpp-httplib's server, with each connection served by a loop of our own
// so that a connection ends at the first request that cannot be read (a
// garbled request line, a header line too long) or that a route refuses
// as hostile. The library answers such a request with 400 but keeps the
// connection open until its keep-alive timeout, a worker held for
// nothing; here it is closed as soon as the answer is sent.
#pragma once

#include <httplib.h>

class ClosingServer : public httplib::Server {
 public:
  // Called while a request is routed: the connection that carried it is
  // closed once its answer is sent.
  static void close_after_this_response();

 private:
  // The library calls this for each accepted connection, on a worker.
  bool process_and_close_socket(socket_t sock) override;
  // Waits up to the keep-alive timeout for the next request; false when
  // none comes, the peer is gone or the server stops.
  bool next_request_comes(socket_t sock) const;
};
