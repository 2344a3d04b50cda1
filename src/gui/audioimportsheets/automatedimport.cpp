/*
 * Packs one file's path, keys, loop flag and instrument name into an import request and returns
 * it; nothing is read or imported here, and the keys are passed on unchecked.
 */
#include "gui/audioimportsheets/automatedimport.h"

#include "engine/core/sampleautomationbundle.h"

ImportHandlers::SampleImport AddSampleToInstrumentFromFinderDropAutomated(const std::string& path,
                                                                          const std::filesystem::path& /*file*/,
                                                                          int32_t keyLow, int32_t keyBase,
                                                                          int32_t keyHigh, bool loop,
                                                                          const std::string& instrumentName)
{
    // Each call makes its own bundle, so the requests of one run share no keys or names. The
    // request takes over this reference at the end.
    auto bundle = std::make_shared<SampleAutomationBundle>();
    bundle->keyLow = keyLow;
    bundle->keyBase = keyBase;
    bundle->keyHigh = keyHigh;
    bundle->loopVal = loop;
    bundle->instrumentName = instrumentName;
    // The file is looked up again by its path.
    ImportHandlers::SampleImport import;
    import.file = std::filesystem::path(path);
    import.addToDocument = false;
    import.auditLibrary = true;
    import.bundle = std::move(bundle);
    import.quiet = true;
    return import;
}
