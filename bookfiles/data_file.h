// The cookbook data file, BOOK.DAT: every page of the book, one record per
// recipe, in the order the recipes were handled.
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

#include <string>

class FileWriter;
class StagingFile;

std::string data_file_name(const std::string& book_name);

// Creates (or truncates) the data file and returns its descriptor.
int create_data_file(const std::string& book_name);

// Appends the page held by the staging file to the data file as one record.
void append_page(StagingFile& staging, FileWriter& data);
