// A file's identity through stat().
#include "serve/file_identity.h"

#include <sys/stat.h>

// Links are followed by stat(), and a failure of any kind looks the same to callers as a name that
// leads to a directory.
std::optional<FileIdentity> identify_file(const std::string& name) {
  struct stat info;
  if (::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  FileIdentity identity;
  identity.size = static_cast<std::uint64_t>(info.st_size);
  identity.modified_ns = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                         info.st_mtim.tv_nsec;
  identity.inode = static_cast<std::uint64_t>(info.st_ino);
  // An inode number is unique only within its device.
  identity.device = static_cast<std::uint64_t>(info.st_dev);
  return identity;
}
