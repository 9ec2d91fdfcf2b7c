// Interrupts on Windows: Ctrl-C, Ctrl-Break and the console being closed
// reach a console control handler, which runs on a thread of its own. The
// regions that hold interrupts back take a lock that the handler takes
// too, so the handler never sees a file half created.
#include "platform/interrupts.h"

#include <mutex>
#include <windows.h>

#include "platform/windows/wide_names.h"

namespace {

std::mutex hold;
std::wstring staging_path, data_path, definition_path;
bool staging_owned = false;
bool book_complete = false;

BOOL WINAPI on_console_event(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
    return FALSE;
  hold.lock();  // held until the process ends
  if (staging_owned) DeleteFileW(staging_path.c_str());
  if (!book_complete) {
    DeleteFileW(data_path.c_str());
    DeleteFileW(definition_path.c_str());
  }
  // The status of a process ended by Ctrl-C. The files still open are
  // marked for deletion and go when the process ends.
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

void install_interrupt_cleanup(const std::string& staging_name, const std::string& data_name,
                               const std::string& definition_name) {
  staging_path = widen(staging_name);
  data_path = widen(data_name);
  definition_path = widen(definition_name);
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

void set_staging_owned(bool owned) { staging_owned = owned; }

void keep_book_on_interrupt() {
  std::lock_guard<std::mutex> held(hold);
  book_complete = true;
}

InterruptsHeld::InterruptsHeld() { hold.lock(); }

InterruptsHeld::~InterruptsHeld() { hold.unlock(); }
