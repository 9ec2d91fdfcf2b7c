// Against DNS rebinding: a page of another site whose name has been made to
// point at this machine can reach the server, but its requests carry that
// site's name in their Host header. Only the names this server answers to
// are let through.
#pragma once

#include <string_view>

// Whether `host` (the Host header) is the listening address, "localhost"
// or "127.0.0.1", with the listening port; the port may be left out only
// when it is 80. Names are compared without regard to case.
bool host_allowed(std::string_view host, std::string_view listen_address, int port);
