// The console on Windows: the standard descriptors in binary mode, so that
// every byte goes out and comes in as it is (a text-mode descriptor would
// turn "\n" into "\r\n" and stop reading at a Ctrl-Z).
#include "platform/console.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/windows/wide_names.h"

void ensure_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    // A descriptor that is closed gets the null device, which takes the
    // lowest free number: this one.
    if (_get_osfhandle(fd) == -1) (void)_open("NUL", _O_RDWR | _O_BINARY);
    _setmode(fd, _O_BINARY);
  }
}

// The command line as Windows keeps it, in UTF-16, rather than argv, which
// holds it in the system's ANSI code page.
std::vector<std::string> program_arguments(int, char**) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide && i < count; ++i) arguments.push_back(narrow(wide[i]));
  LocalFree(wide);
  return arguments;
}

void write_stdout(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void write_stderr(std::string_view text) {
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void flush_stdout() { std::fflush(stdout); }

// A console that takes the terminal's escape sequences (Windows 10 and
// later, once asked); any other is given plain text.
bool stdout_is_terminal() {
  if (!_isatty(1)) return false;
  HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  return GetConsoleMode(console, &mode) &&
         SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

bool read_stdin_byte(char& next) { return _read(0, &next, 1) == 1; }
