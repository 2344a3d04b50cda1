#pragma once
// A document window in a private home, whose library previews play into a synthesizer without
// an audio output: a test renders what the window would have sent to the speakers.
#include "engine/platform/previewsynth.h"
#include "gui/docwindow/librarypreviewplayer.h"
#include "gui/docwindow/sfdocwindow.h"
#include "support/documentbuilder.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace docwindowtest {

class DocWindowFixture : public ::testing::Test {
protected:
    std::unique_ptr<SFDocWindow> makeWindow(std::unique_ptr<Document> document = nullptr, int screenWidth = 1280)
    {
        SFDocWindow::Environment env;
        env.libraryFolder = library.path();
        env.resourcesFolder = resources.path();
        env.previewSynth = [this] { return &synth; };
        env.screenWidth = screenWidth;
        return std::make_unique<SFDocWindow>(document ? std::move(document) : std::make_unique<Document>(),
                                             std::move(env));
    }

    // A document titled `title` with `samples` samples ("Sample 0.wav" on key 48, the next a key
    // higher, each guid "g<n>"), no instruments yet.
    static std::unique_ptr<Document> documentWithSamples(const std::string& title, int samples)
    {
        testsupport::DocumentBuilder doc(title);
        for (int i = 0; i < samples; ++i)
            doc.sample("g" + std::to_string(i), "Sample " + std::to_string(i) + ".wav", {0, 48 + i, 127});
        return doc.build();
    }

    testsupport::ScopedXdgHome home;
    testsupport::TempDir library;
    testsupport::TempDir resources;
    platform::PreviewSynth synth{platform::PreviewSynth::Options{.audioOutput = false}};
};

}
