/*
 * Carries signals from a handler, where hardly any call is allowed, to the GUI thread: the handler
 * writes one byte, the notifier wakes the event loop, and readPending emits one quit request per
 * byte. The socket pair is global because a handler gets no object to work with.
 */
#include "gui/platform/quitsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platformqt {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// [0] is written by the handler, [1] read on the GUI thread.
int g_pair[2] = {-1, -1};

extern "C" void onQuitSignal(int number)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = static_cast<char>(number);
    // Non-blocking: should the pair be full, the quit request is already pending.
    [[maybe_unused]] const ssize_t written = ::write(g_pair[0], &byte, 1);
    errno = saved;
}

}

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    // This object gets no notifier, so installed() stays false and its destructor leaves the pair
    // alone.
    if (g_pair[0] >= 0)
        return; // another object already relays the signals
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pair) != 0) {
        g_pair[0] = g_pair[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readPending);
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    m_installed = true;
    // sigaction() stands first, so the remaining signals are still tried after one has failed.
    for (int number : kSignals)
        m_installed = ::sigaction(number, &action, nullptr) == 0 && m_installed;
}

QuitSignals::~QuitSignals()
{
    if (!m_notifier)
        return;
    // Handlers go before the pair is closed, so none is left to write to a closed descriptor.
    for (int number : kSignals)
        std::signal(number, SIG_DFL);
    delete m_notifier;
    ::close(g_pair[0]);
    ::close(g_pair[1]);
    g_pair[0] = g_pair[1] = -1;
}

void QuitSignals::readPending()
{
    char bytes[16];
    ssize_t n;
    // Reads until the non-blocking socket is empty, which ends the loop with -1.
    while ((n = ::read(g_pair[1], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            emit quitRequested(static_cast<unsigned char>(bytes[i]));
}

}
