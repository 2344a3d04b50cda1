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
