#include "platform/machine_addresses.h"

#include <gtest/gtest.h>

namespace {

TEST(MachineAddresses, Ipv4LoopbackIsAllOf127InDottedForm) {
  for (const char* address : {"127.0.0.1", "127.255.3.9"}) EXPECT_TRUE(is_ipv4_loopback(address)) << address;
  for (const char* address : {"128.0.0.1", "10.127.0.1", "::1", "localhost", "127.0.0", ""})
    EXPECT_FALSE(is_ipv4_loopback(address)) << address;
}

// The server answers to each of these in a Host header, which cannot name
// a link-local address; the brackets are the Host header's, not ours.
TEST(MachineAddresses, InterfacesAreNamedPlainWithoutLinkLocal) {
  for (const std::string& address : interface_addresses()) {
    EXPECT_FALSE(address.empty());
    EXPECT_EQ(address.find_first_of("[]%"), std::string::npos) << address;
    EXPECT_FALSE(address.starts_with("fe80:")) << address;
  }
}

}  // namespace
