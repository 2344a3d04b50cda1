#pragma once
// A document window in a private home, with a silent sound output that records what it was
// asked to play.
#include "gui/docwindow/librarypreviewplayer.h"
#include "gui/docwindow/sfdocwindow.h"
#include "support/documentbuilder.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace docwindowtest {

// Plays into a buffer: a test pulls the sound the player would have sent to the speakers.
class RecordingOutput : public LibraryPreviewPlayer::Output {
public:
    struct Shared {
        std::function<bool(float*, int)> pull;
        int rate = 0;
        int starts = 0;
        int stops = 0;
        bool available = true;
    };
    explicit RecordingOutput(std::shared_ptr<Shared> shared) : m(std::move(shared)) {}
    bool start(std::function<bool(float*, int)> pull, int rate) override
    {
        ++m->starts;
        if (!m->available)
            return false;
        m->pull = std::move(pull);
        m->rate = rate;
        return true;
    }
    void stop() override
    {
        ++m->stops;
        m->pull = nullptr;
    }

private:
    std::shared_ptr<Shared> m;
};

class DocWindowFixture : public ::testing::Test {
protected:
    std::unique_ptr<SFDocWindow> makeWindow(std::unique_ptr<Document> document = nullptr, int screenWidth = 1280)
    {
        SFDocWindow::Environment env;
        env.libraryFolder = library.path();
        env.resourcesFolder = resources.path();
        env.audio = std::make_unique<RecordingOutput>(sound);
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
    std::shared_ptr<RecordingOutput::Shared> sound = std::make_shared<RecordingOutput::Shared>();
};

}
