// Listing the current folder with FindFirstFileW. The long name is the one
// tested: a short name such as A~1.REC, which Windows also matches, may
// belong to "a.record", which the caller does not want.
#include "platform/folder_listing.h"

#include <cerrno>
#include <cstring>
#include <windows.h>

#include "platform/windows/wide_names.h"

Result<std::vector<std::string>> regular_files_named(
    const std::function<bool(const std::string&)>& wanted) {
  using Names = Result<std::vector<std::string>>;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileExW(L"*", FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return std::vector<std::string>();
    set_errno_from(error);
    return Names::failure(std::strerror(errno));
  }
  std::vector<std::string> names;
  do {
    // Folders are never wanted, and hidden and system files are passed
    // over as a DOS search passes them over.
    constexpr DWORD kPassedOver =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
    if (entry.dwFileAttributes & kPassedOver) continue;
    std::string name = narrow(entry.cFileName);
    if (wanted(name)) names.push_back(std::move(name));
  } while (FindNextFileW(search, &entry));
  DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) {
    set_errno_from(error);
    return Names::failure(std::strerror(errno));
  }
  return names;
}

Result<std::vector<std::string>> folder_entries(const std::string& folder) {
  using Names = Result<std::vector<std::string>>;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileExW(widen(folder + "\\*").c_str(), FindExInfoBasic, &entry,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    set_errno_from(GetLastError());
    return Names::failure(std::strerror(errno));
  }
  std::vector<std::string> names;
  do {
    std::string name = narrow(entry.cFileName);
    if (name != "." && name != "..") names.push_back(std::move(name));
  } while (FindNextFileW(search, &entry));
  DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) {
    set_errno_from(error);
    return Names::failure(std::strerror(errno));
  }
  return names;
}
