// The folder watch on Windows: polling, with the stamped listing read by
// FindFirstFileExW, which gives each entry's size and last write time with
// its name, and GetFileAttributesExW, which gives one file's.
#include "platform/folder_watch.h"

#include <cerrno>
#include <cstring>
#include <windows.h>

#include "platform/windows/wide_names.h"

namespace {

// The find data and the attribute data are unrelated Windows types that use the same field names,
// so a template reads both and a file gets its stamp by one rule whichever way it was found.
template <class Found>
EntryStamp stamp_of(const Found& entry, std::string name) {
  EntryStamp stamp{std::move(name)};
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // High 1 and low 5 give 4294967301.
  stamp.size = (static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
  stamp.modified = static_cast<std::int64_t>((static_cast<std::uint64_t>(entry.ftLastWriteTime.dwHighDateTime) << 32) |
                                             entry.ftLastWriteTime.dwLowDateTime);
  return stamp;
}

}  // namespace

Result<std::unique_ptr<FolderWatch>> FolderWatch::open(const std::string& folder) {
  return open_polling(folder);
}

// Windows keeps a folder a process is in from being removed, so only its
// name can be gone.
bool folder_gone(const std::string& folder) {
  WIN32_FILE_ATTRIBUTE_DATA found;
  return !GetFileAttributesExW(widen(folder).c_str(), GetFileExInfoStandard, &found) ||
         (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A folder gives nothing, just as a name that can't be read does, so a caller can't tell the two
// apart.
std::optional<EntryStamp> file_stamp(const std::string& name) {
  WIN32_FILE_ATTRIBUTE_DATA found;
  if (!GetFileAttributesExW(widen(name).c_str(), GetFileExInfoStandard, &found) ||
      (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return std::nullopt;
  return stamp_of(found, name);
}

Result<std::vector<EntryStamp>> folder_stamps(const std::string& folder) {
  using Stamps = Result<std::vector<EntryStamp>>;
  WIN32_FIND_DATAW entry;
  const std::wstring pattern = widen(folder + "\\*");
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    set_errno_from(GetLastError());
    return Stamps::failure(std::strerror(errno));
  }
  std::vector<EntryStamp> stamps;
  do {
    std::string name = narrow(entry.cFileName);
    if (name != "." && name != "..") stamps.push_back(stamp_of(entry, std::move(name)));
  } while (FindNextFileW(search, &entry));
  // Read before FindClose, which may set an error of its own.
  const DWORD error = GetLastError();
  FindClose(search);
  // Any other error means the listing broke off part way, so the stamps gathered so far are
  // dropped instead of passing for the whole folder.
  if (error != ERROR_NO_MORE_FILES) {
    set_errno_from(error);
    return Stamps::failure(std::strerror(errno));
  }
  return stamps;
}
