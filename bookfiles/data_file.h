// Writing the cookbook data file, BOOK.DAT, one record per recipe; its
// layout is in data_format.h.
#pragma once

#include <string>

#include "bookfiles/data_format.h"

class FileWriter;
class StagingFile;

// Creates (or truncates) the data file and returns its descriptor.
int create_data_file(const std::string& book_name);

// Appends the page held by the staging file to the data file as one record.
void append_page(StagingFile& staging, FileWriter& data);
