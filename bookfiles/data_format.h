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
// Every page holds at least one header block, so N is never 0.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

constexpr std::uint64_t kLengthPrefixSize = 4;

// The longest page a record can hold: its length prefix is signed.
constexpr std::uint64_t kLongestPage = std::numeric_limits<std::int32_t>::max();

// The fault of a page longer than that.
constexpr std::string_view kPageTooLarge = "recipe page too large";

inline std::string data_file_name(const std::string& book_name) { return book_name + ".DAT"; }
