// Running a program in a folder (our own built programs, or the tools the
// tests drive: a browser, cmake, groff, dpkg-deb), and looking at what a run
// left in it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

struct RunOptions {
  std::string stdin_bytes;
  // Standard input is a pipe that the test writes through ToolProcess
  // instead of stdin_bytes, so the tool waits at its prompt.
  bool stdin_pipe = false;
  bool close_stdin = false;
  bool close_stdout = false;
  bool close_stderr = false;
  // Standard error goes where standard output goes, as in `2>&1`.
  bool combine_output = false;
  // A file size limit (as `ulimit -f`, in bytes) with SIGXFSZ ignored, so
  // that writes past it fail with EFBIG; or, with file_size_signal, not
  // ignored, so that the first write past it raises the signal.
  std::optional<long> file_size_limit;
  bool file_size_signal = false;
  // A limit of the address space (as `ulimit -v`, in bytes).
  std::optional<long> memory_limit;
  // Signals ignored when the tool starts, as under `nohup`.
  std::vector<int> ignored_signals;
  // "NAME=value" entries added to the environment.
  std::vector<std::string> environment;
  // A command that runs the tool, e.g. {"valgrind", "-q"}.
  std::vector<std::string> wrapper;
  // The program to run: trevano unless this names another.
  std::string program = TREVANO_BINARY;
};

// Whether the tests run the Windows build of the programs (through an
// emulator such as Wine) rather than the one beside them: set
// TREVANO_TEST_PROGRAMS to the Windows build folder and
// TREVANO_TEST_EMULATOR to the command that runs a Windows program.
bool testing_windows_build();

// Skips a test that needs what only POSIX gives a program, saying what.
#define SKIP_ON_WINDOWS_BUILD(what)                                         \
  if (testing_windows_build()) GTEST_SKIP() << "not on the Windows build: " \
                                            << what

// Whether RunOptions::memory_limit can be used: not in a build with
// AddressSanitizer, whose shadow memory needs far more address space.
inline bool address_space_limit_works() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#else
  return true;
#endif
}

struct RunResult {
  int status = -1;  // exit status, or -1 if a signal ended the process
  int signal = 0;
  std::string out;
  std::string err;
};

// The tool running in the background, for tests that act while it runs.
class ToolProcess {
 public:
  ToolProcess(const std::string& folder, const std::vector<std::string>& args,
              const RunOptions& options);
  ~ToolProcess();
  ToolProcess(const ToolProcess&) = delete;
  ToolProcess& operator=(const ToolProcess&) = delete;

  pid_t pid() const { return pid_; }
  // With stdin_pipe: writes to the tool's standard input, then closes it.
  void send_stdin_and_close(std::string_view bytes);
  // Reads standard output until it ends with `text` or reaches its end;
  // returns whether it ends with `text`.
  bool wait_for_output_ending(std::string_view text);
  // What standard output has given so far, through wait_for_output_ending.
  const std::string& output() const { return out_; }
  // Closes the reading end of standard output, as `| head` does when it
  // has read enough.
  void close_output();
  // Reads standard output and error to their ends and waits for the exit.
  RunResult finish();

 private:
  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  std::string out_;
};

// The environment that makes the fault shim fail call number `n` of a
// kind ("TREVANO_FAULT_AT" for the writes of produced files,
// "TREVANO_READ_FAULT_AT" for the reads of input files,
// "TREVANO_LINK_FAULT_AT" for the links and renames that name files) with
// `error`, marking the file `mark` when it does.
inline std::vector<std::string> fault_environment(const std::string& kind, int n, int error,
                                                  const std::string& mark) {
  return {"LD_PRELOAD=" FAULT_SHIM, kind + "=" + std::to_string(n),
          "TREVANO_FAULT_ERRNO=" + std::to_string(error), "TREVANO_FAULT_MARK=" + mark,
          // A sanitizer runtime wants to be loaded first; the shim only
          // passes calls on.
          "ASAN_OPTIONS=verify_asan_link_order=0"};
}

// Runs `options.program` (trevano unless set) with `args` in `folder`.
RunResult run_program(const std::string& folder, const std::vector<std::string>& args,
                      const RunOptions& options = {});

// Runs trevano-view with `args` in `folder`.
inline RunResult run_view(const std::string& folder, const std::vector<std::string>& args,
                          RunOptions options = {}) {
  options.program = TREVANO_VIEW_BINARY;
  return run_program(folder, args, options);
}

// The book files that trevano builds of the complete-book case: a sound
// book of three pages for the viewer's tests to read.
#define TREVANO_BUILT_BOOK TREVANO_CASES_DIR "/complete-book/expected/files"

// Every entry of a folder by name: "file:" and its bytes, "dir", or "link:"
// and its target.
using FolderSnapshot = std::map<std::string, std::string>;
FolderSnapshot snapshot(const std::string& folder);

// Waits up to ten seconds for an entry (a dangling link too) to appear;
// whether it did.
bool wait_for_entry(const std::string& path);

bool is_book_file(const std::string& name);  // BOOK.DAT or BOOK.DEF
// The snapshot less BOOK.DAT and BOOK.DEF.
FolderSnapshot without_book_files(FolderSnapshot entries);
