#pragma once
// Texts the Build window stores in a document, made ASCII: accents are taken off their letters
// (compatibility decomposition), every other character outside ASCII becomes "?". Tabs and line
// ends are kept; other control characters become "?" too.
#include <QString>

#include <string>

std::string toAsciiText(const QString& text);
