/*
 * Stands in for a DocumentHost while work is running: progress is kept as a state to be polled,
 * and other requests are queued in order. A mutex guards both. Afterwards replay passes the queued
 * requests to the real host, or replayAlerts passes on the alerts alone.
 */
#include "gui/document/deferringhost.h"

void DeferringHost::progressShow()
{
    std::lock_guard lock(m_mutex);
    m_progress.visible = true;
    // The counter rises with each request, so a poller can notice one even if it set the same
    // value again.
    ++m_progress.changes;
}

void DeferringHost::progressSetMaximum(int maximum)
{
    std::lock_guard lock(m_mutex);
    m_progress.maximum = maximum;
    ++m_progress.changes;
}

void DeferringHost::progressSetValue(int value)
{
    std::lock_guard lock(m_mutex);
    m_progress.value = value;
    ++m_progress.changes;
}

void DeferringHost::progressSetText(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_progress.text = text;
    ++m_progress.changes;
}

void DeferringHost::progressClose()
{
    std::lock_guard lock(m_mutex);
    m_progress.visible = false;
    ++m_progress.changes;
}

void DeferringHost::keep(Call call)
{
    // The lock is taken here and not by the callers, since locking a std::mutex twice on one
    // thread is undefined.
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

void DeferringHost::alert(platform::AlertIcon icon, const std::string& message, bool beep)
{
    Call c;
    c.kind = Kind::Alert;
    c.icon = icon;
    c.message = message;
    c.beep = beep;
    keep(std::move(c));
}

void DeferringHost::addToRecentItemsMenu(const std::filesystem::path& file)
{
    Call c;
    c.kind = Kind::AddRecent;
    c.file = file;
    keep(std::move(c));
}

void DeferringHost::handleRecentMenuItems(const std::filesystem::path& file)
{
    Call c;
    c.kind = Kind::HandleRecent;
    c.file = file;
    keep(std::move(c));
}

void DeferringHost::checkForExistingSampleFiles(Document& document)
{
    Call c;
    c.kind = Kind::CheckFiles;
    // Only the address is kept, so the document must live until the replay has used it.
    c.document = &document;
    keep(std::move(c));
}

void DeferringHost::checkForUnusedSamples(Document& document)
{
    Call c;
    c.kind = Kind::CheckUnused;
    c.document = &document;
    keep(std::move(c));
}

DeferringHost::Progress DeferringHost::progress() const
{
    std::lock_guard lock(m_mutex);
    // Copying under the lock gives a snapshot whose fields belong together.
    return m_progress;
}

bool DeferringHost::hasDeferred() const
{
    std::lock_guard lock(m_mutex);
    return !m_calls.empty();
}

std::vector<DeferringHost::Call> DeferringHost::take()
{
    std::lock_guard lock(m_mutex);
    std::vector<Call> calls;
    // Swapping empties the queue, so each request is handed out once and later ones wait for the
    // next take.
    calls.swap(m_calls);
    return calls;
}

void DeferringHost::replay(DocumentHost& target, const std::function<void()>& finished)
{
    // take has released the lock before the target is called, so a target may queue new requests
    // here without a deadlock. The list is shared because a continuation may need it after this
    // call returns.
    replayFrom(target, std::make_shared<const std::vector<Call>>(take()), 0, finished);
}

void DeferringHost::replayFrom(DocumentHost& target, const std::shared_ptr<const std::vector<Call>>& calls, size_t from,
                               const std::function<void()>& finished)
{
    for (size_t i = from; i < calls->size(); ++i) {
        const Call& c = (*calls)[i];
        switch (c.kind) {
        case Kind::Alert:
            target.alert(c.icon, c.message, c.beep);
            break;
        case Kind::AddRecent:
            target.addToRecentItemsMenu(c.file);
            break;
        case Kind::HandleRecent:
            target.handleRecentMenuItems(c.file);
            break;
        case Kind::CheckFiles:
            // This check may finish later, so the rest of the list goes into its continuation. For
            // alert, file check, unused check, the loop stops at index 1 and resumes at 2. The
            // target is held by reference and must outlive that.
            target.checkForExistingSampleFilesThen(
                *c.document, [&target, calls, i, finished] { replayFrom(target, calls, i + 1, finished); });
            // Going on here would run the later requests too early and call finished twice.
            return;
        case Kind::CheckUnused:
            target.checkForUnusedSamples(*c.document);
            break;
        }
    }
    // Reached only when the list is used up, at once for an empty one.
    if (finished)
        finished();
}

void DeferringHost::replayAlerts(DocumentHost& target)
{
    // take removes the other kinds as well, so they are dropped and cannot be replayed afterwards.
    for (const Call& c : take())
        if (c.kind == Kind::Alert)
            target.alert(c.icon, c.message, c.beep);
}
