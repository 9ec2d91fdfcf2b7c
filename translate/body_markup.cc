// Body lines, copied as they stand.
#include "translate/body_markup.h"

void write_body_line(std::string_view line, std::string& out) {
  out.append(line);
  out.push_back('\n');
}
