#pragma once
// What a document window carries between its events beside the document itself (which holds the
// rows, records, build settings, title, file and modified state): the sample editor's working
// values, the preview's parameters, MIDI and list flags, and the import's files. Plain values with
// their starting values; properties that nothing reads are left out.
#include "engine/core/samplesettings.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct DocWindowState {
    // ---- the document
    // Guids of samples no instrument uses, from index 1 on; index 0 stays empty.
    std::vector<std::string> unusedarray{std::string()};
    bool SampleParametersNotYetSet = false;
    void ResetUnusedArray() { unusedarray.assign(1, std::string()); }

    // ---- the sample editor
    int32_t sampleEditorLowKey = 60;
    int32_t sampleEditorHighKey = 72;
    int32_t sampleEditorBaseKey = 60;
    int32_t sampleEditorGMDrum = 60;
    int32_t sampleEditorLoopState = 0;
    int32_t sampleEditorEnvVolumeShutdownTime = 0;
    int32_t sampleEditorEnvVolumeVelToAttack = 0;
    int32_t sampleEditorEnvVolumeKeyToHold = 0;
    int32_t sampleEditorEnvVolumeKeyToDecay = 0;
    bool sampleEditorModLFOPitch = true;
    bool editingMultipleSamples = false;
    double loopStartValue = 0;
    double loopEndValue = 0;
    std::string currentSampleName;
    std::string currentInstrumentName;
    bool ADSRPitchFieldKeypress = false;
    int32_t lastField = -1;
    int32_t triAttack = 0, triDecay = 0, triSustain = 0, triRelease = 0;
    int32_t lastattack = 0, lastdecay = 0, lastSustain = 0, lastRelease = 0;
    int32_t lastVibFreq = 0;
    int32_t triVibFreq = 0;
    int32_t triVibFreqMultiplier = 0;

    // ---- the sample preview
    bool isPlayerLoading = false;
    bool DontModifyLoopValues = false;
    std::string sampleEditorPreviewModLFOPitch, sampleEditorPreviewtriHold, sampleEditorPreviewVelocityBottom,
        sampleEditorPreviewVelocityTop;

    // ---- the lists: focus, clicks and drags
    bool instListBoxHasFocus = false;
    bool smplListBoxHasFocus = false;
    bool libraryHasFocus = false;
    int32_t LastClickRow = 0, LastClickCell = 0, LastClick = 0;
    int32_t whichRow = 0;
    bool selectAll = false;
    int32_t MouseStartX = 0, MouseStartY = 0;
    bool OKToEnableRemoveInst = false, OKToEnableEditSample = false, OKToEnableRemoveSample = false,
         OKToEnableAddSample = false, OKToEnableRemoveInstSample = false;

    // ---- library, import and files
    bool libraryPreviewing = false;
    std::vector<std::filesystem::path> droppedSamples;
    std::vector<std::string> droppedSamplesPaths;
    std::vector<std::filesystem::path> samplesToSelect;
    std::string lastError;
    bool isLibraryWindowOpen = false;

    // The values the window's opening gives (flags that start the editing afresh).
    void applyOpenValues();
    // The title of a new document: "untitled" while fewer than two new documents were made, else
    // "untitled " and the count.
    static std::string firstTitle(int32_t newDocCount);
};
