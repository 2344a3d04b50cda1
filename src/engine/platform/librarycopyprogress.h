#pragma once
// The progress display of the one-time copy of an older library ("Updating Zelvarachord
// Library"). The copy itself is GUI-free; the Qt layer supplies the window.
#include <memory>
#include <string>
#include <vector>

namespace platform {

class LibraryCopyProgress {
public:
    virtual ~LibraryCopyProgress() = default;
    virtual void show() = 0;
    // Status text, then the bar's maximum, then its value; drawn at once.
    virtual void setDisplay(const std::string& text, int value, int maximum) = 0;
    // A stop request; the copy ends before the next item when it is set.
    virtual bool bailout() const = 0;
    virtual void close() = 0;
};

class NullLibraryCopyProgress final : public LibraryCopyProgress {
public:
    void show() override {}
    void setDisplay(const std::string&, int, int) override {}
    bool bailout() const override { return false; }
    void close() override {}
};

// Records the calls; `bailoutAfter` >= 0 raises the stop request after that many displays.
class FakeLibraryCopyProgress final : public LibraryCopyProgress {
public:
    struct Display {
        std::string text;
        int value, maximum;
    };
    void show() override { ++shown; }
    void setDisplay(const std::string& text, int value, int maximum) override
    {
        displays.push_back({text, value, maximum});
    }
    bool bailout() const override { return bailoutAfter >= 0 && int(displays.size()) >= bailoutAfter; }
    void close() override { ++closed; }

    int shown = 0, closed = 0, bailoutAfter = -1;
    std::vector<Display> displays;
};

}
