// fork/exec of the trevano binary: standard input from a file or a pipe,
// standard output and error through pipes (a file size limit set for the
// run would cut files short, not pipes).
#include "tests/support/run_tool.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/temp_dir.h"

// Starts a child process with chosen streams and limits, then gathers what it printed and how it
// ended. The ToolProcess constructor prepares arguments, environment and pipes, forks, and keeps
// the parent's end of each pipe. finish() drains the output, reaps the child and sets pid_ to -1,
// which tells the destructor that nothing is left to kill. The snapshot functions turn a folder
// into a map, so that states before and after a run compare with ==.
extern char** environ;

namespace {

struct Pipe {
  int read_end = -1, write_end = -1;
  Pipe() {
    int fds[2];
    // Close-on-exec keeps the spare ends out of the program; with its own copy of the stdin write
    // end it would never see end of file. The copies dup2 makes lack the flag and survive.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    read_end = fds[0];
    write_end = fds[1];
  }
};

// In the child, between fork and exec: only async-signal-safe calls.
void redirect(int fd, int target, bool close_it) {
  if (close_it) {
    close(target);
  } else if (dup2(fd, target) < 0) {
    // _exit skips the exit handlers and stdio buffers that fork copied from the test process.
    _exit(127);
  }
}

// A NULL-terminated array of pointers into `strings`, for exec.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
  // The pointers borrow the strings' storage, so `strings` must stay unchanged until exec.
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reads both pipes to their end at once, so that neither side can block the
// child while the other fills up.
void drain(int out_fd, int err_fd, std::string& out, std::string& err) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  // A descriptor of -1, as close_output() leaves it, is not counted, and poll ignores it.
  int open_count = (out_fd >= 0) + (err_fd >= 0);
  char buffer[65536];
  while (open_count > 0) {
    if (poll(fds, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A hangup sets revents without being asked for, so a closed pipe reaches the read below,
      // which returns 0.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

// The program to run: one of ours from the Windows build, through the
// emulator, when the tests are asked to test that build.
void append_program(const std::string& program, std::vector<std::string>& argv) {
  const char* emulator = std::getenv("TREVANO_TEST_EMULATOR");
  const char* programs = std::getenv("TREVANO_TEST_PROGRAMS");
  const bool ours = program == TREVANO_BINARY || program == TREVANO_VIEW_BINARY ||
                    program == TREVANO_LINT_BINARY;
  if (!ours || !programs) {
    argv.push_back(program);
    return;
  }
  // Splits at whitespace without regard to quotes: "wine64 -x" gives two arguments, and an unset
  // emulator gives none.
  std::istringstream words(emulator ? emulator : "");
  for (std::string word; words >> word;) argv.push_back(word);
  argv.push_back(std::string(programs) + "/" +
                 std::filesystem::path(program).filename().string() + ".exe");
}

}  // namespace

bool testing_windows_build() { return std::getenv("TREVANO_TEST_PROGRAMS") != nullptr; }

ToolProcess::ToolProcess(const std::string& folder, const std::vector<std::string>& args,
                         const RunOptions& options) {
  // Opened before the fork: the folder that holds it is gone when the
  // constructor returns.
  TempDir input_dir;
  write_file(input_dir.file("stdin"), options.stdin_bytes);
  const int input_file = open(input_dir.file("stdin").c_str(), O_RDONLY | O_CLOEXEC);
  if (input_file < 0) throw std::runtime_error("cannot open standard input file");
  Pipe in, out, err;

  // The order is wrapper, emulator, program, arguments: {"timeout", "20"} with {"--check", "BOOK"}
  // runs timeout 20 <program> --check BOOK.
  std::vector<std::string> argv_strings = options.wrapper;
  append_program(options.program, argv_strings);
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv = pointers_to(argv_strings);
  std::vector<std::string> env_strings;
  for (char** entry = environ; *entry; ++entry) env_strings.push_back(*entry);
  env_strings.insert(env_strings.end(), options.environment.begin(), options.environment.end());
  std::vector<char*> envp = pointers_to(env_strings);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    redirect(options.stdin_pipe ? in.read_end : input_file, 0, options.close_stdin);
    redirect(out.write_end, 1, options.close_stdout);
    // When combined, nothing writes to the error pipe, so result.err stays empty and both streams
    // arrive in result.out.
    redirect(options.combine_output ? out.write_end : err.write_end, 2, options.close_stderr);
    // Ignored signals stay ignored across exec, whereas a handler would be reset.
    for (int signal_number : options.ignored_signals) signal(signal_number, SIG_IGN);
    if (options.file_size_limit) {
      if (!options.file_size_signal) signal(SIGXFSZ, SIG_IGN);
      // Soft and hard limits are equal, so an unprivileged program cannot raise its own limit
      // again.
      rlimit limit{static_cast<rlim_t>(*options.file_size_limit),
                   static_cast<rlim_t>(*options.file_size_limit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.memory_limit) {
      rlimit limit{static_cast<rlim_t>(*options.memory_limit),
                   static_cast<rlim_t>(*options.memory_limit)};
      setrlimit(RLIMIT_AS, &limit);
    }
    // A signal that dumps core must not leave a core file in the folder.
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    execvpe(argv[0], argv.data(), envp.data());
    // Reached only if exec failed; the test then sees status 127.
    _exit(127);
  }
  // The parent must drop its copies of the write ends, or drain() would never meet the end of the
  // output.
  close(input_file);
  close(in.read_end);
  close(out.write_end);
  close(err.write_end);
  stdin_fd_ = in.write_end;
  out_fd_ = out.read_end;
  err_fd_ = err.read_end;
}

ToolProcess::~ToolProcess() {
  if (pid_ > 0) {
    // Killing first means finish() need not wait for the program to end of its own accord.
    kill(pid_, SIGKILL);
    finish();
  }
}

void ToolProcess::send_stdin_and_close(std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take only part: if 65536 of 100000 bytes go through, the next round sends the
    // other 34464.
    ssize_t n = write(stdin_fd_, bytes.data(), bytes.size());
    if (n <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  close(stdin_fd_);
  stdin_fd_ = -1;
}

void ToolProcess::close_output() {
  close(out_fd_);
  // Makes drain() pass over standard output, so a later finish() still works.
  out_fd_ = -1;
}

bool ToolProcess::wait_for_output_ending(std::string_view text) {
  char buffer[4096];
  // Checked before reading, so text that has already arrived returns true without blocking.
  while (!out_.ends_with(text)) {
    ssize_t n = read(out_fd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    out_.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

RunResult ToolProcess::finish() {
  // End of file on standard input releases a tool still waiting at its prompt; otherwise the drain
  // could wait forever.
  if (stdin_fd_ >= 0) close(stdin_fd_);
  stdin_fd_ = -1;
  RunResult result;
  drain(out_fd_, err_fd_, result.out, result.err);
  // Puts what wait_for_output_ending() already consumed back in front, so result.out is the whole
  // output in order.
  result.out.insert(0, out_);
  int wait_status = 0;
  // Waits only after draining, since a child blocked on a full pipe would never exit.
  if (waitpid(pid_, &wait_status, 0) != pid_) throw std::runtime_error("waitpid failed");
  pid_ = -1;
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) result.signal = WTERMSIG(wait_status);
  return result;
}

RunResult run_program(const std::string& folder, const std::vector<std::string>& args,
                      const RunOptions& options) {
  return ToolProcess(folder, args, options).finish();
}

bool wait_for_entry(const std::string& path) {
  for (int tries = 0; tries < 10000; ++tries) {
    // symlink_status does not follow links, which is why a dangling one counts as present.
    if (std::filesystem::exists(std::filesystem::symlink_status(path))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

FolderSnapshot snapshot(const std::string& folder) {
  FolderSnapshot entries;
  // Not recursive: a change inside a subfolder does not show, as that entry is just "dir".
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    // Links are tested first because is_directory() follows them and would record a link to a
    // folder as "dir".
    if (entry.is_symlink())
      entries[name] = "link:" + std::filesystem::read_symlink(entry.path()).string();
    else if (entry.is_directory())
      entries[name] = "dir";
    else
      entries[name] = "file:" + read_file(entry.path().string());
  }
  return entries;
}

bool is_book_file(const std::string& name) { return name == "BOOK.DAT" || name == "BOOK.DEF"; }

FolderSnapshot without_book_files(FolderSnapshot entries) {
  std::erase_if(entries, [](const auto& entry) { return is_book_file(entry.first); });
  return entries;
}
