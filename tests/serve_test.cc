// trevano-serve run as a process on a free port in a temporary folder: its
// first line, the index and a recipe page, a change told through the event
// stream, a table of malformed and hostile requests, and SIGINT and
// SIGTERM ending it with status 0.
#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "serve/http_server.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kFirstLineEnd = " (Ctrl-C to stop)\n";

std::string recipe_source(const std::string& title, const std::string& body) {
  return ".TYPE\nDR\n.TITLE\n" + title + "\n.SHORTDESC\nA drink called " + title + "\n" + body;
}

// A connection of the test's own to `address` (a loopback one) and `port`,
// whose reads give up after `wait_seconds`; -1 if it cannot connect.
int connect_to(const char* address, int port, long wait_seconds) {
  const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, address, &peer.sin_addr);
  timeval timeout{wait_seconds, 0};
  setsockopt(socket_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  if (connect(socket_fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
    close(socket_fd);
    return -1;
  }
  return socket_fd;
}

void send_text(int socket_fd, const std::string& text) {
  (void)send(socket_fd, text.data(), text.size(), MSG_NOSIGNAL);
}

// Whether the server has closed `socket_fd` (reading its answer, if any,
// to the end), rather than the wait for more running out.
bool closed_by_server(int socket_fd, std::string* answer = nullptr) {
  char buffer[4096];
  ssize_t got;
  while ((got = recv(socket_fd, buffer, sizeof buffer, 0)) > 0)
    if (answer) answer->append(buffer, static_cast<std::size_t>(got));
  return got == 0 || (got < 0 && errno == ECONNRESET);
}

// The server serving the folder "recipes" of a temporary folder, which
// also holds a recipe file outside it that must never be served.
class Served : public testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = dir_.file("recipes");
    std::filesystem::create_directory(folder);
    write_file(dir_.file("SECRET.REC"), recipe_source("SECRET", "hidden\n"));
    write_file(folder + "/LEMONADE.REC", recipe_source("LEMONADE", "4{IG}lemons\n\\IT{Stir} well.\n"));
    write_file(folder + "/TEA.REC", recipe_source("TEA", "Steep.\n"));
    write_file(folder + "/BOOK.DAT", "not served");
    start({"--port", "0", "recipes"}, "127.0.0.1");
  }

  // (Re)starts the server with `args`, expecting it to listen on `address`.
  void start(const std::vector<std::string>& args, const std::string& address) {
    RunOptions options;
    options.program = TREVANO_SERVE_BINARY;
    server_ = std::make_unique<ToolProcess>(dir_.path(), args, options);
    ASSERT_TRUE(server_->wait_for_output_ending(kFirstLineEnd)) << server_->output();
    const std::string& line = server_->output();
    const std::string prefix = "Serving recipes at http://" + address + ":";
    ASSERT_TRUE(line.starts_with(prefix)) << line;
    port_ = std::stoi(line.substr(prefix.size()));
    ASSERT_EQ(line, prefix + std::to_string(port_) + "/" + kFirstLineEnd);
  }

  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(10, 0);
    return c;
  }

  struct Exchange {
    std::string answer;
    // Whether the server closed the connection, rather than the wait for
    // more running out.
    bool closed = false;
  };

  // Sends `request` on a connection of its own and reads until the server
  // closes it, or for at most `wait_seconds` (well below the server's
  // keep-alive timeout).
  Exchange raw_exchange(const std::string& request, long wait_seconds = 3,
                        const char* address = "127.0.0.1") const {
    Exchange exchange;
    const int socket_fd = connect_to(address, port_, wait_seconds);
    if (socket_fd < 0) return exchange;
    send_text(socket_fd, request);
    exchange.closed = closed_by_server(socket_fd, &exchange.answer);
    close(socket_fd);
    return exchange;
  }

  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string get(const std::string& target, const std::string& more_headers = "") const {
    return "GET " + target + " HTTP/1.1\r\nHost: " + host() + "\r\n" + more_headers +
           "Connection: close\r\n\r\n";
  }

  // The index once it holds `text` (a change of the folder seen), or as it
  // is after ten seconds.
  std::string index_showing(const std::string& text) const {
    std::string index;
    for (int tries = 0; tries < 100; ++tries) {
      auto got = client().Get("/");
      if (got) index = got->body;
      if (index.find(text) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return index;
  }

  TempDir dir_;
  std::unique_ptr<ToolProcess> server_;
  int port_ = 0;
};

TEST_F(Served, IndexAndRecipePage) {
  httplib::Client c = client();
  auto index = c.Get("/");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->status, 200);
  EXPECT_EQ(index->get_header_value("Content-Security-Policy").rfind("default-src 'self'", 0), 0u);
  EXPECT_EQ(index->get_header_value("X-Content-Type-Options"), "nosniff");
  EXPECT_NE(index->body.find("The folder builds: 2 recipes."), std::string::npos) << index->body;
  EXPECT_LT(index->body.find("<a href=\"/recipe/LEMONADE.REC\">"),
            index->body.find("<a href=\"/recipe/TEA.REC\">"));
  EXPECT_EQ(index->body.find("SECRET"), std::string::npos);

  auto recipe = c.Get("/recipe/LEMONADE.REC");
  ASSERT_TRUE(recipe);
  EXPECT_EQ(recipe->status, 200);
  EXPECT_NE(recipe->body.find("4\t<u>lemons</u>\n<u>Stir</u> well."), std::string::npos)
      << recipe->body;
  EXPECT_NE(recipe->body.find("<li id=\"L8\">\\IT{Stir} well.</li>"), std::string::npos);

  for (const char* asset : {"/serve.css", "/serve.js"}) {
    auto response = c.Get(asset);
    ASSERT_TRUE(response) << asset;
    EXPECT_EQ(response->status, 200) << asset;
  }
}

TEST_F(Served, AChangeIsToldThroughTheEventStream) {
  std::atomic<bool> told{false};
  std::string received;
  std::thread listener([&] {
    httplib::Client c = client();
    c.Get("/events", [&](const char* data, std::size_t length) {
      received.append(data, length);
      told = received.find("event: change\ndata: ") != std::string::npos;
      return !told;
    });
  });
  // The stream is open before the change is made.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  write_file(dir_.file("recipes/TEA.REC"), recipe_source("TEA", "Steep \\IT{long.\n"));
  listener.join();
  EXPECT_TRUE(told) << received;

  auto index = client().Get("/");
  ASSERT_TRUE(index);
  EXPECT_NE(index->body.find("The folder would not build: <code>ERROR: &#39;}&#39; missing"),
            std::string::npos)
      << index->body;
}

TEST_F(Served, MalformedAndHostileRequests) {
  struct Case {
    std::string what, request, status;
  };
  std::string many_headers = "GET / HTTP/1.1\r\nHost: " + host() + "\r\n";
  for (int i = 0; i < 100; ++i) many_headers += "X-" + std::to_string(i) + ": 1\r\n";
  many_headers += "\r\n";
  const std::vector<Case> cases = {
      {"another site's name", "GET / HTTP/1.1\r\nHost: evil.example\r\nConnection: close\r\n\r\n", "421"},
      {"another port", "GET / HTTP/1.1\r\nHost: 127.0.0.1:1\r\nConnection: close\r\n\r\n", "421"},
      {"no Host", "GET / HTTP/1.0\r\n\r\n", "421"},
      {"dot-dot", get("/recipe/../SECRET.REC"), "404"},
      {"encoded slash", get("/recipe/..%2fSECRET.REC"), "404"},
      {"encoded dot-dot", get("/recipe/%2e%2e%2fSECRET.REC"), "404"},
      {"encoded NUL", get("/recipe/TEA.REC%00.txt"), "404"},
      {"absolute path", get("/recipe//etc/passwd"), "404"},
      {"encoded absolute path", get("/recipe/%2Fetc%2Fpasswd"), "404"},
      {"over-long name", get("/recipe/" + std::string(2000, 'A') + ".REC"), "404"},
      {"not a recipe", get("/recipe/BOOK.DAT"), "404"},
      {"no such page", get("/etc/passwd"), "404"},
      {"a write", "POST / HTTP/1.1\r\nHost: " + host() + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", "405"},
      // Its body, never read, is not taken for a request.
      {"a write with a body", "POST / HTTP/1.1\r\nHost: " + host() + "\r\nContent-Length: 6\r\n\r\nGET /\n", "405"},
      {"too many headers", many_headers, "431"},
      {"garbage request line", "GARBAGE\r\n\r\n", "400"},
      {"too long a header", "GET / HTTP/1.1\r\nHost: " + host() + "\r\nX-Long: " +
                                std::string(20000, 'x') + "\r\n\r\n", "400"},
  };
  for (const Case& c : cases) {
    const Exchange exchange = raw_exchange(c.request);
    const std::string& answer = exchange.answer;
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 " + c.status) << c.what << ":\n" << answer.substr(0, 300);
    EXPECT_EQ(answer.find("hidden"), std::string::npos) << c.what;
    // Each of these either asked for the connection to close or was
    // refused: none holds a worker until the keep-alive timeout.
    EXPECT_TRUE(exchange.closed) << c.what;
  }
  EXPECT_NE(raw_exchange("DELETE / HTTP/1.1\r\nHost: " + host() + "\r\n\r\n")
                .answer.find("\r\nAllow: GET, HEAD\r\n"),
            std::string::npos);
  // It still serves.
  auto index = client().Get("/");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->status, 200);
}

// The link of `name`'s entry in the index, as the index writes it.
std::string linked_path(const std::string& index, const std::string& shown_name) {
  const std::size_t at = index.find("\">" + shown_name + "</a>");
  if (at == std::string::npos) return "";
  const std::size_t begin = index.rfind("href=\"", at) + 6;
  return index.substr(begin, at - begin);
}

TEST_F(Served, EveryListedRecipesLinkWorks) {
  struct Case {
    std::string name, shown;
  };
  const std::vector<Case> cases = {
      {"BACK\\SLASH.REC", "BACK\\SLASH.REC"}, {"C:COLON.REC", "C:COLON.REC"},
      {"100%.REC", "100%.REC"},               {"A B#?+&.REC", "A B#?+&amp;.REC"},
      {"CR\xc3\x88ME.REC", "CR\xc3\x88ME.REC"}, {"CP437-CR\x88ME.REC", "CP437-CR\xc3\xaaME.REC"},
      {"lower.rec", "lower.rec"}};
  for (const Case& c : cases) write_file(dir_.file("recipes/" + c.name), recipe_source("ODD", "x\n"));
  const std::string index = index_showing("lower.rec");
  for (const Case& c : cases) {
    const std::string path = linked_path(index, c.shown);
    ASSERT_FALSE(path.empty()) << c.name << " in\n" << index;
    const Exchange exchange = raw_exchange("GET " + path + " HTTP/1.1\r\nHost: " + host() +
                                           "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(exchange.answer.substr(0, 12), "HTTP/1.1 200") << c.name << " at " << path;
    EXPECT_NE(exchange.answer.find("<h1>" + c.shown + "</h1>"), std::string::npos) << c.name;
  }
}

// The index line of `name` in `index`, or "".
std::string entry_of(const std::string& index, const std::string& name) {
  const std::size_t at = index.find("<li><a href=\"/recipe/" + name + "\">");
  if (at == std::string::npos) return "";
  return index.substr(at, index.find('\n', at) - at);
}

// The golden cases' broken recipes, served: the index and /search show
// none of a page's bytes (a backspace, or the U+FFFD it would become, or
// the header line), and name each by its file, its title as its source
// gives it, and its first error in trevano-lint's words, rule and all.
TEST_F(Served, BrokenRecipesAreNamedByTheirSourceNeverByPageBytes) {
  struct Broken {
    std::string folder, name, title, first_error;
  };
  const std::vector<Broken> cases = {
      {"lint-one-of-each", "BAD.REC", "BAD",
       "7:5: error: &#39;}&#39; missing (must be on same line as &#39;{&#39;) [unclosed-span]"},
      {"lint-folder", "BAD.REC", "",
       "2: error: .TYPE code text is the wrong size [type-code-size]"},
      {"lint-folder", "EMPTY.REC", "",
       "1: error: mandatory section not present or incomplete [missing-section]"},
      {"lint-folder", "ENDS.REC", "T",
       "5: error: mandatory section not present or incomplete [missing-section]"},
      {"lint-folder", "PIE.REC", "Apple pie",
       "4:6: error: recipe title cannot contain spaces [title-space]"},
      {"third-recipe-fails", "C.REC", "Charlie pie",
       "4:8: error: recipe title cannot contain spaces [title-space]"},
      {"unclosed-span", "B.REC", "BRAVO",
       "7:9: error: &#39;}&#39; missing (must be on same line as &#39;{&#39;) [unclosed-span]"},
  };
  std::string served;
  for (const Broken& c : cases) {
    if (c.folder != served) {
      const std::string folder = dir_.file("recipes");
      std::filesystem::remove_all(folder);
      std::filesystem::copy(std::filesystem::path(TREVANO_CASES_DIR) / c.folder / "in", folder);
      start({"--port", "0", "recipes"}, "127.0.0.1");
      served = c.folder;
    }
    auto index = client().Get("/");
    auto search = client().Get("/search");
    ASSERT_TRUE(index && search) << c.folder;
    for (const std::string* text : {&index->body, &search->body})
      for (const char* page_bytes : {"\b", "\xef\xbf\xbd", "userbook"})
        EXPECT_EQ(text->find(page_bytes), std::string::npos) << c.folder << ":\n" << *text;
    const std::string entry = entry_of(index->body, c.name);
    EXPECT_NE(entry.find(c.name + "</a> <span class=\"title\">" + c.title + "</span>"),
              std::string::npos)
        << c.folder << ": " << entry;
    EXPECT_NE(entry.find("<span class=\"first-error\">" + c.first_error + "</span>"),
              std::string::npos)
        << c.folder << ": " << entry;
    std::string title = c.title;
    for (char& byte : title) byte = static_cast<char>(std::tolower(static_cast<unsigned char>(byte)));
    EXPECT_NE(search->body.find("/recipe/" + c.name + "\t" + title + " "), std::string::npos)
        << c.folder << ":\n" << search->body;
  }
}

// A link to a file outside the folder is listed, with its finding, and
// nothing of the file is shown; a link inside the folder is served.
TEST_F(Served, ALinkOutOfTheFolderIsListedButNotShown) {
  std::filesystem::create_symlink("../SECRET.REC", dir_.file("recipes/OUT.REC"));
  std::filesystem::create_symlink(dir_.file("SECRET.REC"), dir_.file("recipes/ABSOLUTE.REC"));
  std::filesystem::create_symlink("TEA.REC", dir_.file("recipes/SAMETEA.REC"));
  const std::string index = index_showing("SAMETEA.REC");
  EXPECT_EQ(index.find("SECRET"), std::string::npos) << index;
  EXPECT_NE(index.find("<a href=\"/recipe/OUT.REC\">OUT.REC</a>"), std::string::npos) << index;
  for (const char* outside : {"/recipe/OUT.REC", "/recipe/ABSOLUTE.REC"}) {
    auto page = client().Get(outside);
    ASSERT_TRUE(page) << outside;
    EXPECT_EQ(page->status, 200) << outside;
    EXPECT_EQ(page->body.find("hidden"), std::string::npos) << outside;
    EXPECT_NE(page->body.find("a link to a file outside the folder"), std::string::npos) << outside;
  }
  auto inside = client().Get("/recipe/SAMETEA.REC");
  ASSERT_TRUE(inside);
  EXPECT_NE(inside->body.find("Steep."), std::string::npos) << inside->body;
}

// The folder removed and made again is followed again, and the server
// says so; nothing is written into it.
TEST_F(Served, AFolderMadeAgainIsFollowedAgain) {
  const std::string folder = dir_.file("recipes");
  std::filesystem::remove_all(folder);
  EXPECT_NE(index_showing("no recipe files").find("no recipe files"), std::string::npos);
  std::filesystem::create_directory(folder);
  write_file(folder + "/COCOA.REC", recipe_source("COCOA", "Whisk.\n"));
  EXPECT_NE(index_showing("COCOA.REC").find("COCOA.REC"), std::string::npos);
  // Saved in the new folder, once it is followed.
  write_file(folder + "/COCOA.REC", recipe_source("COCOA-HOT", "Whisk.\n"));
  EXPECT_NE(index_showing("COCOA-HOT").find("COCOA-HOT"), std::string::npos);
  kill(server_->pid(), SIGTERM);
  const RunResult result = server_->finish();
  EXPECT_NE(result.err.find("recipes was removed or moved"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("recipes is back"), std::string::npos) << result.err;
  EXPECT_EQ(std::vector<std::string>{"COCOA.REC"}, [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    return names;
  }());
}

// What a browser sends costs no more than what a script sends: nothing is
// compressed on loopback, and many ranges get the page once, whole.
TEST_F(Served, BrowsersHeadersGetThePagePlainAndWhole) {
  std::string many_ranges = "bytes=0-";
  for (int i = 1; i < 1500; ++i) many_ranges += ",0-";
  const httplib::Headers plain;
  const httplib::Headers cases[] = {
      {{"Accept-Encoding", "gzip, deflate, br, zstd"}},
      {{"Range", many_ranges}},
      {{"Range", "bytes=0-9,5-20"}},
      {{"Range", "bytes=2-3"}},
  };
  for (const char* page : {"/", "/recipe/LEMONADE.REC", "/serve.js"}) {
    auto expected = client().Get(page, plain);
    ASSERT_TRUE(expected) << page;
    for (const httplib::Headers& headers : cases) {
      httplib::Client c = client();
      c.set_decompress(false);
      auto response = c.Get(page, headers);
      const std::string what = std::string(page) + " with " + headers.begin()->second.substr(0, 40);
      ASSERT_TRUE(response) << what;
      EXPECT_EQ(response->status, 200) << what;
      EXPECT_FALSE(response->has_header("Content-Encoding")) << what;
      EXPECT_EQ(response->body, expected->body) << what;
    }
  }
}

TEST_F(Served, PipelinedRequestsAreEachAnsweredInOrder) {
  const std::string head = " HTTP/1.1\r\nHost: " + host() + "\r\n";
  const Exchange exchange = raw_exchange("GET /serve.css" + head + "\r\nGET /serve.js" + head +
                                         "\r\nGET /nowhere" + head + "Connection: close\r\n\r\n");
  EXPECT_TRUE(exchange.closed);
  const std::string& answer = exchange.answer;
  const std::size_t css = answer.find("Content-Type: text/css");
  const std::size_t js = answer.find("Content-Type: text/javascript");
  const std::size_t missing = answer.find("HTTP/1.1 404");
  ASSERT_NE(css, std::string::npos) << answer;
  ASSERT_NE(js, std::string::npos) << answer;
  ASSERT_NE(missing, std::string::npos) << answer;
  EXPECT_LT(css, js);
  EXPECT_LT(js, missing);
}

TEST_F(Served, Http10GetsAPlainBody) {
  const Exchange exchange = raw_exchange("GET / HTTP/1.0\r\nHost: " + host() + "\r\n\r\n");
  EXPECT_TRUE(exchange.closed);
  EXPECT_EQ(exchange.answer.substr(0, 15), "HTTP/1.1 200 OK");
  EXPECT_EQ(exchange.answer.find("Transfer-Encoding"), std::string::npos) << exchange.answer.substr(0, 400);
  EXPECT_NE(exchange.answer.find("\r\n\r\n<!DOCTYPE html>"), std::string::npos);
  EXPECT_TRUE(exchange.answer.ends_with("</html>\n")) << exchange.answer;
}

// Slow clients and idle ones hold no worker: with more of them than there
// are workers, a page is still served, and each is cut off at its deadline.
TEST_F(Served, SlowAndIdleClientsHoldUpNoOne) {
  static_assert(100 + 30 > kWorkerThreads);
  std::vector<int> idle, slow;
  for (int i = 0; i < 100; ++i) idle.push_back(connect_to("127.0.0.1", port_, 1));
  for (int i = 0; i < 30; ++i) {
    slow.push_back(connect_to("127.0.0.1", port_, 1));
    send_text(slow.back(), "GET / HTTP/1.1\r\nHost: " + host() + "\r\nX-Slow: ");
  }
  std::atomic<bool> dribbling{true};
  std::thread dribbler([&] {
    while (dribbling) {
      for (int fd : slow) send_text(fd, "x");
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  const auto index = client().Get("/");
  EXPECT_TRUE(index && index->status == 200);
  // Each is closed by the server within its deadline of a few seconds; a
  // read of ours gives up after one second, and ten tries are allowed.
  auto cut_off = [](int fd) {
    for (int tries = 0; tries < 10; ++tries)
      if (closed_by_server(fd)) return true;
    return false;
  };
  for (int fd : slow) EXPECT_TRUE(cut_off(fd)) << "a slow client";
  dribbling = false;
  dribbler.join();
  for (int fd : idle) EXPECT_TRUE(cut_off(fd)) << "an idle client";
  for (int fd : idle) close(fd);
  for (int fd : slow) close(fd);
}

// A page of another origin (another port of this machine is of the same
// site, not of the same origin) gets no stream to hold a slot with.
TEST_F(Served, EventStreamsAreForThisServersOwnPagesOnly) {
  struct Case {
    std::string headers, status;
  };
  const std::vector<Case> cases = {
      {"", "200"},
      {"Origin: http://" + host() + "\r\nSec-Fetch-Site: same-origin\r\n", "200"},
      {"Origin: http://localhost:9000\r\nSec-Fetch-Site: same-site\r\n", "403"},
      {"Origin: http://localhost:9000\r\n", "403"},
      {"Sec-Fetch-Site: cross-site\r\n", "403"},
  };
  for (const Case& c : cases) {
    const Exchange exchange = raw_exchange(get("/events", c.headers), 1);
    EXPECT_EQ(exchange.answer.substr(0, 12), "HTTP/1.1 " + c.status) << c.headers;
  }
}

// The status line of the event stream asked for on a new connection,
// which is left open for the caller to close.
std::string open_stream(int port, const std::string& request, int& fd) {
  fd = connect_to("127.0.0.1", port, 2);
  send_text(fd, request);
  char status_line[12] = {};
  recv(fd, status_line, sizeof status_line, MSG_WAITALL);
  return std::string(status_line, sizeof status_line);
}

// A stream's slot is free as soon as its client goes (it was kept until
// the next keep-alive, 15 s on): every slot taken, let go, and taken again
// within five seconds, which a loaded machine of two cores leaves room for.
TEST_F(Served, AClosedStreamsSlotIsFreedAtOnce) {
  std::vector<int> streams(kMostEventStreams);
  for (int& fd : streams) EXPECT_EQ(open_stream(port_, get("/events"), fd), "HTTP/1.1 200");
  int one_more;
  EXPECT_EQ(open_stream(port_, get("/events"), one_more), "HTTP/1.1 503") << "every slot taken";
  close(one_more);
  for (int fd : streams) close(fd);
  streams.clear();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (streams.size() < kMostEventStreams && std::chrono::steady_clock::now() < give_up) {
    int fd;
    if (open_stream(port_, get("/events"), fd) == "HTTP/1.1 200") {
      streams.push_back(fd);
    } else {
      close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  EXPECT_EQ(streams.size(), std::size_t{kMostEventStreams});
  for (int fd : streams) close(fd);
}

class Stopped : public Served, public testing::WithParamInterface<int> {};

TEST_P(Stopped, BySignalWithStatusZeroAndStreamsClosed) {
  std::atomic<bool> stream_ended{false};
  std::thread listener([&] {
    client().Get("/events", [&](const char*, std::size_t) { return true; });
    stream_ended = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(kill(server_->pid(), GetParam()), 0);
  const RunResult result = server_->finish();
  listener.join();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.signal, 0);
  EXPECT_TRUE(stream_ended);
}

INSTANTIATE_TEST_SUITE_P(Signals, Stopped, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& signal) {
                           return std::string(signal.param == SIGINT    ? "Int"
                                              : signal.param == SIGTERM ? "Term"
                                                                        : "Hup");
                         });

// The processes whose parent is `pid`, running or ended and not reaped,
// each as its /proc stat line.
std::vector<std::string> children_of(pid_t pid) {
  std::vector<std::string> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid ...
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    char state = 0;
    pid_t parent = 0;
    if (rest >> state >> parent && parent == pid) children.push_back(line);
  }
  return children;
}

// --open starts the browser through xdg-open, given the page's URL, and
// reaps it when it ends.
TEST_F(Served, TheBrowserIsOpenedAndReaped) {
  server_.reset();
  const std::string bin = dir_.file("bin");
  std::filesystem::create_directory(bin);
  write_file(bin + "/xdg-open", "#!/bin/sh\necho \"$@\" > \"" + dir_.file("opened.tmp") +
                                    "\"\nmv \"" + dir_.file("opened.tmp") + "\" \"" +
                                    dir_.file("opened") + "\"\n");
  std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
  RunOptions options;
  options.program = TREVANO_SERVE_BINARY;
  options.wrapper = {"/usr/bin/env", "PATH=" + bin + ":" + std::getenv("PATH")};
  server_ = std::make_unique<ToolProcess>(dir_.path(), std::vector<std::string>{"--port", "0", "--open", "recipes"},
                                          options);
  ASSERT_TRUE(server_->wait_for_output_ending(kFirstLineEnd)) << server_->output();
  ASSERT_TRUE(wait_for_entry(dir_.file("opened")));
  const std::string url = server_->output().substr(std::string("Serving recipes at ").size());
  EXPECT_EQ(read_file(dir_.file("opened")), url.substr(0, url.find(' ')) + "\n");
  // Once xdg-open has ended, nothing of it is left (a zombie stays until
  // reaped).
  std::vector<std::string> children;
  for (int tries = 0; tries < 50 && !(children = children_of(server_->pid())).empty(); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(children.empty()) << children.front();
}

// A second server on a port already served says the port is busy, and
// how to take a free one.
TEST_F(Served, ABusyPortIsSaidToBeInUse) {
  RunOptions options;
  options.program = TREVANO_SERVE_BINARY;
  const RunResult result =
      run_program(dir_.path(), {"--port", std::to_string(port_), "recipes"}, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "trevano-serve: cannot listen on 127.0.0.1 port " + std::to_string(port_) +
                            ": the port is in use (--port 0 takes a free one)\n");
}

// Any address of 127.0.0.0/8 is this machine alone: no warning. A name of
// the user's given with --host is answered to; others still are not.
TEST_F(Served, AnotherLoopbackAddressAndANameOfTheUsers) {
  server_.reset();
  start({"--listen", "127.0.0.2", "--host", "recipes.lan", "--port", "0", "recipes"}, "127.0.0.2");
  const std::string port = std::to_string(port_);
  struct Case {
    std::string host, status;
  };
  for (const Case& c : std::vector<Case>{{"127.0.0.2:" + port, "200"},
                                         {"recipes.lan:" + port, "200"},
                                         {"RECIPES.LAN:" + port, "200"},
                                         {"evil.example:" + port, "421"}}) {
    const Exchange exchange = raw_exchange(
        "GET / HTTP/1.1\r\nHost: " + c.host + "\r\nConnection: close\r\n\r\n", 3, "127.0.0.2");
    EXPECT_EQ(exchange.answer.substr(0, 12), "HTTP/1.1 " + c.status) << c.host;
  }
  ASSERT_EQ(kill(server_->pid(), SIGTERM), 0);
  const RunResult result = server_->finish();
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

}  // namespace
