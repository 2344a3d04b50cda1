#include "engine/core/usablecores.h"

#include <sched.h>
#include <thread>

unsigned usableCoreCount()
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
        const int allowed = CPU_COUNT(&mask);
        if (allowed > 0)
            return static_cast<unsigned>(allowed);
    }
    // A mask wider than cpu_set_t (over 1024 CPUs) fails above; the machine's count is then the
    // best guess.
    const unsigned machine = std::thread::hardware_concurrency();
    return machine > 0 ? machine : 1;
}
