// A preloaded library that makes one write point or one read of a run fail,
// for the fault-injection tests. It counts the calls of write, pwrite,
// ftruncate and close on regular files opened for writing (the files a run
// produces; the console is left alone) and makes call number
// TREVANO_FAULT_AT fail with the errno TREVANO_FAULT_ERRNO. With
// TREVANO_READ_FAULT_AT it counts the reads (read, pread) of regular files
// opened for reading only, and fails that one instead, as a failing disk
// would. With TREVANO_LINK_FAULT_AT it counts the calls that give a file
// its name (link, linkat, rename, renameat). When it fails a call, it
// creates the file TREVANO_FAULT_MARK, so the test knows the run had that
// many calls.
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

long calls = 0;

template <class Function>
Function real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool is_output_file(int fd) {
  struct stat info;
  int flags = fcntl(fd, F_GETFL);
  return flags != -1 && (flags & O_ACCMODE) != O_RDONLY && fstat(fd, &info) == 0 &&
         S_ISREG(info.st_mode);
}

bool is_input_file(int fd) {
  struct stat info;
  int flags = fcntl(fd, F_GETFL);
  return flags != -1 && (flags & O_ACCMODE) == O_RDONLY && fstat(fd, &info) == 0 &&
         S_ISREG(info.st_mode);
}

// Makes the call fail: marks it and sets errno.
bool fail_call() {
  if (const char* mark = std::getenv("TREVANO_FAULT_MARK")) {
    int mark_fd = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (mark_fd >= 0) real<int (*)(int)>("close")(mark_fd);
  }
  const char* error = std::getenv("TREVANO_FAULT_ERRNO");
  errno = error ? std::atoi(error) : EIO;
  return true;
}

// Counts a call on an output file; true if this is the one to fail.
bool fault_here(int fd) {
  const char* at = std::getenv("TREVANO_FAULT_AT");
  if (!at || !is_output_file(fd) || ++calls != std::atol(at)) return false;
  return fail_call();
}

// Counts a read of an input file; true if this is the one to fail.
bool read_fault_here(int fd) {
  const char* at = std::getenv("TREVANO_READ_FAULT_AT");
  if (!at || !is_input_file(fd) || ++calls != std::atol(at)) return false;
  return fail_call();
}

// Counts a call that names a file; true if this is the one to fail.
bool link_fault_here() {
  const char* at = std::getenv("TREVANO_LINK_FAULT_AT");
  if (!at || ++calls != std::atol(at)) return false;
  return fail_call();
}

}  // namespace

extern "C" int link(const char* from, const char* to) {
  if (link_fault_here()) return -1;
  return real<int (*)(const char*, const char*)>("link")(from, to);
}

extern "C" int linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) {
  if (link_fault_here()) return -1;
  return real<int (*)(int, const char*, int, const char*, int)>("linkat")(from_folder, from,
                                                                         to_folder, to, flags);
}

extern "C" int rename(const char* from, const char* to) {
  if (link_fault_here()) return -1;
  return real<int (*)(const char*, const char*)>("rename")(from, to);
}

extern "C" int renameat(int from_folder, const char* from, int to_folder, const char* to) {
  if (link_fault_here()) return -1;
  return real<int (*)(int, const char*, int, const char*)>("renameat")(from_folder, from,
                                                                      to_folder, to);
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  if (fault_here(fd)) return -1;
  return real<ssize_t (*)(int, const void*, size_t)>("write")(fd, data, size);
}

extern "C" ssize_t read(int fd, void* data, size_t size) {
  if (read_fault_here(fd)) return -1;
  return real<ssize_t (*)(int, void*, size_t)>("read")(fd, data, size);
}

extern "C" ssize_t pread(int fd, void* data, size_t size, off_t offset) {
  if (read_fault_here(fd)) return -1;
  return real<ssize_t (*)(int, void*, size_t, off_t)>("pread")(fd, data, size, offset);
}

extern "C" ssize_t pread64(int fd, void* data, size_t size, off_t offset) {
  if (read_fault_here(fd)) return -1;
  return real<ssize_t (*)(int, void*, size_t, off_t)>("pread64")(fd, data, size, offset);
}

// Positioned writes, under both of the names the C library gives them.
extern "C" ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  if (fault_here(fd)) return -1;
  return real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, data, size, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
  if (fault_here(fd)) return -1;
  return real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64")(fd, data, size, offset);
}

extern "C" int ftruncate(int fd, off_t length) {
  if (fault_here(fd)) return -1;
  return real<int (*)(int, off_t)>("ftruncate")(fd, length);
}

// A close that fails has still released the descriptor, as on Linux, and
// what was written may not have reached the disk: the file loses it, so a
// caller that ignores the failure is left with a damaged file.
extern "C" int close(int fd) {
  if (!fault_here(fd)) return real<int (*)(int)>("close")(fd);
  int fault_errno = errno;
  real<int (*)(int, off_t)>("ftruncate")(fd, 0);
  real<int (*)(int)>("close")(fd);
  errno = fault_errno;
  return -1;
}
