// New files written whole: unnamed then linked, or through a temporary name.
#include "bookfiles/new_file.h"

#include <optional>

#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/interrupts.h"

namespace {

// Nothing where the system has no unnamed file. A close that fails after
// the link may have lost bytes, so the name is taken back: it was made
// here, since a link never replaces.
std::optional<Result<Done>> write_unnamed(const std::string& folder, const std::string& target,
                                          std::string_view bytes) {
  Result<UniqueFd> unnamed = create_unnamed_in(folder);
  if (!unnamed) return std::nullopt;
  Result<Done> written = write_all_at(unnamed->get(), bytes.data(), bytes.size(), 0);
  if (written) written = name_unnamed(unnamed->get(), target);
  if (!written) return written;
  Result<Done> closed = close_file(unnamed->release());
  if (!closed) remove_file(target);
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

}  // namespace

Result<Done> write_new_file(const std::string& folder, const std::string& name,
                            std::string_view bytes) {
  const std::string target = join_path(folder, name);
  if (std::optional<Result<Done>> written = write_unnamed(folder, target, bytes)) return *written;
  return write_through_temporary(folder, target, bytes, Placing::kNew);
}

Result<Done> replace_with_new_file(const std::string& folder, const std::string& name,
                                   std::string_view bytes) {
  return write_through_temporary(folder, join_path(folder, name), bytes, Placing::kReplacing);
}
