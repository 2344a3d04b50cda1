#include "banktransfer/samplerecord.h"

#include "core/alerts.h"
#include "core/buildfailure.h"
#include "document/document.h"

SampleSettingsPtr transferRecord(const Document& document, int row)
{
    SampleSettingsPtr record = document.recordForRow(row);
    if (!record)
        throw BuildFailure::plan("The sample " + Quote() + std::string(document.sampleRow(row).name()) + EndQuote() +
                                 " has no settings in this document, so the bank can't be built.");
    return record;
}
