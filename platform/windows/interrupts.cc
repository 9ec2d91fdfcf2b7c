// Interrupts on Windows: Ctrl-C, Ctrl-Break and the console being closed
// reach a console control handler, which runs on a thread of its own. The
// regions that hold interrupts back take a lock that the handler takes
// too, so the handler never sees a file half created. The lock may be
// taken again by the thread that holds it, to change a mark in a hold.
#include "platform/interrupts.h"

#include <atomic>
#include <mutex>
#include <vector>
#include <windows.h>

#include "platform/windows/wide_names.h"

namespace {

std::recursive_mutex hold;
std::vector<std::wstring> paths;
std::vector<bool> marked;

bool is_folder(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL WINAPI on_console_event(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
    return FALSE;
  hold.lock();  // held until the process ends
  // A folder is named before the files in it, and removed after them.
  for (std::size_t i = 0; i < paths.size(); ++i)
    if (marked[i] && !is_folder(paths[i])) DeleteFileW(paths[i].c_str());
  for (std::size_t i = paths.size(); i-- > 0;)
    if (marked[i] && is_folder(paths[i])) RemoveDirectoryW(paths[i].c_str());
  // The status of a process ended by Ctrl-C. The files still open are
  // marked for deletion and go when the process ends.
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

std::atomic<bool> interrupt_mark{false};

BOOL WINAPI on_noted_event(DWORD event) {
  if (event != CTRL_C_EVENT) return FALSE;
  if (interrupt_mark.exchange(true)) ExitProcess(STATUS_CONTROL_C_EXIT);
  return TRUE;
}

}  // namespace

void install_interrupt_cleanup() { SetConsoleCtrlHandler(on_console_event, TRUE); }

std::size_t watch_on_interrupt(const std::string& name, bool remove) {
  std::lock_guard<std::recursive_mutex> held(hold);
  paths.push_back(widen(name));
  marked.push_back(remove);
  return paths.size() - 1;
}

// Marks are changed under the hold: the handler reads them on a thread of
// its own.
void remove_on_interrupt(std::size_t index, bool remove) {
  std::lock_guard<std::recursive_mutex> held(hold);
  if (index < marked.size()) marked[index] = remove;
}

InterruptsHeld::InterruptsHeld() { hold.lock(); }

InterruptsHeld::~InterruptsHeld() { hold.unlock(); }

void note_interrupts() { SetConsoleCtrlHandler(on_noted_event, TRUE); }

bool interrupt_noted() { return interrupt_mark; }

void end_as_interrupted() { ExitProcess(STATUS_CONTROL_C_EXIT); }
