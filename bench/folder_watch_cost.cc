// bench.py's measure of the two folder watches on one folder: the CPU
// time each takes per second while nothing changes, and the delay from a
// save to its wait returning. Never installed nor packaged.
//
//     folder-watch-cost FOLDER [SECONDS]
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/folder_watch.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Summed over every thread of the process, so work done in the waiter's thread counts even though
// the main thread calls this.
double process_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Waits on the watch in slices, as the change feed does, and notes when a
// wait sees a change.
struct Waiter {
  explicit Waiter(FolderWatch& watch)
      : thread([this, &watch] {
          while (!done) {
            if (watch.wait(milliseconds(100))) seen = Clock::now().time_since_epoch().count();
          }
        }) {}
  ~Waiter() {
    done = true;
    thread.join();
  }
  std::atomic<bool> done{false};
  std::atomic<Clock::rep> seen{0};
  // Declared last because members are initialised in order: the thread reads `done` and `seen` as
  // soon as it starts.
  std::thread thread;
};

bool save(const std::string& path, int round) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::string text = ".TYPE\r\nMC\r\n.TITLE\r\nSAVED\r\n.SHORTDESC\r\nSaved " + std::to_string(round) + "\r\n";
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose runs even after a short write, and its result counts because buffered bytes may reach
  // the file only here.
  return std::fclose(file) == 0 && written;
}

int measure(const char* label, FolderWatch& watch, const std::string& folder, int seconds) {
  std::vector<double> delays;
  {
    Waiter waiter(watch);
    const double cpu_before = process_cpu_seconds();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    // CPU seconds per second of wall time: 0.01 s used over 5 s is 0.002, printed as 2.00 ms.
    const double idle_cpu = (process_cpu_seconds() - cpu_before) / seconds;
    std::printf("%-8s idle CPU %.2f ms per second\n", label, idle_cpu * 1000);
    std::mt19937 random(1);
    for (int round = 0; round < 10; ++round) {
      std::this_thread::sleep_for(milliseconds(std::uniform_int_distribution<int>(100, 400)(random)));
      // Cleared before the save: cleared after it, a quick report could be wiped out and the loop
      // below would wait for ever.
      waiter.seen = 0;
      const Clock::time_point saved = Clock::now();
      if (!save(folder + "/SAVED.REC", round)) {
        std::perror("SAVED.REC");
        return 1;
      }
      while (waiter.seen == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
      // The waiter took the time itself, so the 100 microsecond polling above adds nothing to the
      // delay. The time spent in save can count, since `saved` was read before it.
      delays.push_back(std::chrono::duration<double, std::milli>(Clock::duration(waiter.seen) -
                                                                  saved.time_since_epoch()).count());
    }
  }
  std::remove((folder + "/SAVED.REC").c_str());
  std::sort(delays.begin(), delays.end());
  // With ten sorted delays, index 5 is the sixth smallest, the upper of the two middle ones.
  std::printf("%-8s save to wait: median %.1f ms, longest %.1f ms (10 saves)\n", label,
              delays[delays.size() / 2], delays.back());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: folder-watch-cost FOLDER [SECONDS]\n");
    return 2;
  }
  const std::string folder = argv[1];
  // atoi gives 0 for text that is no number; raising it to 1 keeps the division in measure away
  // from zero.
  const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  Result<std::unique_ptr<FolderWatch>> system = FolderWatch::open(folder);
  Result<std::unique_ptr<FolderWatch>> polling = FolderWatch::open_polling(folder);
  if (!system || !polling) {
    std::fprintf(stderr, "folder-watch-cost: %s\n", (system ? polling : system).reason().c_str());
    return 1;
  }
  return measure("system", **system, folder, seconds) || measure("polling", **polling, folder, seconds);
}
