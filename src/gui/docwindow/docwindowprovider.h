#pragma once
// Makes the application's document windows: a new empty document, or a document read from a file
// into a new window. Installed with App::setDocumentProvider.
#include "gui/app/documentprovider.h"

#include <functional>

class LibraryMetadataSource;
class SFDocWindow;

class DocWindowProvider : public DocumentProvider {
public:
    DocumentWindow* newDocument(App& app) override;
    DocumentWindow* openDocument(App& app, const std::filesystem::path& file, Format format) override;

    // Called with each window made, before it opens (tests give it their sound output).
    std::function<void(SFDocWindow&)> prepareWindow;
};
