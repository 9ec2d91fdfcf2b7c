// Listing the current folder over opendir/readdir.
#include "platform/folder_listing.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// The folder listing usually says what an entry is; only a symbolic link,
// or an entry of a kind the file system does not report, needs a stat.
bool is_regular_file(const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat info;
  return ::stat(entry.d_name, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

Result<std::vector<std::string>> regular_files_named(
    const std::function<bool(const std::string&)>& wanted) {
  using Names = Result<std::vector<std::string>>;
  DIR* folder = ::opendir(".");
  if (!folder) return Names::failure(std::strerror(errno));
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(folder);
    if (!entry) break;
    std::string name = entry->d_name;
    if (wanted(name) && is_regular_file(*entry)) names.push_back(std::move(name));
  }
  int read_error = errno;
  ::closedir(folder);
  if (read_error != 0) return Names::failure(std::strerror(read_error));
  return names;
}

Result<std::vector<std::string>> folder_entries(const std::string& folder) {
  using Names = Result<std::vector<std::string>>;
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return Names::failure(std::strerror(errno));
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (!entry) break;
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  int read_error = errno;
  ::closedir(listing);
  if (read_error != 0) return Names::failure(std::strerror(read_error));
  return names;
}
