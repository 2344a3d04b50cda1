/*
 * Moves the import sheet's bar from a conversion's progress messages. The importer stores the
 * sheet; the progress procedure fetches it again for each percent update.
 */
#include "engine/core/callbackmodule.h"

#include <algorithm>
#include <mutex>

namespace CallbackModule {

namespace {
std::mutex g_mutex;
std::weak_ptr<ProgressSheet> gProgressSheet;
}

void setProgressSheet(const std::shared_ptr<ProgressSheet>& sheet)
{
    std::lock_guard lock(g_mutex);
    gProgressSheet = sheet;
}

std::shared_ptr<ProgressSheet> progressSheet()
{
    std::lock_guard lock(g_mutex);
    // The returned pointer keeps the sheet alive while its bar is being moved; null once its last
    // owner is gone.
    return gProgressSheet.lock();
}

int16_t MyMovieProgressProc(const void*, int16_t message, int16_t, int32_t fractionDone, intptr_t)
{
    if (message != kMovieProgressUpdatePercent)
        return 0;
    const std::shared_ptr<ProgressSheet> sheet = progressSheet();
    if (!sheet)
        return 0;
    ProgressBarControl* bar = sheet->findProgressBar("ProgressBar1");
    if (!bar)
        return 0;
    const int64_t fraction = std::clamp<int64_t>(fractionDone, 0, kFractionWhole);
    // The 64-bit product can't overflow: maximum 200 at fraction 32768 gives 100.
    bar->setValue(int32_t(int64_t(bar->maximum()) * fraction / kFractionWhole));
    bar->refresh();
    return 0;
}

} // namespace CallbackModule
