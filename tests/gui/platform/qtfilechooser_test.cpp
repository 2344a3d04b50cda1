// The save dialog: what it shows, and what it answers when accepted or cancelled.
#include "gui/platform/qtfilechooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/testpaths.h"

namespace {

// Hands the next file dialog shown to `act`.
void whenShown(std::function<void(QFileDialog*)> act)
{
    // chooseSaveFile returns only once its dialog is answered, so the action is scheduled before
    // that call and runs inside the dialog's own event loop. The copy of `act` in the lambda
    // outlives this function's return.
    QTimer::singleShot(5, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Until a file dialog is the active modal widget, a fresh 5 ms timer is set with the same
        // action.
        if (!dialog) {
            whenShown(act);
            return;
        }
        act(dialog);
    });
}

TEST(QtFileChooser, ShowsTitleFolderAndNameAndAnswersTheChoice)
{
    testsupport::TempDir dir;
    platform::SaveFileRequest request;
    request.title = "Build SoundFont";
    request.suggestedName = "My Bank.sf2";
    request.initialFolder = dir.path();

    QString title, folder;
    whenShown([&](QFileDialog* d) {
        title = d->windowTitle();
        folder = d->directory().absolutePath();
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        d->reject();
    });
    platformqt::QtFileChooser chooser;
    EXPECT_EQ(chooser.chooseSaveFile(request), std::nullopt);
    EXPECT_EQ(title, "Build SoundFont");
    // The expected path has its symbolic links resolved, so a temporary folder reached through a
    // link is compared by its real path.
    EXPECT_EQ(folder.toStdString(), std::filesystem::canonical(dir.path()).string());

    whenShown([&](QFileDialog* d) {
        d->selectFile(QString::fromStdString((dir / "Chosen.sf2").string()));
        // accept is a protected slot of QFileDialog, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(d, "accept");
    });
    const auto chosen = chooser.chooseSaveFile(request);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->filename(), "Chosen.sf2");
}

TEST(QtFileChooser, OffersTheKindsAndAddsTheSuffixToANameWithoutOne)
{
    testsupport::TempDir dir;
    platform::SaveFileRequest request;
    request.title = "Build SoundFont";
    request.suggestedName = "My Bank";
    request.initialFolder = dir.path();
    request.nameFilters = {"SoundFont (*.sf2)", "All Files (*)"};
    request.defaultSuffix = "sf2";
    platformqt::QtFileChooser chooser;
    const struct {
        const char* typed;
        // Only a name without a suffix gets the default one: "Chosen" becomes "Chosen.sf2", while
        // "Chosen.SF2" keeps its capitals and "Other.dls" doesn't turn into "Other.dls.sf2".
        const char* written;
    } cases[] = {{"Chosen", "Chosen.sf2"}, {"Chosen.SF2", "Chosen.SF2"}, {"Other.dls", "Other.dls"}};
    for (const auto& c : cases) {
        QStringList filters;
        whenShown([&](QFileDialog* d) {
            filters = d->nameFilters();
            d->selectFile(QString::fromStdString((dir / c.typed).string()));
            QMetaObject::invokeMethod(d, "accept");
        });
        const auto chosen = chooser.chooseSaveFile(request);
        EXPECT_EQ(filters, QStringList({"SoundFont (*.sf2)", "All Files (*)"}));
        ASSERT_TRUE(chosen.has_value()) << c.typed;
        EXPECT_EQ(chosen->filename(), c.written);
    }
}

}
