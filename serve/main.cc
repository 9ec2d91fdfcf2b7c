// trevano-serve: the recipe folder as a live web page. Reads the options,
// prints the line that says where it serves, and serves until SIGINT,
// SIGTERM or SIGHUP (its terminal closing), which close the event streams
// and end it with status 0.
#include <filesystem>

#include "platform/browser.h"
#include "platform/console.h"
#include "platform/fatal.h"
#include "platform/process_resources.h"
#include "platform/stop_signals.h"
#include "platform/working_folder.h"
#include "serve/http_server.h"
#include "serve/change_feed.h"
#include "serve/host_check.h"
#include "serve/recipe_cache.h"
#include "text/command_line.h"
#include "text/printable.h"

namespace {

const CommandLine kCommandLine{
    "trevano-serve",
    {{"[options] [FOLDER]", ""}},
    "Shows the recipes of FOLDER (by default this folder) as web pages that follow\n"
    "every save: each recipe as the reader shows it, its source and its faults.\n",
    {
        {"--port", "N", "listen on port N (default 8080; 0 picks a free port)"},
        {"--listen", "ADDR", "listen on ADDR (default 127.0.0.1, this machine only)"},
        {"--host", "NAME", "answer to NAME too, a name of this machine's"},
        {"--open", "", "open the index in the default browser"},
    },
    ""};

constexpr int kClean = 0, kTrouble = 1, kUsageStatus = 2;

struct Options {
  ServerSettings server;
  std::string folder = ".";
  bool open_browser = false;
};

int port_number(const std::string& text) {
  // At most five digits, so stoi cannot overflow: 99999 still converts and is refused by the range
  // check, while "-1" fails on its sign.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    throw UsageError("--port wants a number from 0 to 65535, not " + text);
  const int port = std::stoi(text);
  if (port > 65535) throw UsageError("--port wants a number from 0 to 65535, not " + text);
  return port;
}

// What the options given ask for, in the order given.
Options options_given(const ParsedArguments& parsed) {
  if (parsed.operands.size() > 1) throw UsageError("one folder only");
  Options options;
  if (!parsed.operands.empty()) options.folder = parsed.operands[0];
  for (const auto& [option, value] : parsed.options) {
    if (option == "--port") {
      options.server.port = port_number(value);
    } else if (option == "--listen") {
      options.server.listen_address = value;
    } else if (option == "--host") {
      options.server.host_names.push_back(value);
    } else if (option == "--open") {
      options.open_browser = true;
    }
  }
  return options;
}

std::string url_of(const std::string& address, int port) {
  const bool v6 = address.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + address + "]" : address) + ":" + std::to_string(port) + "/";
}

// The watch of the folder at `path` again, once the one before is lost:
// the server moves into the folder now there, or, while there is none,
// gives nothing. Says once that the folder is gone, and when it is back.
ChangeFeed::Reopen reopening(const std::string& shown, std::string path) {
  return [shown, path = std::move(path), told = false]() mutable -> std::unique_ptr<FolderWatch> {
    if (!told)
      write_stderr("trevano-serve: " + printable(shown) +
                   " was removed or moved: its pages show no recipes until it is back\n");
    told = true;
    if (!enter_folder(path)) return nullptr;
    Result<std::unique_ptr<FolderWatch>> watch = FolderWatch::open(".");
    if (!watch) return nullptr;
    write_stderr("trevano-serve: " + printable(shown) + " is back, and followed again\n");
    told = false;
    return std::move(*watch);
  };
}

// Worker heaps kept small. glibc raises its mmap threshold (up to 32 MiB)
// each time a mapped buffer is freed, and its trim threshold with it, so
// that after a few large pages every worker keeps megabytes in its heap,
// among the summaries the cache holds, and malloc_trim gives none back: 16
// workers after /book and /search held 26 MiB more. Fixed, both stay put:
// a buffer of 256 KiB or more is mapped and unmapped whole, and a heap's
// free top is given back. Below it are the 64 KiB buffers every request
// uses, which mapped each time would cost recipe pages several times
// their latency.
void keep_worker_heaps_small() { map_allocations_from(256 * 1024); }

int serve(const Options& options) {
  keep_worker_heaps_small();
  if (Result<Done> entered = enter_folder(options.folder); !entered)
    fail(options.folder + ": cannot enter the folder: " + entered.reason());
  if (!is_loopback(options.server.listen_address))
    write_stderr("trevano-serve: warning: listening on " + options.server.listen_address +
                 ": anyone who can reach this machine there can read these recipes\n");
  // A connection waiting for its next request costs a file descriptor and
  // no thread, so descriptors are what a crowd of idle clients uses up.
  allow_every_descriptor();
  StopSignals stop_signals;  // before any thread starts
  RecipeCache cache;
  Result<std::unique_ptr<FolderWatch>> watch = FolderWatch::open(".");
  if (!watch) fail(options.folder + ": cannot watch the folder: " + watch.reason());
  if ((*watch)->polls())
    write_stderr("trevano-serve: the system cannot tell of changes in " + options.folder +
                 ": looking at it every " + std::to_string(FolderWatch::kPollInterval.count()) +
                 " ms instead\n");
  auto feed = std::make_unique<ChangeFeed>(
      std::move(*watch), reopening(options.folder, std::filesystem::current_path().string()));
  PreviewServer server(options.server, cache, *feed);
  Result<int> port = server.bind();
  if (!port) fail(port.reason());
  const std::string url = url_of(options.server.listen_address, *port);
  write_stdout("Serving " + options.folder + " at " + url + " (Ctrl-C to stop)\n");
  flush_stdout();
  if (options.open_browser) {
    if (Result<Done> opened = open_in_browser(url); !opened)
      write_stderr("trevano-serve: " + opened.reason() + "\n");
  }
  stop_signals.start([&] {
    feed->stop();
    server.stop();
  });
  server.run();
  // The server may end by itself (its socket failing): the stopper is
  // then woken as a signal would.
  stop_signals.finish();
  return kClean;
}

int run(const std::vector<std::string>& args) {
  const ParsedArguments parsed = parse_arguments(kCommandLine, args);
  if (parsed.answer) return write_stdout(*parsed.answer), kClean;
  if (parsed.refused) throw UsageError(*parsed.refused);
  return serve(options_given(parsed));
}

}  // namespace

// Every way out is here.
int main(int argc, char** argv) {
  ensure_standard_descriptors();
  int status;
  try {
    status = run(program_arguments(argc, argv));
  } catch (const UsageError& error) {
    write_stderr(usage_error_line(kCommandLine, error.what()));
    return kUsageStatus;
  } catch (...) {
    write_stderr("trevano-serve: " + message_of(std::current_exception()) + "\n");
    return kTrouble;
  }
  flush_stdout();
  return status;
}
