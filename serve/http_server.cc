// The routes and limits of the server.
#include "serve/http_server.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "platform/fatal.h"
#include "platform/files.h"
#include "serve/assets.h"
#include "serve/book_page.h"
#include "serve/closing_server.h"
#include "serve/host_check.h"
#include "serve/index_page.h"
#include "serve/page_frame.h"
#include "serve/recipe_lookup.h"
#include "serve/recipe_page.h"
#include "serve/sent_in_pieces.h"

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr std::string_view kRecipePrefix = "/recipe/";
// A request carries no body; its headers are limited by the library
// (8 KiB a line) and here by their count.
constexpr std::size_t kLongestBody = 1024;
constexpr std::size_t kMostHeaders = 64;
// The longest a read or a write may wait, and the time a request's head
// has to come whole after the connection opens or its last answer goes
// (the keep-alive timeout, which ClosingServer applies so).
constexpr time_t kTimeoutSeconds = 5;
constexpr std::size_t kMostRequestsPerConnection = 100;
constexpr std::chrono::seconds kKeepAliveInterval{15};
// How often an event stream with nothing to tell looks whether its client
// is gone, so that a closed tab's stream is counted out within this.
constexpr std::chrono::milliseconds kClientCheckInterval{200};

void answer(httplib::Response& response, int status, const std::string& text) {
  response.status = status;
  response.set_content(text + "\n", "text/plain; charset=utf-8");
}

// Why the library could not listen, from what bind() left in errno (or
// nothing, when it failed before: an address it could not resolve).
std::string why_not_listening(int failure) {
  if (failure == EADDRINUSE) return ": the port is in use (--port 0 takes a free one)";
  if (failure == 0) return "";
  return std::string(": ") + std::strerror(failure);
}

void not_found(httplib::Response& response) {
  response.status = 404;
  response.set_content(page_start("Not found") + "<p>There is no such page.</p>\n" + page_end(),
                       kHtml);
}

}  // namespace

PreviewServer::PreviewServer(ServerSettings settings, RecipeCache& cache, ChangeFeed& feed)
    : settings_(std::move(settings)),
      answered_names_(answered_names(settings_.listen_address, settings_.host_names)),
      cache_(cache),
      feed_(feed),
      server_(std::make_unique<ClosingServer>(kWorkerThreads)) {
  server_->set_payload_max_length(kLongestBody);
  server_->set_read_timeout(kTimeoutSeconds, 0);
  server_->set_write_timeout(kTimeoutSeconds, 0);
  server_->set_keep_alive_timeout(kTimeoutSeconds);
  server_->set_keep_alive_max_count(kMostRequestsPerConnection);
  // A page's small responses go out at once, not held for the client's
  // delayed acknowledgement (tens of milliseconds a request kept alive).
  server_->set_tcp_nodelay(true);
  // The library's default also sets SO_REUSEPORT, with which a second
  // server would share a port already served instead of failing.
  server_->set_socket_options([](int sock) {
    int on = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  });
  server_->set_default_headers({
      {"Content-Security-Policy",
       "default-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"},
      {"X-Content-Type-Options", "nosniff"},
      {"Referrer-Policy", "no-referrer"},
      {"Cache-Control", "no-store"},
  });
  // Every request is answered here, before the library's own routing.
  server_->set_pre_routing_handler([this](const httplib::Request& request,
                                          httplib::Response& response) {
    route(request, response);
    return httplib::Server::HandlerResponse::Handled;
  });
}

// Defined here because the header only declares httplib::Server, and unique_ptr needs the whole
// type to delete it.
PreviewServer::~PreviewServer() = default;

Result<int> PreviewServer::bind() {
  // The library gives no reason; the system's is left in errno by bind().
  errno = 0;
  const int bound = settings_.port == 0
                        ? server_->bind_to_any_port(settings_.listen_address)
                        : (server_->bind_to_port(settings_.listen_address, settings_.port)
                               ? settings_.port
                               : -1);
  const int failure = errno;
  if (bound <= 0)
    return Result<int>::failure("cannot listen on " + settings_.listen_address + " port " +
                                std::to_string(settings_.port) + why_not_listening(failure));
  port_ = bound;
  return bound;
}

void PreviewServer::run() { server_->listen_after_bind(); }

void PreviewServer::stop() { server_->stop(); }

void PreviewServer::route(const httplib::Request& request, httplib::Response& response) {
  if (request.get_header_value_count("Host") != 1 ||
      !host_allowed(request.get_header_value("Host"), answered_names_, port_)) {
    ClosingServer::close_after_this_response();
    return answer(response, 421, "This server answers only to its own address.");
  }
  if (request.headers.size() > kMostHeaders) {
    ClosingServer::close_after_this_response();
    return answer(response, 431, "Too many headers.");
  }
  // The body of a request refused here is never read: the connection
  // ends, rather than read it as the next request's start.
  if (request.method != "GET" && request.method != "HEAD") {
    ClosingServer::close_after_this_response();
    response.set_header("Allow", "GET, HEAD");
    return answer(response, 405, "Only GET and HEAD.");
  }
  const std::string& path = request.path;
  try {
    if (path == "/") return serve_index(response);
    if (path == "/book") return serve_book(response);
    if (path == "/search") return serve_search(response);
    if (path == "/events") return serve_events(request, response);
    if (path == "/serve.css")
      return response.set_content(std::string(serve_css()), "text/css; charset=utf-8");
    if (path == "/serve.js")
      return response.set_content(std::string(serve_js()), "text/javascript; charset=utf-8");
    if (path.starts_with(kRecipePrefix))
      return serve_recipe(path.substr(kRecipePrefix.size()), response);
    not_found(response);
  } catch (...) {
    answer(response, 500, message_of(std::current_exception()));
  }
}

// The lock is held through a refresh, so requests that arrive together wait for one refresh and
// share its result. The pointer returned keeps its state alive even after a newer one takes its
// place.
std::shared_ptr<const FolderState> PreviewServer::folder() {
  std::lock_guard<std::mutex> hold(folder_mutex_);
  if (!folder_) {
    // What changed before the folder is listed is in the listing.
    folder_generation_ = feed_.take_changes().generation;
    folder_ = cache_.refresh();
  } else if (feed_.generation() != folder_generation_) {
    const ChangeFeed::Changes changes = feed_.take_changes();
    // With the changed names known, the refresh starts from the state held; without them the whole
    // folder is refreshed.
    folder_ = changes.names ? cache_.refresh(*folder_, *changes.names) : cache_.refresh();
    // The generation taken together with the names, not one read afterwards: a change that lands
    // during the refresh still differs from it and makes the next request refresh again.
    folder_generation_ = changes.generation;
  }
  return folder_;
}

// The index goes out in the pieces the cache keeps, never made whole.
void PreviewServer::serve_index(httplib::Response& response) {
  auto page = std::make_shared<const IndexPage>(folder());
  send_in_pieces(response, kHtml, "the index", [page](const TextSink& out) {
    for (std::size_t i = 0; i < page->pieces(); ++i) out(page->piece(i));
  });
}

void PreviewServer::serve_search(httplib::Response& response) {
  send_in_pieces(response, "text/plain; charset=utf-8", "/search",
                 [state = folder()](const TextSink& out) { write_search_texts(*state, out); });
}

// The file is opened before the answer begins, so that one gone since the
// listing gets 404; the page is then read from the file held open. The
// page of a small recipe, as most are, is made at once and sent whole with
// its length, which costs a request a sixth less than chunks do; a larger
// one is written out as it is made, so that its size bounds nothing.
void PreviewServer::serve_recipe(const std::string& requested, httplib::Response& response) {
  constexpr std::uint64_t kSmallRecipe = 16 * 1024;
  const std::shared_ptr<const FolderState> state = folder();
  const std::optional<std::string> name = look_up_recipe(requested, state->names);
  if (!name) return not_found(response);
  Result<ReadableFile> file = open_listed_recipe(*name);
  if (!file && file.reason() == kOutsideTheFolder)
    return response.set_content(withheld_recipe_page(*name, file.reason()), kHtml);
  if (!file) return not_found(response);
  if (file->size <= kSmallRecipe)
    return response.set_content(recipe_page(*name, RecipeBytes(file->fd.get()), *state->titles),
                                kHtml);
  auto held = std::make_shared<ReadableFile>(std::move(*file));
  send_in_pieces(response, kHtml, *name, [held, state, name = *name](const TextSink& out) {
    write_recipe_page(name, RecipeBytes(held->fd.get()), *state->titles, out);
  });
}

void PreviewServer::serve_book(httplib::Response& response) {
  send_in_pieces(response, kHtml, "/book",
                 [state = folder()](const TextSink& out) { write_book_page(*state, out); });
}

// A stream is for this server's own pages: one of another origin (a page
// of another port of this machine among them) would take a slot for
// nothing it may read.
void PreviewServer::serve_events(const httplib::Request& request, httplib::Response& response) {
  if (!from_own_pages(request.get_header_value("Origin"),
                      request.get_header_value("Sec-Fetch-Site"), request.get_header_value("Host")))
    return answer(response, 403, "Event streams are for this server's own pages.");
  if (++open_streams_ > kMostEventStreams) {
    --open_streams_;
    return answer(response, 503, "Too many event streams are open.");
  }
  auto seen = std::make_shared<std::uint64_t>(feed_.generation());
  response.set_chunked_content_provider(
      "text/event-stream",
      [this, seen](std::size_t, httplib::DataSink& sink) {
        const auto keep_alive_due = std::chrono::steady_clock::now() + kKeepAliveInterval;
        std::uint64_t now = *seen;
        while (now == *seen && !feed_.stopped() && std::chrono::steady_clock::now() < keep_alive_due) {
          if (ClosingServer::client_has_gone()) return false;
          now = feed_.wait_past(*seen, kClientCheckInterval);
        }
        if (feed_.stopped()) {
          sink.done();
          return true;
        }
        const std::string message = now != *seen
                                        ? "event: change\ndata: " + std::to_string(now) + "\n\n"
                                        : std::string(": keep-alive\n\n");
        *seen = now;
        return sink.write(message.data(), message.size());
      },
      [this](bool) { --open_streams_; });
}
