// Listing the current folder, the one thing about it that differs from
// system to system.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The names (UTF-8) of the entries of the current folder that `wanted`
// takes, by name, and that are regular files once links are followed, in
// the order the system lists them. A folder that cannot be read in full
// ends the run with "cannot read recipe folder": a partial listing would
// silently give a book with recipes missing.
std::vector<std::string> regular_files_named(const std::function<bool(const std::string&)>& wanted);
