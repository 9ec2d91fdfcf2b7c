// New files written whole: unnamed then linked, or through a temporary name.
#include "bookfiles/new_file.h"

#include <optional>

#include "platform/interrupts.h"

namespace {

// Where a new file is made: a folder by its path, or held open as well,
// so that the file is made and named in it without walking the path.
struct Place {
  FileSystem& files;
  const std::string& folder;
  int held = -1;

  Result<UniqueFd> create_unnamed() const {
    return held >= 0 ? files.create_unnamed_in(held) : files.create_unnamed_in(folder);
  }
  Result<Done> name(int fd, const std::string& name) const {
    return held >= 0 ? files.name_unnamed(fd, held, name)
                     : files.name_unnamed(fd, join_path(folder, name));
  }
};

// `failed`, which left a part of the file at `path`, taken back: removed,
// or the failure says that it is left there.
Result<Done> taken_back(Result<Done> failed, FileSystem& files, const std::string& path) {
  Result<Done> removed = files.remove_file(path);
  if (removed) return failed;
  return Result<Done>::failure(failed.reason() + ", and " + path +
                               " is left, not whole: " + removed.reason());
}

// Nothing where the system has no unnamed file. A close that fails after
// the link may have lost bytes, so the name is taken back: it was made
// here, since a link never replaces.
std::optional<Result<Done>> write_unnamed(const Place& place, const std::string& name,
                                          std::string_view bytes) {
  Result<UniqueFd> unnamed = place.create_unnamed();
  if (!unnamed) return std::nullopt;
  Result<Done> written = place.files.write_all_at(unnamed->get(), bytes.data(), bytes.size(), 0);
  if (written) written = place.name(unnamed->get(), name);
  if (!written) return written;
  Result<Done> closed = place.files.close_file(unnamed->release());
  if (!closed) return taken_back(closed, place.files, join_path(place.folder, name));
  return closed;
}

// The first hidden temporary name in `folder` that no entry has, created.
Result<UniqueFd> create_temporary(FileSystem& files, const std::string& folder,
                                  std::string& temporary) {
  for (unsigned n = 1;; ++n) {
    temporary = join_path(folder, ".trevano-new-" + std::to_string(n) + ".tmp");
    Result<UniqueFd> created = files.create_exclusive(temporary);
    if (created || !files.entry_exists(temporary)) return created;
  }
}

enum class Placing { kNew, kReplacing };

Result<Done> write_through_temporary(FileSystem& files, const std::string& folder,
                                     const std::string& target, std::string_view bytes,
                                     Placing placing) {
  InterruptsHeld held;
  std::string temporary;
  Result<UniqueFd> created = create_temporary(files, folder, temporary);
  if (!created) return Result<Done>::failure(created.reason());
  UniqueFd file = std::move(*created);
  Result<Done> done = files.write_all_at(file.get(), bytes.data(), bytes.size(), 0);
  if (done) done = files.close_file(file.release());
  if (done)
    done = placing == Placing::kReplacing ? files.replace_file(temporary, target)
                                          : files.move_to_new_name(temporary, target);
  if (done) return done;
  file = UniqueFd();
  return taken_back(done, files, temporary);
}

// `name` written new in `place`: unnamed then linked, or else through a
// temporary name.
Result<Done> write_new_file_in(const Place& place, const std::string& name,
                               std::string_view bytes) {
  if (std::optional<Result<Done>> written = write_unnamed(place, name, bytes)) return *written;
  return write_through_temporary(place.files, place.folder, join_path(place.folder, name), bytes,
                                 Placing::kNew);
}

}  // namespace

Result<Done> write_new_file(const std::string& folder, const std::string& name,
                            std::string_view bytes, FileSystem& files) {
  return write_new_file_in(Place{files, folder}, name, bytes);
}

NewFileFolder::NewFileFolder(std::string folder, FileSystem& files)
    : folder_(std::move(folder)), files_(files) {
  if (Result<UniqueFd> held = files_.open_folder(folder_)) held_ = std::move(*held);
}

Result<Done> NewFileFolder::write(const std::string& name, std::string_view bytes) {
  return write_new_file_in(Place{files_, folder_, held_.get()}, name, bytes);
}

Result<Done> replace_with_new_file(const std::string& folder, const std::string& name,
                                   std::string_view bytes, FileSystem& files) {
  return write_through_temporary(files, folder, join_path(folder, name), bytes,
                                 Placing::kReplacing);
}
