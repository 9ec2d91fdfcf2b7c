// Running the same work for many items on every core of the machine.
#pragma once

#include <cstddef>
#include <functional>

// Calls `work(i)` once for each i below `count`, on as many threads as the
// machine has cores, and returns when every call has. The first exception
// a call throws is thrown again here, once the other threads are done.
void on_every_core(std::size_t count, const std::function<void(std::size_t)>& work);
