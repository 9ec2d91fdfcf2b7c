// New files written whole: unnamed then linked, or through a temporary name.
#include "bookfiles/new_file.h"

#include <optional>

#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/interrupts.h"

namespace {

// Where a new file is made: a folder by its path, or held open as well,
// so that the file is made and named in it without walking the path.
struct Place {
  const std::string& folder;
  int held = -1;

  Result<UniqueFd> create_unnamed() const {
    return held >= 0 ? create_unnamed_in(held) : create_unnamed_in(folder);
  }
  Result<Done> name(int fd, const std::string& name) const {
    return held >= 0 ? name_unnamed(fd, held, name) : name_unnamed(fd, join_path(folder, name));
  }
};

// Nothing where the system has no unnamed file. A close that fails after
// the link may have lost bytes, so the name is taken back: it was made
// here, since a link never replaces.
std::optional<Result<Done>> write_unnamed(const Place& place, const std::string& name,
                                          std::string_view bytes) {
  Result<UniqueFd> unnamed = place.create_unnamed();
  if (!unnamed) return std::nullopt;
  Result<Done> written = write_all_at(unnamed->get(), bytes.data(), bytes.size(), 0);
  if (written) written = place.name(unnamed->get(), name);
  if (!written) return written;
  Result<Done> closed = close_file(unnamed->release());
  if (!closed) remove_file(join_path(place.folder, name));
  return closed;
}

// The first hidden temporary name in `folder` that no entry has, created.
Result<UniqueFd> create_temporary(const std::string& folder, std::string& temporary) {
  for (unsigned n = 1;; ++n) {
    temporary = join_path(folder, ".trevano-new-" + std::to_string(n) + ".tmp");
    Result<UniqueFd> created = create_exclusive(temporary);
    if (created || !entry_exists(temporary)) return created;
  }
}

enum class Placing { kNew, kReplacing };

Result<Done> write_through_temporary(const std::string& folder, const std::string& target,
                                     std::string_view bytes, Placing placing) {
  InterruptsHeld held;
  std::string temporary;
  Result<UniqueFd> created = create_temporary(folder, temporary);
  if (!created) return Result<Done>::failure(created.reason());
  UniqueFd file = std::move(*created);
  Result<Done> done = write_all_at(file.get(), bytes.data(), bytes.size(), 0);
  if (done) done = close_file(file.release());
  if (done)
    done = placing == Placing::kReplacing ? replace_file(temporary, target)
                                          : move_to_new_name(temporary, target);
  if (!done) {
    file = UniqueFd();
    remove_file(temporary);
  }
  return done;
}

// `name` written new in `place`: unnamed then linked, or else through a
// temporary name.
Result<Done> write_new_file_in(const Place& place, const std::string& name,
                               std::string_view bytes) {
  if (std::optional<Result<Done>> written = write_unnamed(place, name, bytes)) return *written;
  return write_through_temporary(place.folder, join_path(place.folder, name), bytes,
                                 Placing::kNew);
}

}  // namespace

Result<Done> write_new_file(const std::string& folder, const std::string& name,
                            std::string_view bytes) {
  return write_new_file_in(Place{folder}, name, bytes);
}

NewFileFolder::NewFileFolder(std::string folder) : folder_(std::move(folder)) {
  if (Result<UniqueFd> held = open_folder(folder_)) held_ = std::move(*held);
}

Result<Done> NewFileFolder::write(const std::string& name, std::string_view bytes) {
  return write_new_file_in(Place{folder_, held_.get()}, name, bytes);
}

Result<Done> replace_with_new_file(const std::string& folder, const std::string& name,
                                   std::string_view bytes) {
  return write_through_temporary(folder, join_path(folder, name), bytes, Placing::kReplacing);
}
