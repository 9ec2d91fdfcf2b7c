// A built book opened for reading: the data file's records and the
// definition file's name. Nothing here ever writes to either file.
#pragma once

#include <stdexcept>
#include <string>

#include "bookfiles/definition_file.h"
#include "bookfiles/record_reader.h"
#include "platform/files.h"

// A fault that ends trevano-view with status 1; the message names the file.
class ViewError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Book {
 public:
  // Opens BOOK.DAT and indexes its records; fails if it cannot be opened.
  explicit Book(const std::string& book_name);

  const std::string& data_name() const { return data_name_; }
  const RecordIndex& index() const { return index_; }
  std::size_t page_count() const { return index_.records.size(); }

  // The text of page `number`, counted from 1.
  std::string page(std::size_t number) const;

  // BOOK.DEF as read back; fails if it cannot be read.
  DefinitionContents definition() const;
  // The cookbook name, as UTF-8; fails unless BOOK.DEF is sound.
  std::string display_name() const;

  // Fails if the data file is damaged (reading what comes before the damage
  // is still possible through index()).
  void require_sound_records() const;

 private:
  std::string book_name_;
  std::string data_name_;
  UniqueFd data_;
  RecordIndex index_;
};
