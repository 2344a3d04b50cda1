#pragma once
// Asks the user for another name when an imported sample's library file name is taken. The Qt
// implementation is LibNameConflictDialog; the fake answers from a script.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class NameConflictPrompt {
public:
    virtual ~NameConflictPrompt() = default;
    // `proposed` is the taken name without ".wav". `isTaken(text)` tells whether Rename may be
    // chosen for the typed text. The typed text (without ".wav") on Rename; none on Skip or close.
    virtual std::optional<std::string> ask(const std::string& proposed,
                                           const std::function<bool(const std::string&)>& isTaken) = 0;
};

class FakeNameConflictPrompt final : public NameConflictPrompt {
public:
    struct Call {
        std::string proposed;
        bool proposedTaken;
    };
    std::optional<std::string> ask(const std::string& proposed,
                                   const std::function<bool(const std::string&)>& isTaken) override
    {
        calls.push_back({proposed, isTaken(proposed)});
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<std::optional<std::string>> answers; // nullopt = Skip
    std::vector<Call> calls;
};

}
