// File operations over the Windows API: names are UTF-16 underneath, every
// file is opened binary, and the files the tool writes can be removed while
// they are still open (by the interrupt handler, which runs on a thread of
// its own), so they share deletion.
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/windows/wide_names.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A C library descriptor for a Windows handle, or -1 with errno set.
int descriptor_of(HANDLE handle, int flags) {
  if (handle == INVALID_HANDLE_VALUE) {
    set_errno_from(GetLastError());
    return -1;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) CloseHandle(handle);
  return fd;
}

int open_file(const std::string& name, DWORD access, DWORD disposition, DWORD flags, int fd_flags) {
  HANDLE handle = CreateFileW(widen(name).c_str(), access, kShareAll, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL | flags, nullptr);
  return descriptor_of(handle, fd_flags);
}

template <class T>
Result<T> system_failure() {
  return Result<T>::failure(std::strerror(errno));
}

Result<UniqueFd> opened(int fd) {
  if (fd < 0) return system_failure<UniqueFd>();
  return UniqueFd(fd);
}

bool is_folder(const std::string& name) {
  DWORD attributes = GetFileAttributesW(widen(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) _close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) _close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

Result<UniqueFd> open_for_reading(const std::string& name) {
  return opened(open_file(name, GENERIC_READ, OPEN_EXISTING, 0, _O_RDONLY));
}

Result<ReadableFile> open_regular_file(const std::string& name) {
  if (is_folder(name)) return Result<ReadableFile>::failure("not a regular file");
  Result<UniqueFd> fd = open_for_reading(name);
  if (!fd) return Result<ReadableFile>::failure(fd.reason());
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd->get()));
  LARGE_INTEGER length;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &length))
    return Result<ReadableFile>::failure("not a regular file");
  return ReadableFile{std::move(*fd), static_cast<std::uint64_t>(length.QuadPart)};
}

Result<UniqueFd> create_or_truncate(const std::string& name) {
  return opened(open_file(name, GENERIC_WRITE, CREATE_ALWAYS, 0, _O_WRONLY));
}

// CREATE_NEW fails if any entry of the name exists, and with
// FILE_FLAG_OPEN_REPARSE_POINT nothing is followed.
Result<UniqueFd> create_exclusive(const std::string& name) {
  return opened(open_file(name, GENERIC_READ | GENERIC_WRITE, CREATE_NEW,
                          FILE_FLAG_OPEN_REPARSE_POINT, _O_RDWR));
}

// Windows has no file without a name, nor a folder held to make one in.
Result<UniqueFd> open_folder(const std::string&) {
  return Result<UniqueFd>::failure(std::strerror(ENOSYS));
}

Result<UniqueFd> create_unnamed_in(const std::string&) {
  return Result<UniqueFd>::failure(std::strerror(ENOSYS));
}

Result<UniqueFd> create_unnamed_in(int) { return Result<UniqueFd>::failure(std::strerror(ENOSYS)); }

Result<Done> name_unnamed(int, const std::string&) { return Result<Done>::failure(std::strerror(ENOSYS)); }

Result<Done> name_unnamed(int, int, const std::string&) {
  return Result<Done>::failure(std::strerror(ENOSYS));
}

Result<std::uint64_t> regular_file_size(const std::string& name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(widen(name).c_str(), GetFileExInfoStandard, &data)) {
    set_errno_from(GetLastError());
    return system_failure<std::uint64_t>();
  }
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    return Result<std::uint64_t>::failure("not a regular file");
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// A link that leads nowhere has attributes of its own, so it counts too.
bool entry_exists(const std::string& name) {
  return GetFileAttributesW(widen(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

Result<bool> make_empty_folder(const std::string& name) {
  const std::wstring wide = widen(name);
  if (CreateDirectoryW(wide.c_str(), nullptr) != 0) return true;
  DWORD error = GetLastError();
  if (error != ERROR_ALREADY_EXISTS) {
    set_errno_from(error);
    return system_failure<bool>();
  }
  if (!is_folder(name)) return Result<bool>::failure("exists and is not a folder");
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((wide + L"\\*").c_str(), &entry);
  bool empty = true;
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::wstring entry_name = entry.cFileName;
      if (entry_name != L"." && entry_name != L"..") empty = false;
    } while (empty && FindNextFileW(search, &entry));
    FindClose(search);
  }
  if (!empty) return Result<bool>::failure("the folder is not empty");
  return false;
}

// Either slash separates; a drive ("C:") is never made.
Result<Done> make_folders(const std::string& name) {
  for (std::size_t end = name.find_first_of("/\\", 1);; end = name.find_first_of("/\\", end + 1)) {
    const std::string part = name.substr(0, end);
    if (!part.ends_with(':') && !CreateDirectoryW(widen(part).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
      set_errno_from(GetLastError());
      return system_failure<Done>();
    }
    if (end == std::string::npos) break;
  }
  if (!is_folder(name)) return Result<Done>::failure(std::strerror(ENOTDIR));
  return Done{};
}

// A folder's read-only attribute does not keep files out of it on Windows:
// only a failed write tells.
Result<Done> can_write_in(const std::string& name) {
  if (!is_folder(name)) return Result<Done>::failure(std::strerror(ENOTDIR));
  return Done{};
}

void remove_folder(const std::string& name) { RemoveDirectoryW(widen(name).c_str()); }

// DeleteFileW, like unlink(2), refuses folders.
void remove_file(const std::string& name) { DeleteFileW(widen(name).c_str()); }

Result<Done> remove_file_checked(const std::string& name) {
  if (DeleteFileW(widen(name).c_str())) return Done{};
  set_errno_from(GetLastError());
  return system_failure<Done>();
}

std::string join_path(const std::string& folder, const std::string& name) {
  return folder + "\\" + name;
}

// Either slash separates, and a drive's colon ends its name.
std::string_view base_name(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\:");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

bool has_posix_shell() { return false; }

// Without MOVEFILE_REPLACE_EXISTING, a name that exists is never replaced.
Result<Done> move_to_new_name(const std::string& from, const std::string& to) {
  if (MoveFileExW(widen(from).c_str(), widen(to).c_str(), MOVEFILE_WRITE_THROUGH)) return Done{};
  set_errno_from(GetLastError());
  return system_failure<Done>();
}

Result<Done> replace_file(const std::string& from, const std::string& to) {
  if (MoveFileExW(widen(from).c_str(), widen(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return Done{};
  set_errno_from(GetLastError());
  return system_failure<Done>();
}
