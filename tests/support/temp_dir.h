// Test helpers: a temporary folder that is removed afterwards, working in a
// folder for a while, and reading and writing whole files.
#pragma once

#include <string>
#include <string_view>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const;

 private:
  std::string path_;
};

// Makes `folder` the current folder until it goes out of scope.
class ScopedChdir {
 public:
  explicit ScopedChdir(const std::string& folder);
  ~ScopedChdir();
  ScopedChdir(const ScopedChdir&) = delete;
  ScopedChdir& operator=(const ScopedChdir&) = delete;

 private:
  std::string previous_;
};

// A temporary folder that is also the current folder.
struct TempWorkDir {
  TempDir dir;
  ScopedChdir chdir{dir.path()};
};

// The file that takes every write and keeps nothing.
#ifdef _WIN32
constexpr const char* kNullDevice = "NUL";
#else
constexpr const char* kNullDevice = "/dev/null";
#endif

void write_file(const std::string& path, std::string_view bytes);
std::string read_file(const std::string& path);
