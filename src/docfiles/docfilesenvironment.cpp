#include "docfiles/docfilesenvironment.h"

DocFilesEnvironment& DocFilesEnvironment::current()
{
    static DocFilesEnvironment installed;
    return installed;
}
