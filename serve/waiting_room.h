// The connections waiting for a request's head, all polled by one thread
// of their own, so that an idle or slow client costs a descriptor and no
// worker: one whose head has come is handed over, one whose deadline
// passes or whose client goes is closed.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "serve/served_connection.h"

class WaitingRoom {
 public:
  using Connection = std::shared_ptr<ServedConnection>;
  // Called on the room's thread with each connection whose head has come.
  using HandOver = std::function<void(Connection)>;

  explicit WaitingRoom(HandOver hand_over);  // starts the thread
  ~WaitingRoom();                            // stop()
  WaitingRoom(const WaitingRoom&) = delete;
  WaitingRoom& operator=(const WaitingRoom&) = delete;

  // Waits until the connection's head_deadline(). Once stopped, the
  // connection is closed at once.
  void admit(Connection connection);
  // Closes every waiting connection and ends the thread.
  void stop();

 private:
  void wake();
  // Moves the connections admitted since into `waiting`; false once stopped.
  bool take_arrivals(std::vector<Connection>& waiting);
  void run();
  void look_at(std::vector<Connection>& waiting, const std::vector<struct pollfd>& polled);

  HandOver hand_over_;
  int wake_fd_;
  std::mutex mutex_;
  std::vector<Connection> arriving_;
  bool stopped_ = false;
  std::thread thread_;
};
