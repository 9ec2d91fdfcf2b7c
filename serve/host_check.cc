// The Host check.
#include "serve/host_check.h"

#include <string>

#include "text/ascii_case.h"

namespace {

// An IPv6 address is written in brackets in a Host header.
std::string host_form(std::string_view address) {
  if (address.find(':') != std::string_view::npos) return "[" + std::string(address) + "]";
  return std::string(address);
}

}  // namespace

bool host_allowed(std::string_view host, std::string_view listen_address, int port) {
  const std::string port_text = std::to_string(port);
  for (const std::string& name : {host_form(listen_address), std::string("localhost"),
                                  std::string("127.0.0.1")}) {
    if (equals_ignoring_case(host, name + ":" + port_text)) return true;
    if (port == 80 && equals_ignoring_case(host, name)) return true;
  }
  return false;
}
