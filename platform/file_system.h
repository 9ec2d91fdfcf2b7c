// The file operations of a program's own folder work as one interface, so
// that a test can put another under it: the system's (real_file_system),
// or one that fails a chosen call (failing_file_system.h). Each operation
// is the one of files.h, file_io.h, folder_listing.h or folder_watch.h
// (file_stamp) of the same name, and keeps its meaning and its Result,
// but remove_file, which says why it failed (remove_file_checked): a
// caller that took back a file it made must know whether it is gone.
//
// Whoever writes or reads a folder through this takes a FileSystem& (the
// system's by default) and calls nothing else for it, so that every call
// a fault can hit is one of these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/folder_watch.h"
#include "platform/result.h"

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Finding and reading files.
  virtual Result<std::vector<std::string>> folder_entries(const std::string& folder) = 0;
  virtual Result<std::vector<std::string>> regular_files_named(
      const std::function<bool(const std::string&)>& wanted) = 0;
  virtual bool entry_exists(const std::string& name) = 0;
  virtual Result<std::uint64_t> regular_file_size(const std::string& name) = 0;
  virtual std::optional<EntryStamp> file_stamp(const std::string& name) = 0;
  virtual Result<ReadableFile> open_regular_file(const std::string& name) = 0;
  virtual Result<std::size_t> read_some(int fd, char* out, std::size_t size) = 0;
  virtual Result<std::size_t> read_at(int fd, char* out, std::size_t size,
                                      std::uint64_t offset) = 0;

  // Making files whole: unnamed then named, or under a temporary name
  // then moved (bookfiles/new_file.h).
  virtual Result<UniqueFd> open_folder(const std::string& name) = 0;
  virtual Result<UniqueFd> create_unnamed_in(const std::string& folder) = 0;
  virtual Result<UniqueFd> create_unnamed_in(int folder) = 0;
  virtual Result<Done> name_unnamed(int fd, const std::string& to) = 0;
  virtual Result<Done> name_unnamed(int fd, int folder, const std::string& to) = 0;
  virtual Result<UniqueFd> create_exclusive(const std::string& name) = 0;
  virtual Result<std::size_t> write_at(int fd, const char* data, std::size_t size,
                                       std::uint64_t offset) = 0;
  virtual Result<Done> close_file(int fd) = 0;
  virtual Result<Done> move_to_new_name(const std::string& from, const std::string& to) = 0;
  virtual Result<Done> replace_file(const std::string& from, const std::string& to) = 0;
  virtual Result<Done> remove_file(const std::string& name) = 0;

  // As write_all_at of file_io.h, in as many of this file system's writes
  // as it takes.
  Result<Done> write_all_at(int fd, const char* data, std::size_t size, std::uint64_t offset);
};

// The system's own file operations.
FileSystem& real_file_system();
