#include "engine/platform/clock.h"

#include <locale.h>
#include <time.h>

namespace platform {

namespace {

// The user's LC_TIME conventions, without touching the process-wide locale. Made once: the
// action log reads the clock at the start of nearly every routine.
locale_t timeLocale()
{
    static const locale_t loc = [] {
        locale_t l = newlocale(LC_TIME_MASK, "", nullptr);
        return l ? l : newlocale(LC_TIME_MASK, "C", nullptr);
    }();
    return loc;
}

std::string formatTime(const char* pattern, const tm& t)
{
    char buf[256];
    locale_t loc = timeLocale();
    size_t n = loc ? strftime_l(buf, sizeof buf, pattern, &t, loc) : strftime(buf, sizeof buf, pattern, &t);
    return std::string(buf, n);
}

}

Moment SystemClock::now() const
{
    // The texts change once a second, and the action log asks for them on every logged call:
    // each thread formats a second once.
    thread_local time_t formattedSecond = -1;
    thread_local Moment formatted;
    const time_t secs = time(nullptr);
    if (secs != formattedSecond) {
        tm local{};
        localtime_r(&secs, &local);
        formatted.shortDate = formatTime("%x", local);
        formatted.longTime = formatTime("%X", local);
        formatted.totalSeconds = static_cast<std::int64_t>(secs);
        formattedSecond = secs;
    }
    return formatted;
}

}
