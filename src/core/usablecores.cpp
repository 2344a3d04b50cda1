#include "core/usablecores.h"

#include <sched.h>

unsigned usableCoreCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    const int n = CPU_COUNT(&set);
    return n > 0 ? unsigned(n) : 1u;
}
