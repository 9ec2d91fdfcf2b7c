/*
 * Runs host_allowed over Host values it must accept and values it must refuse, with the failing
 * value printed by each loop.
 */
#include "serve/host_check.h"

#include <gtest/gtest.h>

namespace {

TEST(HostCheck, OwnNamesWithThePort) {
  for (const char* host : {"127.0.0.1:8080", "localhost:8080", "LOCALHOST:8080"})
    EXPECT_TRUE(host_allowed(host, "127.0.0.1", 8080)) << host;
  EXPECT_TRUE(host_allowed("192.168.1.5:9000", "192.168.1.5", 9000));
  EXPECT_TRUE(host_allowed("[::1]:9000", "::1", 9000));
  // Port 80 alone may be left out; with 8080 the same bare name is refused below.
  EXPECT_TRUE(host_allowed("localhost", "127.0.0.1", 80));
}

// A rebinding page's requests carry its own site's name.
TEST(HostCheck, OtherNamesAndPortsAreRefused) {
  // Near misses matter here: "localhost:80800" begins with an accepted value.
  for (const char* host : {"", "evil.example", "evil.example:8080", "127.0.0.1",
                           "localhost", "127.0.0.1:8081", "localhost:80800",
                           "localhost.evil.example:8080", "127.0.0.1:8080.evil",
                           "127.0.0.2:8080", "0.0.0.0:8080", "127.0.0.1:8080 "})
    EXPECT_FALSE(host_allowed(host, "127.0.0.1", 8080)) << host;
}

}  // namespace
