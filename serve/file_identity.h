// What tells one state of a recipe file from another without reading it:
// its size, modification time and inode. The server is built for POSIX
// systems only, so this asks stat() directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct FileIdentity {
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;  // nanoseconds since the epoch
  std::uint64_t inode = 0;
  std::uint64_t device = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the regular file `name` leads to (links followed);
// nothing if there is none.
std::optional<FileIdentity> identify_file(const std::string& name);
