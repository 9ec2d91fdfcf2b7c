/*
 * Checks which Host headers, client addresses and page origins the server lets through. The host
 * tests build a list with answered_names and pass it to host_allowed, so the two are tested
 * together as the server uses them. The loopback and origin tests call their functions directly on
 * tables of accepted and refused values. One test reads the machine's real interfaces, so its
 * result depends on where it runs.
 */
#include "serve/host_check.h"

#include <gtest/gtest.h>

namespace {

// Built once and only read, so the tests that share it do not depend on their order.
const std::vector<std::string> kLoopbackNames = answered_names("127.0.0.1", {});

TEST(HostCheck, OwnNamesWithThePort) {
  for (const char* host : {"127.0.0.1:8080", "localhost:8080", "LOCALHOST:8080"})
    EXPECT_TRUE(host_allowed(host, kLoopbackNames, 8080)) << host;
  EXPECT_TRUE(host_allowed("192.168.1.5:9000", answered_names("192.168.1.5", {}), 9000));
  EXPECT_TRUE(host_allowed("[::1]:9000", answered_names("::1", {}), 9000));
  // The list holds no ports: the same names serve for port 80, where the bare name is enough.
  EXPECT_TRUE(host_allowed("localhost", kLoopbackNames, 80));
  EXPECT_TRUE(host_allowed("recipes.lan:8080", answered_names("127.0.0.1", {"recipes.lan"}), 8080));
}

// A rebinding page's requests carry its own site's name.
TEST(HostCheck, OtherNamesAndPortsAreRefused) {
  // Several of these are near misses, with an allowed name and port as a prefix: a longer port, a
  // suffix, a trailing space. They would pass if the comparison looked only at the start.
  for (const char* host : {"", "evil.example", "evil.example:8080", "127.0.0.1",
                           "localhost", "127.0.0.1:8081", "localhost:80800",
                           "localhost.evil.example:8080", "127.0.0.1:8080.evil",
                           "127.0.0.2:8080", "0.0.0.0:8080", "127.0.0.1:8080 "})
    EXPECT_FALSE(host_allowed(host, kLoopbackNames, 8080)) << host;
}

// Listening on every address, the machine's own addresses are names of it
// (the loopback's among them), and the wildcard is not.
TEST(HostCheck, EveryAddressAnswersToTheMachinesOwn) {
  const std::vector<std::string> names = answered_names("0.0.0.0", {});
  // This needs a loopback interface that is up and carries 127.0.0.1.
  EXPECT_EQ(std::count(names.begin(), names.end(), "127.0.0.1"), 2) << "the default and lo's";
  EXPECT_FALSE(host_allowed("0.0.0.0:8080", names, 8080));
}

TEST(HostCheck, LoopbackIsAllOf127) {
  for (const char* address : {"127.0.0.1", "127.0.0.2", "127.255.0.9", "::1", "localhost",
                              "::ffff:127.0.0.1"})
    EXPECT_TRUE(is_loopback(address)) << address;
  // 127.0.0 has only three parts, and 1270.0.0.1 begins with the right digits but not the right
  // first number.
  for (const char* address : {"0.0.0.0", "::", "128.0.0.1", "10.0.0.1", "127.0.0", "1270.0.0.1",
                              "::ffff:10.0.0.1"})
    EXPECT_FALSE(is_loopback(address)) << address;
}

TEST(HostCheck, EventStreamsForOwnPagesOnly) {
  struct Case {
    const char *origin, *fetch_site;
    bool allowed;
  };
  const Case cases[] = {
      {"", "", true},                                     // not a browser's fetch
      {"http://127.0.0.1:8080", "same-origin", true},     // our own page
      {"HTTP://127.0.0.1:8080", "", true},
      {"", "none", true},                                 // typed in
      {"http://localhost:9000", "same-site", false},      // another port of this machine
      {"http://localhost:9000", "", false},
      {"", "cross-site", false},
      {"https://127.0.0.1:8080", "", false},
      {"null", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(from_own_pages(c.origin, c.fetch_site, "127.0.0.1:8080"), c.allowed)
        << c.origin << " / " << c.fetch_site;
}

}  // namespace
