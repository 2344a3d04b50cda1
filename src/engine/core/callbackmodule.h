#pragma once
// The progress procedure of audio conversions and the cell naming the import progress sheet
// it moves. GUI-free: the sheet is reached through the interfaces below, which the Qt layer
// implements over the sheet's "ProgressBar1" control.
//
// The cell holds the sheet by a weak reference: a sheet that has been closed and released is
// never touched, and a sheet that is closed but still alive answers no bar.
#include <cstdint>
#include <memory>
#include <string_view>

namespace CallbackModule {

class ProgressBarControl {
public:
    virtual ~ProgressBarControl() = default;
    virtual int32_t maximum() const = 0;
    virtual void setValue(int32_t value) = 0;
    // Repaints the bar at once, erasing its background.
    virtual void refresh() = 0;
};

class ProgressSheet {
public:
    virtual ~ProgressSheet() = default;
    // The sheet's control of that name when it is a progress bar; null when there is none,
    // which is the answer of a sheet that has been closed. Conversions may report progress
    // from a worker thread: the implementation carries the call to the sheet's own thread.
    virtual ProgressBarControl* findProgressBar(std::string_view name) = 0;
};

// The movie toolkit's progress messages.
constexpr int16_t kMovieProgressOpen = 0;
constexpr int16_t kMovieProgressUpdatePercent = 1;
constexpr int16_t kMovieProgressClose = 2;
// A fraction done of this value is the whole conversion (16.16 fixed point).
constexpr int32_t kFractionWhole = 65536;

// gProgressSheet: the sheet an importer opened last, stored right after it is shown; replaced
// by the next importer and never emptied by closing the sheet.
void setProgressSheet(const std::shared_ptr<ProgressSheet>& sheet);
std::shared_ptr<ProgressSheet> progressSheet();

// On a percent-update message, sets "ProgressBar1" of the stored sheet to the whole part of
// its maximum x fraction / 65536 and repaints it; every other message, an empty cell or a sheet
// without its bar changes nothing. Never cancels a conversion: always returns 0. The movie,
// the operation and the reference constant are not used.
int16_t MyMovieProgressProc(const void* movie, int16_t message, int16_t operation, int32_t fractionDone,
                            intptr_t refCon);

} // namespace CallbackModule
