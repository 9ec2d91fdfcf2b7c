// The interfaces' addresses from GetAdaptersAddresses.
#include "platform/machine_addresses.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

namespace {

// The address of an interface as text, or "" for one of another family
// or one left out.
std::string address_text(const sockaddr* address) {
  // Large enough for the longest IPv6 text, so an IPv4 address fits as well.
  char text[INET6_ADDRSTRLEN] = "";
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
  } else if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    // A link-local address (fe80::/10) means nothing without its interface's scope, which this
    // text would not carry.
    if (!IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr)) inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
  }
  return text;
}

constexpr ULONG kListFlags =
    GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;

// The adapters' list, in a buffer grown until it holds them all.
std::string adapters_list() {
  ULONG size = 16 * 1024;
  std::string buffer;
  ULONG status;
  do {
    buffer.resize(size);
    // On overflow the call writes the size it needs into `size`, which the next resize uses;
    // adapters can appear between two calls, hence a loop.
    status = GetAdaptersAddresses(AF_UNSPEC, kListFlags, nullptr,
                                  reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
  } while (status == ERROR_BUFFER_OVERFLOW);
  // Any other failure, including no addresses found, becomes an empty list.
  if (status != NO_ERROR) buffer.clear();
  return buffer;
}

}  // namespace

std::vector<std::string> interface_addresses() {
  std::vector<std::string> addresses;
  // The entries' pointers lead into this buffer, so it must stay alive and unresized during the
  // walk.
  std::string list = adapters_list();
  if (list.empty()) return addresses;
  for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(list.data()); adapter;
       adapter = adapter->Next)
    for (auto* unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next) {
      std::string text = address_text(unicast->Address.lpSockaddr);
      if (!text.empty()) addresses.push_back(std::move(text));
    }
  return addresses;
}

bool is_ipv4_loopback(const std::string& text) {
  in_addr v4{};
  return inet_pton(AF_INET, text.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}
