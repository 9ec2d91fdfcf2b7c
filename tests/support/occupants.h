// The kinds of entry that can already hold a name the tool wants: a file, a
// directory, and a symbolic link that leads nowhere.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

struct Occupant {
  const char* name;
  std::function<void(const std::string&)> make;  // makes the entry at a path
  friend void PrintTo(const Occupant& occupant, std::ostream* os) { *os << occupant.name; }
};

inline const Occupant kOccupants[] = {
    {"File", [](const std::string& path) { write_file(path, "theirs"); }},
    {"Directory",
     [](const std::string& path) { ASSERT_TRUE(std::filesystem::create_directory(path)); }},
#ifndef _WIN32  // making a symbolic link needs a privilege on Windows
    {"DanglingLink",
     [](const std::string& path) { ASSERT_EQ(symlink("nowhere", path.c_str()), 0); }},
#endif
};
