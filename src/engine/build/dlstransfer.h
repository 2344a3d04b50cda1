#pragma once
// Hands a whole document to a DLS creator for a Level 1 or Level 2 bank: the bank texts, every
// instrument (as the SoundFont transfer does), the level, and every sample row in the order the
// sample list shows with its values taken from its own SampleSettings record. The level is set
// once, before the samples, so a document without samples still builds at the level asked for.
//
// Throws BuildFailure (Plan) naming the sample when a sample row has no record.
#include <cstdint>

#include "engine/platform/windowhandle.h"

class Document;
class DLSCreator;

void transferDLS(const Document& document, DLSCreator& creator, int32_t level,
                 platform::WindowHandle documentWindow = {});
