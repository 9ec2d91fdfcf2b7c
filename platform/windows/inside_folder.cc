// The final paths of the open file and of the working folder, which the
// system gives from their handles, links and junctions resolved.
#include "platform/inside_folder.h"

#include <io.h>
#include <optional>
#include <windows.h>

namespace {

std::optional<std::wstring> final_path(HANDLE handle) {
  const DWORD wanted = GetFinalPathNameByHandleW(handle, nullptr, 0, FILE_NAME_NORMALIZED);
  if (wanted == 0) return std::nullopt;
  std::wstring path(wanted, L'\0');
  const DWORD got = GetFinalPathNameByHandleW(handle, path.data(), wanted, FILE_NAME_NORMALIZED);
  if (got == 0 || got >= wanted) return std::nullopt;
  path.resize(got);
  return path;
}

// A folder is opened with FILE_FLAG_BACKUP_SEMANTICS, and with no access
// asked: its path is all that is read.
std::optional<std::wstring> working_folder_path() {
  HANDLE folder = CreateFileW(L".", 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::wstring> path = final_path(folder);
  CloseHandle(folder);
  return path;
}

}  // namespace

// The handle is the file open, so the name it was opened by needs no
// second look.
bool lies_inside_working_folder(const UniqueFd& file, const std::string&) {
  const std::optional<std::wstring> folder = working_folder_path();
  const std::optional<std::wstring> path =
      final_path(reinterpret_cast<HANDLE>(_get_osfhandle(file.get())));
  if (!folder || !path) return false;
  const std::wstring inside = folder->ends_with(L'\\') ? *folder : *folder + L'\\';
  return path->starts_with(inside);
}
