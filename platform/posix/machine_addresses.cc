// The interfaces' addresses from getifaddrs.
#include "platform/machine_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

namespace {

// The address of an interface as text, or "" for one of another family
// or one left out.
std::string address_text(const sockaddr* address) {
  // Room for the longer family's text, and still empty if neither branch writes to it.
  char text[INET6_ADDRSTRLEN] = "";
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
  } else if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    // Link-local addresses need their interface's scope to be reached, and inet_ntop does not
    // write it.
    if (!IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr)) ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
  }
  return text;
}

}  // namespace

std::vector<std::string> interface_addresses() {
  std::vector<std::string> addresses;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return addresses;
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    // An interface may be listed with no address, and address_text reads through the pointer.
    if (!entry->ifa_addr) continue;
    std::string text = address_text(entry->ifa_addr);
    if (!text.empty()) addresses.push_back(std::move(text));
  }
  ::freeifaddrs(list);
  return addresses;
}

bool is_ipv4_loopback(const std::string& text) {
  in_addr v4{};
  // In host order the first octet is on top: 0x7F000001 >> 24 is 127, so the whole 127/8 block
  // passes. Text that is not dotted IPv4, "::1" included, gives false.
  return ::inet_pton(AF_INET, text.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}
