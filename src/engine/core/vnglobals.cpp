/*
 * Keeps a session log on disk and, on a fatal error, offers to mail it and asks the application to
 * quit. The free functions forward to one VNGlobals object, whose mutex guards the action list,
 * the pending notices, the log path and the support address. Actions gather in memory and reach
 * the file only in front of an error, while notes, notices and errors are appended as they come.
 * Appends succeed only after setupLogFile has made a file; notices that come earlier wait for it.
 * finishLogFile adds a summary, and emailReport packs the logs folder's text into a mailto URL.
 */
#include "engine/core/vnglobals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/folders.h"
#include "engine/core/libraryfolder.h"
#include "engine/platform/resourcestore.h"
#include "engine/platform/services.h"

namespace fs = std::filesystem;

// Set by logError through m_shutdown once a fatal error has been shown; atomic, so other threads
// can poll it without the log's mutex.
std::atomic<bool> shutdownApp{false};

namespace {

constexpr const char* kLogFileKind = "LogFile";

// Loops because write() may take only part of the text: if 60 of 100 bytes go, p moves on by 60
// and 40 are left. A signal that interrupts the call (EINTR) means a retry; another error gives
// false, with part of the text perhaps already written.
bool writeAll(int fd, const std::string& text)
{
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// symlink_status looks at the link itself, so a symbolic link put where the log stood does not
// count as a regular file. A missing file or a failed query also gives false, since the error code
// form does not throw.
bool isRegularFile(const fs::path& p)
{
    std::error_code ec;
    return fs::symlink_status(p, ec).type() == fs::file_type::regular;
}

// nullopt means the file could not be opened; an empty file gives an empty string, so callers can
// tell the two apart.
std::optional<std::string> readWhole(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string momentText(const platform::Moment& m)
{
    return m.shortDate + ", " + m.longTime;
}

}

// ---- free functions --------------------------------------------------------------------------

void VNLogAction(std::string_view text)
{
    VNGlobals::instance().logAction(text);
}

void VNLogNote(std::string_view text)
{
    VNGlobals::instance().logNote(text);
}

void VNSetupLogFile()
{
    VNGlobals::instance().setupLogFile();
}

// The exception is not read, so what it says reaches the log only if the caller puts it in the
// text.
void VNLogError(std::string_view place, std::string_view text, bool fatal, const std::exception*)
{
    VNGlobals::instance().logError(place, text, fatal);
}

void VNLogNotice(std::string_view text)
{
    VNGlobals::instance().logNotice(text);
}

void VNFinishLogFile()
{
    VNGlobals::instance().finishLogFile();
}

void VNEmailReport()
{
    VNGlobals::instance().emailReport();
}

std::string Delimiter()
{
    return "\n";
}

std::string EmailDelimiter()
{
    return "\n";
}

void VNSetSupportAddress(std::string address)
{
    VNGlobals::instance().setSupportAddress(std::move(address));
}

std::string VNSupportAddress()
{
    return VNGlobals::instance().supportAddress();
}

// ---- VNGlobals -------------------------------------------------------------------------------

VNGlobals::VNGlobals() = default;

VNGlobals& VNGlobals::instance()
{
    // The local static is initialized once even when several threads arrive together, and
    // m_shutdown is set before the pointer is handed out, so logError can store through it without
    // a null test.
    static VNGlobals* globals = [] {
        auto* g = new VNGlobals; // lives until the process ends, past every static destructor
        g->m_shutdown = &shutdownApp;
        return g;
    }();
    return *globals;
}

// The result of the append is ignored: without a log file the note is dropped, whereas logNotice
// keeps its record for later.
void VNGlobals::logNote(std::string_view text)
{
    const std::string line = "Note: " + std::string(text) + " | " + momentText(platform::clock()->now()) + Delimiter();
    std::lock_guard lock(m_mutex);
    appendToLog(line);
}

// Adds the action to the in-memory list only; logError later writes that list in front of its
// error, to show what led up to it.
void VNGlobals::logAction(std::string_view text)
{
    const platform::Moment m = platform::clock()->now();
    std::string line = "Action: ";
    line.append(text);
    line += " | " + momentText(m) + Delimiter();
    const std::string delim = Delimiter();
    // The text may hold line ends of its own, so they are counted over the whole line: "a\nb" adds
    // 2, one inside and the closing one. m_lineEnds has to match the delimiters in m_actionList,
    // because the trimming below relies on it.
    size_t lineEnds = 0;
    for (size_t pos = line.find(delim); pos != std::string::npos; pos = line.find(delim, pos + delim.size()))
        ++lineEnds;
    std::lock_guard lock(m_mutex);
    // Stops at the largest int32 value instead of overflowing.
    if (m_actionCount < std::numeric_limits<std::int32_t>::max())
        ++m_actionCount;
    // At the limit the oldest line goes, together with its delimiter, before the new text is
    // added. A count above zero means find() has a delimiter to return.
    if (m_lineEnds >= static_cast<size_t>(kMaxActionLines)) {
        m_actionList.erase(0, m_actionList.find(delim) + delim.size());
        --m_lineEnds;
    }
    m_actionList += line;
    m_lineEnds += lineEnds;
}

// Writes the hex digits from the highest down, with a dot after each one, the last included: 0x1A3
// gives "1.A.3.". The do loop runs at least once, so 0 gives "0." and not an empty string.
std::string VNGlobals::dottedHex(std::uint64_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    do {
        hex.insert(hex.begin(), digits[value & 15]);
        value >>= 4;
    } while (value != 0);
    std::string out;
    for (char c : hex) {
        out += c;
        out += '.';
    }
    return out;
}

std::string VNGlobals::logFileName(std::string_view shortDate, std::string_view longTime)
{
    std::string name = std::string(shortDate) + " " + std::string(longTime);
    // The time's ":" is replaced, as are "/" and every other character Linux refuses or that
    // would make an odd name; a name that still can't be used falls back to a plain one.
    name = LibraryFolder::safeFileName(name);
    if (!LibraryFolder::isSafeName(name))
        name = "Session Log";
    return name;
}

// Starts the session's log: empties the logs folder if allowed, writes the heading and the waiting
// notices to a new file, and only then sets m_logFile. Each early return leaves the session
// without a new log, and nothing is thrown for a missing product folder.
void VNGlobals::setupLogFile()
{
    logAction("VNGlobals Method: VNSetupLogFile");
    std::optional<fs::path> logs;
    try {
        logs = fiLogsFolder();
    } catch (const NilObjectException&) {
        return; // no product folder: this run has no log file
    }
    if (!logs)
        return;

    std::error_code ec;
    // Another running instance keeps its log here too: only the lock's holder empties the folder.
    if (mayDeleteInDataFolders()) {
        // The paths are gathered first so that the folder is not changed while it is being
        // iterated. fs::remove does not descend, so a folder that still has contents stays.
        std::vector<fs::path> items;
        for (fs::directory_iterator it(*logs, ec), end; !ec && it != end; it.increment(ec))
            items.push_back(it->path());
        std::sort(items.begin(), items.end());
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            std::error_code ignored;
            fs::remove(*it, ignored); // a link goes, never its target; items that can't be deleted stay
        }
    }

    const platform::Moment m = platform::clock()->now();
    const std::string name = logFileName(m.shortDate, m.longTime);

    auto versions = platform::versionInfo();
    const auto movie = versions->movieToolkitVersion();
    const auto system = versions->systemVersion();
    const auto app = versions->applicationVersion();
    std::string text = "Log opened at " + momentText(m) + "." + EmailDelimiter();
    if (system)
        text += "System Version: " + dottedHex(*system);
    text += EmailDelimiter();
    if (movie)
        text += "QuickTime Version: " + dottedHex(*movie);
    text += EmailDelimiter();
    text += "Application Version: " + std::to_string(app.major) + "." + std::to_string(app.minor) + "." +
            std::to_string(app.bugFix) + "." + std::to_string(app.stage) + "." + std::to_string(app.nonRelease);
    text += EmailDelimiter();

    // Held until m_logFile is set, so a notice from another thread is either in the pending list
    // by now or waits and is appended to the new file.
    std::lock_guard lock(m_mutex);
    // From here on a failure leaves no log path, so later appends fail cleanly instead of going to
    // an earlier file.
    m_logFile.reset();
    for (const std::string& notice : m_pendingNotices)
        text += notice;
    // A log of that name may belong to another instance started in the same second: never
    // overwrite one, take the next free "<name> 2", "<name> 3", ...
    std::optional<fs::path> file;
    int fd = -1;
    for (int n = 1; n <= kMaxLogNameTries && fd < 0; ++n) {
        file = LibraryFolder(*logs).child(n == 1 ? name : name + " " + std::to_string(n));
        if (!file)
            return;
        // O_EXCL makes the test for a free name and the creation one step, so two instances can't
        // both get the same file. Only EEXIST leads to the next name; with another error, such as
        // a folder that can't be written, further names are not tried. Mode 0600 keeps the log to
        // its owner.
        fd = ::open(file->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return;
    }
    if (fd < 0)
        return;
    bool ok = writeAll(fd, text);
    // close() stands first so that it runs even when the write failed; its own error counts too,
    // as some file systems report a failed write only there.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        // A partly written heading is not kept as a log. The pending notices are cleared only
        // after this point, so they remain for another call of setupLogFile.
        fs::remove(*file, ec);
        return;
    }
    m_pendingNotices.clear();
    platform::ResourceStore::setKind(*file, kLogFileKind);
    m_logFile = *file;
}

// The caller must hold m_mutex, which guards m_logFile and keeps records whole. Without O_CREAT a
// log deleted during the session is not made anew: the append returns false, which logError tells
// the user and logNotice answers by queuing its record.
bool VNGlobals::appendToLog(const std::string& text)
{
    if (!m_logFile || !isRegularFile(*m_logFile))
        return false;
    int fd = ::open(m_logFile->c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, text);
    return ::close(fd) == 0 && ok;
}

// Writes the recent actions and the error as one record, ended by an empty line. The action list
// is not cleared, so a second error repeats the actions still in it. A non-fatal error ends there;
// a fatal one goes on to the alert and the quit request.
void VNGlobals::logError(std::string_view place, std::string_view text, bool fatal)
{
    const platform::Moment m = platform::clock()->now();
    bool written;
    {
        std::lock_guard lock(m_mutex);
        std::string record =
            m_actionList + "Error: " + std::string(text) + " | " + momentText(m) + Delimiter() + Delimiter();
        written = appendToLog(record);
    }
    if (!fatal)
        return;

    platform::AlertRequest request;
    request.icon = platform::AlertIcon::Caution;
    request.message = "Zelvarachord has encountered an error and must shutdown.";
    // Mailing is offered only when the record reached the file; otherwise the report would lack
    // this error, and the alert has just an OK button.
    if (written) {
        request.explanation = "Would you like to email the log to Varnholt? (" + std::string(place) + ")";
        request.defaultCaption = "Email Report";
        request.alternateCaption = "Don't Email Report";
    } else {
        request.explanation = "The error could not be logged. (" + std::string(place) + ")";
        request.defaultCaption = "OK";
    }
    platform::AlertAnswer answer = platform::alertPresenter()->showAlert(request);
    if (written && answer == platform::AlertAnswer::Default)
        emailReport();
    // Set after the alert and any mailing are done, and before the quit request, so code that runs
    // because of that request already finds the flag true.
    m_shutdown->store(true);
    if (auto lifecycle = platform::appLifecycle())
        lifecycle->requestQuit();
}

void VNGlobals::logNotice(std::string_view text)
{
    const platform::Moment m = platform::clock()->now();
    const std::string record = "Notice: " + std::string(text) + " | " + momentText(m) + Delimiter();
    std::lock_guard lock(m_mutex);
    // The size test caps the queue, so a session that never gets a log file can't pile up notices
    // without end; beyond the cap further ones are dropped.
    if (!appendToLog(record) && m_pendingNotices.size() < kMaxPendingNotices)
        m_pendingNotices.push_back(record); // for the next log file opened
}

void VNGlobals::finishLogFile()
{
    const platform::Moment m = platform::clock()->now();
    std::lock_guard lock(m_mutex);
    if (!m_logFile || !isRegularFile(*m_logFile))
        return;
    // Errors are not counted in memory: the log's own text is searched for the word that logError
    // puts before each error, so the file has to be read before the closing lines are added.
    auto current = readWhole(*m_logFile);
    if (!current)
        return;
    std::string closing = "Actions during session: " + std::to_string(m_actionCount) + Delimiter();
    if (current->find("Error") != std::string::npos) {
        closing += "Log closed at " + momentText(m) + ".";
    } else {
        closing += "No errors were logged during this session." + Delimiter() + "Log closed at " + momentText(m) + "." +
                   Delimiter() + "Log ID - ETS: " + std::to_string(m.totalSeconds);
    }
    appendToLog(closing);
}

// Leaves letters, digits, "-", ".", "_", "~" and the characters in keep as they are, and turns
// each other byte into "%" and two hex digits: a space becomes "%20", and the two UTF-8 bytes of
// "é" become "%C3%A9".
std::string VNGlobals::percentEncode(std::string_view text, std::string_view keep)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Must be unsigned: a plain char can be negative for bytes from 0x80 up, and c >> 4 would
        // then index outside digits.
        unsigned char c = static_cast<unsigned char>(ch);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' || keep.find(ch) != std::string_view::npos;
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

// Subject and body are encoded in full, so a "&" or "?" in the log can't end a field early; the
// address keeps its "@".
std::string VNGlobals::mailUrl(std::string_view subject, std::string_view body) const
{
    return "mailto:" + percentEncode(supportAddress(), "@") + "?Subject=" + percentEncode(subject) +
           "&Body=" + percentEncode(body);
}

// Joins the regular files of the logs folder, not just this session's log, and hands them to the
// mail program. It returns without a word if there is no folder or no text; only a refused URL
// shows an alert. The lock covers just the reading, as supportAddress takes the same mutex later.
void VNGlobals::emailReport()
{
    const platform::Moment m = platform::clock()->now();
    std::optional<fs::path> logs;
    try {
        logs = fiLogsFolder();
    } catch (const NilObjectException&) {
        return;
    }
    std::error_code ec;
    if (!logs || !fs::is_directory(*logs, ec))
        return;
    const std::string subject = "Bug Report generated at " + m.longTime + ", " + m.shortDate;
    std::string body;
    bool anyText = false;
    {
        std::lock_guard lock(m_mutex); // no append may interleave with the reading
        bool first = true;
        for (const auto& item : platform::ResourceStore::list(*logs)) {
            if (!isRegularFile(item))
                continue;
            auto text = readWhole(item);
            if (!text)
                continue;
            if (!first)
                body += Delimiter();
            body += *text;
            first = false;
            anyText = anyText || !text->empty();
        }
    }
    // Several empty files would still join into line ends: a body of nothing but those is empty.
    if (!anyText)
        return;
    const std::string delim = Delimiter();
    if (delim != EmailDelimiter()) {
        std::string converted;
        for (size_t pos = 0;;) {
            size_t next = body.find(delim, pos);
            // Copies the text up to the next delimiter; after the last one npos takes the rest,
            // and the loop ends.
            converted.append(body, pos, next == std::string::npos ? std::string::npos : next - pos);
            if (next == std::string::npos)
                break;
            converted += EmailDelimiter();
            pos = next + delim.size();
        }
        body = std::move(converted);
    }
    if (platform::urlOpener()->openUrl(mailUrl(subject, mailBody(body))))
        return;
    platform::AlertRequest request;
    request.icon = platform::AlertIcon::Caution;
    request.message = "The report could not be handed to a mail program.";
    request.explanation =
        "The log is kept in " + logs->string() + "; you can attach it to a mail to " + supportAddress() + ".";
    request.defaultCaption = "OK";
    platform::alertPresenter()->showAlert(request);
}

// Keeps the body's encoded form within kMaxEncodedMailBody. A body that is too long loses its
// beginning, since the newest records stand at the end, and a note in front says so.
std::string VNGlobals::mailBody(std::string_view body)
{
    // Must give the size percentEncode produces with nothing to keep: 1 for a plain character, 3
    // for another byte. A line end therefore counts 3 and an "é" 6.
    auto encodedSize = [](unsigned char c) -> std::size_t {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        return plain ? 1 : 3;
    };
    std::size_t total = 0;
    for (char c : body)
        total += encodedSize(static_cast<unsigned char>(c));
    if (total <= kMaxEncodedMailBody)
        return std::string(body);

    const std::string note = std::string(kShortenedMailNote) + EmailDelimiter();
    // The note uses part of the limit, so its encoded size comes off first. The subtraction is
    // unsigned: the encoded note must not be longer than the limit.
    std::size_t room = kMaxEncodedMailBody - percentEncode(note).size();
    std::size_t start = body.size();
    // Walks back from the end, paying for each byte until the next one no longer fits. With room
    // for 5, the tail "a\nb" costs 1 + 3 + 1 and is kept whole.
    while (start > 0 && encodedSize(static_cast<unsigned char>(body[start - 1])) <= room)
        room -= encodedSize(static_cast<unsigned char>(body[--start]));
    // Begin at a whole line where one starts in the kept part, else at a whole character.
    const std::size_t lineStart = body.find('\n', start);
    // A line end that is the body's last byte doesn't count, as starting after it would leave
    // nothing. Without a usable one the loop skips UTF-8 continuation bytes (0x80 to 0xBF): if the
    // cut fell between the C3 and A9 of "é", the A9 is dropped too.
    if (lineStart != std::string_view::npos && lineStart + 1 < body.size())
        start = lineStart + 1;
    else
        while (start < body.size() && (static_cast<unsigned char>(body[start]) & 0xC0) == 0x80)
            ++start;
    return note + std::string(body.substr(start));
}

// Returns a copy made under the lock, so the caller's text stays as it is while other threads add
// actions.
std::string VNGlobals::actionList() const
{
    std::lock_guard lock(m_mutex);
    return m_actionList;
}

std::int32_t VNGlobals::actionCount() const
{
    std::lock_guard lock(m_mutex);
    return m_actionCount;
}

std::optional<fs::path> VNGlobals::logFile() const
{
    std::lock_guard lock(m_mutex);
    return m_logFile;
}

void VNGlobals::setSupportAddress(std::string address)
{
    std::lock_guard lock(m_mutex);
    m_supportAddress = std::move(address);
}

// Takes m_mutex, so it must not be called where the lock is already held; emailReport calls it,
// directly and through mailUrl, after its reading block has ended.
std::string VNGlobals::supportAddress() const
{
    std::lock_guard lock(m_mutex);
    return m_supportAddress;
}
