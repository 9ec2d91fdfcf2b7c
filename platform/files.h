// File operations on names in the current folder, over POSIX or the
// Windows API. Every file is opened for binary I/O: bytes go in and out
// unchanged.
//
// The error convention of the whole platform layer: a call that can fail
// returns a Result (result.h), which holds its value or the reason it
// failed in words: the system's message, or ours ("not a regular file").
// The caller decides what a failure means and says it in its own message;
// nothing here throws or ends the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

// Owns an open file descriptor and closes it when it goes out of scope.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  UniqueFd& operator=(UniqueFd&& other) noexcept;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Gives up ownership.
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// A regular file open for reading, with its size when opened.
struct ReadableFile {
  UniqueFd fd;
  std::uint64_t size = 0;
};

Result<UniqueFd> open_for_reading(const std::string& name);
// Opens a regular file for reading without ever blocking on what the name
// leads to (a FIFO would otherwise wait for a writer forever); anything
// else fails with "not a regular file".
Result<ReadableFile> open_regular_file(const std::string& name);
// Creates the file, or truncates it if it exists, for writing.
Result<UniqueFd> create_or_truncate(const std::string& name);
// Creates a file that must not exist yet, for reading and writing. Fails if
// any entry of that name exists, a symbolic link included (never followed).
Result<UniqueFd> create_exclusive(const std::string& name);

// The size of the regular file `name` leads to; fails for anything else.
Result<std::uint64_t> regular_file_size(const std::string& name);

// The folder `name` held open, so that names in it are found from it
// without walking its path again. Fails where the system has no unnamed
// file, which is all a held folder is for.
Result<UniqueFd> open_folder(const std::string& name);

// A file with no name yet in `folder`, open for writing: it goes with the
// process, whatever ends it, unless it is named. Fails where the system
// has none; the caller then writes under a temporary name.
Result<UniqueFd> create_unnamed_in(const std::string& folder);
// The same in a folder held open (open_folder).
Result<UniqueFd> create_unnamed_in(int folder);
// Gives the unnamed file `fd` the name `to`, which must not exist: an
// entry of that name is never replaced.
Result<Done> name_unnamed(int fd, const std::string& to);
// The same with `to` a name in a folder held open (open_folder).
Result<Done> name_unnamed(int fd, int folder, const std::string& to);

// Whether the folder holds an entry of this name of any kind: a file, a
// directory, or a symbolic link even if it leads nowhere.
bool entry_exists(const std::string& name);

// Makes the folder `name`, or takes it if it exists and is an empty folder;
// the value says whether it was made.
Result<bool> make_empty_folder(const std::string& name);
// Makes the folder `name` and every folder above it that is missing, as
// `mkdir -p` does; one that is there already is fine. Fails if a part of
// the path is there and is not a folder.
Result<Done> make_folders(const std::string& name);
// Whether the system lets this process make files in the folder `name`:
// fails, with its reason, where it would not (a read-only folder or file
// system, or no folder at all).
Result<Done> can_write_in(const std::string& name);
// Removes an empty folder; failures are ignored.
void remove_folder(const std::string& name);

// Removes a file, never a directory; failures are ignored, as where
// nothing more can be done (a run's clean-up on its way out).
void remove_file(const std::string& name);
// The same, with the reason if the file could not be removed.
Result<Done> remove_file_checked(const std::string& name);

// Gives the file `from` the name `to`, which must not exist: an entry of
// that name is never replaced.
Result<Done> move_to_new_name(const std::string& from, const std::string& to);

// Gives the file `from` the name `to` in one step, replacing the file of
// that name: a reader finds either the old file or the new one, whole.
Result<Done> replace_file(const std::string& from, const std::string& to);

// `name` inside `folder`, joined with the system's separator.
std::string join_path(const std::string& folder, const std::string& name);
// The last part of a path: what follows its last separator.
std::string_view base_name(std::string_view path);

// Whether the system's shell is a POSIX shell, in which a command line
// given to the user to run (printf '...' | a command) works.
bool has_posix_shell();
