/*
 * Lets document code run without a user interface or sample files, and keeps what it did for a
 * test to inspect. The host notes each call in a list or a counter and shows nothing, so a test
 * runs the code first and reads the members afterwards. The library answers from two tables that
 * the test fills beforehand, one for metadata and one for frame counts.
 */
#pragma once
// A DocumentHost that records what the document code shows and asks, and a library that answers
// from a table.
#include "engine/document/documenthost.h"
#include "engine/document/librarymetadatasource.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct RecordingHost : DocumentHost {
    struct Alert {
        platform::AlertIcon icon;
        std::string message;
        bool beep;
    };
    std::vector<Alert> alerts;
    std::vector<std::filesystem::path> recentAdded, recentHandled;
    std::vector<std::string> progressTexts;
    std::vector<int> progressValues, progressMaximums;
    int shows = 0, closes = 0, existingChecks = 0, unusedChecks = 0;

    void progressShow() override { ++shows; }
    void progressSetMaximum(int m) override { progressMaximums.push_back(m); }
    void progressSetValue(int v) override { progressValues.push_back(v); }
    void progressSetText(const std::string& t) override { progressTexts.push_back(t); }
    void progressClose() override { ++closes; }
    void alert(platform::AlertIcon icon, const std::string& message, bool beep) override
    {
        alerts.push_back({icon, message, beep});
    }
    void addToRecentItemsMenu(const std::filesystem::path& f) override { recentAdded.push_back(f); }
    void handleRecentMenuItems(const std::filesystem::path& f) override { recentHandled.push_back(f); }
    // Both sample checks are just counted; the document passed in isn't looked at or changed.
    void checkForExistingSampleFiles(Document&) override { ++existingChecks; }
    void checkForUnusedSamples(Document&) override { ++unusedChecks; }
};

struct TableLibrary : LibraryMetadataSource {
    std::map<std::string, Info> files;
    // The frames each file holds by its header; a file not listed has no header to tell.
    std::map<std::string, int64_t> frameCounts;
    std::optional<int64_t> fileFrames(const std::string& name) override
    {
        auto it = frameCounts.find(name);
        return it == frameCounts.end() ? std::nullopt : std::optional<int64_t>(it->second);
    }
    Info lookup(const std::string& name) override
    {
        // A name outside the table is reported as Missing, even if frameCounts lists it, because
        // the two tables are looked up independently.
        auto it = files.find(name);
        if (it != files.end())
            return it->second;
        Info missing;
        missing.status = Status::Missing;
        return missing;
    }
};
