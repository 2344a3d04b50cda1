/*
 * Decides what kind of bank a file is from its first twelve bytes. The head is read through plain
 * POSIX calls into a string, then its first and third four-byte codes are compared with "RIFF" and
 * the form asked for. Failures to open, examine or read come back with the system's reason, while
 * a file that is too short counts as the wrong kind. The two yes-or-no tests reduce that result to
 * a bool.
 */
#include "engine/bankimport/vnimportglobals.h"

#include "engine/core/riffreader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace VNImportGlobals {

namespace {

constexpr size_t kHeadBytes = 12;

// Call it straight after the failing system call, before another call can overwrite errno.
std::string because(const char* what)
{
    return std::string(what) + std::strerror(errno) + ".";
}

// The first bytes of a regular file; fewer when the file is shorter.
BankFileTest readHead(const std::filesystem::path& file, std::string& head)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer; for a regular file it changes nothing.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return BankFileTest::failure(BankFileStatus::CannotOpen, because("The file can't be opened: "));
    BankFileTest result;
    struct stat st {};
    // Examines the open descriptor, not the path, so the test and the read below concern the same
    // file even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        result = BankFileTest::failure(BankFileStatus::ReadFailed, because("The file can't be examined: "));
    } else if (!S_ISREG(st.st_mode)) {
        result = BankFileTest::failure(BankFileStatus::NotRegularFile, "The item is not a regular file.");
    } else {
        head.resize(kHeadBytes);
        size_t have = 0;
        // A read may deliver fewer bytes than asked or be interrupted by a signal, so it repeats
        // until twelve are there, the file ends or an error comes.
        while (have < kHeadBytes) {
            const ssize_t n = ::read(fd, head.data() + have, kHeadBytes - have);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result = BankFileTest::failure(BankFileStatus::ReadFailed, because("The file can't be read: "),
                                               static_cast<int64_t>(have));
                break;
            }
            if (n == 0)
                break;
            have += static_cast<size_t>(n);
        }
        // Cuts off the unread zero filling, so the caller can tell a short file by the length: a
        // 5-byte file leaves 5.
        head.resize(have);
    }
    ::close(fd);
    // Every branch after a successful open arrives here, past the single close; an early return
    // above would leak the descriptor.
    return result;
}

}

BankFileTest testBankFile(const std::filesystem::path& file, std::string_view form)
{
    if (file.empty())
        return BankFileTest::failure(BankFileStatus::CannotOpen, "No file was given.");
    std::string header;
    BankFileTest result = readHead(file, header);
    if (!result)
        return result;
    // The length test must stand first: substr(8, 4) throws on a string shorter than eight bytes.
    if (header.size() < kHeadBytes || !sameFourCC(std::string_view(header).substr(0, 4), "RIFF") ||
        !sameFourCC(std::string_view(header).substr(8, 4), form))
        return BankFileTest::failure(BankFileStatus::WrongKind,
                                     "The file is no RIFF file of form \"" + std::string(form) + "\".");
    return result;
}

bool BSFIGValidSoundFont(const std::filesystem::path& file)
{
    return static_cast<bool>(testBankFile(file, "sfbk"));
}

bool BSFIGValidDLS(const std::filesystem::path& file)
{
    return static_cast<bool>(testBankFile(file, "DLS "));
}

}
