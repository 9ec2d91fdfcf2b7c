// The pages open in a real browser: headless Chromium loads the viewer's
// HTML export, and the preview server's index and recipe page, where a
// recipe saved on disk shows its new text without a reload.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#if __has_include(<nlohmann/json.hpp>)
#include <nlohmann/json.hpp>
#define TREVANO_TEST_HAVE_JSON 1
#endif

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Flags for a headless run on a machine with no network and no display.
const std::vector<std::string> kHeadless = {
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync"};

bool have_chromium() { return std::system("command -v chromium >/dev/null 2>&1") == 0; }

TEST(BrowserView, ChromiumShowsContentsAndStyledText) {
  if (!have_chromium()) GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
  TempDir work;
  fs::copy(fs::path(TREVANO_CASES_DIR) / "complete-book" / "expected" / "files", work.path());
  RunOptions view;
  view.program = TREVANO_VIEW_BINARY;
  RunResult html = run_program(work.path(), {"--html", "BOOK"}, view);
  ASSERT_EQ(html.status, 0) << html.err;
  write_file(work.file("book.html"), html.out);

  TempDir profile;
  RunOptions browser;
  browser.program = "chromium";
  std::vector<std::string> args = kHeadless;
  args.push_back("--user-data-dir=" + profile.path());
  args.push_back("--dump-dom");
  args.push_back("file://" + work.file("book.html"));
  RunResult dom = run_program(work.path(), args, browser);
  ASSERT_EQ(dom.status, 0) << dom.err;

  for (const char* expected :
       {"<h1>Family Favourites</h1>", "<a href=\"#page-1\">SODA-BREAD</a>",
        "<a href=\"#page-2\">PLUM-TART</a>", "<a href=\"#page-3\">LEEK-SOUP</a>",
        "<section id=\"page-2\">", "<b>Ingredients</b>", "<u>cut side up</u>",
        "<u>puff pastry</u>"})
    EXPECT_NE(dom.out.find(expected), std::string::npos) << expected;
}

#if defined(TREVANO_SERVE_BINARY) && defined(TREVANO_TEST_HAVE_JSON)

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// How long the browser may take to answer or to show a change: long, since
// a loaded machine starts Chromium slowly; a passing run takes far less.
constexpr std::chrono::seconds kPatience{60};

// Headless Chromium driven through its DevTools protocol on a pair of
// pipes (--remote-debugging-pipe): it reads commands on its descriptor 3
// and writes replies and events on 4, each message JSON ended by a NUL.
// Both are one end of a socket pair here, which, unlike a pipe, can be
// written without SIGPIPE once the browser has gone.
class DevToolsBrowser {
 public:
  explicit DevToolsBrowser(const std::string& profile) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
      throw std::runtime_error("socketpair failed");
    std::vector<std::string> args = {"chromium"};
    args.insert(args.end(), kHeadless.begin(), kHeadless.end());
    args.push_back("--user-data-dir=" + profile);
    args.push_back("--remote-debugging-pipe");
    args.push_back("about:blank");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) start_child(ends[1], argv.data());
    close(ends[1]);
    socket_ = ends[0];
  }

  ~DevToolsBrowser() {
    try {
      send("Browser.close", Json::object(), "");
    } catch (const std::exception&) {
      // Gone already: it is waited for below all the same.
    }
    close(socket_);
    if (!exited_within(std::chrono::seconds(10))) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  DevToolsBrowser(const DevToolsBrowser&) = delete;
  DevToolsBrowser& operator=(const DevToolsBrowser&) = delete;

  // Sends a command (to a page's session when `session` is given) and
  // returns its result; an error reply throws.
  Json command(const std::string& method, const Json& params, const std::string& session) {
    const int id = send(method, params, session);
    for (;;) {
      Json message = read_message();
      if (!message.contains("id")) {
        events_.push_back(std::move(message));
        continue;
      }
      if (message["id"] != id) continue;
      if (message.contains("error"))
        throw std::runtime_error(method + ": " + message["error"].dump());
      return message["result"];
    }
  }

  // Waits for an event named `method` of the page's `session` (events of
  // other tabs are passed over).
  void wait_for_event(const std::string& method, const std::string& session) {
    for (;;) {
      Json message;
      if (!events_.empty()) {
        message = std::move(events_.front());
        events_.pop_front();
      } else {
        message = read_message();
      }
      if (message.value("method", "") == method && message.value("sessionId", "") == session)
        return;
    }
  }

 private:
  // In the child, between fork and exec: only async-signal-safe calls.
  // The socket is first moved above 4, so that placing it cannot be a
  // copy onto itself that would keep its close-on-exec flag.
  [[noreturn]] static void start_child(int socket, char** argv) {
    const int high = fcntl(socket, F_DUPFD_CLOEXEC, 10);
    const int null_device = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (high < 0 || null_device < 0 || dup2(null_device, 0) < 0 || dup2(null_device, 1) < 0 ||
        dup2(null_device, 2) < 0 || dup2(high, 3) < 0 || dup2(high, 4) < 0)
      _exit(127);
    execvp(argv[0], argv);
    _exit(127);
  }

  int send(const std::string& method, const Json& params, const std::string& session) {
    Json message = {{"id", next_id_}, {"method", method}, {"params", params}};
    if (!session.empty()) message["sessionId"] = session;
    std::string bytes = message.dump();
    bytes.push_back('\0');
    for (std::string_view rest = bytes; !rest.empty();) {
      const ssize_t n = ::send(socket_, rest.data(), rest.size(), MSG_NOSIGNAL);
      if (n <= 0) throw std::runtime_error("the browser stopped reading its commands");
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return next_id_++;
  }

  Json read_message() {
    const auto deadline = Clock::now() + kPatience;
    std::size_t end;
    while ((end = buffer_.find('\0')) == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      pollfd ready{socket_, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
        throw std::runtime_error("the browser did not answer in time");
      char chunk[65536];
      const ssize_t n = read(socket_, chunk, sizeof chunk);
      if (n <= 0) throw std::runtime_error("the browser closed its end of the protocol");
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    Json message = Json::parse(buffer_.substr(0, end));
    buffer_.erase(0, end + 1);
    return message;
  }

  bool exited_within(std::chrono::seconds time) {
    for (const auto deadline = Clock::now() + time; Clock::now() < deadline;) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return true;
      usleep(20000);
    }
    return false;
  }

  pid_t pid_ = -1;
  int socket_ = -1;  // both of the browser's protocol descriptors
  int next_id_ = 1;
  std::string buffer_;
  std::deque<Json> events_;  // read while waiting for a reply
};

// One tab of the browser, attached to by a session of its own.
class BrowserTab {
 public:
  explicit BrowserTab(DevToolsBrowser& browser) : browser_(browser) {
    const Json target = browser_.command("Target.createTarget", {{"url", "about:blank"}}, "");
    session_ = browser_.command("Target.attachToTarget",
                                {{"targetId", target["targetId"]}, {"flatten", true}}, "")["sessionId"];
    browser_.command("Page.enable", Json::object(), session_);
  }

  // Runs `script` in every document the tab loads from now on, before the
  // document's own scripts.
  void before_each_page(const std::string& script) {
    browser_.command("Page.addScriptToEvaluateOnNewDocument", {{"source", script}}, session_);
  }

  // Loads `url` and waits for its load event.
  void navigate(const std::string& url) {
    browser_.command("Page.navigate", {{"url", url}}, session_);
    browser_.wait_for_event("Page.loadEventFired", session_);
  }

  // Loads `url` and waits until the page says its event stream is open
  // (the tabs' shared one): from then on it hears every change.
  void open(const std::string& url) {
    navigate(url);
    dom_when("document.body.dataset.stream === 'open'");
  }

  // The document as it stands once `condition` (a script expression) holds,
  // or when the patience runs out.
  std::string dom_when(const std::string& condition) {
    const std::string script =
        "new Promise(resolve => { const end = Date.now() + " +
        std::to_string(std::chrono::milliseconds(kPatience).count()) +
        "; (function check() { if ((" + condition +
        ") || Date.now() > end) resolve(document.documentElement.outerHTML);"
        " else setTimeout(check, 20); })(); })";
    const Json result = browser_.command(
        "Runtime.evaluate",
        {{"expression", script}, {"awaitPromise", true}, {"returnByValue", true}}, session_);
    return result["result"]["value"].get<std::string>();
  }

 private:
  DevToolsBrowser& browser_;
  std::string session_;
};

// The port from trevano-serve's first line, "Serving FOLDER at
// http://127.0.0.1:PORT/ (Ctrl-C to stop)".
std::string served_port(const std::string& first_line) {
  const std::string host = "http://127.0.0.1:";
  const std::size_t at = first_line.find(host);
  if (at == std::string::npos) return "";
  const std::size_t begin = at + host.size();
  return first_line.substr(begin, first_line.find('/', begin) - begin);
}

// The served recipes: one that builds, one with an error at line 4
// (a title with a space).
constexpr const char* kGoodRecipe =
    ".TYPE\nDR\n.TITLE\nGINGER-CORDIAL\n.SHORTDESC\nA warming syrup to dilute\n"
    ".Method\n2 cm{IG}fresh ginger\nSimmer \\IT{gently} for ten minutes.\n";
constexpr const char* kFaultyRecipe =
    ".TYPE\nBR\n.TITLE\nOAT BREAD\n.SHORTDESC\nA quick loaf\n.Method\nStir and bake.\n";
// The faulty one saved with its title mended and a new line.
constexpr const char* kMendedRecipe =
    ".TYPE\nBR\n.TITLE\nOAT-BREAD\n.SHORTDESC\nA quick loaf\n.Method\n"
    "Stir, rest \\IT{twenty minutes} and bake.\n";

RunOptions serve_options() {
  RunOptions options;
  options.program = TREVANO_SERVE_BINARY;
  return options;
}

// The address trevano-serve, started in `server`, serves; empty (and the
// test failed) if it did not start.
std::string served_site(ToolProcess& server) {
  if (!server.wait_for_output_ending(" (Ctrl-C to stop)\n")) {
    ADD_FAILURE() << server.finish().err;
    return "";
  }
  const std::string port = served_port(server.output());
  if (port.empty()) ADD_FAILURE() << server.output();
  return port.empty() ? "" : "http://127.0.0.1:" + port;
}

// trevano-serve on a free port in a folder, and a Chromium tab to look
// at it with.
class ServedFolder {
 public:
  explicit ServedFolder(const std::string& folder)
      : server_(folder, {"--port", "0", folder}, serve_options()),
        site_(served_site(server_)),
        browser_(profile_.path()),
        tab_(browser_) {}

  bool started() const { return !site_.empty(); }
  const std::string& site() const { return site_; }
  BrowserTab& tab() { return tab_; }
  // Another tab of the same browser.
  std::unique_ptr<BrowserTab> new_tab() { return std::make_unique<BrowserTab>(browser_); }
  // The DOM of the page at `path`, once `ready` holds in it.
  std::string page(const std::string& path, const std::string& ready) {
    tab_.open(site_ + path);
    return tab_.dom_when(ready);
  }
  // The server's status after `signal`.
  int stop(int signal) {
    kill(server_.pid(), signal);
    return server_.finish().status;
  }

 private:
  ToolProcess server_;
  std::string site_;
  TempDir profile_;
  DevToolsBrowser browser_;
  BrowserTab tab_;
};

TEST(BrowserServe, ChromiumShowsRecipesAndFollowsASave) {
  SKIP_ON_WINDOWS_BUILD("trevano-serve is built for Linux only");
  if (!have_chromium()) GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
  TempDir folder;
  write_file(folder.file("CORDIAL.REC"), kGoodRecipe);
  write_file(folder.file("OATBREAD.REC"), kFaultyRecipe);
  ServedFolder served(folder.path());
  ASSERT_TRUE(served.started());
  BrowserTab& tab = served.tab();

  const std::string index = served.page("/", "document.getElementById('recipes')");
  for (const char* expected :
       {"<a href=\"/recipe/CORDIAL.REC\"", "GINGER-CORDIAL", "A warming syrup to dilute",
        "<a href=\"/recipe/OATBREAD.REC\"", "id=\"search\"", "id=\"verdict\"",
        "recipe title cannot contain spaces"})
    EXPECT_NE(index.find(expected), std::string::npos) << expected << " in\n" << index;

  // A word typed in the search box that only an ingredient line holds
  // leaves that recipe alone in the list.
  const std::string searched = tab.dom_when(
      "(() => { const box = document.getElementById('search');"
      " if (box.value !== 'fresh') { box.value = 'fresh';"
      " box.dispatchEvent(new Event('input')); }"
      " const entry = (name) => document.querySelector(`a[href='/recipe/${name}']`).parentElement;"
      " return entry('OATBREAD.REC').classList.contains('hidden') &&"
      " !entry('CORDIAL.REC').classList.contains('hidden'); })()");
  EXPECT_NE(searched.find("<li class=\"hidden\"><a href=\"/recipe/OATBREAD.REC\""),
            std::string::npos)
      << searched;

  const std::string before =
      served.page("/recipe/OATBREAD.REC", "document.getElementById('diagnostics')");
  for (const char* expected : {"id=\"page\"", "Stir and bake.", "<li id=\"L4\"",
                               "<a href=\"#L4\"", "4:4: error: recipe title cannot contain spaces"})
    EXPECT_NE(before.find(expected), std::string::npos) << expected << " in\n" << before;

  // Saved with the title mended and a new line: the open page shows both
  // without being loaded again.
  write_file(folder.file("OATBREAD.REC"), kMendedRecipe);
  const std::string after =
      tab.dom_when("Number(document.body.dataset.liveUpdates) >= 1 && "
                   "document.getElementById('page').textContent.includes('twenty minutes')");
  for (const char* expected : {"<u>twenty minutes</u>", "OAT-BREAD"})
    EXPECT_NE(after.find(expected), std::string::npos) << expected << " in\n" << after;
  EXPECT_EQ(after.find("cannot contain spaces"), std::string::npos) << after;
  EXPECT_EQ(after.find("data-live-updates=\"0\""), std::string::npos) << after;
  EXPECT_EQ(served.stop(SIGTERM), 0);
}

// Eight tabs of one browser, more than the six connections it keeps to a
// server, half on the index and half on the recipe: a save reaches every
// one of them, since they share one event stream.
TEST(BrowserServe, EveryTabOfOneBrowserFollowsASave) {
  SKIP_ON_WINDOWS_BUILD("trevano-serve is built for Linux only");
  if (!have_chromium()) GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
  TempDir folder;
  write_file(folder.file("CORDIAL.REC"), kGoodRecipe);
  write_file(folder.file("OATBREAD.REC"), kFaultyRecipe);
  ServedFolder served(folder.path());
  ASSERT_TRUE(served.started());
  std::vector<std::unique_ptr<BrowserTab>> tabs;
  for (int i = 0; i < 8; ++i) {
    tabs.push_back(served.new_tab());
    tabs.back()->open(served.site() + (i % 2 == 0 ? "/" : "/recipe/OATBREAD.REC"));
  }
  write_file(folder.file("OATBREAD.REC"), kMendedRecipe);
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const std::string after = tabs[i]->dom_when(
        "Number(document.body.dataset.liveUpdates) >= 1 && "
        "document.getElementById('content').textContent.includes('OAT-BREAD')");
    EXPECT_NE(after.find("OAT-BREAD"), std::string::npos) << "tab " << i << ":\n" << after;
  }
  EXPECT_EQ(served.stop(SIGTERM), 0);
}

// An open index follows recipes added and removed: its list keeps the
// order trevano builds them in, where only what differs is put in place.
TEST(BrowserServe, AnOpenIndexFollowsRecipesAddedAndRemoved) {
  SKIP_ON_WINDOWS_BUILD("trevano-serve is built for Linux only");
  if (!have_chromium()) GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
  TempDir folder;
  for (const char* name : {"A.REC", "C.REC", "E.REC"}) write_file(folder.file(name), kGoodRecipe);
  ServedFolder served(folder.path());
  ASSERT_TRUE(served.started());
  served.page("/", "document.body.dataset.stream === 'open'");
  write_file(folder.file("B.REC"), kGoodRecipe);
  write_file(folder.file("D.REC"), kGoodRecipe);
  std::filesystem::remove(folder.file("E.REC"));
  const std::string after = served.tab().dom_when(
      "Array.from(document.querySelectorAll('#recipes li > a:first-child'))"
      ".map(link => link.textContent).join() === 'A.REC,B.REC,C.REC,D.REC'");
  const std::string list = after.substr(after.find("<ul id=\"recipes\">"));
  std::vector<std::size_t> places;
  for (const char* name : {">A.REC<", ">B.REC<", ">C.REC<", ">D.REC<"}) places.push_back(list.find(name));
  EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << list;
  EXPECT_EQ(std::count(places.begin(), places.end(), std::string::npos), 0) << list;
  EXPECT_EQ(list.find("E.REC"), std::string::npos) << list;
  EXPECT_NE(after.find("The folder builds: 4 recipes."), std::string::npos) << after;
}

// A browser without shared workers: the page keeps an event stream of its
// own, and follows a save as well.
TEST(BrowserServe, APageWithoutSharedWorkersFollowsASave) {
  SKIP_ON_WINDOWS_BUILD("trevano-serve is built for Linux only");
  if (!have_chromium()) GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
  TempDir folder;
  write_file(folder.file("OATBREAD.REC"), kFaultyRecipe);
  ServedFolder served(folder.path());
  ASSERT_TRUE(served.started());
  BrowserTab& tab = served.tab();
  tab.before_each_page("delete window.SharedWorker;");
  tab.open(served.site() + "/recipe/OATBREAD.REC");
  write_file(folder.file("OATBREAD.REC"), kMendedRecipe);
  const std::string after = tab.dom_when(
      "document.getElementById('content').textContent.includes('OAT-BREAD') && "
      "typeof SharedWorker === 'undefined'");
  EXPECT_NE(after.find("<u>twenty minutes</u>"), std::string::npos) << after;
}

// Event streams held open on the server until it refuses one, as other
// browsers' tabs might hold them, and let go together.
class HeldStreams {
 public:
  explicit HeldStreams(const std::string& port) {
    constexpr int kMostTried = 256;
    for (int i = 0; i < kMostTried; ++i) {
      const int held = stream_socket(port);
      if (held < 0) break;
      char status[13] = {};
      if (recv(held, status, 12, MSG_WAITALL) != 12 || std::string(status) != "HTTP/1.1 200") {
        refused_ = true;
        close(held);
        break;
      }
      held_.push_back(held);
    }
  }
  ~HeldStreams() { let_go(); }
  HeldStreams(const HeldStreams&) = delete;
  HeldStreams& operator=(const HeldStreams&) = delete;

  // Whether the server refused a stream before the count ran out.
  bool refused() const { return refused_; }
  void let_go() {
    for (int held : held_) close(held);
    held_.clear();
  }

 private:
  static int stream_socket(const std::string& port) {
    const int held = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(port)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval patience{10, 0};
    setsockopt(held, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    const std::string request =
        "GET /events HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n";
    if (connect(held, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        send(held, request.data(), request.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(request.size())) {
      close(held);
      return -1;
    }
    return held;
  }

  std::vector<int> held_;
  bool refused_ = false;
};

// A tab that opens while the server has no stream left for it says so,
// keeps asking, and still shows a save made meanwhile once it has one.
TEST(BrowserServe, ATabRefusedAStreamStillFollowsASave) {
  SKIP_ON_WINDOWS_BUILD("trevano-serve is built for Linux only");
  if (!have_chromium()) GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
  TempDir folder;
  write_file(folder.file("OATBREAD.REC"), kFaultyRecipe);
  ServedFolder served(folder.path());
  ASSERT_TRUE(served.started());
  HeldStreams others(served.site().substr(served.site().rfind(':') + 1));
  ASSERT_TRUE(others.refused());
  BrowserTab& tab = served.tab();
  tab.navigate(served.site() + "/recipe/OATBREAD.REC");
  EXPECT_NE(tab.dom_when("document.body.dataset.stream === 'lost'").find("data-stream=\"lost\""),
            std::string::npos);
  others.let_go();
  write_file(folder.file("OATBREAD.REC"), kMendedRecipe);
  const std::string after = tab.dom_when(
      "document.body.dataset.stream === 'open' && "
      "document.getElementById('content').textContent.includes('OAT-BREAD')");
  EXPECT_NE(after.find("OAT-BREAD"), std::string::npos) << after;
  EXPECT_EQ(served.stop(SIGTERM), 0);
}

// The bundled examples as an author meets them: the index lists the four,
// and a fault typed into one shows in its open page without a reload.
TEST(BrowserServe, AFaultTypedIntoAnExampleShowsLive) {
  SKIP_ON_WINDOWS_BUILD("trevano-serve is built for Linux only");
  if (!have_chromium()) GTEST_SKIP() << "Chromium is not installed (Debian package chromium)";
  TempDir folder;
  for (const auto& entry : fs::directory_iterator(TREVANO_SOURCE_DIR "/examples"))
    if (entry.path().extension() == ".REC")
      fs::copy_file(entry.path(), folder.file(entry.path().filename().string()));
  ServedFolder served(folder.path());
  ASSERT_TRUE(served.started());

  const std::string index = served.page("/", "document.getElementById('recipes')");
  for (const char* expected : {"LEMONADE.REC", "RISOTTO.REC", "SCONES.REC", "SHAKSHUK.REC",
                               "The folder builds: 4 recipes."})
    EXPECT_NE(index.find(expected), std::string::npos) << expected << " in\n" << index;

  const std::string before =
      served.page("/recipe/SCONES.REC", "document.getElementById('diagnostics')");
  EXPECT_NE(before.find("No errors, no warnings."), std::string::npos) << before;

  const std::string source = read_file(folder.file("SCONES.REC"));
  write_file(folder.file("SCONES.REC"), source + "Serve \\IT{warm.\n");
  const std::string line = std::to_string(std::count(source.begin(), source.end(), '\n') + 1);
  const std::string after =
      served.tab().dom_when("document.querySelector('#diagnostics li.error')");
  EXPECT_NE(after.find("<a href=\"#L" + line + "\">" + line + ":7: error: "), std::string::npos)
      << after;
  EXPECT_EQ(served.stop(SIGINT), 0);
}

#else

TEST(BrowserServe, ChromiumShowsRecipesAndFollowsASave) {
  GTEST_SKIP() << "trevano-serve is not built, or nlohmann-json (which reads the browser's "
                  "replies) is not installed";
}

#endif

}  // namespace
