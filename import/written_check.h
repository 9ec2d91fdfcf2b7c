// The check of every recipe the importer writes: it is translated as
// trevano will translate it, and must give no fault, no warning, and the
// header block and headings it was written to give. The page is read a
// line at a time as it is made, each line only as far as a line meant can
// reach, so the check holds no more of a page than its longest line meant,
// however long the page is (a field of megabytes makes a line as long).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "translate/page_parts.h"

// What is wrong with the recipe `source`, written to give `header` and, in
// order, `headings`; empty if nothing is.
std::string check_written(std::string_view source, const PageHeader& header,
                          const std::vector<std::string>& headings);
