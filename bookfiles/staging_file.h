// The staging file: it holds the page of the recipe being translated, as
// the page is written. The same bytes go into the page's record of the
// data file at once, so the file is never read back; it stays because a
// run's files are part of what the builder is seen to do.
//
// The file is created once per run, at the first recipe, and kept open for
// reading and writing. Each page is written from the start of the file and
// the file is then cut to the page's length, so that its size is always the
// current page's length. (Re-creating it for every recipe would cost a forced
// write-back per close on common file systems, more than all the
// translation.) It is removed at the end of the run, and only if this run
// created it: an entry that was there before is never written or removed.
#pragma once

#include <optional>
#include <string>

#include "bookfiles/book_file_writer.h"

class StagingFile {
 public:
  // `interrupt_slot` is the file's slot for the interrupt handler
  // (interrupts.h), if the run installed one.
  explicit StagingFile(std::string name, std::size_t interrupt_slot = 0)
      : name_(std::move(name)), interrupt_slot_(interrupt_slot) {}

  // "TMP1.$$$", "TMP2.$$$", ...: the first name no entry of the current
  // folder has.
  static std::string choose_name();

  const std::string& name() const { return name_; }

  // Starts a new page and returns the writer for its text. The first call
  // creates the file, and fails if any entry of its name exists by then.
  BookFileWriter& begin_page();
  // Makes the file hold exactly the page written since begin_page.
  void end_page();

  // Closes and removes the file if this run created it.
  void remove();

 private:
  std::string name_;
  std::size_t interrupt_slot_;
  std::optional<BookFileWriter> writer_;
};
