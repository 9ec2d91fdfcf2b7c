// The embedded stylesheet and script, made by cmake/embed_text.cmake.
#include "serve/assets.h"

namespace {
#include "serve_css.inc"
#include "serve_js.inc"
}  // namespace

std::string_view serve_css() { return kServeCSS; }
std::string_view serve_js() { return kServeJS; }
