#pragma once
// The current moment as the log and file names show it: the system's short date and long time
// forms, and a count of seconds. One Moment is taken per operation so all its texts agree.
#include <cstdint>
#include <mutex>
#include <string>

namespace platform {

struct Moment {
    std::string shortDate;         // e.g. "12/17/26" in an English locale
    std::string longTime;          // e.g. "09:05:03 AM"
    std::int64_t totalSeconds = 0; // seconds since the Unix epoch
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual Moment now() const = 0;
};

// Formats with the user's LC_TIME locale (strftime "%x" and "%X").
class SystemClock final : public Clock {
public:
    Moment now() const override;
};

// Answers whatever moment the test set; thread-safe so worker-thread tests can use it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(Moment m = {"12/17/26", "9:05:03 AM", 1797500703}) : m_moment(std::move(m)) {}
    Moment now() const override
    {
        std::lock_guard lock(m_mutex);
        return m_moment;
    }
    void set(Moment m)
    {
        std::lock_guard lock(m_mutex);
        m_moment = std::move(m);
    }

private:
    mutable std::mutex m_mutex;
    Moment m_moment;
};

}
