#include "platform/clock.h"

#include <locale.h>
#include <time.h>

namespace platform {

namespace {

std::string formatTime(const char* pattern, const tm& t)
{
    // The user's LC_TIME conventions, without touching the process-wide locale.
    locale_t loc = newlocale(LC_TIME_MASK, "", nullptr);
    if (!loc)
        loc = newlocale(LC_TIME_MASK, "C", nullptr);
    char buf[256];
    size_t n = loc ? strftime_l(buf, sizeof buf, pattern, &t, loc) : strftime(buf, sizeof buf, pattern, &t);
    if (loc)
        freelocale(loc);
    return std::string(buf, n);
}

}

Moment SystemClock::now() const
{
    time_t secs = time(nullptr);
    tm local{};
    localtime_r(&secs, &local);
    Moment m;
    m.shortDate = formatTime("%x", local);
    m.longTime = formatTime("%X", local);
    m.totalSeconds = static_cast<std::int64_t>(secs);
    return m;
}

}
