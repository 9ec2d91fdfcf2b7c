// The working folder on Windows, by its UTF-16 name.
#include "platform/working_folder.h"

#include <cerrno>
#include <cstring>
#include <direct.h>

#include "platform/windows/wide_names.h"

Result<Done> enter_folder(const std::string& path) {
  if (::_wchdir(widen(path).c_str()) != 0) return Result<Done>::failure(std::strerror(errno));
  return Done{};
}
