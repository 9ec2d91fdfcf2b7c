// Test helpers for temporary folders and whole files.
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace {

// Names in the tests are UTF-8, as they are in the tool, on every system.
std::filesystem::path utf8_path(const std::string& name) {
  // A path built from char8_t is read as UTF-8, while plain char would follow the code page on
  // Windows.
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

}  // namespace

TempDir::TempDir() {
  namespace fs = std::filesystem;
  std::random_device random;
  for (;;) {
    fs::path candidate = fs::temp_directory_path() / ("trevano-test-" + std::to_string(random()));
    // Returns false if the folder already exists, so a taken name leads to another random number
    // and no two tests share a folder.
    if (fs::create_directory(candidate)) {
      path_ = candidate.generic_string();
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code form keeps a failed removal from throwing out of a destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

ScopedChdir::ScopedChdir(const std::string& folder)
    : previous_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(folder);
}

ScopedChdir::~ScopedChdir() {
  std::error_code ignored;
  // In TempWorkDir this runs before the folder is removed, as members are destroyed in reverse
  // order.
  std::filesystem::current_path(previous_, ignored);
}

void write_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(utf8_path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream failed, so this one check covers all three steps.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
  std::ifstream in(utf8_path(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
