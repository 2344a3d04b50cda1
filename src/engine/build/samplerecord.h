#pragma once
// The SampleSettings record of a sample row as the bank transfers take it: found through the
// row's guid (the last record carrying it). A row without one stops the transfer with
// BuildFailure (Plan) naming the sample.
#include "engine/core/samplesettings.h"

class Document;

SampleSettingsPtr transferRecord(const Document& document, int row);
