// Running the real trevano binary in a folder, and looking at what a run
// left in it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct RunOptions {
  std::string stdin_bytes;
  bool close_stdin = false;
  bool close_stdout = false;
  bool close_stderr = false;
  // Standard error goes where standard output goes, as in `2>&1`.
  bool combine_output = false;
  // A file size limit (as `ulimit -f`, in bytes) with SIGXFSZ ignored, so
  // that writes past it fail with EFBIG.
  std::optional<long> file_size_limit;
};

struct RunResult {
  int status = -1;  // exit status, or -1 if a signal ended the process
  int signal = 0;
  std::string out;
  std::string err;
};

RunResult run_trevano(const std::string& folder, const std::vector<std::string>& args,
                      const RunOptions& options = {});

// Every entry of a folder by name: "file:" and its bytes, "dir", or "link:"
// and its target.
using FolderSnapshot = std::map<std::string, std::string>;
FolderSnapshot snapshot(const std::string& folder);

bool is_book_file(const std::string& name);  // BOOK.DAT or BOOK.DEF
// The snapshot less BOOK.DAT and BOOK.DEF.
FolderSnapshot without_book_files(FolderSnapshot entries);
