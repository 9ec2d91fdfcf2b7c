// Opening a web address in the user's default browser, for a program that
// serves pages on this machine and goes on serving while the browser runs.
#pragma once

#include <string>

#include "platform/result.h"

// Asks the system to open `url` and returns without waiting for the
// browser. On POSIX: xdg-open, started with no signal blocked (whatever
// the caller blocks for itself) and reaped by a thread of its own when it
// ends. On Windows: the shell's handler of the address.
Result<Done> open_in_browser(const std::string& url);
