#pragma once
// Test set-up: a document's record to change in place, as a test arranges a case. The document
// hands its records out read-only and changes them through its own operations; a test that
// shapes a record directly (before or between the steps it checks) writes it here, with no
// notice to the document's views. Every record a document holds was made as a plain
// SampleSettings, so writing it is defined.
#include "engine/document/document.h"

#include <string>

namespace testsupport {

inline SampleSettings* writableRecord(const Document& document, const std::string& guid)
{
    return const_cast<SampleSettings*>(document.recordForGuid(guid).get());
}

}
