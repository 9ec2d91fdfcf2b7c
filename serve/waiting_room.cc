// The waiting room's thread: a poll of every waiting connection and of an
// eventfd that admit() and stop() wake it through.
#include "serve/waiting_room.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace {
using Clock = ServedConnection::Clock;
}  // namespace

WaitingRoom::WaitingRoom(HandOver hand_over)
    : hand_over_(std::move(hand_over)), wake_fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (wake_fd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
  // Started last, once wake_fd_ is known to be good, since run() polls it from its first pass.
  thread_ = std::thread([this] { run(); });
}

WaitingRoom::~WaitingRoom() {
  // Joins the thread first, so that wake_fd_ is not closed while run() still polls it.
  stop();
  ::close(wake_fd_);
}

void WaitingRoom::admit(Connection connection) {
  {
    std::lock_guard hold(mutex_);
    if (stopped_) return;
    arriving_.push_back(std::move(connection));
  }
  wake();
}

void WaitingRoom::stop() {
  {
    std::lock_guard hold(mutex_);
    stopped_ = true;
    arriving_.clear();
  }
  wake();
  // A second call, as from the destructor after an explicit stop(), finds the thread already
  // joined and skips this.
  if (thread_.joinable()) thread_.join();
}

void WaitingRoom::wake() {
  // Adds to the eventfd's counter, which stays readable until run() reads it, so a wake sent
  // before poll() begins still ends that poll.
  const std::uint64_t one = 1;
  (void)!::write(wake_fd_, &one, sizeof one);
}

bool WaitingRoom::take_arrivals(std::vector<Connection>& waiting) {
  std::lock_guard hold(mutex_);
  // Ends run(), whose own `waiting` then lets go of the connections it holds.
  if (stopped_) return false;
  for (Connection& connection : arriving_) waiting.push_back(std::move(connection));
  arriving_.clear();
  return true;
}

void WaitingRoom::run() {
  std::vector<Connection> waiting;
  std::vector<pollfd> polled;
  while (take_arrivals(waiting)) {
    // The eventfd takes slot 0, so waiting[i] is polled at slot i + 1: three connections make four
    // slots.
    polled.assign(1, pollfd{wake_fd_, POLLIN, 0});
    Clock::time_point soonest = Clock::now() + std::chrono::seconds(1);
    for (const Connection& connection : waiting) {
      polled.push_back(pollfd{connection->socket(), POLLIN, 0});
      soonest = std::min(soonest, connection->head_deadline());
    }
    // Fails only without memory for the poll (EINTR aside): the room then
    // looks again after a moment.
    if (::poll(polled.data(), polled.size(), milliseconds_until(soonest)) < 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Resets the counter, however many wakes it holds. This comes before the next take_arrivals(),
    // so an arrival after that still has its wake pending.
    std::uint64_t wakes;
    (void)!::read(wake_fd_, &wakes, sizeof wakes);
    look_at(waiting, polled);
  }
}

void WaitingRoom::look_at(std::vector<Connection>& waiting, const std::vector<pollfd>& polled) {
  const Clock::time_point now = Clock::now();
  for (std::size_t i = 0; i < waiting.size(); ++i) {
    Connection& connection = waiting[i];
    if (polled[i + 1].revents != 0) {
      if (!connection->take_in()) {
        connection.reset();
        continue;
      }
      // Looked at before the deadline and the client's closing, so a whole head is handed over
      // even if either has come.
      if (connection->head_ready()) {
        hand_over_(std::move(connection));
        continue;
      }
    }
    if (connection->client_done_sending() || now >= connection->head_deadline()) connection.reset();
  }
  // Connections reset or moved from are null by now; erasing them only here keeps the indices in
  // step with `polled` during the loop.
  std::erase(waiting, nullptr);
}
