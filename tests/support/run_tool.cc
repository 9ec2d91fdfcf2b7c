// fork/exec of the trevano binary: standard input from a file, standard
// output and error through pipes (a file size limit set for the run would
// cut files short, not pipes).
#include "tests/support/run_tool.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <filesystem>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

namespace {

// In the child, between fork and exec: only async-signal-safe calls.
void redirect(int fd, int target, bool close_it) {
  if (close_it) {
    close(target);
  } else if (dup2(fd, target) < 0) {
    _exit(127);
  }
}

struct Pipe {
  int read_end = -1, write_end = -1;
  Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    read_end = fds[0];
    write_end = fds[1];
  }
};

// Reads both pipes to their end at once, so that neither side can block the
// child while the other fills up.
void drain(int out_fd, int err_fd, std::string& out, std::string& err) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open_count = 2;
  char buffer[65536];
  while (open_count > 0) {
    if (poll(fds, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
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

}  // namespace

RunResult run_trevano(const std::string& folder, const std::vector<std::string>& args,
                      const RunOptions& options) {
  TempDir streams;
  const std::string in = streams.file("stdin");
  write_file(in, options.stdin_bytes);
  Pipe out, err;

  std::vector<std::string> argv_strings = {TREVANO_BINARY};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argv_strings) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int in_fd = open(in.c_str(), O_RDONLY);
    if (in_fd < 0 || chdir(folder.c_str()) != 0) _exit(127);
    redirect(in_fd, 0, options.close_stdin);
    redirect(out.write_end, 1, options.close_stdout);
    redirect(options.combine_output ? out.write_end : err.write_end, 2, options.close_stderr);
    close(in_fd);
    if (options.file_size_limit) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{static_cast<rlim_t>(*options.file_size_limit),
                   static_cast<rlim_t>(*options.file_size_limit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out.write_end);
  close(err.write_end);
  RunResult result;
  drain(out.read_end, err.read_end, result.out, result.err);
  int wait_status = 0;
  if (waitpid(pid, &wait_status, 0) != pid) throw std::runtime_error("waitpid failed");

  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) result.signal = WTERMSIG(wait_status);
  return result;
}

FolderSnapshot snapshot(const std::string& folder) {
  FolderSnapshot entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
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
