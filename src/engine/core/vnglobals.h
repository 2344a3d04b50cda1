#pragma once
// The action log (the 15 most recent action lines, in memory) and the session log file of one
// run, in the Logs folder. Safe to call from every thread: one mutex guards the action list and
// every append to the log file. Nothing here is ever fatal to the program by failing: a log file
// that can't be created or appended to only makes later errors count as "not written".
#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Records one action line: "Action: <text> | <short date>, <long time>".
void VNLogAction(std::string_view text);
// Writes one line, "Note: <text> | <short date>, <long time>", straight to the session log file
// (facts of the run worth keeping, such as the audio driver in use).
void VNLogNote(std::string_view text);
// Empties the Logs folder, creates this run's log file and writes its opening block.
void VNSetupLogFile();
// Appends an error record (the action lines, then "Error: <text> | ..."). A fatal error shows the
// error dialog, offers the report mail, sets shutdownApp and asks the application to quit.
// `failure` is only informative.
void VNLogError(std::string_view place, std::string_view text, bool fatal, const std::exception* failure = nullptr);
// Writes "Notice: <text> | <short date>, <long time>" into the session log: something was
// passed over or put right without troubling the user. Notices given while no log file can be
// written (the preferences are read before it opens) follow the opening block of the next one;
// at most kMaxPendingNotices wait.
void VNLogNotice(std::string_view text);
// Appends the closing block at quit.
void VNFinishLogFile();
// Opens a mailto: link with the Logs folder's text for the support address.
void VNEmailReport();
// The log line end (LF on this platform) and the mail's line end (LF).
std::string Delimiter();
std::string EmailDelimiter();

// Set by a fatal error just before the application is asked to quit; never cleared.
extern std::atomic<bool> shutdownApp;

// The address the report mail goes to (a setting; the preferences may change it).
void VNSetSupportAddress(std::string address);
std::string VNSupportAddress();

// The module state behind the functions above. The free functions use instance(); tests make
// their own instances so every test starts from a fresh log.
class VNGlobals {
public:
    static constexpr int kMaxActionLines = 15;
    static constexpr std::size_t kMaxPendingNotices = 32;
    static constexpr int kMaxLogNameTries = 100;
    // Desktop mail openers refuse mailto: links much past 128 KB: the encoded body stays below.
    static constexpr std::size_t kMaxEncodedMailBody = std::size_t{96} * 1024;
    static constexpr const char* kShortenedMailNote = "(The log was shortened: only its newest part follows.)";
    static constexpr const char* kDefaultSupportAddress = "support@zelvarachord.org";

    VNGlobals();
    static VNGlobals& instance();

    void logAction(std::string_view text);
    void logNote(std::string_view text);
    void setupLogFile();
    void logError(std::string_view place, std::string_view text, bool fatal);
    void logNotice(std::string_view text);
    void finishLogFile();
    void emailReport();

    std::string actionList() const;
    std::int32_t actionCount() const;
    std::optional<std::filesystem::path> logFile() const;
    bool shutdownRequested() const { return m_shutdown->load(); }
    void setSupportAddress(std::string address);
    std::string supportAddress() const;

    // Helpers with texts of their own, public for the tests.
    static std::string dottedHex(std::uint64_t value); // 0x1039 -> "1.0.3.9."
    static std::string logFileName(std::string_view shortDate, std::string_view longTime);
    static std::string percentEncode(std::string_view text, std::string_view keep = {});
    std::string mailUrl(std::string_view subject, std::string_view body) const;
    // The newest part of `body` whose encoded form, with the shortening note before it, fits
    // kMaxEncodedMailBody; `body` itself when it fits whole.
    static std::string mailBody(std::string_view body);

private:
    bool appendToLog(const std::string& text); // caller holds m_mutex

    mutable std::mutex m_mutex;
    std::string m_actionList;
    std::size_t m_lineEnds = 0; // log line ends in m_actionList
    std::int32_t m_actionCount = 0;
    std::optional<std::filesystem::path> m_logFile;
    std::vector<std::string> m_pendingNotices;
    std::string m_supportAddress = kDefaultSupportAddress;
    std::atomic<bool> m_ownShutdown{false};
    std::atomic<bool>* m_shutdown = &m_ownShutdown;
};
