/*
 * Passes a dropped sample with preset keys, loop choice and instrument name to the window's import
 * handler, bundled so that the import can take them from there. The call runs inside HandlerGuard
 * under the method's name, and the window's import handler must already be set.
 */
#include "importsheets/automatedimport.h"

#include "core/handlerguard.h"
#include "core/sampleautomationbundle.h"
#include "docwindow/sfdocwindow.h"

void AddSampleToInstrumentFromFinderDropAutomated(SFDocWindow& window, const std::string& path,
                                                  const std::filesystem::path& /*file*/, int32_t keyLow,
                                                  int32_t keyBase, int32_t keyHigh, bool loop,
                                                  const std::string& instrumentName)
{
    HandlerGuard::run("SFDocWindow Method: AddSampleToInstrumentFromFinderDropAutomated", [&] {
        // Shared ownership lets the import hold the values beyond this call if it needs to.
        auto bundle = std::make_shared<SampleAutomationBundle>();
        bundle->keyLow = keyLow;
        bundle->keyBase = keyBase;
        bundle->keyHigh = keyHigh;
        bundle->loopVal = loop;
        bundle->instrumentName = instrumentName;
        // The file is looked up again by its path.
        window.handlers.import->ImportSingleSample(std::filesystem::path(path), false, true, bundle, true);
    });
}
