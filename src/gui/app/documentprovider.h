#pragma once
// The one way the application shell makes document windows: a new empty document, or a
// document read from a file. Installed by the document-window layer with App::setDocumentProvider;
// without one, New and Open make nothing.
#include <filesystem>

class App;
class DocumentWindow;

class DocumentProvider {
public:
    enum class Format { Xml, Chunked };

    virtual ~DocumentProvider() = default;
    // A new, empty document window, already shown.
    virtual DocumentWindow* newDocument(App& app) = 0;
    // Reads `file` into a new document window and shows it. Reports every failure itself with
    // an alert and answers null then; a partly read document never stays open.
    virtual DocumentWindow* openDocument(App& app, const std::filesystem::path& file, Format format) = 0;
};
