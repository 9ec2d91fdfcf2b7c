// Writing a file whole under its name, or not at all: the one way every
// program writes the files it makes in a folder (recipe files, imported or
// extracted).
//
// Where the system has files without a name (Linux), the bytes go into one
// and it is then linked under its name: four calls, and nothing of it is
// left whatever ends the run. Elsewhere, and to replace a file, the bytes
// go under a hidden temporary name, which trevano never takes for a
// recipe, and the file is then moved to its name; interrupts wait for the
// whole of that, so that an interrupt never finds the temporary file. A
// write, link, move or close that fails leaves no part of the new file;
// if what was written cannot be taken back, the failure says so.
//
// Every call goes through the FileSystem given (the system's unless a test
// gives another), so that a test can fail each of them in turn.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/result.h"

// Writes `bytes` as the file `name` in `folder`, which must not exist: an
// entry of that name is never replaced.
Result<Done> write_new_file(const std::string& folder, const std::string& name,
                            std::string_view bytes, FileSystem& files = real_file_system());

// A folder that many new files go into, each written as write_new_file
// writes one. The folder is held open where the system can, so that each
// file is made and named in it without walking the folder's path again.
class NewFileFolder {
 public:
  explicit NewFileFolder(std::string folder, FileSystem& files = real_file_system());
  // As write_new_file in this folder.
  Result<Done> write(const std::string& name, std::string_view bytes);

 private:
  std::string folder_;
  FileSystem& files_;
  UniqueFd held_;  // none where the system cannot hold it
};

// Writes `bytes` as the file `name` in `folder` and puts it in the place of
// the file of that name, in one step: a reader finds the old file or the
// new one, whole.
Result<Done> replace_with_new_file(const std::string& folder, const std::string& name,
                                   std::string_view bytes, FileSystem& files = real_file_system());
