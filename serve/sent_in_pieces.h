// A response body written out as it is made: whatever a page's writer
// gives is gathered into a piece of about kSendPiece bytes and sent as the
// piece fills, so that a page of any size costs one piece's memory, never
// the page built whole.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "pages/render.h"

namespace httplib {
struct Response;
}  // namespace httplib

constexpr std::size_t kSendPiece = 64 * 1024;

// What writes a page through the sink it is given.
using PageWriting = std::function<void(const TextSink&)>;

// Makes `write` the body of `response`, of type `content_type`, run when
// the body is sent (not at all for HEAD). A client gone stops it at its
// next write. A fault found once the headers are gone can only cut the
// response short: it is told on standard error, naming `what`.
void send_in_pieces(httplib::Response& response, const char* content_type, std::string what,
                    PageWriting write);
