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

BookFileWriter& StagingFile::begin_page() {
  if (!writer_) {
    // Held until the slot is armed, so that no interrupt falls between creating the file and
    // marking it for removal.
    InterruptsHeld held;
    Result<UniqueFd> file = create_exclusive(name_);
    if (!file) fail("cannot create temporary file");
    // A set writer_ is what marks the file as this run's own; remove() goes by it.
    writer_.emplace(std::move(*file));
    remove_on_interrupt(interrupt_slot_, true);
  } else {
    // The longer page's tail stays behind the new text until end_page() cuts it.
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
  remove_on_interrupt(interrupt_slot_, false);
}
