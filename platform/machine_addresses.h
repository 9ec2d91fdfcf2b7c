// The network addresses of this machine, as text: what a server listening
// on every address can be reached by, and what is this machine alone.
#pragma once

#include <string>
#include <vector>

// The addresses of the machine's interfaces, IPv4 as 1.2.3.4 and IPv6 in
// its short form, without brackets; IPv6 link-local ones left out, since
// they name nothing without their zone. Empty if the system cannot tell.
std::vector<std::string> interface_addresses();

// Whether `text` is an IPv4 address in dotted form within 127.0.0.0/8.
bool is_ipv4_loopback(const std::string& text);
