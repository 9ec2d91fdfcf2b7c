// The HTTP side of trevano-serve, on cpp-httplib: the few URLs it answers,
// the limits that keep a slow or hostile client from holding up the
// others, the Host check, and the headers every response carries.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/result.h"
#include "serve/change_feed.h"
#include "serve/recipe_cache.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

struct ServerSettings {
  std::string listen_address = "127.0.0.1";
  int port = 8080;  // 0: a free port
  // Names of the user's for this machine, answered to beside its own.
  std::vector<std::string> host_names;
};

// Worker threads, each answering one request at a time (a connection
// waiting for its next request holds none); an event stream holds one for
// as long as it is open, so at most kMostEventStreams may be open at once
// and the rest of the workers are left for pages.
constexpr int kWorkerThreads = 24;
constexpr int kMostEventStreams = 8;

class PreviewServer {
 public:
  PreviewServer(ServerSettings settings, RecipeCache& cache, ChangeFeed& feed);
  ~PreviewServer();

  // Binds the listening socket; gives the port bound, or why not.
  Result<int> bind();
  // Serves until stop().
  void run();
  // Safe from another thread.
  void stop();

 private:
  void route(const httplib::Request& request, httplib::Response& response);
  void serve_index(httplib::Response& response);
  void serve_search(httplib::Response& response);
  void serve_recipe(const std::string& requested, httplib::Response& response);
  void serve_book(httplib::Response& response);
  void serve_events(const httplib::Request& request, httplib::Response& response);
  // The folder as the cache knows it, brought up to date if it changed
  // since.
  std::shared_ptr<const FolderState> folder();

  ServerSettings settings_;
  std::vector<std::string> answered_names_;
  int port_ = 0;
  RecipeCache& cache_;
  ChangeFeed& feed_;
  std::unique_ptr<httplib::Server> server_;
  std::atomic<int> open_streams_{0};
  std::mutex folder_mutex_;
  std::shared_ptr<const FolderState> folder_;
  std::uint64_t folder_generation_ = 0;
};
