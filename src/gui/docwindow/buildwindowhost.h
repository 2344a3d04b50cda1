#pragma once
// The document window as its Build command sees it.
#include "gui/docwindow/buildhost.h"

class SFDocWindow;

class BuildWindowHost final : public BuildHost {
public:
    explicit BuildWindowHost(SFDocWindow& window) : w(window) {}
    Document& buildDocument() override;
    QWidget* buildParent() override;
    void findMissingSampleFiles(std::function<void()> then) override;
    void markUnusedSamples() override;

private:
    SFDocWindow& w;
};
