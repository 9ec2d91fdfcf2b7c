// Interrupts on Windows: Ctrl-C, Ctrl-Break and the console being closed
// reach a console control handler, which runs on a thread of its own. The
// regions that hold interrupts back take a lock that the handler takes
// too, so the handler never sees a file half created. The lock may be
// taken again by the thread that holds it, to change a mark in a hold.
#include "platform/interrupts.h"

#include <mutex>
#include <vector>
#include <windows.h>

#include "platform/windows/wide_names.h"

namespace {

std::recursive_mutex hold;
std::vector<std::wstring> paths;
std::vector<bool> marked;

BOOL WINAPI on_console_event(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
    return FALSE;
  hold.lock();  // held until the process ends
  for (std::size_t i = 0; i < paths.size(); ++i)
    if (marked[i]) DeleteFileW(paths[i].c_str());
  // The status of a process ended by Ctrl-C. The files still open are
  // marked for deletion and go when the process ends.
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

void install_interrupt_cleanup(const std::vector<std::string>& names) {
  for (const std::string& name : names) paths.push_back(widen(name));
  marked.assign(paths.size(), false);
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

// Marks are changed under the hold: the handler reads them on a thread of
// its own.
void remove_on_interrupt(std::size_t index, bool remove) {
  std::lock_guard<std::recursive_mutex> held(hold);
  if (index < marked.size()) marked[index] = remove;
}

InterruptsHeld::InterruptsHeld() { hold.lock(); }

InterruptsHeld::~InterruptsHeld() { hold.unlock(); }
