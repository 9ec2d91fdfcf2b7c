#include "serve/waiting_room.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>

namespace {

using namespace std::chrono_literals;
using Clock = ServedConnection::Clock;

// The client's end of a connection whose server end waits in the room.
struct Client {
  int fd = -1;
  std::shared_ptr<ServedConnection> served;
};

Client connect_waiting(Clock::duration deadline) {
  int ends[2];
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  Client client{ends[0], std::make_shared<ServedConnection>(ends[1], 100, 1s)};
  client.served->wait_for_next(Clock::now() + deadline);
  return client;
}

void send_text(int fd, std::string_view text) {
  ASSERT_EQ(send(fd, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
}

// Whether the room closed the server's end within two seconds.
bool closed_by_room(int fd) {
  timeval timeout{2, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  char byte;
  return recv(fd, &byte, 1, 0) == 0;
}

class Room : public testing::Test {
 protected:
  // Waits up to two seconds for `count` connections to be handed over.
  bool handed_over(std::size_t count) {
    std::unique_lock hold(mutex_);
    return came_.wait_for(hold, 2s, [&] { return handed_.size() >= count; });
  }

  std::mutex mutex_;
  std::condition_variable came_;
  std::vector<WaitingRoom::Connection> handed_;
  WaitingRoom room_{[this](WaitingRoom::Connection connection) {
    std::lock_guard hold(mutex_);
    handed_.push_back(std::move(connection));
    came_.notify_all();
  }};
};

// A head sent in pieces is handed over once whole, with what came behind
// it (a second request) still to be read.
TEST_F(Room, AWholeHeadIsHandedOver) {
  Client client = connect_waiting(10s);
  room_.admit(client.served);
  send_text(client.fd, "GET / HTTP/1.1\r\nHost: h\r\n");
  std::this_thread::sleep_for(100ms);
  {
    std::lock_guard hold(mutex_);
    EXPECT_TRUE(handed_.empty()) << "half a head";
  }
  send_text(client.fd, "\r\nGET /next HTTP/1.1\r\n");
  ASSERT_TRUE(handed_over(1));
  EXPECT_EQ(handed_[0], client.served);
  std::string read(64, '\0');
  read.resize(static_cast<std::size_t>(client.served->read(read.data(), read.size())));
  EXPECT_EQ(read, "GET / HTTP/1.1\r\nHost: h\r\n\r\nGET /next HTTP/1.1\r\n");
  close(client.fd);
}

// A client that sends nothing, or too little, by its deadline, or that
// goes, is closed; so is every one still waiting when the room stops.
TEST_F(Room, TheLateAndTheGoneAreClosed) {
  Client idle = connect_waiting(200ms), slow = connect_waiting(200ms), gone = connect_waiting(10s),
         waiting = connect_waiting(10s);
  for (const Client* client : {&idle, &slow, &gone, &waiting}) room_.admit(client->served);
  const Clock::time_point started = Clock::now();
  send_text(slow.fd, "GET / HT");
  shutdown(gone.fd, SHUT_WR);
  idle.served.reset(), slow.served.reset(), gone.served.reset(), waiting.served.reset();
  EXPECT_TRUE(closed_by_room(gone.fd));
  EXPECT_TRUE(closed_by_room(idle.fd));
  EXPECT_TRUE(closed_by_room(slow.fd));
  EXPECT_GE(Clock::now() - started, 200ms) << "not before the deadline";
  room_.stop();
  EXPECT_TRUE(closed_by_room(waiting.fd));
  {
    std::lock_guard hold(mutex_);
    EXPECT_TRUE(handed_.empty());
  }
  for (const Client* client : {&idle, &slow, &gone, &waiting}) close(client->fd);
}

}  // namespace
