// Gathering lines from runs of bytes.
#include "serve/line_gatherer.h"

#include "translate/page_parts.h"

void LineGatherer::feed(std::string_view run) {
  split_lines(run, [&](std::string_view bytes, bool ends) {
    if (!ends) {
      line_.append(bytes);
    } else if (line_.empty()) {
      // A line that lies whole within one run is passed on without being copied into line_.
      take_(bytes);
    } else {
      line_.append(bytes);
      take_(line_);
      line_.clear();
    }
    return true;
  });
}

void LineGatherer::finish() {
  if (!line_.empty()) take_(line_);
  // Emptied so that a second call passes on nothing.
  line_.clear();
}
