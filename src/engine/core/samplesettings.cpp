/*
 * Gives a record its guid: a newly generated one, or the caller's.
 */
#include "engine/core/samplesettings.h"

#include "engine/core/guid.h"

#include <utility>

SampleSettings::SampleSettings() : guid(GenerateGUID(true)) {}

SampleSettings::SampleSettings(std::string knownGuid) : guid(std::move(knownGuid)) {}
