// The import progress sheet and the window's share of imports: the sheet conversions report to,
// what a closed sheet answers, and the waveform overview of a new library file.
#include "engine/core/callbackmodule.h"
#include "gui/controls/importprogresswindow.h"
#include "gui/controls/waveformdrawingclass.h"
#include "gui/docwindow/docwindowfixture.h"
#include "support/riffbytes.h"
#include "support/sinewav.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace docwindowtest;

namespace {

// The fraction is fixed point with 65536 as the whole, so 32768 is 50 percent. No sheet is passed
// along; the callback has to find the open one by itself.
int16_t report(int32_t fraction, int16_t message = CallbackModule::kMovieProgressUpdatePercent)
{
    return CallbackModule::MyMovieProgressProc(nullptr, message, 0, fraction, 0);
}

class ImportProgressTest : public DocWindowFixture {};

} // namespace

TEST_F(ImportProgressTest, ConversionsMoveOnlyTheBarOfTheSheetOpenedLast)
{
    auto w = makeWindow();
    w->show();
    w->ProgressWindowDisplay();
    // A QPointer turns null when the sheet is destroyed, which lets the test tell a hidden sheet
    // from a deleted one.
    QPointer<ImportProgressWindow> first = w->myImportProgressWindow;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->StaticText1->text(), QStringLiteral("Preparing Audio..."));
    EXPECT_EQ(first->ProgressBar1->value(), 0);
    EXPECT_EQ(first->ProgressBar1->maximum(), 100);
    EXPECT_TRUE(first->isModal() || first->windowModality() == Qt::WindowModal);

    report(32768);
    EXPECT_EQ(first->ProgressBar1->value(), 50);
    report(65536);
    EXPECT_EQ(first->ProgressBar1->value(), 100);
    // The close message carries a fraction of 0, and the bar must not drop back to it.
    report(0, CallbackModule::kMovieProgressClose);
    EXPECT_EQ(first->ProgressBar1->value(), 100);

    // Escape and the user's close leave the sheet up; only the import closes it.
    QTest::keyClick(first, Qt::Key_Escape);
    first->close();
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->cancelWasRequested());

    w->ProgressWindowDisplay();
    QPointer<ImportProgressWindow> second = w->myImportProgressWindow;
    ASSERT_TRUE(second);
    EXPECT_NE(first.data(), second.data());
    // 16384 of 65536 is 25 percent. Only the new sheet may move; the earlier one, if it still
    // exists, keeps its 100.
    report(16384);
    EXPECT_EQ(second->ProgressBar1->value(), 25);
    if (first)
        EXPECT_EQ(first->ProgressBar1->value(), 100);

    w->ProgressWindowHide();
    EXPECT_FALSE(second && second->isVisible());
    report(65536); // a closed sheet answers no bar
    if (second)
        EXPECT_EQ(second->ProgressBar1->value(), 25);
    QTest::qWait(0);
    // Deletions asked for with deleteLater are not carried out by ordinary event processing at
    // this level, so they are delivered explicitly before checking that the sheet is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);
    // With the sheet destroyed, the callback must still be callable and answer 0, since a
    // conversion can report late.
    EXPECT_EQ(report(65536), 0);
}

TEST_F(ImportProgressTest, CancelButtonEscapeAndCtrlPeriodAskOnceAndLeaveTheSheetUp)
{
    auto w = makeWindow();
    w->show();
    const struct {
        const char* how;
        std::function<void(ImportProgressWindow*)> ask;
    } cases[] = {
        {"button", [](ImportProgressWindow* s) { QTest::mouseClick(s->CancelButton, Qt::LeftButton); }},
        {"escape", [](ImportProgressWindow* s) { QTest::keyClick(s, Qt::Key_Escape); }},
        {"ctrl-period", [](ImportProgressWindow* s) { QTest::keyClick(s, Qt::Key_Period, Qt::ControlModifier); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        w->ProgressWindowDisplay();
        QPointer<ImportProgressWindow> sheet = w->myImportProgressWindow;
        ASSERT_TRUE(sheet);
        // The connected lambda holds a reference to this counter, which lasts for one round only;
        // hiding the sheet at the end of the round keeps later clicks away from it.
        int asked = 0;
        QObject::connect(sheet, &ImportProgressWindow::cancelRequested, [&asked] { ++asked; });
        QTest::keyClick(sheet, Qt::Key_Period); // a plain period is no cancel
        EXPECT_EQ(asked, 0);
        c.ask(sheet);
        // The second request must not signal again. For the button, being disabled is enough, but
        // the keys still reach the sheet, so it has to remember that it was asked.
        c.ask(sheet);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(sheet->cancelWasRequested());
        EXPECT_FALSE(sheet->CancelButton->isEnabled());
        // Cancelling is only a request. The sheet stays until the window hides it, which leaves
        // the import time to stop.
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_LE(sheet->CancelButton->geometry().right(), sheet->width());
        w->ProgressWindowHide();
    }
}

TEST_F(ImportProgressTest, CreateWaveformStoresTheOverviewAndMovesTheSheetBar)
{
    auto w = makeWindow();
    w->show();
    testsupport::TempDir dir;
    const auto file = dir / "tone.wav";
    testsupport::writeFile(file, testsupport::wavFile(1, 44100, 16, testsupport::sinePcm(8448)));

    w->ProgressWindowDisplay();
    std::vector<int> values;
    // Connected after the sheet is shown, because the bar belongs to that sheet. Qt emits this
    // signal only when the value really changes, so an entry in the list means the bar moved.
    QObject::connect(w->myImportProgressWindow->ProgressBar1, &QProgressBar::valueChanged,
                     [&](int v) { values.push_back(v); });
    w->CreateWaveform(file);
    ASSERT_TRUE(w->waveformPic);
    EXPECT_FALSE(w->waveformPic->isNull());
    EXPECT_TRUE(waveFormDrawingClass::cachedOverview(file));
    EXPECT_FALSE(values.empty());

    // With the sheet closed the overview is drawn the same; a vanished file gives nothing.
    w->ProgressWindowHide();
    const Picture before = w->waveformPic;
    w->CreateWaveform(dir / "gone.wav");
    // A missing file leaves the earlier picture in place rather than clearing it.
    EXPECT_EQ(w->waveformPic, before);
    const auto second = dir / "second.wav";
    testsupport::writeFile(second, testsupport::wavFile(1, 44100, 16, testsupport::sinePcm(3000)));
    // Runs with no sheet open, so progress has no bar to go to, and the overview must still be
    // drawn and cached.
    w->CreateWaveform(second);
    EXPECT_NE(w->waveformPic, before);
    EXPECT_TRUE(waveFormDrawingClass::cachedOverview(second));
}
