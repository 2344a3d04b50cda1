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
    int32_t sampleEditorChorus = 0;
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
    SampleSettingsPtr currentSampleSettings;
    std::string sampleEditorPreviewFilename;
    int32_t sampleEditorPreviewPan = 0, sampleEditorPreviewReverb = 0, sampleEditorPreviewChorus = 0;
    int32_t sampleEditorPreviewDelay = 0, sampleEditorPreviewAttack = 0, sampleEditorPreviewHold = 0,
            sampleEditorPreviewDecay = 0, sampleEditorPreviewSustain = 0, sampleEditorPreviewRelease = 0,
            sampleEditorPreviewVibDelay = 0, sampleEditorPreviewVibFreq = 0, sampleEditorPreviewVibLFOPitch = 0,
            sampleEditorPreviewCoarseTune = 0, sampleEditorPreviewFineTune = 0, sampleEditorPreviewExclusive = 0,
            sampleEditorPreviewVelocity = 0;
    double sampleEditorPreviewLoopStart = 0, sampleEditorPreviewLoopEnd = 0;
    int32_t sampleEditorPreviewOriginalPitch = 0, sampleEditorPreviewModType = 0;
    std::string sampleEditorPreviewModLFOPitch, sampleEditorPreviewtriHold, sampleEditorPreviewVelocityBottom,
        sampleEditorPreviewVelocityTop;

    // ---- players and MIDI
    bool midiActive = false;
    bool midiInstActive = false;
    std::array<int32_t, 128> noteVelocity{};
    int32_t lastMode = 1;
    bool tempSelectionMode = false;
    std::string mousedOverMidiNoteMessage;

    // ---- the lists: focus, clicks and drags
    bool instListBoxHasFocus = false;
    bool smplListBoxHasFocus = false;
    bool libraryHasFocus = false;
    int32_t LastClickRow = 0, LastClickCell = 0, LastClick = 0;
    int32_t samplesListRowHeight = 0;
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
