// Listing a folder with FindFirstFileW. The long name is the one tested, by
// the caller, never a pattern: Windows matches a pattern such as *.TXT to a
// short name too, and A~1.TXT may be "a.txtfile", which the caller does not
// want.
#include "platform/folder_listing.h"

#include <cerrno>
#include <cstring>
#include <windows.h>

#include "platform/windows/wide_names.h"

namespace {

using Names = Result<std::vector<std::string>>;

Names system_failure(DWORD error) {
  set_errno_from(error);
  return Names::failure(std::strerror(errno));
}

// The names (UTF-8) of the entries that `pattern` matches and `keep` takes,
// in the order the system lists them; fails unless the folder is read in
// full. A pattern that matches nothing gives no names.
Names entries_kept(const std::wstring& pattern,
                   const std::function<bool(const WIN32_FIND_DATAW&, const std::string&)>& keep) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? std::vector<std::string>() : system_failure(error);
  }
  std::vector<std::string> names;
  do {
    std::string name = narrow(entry.cFileName);
    if (keep(entry, name)) names.push_back(std::move(name));
  } while (FindNextFileW(search, &entry));
  DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) return system_failure(error);
  return names;
}

}  // namespace

Names regular_files_named(const std::string& folder,
                          const std::function<bool(const std::string&)>& wanted) {
  return entries_kept(widen(folder + "\\*"), [&](const WIN32_FIND_DATAW& entry, const std::string& name) {
    // Folders are never wanted, and hidden and system files are passed
    // over as a DOS search passes them over.
    constexpr DWORD kPassedOver =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
    return !(entry.dwFileAttributes & kPassedOver) && wanted(name);
  });
}

Names folder_entries(const std::string& folder) {
  return entries_kept(widen(folder + "\\*"), [](const WIN32_FIND_DATAW&, const std::string& name) {
    return name != "." && name != "..";
  });
}
