/*
 * Drives the progress object of the library copy from show to close and checks that the text,
 * value and maximum of a step reach its window, which starts at 0 of 100, and that the window's
 * `bailout` flag can be read back through the progress object.
 */
#include "gui/librarywindows/newlibrarywindow.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

TEST(NewLibraryWindow, ShowsTheStepOfTheCopy)
{
    librarywindows::NewLibraryWindowProgress progress;
    NewLibraryWindow* w = progress.window();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Updating Zelvarachord Library");
    EXPECT_EQ(w->size(), QSize(515, 86));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w->progressMaximum(), 100);
    EXPECT_EQ(w->progressValue(), 0);
    progress.show();
    EXPECT_TRUE(w->isVisible());
    progress.setDisplay("Processing c.wav\u2026", 1, 3);
    EXPECT_EQ(w->statusText(), QString::fromUtf8("Processing c.wav\u2026"));
    EXPECT_EQ(w->progressValue(), 1);
    EXPECT_EQ(w->progressMaximum(), 3);
    // The name of an old library file is shown as it is, never as markup.
    EXPECT_EQ(w->findChild<QLabel*>("StaticText1")->textFormat(), Qt::PlainText);
    EXPECT_FALSE(progress.bailout());
    // The flag is held by the window; the progress object reports its current value when asked.
    w->bailout = true;
    EXPECT_TRUE(progress.bailout());
    progress.close();
    EXPECT_FALSE(w->isVisible());
}
