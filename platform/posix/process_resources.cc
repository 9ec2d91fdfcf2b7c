// The open-files limit and glibc's mmap threshold.
#include "platform/process_resources.h"

#include <malloc.h>
#include <sys/resource.h>

// Only the soft limit can be raised without privilege, up to the hard one.
void allow_every_descriptor() {
  rlimit descriptors{};
  if (::getrlimit(RLIMIT_NOFILE, &descriptors) != 0 || descriptors.rlim_cur == descriptors.rlim_max)
    return;
  descriptors.rlim_cur = descriptors.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &descriptors);
}

// Setting the threshold by hand fixes it, and glibc's trim threshold with
// it, so that a heap's free top is given back too.
void map_allocations_from(std::size_t bytes) { mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes)); }
