// The recipe file search over opendir/readdir.
#include "platform/recipe_search.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <string_view>
#include <sys/stat.h>

#include "platform/fatal.h"

namespace {

// The folder listing usually says what an entry is; only a symbolic link,
// or an entry of a kind the file system does not report, needs a stat.
bool is_regular_file(const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat info;
  return ::stat(entry.d_name, &info) == 0 && S_ISREG(info.st_mode);
}

char ascii_upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool has_recipe_name(const std::string& name) {
  constexpr std::string_view kExtension = ".REC";
  if (name.empty() || name[0] == '.' || name.size() < kExtension.size())
    return false;
  std::string_view tail(name.data() + name.size() - kExtension.size(),
                        kExtension.size());
  return std::equal(tail.begin(), tail.end(), kExtension.begin(),
                    [](char a, char b) { return ascii_upper(a) == b; });
}

std::vector<std::string> find_recipe_files() {
  // A folder that cannot be read in full would give a book with recipes
  // silently missing; that is an error, not an empty or short search.
  constexpr const char* kUnreadable = "cannot read recipe folder";
  DIR* folder = ::opendir(".");
  if (!folder) fail(kUnreadable);
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(folder);
    if (!entry) break;
    std::string name = entry->d_name;
    if (has_recipe_name(name) && is_regular_file(*entry)) names.push_back(std::move(name));
  }
  int read_error = errno;
  ::closedir(folder);
  if (read_error != 0) fail(kUnreadable);
  std::sort(names.begin(), names.end());
  return names;
}
