// Against DNS rebinding and other sites' pages: a page of another site
// whose name has been made to point at this machine can reach the server,
// but its requests carry that site's name in their Host header, and a
// page of another origin says so in Origin and Sec-Fetch-Site. Only the
// names this server answers to are let through, and only its own pages
// may hold its event streams.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Whether `address` is reachable from this machine alone: 127.0.0.0/8
// (as itself or IPv4-mapped, ::ffff:127.x.y.z), ::1 or the name localhost.
bool is_loopback(std::string_view address);

// The names a Host header may give, in the form a Host header writes them
// (an IPv6 address in brackets), without the port: the listening address,
// localhost and 127.0.0.1, each of `more_names`, and, when the server
// listens on every address (0.0.0.0 or ::), each address of the machine's
// own interfaces in place of the wildcard.
std::vector<std::string> answered_names(std::string_view listen_address,
                                        const std::vector<std::string>& more_names);

// Whether `host` (the Host header) is one of `names` with the listening
// port; the port may be left out only when it is 80. Names are compared
// without regard to case.
bool host_allowed(std::string_view host, const std::vector<std::string>& names, int port);

// Whether a request comes from this server's own pages, as `host` (its
// Host header, already allowed) names them: its Origin, if it has one, is
// http://host, and its Sec-Fetch-Site, if it has one, is same-origin or
// none (typed in by the user). A page of another port of the same machine
// is of the same site, but not of the same origin.
bool from_own_pages(std::string_view origin, std::string_view fetch_site, std::string_view host);
