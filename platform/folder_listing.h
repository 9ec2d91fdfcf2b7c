// Listing a folder, the one thing about folders that differs from system
// to system.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/result.h"

// The names (UTF-8) of the entries of `folder` that `wanted` takes, by
// name, and that are regular files once links are followed, in the order
// the system lists them. Fails unless the folder is read in full: a
// partial listing would silently pass entries over.
Result<std::vector<std::string>> regular_files_named(
    const std::string& folder, const std::function<bool(const std::string&)>& wanted);

// The names (UTF-8) of every entry of `folder`, of any kind, in the order
// the system lists them, "." and ".." left out.
Result<std::vector<std::string>> folder_entries(const std::string& folder);
