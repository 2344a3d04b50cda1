#pragma once
// Makes the application's document windows: a new empty document, or a document read from a file
// into a new window. Installed with App::setDocumentProvider.
#include "gui/app/documentprovider.h"

#include <functional>
#include <memory>

class Document;
class DocFilesHost;
class LibraryMetadataSource;
class SFDocWindow;

class DocWindowProvider : public DocumentProvider {
public:
    DocumentWindow* newDocument(App& app) override;
    DocumentWindow* openDocument(App& app, const std::filesystem::path& file, Format format) override;

    // Called with each window made, before it opens (tests give it their sound output).
    std::function<void(SFDocWindow&)> prepareWindow;

    // A new window over a document already read, opened; `prepare` (when given) runs before it
    // opens. Also the window's file side, for what the reader asked of the window.
    struct Opened {
        DocumentWindow* window = nullptr;
        std::shared_ptr<DocFilesHost> files;
    };
    static Opened openWindowOver(App& app, std::unique_ptr<Document> document,
                                 const std::function<void(SFDocWindow&)>& prepare);
};
