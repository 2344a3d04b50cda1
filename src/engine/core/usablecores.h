#pragma once
// How many cores this process may run on: the CPU mask it was started with (taskset, a container's
// cpuset), not the machine's count, so that a pool never starts more threads than can run at once.
unsigned usableCoreCount();
