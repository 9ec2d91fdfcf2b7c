// A file system that fails one chosen call (failing_file_system.h).
#include "platform/failing_file_system.h"

#include <utility>

#include "platform/file_io.h"

// Each override here first asks `fails` with its own kind of call, then either returns the failure
// at once or forwards its arguments unchanged to `under_`. One counter runs across all kinds, so
// the number to fail depends on the order in which the code under test makes its calls.
// `write_all_at` is not overridden: the inherited loop comes back through `write_at`, and each
// piece it writes counts as a call. `under_` is held by reference and must outlive this object.
FailingFileSystem::FailingFileSystem(FileSystem& under, std::uint64_t fail_at, std::string reason)
    : under_(under), fail_at_(fail_at), reason_(std::move(reason)) {}

// To be asked exactly once per call, since asking is what advances the count.
bool FailingFileSystem::fails(Call call) {
  // Tested before the counter moves, so these calls neither shift the numbers of the others nor
  // set `failed_call_`.
  if (always_failing_.contains(call)) return true;
  // The count goes up before it is compared: with `fail_at_` 2 the first call gives 1 and passes,
  // the second gives 2 and fails, the third gives 3 and passes. A `fail_at_` of 0 never matches
  // the first call, which is already 1.
  if (++calls_ != fail_at_) return false;
  failed_call_ = call;
  return true;
}

Result<std::vector<std::string>> FailingFileSystem::folder_entries(const std::string& folder) {
  if (fails(Call::kFolderEntries)) return failure<std::vector<std::string>>();
  return under_.folder_entries(folder);
}

Result<std::vector<std::string>> FailingFileSystem::regular_files_named(
    const std::function<bool(const std::string&)>& wanted) {
  if (fails(Call::kRegularFilesNamed)) return failure<std::vector<std::string>>();
  return under_.regular_files_named(wanted);
}

// A look that fails finds nothing, as lstat's failure does.
bool FailingFileSystem::entry_exists(const std::string& name) {
  // `fails` stands first so that the look is counted. A bool carries no reason, so the caller
  // cannot tell this from a missing name.
  return !fails(Call::kEntryExists) && under_.entry_exists(name);
}

Result<std::uint64_t> FailingFileSystem::regular_file_size(const std::string& name) {
  if (fails(Call::kRegularFileSize)) return failure<std::uint64_t>();
  return under_.regular_file_size(name);
}

// As for a look, a stamp that fails finds no file.
std::optional<EntryStamp> FailingFileSystem::file_stamp(const std::string& name) {
  if (fails(Call::kFileStamp)) return std::nullopt;
  return under_.file_stamp(name);
}

Result<ReadableFile> FailingFileSystem::open_regular_file(const std::string& name) {
  if (fails(Call::kOpenRegularFile)) return failure<ReadableFile>();
  return under_.open_regular_file(name);
}

Result<std::size_t> FailingFileSystem::read_some(int fd, char* out, std::size_t size) {
  if (fails(Call::kReadSome)) return failure<std::size_t>();
  return under_.read_some(fd, out, size);
}

Result<std::size_t> FailingFileSystem::read_at(int fd, char* out, std::size_t size,
                                               std::uint64_t offset) {
  if (fails(Call::kReadAt)) return failure<std::size_t>();
  return under_.read_at(fd, out, size, offset);
}

Result<UniqueFd> FailingFileSystem::open_folder(const std::string& name) {
  if (fails(Call::kOpenFolder)) return failure<UniqueFd>();
  return under_.open_folder(name);
}

Result<UniqueFd> FailingFileSystem::create_unnamed_in(const std::string& folder) {
  if (fails(Call::kCreateUnnamedIn)) return failure<UniqueFd>();
  return under_.create_unnamed_in(folder);
}

Result<UniqueFd> FailingFileSystem::create_unnamed_in(int folder) {
  // Shares its kind with the overload taking a path, so `always_fail` turns off both.
  if (fails(Call::kCreateUnnamedIn)) return failure<UniqueFd>();
  return under_.create_unnamed_in(folder);
}

Result<Done> FailingFileSystem::name_unnamed(int fd, const std::string& to) {
  if (fails(Call::kNameUnnamed)) return failure<Done>();
  return under_.name_unnamed(fd, to);
}

Result<Done> FailingFileSystem::name_unnamed(int fd, int folder, const std::string& to) {
  if (fails(Call::kNameUnnamed)) return failure<Done>();
  return under_.name_unnamed(fd, folder, to);
}

Result<UniqueFd> FailingFileSystem::create_exclusive(const std::string& name) {
  if (fails(Call::kCreateExclusive)) return failure<UniqueFd>();
  return under_.create_exclusive(name);
}

Result<std::size_t> FailingFileSystem::write_at(int fd, const char* data, std::size_t size,
                                                std::uint64_t offset) {
  // Fails before any byte of this piece is written; pieces that an earlier turn of `write_all_at`
  // wrote stay in the file.
  if (fails(Call::kWriteAt)) return failure<std::size_t>();
  return under_.write_at(fd, data, size, offset);
}

// The file is released all the same, and what was written to it lost.
Result<Done> FailingFileSystem::close_file(int fd) {
  // On the failing path the file is emptied before it is closed, because the descriptor is of no
  // use afterwards. `resize_file` is the free function, not a call on `under_`, so `fd` must be a
  // descriptor of the system's.
  if (!fails(Call::kCloseFile)) return under_.close_file(fd);
  (void)resize_file(fd, 0);
  (void)under_.close_file(fd);
  return failure<Done>();
}

Result<Done> FailingFileSystem::move_to_new_name(const std::string& from, const std::string& to) {
  if (fails(Call::kMoveToNewName)) return failure<Done>();
  return under_.move_to_new_name(from, to);
}

Result<Done> FailingFileSystem::replace_file(const std::string& from, const std::string& to) {
  if (fails(Call::kReplaceFile)) return failure<Done>();
  return under_.replace_file(from, to);
}

Result<Done> FailingFileSystem::remove_file(const std::string& name) {
  if (fails(Call::kRemoveFile)) return failure<Done>();
  return under_.remove_file(name);
}
