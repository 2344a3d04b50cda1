/*
 * Takes a lock file in the given folder and keeps it; asking again for the same folder just
 * succeeds.
 */
#include "gui/platform/qtdatafolderlock.h"

#include <QString>

namespace platformqt {

bool QtDataFolderLock::hold(const std::filesystem::path& productFolder)
{
    const QString file = QString::fromStdString((productFolder / kFileName).string());
    std::lock_guard guard(m_mutex);
    if (m_lock && m_lock->isLocked() && m_lock->fileName() == file)
        return true;
    auto lock = std::make_unique<QLockFile>(file);
    // Doesn't wait. On failure a lock already held on another folder is kept.
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    return true;
}

}
