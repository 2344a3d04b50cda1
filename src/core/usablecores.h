#pragma once
// How many cores this process may run on: its CPU affinity mask (sched_getaffinity), which a
// container or taskset may narrow, unlike std::thread::hardware_concurrency. At least 1.
unsigned usableCoreCount();
