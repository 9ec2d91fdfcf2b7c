// The entry point: checks the command line, runs the build, and is the one
// place where a failed run is reported and cleaned up. Every way out of the
// build, whatever was thrown, goes through that one path.
#include <exception>
#include <optional>

#include "bookfiles/data_format.h"
#include "bookfiles/definition_format.h"
#include "driver/build_cookbook.h"
#include "platform/console.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/interrupts.h"
#include "translate/recipe_faults.h"

namespace {

constexpr int kFailureStatus = 255;

// The same on every system, so that a build gives the same output anywhere.
constexpr const char* kBanner = "Cookbook creation utility v1.00. trevano 1.0.\r\n";

// Reports the failure and removes what a failed run leaves: the staging
// file if this run created it, and both book files.
int fail_run(const std::string& book_name, std::optional<BuildContext>& context) {
  write_stderr(build_failure_line(message_of(std::current_exception())) + "\r\n");
  if (context) context->staging.remove();
  remove_file(data_file_name(book_name));
  remove_file(definition_file_name(book_name));
  return kFailureStatus;
}

}  // namespace

int main(int argc, char** argv) {
  ensure_standard_descriptors();
  const std::vector<std::string> args = program_arguments(argc, argv);
  if (args.size() != 1) {
    write_stderr("Usage: TREVANO bookname\r\n");
    return kFailureStatus;
  }
  const std::string& book_name = args[0];
  std::optional<BuildContext> context;
  try {
    write_stdout(kBanner);
    // An interrupt removes the staging file while this run owns it, and the
    // book files until the book is complete.
    install_interrupt_cleanup();
    const std::string staging_name = StagingFile::choose_name();
    context.emplace(book_name, staging_name, watch_on_interrupt(staging_name, false));
    const std::size_t data_slot = watch_on_interrupt(data_file_name(book_name), true);
    const std::size_t definition_slot = watch_on_interrupt(definition_file_name(book_name), true);
    build_cookbook(*context);
    // The last line is out before the book is let go of: a reader of
    // standard output that has gone (SIGPIPE) still takes the book away.
    flush_stdout();
    remove_on_interrupt(data_slot, false);
    remove_on_interrupt(definition_slot, false);
    context->staging.remove();
  } catch (...) {
    return fail_run(book_name, context);
  }
  return 0;
}
