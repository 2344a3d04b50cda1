#pragma once
// What the document writer and readers need of the window side: the progress window, alerts,
// the recent documents and the checks that run after a document is read. Every method does
// nothing here; the document window supplies the real ones, tests a recording fake.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/alertpresenter.h"

class Document;

class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    // The progress window of opening and saving.
    virtual void progressShow() {}
    virtual void progressSetMaximum(int /*maximum*/) {}
    virtual void progressSetValue(int /*value*/) {}
    virtual void progressSetText(const std::string& /*text*/) {}
    virtual void progressClose() {}

    // A modal alert with one "OK" button.
    virtual void alert(platform::AlertIcon /*icon*/, const std::string& /*message*/, bool /*beep*/) {}

    // The writer's entry of a written file among the recent documents (once per document).
    virtual void addToRecentItemsMenu(const std::filesystem::path& /*file*/) {}
    // A document opened from a file becomes the newest recent document.
    virtual void handleRecentMenuItems(const std::filesystem::path& /*file*/) {}

    // After a document was read: let the user find or remove samples whose library file is
    // missing, then mark the used and unused samples and instruments.
    virtual void checkForExistingSampleFiles(Document& /*document*/) {}
    // The same check for a caller that goes on from `then` once it is over: a host that converts
    // a found file on a worker calls `then` later. Here the check runs to its end first.
    virtual void checkForExistingSampleFilesThen(Document& document, const std::function<void()>& then)
    {
        checkForExistingSampleFiles(document);
        if (then)
            then();
    }
    virtual void checkForUnusedSamples(Document& /*document*/) {}
};
