#pragma once
// The questions about a document's samples whose library file is missing, one sample after
// another in sample-row order: find the file or remove the sample. A file found outside the
// library is converted into it on a worker under the import sheet, whose Cancel stops the
// conversion (nothing is left behind, and the question is asked again); the window stays live
// meanwhile, and the questions go on once the conversion has ended. When every sample has been
// dealt with, `then` runs. The search belongs to its window: closing the window ends it, and
// `then` is not called.
#include "engine/core/workerrunner.h"
#include "gui/document/samplereferences.h"

#include <QObject>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DocFilesHost;

class MissingSampleSearch : public QObject {
public:
    // Starts the questions about every sample of the window's document whose library file is
    // missing. Returns once the first conversion (if any) is under way; with nothing to convert
    // every question is asked, and `then` run, before it returns.
    static void start(std::shared_ptr<DocFilesHost> window, std::function<void()> then);

    ~MissingSampleSearch() override;
    MissingSampleSearch(const MissingSampleSearch&) = delete;
    MissingSampleSearch& operator=(const MissingSampleSearch&) = delete;

private:
    MissingSampleSearch(std::shared_ptr<DocFilesHost> window, std::vector<samplereferences::Missing> missing,
                        std::function<void()> then);

    // Asks about the samples from the current one on until a conversion starts or none is left.
    void next();
    // Asks about one missing sample; false while a conversion for it is under way.
    bool HandleMissingSample(const samplereferences::Missing& sample);
    // Starts converting a file from outside the library into it; false when nothing is to be made.
    bool ManuallyImportFile(const std::filesystem::path& file);
    // The converted file's name on the GUI thread: relinks and goes on, or asks again.
    void converted(const std::string& name);
    void relink(const std::string& guid, const std::string& newName);
    void finish();

    std::shared_ptr<DocFilesHost> m_window;
    DocFilesHost& w;
    std::vector<samplereferences::Missing> m_missing;
    size_t m_current = 0;
    std::function<void()> m_then;
    std::unique_ptr<WorkerRunner> m_runner;
    bool m_finished = false;
};
