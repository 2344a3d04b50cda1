/*
 * Looks up a row's settings record and returns a separate copy, throwing when there is none, so
 * callers can use the result without a null check.
 */
#include "engine/build/samplerecord.h"

#include "engine/core/alerts.h"
#include "engine/core/buildfailure.h"
#include "engine/document/document.h"

SampleSettingsPtr transferRecord(const Document& document, int row)
{
    const SampleSettingsConstPtr record = document.recordForRow(row);
    if (!record)
        throw BuildFailure::plan("The sample " + Quote() + std::string(document.sampleRow(row).name()) + EndQuote() +
                                 " has no settings in this document, so the bank can't be built.");
    return std::make_shared<SampleSettings>(*record);
}
