// cpp-httplib's server with its connections served our own way. This is
// the one file that leans on the library's internals (the connection
// hook, process_request, the response's provider fields); it was checked
// against cpp-httplib 0.11.4, Debian's, and refuses to build on another
// minor version until it is checked again.
//
// What it changes, and why:
// - A connection holds a worker only while a request of it is answered.
//   Between requests, and while a request's head is still arriving, it
//   waits in the waiting room (serve/waiting_room.h), so idle and slow
//   clients cost a file descriptor, not a worker. A head must be whole
//   within the keep-alive timeout of the connection opening or of its
//   last answer.
// - Requests sent together on one connection (pipelined) are each
//   answered, in order.
// - A connection ends at the first request that cannot be read or that a
//   route refuses as hostile, rather than being kept until its timeout.
// - The library never compresses (Debian's build would use Brotli at its
//   slowest setting, far dearer than the bytes it saves) and never
//   answers ranges (a multipart answer can be many times the page). A
//   client on another machine that takes gzip gets large pages in gzip at
//   its fastest level, ours; one on loopback gets nothing compressed.
// - An HTTP/1.0 client, which cannot read chunks, gets the body plain,
//   ended by closing the connection.
#pragma once

#include <httplib.h>

#include <memory>
#include <string_view>

#include "serve/served_connection.h"

static_assert(std::string_view(CPPHTTPLIB_VERSION).starts_with("0.11."),
              "serve/closing_server.cc was checked against cpp-httplib 0.11 only");

class ConnectionWorkers;

class ClosingServer : public httplib::Server {
 public:
  // Answers requests on `workers` threads.
  explicit ClosingServer(std::size_t workers);

  // Called while a request is routed: the connection that carried it is
  // closed once its answer is sent.
  static void close_after_this_response();
  // Called while a response is sent: whether the client of this request
  // has closed its side of the connection (or it broke).
  static bool client_has_gone();

 private:
  // The library calls this for each accepted connection, on a worker.
  bool process_and_close_socket(socket_t sock) override;
  // Into the waiting room, until its next request's head has come.
  void admit_for_next(std::shared_ptr<ServedConnection> connection);
  // Answers the requests whose heads have come, in order; whether the
  // connection is to wait for another.
  bool answer_requests(ServedConnection& connection);

  ConnectionWorkers* workers_ = nullptr;  // made and owned by the library
};
