// The Host and Origin checks, and the machine's own addresses.
#include "serve/host_check.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>
#include <string>

#include "text/ascii_case.h"

namespace {

// An IPv6 address is written in brackets in a Host header.
std::string host_form(std::string_view address) {
  if (address.find(':') != std::string_view::npos) return "[" + std::string(address) + "]";
  return std::string(address);
}

bool is_wildcard(std::string_view address) { return address == "0.0.0.0" || address == "::"; }

// The addresses of the machine's interfaces that are up, in Host form;
// IPv6 link-local ones, which a Host header cannot name without their
// zone, left out.
std::vector<std::string> interface_addresses() {
  std::vector<std::string> addresses;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return addresses;
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr) continue;
    char text[INET6_ADDRSTRLEN] = "";
    if (entry->ifa_addr->sa_family == AF_INET) {
      const auto* v4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
      ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    } else if (entry->ifa_addr->sa_family == AF_INET6) {
      const auto* v6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
      if (IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr)) continue;
      ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    } else {
      continue;
    }
    addresses.push_back(host_form(text));
  }
  ::freeifaddrs(list);
  return addresses;
}

}  // namespace

bool is_loopback(std::string_view address) {
  if (address == "localhost" || address == "::1") return true;
  // An IPv4 client of a server listening on ::.
  if (address.starts_with("::ffff:")) address.remove_prefix(7);
  in_addr v4{};
  const std::string text(address);
  return ::inet_pton(AF_INET, text.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

std::vector<std::string> answered_names(std::string_view listen_address,
                                        const std::vector<std::string>& more_names) {
  std::vector<std::string> names = {"localhost", "127.0.0.1"};
  if (is_wildcard(listen_address)) {
    for (std::string& address : interface_addresses()) names.push_back(std::move(address));
  } else {
    names.push_back(host_form(listen_address));
  }
  names.insert(names.end(), more_names.begin(), more_names.end());
  return names;
}

bool host_allowed(std::string_view host, const std::vector<std::string>& names, int port) {
  const std::string port_text = std::to_string(port);
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
    return equals_ignoring_case(host, name + ":" + port_text) ||
           (port == 80 && equals_ignoring_case(host, name));
  });
}

bool from_own_pages(std::string_view origin, std::string_view fetch_site, std::string_view host) {
  if (!fetch_site.empty() && fetch_site != "same-origin" && fetch_site != "none") return false;
  return origin.empty() || equals_ignoring_case(origin, "http://" + std::string(host));
}
