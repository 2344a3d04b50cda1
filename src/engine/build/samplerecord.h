#pragma once
// The SampleSettings record of a sample row as the bank transfers take it: a copy of the record
// found through the row's guid (the last record carrying it), which the bank's writer may keep
// while the document changes. A row without one stops the transfer with BuildFailure (Plan)
// naming the sample.
#include "engine/core/samplesettings.h"

class Document;

SampleSettingsPtr transferRecord(const Document& document, int row);
