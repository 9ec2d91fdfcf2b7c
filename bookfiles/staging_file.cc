// The staging file's name, creation, rewriting and removal.
#include "bookfiles/staging_file.h"

#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/interrupts.h"

std::string StagingFile::choose_name() {
  for (unsigned number = 1;; ++number) {
    std::string name = "TMP" + std::to_string(number) + ".$$$";
    if (!entry_exists(name)) return name;
  }
}

FileWriter& StagingFile::begin_page() {
  if (!writer_) {
    InterruptsHeld held;
    int fd = create_exclusive(name_);
    if (fd < 0) fail("cannot create temporary file");
    writer_.emplace(fd);
    set_staging_owned(true);
  } else {
    writer_->rewind();
  }
  return *writer_;
}

void StagingFile::end_page() {
  writer_->truncate_here();
}

void StagingFile::remove() {
  if (!writer_) return;
  InterruptsHeld held;
  writer_.reset();
  remove_file(name_);
  set_staging_owned(false);
}
