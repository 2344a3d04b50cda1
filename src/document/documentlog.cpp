#include "document/documentlog.h"

namespace doclog {
void action(const std::string&) {}
}
