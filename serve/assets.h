// The server's one stylesheet and one script (serve/serve.css and
// serve/serve.js), carried in the program.
#pragma once

#include <string_view>

std::string_view serve_css();
std::string_view serve_js();
