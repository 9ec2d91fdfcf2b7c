// trevano-serve run as a process on a free port in a temporary folder: its
// first line, the index and a recipe page, a change told through the event
// stream, a table of malformed and hostile requests, and SIGINT and
// SIGTERM ending it with status 0.
#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kFirstLineEnd = " (Ctrl-C to stop)\n";

std::string recipe_source(const std::string& title, const std::string& body) {
  return ".TYPE\nDR\n.TITLE\n" + title + "\n.SHORTDESC\nA drink called " + title + "\n" + body;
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
    RunOptions options;
    options.program = TREVANO_SERVE_BINARY;
    server_ = std::make_unique<ToolProcess>(dir_.path(), std::vector<std::string>{"--port", "0", "recipes"},
                                            options);
    ASSERT_TRUE(server_->wait_for_output_ending(kFirstLineEnd)) << server_->output();
    const std::string& line = server_->output();
    const std::string prefix = "Serving recipes at http://127.0.0.1:";
    ASSERT_TRUE(line.starts_with(prefix)) << line;
    port_ = std::stoi(line.substr(prefix.size()));
    ASSERT_EQ(line, prefix + std::to_string(port_) + "/" + kFirstLineEnd);
  }

  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(10, 0);
    return c;
  }

  // Sends `request` as it is and reads the answer until the server closes
  // the connection (or ten seconds pass).
  struct Exchange {
    std::string answer;
    // Whether the server closed the connection, rather than the wait for
    // more running out.
    bool closed = false;
  };

  // Sends `request` on a connection of its own and reads until the server
  // closes it, or for at most `wait_seconds` (well below the server's
  // keep-alive timeout).
  Exchange raw_exchange(const std::string& request, long wait_seconds = 3) const {
    const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval timeout{wait_seconds, 0};
    setsockopt(socket_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    Exchange exchange;
    if (connect(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      (void)send(socket_fd, request.data(), request.size(), MSG_NOSIGNAL);
      char buffer[4096];
      ssize_t got;
      while ((got = recv(socket_fd, buffer, sizeof buffer, 0)) > 0)
        exchange.answer.append(buffer, static_cast<std::size_t>(got));
      exchange.closed = got == 0;
    }
    close(socket_fd);
    return exchange;
  }

  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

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
  auto get = [&](const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: " + host() + "\r\nConnection: close\r\n\r\n";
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

INSTANTIATE_TEST_SUITE_P(Signals, Stopped, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& signal) {
                           return std::string(signal.param == SIGINT ? "Int" : "Term");
                         });

}  // namespace
