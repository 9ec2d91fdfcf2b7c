// Listing a folder over opendir/readdir.
#include "platform/folder_listing.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

using Names = Result<std::vector<std::string>>;

// The folder listing usually says what an entry is; only a symbolic link,
// or an entry of a kind the file system does not report, needs a stat.
// The entry is one of `folder`.
bool is_regular_file(const std::string& folder, const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat info;
  return ::stat((folder + "/" + entry.d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The names of the entries of `folder` that `keep` takes, in the order the
// system lists them; fails unless the folder is read in full.
Names entries_kept(const std::string& folder, const std::function<bool(const dirent&)>& keep) {
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return Names::failure(std::strerror(errno));
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (!entry) break;
    if (keep(*entry)) names.emplace_back(entry->d_name);
  }
  int read_error = errno;
  ::closedir(listing);
  if (read_error != 0) return Names::failure(std::strerror(read_error));
  return names;
}

}  // namespace

Names regular_files_named(const std::string& folder,
                          const std::function<bool(const std::string&)>& wanted) {
  return entries_kept(folder, [&](const dirent& entry) {
    return wanted(entry.d_name) && is_regular_file(folder, entry);
  });
}

Names folder_entries(const std::string& folder) {
  return entries_kept(folder, [](const dirent& entry) {
    const std::string_view name = entry.d_name;
    return name != "." && name != "..";
  });
}
