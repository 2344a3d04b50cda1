#pragma once
// A document window with its audition and sample editor collaborators over an offline
// synthesizer, in a private home whose library holds sine WAV files.
#include "engine/core/folders.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/previewsynth.h"
#include "engine/platform/services.h"
#include "gui/audition/auditioncontroller.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "gui/docwindow/sfdocwindow.h"
#include "gui/sampleeditor/sampleeditorcontroller.h"
#include "support/sinewav.h"
#include "support/testpaths.h"

#include <QItemSelectionModel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace editortest {

namespace fs = std::filesystem;

class EditorTest : public ::testing::Test {
protected:
    EditorTest() : services(platform::Services{.alertPresenter = alerts})
    {
        library = *fiLibraryFolder();
        AuditionController::Environment audition;
        audition.synth = [this]() -> platform::PreviewSynth& { return synth; };
        AuditionController::install(audition);
        SampleEditorController::Environment editor;
        editor.screenWidth = [this] { return screenWidth; };
        editor.inputHeld = [this] { return inputHeld; };
        SampleEditorController::install(editor);
    }
    ~EditorTest() override
    {
        DocWindowCollaborators::makers().audition = nullptr;
        DocWindowCollaborators::makers().sampleEditor = nullptr;
    }

    // A library file of `frames` frames of a sine.
    void addWav(const std::string& name, size_t frames)
    {
        testsupport::writeSineWav(library / name, {.rate = 44100, .dataBytes = uint32_t(frames * 2), .hz = 441.0});
    }

    // A sample from the library: "s<n>.wav", guid "g<n>", keys 48..84 on 60, 44100 frames, library
    // loop points 1000 and 5000.
    static Document::NewSample sample(int n)
    {
        Document::NewSample s;
        s.guid = "g" + std::to_string(n);
        s.sampleName = "s" + std::to_string(n) + ".wav";
        s.lowKey = "48";
        s.highKey = "84";
        s.baseKey = "60";
        s.loopStart = "1000";
        s.loopEnd = "5000";
        s.numSampleFrames = 44100;
        return s;
    }

    // A window over `count` such samples, one instrument holding them all.
    std::unique_ptr<SFDocWindow> makeWindow(int count, std::unique_ptr<Document> doc = nullptr)
    {
        if (!doc) {
            doc = std::make_unique<Document>();
            doc->setTitle("Bank");
            std::string guids;
            for (int i = 0; i < count; ++i) {
                addWav("s" + std::to_string(i) + ".wav", 44100);
                doc->AddSampleToDoc(sample(i));
                guids += (i ? ":" : "") + std::string("g") + std::to_string(i);
            }
            doc->CreateNewPresetFull("Strings", 0, 0, guids, "");
        }
        SFDocWindow::Environment env;
        env.libraryFolder = library;
        env.screenWidth = screenWidth;
        auto w = std::make_unique<SFDocWindow>(std::move(doc), std::move(env));
        w->open();
        w->document().setDirty(false);
        return w;
    }

    static void select(SFDocWindow& w, std::vector<int> rows)
    {
        QItemSelectionModel* sel = w.SamplesLBox->selectionModel();
        sel->clearSelection();
        for (int r : rows)
            sel->select(w.SamplesLBox->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    static SampleEditorController& editor(SFDocWindow& w)
    {
        auto* c = dynamic_cast<SampleEditorController*>(w.handlers.sampleEditor.get());
        EXPECT_NE(c, nullptr);
        return *c;
    }
    // Lets the preview that opening the editor asked for be built, so the controls are enabled.
    static void settle(SFDocWindow& w)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.state.isPlayerLoading; }, 5000));
    }
    // What a user's drag of a slider to `value` ending over it does.
    template <class Slider>
    static void drag(Slider* s, int value)
    {
        s->mouseWithin = true;
        s->SetValue(value);
        emit s->MouseUp();
        s->mouseWithin = false;
    }
    std::vector<std::string> warnings() const
    {
        std::vector<std::string> out;
        for (const auto& e : alerts->events())
            if (e.kind == "warning")
                out.push_back(e.text);
        return out;
    }

    testsupport::ScopedXdgHome home;
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices services;
    platform::PreviewSynth synth{platform::PreviewSynth::Options{.audioOutput = false}};
    fs::path library;
    int screenWidth = 1280;
    bool inputHeld = false;
};

}
