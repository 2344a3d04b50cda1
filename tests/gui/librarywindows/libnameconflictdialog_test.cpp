// The name-conflict dialog: Rename only while the typed name is free, Skip, close box, Tab, limits.
#include "gui/librarywindows/libnameconflictdialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>

#include "gui/librarywindows/qtnameconflictprompt.h"

namespace {

// Runs `act` on the dialog once it is shown modally, then lets `ask` return.
std::optional<std::string> askWith(const std::string& proposed, const std::set<std::string>& taken,
                                   const std::function<void(LibNameConflictDialog*)>& act)
{
    // `ask` blocks in the dialog's own event loop, so the step has to be queued beforehand and
    // runs inside that loop. `act` is copied into the timer's lambda.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<LibNameConflictDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda, not the test.
        ASSERT_NE(dialog, nullptr);
        act(dialog);
        // An `act` that answered the dialog has closed it already, and its answer stands.
        if (dialog->isVisible())
            dialog->reject(); // a failed step must not leave the test hanging
    });
    librarywindows::QtNameConflictPrompt prompt;
    // The empty name counts as taken, which is what keeps Rename disabled when the field is
    // cleared.
    return prompt.ask(proposed, [taken](const std::string& s) { return s.empty() || taken.count(s) > 0; });
}

}

TEST(LibNameConflictDialog, LayoutAndTexts)
{
    LibNameConflictDialog d;
    EXPECT_EQ(d.size(), QSize(372, 136));
    EXPECT_TRUE(d.windowTitle().isEmpty());
    auto* message = d.findChild<QLabel*>("MessageSText");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), "The name of this sample is already in use by another file in your Library.  "
                               "Would you like to rename the file for import or skip this file?");
    EXPECT_EQ(d.findChild<QLabel*>("WavSText")->text(), ".wav");
    EXPECT_EQ(d.CancelPBtn->text(), "Skip");
    EXPECT_EQ(d.RenamePBtn->text(), "Rename");
    EXPECT_TRUE(d.RenamePBtn->isDefault());
    // No name has been proposed yet, so there is nothing Rename could use.
    EXPECT_FALSE(d.RenamePBtn->isEnabled());
    EXPECT_EQ(d.FileNameField->geometry(), QRect(108, 72, 224, 22));
}

TEST(LibNameConflictDialog, RenameIsPossibleOnlyWhileTheNameIsFree)
{
    auto answer = askWith("Piano", {"Piano"}, [](LibNameConflictDialog* d) {
        EXPECT_EQ(d->FileNameField->text(), "Piano");
        EXPECT_EQ(d->FileNameField->selectedText(), "Piano");
        EXPECT_FALSE(d->RenamePBtn->isEnabled());
        // The proposed name is selected as a whole, so typing replaces it: the field now holds "
        // 2", not "Piano 2". That is free as well.
        QTest::keyClicks(d->FileNameField, " 2");
        EXPECT_TRUE(d->RenamePBtn->isEnabled());
        d->FileNameField->clear();
        EXPECT_FALSE(d->RenamePBtn->isEnabled()) << "an empty name can't be used";
        QTest::keyClicks(d->FileNameField, "Piano 2");
        // Return in the field presses Rename, the default button, and `ask` gives back the typed
        // name.
        QTest::keyClick(d->FileNameField, Qt::Key_Return);
    });
    EXPECT_EQ(answer, std::optional<std::string>("Piano 2"));
}

TEST(LibNameConflictDialog, SkipEscapeAndCloseBoxAnswerNothing)
{
    EXPECT_FALSE(askWith("Piano", {"Piano"}, [](LibNameConflictDialog* d) { d->CancelPBtn->click(); }));
    // Here and in the close box case a free name is typed first, so Rename could be used; leaving
    // the dialog must still drop the name and answer nothing.
    EXPECT_FALSE(askWith("Piano", {"Piano"}, [](LibNameConflictDialog* d) {
        QTest::keyClicks(d->FileNameField, "x");
        QTest::keyClick(d, Qt::Key_Escape);
    }));
    EXPECT_FALSE(askWith("Piano", {"Piano"}, [](LibNameConflictDialog* d) {
        QTest::keyClicks(d->FileNameField, "x");
        d->close();
    }));
}

TEST(LibNameConflictDialog, FieldHoldsAtMost20CharactersAndTabSelectsAll)
{
    LibNameConflictDialog d;
    d.setIsTaken([](const std::string&) { return false; });
    d.show();
    d.propose("Piano");
    // Moving the cursor clears the selection that `propose` made, so the selection seen after Tab
    // comes from Tab, which here stays in the field.
    d.FileNameField->setCursorPosition(2);
    QTest::keyClick(d.FileNameField, Qt::Key_Tab);
    EXPECT_EQ(d.FileNameField->selectedText(), "Piano");
    d.FileNameField->clear();
    QTest::keyClicks(d.FileNameField, "abcdefghijklmnopqrstuvwxyz");
    // Of the 26 letters typed the first 20, a to t, are kept and the rest ignored.
    EXPECT_EQ(d.FileNameField->text(), "abcdefghijklmnopqrst");
}

TEST(LibNameConflictDialog, ALongerProposedNameIsShownWholeAndCanOnlyShrink)
{
    const QString longName = QStringLiteral("Grand Piano Soft Pedal C4"); // 25 characters, taken
    LibNameConflictDialog d;
    // Takes exactly the long name, so a name cut to 20 characters would wrongly pass as free.
    d.setIsTaken([&](const std::string& s) { return s.empty() || QString::fromStdString(s) == longName; });
    d.show();
    d.propose(longName);
    EXPECT_EQ(d.FileNameField->text(), longName);
    EXPECT_FALSE(d.RenamePBtn->isEnabled()) << "the taken name must not be offered for Rename";

    // With the cursor at the end nothing is selected, so Backspace removes one character and not
    // the whole name.
    d.FileNameField->setCursorPosition(static_cast<int>(longName.size()));
    QTest::keyClick(d.FileNameField, Qt::Key_Backspace);
    EXPECT_EQ(d.FileNameField->text(), longName.chopped(1));
    // 24 characters are still over the limit of 20, but the name is free, and only that decides
    // about Rename.
    EXPECT_TRUE(d.RenamePBtn->isEnabled());
    QTest::keyClicks(d.FileNameField, "XY");
    EXPECT_EQ(d.FileNameField->text(), longName.chopped(1)) << "typing cannot lengthen it";

    // Once it is within the limit, the limit holds again.
    d.FileNameField->selectAll();
    // The first letter replaces the whole selection and brings the name down to one character;
    // from there typing stops at 20.
    QTest::keyClicks(d.FileNameField, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(d.FileNameField->text(), "abcdefghijklmnopqrst");
}
