// One build start for both bank formats: what is asked and told, in which order, and where the
// flow stops.
#include "engine/core/bankbuildstart.h"
#include "engine/core/buildfailure.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Stands in for the dialogs: it logs each call in order and replies to the destination question
// with the preset answer, where an empty optional means the user cancelled.
struct RecordingFrontEnd final : BankBuildFrontEnd {
    std::vector<std::string> calls;
    std::optional<fs::path> answer;
    // Keeps its default value when the dialog never opens; otherwise it holds the last question
    // asked.
    BankDestinationQuestion asked;

    void refuse(const std::string& message) override { calls.push_back("refuse: " + message); }
    std::optional<fs::path> chooseDestination(const BankDestinationQuestion& question) override
    {
        asked = question;
        calls.emplace_back("choose");
        return answer;
    }
    void fileInUse(const std::string& message) override { calls.push_back("in use: " + message); }
};

// Scripted build steps with two failure switches. The tests fill it by position, as in {{}, true,
// false} for a failing plan, so the order of these fields matters.
struct Steps {
    std::vector<std::string> calls;
    bool planFails = false;
    bool claimFails = false;

    // The lambdas capture this, so the Steps object must outlive the BankBuildSteps it hands out.
    BankBuildSteps make()
    {
        BankBuildSteps steps;
        steps.plan = [this] {
            calls.emplace_back("plan");
            // The text thrown here returns to the caller with refusalLead in front: "Not built. "
            // plus "A sample is missing."
            if (planFails)
                throw BuildFailure::plan("A sample is missing.");
        };
        steps.refusalLead = "Not built. ";
        steps.destination = {"Build Bank", "Bank.sf2", "/music"};
        // Returning false is how a claim reports that the file is in use. The second path isn't
        // looked at here.
        steps.claim = [this](const fs::path& chosen, const fs::path&) {
            calls.push_back("claim " + chosen.string());
            return !claimFails;
        };
        steps.run = [this] { calls.emplace_back("run"); };
        return steps;
    }
};

using Outcome = BankBuildStart::Outcome;
using Calls = std::vector<std::string>;

}

TEST(BankBuildStart, EachStepRunsOnlyWhenTheOneBeforeWentWell)
{
    struct Case {
        const char* what;
        bool planFails, claimFails;
        std::optional<fs::path> answer;
        Outcome outcome;
        std::string message;
        // Steps and front end calls go to separate logs, so order is checked within each list but
        // not between them.
        Calls steps, told;
    };
    const std::string inUse = "Error: The file 'Bank.sf2' appears to be in use.";
    const Case cases[] = {
        {"started",
         false,
         false,
         "/out/Bank.sf2",
         Outcome::Started,
         "",
         {"plan", "claim /out/Bank.sf2", "run"},
         {"choose"}},
        {"refused",
         true,
         false,
         "/out/Bank.sf2",
         Outcome::Refused,
         "Not built. A sample is missing.",
         {"plan"},
         {"refuse: Not built. A sample is missing."}},
        {"cancelled", false, false, std::nullopt, Outcome::DialogCancelled, "", {"plan"}, {"choose"}},
        {"no name", false, false, fs::path(), Outcome::DialogCancelled, "", {"plan"}, {"choose"}},
        {"in use",
         false,
         true,
         "/out/Bank.sf2",
         Outcome::FileInUse,
         inUse,
         {"plan", "claim /out/Bank.sf2"},
         {"choose", "in use: " + inUse}},
    };
    for (const Case& c : cases) {
        Steps steps{{}, c.planFails, c.claimFails};
        RecordingFrontEnd frontEnd;
        frontEnd.answer = c.answer;
        // The result and both logs are compared as soon as this returns, so the whole flow has to
        // finish inside the call.
        const BankBuildStart start = startBankBuild(steps.make(), &frontEnd);
        EXPECT_EQ(start.outcome, c.outcome) << c.what;
        EXPECT_EQ(start.message, c.message) << c.what;
        EXPECT_EQ(steps.calls, c.steps) << c.what;
        EXPECT_EQ(frontEnd.calls, c.told) << c.what;
        // The result names the chosen file even when claiming it fails, as in the "in use" case.
        // After a failed plan it stays empty although an answer was prepared, because the dialog
        // was never reached.
        const bool chosen = c.answer && !c.answer->empty() && !c.planFails;
        EXPECT_EQ(start.file, chosen ? *c.answer : fs::path()) << c.what;
    }
}

TEST(BankBuildStart, TheDialogAsksTheFormatsQuestion)
{
    // No answer is set, so the flow ends as cancelled, but the question has been recorded by then.
    Steps steps;
    RecordingFrontEnd frontEnd;
    startBankBuild(steps.make(), &frontEnd);
    EXPECT_EQ(frontEnd.asked.title, "Build Bank");
    EXPECT_EQ(frontEnd.asked.suggestedName, "Bank.sf2");
    EXPECT_EQ(frontEnd.asked.initialFolder, fs::path("/music"));
}

// Without a front end nothing can be chosen or shown, and no file is claimed.
TEST(BankBuildStart, WithoutAFrontEndNoFileIsClaimed)
{
    Steps good;
    EXPECT_EQ(startBankBuild(good.make(), nullptr).outcome, Outcome::DialogCancelled);
    EXPECT_EQ(good.calls, Calls{"plan"});
    // With nobody to tell, a refusal still reaches the caller through the outcome and message.
    Steps bad{{}, true, false};
    const BankBuildStart refused = startBankBuild(bad.make(), nullptr);
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_EQ(refused.message, "Not built. A sample is missing.");
}
