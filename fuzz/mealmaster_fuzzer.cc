// Fuzz target: arbitrary bytes as a MealMaster file (the seeds are MealMaster files),
// read by the importer a line at a time. Every recipe it gives must make a
// recipe source that translates cleanly; a crash, undefined behaviour or
// anything else is a bug.
#include <cstddef>
#include <cstdint>

#include "fuzz/import_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  import_bytes(data, size);
  return 0;
}
