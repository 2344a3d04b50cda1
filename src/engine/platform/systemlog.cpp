/*
 * Opens syslog once, whichever thread comes first, and passes each line as data, so a percent sign
 * in it isn't read as a format.
 */
#include "engine/platform/systemlog.h"

#include <mutex>
#include <syslog.h>

namespace platform {

void writeSystemLog(const std::string& line)
{
    static std::once_flag opened;
    std::call_once(opened, [] { openlog("zelvarachord", LOG_PID, LOG_USER); });
    syslog(LOG_USER | LOG_DEBUG, "%s", line.c_str());
}

}
