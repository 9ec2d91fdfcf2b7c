// Writing the cookbook data file, BOOK.DAT, one record per recipe; its
// layout is in data_format.h.
#pragma once

#include <string>

#include "bookfiles/data_format.h"

#include "bookfiles/staging_file.h"

class FileWriter;

// Creates (or truncates) the data file and returns its descriptor.
int create_data_file(const std::string& book_name);

// Appends the page held by the staging file, as end_page described it, to
// the data file as one record.
void append_page(StagingFile& staging, const StagingFile::Page& page, FileWriter& data);
