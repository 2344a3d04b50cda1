#pragma once
// The host a reader or writer gets while it runs on a worker thread. Progress goes into a shared
// record that the GUI thread reads when it likes; everything that needs the GUI (alerts, the
// recent documents, the checks that follow an open) is kept, in order, and carried out later on
// the GUI thread by replay().
#include "engine/document/documenthost.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DeferringHost final : public DocumentHost {
public:
    struct Progress {
        bool visible = false;
        int maximum = 0;
        int value = 0;
        std::string text;
        // Counts every change, so a reader sees whether anything moved since it last looked.
        uint64_t changes = 0;
    };

    // ---- DocumentHost, on the worker thread
    void progressShow() override;
    void progressSetMaximum(int maximum) override;
    void progressSetValue(int value) override;
    void progressSetText(const std::string& text) override;
    void progressClose() override;
    void alert(platform::AlertIcon icon, const std::string& message, bool beep) override;
    void addToRecentItemsMenu(const std::filesystem::path& file) override;
    void handleRecentMenuItems(const std::filesystem::path& file) override;
    void checkForExistingSampleFiles(Document& document) override;
    void checkForUnusedSamples(Document& document) override;

    // ---- on the GUI thread
    Progress progress() const;
    // The kept calls, in the order they were made, passed to `target`; each is carried out once.
    // A check of missing samples may end after it returns (a found file is converted on a
    // worker): the calls after it wait for it, then `finished` runs. `target` must live until
    // then.
    void replay(DocumentHost& target, const std::function<void()>& finished = {});
    // Only the kept alerts (a read that gave no document: nothing else applies).
    void replayAlerts(DocumentHost& target);
    bool hasDeferred() const;

private:
    enum class Kind { Alert, AddRecent, HandleRecent, CheckFiles, CheckUnused };
    struct Call {
        Kind kind = Kind::Alert;
        platform::AlertIcon icon = platform::AlertIcon::Caution;
        std::string message;
        bool beep = false;
        std::filesystem::path file;
        Document* document = nullptr;
    };
    void keep(Call call);
    static void replayFrom(DocumentHost& target, const std::shared_ptr<const std::vector<Call>>& calls, size_t from,
                           const std::function<void()>& finished);
    std::vector<Call> take();

    mutable std::mutex m_mutex;
    Progress m_progress;
    std::vector<Call> m_calls;
};
