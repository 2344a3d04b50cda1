#pragma once
// The audio import of one document window: the import commands (menus, toolbar, context menus,
// the library panel's Import), the plain road (each file imported under the progress sheet) and
// the automated road (the files handed to the automated sample import sheet), drops on the sample
// list, the import of one file, and the search for missing library files at a build. Files that
// could not be imported are named to the user in one message at the end of each command.
#include "docwindow/docwindowhandlers.h"

#include <QMimeData>
#include <Qt>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "audioimport/importplan.h"
#include "audioimport/vnnavclass.h"

class SFDocWindow;

class AudioImportController final : public ImportHandlers {
public:
    struct Environment {
        // The modifier keys held now; none: the keyboard's live state.
        std::function<Qt::KeyboardModifiers()> modifiers;
        // The open dialog; none: a QFileDialog.
        VNNavClass::Chooser chooseFiles;
    };

    AudioImportController(SFDocWindow& window, Environment environment);

    // Every new window gets a controller with this environment.
    static void install(Environment environment);

    // ---- commands
    void AddButton_Action() override;
    void AddButton2_Action() override;
    void ImportSample(bool addToDocument, bool automate) override;
    void ButtonInput() override;
    void ImportSamplesWithAutomation(const VNNavClass& nav);
    void ImportSamplesWithoutAutomation(const VNNavClass& nav, bool addToDocument, bool auditLibrary);

    // ---- drops
    void SamplesLBox_DropObject(const QMimeData* item, int action) override;
    void AddSampleToInstrumentFromFinderDrop(const std::filesystem::path& file);
    void ImportFilesIntoLibrary(const std::vector<std::filesystem::path>& files) override;
    void ShowSampleAutomationSheetForLibrary() override;

    // ---- one file
    void ImportSingleSample(const std::filesystem::path& file, bool addToDocument, bool auditLibrary,
                            const SampleAutomationBundlePtr& bundle, bool quiet) override;

    // ---- missing library files
    void CheckForExistingSampleFiles(Document& document) override;
    // Converts a file found for a missing sample into the library; the new file's name or "".
    static std::string importIntoLibrary(const std::filesystem::path& file);

    // The message that names the files a command could not import.
    static std::string failureMessage();

private:
    bool shift() const;
    void statusLine(const std::string& text);
    void add(const importplan::Addition& addition);
    void SomethingChanged();
    // Runs a command's body; failures of the files it imports are named once at its end.
    template <class Body>
    void batch(Body&& body);
    void reportFailures();

    SFDocWindow& w;
    Environment m_env;
    int m_batchDepth = 0;
    std::vector<std::string> m_failures;
};
