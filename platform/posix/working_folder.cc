// The working folder on POSIX.
#include "platform/working_folder.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

// The working folder is the process's: relative names in every thread follow the change.
Result<Done> enter_folder(const std::string& path) {
  if (::chdir(path.c_str()) != 0) return Result<Done>::failure(std::strerror(errno));
  return Done{};
}
