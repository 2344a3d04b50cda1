#include "core/samplesettings.h"

#include "core/guid.h"

SampleSettings::SampleSettings() : guid(GenerateGUID(true)) {}
