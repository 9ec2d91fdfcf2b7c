// The staging file: the page of the recipe being translated is written here
// first, because a record's length prefix must come before the page and a
// page is never held in memory whole.
//
// The file is created once per run, at the first recipe, and kept open for
// reading and writing. Each page is written from the start of the file and
// the file is then cut to the page's length, so that its size is always the
// current page's length. (Re-creating it for every recipe would cost a forced
// write-back per close on common file systems, more than all the
// translation.) It is removed at the end of the run, and only if this run
// created it: an entry that was there before is never written or removed.
//
// A page that fits the writer's buffer (most do) is written to the file in
// one piece and its record is then made from the same bytes in memory; only
// a larger page is read back from the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_writer.h"

class StagingFile {
 public:
  explicit StagingFile(std::string name) : name_(std::move(name)) {}

  // "TMP1.$$$", "TMP2.$$$", ...: the first name no entry of the current
  // folder has.
  static std::string choose_name();

  const std::string& name() const { return name_; }

  // Starts a new page and returns the writer for its text. The first call
  // creates the file, and fails if any entry of its name exists by then.
  FileWriter& begin_page();
  // Makes the file hold exactly the page written since begin_page, and
  // says what it holds.
  struct Page {
    std::uint64_t size;
    // The page's bytes if they are still at hand (valid until the next
    // begin_page), or empty if the page must be read back from the file.
    std::optional<std::string_view> bytes;
  };
  Page end_page();
  // The open file, for reading the page back.
  int fd() const { return writer_->fd(); }

  // Closes and removes the file if this run created it.
  void remove();

 private:
  std::string name_;
  std::optional<FileWriter> writer_;
};
