/*
 * Keeps the one installed environment, created empty on first use.
 */
#include "gui/document/docfilesenvironment.h"

DocFilesEnvironment& DocFilesEnvironment::current()
{
    static DocFilesEnvironment installed;
    return installed;
}
