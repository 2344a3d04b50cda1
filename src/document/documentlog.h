#pragma once
// The action log lines of the document layer.
#include <string>

namespace doclog {
void action(const std::string& text);
}
