#pragma once
// The application's document windows: a new empty document, or a document file read off the GUI
// thread (with the progress window) into a new window. A file that can't be read gets its alert
// and no window at all, so nothing can ever be saved over it from here; the file becomes a
// recent document only once its window is open.
#include "gui/app/documentprovider.h"
#include "gui/docwindow/docwindowprovider.h"

#include <functional>

class SFDocWindow;

class DocumentFileProvider : public DocumentProvider {
public:
    DocumentWindow* newDocument(App& app) override;
    DocumentWindow* openDocument(App& app, const std::filesystem::path& file, Format format) override;

    // Called with each window made, before it opens (tests give it their sound output).
    std::function<void(SFDocWindow&)> prepareWindow;

private:
    DocWindowProvider m_newDocuments;
};
