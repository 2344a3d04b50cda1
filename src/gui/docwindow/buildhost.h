#pragma once
// What the Build command and its Build window see of a document window: the document that is
// built, the window the Build window and its warnings belong to, and the two checks the
// command runs before building.
#include <functional>

class Document;
class QWidget;

class BuildHost {
public:
    virtual ~BuildHost() = default;
    virtual Document& buildDocument() = 0;
    virtual QWidget* buildParent() = 0;
    // Lets the user find or remove the samples whose library file is missing, then runs `then`
    // (a file found elsewhere is converted on a worker first, so that may be later).
    virtual void findMissingSampleFiles(std::function<void()> then) = 0;
    // Marks the used and unused samples and instruments in the window's lists.
    virtual void markUnusedSamples() = 0;
};
