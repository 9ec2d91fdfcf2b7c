// Windows has neither a soft limit of open handles nor a moving mmap
// threshold in its heap: both asks need nothing here.
#include "platform/process_resources.h"

void allow_every_descriptor() {}

void map_allocations_from(std::size_t) {}
