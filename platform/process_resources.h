// What the process may hold at once: a server that keeps many connections
// and many worker heaps asks for room for the one and a bound on the other.
#pragma once

#include <cstddef>

// Raises the process's limit of open files (sockets among them) as far as
// the system allows it to. Where there is no such limit, does nothing.
void allow_every_descriptor();

// Has every allocation of `bytes` or more mapped from the system and given
// back whole when freed, with the threshold fixed, where the C library
// would otherwise move it up as large blocks are freed and keep them in
// its heaps. Where the C library has no such setting, does nothing.
void map_allocations_from(std::size_t bytes);
