#pragma once
// How many cores this process may run on: the CPUs of its affinity mask (a container or
// `taskset` may allow fewer than the machine has), at least 1. Pools of worker threads size
// themselves by this, never by the machine's total.
#include <cstddef>

size_t usableCoreCount();
