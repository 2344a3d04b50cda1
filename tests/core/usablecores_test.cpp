// The core count follows the affinity mask, not the machine.
#include "core/usablecores.h"

#include <gtest/gtest.h>

#include <sched.h>

TEST(UsableCores, FollowsTheAffinityMask)
{
    cpu_set_t saved;
    CPU_ZERO(&saved);
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(usableCoreCount(), size_t(CPU_COUNT(&saved)));

    // Narrowed to one CPU the process may use, as `taskset -c <n>` would.
    int first = 0;
    while (!CPU_ISSET(first, &saved))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const size_t narrowed = usableCoreCount();
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(narrowed, 1u);
}
