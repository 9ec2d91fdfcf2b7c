// The system's file operations behind the FileSystem interface: each passes
// the call on to the function of that name, POSIX's or Windows', so this
// file is the same on every system.
#include "platform/file_system.h"

#include "platform/file_io.h"
#include "platform/folder_listing.h"

namespace {

// Passes each operation to the system's free function and keeps no state of its own, so one shared
// instance serves every caller. The one operation with logic here is `FileSystem::write_all_at`,
// which repeats the virtual `write_at` until all bytes are taken and so works over any
// implementation of the interface.
class RealFileSystem final : public FileSystem {
 public:
  Result<std::vector<std::string>> folder_entries(const std::string& folder) override {
    // The leading `::` is needed here and in the members below: a bare name would find the member
    // itself, which would call itself without end.
    return ::folder_entries(folder);
  }
  Result<std::vector<std::string>> regular_files_named(
      const std::function<bool(const std::string&)>& wanted) override {
    return ::regular_files_named(wanted);
  }
  bool entry_exists(const std::string& name) override { return ::entry_exists(name); }
  Result<std::uint64_t> regular_file_size(const std::string& name) override {
    return ::regular_file_size(name);
  }
  std::optional<EntryStamp> file_stamp(const std::string& name) override {
    return ::file_stamp(name);
  }
  Result<ReadableFile> open_regular_file(const std::string& name) override {
    return ::open_regular_file(name);
  }
  Result<std::size_t> read_some(int fd, char* out, std::size_t size) override {
    return ::read_some(fd, out, size);
  }
  Result<std::size_t> read_at(int fd, char* out, std::size_t size, std::uint64_t offset) override {
    return ::read_at(fd, out, size, offset);
  }
  Result<UniqueFd> open_folder(const std::string& name) override { return ::open_folder(name); }
  Result<UniqueFd> create_unnamed_in(const std::string& folder) override {
    return ::create_unnamed_in(folder);
  }
  Result<UniqueFd> create_unnamed_in(int folder) override { return ::create_unnamed_in(folder); }
  Result<Done> name_unnamed(int fd, const std::string& to) override {
    return ::name_unnamed(fd, to);
  }
  Result<Done> name_unnamed(int fd, int folder, const std::string& to) override {
    return ::name_unnamed(fd, folder, to);
  }
  Result<UniqueFd> create_exclusive(const std::string& name) override {
    return ::create_exclusive(name);
  }
  Result<std::size_t> write_at(int fd, const char* data, std::size_t size,
                               std::uint64_t offset) override {
    return ::write_at(fd, data, size, offset);
  }
  // Takes over the closing of `fd`: a caller holding it in a `UniqueFd` releases it first, or the
  // destructor would close the same number again.
  Result<Done> close_file(int fd) override { return ::close_file(fd); }
  Result<Done> move_to_new_name(const std::string& from, const std::string& to) override {
    return ::move_to_new_name(from, to);
  }
  Result<Done> replace_file(const std::string& from, const std::string& to) override {
    return ::replace_file(from, to);
  }
  // The free `remove_file` returns nothing, so it has no outcome to put in the Result.
  Result<Done> remove_file(const std::string& name) override { return remove_file_checked(name); }
};

}  // namespace

Result<Done> FileSystem::write_all_at(int fd, const char* data, std::size_t size,
                                      std::uint64_t offset) {
  // `done` moves the data pointer, the remaining size and the file offset together. For 10 bytes
  // at offset 100, a write that takes 4 is followed by one of 6 bytes from `data + 4` at offset
  // 104. A `size` of 0 succeeds without a write.
  for (std::size_t done = 0; done < size;) {
    Result<std::size_t> taken = write_at(fd, data + done, size - done, offset + done);
    // Bytes taken by earlier turns stay in the file, and the failure does not say how many there
    // were.
    if (!taken) return Result<Done>::failure(taken.reason());
    // With nothing taken `done` would stand still and the loop would not end.
    if (*taken == 0) return Result<Done>::failure("nothing written");
    done += *taken;
  }
  return Done{};
}

FileSystem& real_file_system() {
  // Made on the first call and kept until the program exits, so the reference may be stored.
  static RealFileSystem files;
  return files;
}
