// Fuzz target: arbitrary bytes as one recipe, through the whole translation
// (line splitting, sections, markup, the page writer) in memory. A recipe
// must give a page or fail with the tool's error; anything else (a crash,
// undefined behaviour, another exception) is a bug.
#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/fatal.h"
#include "platform/file_writer.h"
#include "platform/files.h"
#include "translate/compile_recipe.h"
#include "translate/section_reader.h"

namespace {

// An in-memory file holding `size` bytes of `data`, read from its start.
int memory_file(const std::uint8_t* data, std::size_t size) {
  int fd = memfd_create("recipe", MFD_CLOEXEC);
  if (fd < 0) __builtin_trap();
  for (std::size_t done = 0; done < size;) {
    ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) __builtin_trap();
    done += static_cast<std::size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  UniqueFd recipe(memory_file(data, size));
  FileWriter page(memory_file(nullptr, 0));
  TranslationState state;
  state.reset_for_recipe();
  try {
    translate_recipe(recipe.get(), state, page);
    page.close();
  } catch (const FatalError&) {
    // A recipe the tool refuses, with its message: an expected outcome.
  }
  return 0;
}
