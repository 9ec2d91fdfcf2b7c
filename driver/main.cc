// The entry point: checks the command line, runs the build, and is the one
// place where a failed run is reported and cleaned up.
#include "bookfiles/data_file.h"
#include "bookfiles/definition_file.h"
#include "driver/build_cookbook.h"
#include "platform/fatal.h"
#include "platform/console.h"
#include "platform/interrupts.h"

namespace {

constexpr int kFailureStatus = 255;

void report_failure(const char* message) {
  write_stderr(std::string("ERROR: ") + message + "\r\n");
}

}  // namespace

int main(int argc, char** argv) {
  ensure_standard_descriptors();
  if (argc != 2) {
    write_stderr("Usage: TREVANO bookname\r\n");
    return kFailureStatus;
  }
  write_stdout("Cookbook creation utility v1.00. trevano, for POSIX systems.\r\n");

  BuildContext context{argv[1], StagingFile(StagingFile::choose_name())};
  install_interrupt_cleanup(context.staging.name(), data_file_name(context.book_name),
                            definition_file_name(context.book_name));
  try {
    build_cookbook(context);
  } catch (const FatalError& error) {
    report_failure(error.what());
    remove_partial_book(context);
    return kFailureStatus;
  }
  keep_book_on_interrupt();
  context.staging.remove();
  return 0;
}
