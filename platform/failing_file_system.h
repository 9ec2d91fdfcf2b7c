// A file system that fails one chosen call, for the tests that step a
// program's folder work through every fault it can meet (as a disk that
// fills, or fails, at any point). It passes every call on to another file
// system, counting them, and makes call number n fail with the reason
// given, in the way the system fails it: nothing is done, but for a close,
// which releases the file anyway and loses what was written to it, as a
// close where a write-back fails does; a caller that ignores it is left
// with a damaged file. A kind of call can also be made to fail always: with
// create_unnamed_in, a system without unnamed files.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "platform/file_system.h"

class FailingFileSystem final : public FileSystem {
 public:
  // The calls, by the name of the FileSystem member each is.
  enum class Call {
    kFolderEntries, kRegularFilesNamed, kEntryExists, kRegularFileSize, kFileStamp,
    kOpenRegularFile, kReadSome, kReadAt,
    kOpenFolder, kCreateUnnamedIn, kNameUnnamed, kCreateExclusive, kWriteAt, kCloseFile,
    kMoveToNewName, kReplaceFile, kRemoveFile,
  };
  // Fails call number `fail_at` (1 is the first; 0 none) with `reason`.
  FailingFileSystem(FileSystem& under, std::uint64_t fail_at, std::string reason);
  // Every call of this kind fails, with the reason given, and is not counted.
  void always_fail(Call call) { always_failing_.insert(call); }

  // How many calls were counted, and whether the one to fail was met.
  std::uint64_t calls() const { return calls_; }
  bool failed() const { return failed_call_.has_value(); }
  // Which kind of call the one failed was.
  std::optional<Call> failed_call() const { return failed_call_; }

  Result<std::vector<std::string>> folder_entries(const std::string& folder) override;
  Result<std::vector<std::string>> regular_files_named(
      const std::function<bool(const std::string&)>& wanted) override;
  bool entry_exists(const std::string& name) override;
  Result<std::uint64_t> regular_file_size(const std::string& name) override;
  std::optional<EntryStamp> file_stamp(const std::string& name) override;
  Result<ReadableFile> open_regular_file(const std::string& name) override;
  Result<std::size_t> read_some(int fd, char* out, std::size_t size) override;
  Result<std::size_t> read_at(int fd, char* out, std::size_t size, std::uint64_t offset) override;
  Result<UniqueFd> open_folder(const std::string& name) override;
  Result<UniqueFd> create_unnamed_in(const std::string& folder) override;
  Result<UniqueFd> create_unnamed_in(int folder) override;
  Result<Done> name_unnamed(int fd, const std::string& to) override;
  Result<Done> name_unnamed(int fd, int folder, const std::string& to) override;
  Result<UniqueFd> create_exclusive(const std::string& name) override;
  Result<std::size_t> write_at(int fd, const char* data, std::size_t size,
                               std::uint64_t offset) override;
  Result<Done> close_file(int fd) override;
  Result<Done> move_to_new_name(const std::string& from, const std::string& to) override;
  Result<Done> replace_file(const std::string& from, const std::string& to) override;
  Result<Done> remove_file(const std::string& name) override;

 private:
  // Counts the call; true if it is to fail.
  bool fails(Call call);
  // The failure of a call that is to fail.
  template <class T>
  Result<T> failure() const {
    return Result<T>::failure(reason_);
  }

  FileSystem& under_;
  std::uint64_t fail_at_;
  std::string reason_;
  std::uint64_t calls_ = 0;
  std::optional<Call> failed_call_;
  std::set<Call> always_failing_;
};
