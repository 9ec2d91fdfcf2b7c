// Bytes from outside (a file name, a title, a command-line argument) shown
// in a message so that none of them can drive a terminal.
#pragma once

#include <string>
#include <string_view>

// Printable ASCII as it is, any other byte (and the backslash, which
// would otherwise read as the start of an escape) as \xNN.
std::string printable(std::string_view bytes);
