#pragma once
// The system's diagnostic log: syslog at debug priority under the name "zelvarachord", which
// journald keeps (`journalctl -t zelvarachord`). Nothing reaches the terminal; without a log
// daemon the line is dropped.
#include <string>

namespace platform {

void writeSystemLog(const std::string& line);

}
