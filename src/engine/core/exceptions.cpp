/*
 * Writes the failure's one-line text to standard error.
 */
#include "engine/core/exceptions.h"

#include <cstdio>

void CFTypeRefException::Log() const
{
    std::fprintf(stderr, "%s\n", logLine().c_str());
}
