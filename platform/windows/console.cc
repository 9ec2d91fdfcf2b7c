// The console on Windows: the standard descriptors in binary mode, so that
// every byte goes out and comes in as it is (a text-mode descriptor would
// turn "\n" into "\r\n" and stop reading at a Ctrl-Z).
#include "platform/console.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/windows/wide_names.h"
#include "text/unicode.h"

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

namespace {

HANDLE console_output() {
  HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  return _isatty(1) && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

bool write_stdout_text(std::string_view utf8) {
  static HANDLE console = console_output();
  if (!console) return std::fwrite(utf8.data(), 1, utf8.size(), stdout) == utf8.size();
  static std::string held;  // a character cut at the end of the last call
  held.append(utf8);
  const std::size_t whole = whole_characters(held);
  const std::wstring wide = widen(held.substr(0, whole));
  held.erase(0, whole);
  if (std::fflush(stdout) != 0) return false;
  for (std::size_t done = 0; done < wide.size();) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16384));
    if (!WriteConsoleW(console, wide.data() + done, size, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

void write_stderr(std::string_view text) {
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void flush_stdout() { std::fflush(stdout); }

namespace {

// The console's mode as the program found it, given back when it ends.
HANDLE changed_console = nullptr;
DWORD mode_found = 0;

void restore_console_mode() { SetConsoleMode(changed_console, mode_found); }

}  // namespace

// A console that takes the terminal's escape sequences (Windows 10 and
// later, once asked); any other is given plain text. The mode it had is
// restored when the program ends.
bool stdout_is_terminal() {
  if (!_isatty(1)) return false;
  HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(console, &mode)) return false;
  if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
  if (!SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
  if (!changed_console) {
    changed_console = console;
    mode_found = mode;
    std::atexit(restore_console_mode);
  }
  return true;
}

bool read_stdin_byte(char& next) { return _read(0, &next, 1) == 1; }
