// The Host and Origin checks; the machine's own addresses come from platform/.
#include "serve/host_check.h"

#include <algorithm>
#include <string>

#include "platform/machine_addresses.h"
#include "text/ascii_case.h"

namespace {

// An IPv6 address is written in brackets in a Host header.
std::string host_form(std::string_view address) {
  if (address.find(':') != std::string_view::npos) return "[" + std::string(address) + "]";
  return std::string(address);
}

bool is_wildcard(std::string_view address) { return address == "0.0.0.0" || address == "::"; }

}  // namespace

bool is_loopback(std::string_view address) {
  if (address == "localhost" || address == "::1") return true;
  // An IPv4 client of a server listening on ::.
  if (address.starts_with("::ffff:")) address.remove_prefix(7);
  return is_ipv4_loopback(std::string(address));
}

std::vector<std::string> answered_names(std::string_view listen_address,
                                        const std::vector<std::string>& more_names) {
  std::vector<std::string> names = {"localhost", "127.0.0.1"};
  if (is_wildcard(listen_address)) {
    for (const std::string& address : interface_addresses()) names.push_back(host_form(address));
  } else {
    names.push_back(host_form(listen_address));
  }
  // These are taken as given, without host_form, so an IPv6 address among them must already have
  // its brackets.
  names.insert(names.end(), more_names.begin(), more_names.end());
  return names;
}

bool host_allowed(std::string_view host, const std::vector<std::string>& names, int port) {
  const std::string port_text = std::to_string(port);
  // The whole header must equal a name with its port, so localhost:80800 fails against
  // localhost:8080.
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
    return equals_ignoring_case(host, name + ":" + port_text) ||
           (port == 80 && equals_ignoring_case(host, name));
  });
}

bool from_own_pages(std::string_view origin, std::string_view fetch_site, std::string_view host) {
  if (!fetch_site.empty() && fetch_site != "same-origin" && fetch_site != "none") return false;
  // The scheme is part of the comparison, so an https origin or the literal null is refused.
  return origin.empty() || equals_ignoring_case(origin, "http://" + std::string(host));
}
