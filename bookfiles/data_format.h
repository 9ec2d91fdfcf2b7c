// The cookbook data file, BOOK.DAT: every page of the book, one record per
// recipe, in the order the recipes were handled. Written by data_file.h,
// read back by record_reader.h; both take the layout from here.
//
// Layout: no header, no record count, no index, no trailer; just records,
// each followed at once by the next:
//
//   offset  size  field
//   0       4     page length N, a signed 32-bit integer, little-endian
//   4       N     the page text, byte for byte as translated
//
// The pages are not compressed (the definition file says "compressed: 0").
// Every page holds at least one header block, so N is never 0, and N is at
// most kLongestPage (page_format.h): the translator refuses a longer page.
#pragma once

#include <cstdint>
#include <string>

#include "translate/page_format.h"

constexpr std::uint64_t kLengthPrefixSize = 4;

inline std::string data_file_name(const std::string& book_name) { return book_name + ".DAT"; }
