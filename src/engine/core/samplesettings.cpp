#include "engine/core/samplesettings.h"

#include "engine/core/guid.h"

SampleSettings::SampleSettings() : guid(GenerateGUID(true)) {}
