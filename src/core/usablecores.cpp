#include "core/usablecores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

size_t usableCoreCount()
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
        const int count = CPU_COUNT(&mask);
        if (count > 0)
            return size_t(count);
    }
    return std::max<size_t>(1, std::thread::hardware_concurrency());
}
