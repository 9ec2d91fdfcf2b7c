// File operations on names in the current folder, as thin wrappers over
// POSIX. Every file is opened for binary I/O: bytes go in and out unchanged.
#pragma once

#include <cstdint>
#include <string>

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

 private:
  int fd_;
};

// Each returns a descriptor, or -1 if the file cannot be opened.
int open_for_reading(const std::string& name);
// Opens a regular file for reading without ever blocking on what the name
// leads to (a FIFO would otherwise wait for a writer forever). Returns the
// descriptor and its size, or -1 with the reason in `why`: the system's
// message, or "not a regular file".
int open_regular_file(const std::string& name, std::uint64_t& size, std::string& why);
// Creates the file, or truncates it if it exists, for writing.
int create_or_truncate(const std::string& name);
// Creates a file that must not exist yet, for reading and writing. Fails if
// any entry of that name exists, a symbolic link included (never followed).
int create_exclusive(const std::string& name);

// Whether the folder holds an entry of this name of any kind: a file, a
// directory, or a symbolic link even if it leads nowhere.
bool entry_exists(const std::string& name);

// Makes the folder `name`, or takes it if it exists and is an empty folder;
// `created` says which. Returns false with the reason in `why` otherwise.
bool make_empty_folder(const std::string& name, bool& created, std::string& why);
// Removes an empty folder; failures are ignored.
void remove_folder(const std::string& name);

// Removes a file, never a directory; failures are ignored.
void remove_file(const std::string& name);
